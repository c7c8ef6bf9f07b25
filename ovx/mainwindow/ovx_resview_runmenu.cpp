// The Run menu. It lists the window's checklists, and those that could be copied into the step.

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/mainwindow/ovx_resview.h"
#include "ui_ovx_resview.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

/// The data of an entry: where its checklist is. The checklist's name is the entry's object name.
enum ChecklistPlace { InStep = -777, InDesignCenter = -888, InLibrary = -999 };

/// Takes an entry out of use. It is deleted later, because a run rebuilds the menu from within the entry's own signal.
void retire(QObject* entry)
{
    entry->setObjectName({});
    entry->deleteLater();
}

} // namespace

void Resview::rebuildRunMenu()
{
    for (QAction* action : ui->menuRun->actions()) {
        ui->menuRun->removeAction(action);
        if (action->parent() == ui->menuRun)
            retire(action);
    }
    if (mCopyAndRunMenu) {
        for (QAction* action : mCopyAndRunMenu->actions())
            retire(action);
        retire(std::exchange(mCopyAndRunMenu, nullptr));
    }

    const auto runModeLast = qScopeGuard([this] { ui->menuRun->addMenu(ui->runModeMenu); });
    addLoadedChecklistsToRunMenu();
    if (!mOpenedFromChecklistEditor)
        addCopyAndRunMenu();
}

void Resview::addLoadedChecklistsToRunMenu()
{
    for (const ChecklistSpec& checklist : mChecklists) {
        if (checklist.runnable && !mAaManager->excludedChecklists()->contains(checklist.name))
            addChecklistAction(checklist.name, ui->menuRun, InStep);
    }
    if (!ui->menuRun->isEmpty())
        ui->menuRun->addSeparator();
}

void Resview::addCopyAndRunMenu()
{
    QStringList dcNames;
    QStringList libraryNames;
    OVX_THROW_IF_FAILED(mDataManager->listDcAndLibraryChecklists(dcNames, libraryNames, /*dropDuplicates=*/true));
    for (QStringList* names : {&dcNames, &libraryNames})
        names->removeIf([this](const QString& name) { return isLoadedChecklist(name); });
    if (dcNames.isEmpty() && libraryNames.isEmpty())
        return;

    mCopyAndRunMenu = ui->menuRun->addMenu(translated(4657, "Copy and Run"));
    mCopyAndRunMenu->setObjectName("availableChkMenu");
    for (const QString& name : dcNames)
        addChecklistAction(name, mCopyAndRunMenu, InDesignCenter);
    for (const QString& name : libraryNames)
        addChecklistAction(name, mCopyAndRunMenu, InLibrary);
    ui->menuRun->addSeparator();
}

void Resview::addChecklistAction(const QString& name, QMenu* menu, int data)
{
    QAction* action = menu->addAction(QString(name).replace('&', "&&"));
    action->setObjectName(name);
    action->setData(data);
    // A checklist whose folder has a name that the host's commands cannot carry is shown, but cannot be run.
    const QString problem = ovx::checklistNameProblem(name);
    if (!problem.isEmpty()) {
        action->setEnabled(false);
        action->setToolTip(problem);
        menu->setToolTipsVisible(true);
    }
}

bool Resview::isLoadedChecklist(const QString& name) const
{
    return std::ranges::any_of(
        mChecklists, [&](const ChecklistSpec& each) { return each.name.compare(name, Qt::CaseInsensitive) == 0; });
}

void Resview::on_menuRun_triggered(QAction* action)
{
    guarded([&] {
        const QString name = action->objectName();
        const int place = action->data().toInt();
        if (place == InDesignCenter || place == InLibrary)
            copyChecklist(name, place == InDesignCenter);
        else if (place != InStep)
            return;

        {
            const WaitCursor cursor;
            runChecklist(name, mChecklists, mRunMode, "a");
        }
        if (!isClosed() && !checklistRunCompleted(name))
            showRunIncomplete(name);
    });
}

void Resview::copyChecklist(const QString& name, bool fromDesignCenter)
{
    const auto prepare =
        fromDesignCenter ? &OvxDataManager::prepareDcChecklist : &OvxDataManager::prepareLibraryChecklist;
    ChecklistSpec copy;
    OVX_THROW_IF_FAILED(std::invoke(prepare, mDataManager, name, &copy, /*rereadErfs=*/false));
    mChecklists << copy;
    rebuildRunMenu();
}

void Resview::showRunIncomplete(const QString& checklist)
{
    QMessageBox box(
        QMessageBox::Warning, translated(1573, "OVX Run Checklist"),
        translated(1572, "Checklist %1 did not complete successfully.\nPlease view log for further details.")
            .arg(checklist),
        QMessageBox::Ok | QMessageBox::Help, this);
    box.button(QMessageBox::Help)->setText(translated(1577, "View Log"));
    // What went wrong, such as a rule model that was refused, without a detour through the log.
    bool exists = false;
    DID id = -1;
    QStringList reasons;
    OVX_THROW_IF_FAILED(dml__data_exists(DML_ENT_TYPE_CHK, checklist, mDataManager->getStepID(), &exists, &id));
    if (exists)
        OVX_THROW_IF_FAILED(ovx__proxy_get_chk_res_failures(id, &reasons));
    box.setInformativeText(reasons.join('\n'));
    if (box.exec() == QMessageBox::Help)
        showLog();
}
