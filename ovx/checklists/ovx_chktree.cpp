/*
 * Shows one root item with the checklists as its children and tells the outside when the user
 * picks one. A click or right press ends in one slot, which compares the item with
 * mLastSelectedItem and emits checklistSelected only on a change. The other methods move the
 * selection and that memory themselves without emitting, so they can follow what happened
 * elsewhere. The root comes from fill(); before that, adding, selecting and renaming find nothing
 * and do nothing.
 */
#include "ovx/checklists/ovx_chktree.h"

#include "ovx/checklists/ovx_chked.h"
#include "ovx/checklists/ovx_editormenu.h"
#include "ui_ovx_chktree.h"

#include <QGuiApplication>

ChecklistTree::ChecklistTree(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ChecklistTree>())
{
    // Also connects on_treeWidget_itemClicked by its name, which is why no connect for it appears
    // here.
    ui->setupUi(this);
    // The context menu works on the open checklist, so the button that calls it up opens the one it points at.
    connect(ui->treeWidget, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
        // itemPressed comes for every button; a left press is left to itemClicked.
        if (QGuiApplication::mouseButtons().testFlag(Qt::RightButton))
            on_treeWidget_itemClicked(item);
    });
}

ChecklistTree::~ChecklistTree() = default;

void ChecklistTree::setEditor(ChecklistEditor* editor)
{
    addContextCommands(*ui->treeWidget, *editor,
                       {{ui->actionNew, &ChecklistEditor::newChecklist},
                        {ui->actionOpen, &ChecklistEditor::open},
                        {},
                        {ui->actionRename, &ChecklistEditor::rename},
                        {ui->actionDelete, &ChecklistEditor::deleteChecklist},
                        {},
                        {ui->actionSave, &ChecklistEditor::save},
                        {ui->actionSave_As, &ChecklistEditor::saveAs},
                        {},
                        {ui->actionRun_Checklist, &ChecklistEditor::runChecklist}});
}

void ChecklistTree::fill(const QString& topName, const QStringList& names)
{
    // The items belong to the tree through their parent, so nothing here has to delete them.
    auto* top = new QTreeWidgetItem(ui->treeWidget, {topName});
    for (const QString& name : names)
        new QTreeWidgetItem(top, {name});
}

void ChecklistTree::selectTop()
{
    if (QTreeWidgetItem* top = currentTopItem()) {
        top->setExpanded(true);
        ui->treeWidget->setCurrentItem(top, 0, QItemSelectionModel::ClearAndSelect);
    }
    // Forgotten so that a click on the checklist that was open before announces it again.
    mLastSelectedItem = nullptr;
}

void ChecklistTree::addChecklist(const QString& name)
{
    // A name already listed is not added twice, but it is still selected below.
    if (currentTopItem() && !findChecklistItem(name))
        new QTreeWidgetItem(currentTopItem(), {name});
    selectChecklist(name);
}

void ChecklistTree::removeChecklist(const QString& name)
{
    // Otherwise a neighbour would be highlighted as if it were open.
    selectTop();
    mLastSelectedItem = nullptr;
    // Comes last, when neither the selection nor mLastSelectedItem refers to the item any more.
    // Deleting it also takes it out of the tree, and an unknown name deletes null, which does
    // nothing.
    delete findChecklistItem(name);
}

void ChecklistTree::renameChecklist(const QString& oldName, const QString& newName)
{
    // Changes the text in place, so the selection and mLastSelectedItem stay valid.
    if (QTreeWidgetItem* item = findChecklistItem(oldName))
        item->setText(0, newName);
}

void ChecklistTree::selectChecklist(const QString& name)
{
    if (QTreeWidgetItem* item = findChecklistItem(name)) {
        // currentSelection() ignores a checklist below a collapsed root, so the root must be open.
        item->parent()->setExpanded(true);
        ui->treeWidget->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
        mLastSelectedItem = item;
    }
}

void ChecklistTree::currentSelection(QString& dcName, QString& checklistName) const
{
    dcName.clear();
    checklistName.clear();
    const QTreeWidgetItem* item = ui->treeWidget->currentItem();
    // A checklist under a collapsed root counts as not selected, and both names stay empty.
    if (!item || !item->isSelected() || (item->parent() && !item->parent()->isExpanded()))
        return;
    dcName = currentTopName();
    if (item->parent())
        checklistName = item->text(0);
}

QString ChecklistTree::currentTopName() const
{
    return currentTopItem() ? currentTopItem()->text(0) : QString();
}

void ChecklistTree::on_treeWidget_itemClicked(QTreeWidgetItem* item)
{
    // The exchange runs only for a checklist, so clicking the root keeps the memory. Clicking A,
    // A, B announces A once and then B.
    if (item && item->parent() && std::exchange(mLastSelectedItem, item) != item)
        emit checklistSelected(item->parent()->text(0), item->text(0));
}

QTreeWidgetItem* ChecklistTree::currentTopItem() const
{
    return ui->treeWidget->topLevelItem(0);
}

QTreeWidgetItem* ChecklistTree::findChecklistItem(const QString& name) const
{
    const QTreeWidgetItem* top = currentTopItem();
    // The test of top covers a tree not yet filled. Names must match exactly, including case.
    for (int i = 0; top && i < top->childCount(); ++i) {
        if (top->child(i)->text(0) == name)
            return top->child(i);
    }
    return nullptr;
}
