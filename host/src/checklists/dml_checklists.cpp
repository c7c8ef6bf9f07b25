// The data-model library's calls on whole checklists.

#include "host/src/checklists/checklist_folder.h"
#include "host/src/checklists/library.h"
#include "host/src/checklists/lookup.h"
#include "host/src/checklists/offered_actions.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"

using namespace host;

namespace {

int noAttribute(DID id, const QString& attribute)
{
    return fail(QOR_ERR_ARGUMENT, QString("Entity %1 has no attribute \"%2\".").arg(QString::number(id), attribute));
}

int renameStored(const Step& step, Checklist& checklist, const QString& name)
{
    HOST_TRY(checkChecklistName(name));
    // The folder moves first, and its path needs the old name. If the move fails, the checklist
    // keeps the name it had.
    HOST_TRY(qor__fs_rename(checklistFolder(step, checklist.name), checklistFolder(step, name)));
    checklist.name = name;
    return 0;
}

} // namespace

int dml__ovx_get_chklists(DID stpid, QList<dml_chklist_struc>* checklists, bool* revisionCompare)
{
    HOST_SEAM();
    Step* step = nullptr;
    HOST_TRY(findEntity(stpid, &step));
    checklists->clear();
    *revisionCompare = step->reference != nullptr;
    for (const auto& checklist : step->checklists) {
        checklists->append({checklist->name, checklist->id, int(checklist->actions.size())});
        *revisionCompare |= checklist->iterationCompare;
    }
    return 0;
}

int dml__act_is_temporary_for_edt(DID chkId, bool* temporary)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(findEntity(chkId, &checklist));
    *temporary = checklist->temporary;
    return 0;
}

int dml__act_get_type(DID chkId, int* type)
{
    HOST_SEAM();
    *type = 0; // this host has no other kind
    return entity<Checklist>(chkId) ? 0 : noEntity(chkId);
}

int dml__act_is_ilc_chk(DID chkId, bool* iterationCompare)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(findEntity(chkId, &checklist));
    *iterationCompare = checklist->iterationCompare;
    return 0;
}

int dml__act_get_chk_res_status(DID chkId, QList<int>* statuses)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(findEntity(chkId, &checklist));
    statuses->clear();
    for (const ChecklistAction& action : checklist->actions)
        statuses->append(action.status);
    return 0;
}

int dml__act_get_chk_res_failures(DID chkId, QStringList* reasons)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(findEntity(chkId, &checklist));
    reasons->clear();
    // Only failed actions give a reason, so the list does not line up with that of
    // dml__act_get_chk_res_status: if actions 0 and 2 of three failed, reasons 0 and 1 belong to
    // them.
    for (const ChecklistAction& action : checklist->actions) {
        if (action.status == DML_ACT_FAILED)
            reasons->append(action.failure);
    }
    return 0;
}

int dml__act_get_min_displayed_severity(int* severity)
{
    HOST_SEAM();
    // A setting outside 0 to 3 is pulled to the nearer end, so 7 becomes 3.
    int setting = 0;
    HOST_TRY(qor__cfg_get("min_displayed_severity", &setting));
    *severity = std::clamp(setting, 0, 3);
    return 0;
}

int dml__ovx_reset_reported_flag(DID stpid, const QList<DID>& chkIds)
{
    HOST_SEAM();
    QList<Checklist*> checklists;
    // All the ids are looked up before a flag is touched. One that is unknown or belongs to
    // another step ends the call with nothing changed.
    for (const DID id : chkIds) {
        checklists << entity<Checklist>(id);
        if (!checklists.last() || checklists.last()->parent != stpid)
            return noEntity(id);
    }
    for (Checklist* checklist : checklists) {
        for (ChecklistAction& action : checklist->actions) {
            for (ResultState& state : action.results.states) {
                // Must come before the bit is cleared. A checklist without reported results does
                // not become marked as changed.
                checklist->changed |= (state.tags & MEAS_TAG_REPORTED) != 0;
                state.tags &= ~MEAS_TAG_REPORTED;
            }
        }
    }
    return 0;
}

int dml__act_chklist_list(DID stpid, QStringList* names)
{
    HOST_SEAM();
    Step* step = nullptr;
    HOST_TRY(findUpToDateStep(stpid, &step));
    names->clear();
    for (const auto& checklist : step->checklists)
        names->append(checklist->name);
    return 0;
}

int dml__act_chklist_exists(const QString& name, DID stpid, bool* exists, DID* chkId)
{
    HOST_SEAM();
    Step* step = nullptr;
    HOST_TRY(findUpToDateStep(stpid, &step));
    // A missing checklist is an answer, not a failure: exists is false, the id -1 and the result
    // 0.
    const Checklist* checklist = findChecklist(*step, name);
    *exists = checklist != nullptr;
    *chkId = checklist ? checklist->id : -1;
    return 0;
}

int dml__act_generate_temporary_acm_name(DID stpid, QString* name)
{
    HOST_SEAM();
    Step* step = nullptr;
    HOST_TRY(findEntity(stpid, &step));
    // One counter serves all steps and lives as long as the process, so a number is not handed out
    // twice, even when the caller drops the name.
    static int lastNumber = 0;
    // Passes over names the step already has: after 2, with "working_copy+3" taken, the result is
    // "working_copy+4".
    do {
        *name = QString("working_copy+%1").arg(++lastNumber);
    } while (findChecklist(*step, *name));
    return 0;
}

