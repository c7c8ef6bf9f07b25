/*
 * Keeps one job, held in a static pointer, whose single step mirrors a folder of stored
 * checklists. Asking for the job's id creates it and fills the folder from the installed
 * checklists if it is not there yet. Later lookups of the step compare its checklists with the
 * folder again, while other steps are passed through as they are.
 */
#include "host/src/checklists/library.h"

#include "host/src/checklists/checklist_folder.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"

#include <QDirIterator>

namespace host {

namespace {

std::unique_ptr<Job> library;

int copyInstalledChecklists(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return fail(QOR_ERR_WRITE, QString("Cannot make the folder %1.").arg(folder));
    const QDir installed(qor__pendry_get_epath() + "/checklib");
    for (QDirIterator files(installed.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString file = files.next();
        // The path below "checklib" is kept: "checklib/a/b" becomes "a/b" in the new folder.
        HOST_TRY(qor__fs_copy_file(file, folder + '/' + installed.relativeFilePath(file)));
    }
    return 0;
}

int openLibrary()
{
    const QString folder = homeFolder() + "/library";
    // A changed home folder replaces the job, and the ids of the former job and step no longer
    // stand for the library.
    if (!library || library->folder != folder) {
        library = std::make_unique<Job>("library", folder);
        library->steps.emplace_back(std::make_unique<Step>(library->id, "checklib"))->folder = folder;
    }
    const QString checklists = checklistsFolder(*library->steps[0]);
    return QFileInfo::exists(checklists) ? 0 : replaceFolder(checklists, copyInstalledChecklists);
}

} // namespace

bool isLibraryStep(DID stepId)
{
    return library && library->steps[0]->id == stepId;
}

int findUpToDateStep(DID stepId, Step** step)
{
    HOST_TRY(findEntity(stepId, step));
    if (!isLibraryStep(stepId))
        return 0;

    QStringList names;
    HOST_TRY(storedChecklistNames(**step, &names));
    auto& checklists = (*step)->checklists;
    // removeOne also strikes the name off, so what remains in names is new. With A and B held and
    // B and C stored, A goes, B keeps its object and id, and C is added below.
    std::erase_if(checklists, [&](const auto& checklist) { return !names.removeOne(checklist->name); });
    for (const QString& name : names)
        checklists.push_back(std::make_unique<Checklist>(stepId, name));
    std::ranges::sort(checklists, {}, &Checklist::name);
    return 0;
}

} // namespace host

int dml__data_lib_get_id(DID* jobId)
{
    *jobId = -1;
    HOST_SEAM();
    HOST_TRY(host::openLibrary());
    *jobId = host::library->id;
    return 0;
}
