/*
 * Fills an editor's combo box by column, with model names or action titles, and passes a changed
 * text on as newOptionChosen.
 */
#include "ovx/checklists/ovx_optionmenudelegate.h"

#include "ovx/checklists/ovx_chkactions.h"

#include <QComboBox>

OptionMenuDelegate::OptionMenuDelegate(ChecklistActionList* list)
    : QItemDelegate(list)
    , mList(list)
{
}

QWidget* OptionMenuDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const bool isModel = index.column() == ChecklistActionList::ModelColumn;
    const QStringList entries = isModel ? mList->erfModelNames(index.row()) : mList->actionTitles();
    auto* combo = new QComboBox(parent);
    combo->addItems(entries);
    // Connected after addItems, because filling an empty combo box selects its first entry, which
    // would be announced as a choice.
    connect(combo, &QComboBox::currentTextChanged, this, &OptionMenuDelegate::newOptionChosen);
    return combo;
}

void OptionMenuDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // Adding and selecting the stored text would otherwise emit currentTextChanged, though the
    // user chose nothing.
    const QSignalBlocker silent(combo);
    const QString current = index.data().toString();
    // A stored checklist may have an action that is no longer on offer.
    if (combo->findText(current) < 0)
        combo->addItem(current);
    combo->setCurrentText(current);
}
