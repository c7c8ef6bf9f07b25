// The checklists of a board's step: their ids, and reading and saving them with the job.

#include "host/src/checklists/checklist_folder.h"
#include "host/src/checklists/library.h"
#include "host/src/checklists/offered_actions.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <QDateTime>
#include <QDir>

namespace host {

namespace {

constexpr auto lastIdFile = "/last_checklist_id";
constexpr auto unsavedFolder = "unsaved_checklists";

/// Counts the folders too: those of steps that are still to be read, and those that a script has added.
DID lastIdGiven(const Job& job)
{
    DID last = std::max(job.lastChecklistId, readStoredId(job.folder + lastIdFile));
    for (const auto& step : job.steps) {
        for (const QString& name : QDir(checklistsFolder(*step)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            last = std::max(last, readStoredId(checklistFolder(*step, name) + idFile));
    }
    return last;
}

DID newStoredId(const Step& step)
{
    Job* job = entity<Job>(step.parent);
    return job ? job->lastChecklistId = lastIdGiven(*job) + 1 : -1;
}

bool isTakenInJob(const Step& step, DID storedId)
{
    const Job* job = entity<Job>(step.parent);
    return job && std::ranges::any_of(job->steps, [&](const auto& other) {
               return std::ranges::count(other->checklists, storedId, &Checklist::storedId) > 0;
           });
}

void readChecklist(Step& step, const QString& name)
{
    const QString folder = checklistFolder(step, name);
    if (const QString problem = checklistFolderProblem(folder); !problem.isEmpty()) {
        step.checklists.emplace_back(std::make_unique<Checklist>(step.id, name, newStoredId(step)))->damage = problem;
        return;
    }
    const DID written = readStoredId(folder + idFile);
    const bool keepsId = written > 0 && !isTakenInJob(step, written);
    if (!keepsId && QFileInfo::exists(folder + idFile))
        qor__log_write("WARNING", "%s gets a new id: its own is unreadable or in use.", qUtf8Printable(folder));

    Checklist& checklist = *step.checklists.emplace_back(
        std::make_unique<Checklist>(step.id, name, keepsId ? written : newStoredId(step)));
    checklist.folderState = DiskState::of(folder);
    if (readDefinition(folder, checklist) || readAllResults(folder, step, checklist)) {
        checklist.damage = lastFailureCause();
        checklist.actions.clear();
    }
}

int writeLastId(const Step& step)
{
    const Job* job = entity<Job>(step.parent);
    if (!job)
        return 0;
    const DID last = lastIdGiven(*job);
    if (last <= readStoredId(job->folder + lastIdFile))
        return 0;
    return writeFile(job->folder + lastIdFile, QByteArray::number(last) + '\n');
}

/// A job open in two processes, where no lock kept the second out: the folder that the other saved stays, and this
/// checklist is written beside the step's checklists, where it is no checklist of the step. One that is gone meanwhile
/// has nothing to lose.
int refuseIfSavedElsewhere(const Step& step, const Checklist& checklist, const QString& folder)
{
    if (!QFileInfo::exists(folder) || checklist.folderState.isCurrent(folder))
        return 0;
    const QString copy =
        QString("%1/%2/%3.%4")
            .arg(step.folder, unsavedFolder, checklist.name, QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    HOST_TRY(writeWithResults(step, checklist, copy));
    return fail(QOR_ERR_SAVED_ELSEWHERE,
                QString("The checklist %1 was saved by another process after it was read here, so it is not "
                        "overwritten. The checklist as it is here, with its tags, is kept as %2. Open the job again to "
                        "see what the other process saved.")
                    .arg(folder, copy));
}

int writeChecklist(const Step& step, Checklist& checklist)
{
    const QString folder = checklistFolder(step, checklist.name);
    HOST_TRY(refuseLinks(folder));
    // From the check of what lies there to the exchange, no other process's save comes in between.
    SaveLock lock;
    HOST_TRY(lock.take(step.folder));
    HOST_TRY(refuseIfSavedElsewhere(step, checklist, folder));
    HOST_TRY(writeLastId(step));
    HOST_TRY(writeWithResults(step, checklist, folder));
    checklist.folderState = DiskState::of(folder);
    checklist.changed = false;
    return 0;
}

} // namespace

Checklist& addChecklist(Step& step, const QString& name, bool temporary)
{
    const DID storedId = temporary || isLibraryStep(step.id) ? -1 : newStoredId(step);
    Checklist& checklist = *step.checklists.emplace_back(std::make_unique<Checklist>(step.id, name, storedId));
    checklist.temporary = temporary;
    checklist.changed = true;
    return checklist;
}

int addAction(Checklist& checklist, const QString& action, const QString& model)
{
    ChecklistAction added;
    HOST_TRY(makeAction(action, model, &added));
    checklist.actions.push_back(std::move(added));
    checklist.changed = true;
    return 0;
}

int readChecklists(Step& step)
{
    QStringList names;
    HOST_TRY(storedChecklistNames(step, &names));
    for (const QString& name : names)
        readChecklist(step, name);
    // In the order in which they were made.
    std::ranges::stable_sort(step.checklists, {}, &Checklist::storedId);
    return 0;
}

int writeChecklists(Step& step, QStringList* causes)
{
    // One that cannot be written must not cost the user the others.
    int firstFailure = QOR_OK;
    for (const auto& checklist : step.checklists) {
        if (!checklist->damage.isEmpty())
            checklist->changed = false;
        if (!checklist->changed || checklist->temporary)
            continue;
        const int status = writeChecklist(step, *checklist);
        if (status != QOR_OK && causes && !causes->contains(lastFailureCause()))
            causes->append(lastFailureCause());
        if (firstFailure == QOR_OK)
            firstFailure = status;
    }
    return firstFailure;
}

} // namespace host
