#include "ovx/browser/ovx_entityvaluebox.h"

#include <QListView>
#include <QRegularExpressionValidator>
#include <QStringListModel>

EntityValueBox::EntityValueBox(QWidget* parent)
    : QComboBox(parent)
    , mNames(new QStringListModel(this))
{
    setModel(mNames);
    setEditable(true);
    setInsertPolicy(NoInsert);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(R"([\w*]*)", QRegularExpression::UseUnicodePropertiesOption), this));

    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    static_cast<QListView*>(view())->setUniformItemSizes(true);
}

void EntityValueBox::setNames(const QStringList& names)
{
    mNames->setStringList(names);
}

// A key may change the text twice: it is typed, and then completed to a name. Only the outcome is worth filtering by.
void EntityValueBox::keyPressEvent(QKeyEvent* event)
{
    const QString before = currentText();
    {
        const QSignalBlocker quiet(this);
        QComboBox::keyPressEvent(event);
    }
    if (currentText() != before)
        emit editTextChanged(currentText());
}
