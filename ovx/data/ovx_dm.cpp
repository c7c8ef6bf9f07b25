// The data manager's stored checklists. Actions are in ovx_dm_actions.cpp.

#include "ovx/data/ovx_dm.h"

#include "host/iol.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"

#include <QScopeGuard>

namespace {

// Names both the step in the host's library job and the folder below a design center's path.
constexpr auto checklistLibrary = "checklib";

int checkName(const QString& name)
{
    // Any non-empty problem text refuses the name: it is logged, the error sound is made, and the
    // caller gets an error code to return.
    const QString problem = ovx::checklistNameProblem(name);
    if (problem.isEmpty())
        return 0;
    ovx::log("ERROR", QString("The checklist name \"%1\" is refused. %2").arg(name, problem));
    qor__err_sound();
    return OVX_ERR_INTERNAL;
}

/// The id is -1 when the host has no such step.
int libraryChecklistStep(DID* stepId)
{
    *stepId = -1;
    DID lib_jobid = -1;
    OVX_RETURN_IF_FAILED(dml__data_lib_get_id(&lib_jobid));
    std::ignore = OVX_VERIFY(lib_jobid != -1);

    bool lib_exists = false;
    DID lib_stpid = -1;
    OVX_RETURN_IF_FAILED(dml__data_exists(DML_ENT_TYPE_STP, checklistLibrary, lib_jobid, &lib_exists, &lib_stpid));
    // A missing step still returns 0, so callers learn of it only from the id -1.
    if (OVX_VERIFY(lib_exists && lib_stpid != -1))
        *stepId = lib_stpid;
    return 0;
}

/// Where a checklist of some name is stored, or would be.
struct Place {
    QString name;
    bool stored = false;
    QString dcFolder; ///< empty in the library
    // Set only for the library, as is libraryId; for a design center both stay -1.
    DID libraryStep = -1;
    DID libraryId = -1; ///< of the stored checklist

