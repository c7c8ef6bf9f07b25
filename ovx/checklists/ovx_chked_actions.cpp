// The checklist editor's operations on the actions of its working copy, and its runs.

#include "ovx/checklists/ovx_chked.h"

#include "host/gui.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/checklists/ovx_checklistservices.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ui_ovx_chked.h"

#include <QTimer>

// Showing what the working copy holds

void ChecklistEditor::readActions(EditedChecklist& record) const
{
    // Both lists are collected locally and assigned together at the end. A failure halfway leaves
    // the record with its former lists, which still have the same length, as the code that indexes
    // both by row requires.
    QList<ActionInfo> actions;
    OVX_THROW_IF_FAILED(dataManager.getChecklistActions(record.tempName, actions));
    QStringList erfModels(actions.size());
    for (int row = 0; row < actions.size(); ++row)
        OVX_THROW_IF_FAILED(dataManager.currentErfName(record.chkId, row, erfModels[row]));
    record.actions = actions;
    record.erfModels = erfModels;
}

void ChecklistEditor::showActions(int selectedRow)
{
    // Another action may stand in that row now.
    currentRow = -1;
    // With no current row this empties the viewer. It is filled again when selectRow below makes
    // the table announce a row; for a checklist without actions it stays empty.
    showErf();
    ChecklistActionList& list = *ui->checklistActionTableWidget;
    list.clear(int(checklist->actions.size()));
    for (int row = 0; row < checklist->actions.size(); ++row)
        list.setRow(row, checklist->actions[row].title, checklist->erfModels[row]);
    // Has to follow the loop, as setRow blanks the status of its row.
    showStatuses();
    list.selectRow(selectedRow);
}

/// After actions have come, gone or moved.
void ChecklistEditor::reloadActions(int selectedRow)
{
    // Set before rereading, because the working copy has already changed even if reading it back
    // fails.
    checklist->state = ChecklistState::Modified;
    readActions(*checklist);
    showActions(selectedRow);
}

void ChecklistEditor::showStatuses()
{
    QList<int> statuses;
    // Without an open checklist the list stays empty, and setStatuses then touches no row.
    if (checklist->isOpen())
        resview.getChecklistResultStatus(checklist->chkId, statuses);
    ui->checklistActionTableWidget->setStatuses(statuses);
}

/// The main window knows a result by the place of its action, so it must not keep those of actions that moved or went.
void ChecklistEditor::refreshResults()
{
    // Guarded here, so a failure is reported but does not end the command that has already changed
    // the actions.
    if (resview.showsResultsOf(checklist->chkId))
        guarded([&] { loadInMainWindow([&] { resview.loadResults({checklist->spec()}); }); });
}

