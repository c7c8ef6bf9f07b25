// Loading results, and having the host run checklists and save the job.

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_loadscope.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "ui_ovx_resview.h"

#include <QMessageBox>

// Loads results into the window and has the host run checklists and save the job. Full reloads,
// partial reloads and runs all end in loadResults, which replaces what is shown, brings the marks
// and the Run menu up to date and checks the report last. The window may be closed during a load,
// so isClosed is asked before the widgets are used again. The busy count is kept as a number so
// that calls can nest; each increase needs its own decrease.
void Resview::increaseBusy()
{
    ++mBusy;
}

void Resview::decreaseBusy()
{
    // A decrease without a matching increase is ignored.
    if (isBusy())
        --mBusy;
}

void Resview::loadResults(const QList<ChecklistSpec>& checklists)
{
    const LoadScope loading(*this, *mBoardViewer);
    mShownChecklists = checklists;
    // What is in hand may not be among the new results.
    disableResultActions();
    // Forgets what was last drawn, so showResultMarks sends both lists to the board even if the
    // new ones happen to compare equal to the old.
    mResultMarks.reset();
    reattachReportItems(checklists);
    int reportedCount = 0;
    const auto result = ui->resultViewerWidget->loadResults(mDataManager.get(), checklists, mUnits, &reportedCount,
                                                            mRevisionCompare, /*cancellable=*/false);
    if (isClosed())
        return;
    showSelection();
    rebuildRunMenu();
    if (result == OvxDashboard::Cancelled) {
        const ArrowCursor cursor;
        QMessageBox::warning(this, translated(452, "Operation Canceled"),
                             translated(453,
                                        "Result loading canceled.\nResults might probably be partial or inconsistent.\n"
                                        "Please rerun checklist or restart OVX to retain complete data."));
    } else {
        // Only a complete load is compared. A cancelled one may have counted just some of the
        // reported results, and a sound report would then be reset.
        checkReportConsistency(checklists, reportedCount);
    }
}

void Resview::loadAllResults()
{
    loadResults(mChecklists);
}

void Resview::reloadChecklists(const QString& names)
{
    QList<ChecklistSpec> chosen = mChecklists;
    // "A;B" loads just those two, by exact name, and the others are no longer shown. An empty text
    // or the netlist checklist's name loads everything.
    if (!names.isEmpty() && names != netlistChecklistName)
        chosen.removeIf([wanted = names.split(';')](const ChecklistSpec& each) { return !wanted.contains(each.name); });
    loadResults(chosen);
}

void Resview::reloadAllResults()
{
    guarded([&] {
        const WaitCursor cursor;
        loadAllResults();
    });
}

void Resview::on_actionOptions_triggered()
{
    guarded([&] {
        // The lambda confines the wait cursor to the building of the dialog, so it is gone before
        // exec() waits for the user.
        OptionsDialog dialog = [this] {
            const WaitCursor cursor;
            return OptionsDialog(*this, this);
        }();
        if (dialog.exec() == QDialog::Accepted)
            reloadAllResults();
    });
}

void Resview::refreshWeights()
{
    ui->resultViewerWidget->refreshWeights();
    ui->resultViewerWidget->reapplyOrder();
}

void Resview::runChecklist(const QString& name, const QList<ChecklistSpec>& toReload, int runMode,
                           const QString& actions)
{
    // The netlist analyzer has its own way to run; run mode, actions and the list to reload are
    // not used for it.
    if (name == netlistChecklistName) {
        runNetlistAnalyzer();
        return;
    }
    OVX_THROW_IF_FAILED(ovx__proxy_run_checklist(mBoardViewer->getEdtNum(), name, runMode, actions));
    loadResults(toReload);
    ui->layerStackupWidget->setAllChecked(true);
}

void Resview::getChecklistResultStatus(int checklistId, QList<int>& statuses)
{
    guarded([&] { OVX_THROW_IF_FAILED(ovx__proxy_get_chk_res_status(checklistId, &statuses)); });
}

bool Resview::checklistRunCompleted(const QString& checklist)
{
    bool exists = false;
    DID id = -1;
    OVX_THROW_IF_FAILED(dml__data_exists(DML_ENT_TYPE_CHK, checklist, mDataManager->getStepID(), &exists, &id));
    QList<int> statuses;
    if (exists)
        getChecklistResultStatus(id, statuses);
    // Only a failed action makes this false. A checklist that is not in the step has no statuses
    // and counts as completed.
    return !statuses.contains(DML_ACT_FAILED);
}

void Resview::showLog()
{
    OVX_THROW_IF_FAILED(ovx__proxy_show_log(mPages.viewer));
}

void Resview::saveJob()
{
    const WaitCursor cursor;
    OVX_THROW_IF_FAILED(ovx__proxy_save_job(mBoardViewer->getJobID(), mBoardViewer->getEdtNum()));
}
