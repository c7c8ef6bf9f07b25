// The netlist analyzer, and the checklist that holds its results.

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "ui_ovx_resview.h"

void Resview::initNetlistState()
{
    if (netlistIssuesFound()) {
        setNetlistIssuesIcon(true);
        return;
    }
    // A step without netlists opens all the same.
    mDataManager->createCadNetsChecklist();
    if (!mOpenedFromChecklistEditor)
        ovx__proxy_reload_list(mBoardViewer->getStepID());
}

void Resview::runNetlistAnalyzer()
{
    const WaitCursor cursor;
    OVX_THROW_IF_FAILED(mDataManager->compareNetlists(/*pinPoint=*/true));
    setNetlistIssuesIcon(netlistIssuesFound());
    // The checklist has gained actions, and may be new.
    OVX_THROW_IF_FAILED(ovx__proxy_reload_list(mBoardViewer->getStepID()));
    OVX_THROW_IF_FAILED(mDataManager->reloadChecklists(netlistChecklistName));
}

bool Resview::netlistIssuesFound() const
{
    bool found = false;
    mDataManager->isNetReportAction(&found);
    return found;
}

void Resview::setNetlistIssuesIcon(bool issuesFound)
{
    QAction* action = ui->actionRun_Netlist_Analyzer;
    action->setIcon(ovx::icon(issuesFound ? "NetsBoardRed.png" : "NetsBoard.png"));
    action->setToolTip(issuesFound ? translated(2411, "Netlist issues found") : translated(2416, "No Netlist issues"));
}

void Resview::on_actionShow_Netlist_Compare_Report_triggered()
{
    guarded([&] {
        // The editor tells the host which of the open steps is meant.
        OVX_THROW_IF_FAILED(ovx::sendCommand("netlist_save_compare_results,output=screen", OVX_ERR_INTERNAL,
                                             mBoardViewer->getEdtNum()));
    });
}
