/*
 * Drives the module's step windows from the host's side and answers the calls that come back from
 * it. start() hands two callbacks to the module, for saving a job by its id and for showing the
 * log, and should run before a window is opened. Openings go straight to a module function, after
 * checks whose failures can still be returned as a status. The two command lines travel the other
 * way: they name a job and a step, which findWindow turns into a window number for the module. The
 * free functions at the end serve the callers: they look up steps and talk to the user about
 * damaged checklists and unsaved changes.
 */
#include "host/src/application/application.h"

#include "host/src/checklists/lookup.h"
#include "host/src/checklists/offered_actions.h"
#include "host/src/dialogs/pages.h"
#include "host/src/editor/editor_access.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>

namespace host {

namespace {

int saveJobCallback(int /*page*/, DID jobId)
{
    Job* job = nullptr;
    HOST_TRY(findEntity(jobId, &job));
    return saveJob(*job);
}

int showLogCallback(int parentPage, int)
{
    return showLogWindow(parentPage);
}

/// The editor runs its checklists by command lines.
int checkEditableName(const QString& name)
{
    // The class \p{Cc} takes in tabs and line breaks. These characters are tested first, so that
    // the message can list them; the remaining rules for names are left to checkChecklistName.
    if (name.contains(QRegularExpression(R"([,;=\\\p{Cc}])")))
        return fail(QOR_ERR_ARGUMENT, R"(A checklist's name cannot hold ",", ";", "=", "\" or control characters.)");
    return checkChecklistName(name);
}

// A name goes before a number, so an action that is itself called "2" is found by that name
// wherever it stands. Otherwise "2" gives index 1, the second action. "0", "-3" and text that is
// no number all become 0 and then -1, which fails the range test and brings up the list of
// actions.
int findActionIndex(const Checklist& checklist, const QString& nameOrNumber, int* index)
{
    QStringList names;
    for (const ChecklistAction& action : checklist.actions)
        names << action.name;
    *index = names.contains(nameOrNumber) ? int(names.indexOf(nameOrNumber)) : std::max(nameOrNumber.toInt(), 0) - 1;
    if (*index >= 0 && *index < names.size())
        return 0;
    return fail(QOR_ERR_NOT_FOUND,
                QString("The checklist %1 has no action \"%2\". Its actions are: %3.")
                    .arg(checklist.name, nameOrNumber, names.join(", ")));
}

} // namespace

// Both handlers are bound to this very object, so it must stay at its address for as long as the
// registrations exist.
Application::Application(const Module& module)
    : mModule(module)
    , mReloadChecklists("ovx_reload_checklists", {"job", "step", "checklists"},
                        std::bind_front(&Application::reloadChecklists, this))
    , mGenerateReport("ovx_generate_report", {"job", "step", "parameters", "dir"},
                      std::bind_front(&Application::generateReportOfWindow, this))
{
}

Application::~Application()
{
    // This body runs before the members are destroyed, so both commands are still registered while
    // the windows close.
    closeWindows();
}

int Application::start() const
{
    return mModule.init(saveJobCallback, showLogCallback);
}

int Application::openWindow(const Step& step, const WindowOptions& options, int* number) const
{
    // A checklist selects another entry point of the module, one that takes neither the tab nor
    // the silent flag: those two options have no effect here.
    if (options.checklist) {
        HOST_TRY(checkEditableName(*options.checklist));
        return mModule.open_ovx_chked(step.id, number, qUtf8Printable(*options.checklist), options.modal,
                                      options.viewMode);
    }
    return mModule.open_ovx(step.id, number, options.modal, options.viewMode, options.silent,
                            qUtf8Printable(options.tab));
}

int Application::openErfViewer(const Step& step, const ModelAddress& address) const
{
    Checklist* checklist = nullptr;
    int index = -1;
    HOST_TRY(namedChecklist(step, address.checklist, &checklist));
    HOST_TRY(findActionIndex(*checklist, address.action, &index));
    // Tried here, as the module would tell a failure in a box.
    RuleModel model;
    HOST_TRY(loadModel(checklist->actions[index], address.model, &model));
    // The index counts from 0, while a number in address.action counts from 1: "3" arrives here as
    // 2. The model loaded above served only as a test and is dropped.
    return mModule.open_erf_viewer(checklist->id, index, qUtf8Printable(address.model));
}

int Application::generateReport(const Step& step, const QString& parametersFile, const QString& outputDir,
                                bool replace) const
{
    setUnattendedReplace(replace);
    // The guard withdraws the permission on each way out, the early return of a failed opening
    // included. Without it, a later report would inherit the right to replace.
    const auto unasked = qScopeGuard([] { setUnattendedReplace(false); });
    int number = -1;
    HOST_TRY(openWindow(step, {.tab = {}, .silent = true}, &number));
    return mModule.generate_ovx_report(number, qUtf8Printable(parametersFile), qUtf8Printable(outputDir));
}

void Application::closeWindows()
{
    closeAllEditors();
    // A window's deletion is put off while a dialog or menu is open.
    do {
        // An open menu would hold up the deletion for which the loop waits, so it is closed in
        // each round, before the events are handled.
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        QCoreApplication::processEvents();
        // processEvents() by itself does not carry out deleteLater() when no event loop is running
        // around it, so these deletions are sent explicitly. Without this line the count of main
        // windows might never reach 0 and the loop would not end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (mainWindowCount() > 0);
}

int Application::findWindow(const Command& command, int* number) const
{
    const Entity* job = Entity::find(DML_ENT_TYPE_JOB, command["job"], /*parent=*/-1);
    if (!job)
        return fail(QOR_ERR_NO_ENTITY, QString("The job \"%1\" is not open.").arg(command["job"]));
    // Only the job is looked up here. The step's name goes to the module, so *number is whatever
    // the module reports for it.
    return mModule.step_name2ovx_num(job->id, qUtf8Printable(command["step"]), number);
}

int Application::reloadChecklists(const Command& command) const
{
    int number = -1;
    HOST_TRY(findWindow(command, &number));
    return mModule.ovx_reload_checklists(number, qUtf8Printable(command["checklists"]));
}

int Application::generateReportOfWindow(const Command& command) const
{
    int number = -1;
    HOST_TRY(findWindow(command, &number));
    return mModule.generate_ovx_report(number, qUtf8Printable(command["parameters"]), qUtf8Printable(command["dir"]));
}

int findStep(const Job& job, const QString& name, Step** step)
{
    QStringList names;
    for (const auto& each : job.steps) {
        // An empty name matches at the first round and so gives the first step. The names gathered
        // along the way are used only by the message at the end, and *step is left alone when
        // nothing matches.
        if (name.isEmpty() || each->name == name) {
            *step = each.get();
            return 0;
        }
        names << each->name;
    }
    if (names.isEmpty())
        return fail(QOR_ERR_NOT_FOUND, QString("The job %1 has no steps.").arg(job.name));
    return fail(QOR_ERR_NOT_FOUND,
                QString("The job %1 has no step \"%2\". Its steps are: %3.").arg(job.name, name, names.join(", ")));
}

void warnOfDamagedChecklists(const Step& step)
{
    QStringList reports;
    for (const auto& checklist : step.checklists) {
        if (!checklist->damage.isEmpty())
            reports << checklist->name + ": " + checklist->damage;
    }
    if (reports.isEmpty())
        return;
    const QString text = qor__nls_nlst_lumeq("These checklists cannot be read, so their results are not shown. Their "
                                             "files, with the tags, are left as they are.");
    QMessageBox box(QMessageBox::Warning, qor__nls_nlst_lumeq("Damaged Checklists"),
                    text + "\n\n" + reports.join("\n"));
    // Qt would otherwise guess the format from the text, and a name or cause that looks like
    // markup would be shown altered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int offerToSave(Job& job)
{
    const QString title = qor__nls_nlst_lumeq("Unsaved Changes");
    const QString question = qor__nls_nlst_lumeq("The job %1 has changes to its tags, results or report that are not "
                                                 "saved.\nSave them?");
    // The test is repeated after each failed save, so the question comes up again only while
    // something is still unsaved.
    while (hasUnsavedChanges(job)) {
        const auto answer = QMessageBox::question(nullptr, title, question.arg(job.name),
                                                  QMessageBox::Save | QMessageBox::Discard, QMessageBox::Save);
        if (answer == QMessageBox::Discard)
            break;
        // There is no answer when the process is told to end meanwhile. The changes are kept, and nobody is asked
        // again.
        const int status = saveJob(job);
        // A save that worked ends the loop, as does one made without an answer, whose status goes
        // to the caller even if it is a failure. Only a failed save that the user asked for goes
        // on to the message and a new question.
        if (status == 0 || answer != QMessageBox::Save)
            return status;
        QMessageBox::critical(nullptr, title, statusMessage(status));
    }
    // Giving up the changes and having none both end here with 0, so the caller may let the job go
    // in either case.
    return 0;
}

} // namespace host