int dml__act_chklist_create(const QString& name, DID stpid, bool temporary, DID* chkId)
{
    *chkId = -1;
    HOST_SEAM();
    HOST_TRY(checkChecklistName(name));
    Step* step = nullptr;
    HOST_TRY(findEntity(stpid, &step));
    // Saving the job would replace such a folder, with whatever tags it holds.
    const bool folderInTheWay =
        !temporary && !isLibraryStep(stpid) && qor__fs_file_type(checklistFolder(*step, name)) != QOR_FILE_NONE;
    // A temporary checklist skips the folder test, but its name must still be free among the
    // step's checklists.
    if (folderInTheWay || findChecklist(*step, name))
        return fail(QOR_ERR_EXISTS, QString("The step \"%1\" has a checklist \"%2\" already.").arg(step->name, name));
    *chkId = addChecklist(*step, name, temporary).id;
    return 0;
}

int dml__act_chklist_copy(DID fromId, DID toId)
{
    HOST_SEAM();
    Checklist* from = nullptr;
    Checklist* to = nullptr;
    HOST_TRY(usableChecklist(fromId, &from));
    HOST_TRY(usableChecklist(toId, &to));
    if (!to->actions.empty())
        return fail(QOR_ERR_EXISTS, QString("The checklist \"%1\" has actions already.").arg(to->name));
    // Whole actions are copied, parameters and imported models included; status and results are
    // then reset, since the copy has not run. The target keeps its own name and temporary flag.
    to->actions = from->actions;
    for (ChecklistAction& action : to->actions) {
        action.status = DML_ACT_NOT_RUN;
        action.results = {};
    }
    to->iterationCompare = from->iterationCompare;
    to->changed = true;
    return 0;
}

int dml__act_chklist_res_free(DID chkId, bool allActions, int actionIndex)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(usableChecklist(chkId, &checklist));
    // actionIndex is read only when allActions is false, so it needs no valid value otherwise.
    if (allActions) {
        std::ranges::for_each(checklist->actions, freeResults);
    } else {
        HOST_TRY(checkActionIndex(*checklist, actionIndex));
        freeResults(checklist->actions[actionIndex]);
    }
    checklist->changed = true;
    return 0;
}

int dml__act_reread_chklist_erfs(DID chkId, bool dropAllValues)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(usableChecklist(chkId, &checklist));
    for (ChecklistAction& action : checklist->actions) {
        RuleModel model;
        // An action without values of its own has nothing to drop. One whose model cannot be
        // loaded keeps its values, even with dropAllValues, and the call still succeeds.
        if (action.parameters.isEmpty() || loadModel(action, action.model, &model))
            continue;
        // check() returns nonzero for a value the model refuses. removeIf() gives the number
        // removed, so one dropped value is enough to mark the checklist.
        checklist->changed |= 0 < action.parameters.removeIf([&](ParameterValues::iterator parameter) {
            return dropAllValues || model.check(parameter.key(), parameter.value());
        });
    }
    return 0;
}

int dml__data_change_create(DID id)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    Step* step = nullptr;
    HOST_TRY(findChecklistAndStep(id, &checklist, &step));
    // This overwrites the mark rather than adding to it: a temporary checklist, or one with
    // something at its folder's place, counts as unchanged afterwards, whatever was edited before.
    checklist->changed =
        !checklist->temporary && qor__fs_file_type(checklistFolder(*step, checklist->name)) == QOR_FILE_NONE;
    return 0;
}

int dml__data_close(DID id)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    Step* step = nullptr;
    HOST_TRY(findChecklistAndStep(id, &checklist, &step));
    // The request is cleared before the deletion is tried. If that fails, the checklist stays
    // open, and the next close removes it from the step without deleting the folder.
    if (std::exchange(checklist->deleteOnClose, false))
        HOST_TRY(qor__fs_deldir(checklistFolder(*step, checklist->name)));
    // The step owns its checklists, so this destroys the object; the folder path had to be built
    // from its name before.
    std::erase_if(step->checklists, [&](const auto& other) { return other.get() == checklist; });
    return 0;
}

int dml__data_setv(DID id, const QString& attribute, const QVariant& value)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    Step* step = nullptr;
    HOST_TRY(findChecklistAndStep(id, &checklist, &step));
    if (!isLibraryStep(step->id) || (attribute != "name" && attribute != "on_disk"))
        return noAttribute(id, attribute);
    if (attribute == "name")
        return renameStored(*step, *checklist, value.toString());
    // The folder is not deleted here but in dml__data_close. Any value other than 1 withdraws the
    // request.
    checklist->deleteOnClose = value.toInt() == 1;
    return 0;
}

int dml__data_getv(DID id, const QString& attribute, QVariant* value)
{
    HOST_SEAM();
    // The id returned for a step can be passed as lstId to dml__lst_lyr_get_side, which looks up a
    // step by it.
    if (!entity<Step>(id) || attribute != "job_lstid")
        return noAttribute(id, attribute);
    *value = id; // here a step is its own layer list
    return 0;
}

int dml__lst_lyr_get_side(DID lstId, const QString& layer, int* side)
{
    HOST_SEAM();
    Step* step = nullptr;
    HOST_TRY(findEntity(lstId, &step));
    // A layer the step lacks is no error; its side is LAYER_SIDE_NONE.
    const auto found = std::ranges::find(step->layers, layer, &Layer::name);
    *side = found == step->layers.end() ? LAYER_SIDE_NONE : (*found)->side;
    return 0;
}