    // The folder doubles as the mark of where the checklist lives, so locate must fill it for each
    // design center and leave it alone for the library.
    bool inLibrary() const { return dcFolder.isEmpty(); }
};

int dcChecklistsFolder(const QString& dcName, QString* folder)
{
    // Only builds the path. The folder need not exist, and callers test for it.
    OVX_RETURN_IF_FAILED(qor__pendry_get_dc_path(dcName, folder));
    *folder += QString("/") + checklistLibrary;
    return 0;
}

/// Every operation on a stored checklist starts here, so no unchecked name gets into a path.
int locate(const QString& dcName, const QString& name, Place* place)
{
    OVX_RETURN_IF_FAILED(checkName(name));
    place->name = name;
    // An empty design center name selects the library, here and in all the methods that pass
    // dcName on.
    if (dcName.isEmpty()) {
        OVX_RETURN_IF_FAILED(libraryChecklistStep(&place->libraryStep));
        return OVX_LOG_IF_FAILED(dml__act_chklist_exists(name, place->libraryStep, &place->stored, &place->libraryId));
    }
    OVX_RETURN_IF_FAILED(dcChecklistsFolder(dcName, &place->dcFolder));
    place->dcFolder += '/' + name;
    // Only a folder counts as a stored checklist; a plain file of that name does not.
    place->stored = qor__fs_file_type(place->dcFolder) == QOR_FILE_FOLDER;
    return 0;
}

int listLibrary(QStringList* names)
{
    DID libraryStep = -1;
    OVX_RETURN_IF_FAILED(libraryChecklistStep(&libraryStep));
    // Without a library step the list stays as it was and the call succeeds.
    return libraryStep == -1 ? 0 : OVX_LOG_IF_FAILED(dml__act_chklist_list(libraryStep, names));
}

int listDesignCenter(const QString& dcName, QStringList* names)
{
    QString folder;
    OVX_RETURN_IF_FAILED(dcChecklistsFolder(dcName, &folder));
    // A design center that has no such folder yet simply has no checklists, which is no error.
    return qor__fs_file_type(folder) == QOR_FILE_FOLDER ? OVX_LOG_IF_FAILED(qor__fs_dir(folder, names)) : 0;
}

int checklistTimeStampOf(const Place& place, qint64* timeStamp)
{
    *timeStamp = 0;
    // A time stamp of 0 with status 0 means that there is nothing to date: no stored checklist, or
    // one without the file tested below.
    if (!place.stored)
        return 0;
    QString chk_path = place.dcFolder;
    if (place.inLibrary())
        OVX_RETURN_IF_FAILED(iol__pholan_id2path(place.libraryId, &chk_path));
    // With an empty path the definition would be looked for from the root of the file system.
    OVX_REQUIRE(!chk_path.isEmpty(), OVX_ERR_INTERNAL);
    const QString definition = chk_path + "/actions/1/def/hdr_p";
    if (qor__fs_file_type(definition) == QOR_FILE_NONE)
        return 0;
    return OVX_LOG_IF_FAILED(qor__unix_file_info(definition, timeStamp));
}

/// A checklist to be made in a step.
struct Copy {
    DID stepId = -1;
    QString name;
    bool temporary = false;
    // Written straight by the calls that make the checklist, so that copyIntoStep can close a
    // half-made one when a later call fails.
    DID id = -1; ///< once it exists
};

int copyLibraryChecklist(const Place& place, Copy& copy)
{
    // Read every time: other users may have changed it.
    DID lib_chkid = -1;
    // The read comes before the create, so a library checklist that cannot be read leaves nothing
    // in the step.
    OVX_RETURN_IF_FAILED(iol__pholan_read_chk(place.libraryStep, place.name, &lib_chkid));
    OVX_REQUIRE(lib_chkid != -1, OVX_ERR_INTERNAL);
    OVX_RETURN_IF_FAILED(dml__act_chklist_create(copy.name, copy.stepId, copy.temporary, &copy.id));
    return OVX_LOG_IF_FAILED(dml__act_chklist_copy(lib_chkid, copy.id));
}

int readDcChecklist(const Place& place, Copy& copy)
{
    // The id lands in copy before the next call can fail, which lets the caller's guard discard
    // the checklist.
    OVX_RETURN_IF_FAILED(iol__pholan_read_chk_spec(copy.stepId, copy.name, copy.temporary, place.dcFolder, &copy.id));
    return OVX_LOG_IF_FAILED(dml__data_change_create(copy.id));
}

/// Copies what the place holds, or nothing, into the step. A copy that fails is not left there: it would be saved with
/// the job, and stand in the way of the next try.
int copyIntoStep(const Place& place, Copy copy, bool rereadErfs, ChecklistSpec* spec)
{
    const DID stp_id = copy.stepId;
    OVX_REQUIRE(DML_IS_TYPE(stp_id, DML_ENT_TYPE_STP), OVX_ERR_INTERNAL);
    // A reference, so that the guard sees the id as it is when the function leaves. While it is
    // still -1 there is nothing to close.
    const DID& chkid = copy.id;
    auto discard = qScopeGuard([&] {
        if (chkid != -1)
            OVX_LOG_IF_FAILED(dml__data_close(chkid));
    });

    // A name that is not stored gives a new checklist without copied content. openDcChecklist
    // relies on this for new ones.
    if (!place.stored)
        OVX_RETURN_IF_FAILED(dml__act_chklist_create(copy.name, stp_id, copy.temporary, &copy.id));
    else
        OVX_RETURN_IF_FAILED(place.inLibrary() ? copyLibraryChecklist(place, copy) : readDcChecklist(place, copy));
    OVX_REQUIRE(chkid != -1, OVX_ERR_INTERNAL);
    OVX_RETURN_IF_FAILED(dml__act_reread_chklist_erfs(chkid, rereadErfs));
    int count = 0;
    OVX_RETURN_IF_FAILED(dml__act_get_info(chkid, &count));

    // Stands after the last call that can fail; from here on the checklist belongs to the step.
    discard.dismiss();
    *spec = {chkid, copy.name, place.name, count, /*runnable=*/true};
    return 0;
}

int prepareChecklist(DID stepId, const QString& dcName, const QString& name, ChecklistSpec* chkInfo, bool rereadErfs)
{
    OVX_REQUIRE(L_PTR(chkInfo), OVX_ERR_INTERNAL);
    Place place;
    OVX_RETURN_IF_FAILED(locate(dcName, name, &place));
    // The copy bears the stored name and is not temporary, unlike the working copy that
    // openDcChecklist makes.
    return copyIntoStep(place, {stepId, name, /*temporary=*/false}, rereadErfs, chkInfo);
}

int saveInLibrary(DID chkId, const Place& place)
{
    // Closing leaves the stored checklist on disk until the new one takes its place.
    if (place.stored)
        OVX_RETURN_IF_FAILED(dml__data_close(place.libraryId));
    DID lib_chkid = -1;
    OVX_RETURN_IF_FAILED(dml__act_chklist_create(place.name, place.libraryStep, /*temporary=*/false, &lib_chkid));
    OVX_REQUIRE(lib_chkid != -1, OVX_ERR_INTERNAL);
    OVX_RETURN_IF_FAILED(dml__act_chklist_copy(chkId, lib_chkid));
    // The new content reaches the disk only here, after create and copy have both succeeded.
    return OVX_LOG_IF_FAILED(iol__pholan_write(lib_chkid));
}

} // namespace

