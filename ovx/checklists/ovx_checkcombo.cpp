/*
 * Keeps the check marks as check states in the combo box's model and toggles them from an event
 * filter on the popup's list. Rows without a check state are left to QComboBox, so a click on them
 * closes the popup as usual.
 */
#include "ovx/checklists/ovx_checkcombo.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>
#include <QStyledItemDelegate>

CheckComboBox::CheckComboBox(const QString& displayText, QWidget* parent)
    : QComboBox(parent)
    , mDisplayText(displayText)
{
    // The combo box's own delegate may draw a menu, which has no check boxes.
    setItemDelegate(new QStyledItemDelegate(this));
    // The list's mouse events arrive at its viewport. This filter is installed after the combo
    // box's own and so runs before it.
    view()->viewport()->installEventFilter(this);
}

QStringList CheckComboBox::checkedTexts() const
{
    QStringList texts;
    for (int row = 0; row < count(); ++row) {
        if (isChecked(row))
            texts << itemText(row);
    }
    return texts;
}

void CheckComboBox::showPopup()
{
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QComboBox::showPopup();
}

void CheckComboBox::addCheckItem(const QString& text, bool checked)
{
    addItem(text);
    // The cast holds for the model that QComboBox creates itself; a model of another class would
    // break it.
    static_cast<QStandardItemModel*>(model())->item(count() - 1)->setCheckable(true);
    setChecked(count() - 1, checked);
}

void CheckComboBox::uncheckAll()
{
    for (int row = 0; row < count(); ++row) {
        if (isChecked(row))
            setChecked(row, false);
    }
}

/// A press anywhere on a check item toggles it. The release, which would close the popup, is kept from it.
bool CheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // A fast second click arrives as a double click, not a press. Counting it lets two fast clicks
    // toggle twice, back to the first state.
    const bool pressed = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (pressed || event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex item = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (item.data(Qt::CheckStateRole).isValid()) {
            if (pressed)
                setChecked(item.row(), !isChecked(item.row()));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckComboBox::paintEvent(QPaintEvent*)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Must follow initStyleOption, which fills in the current item's text.
    option.currentText = mDisplayText;

    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// A row without a check state reads as 0, unchecked, so uncheckAll skips it and does not turn it
// into a check item.
bool CheckComboBox::isChecked(int row) const
{
    return itemData(row, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CheckComboBox::setChecked(int row, bool checked)
{
    setItemData(row, int(checked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
}
