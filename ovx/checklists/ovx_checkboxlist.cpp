/*
 * Turns the choice in a column's popup into a regular expression, sent with the column's number by
 * selectionChanged. A fixed row at the top sends its own expression. Check marks take effect when
 * OK is clicked or a later row is activated: their patterns are joined and the marks cleared.
 */
#include "ovx/checklists/ovx_checkboxlist.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>

namespace {

/// The first rows of every filter. They are known by their place, as a value may read the same.
constexpr struct {
    const char* text;
    const char* regex;
} plainItems[] = {{"(All)", ""}, {"(Blanks)", R"(^[\s]+$|^$)"}, {"(Non Blanks)", R"([\S]+)"}};

// Each pattern has its own anchors, so several can be joined with | and still match whole cells.
// The value 1.5 becomes ^[\s]*1\.5[\s]*$, which takes " 1.5 " but not 11.5 or 1x5.
QString patternOf(const QString& value)
{
    return R"(^[\s]*)" + (value == "*" ? "[*]" : QRegularExpression::escape(value)) + R"([\s]*$)";
}

} // namespace

OKCancelPanel::OKCancelPanel(QWidget* parent)
    : QWidget(parent)
    , cancelButton(new QPushButton(QObject::tr("&Cancel"), this))
    , okButton(new QPushButton(QObject::tr("&OK"), this))
{
    // Covers the text of the row that the panel lies on.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cancelButton);
    layout->addWidget(okButton);
    layout->addStretch();
}

CheckBoxList::CheckBoxList(QWidget* parent, int column)
    : CheckComboBox(/*displayText=*/{}, parent)
    , mColumn(column)
{
    connect(this, &QComboBox::activated, this, &CheckBoxList::handleSelectionChanged);
}

void CheckBoxList::setValues(const QStringList& values)
{
    clear();
    for (const auto& item : plainItems)
        addItem(item.text);
    for (const QString& value : values) {
        if (!value.trimmed().isEmpty())
            addCheckItem(value, false);
    }

    auto* panel = new OKCancelPanel;
    connect(panel->okButton, &QPushButton::clicked, this, &CheckBoxList::okClicked);
    connect(panel->cancelButton, &QPushButton::clicked, this, &CheckBoxList::cancelClicked);
    addItem("OK");
    // A widget set on an index does not size its row, so the row is given the panel's size.
    setItemData(count() - 1, panel->sizeHint(), Qt::SizeHintRole);
    view()->setIndexWidget(model()->index(count() - 1, 0), panel);
}

void CheckBoxList::handleSelectionChanged(int index)
{
    if (index >= 0 && index < std::ssize(plainItems))
        emit selectionChanged(mColumn, plainItems[index].regex);
    else
        applyCheckedValues();
}

void CheckBoxList::okClicked()
{
    applyCheckedValues();
    hidePopup();
}

void CheckBoxList::cancelClicked()
{
    hidePopup();
}

void CheckBoxList::applyCheckedValues()
{
    QStringList patterns;
    for (const QString& value : checkedTexts())
        patterns << patternOf(value);
    // Only after the loop, which reads the marks that this clears.
    uncheckAll();
    emit selectionChanged(mColumn, patterns.join('|'));
}