OvxDataManager::OvxDataManager(int stepId)
    : DataManager(stepId)
{
}

int OvxDataManager::listChecklists(QStringList& chkLists, QString& dcName)
{
    // The list must come in empty, because the listing leaves it untouched when there is nothing
    // to list, and old names would pass for results.
    OVX_REQUIRE(chkLists.count() == 0, OVX_ERR_INTERNAL);
    OVX_RETURN_IF_FAILED(qor__pendry_get_current_dc(&dcName));
    // The caller also gets dcName, and can tell by its being empty that the names are the
    // library's.
    return dcName.isEmpty() ? listLibrary(&chkLists) : listDesignCenter(dcName, &chkLists);
}

int OvxDataManager::listDcAndLibraryChecklists(QStringList& dcChkLists, QStringList& libChkLists, bool dropDuplicates)
{
    OVX_REQUIRE(dcChkLists.count() == 0, OVX_ERR_INTERNAL);
    OVX_REQUIRE(libChkLists.count() == 0, OVX_ERR_INTERNAL);
    QString dcName;
    OVX_RETURN_IF_FAILED(qor__pendry_get_current_dc(&dcName));
    if (!dcName.isEmpty())
        OVX_RETURN_IF_FAILED(listDesignCenter(dcName, &dcChkLists));
    OVX_RETURN_IF_FAILED(listLibrary(&libChkLists));
    // The design center's checklist wins, whatever the case of the letters: with "Final" there,
    // "final" is dropped from the library's list.
    if (dropDuplicates)
        libChkLists.removeIf([&](const QString& name) { return dcChkLists.contains(name, Qt::CaseInsensitive); });
    return 0;
}

int OvxDataManager::checklistExists(const QString& dcName, const QString& name, bool* exists)
{
    OVX_REQUIRE(L_PTR(exists), OVX_ERR_INTERNAL);
    *exists = false;
    Place place;
    // A refused name returns an error, with exists already false.
    OVX_RETURN_IF_FAILED(locate(dcName, name, &place));
    *exists = place.stored;
    return 0;
}

int OvxDataManager::checklistTimeStamp(const QString& dcName, const QString& name, qint64* timeStamp)
{
    OVX_REQUIRE(L_PTR(timeStamp), OVX_ERR_INTERNAL);
    *timeStamp = 0;
    Place place;
    OVX_RETURN_IF_FAILED(locate(dcName, name, &place));
    return checklistTimeStampOf(place, timeStamp);
}

int OvxDataManager::openDcChecklist(const QString& dcName, const QString& name, int* chkId, QString* workingName,
                                    qint64* timeStamp, bool* newChk)
{
    // The id, the stamp and the flag get their defaults at once, so a later failure leaves -1, 0
    // and false. The working name is written only on success.
    OVX_REQUIRE(L_PTR(chkId) && L_PTR(workingName) && L_PTR(timeStamp) && L_PTR(newChk), OVX_ERR_INTERNAL);
    *chkId = -1;
    *timeStamp = 0;
    *newChk = false;
    const DID stp_id = getStepID();
    OVX_REQUIRE(DML_IS_TYPE(stp_id, DML_ENT_TYPE_STP), OVX_ERR_INTERNAL);
    Place place;
    OVX_RETURN_IF_FAILED(locate(dcName, name, &place));

    QString chk_name_tmp;
    // The working copy gets a generated name, so it can stand in the step beside a checklist
    // called name.
    OVX_RETURN_IF_FAILED(dml__act_generate_temporary_acm_name(stp_id, &chk_name_tmp));
    OVX_REQUIRE(!chk_name_tmp.isEmpty(), OVX_ERR_INTERNAL);
    // Taken first, so that a change made while the checklist is read still counts as one.
    qint64 stamp = 0;
    OVX_RETURN_IF_FAILED(checklistTimeStampOf(place, &stamp));
    ChecklistSpec copy;
    // Everything goes into locals first, and the outputs are filled only after the copy is
    // complete. For a checklist not stored yet, the stamp is 0 and newChk true.
    OVX_RETURN_IF_FAILED(copyIntoStep(place, {stp_id, chk_name_tmp, /*temporary=*/true}, /*rereadErfs=*/false, &copy));

    *chkId = copy.id;
    *workingName = copy.name;
    *timeStamp = stamp;
    *newChk = !place.stored;
    return 0;
}