void ChecklistEditor::loadInMainWindow(const std::function<void()>& loading)
{
    const WaitCursor cursor;
    // If loading throws, the editor is not raised. It is not raised either while hidden, since
    // activating it would make no sense then.
    loading();
    // The progress dialog has pulled the main window to the front.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void ChecklistEditor::showErf()
{
    if (currentRow == -1)
        return ui->erfContentsWidget->clear();
    guarded([&] {
        const WaitCursor cursor;
        ui->erfContentsWidget->load(dataManager.getStepID(), checklist->chkId, currentRow, currentErf());
    });
}

void ChecklistEditor::onChecklistActionTableActionSelected(int actId)
{
    // Moving between the columns of one row arrives here as well and must not reload the viewer.
    if (actId == currentRow || actId >= checklist->actions.size())
        return;
    // Finishing the edit delivers the typed value to the handler, which writes it to the action at
    // currentRow. Changing the row first would put the value into the wrong action.
    ui->erfContentsWidget->finishEditing();
    currentRow = actId;
    showErf();
}

QStringList ChecklistEditor::erfModelNames(int row) const
{
    QStringList names;
    guarded([&] { OVX_THROW_IF_FAILED(dataManager.erfNames(checklist->chkId, row, names)); });
    return names;
}

// Editing

void ChecklistEditor::appendAction()
{
    performOnChecklist([&] {
        // The new action starts as the first available one, and init has made sure there is one.
        // The user then picks another in its row.
        OVX_THROW_IF_FAILED(dataManager.addAction(checklist->chkId, availableActions.first().name));
        // The count before the reload is the row of the new action: three actions occupy rows 0 to
        // 2, so row 3 is selected.
        reloadActions(int(checklist->actions.size()));
    });
}

void ChecklistEditor::deleteAction()
{
    if (currentRow == -1)
        return;
    perform([&] {
        OVX_THROW_IF_FAILED(dataManager.deleteAction(checklist->chkId, currentRow));
        // The row is passed by value, because showActions resets currentRow before selecting. The
        // following action moves up into the selection; if the last one was deleted, selectRow
        // falls back to the one above.
        reloadActions(currentRow);
        refreshResults();
    });
}

void ChecklistEditor::onChecklistActionTableOrderChanged(int oldPos, int newPos)
{
    performOnChecklist([&] {
        OVX_THROW_IF_FAILED(dataManager.reorderActions(checklist->chkId, oldPos, newPos));
        // Position -1 means below the last row. With four actions that selects row 3; reordering
        // does not alter the count.
        reloadActions(newPos < 0 ? int(checklist->actions.size()) - 1 : newPos);
        refreshResults();
    });
}

/// The change returns a status. Whether it is taken or not, the row then shows the action as it is.
void ChecklistEditor::changeCurrentAction(const std::function<int()>& change)
{
    // Callers make sure that currentRow is a real row, since it is used as an index below, outside
    // the guarded part.
    perform([&] {
        OVX_THROW_IF_FAILED(change());
        checklist->state = ChecklistState::Modified;
        readActions(*checklist);
        showErf();
    });
    // Reached after a failure too, which puts the former title and model back in place of the
    // refused choice. Writing the row blanks its status, so the statuses are shown again after it.
    ui->checklistActionTableWidget->setRow(currentRow, checklist->actions[currentRow].title, currentErf());
    showStatuses();
}

void ChecklistEditor::onChecklistActionTableActionChanged(int actId, const QString& actionTitle)
{
    const auto chosen = std::ranges::find(availableActions, actionTitle, &ActionInfo::title);
    // The signal arrives queued, and the selection may have moved on meanwhile. A choice for a row
    // that is no longer current is dropped, as is a title that matches no available action.
    if (actId != currentRow || chosen == availableActions.end())
        return;
    changeCurrentAction([&] { return dataManager.replaceAction(checklist->chkId, actId, chosen->name); });
    refreshResults();
}

void ChecklistEditor::onChecklistActionTableErfModelChanged(int actId, const QString& erfModel)
{
    // Queued like the action change, so a choice for a row no longer current is dropped here too.
    if (actId == currentRow)
        changeCurrentAction([&] { return dataManager.setActionErf(checklist->chkId, actId, erfModel); });
}

void ChecklistEditor::importErfModels()
{
    if (currentRow == -1)
        return;
    // Next to the models that the action comes with, or else among those of all actions.
    QString folder;
    OVX_LOG_IF_FAILED(dml__act_get_models_folder(checklist->actions.value(currentRow).name, &folder));
    // If the first lookup failed, which is merely logged, the folder is still empty and not a
    // directory, so this fallback covers that case as well.
    if (!QFileInfo(folder).isDir())
        OVX_LOG_IF_FAILED(dml__act_get_models_folder({}, &folder));
    QStringList paths;
    OVX_LOG_IF_FAILED(gui__qt_file_dialog_extend_exec(this, translated.key(943, "Browse for ERF file..."), folder,
                                                      {"ERF Files (*.erf *.erfz)", "All Files (*)"}, &paths));
    // Anything but exactly one existing file leaves the action as it is.
    if (paths.size() != 1 || !QFileInfo::exists(paths.first()))
        return;
    // The file is handed over in two parts: /models/a.erf becomes the folder /models and the name
    // a.erf.
    const QFileInfo file(paths.first());
    changeCurrentAction(
        [&] { return dataManager.rereadActionErf(checklist->chkId, currentRow, file.path(), file.fileName()); });
}

void ChecklistEditor::onErfContentsParamValueChanged(const QString& name, const QString& value)
{
    if (const int status = OVX_LOG_IF_FAILED(
            dataManager.setActionParameter(checklist->chkId, currentRow, currentErf(), name, value))) {
        // The viewer's cell editor is still at work, and would survive neither the reload nor the box.
        QTimer::singleShot(0, this, [this, refusal = InternalException(status)] {
            // Restores the stored value in the viewer before the message appears. The status was
            // captured by value, as this runs after the handler has returned.
            showErf();
            showInternalException(refusal);
        });
        // The working copy did not take the value, so the checklist is not marked as modified.
        return;
    }
    checklist->state = ChecklistState::Modified;
    // Just the ranges are reloaded, because the cell editor that delivered this value may still be
    // open and would not survive a full reload.
    ui->erfContentsWidget->reloadRanges(dataManager.getStepID(), checklist->chkId, currentRow, currentErf());
}

// Running

void ChecklistEditor::setRunMode(const QAction* modeAction)
{
    // Relies on the number that connectMenus stored in the action. The submenu's own entry then
    // takes over the text, icon and tooltip, so the chosen mode shows without opening the menu.
    runMode = EBoardView::RunChecklistMode(modeAction->data().toInt());
    QAction* entry = ui->menuRun_Mode->menuAction();
    entry->setText(modeAction->text());
    entry->setIcon(modeAction->icon());
    entry->setToolTip(modeAction->toolTip());
    ui->checklistActionTableWidget->setRunIcon(modeAction->icon());
}

void ChecklistEditor::runChecklist()
{
    performOnChecklist([&] { run("a"); });
}

void ChecklistEditor::runForModelLayers()
{
    if (currentRow != -1)
        perform([&] { runAction(); });
}

void ChecklistEditor::runForDisplayedLayers()
{
    if (currentRow == -1)
        return;
    perform([&] {
        QStringList layers;
        resview.getDisplayedLayerNames(layers);
        QString parameter;
        QString previousValue;
        // Changes one parameter of the action for this run and reports which one and what it held
        // before. An empty parameter name means there is nothing to run or to put back.
        OVX_THROW_IF_FAILED(
            dataManager.setActionToDisplayedLayers(checklist->chkId, currentRow, layers, parameter, previousValue));
        if (parameter.isEmpty())
            return;
        // Guarded separately, so a failed run is reported here and the previous value below is
        // still restored. As the parameter ends up as it was, the checklist is not marked as
        // modified.
        guarded([&] { runAction(); });
        OVX_THROW_IF_FAILED(
            dataManager.setActionParameter(checklist->chkId, currentRow, currentErf(), parameter, previousValue));
    });
}

void ChecklistEditor::runAction()
{
    OVX_THROW_IF_FAILED(dataManager.freeChecklistResults(checklist->chkId, /*actionIndex=*/-1));
    try {
        // Rows count from 0, but the run expects numbers from 1: row 0 is passed as "1".
        run(QString::number(currentRow + 1));
    } catch (const InternalException&) {
        // The earlier results are gone all the same.
        showStatuses();
        // Reports its own failures, so the exception from the run is still the one that travels on
        // to the caller's guard.
        refreshResults();
        throw;
    }
}

void ChecklistEditor::run(const QString& actions)
{
    loadInMainWindow([&] { resview.runChecklist(checklist->tempName, {checklist->spec()}, runMode, actions); });
    // Skipped when the run throws; runAction shows the statuses itself in that case.
    showStatuses();
}

void ChecklistEditor::showActionLog()
{
    guarded([&] { resview.showLog(); });
}
