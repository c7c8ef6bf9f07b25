/*
 * Shows the working copy's actions as table rows and turns what the user does to them into
 * signals. The editor calls init before it relies on the table, and at each reload calls clear,
 * then setRow for each action, then setStatuses, then selectRow. Choosing a combo box entry or
 * dropping a row changes no cell in the handlers here: they emit a signal, the editor alters the
 * working copy and then writes the rows back through setRow.
 */
#include "ovx/checklists/ovx_chkactions.h"

#include "host/dml.h"
#include "ovx/checklists/ovx_chked.h"
#include "ovx/checklists/ovx_editormenu.h"
#include "ovx/checklists/ovx_optionmenudelegate.h"
#include "ui_ovx_chkactions.h"

namespace {

constexpr ovx::Texts translated{"ovx_chkactions"};
// Kept on each status item so that a double click can tell a failure without comparing icons or
// tooltips.
constexpr int notFailedRole = Qt::UserRole;
constexpr int actionColumnWidth = 150;

} // namespace

ChecklistActionList::ChecklistActionList(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ChecklistActionList>())
{
    ui->setupUi(this);
    ActionsTableWithDnD* table = ui->tableWidget;
    auto* delegate = new OptionMenuDelegate(this);
    table->setItemDelegate(delegate);
    table->setOwner(this);
    table->setColumnWidth(ActionColumn, actionColumnWidth);
    table->horizontalHeader()->setSectionResizeMode(ModelColumn, QHeaderView::ResizeToContents);
    // Status cells hold an icon and no text, so the header's own width is enough.
    table->setColumnWidth(StatusColumn, table->horizontalHeader()->sectionSizeHint(StatusColumn));

    connect(delegate, &OptionMenuDelegate::newOptionChosen, this, &ChecklistActionList::onComboBoxNewOptionChosen);
    // The signal carries four numbers and activateRow takes the first, the new row. It also fires
    // when just the column changes; the editor ignores a row that is already its current one.
    connect(table, &QTableWidget::currentCellChanged, this, &ChecklistActionList::activateRow);
}

ChecklistActionList::~ChecklistActionList() = default;

void ChecklistActionList::init(ChecklistEditor* editor, const QList<ActionInfo>& availableActions)
{
    mEditor = editor;
    for (const ActionInfo& action : availableActions)
        mActionTitles << action.title;

    addContextCommands(*ui->tableWidget, *editor,
                       {{ui->actionAdd_Action, &ChecklistEditor::appendAction},
                        {ui->actionDelete_Action, &ChecklistEditor::deleteAction},
                        {},
                        {ui->actionRun_For_Model_Layers, &ChecklistEditor::runForModelLayers},
                        {ui->actionRun_For_Displayed_Layers, &ChecklistEditor::runForDisplayedLayers},
                        {},
                        {ui->actionImport_ERF_Models, &ChecklistEditor::importErfModels}});
}

void ChecklistActionList::clear(int rowCount)
{
    // Clearing the contents resets the table's model, which drops the current cell without a
    // signal. A later selectRow for the same row therefore counts as a change and is announced
    // again.
    ui->tableWidget->clearContents();
    ui->tableWidget->setRowCount(rowCount);
}

void ChecklistActionList::setRow(int row, const QString& title, const QString& erfModel)
{
    QTableWidget& table = *ui->tableWidget;
    // An item can be placed only in a row that exists. Row 3 in a table of two rows first makes it
    // four rows long.
    table.setRowCount(std::max(table.rowCount(), row + 1));
    table.setItem(row, ActionColumn, new QTableWidgetItem(title));
    table.setItem(row, ModelColumn, new QTableWidgetItem(erfModel));
    setStatus(row, DML_ACT_NOT_RUN);
}

void ChecklistActionList::selectRow(int row)
{
    // After the last of three rows is deleted, a request for row 2 lands on row 1. An empty table
    // has nothing to select, so no signal follows.
    if (const int count = ui->tableWidget->rowCount())
        ui->tableWidget->setCurrentCell(std::min(row, count - 1), ActionColumn, QItemSelectionModel::ClearAndSelect);
}

void ChecklistActionList::setRunIcon(const QIcon& icon)
{
    ui->actionRun_For_Model_Layers->setIcon(icon);
    ui->actionRun_For_Displayed_Layers->setIcon(icon);
}

void ChecklistActionList::setStatuses(const QList<int>& statuses)
{
    // Stops at the shorter of the two. Rows without a status keep the blank one from setRow, and
    // an empty list changes nothing.
    for (int row = 0; row < statuses.size() && row < ui->tableWidget->rowCount(); ++row)
        setStatus(row, statuses[row]);
}

void ChecklistActionList::setStatus(int row, int status)
{
    // A fresh item replaces the old one, so no icon or tooltip of an earlier status stays behind.
    // A status that is neither completed nor failed shows as blank.
    auto* item = new QTableWidgetItem;
    item->setFlags(item->flags().setFlag(Qt::ItemIsEditable, false));
    item->setData(notFailedRole, status != DML_ACT_FAILED);
    if (status == DML_ACT_COMPLETED) {
        item->setIcon(ovx::icon("Check.png"));
        item->setToolTip(translated(202, "Completed"));
    } else if (status == DML_ACT_FAILED) {
        item->setIcon(ovx::icon("Error.png"));
        item->setToolTip(translated(208, "Failed; double click to view log for further details"));
    }
    ui->tableWidget->setItem(row, StatusColumn, item);
}

QStringList ChecklistActionList::erfModelNames(int row) const
{
    return mEditor ? mEditor->erfModelNames(row) : QStringList();
}

bool ChecklistActionList::moveRow(int fromRow, int toRow)
{
    // The rows themselves stay put here. The editor receives the signal queued, reorders the
    // working copy and refills the table. A drop below the last row, from 2 to -1, counts as a
    // move.
    if (fromRow != toRow)
        emit orderChanged(fromRow, toRow);
    return fromRow != toRow;
}

void ChecklistActionList::activateRow(int row)
{
    // The row is -1 when no cell is current any more.
    if (row >= 0)
        emit actionSelected(row);
}

void ChecklistActionList::on_tableWidget_cellDoubleClicked(int row, int column)
{
    if (mEditor && column == StatusColumn && !ui->tableWidget->item(row, column)->data(notFailedRole).toBool())
        mEditor->showActionLog();
}

void ChecklistActionList::onComboBoxNewOptionChosen(const QString& newValue)
{
    const QTableWidgetItem* cell = ui->tableWidget->currentItem();
    // Picking the entry that the cell already shows is no change and must not mark the checklist
    // as modified.
    if (!cell || cell->text() == newValue)
        return;
    // Status cells are not editable, so a cell outside the action column is taken for a model
    // cell.
    if (cell->column() == ActionColumn)
        emit actionChanged(cell->row(), newValue);
    else
        emit erfModelChanged(cell->row(), newValue);
}