int OvxDataManager::saveChecklist(int chkId, const QString& dcName, const QString& workingName, const QString& name)
{
    // The working name is only checked here; the checklist to save is found by chkId.
    OVX_RETURN_IF_FAILED(checkName(workingName));
    Place place;
    OVX_RETURN_IF_FAILED(locate(dcName, name, &place));
    if (place.inLibrary())
        return saveInLibrary(chkId, place);
    // A design center's checklist is written straight from the working one into its folder,
    // without a copy in between as for the library.
    return OVX_LOG_IF_FAILED(iol__pholan_write_chk_spec(chkId, place.dcFolder));
}

int OvxDataManager::deleteChecklist(int workingChkId, const QString& dcName, const QString& name)
{
    Place place;
    // Comes before the close, so that a refused name or a failed lookup leaves the working
    // checklist open.
    OVX_RETURN_IF_FAILED(locate(dcName, name, &place));
    OVX_RETURN_IF_FAILED(dml__data_close(workingChkId));
    // A checklist that was never saved is gone once its working copy is closed, so this is a
    // success.
    if (!place.stored)
        return 0;
    if (!place.inLibrary())
        return OVX_LOG_IF_FAILED(qor__fs_deldir(place.dcFolder));

    // With this value set, the close below also deletes the checklist from the disk; without it,
    // closing only unloads it, as saveInLibrary needs.
    OVX_RETURN_IF_FAILED(dml__data_setv(place.libraryId, "on_disk", 1));
    const int status = OVX_LOG_IF_FAILED(dml__data_close(place.libraryId));
    // A save closes it too, and must not delete it then.
    if (status != 0)
        OVX_LOG_IF_FAILED(dml__data_setv(place.libraryId, "on_disk", 0));
    // The caller gets the status of the close. A failure to set the value back is only logged.
    return status;
}

int OvxDataManager::renameChecklist(int, const QString& dcName, const QString&, const QString& name,
                                    const QString& newName)
{
    OVX_RETURN_IF_FAILED(checkName(name));
    Place target;
    Place place;
    // Both names are looked up in the same place, so a rename never moves a checklist between
    // library and design center. Both are also checked before anything changes.
    OVX_RETURN_IF_FAILED(locate(dcName, newName, &target));
    OVX_RETURN_IF_FAILED(locate(dcName, name, &place));
    // Nothing stored means nothing to rename, which counts as success.
    if (!place.stored)
        return 0;
    // Either call fails when the new name is taken.
    return OVX_LOG_IF_FAILED(place.inLibrary() ? dml__data_setv(place.libraryId, "name", newName)
                                               : qor__fs_rename(place.dcFolder, target.dcFolder));
}

int OvxDataManager::prepareLibraryChecklist(const QString& name, ChecklistSpec* chkInfo, bool rereadErfs)
{
    return prepareChecklist(getStepID(), /*dcName=*/{}, name, chkInfo, rereadErfs);
}

int OvxDataManager::prepareDcChecklist(const QString& name, ChecklistSpec* chkInfo, bool rereadErfs)
{
    QString dc_name;
    OVX_RETURN_IF_FAILED(qor__pendry_get_current_dc(&dc_name));
    // An empty name would make prepareChecklist turn to the library without a word, so it has to
    // stop here.
    OVX_REQUIRE(!dc_name.isEmpty(), OVX_ERR_INTERNAL);
    return prepareChecklist(getStepID(), dc_name, name, chkInfo, rereadErfs);
}

int OvxDataManager::reloadChecklists(const QString& checklists)
{
    // All names are checked before the command goes out, so one refused name stops the whole
    // reload. Empty parts are skipped: "a;b;" gives two names.
    for (const QString& name : checklists.split(u';', Qt::SkipEmptyParts))
        OVX_RETURN_IF_FAILED(checkName(name));
    QString job;
    QString step;
    OVX_RETURN_IF_FAILED(commandNames(job, step));
    // job and step come ready for the command from commandNames, so only the checklists are
    // converted here. The single arg call fills all three places at once, so a "%1" inside a value
    // is not replaced again.
    return ovx::sendCommand(
        QString("ovx_reload_checklists,job=%1,step=%2,checklists=%3").arg(job, step, ovx::commandValue(checklists)),
        OVX_ERR_INTERNAL);
}

int OvxDataManager::commandNames(QString& job, QString& step)
{
    OVX_RETURN_IF_FAILED(jobAndStepNames(job, step));
    // Tests the names as the job and step have them, so it must come before the conversion.
    // Callers get converted values and must not convert them again.
    OVX_REQUIRE(ovx::isCommandValue(job) && ovx::isCommandValue(step), OVX_ERR_INTERNAL);
    job = ovx::commandValue(job);
    step = ovx::commandValue(step);
    return 0;
}
