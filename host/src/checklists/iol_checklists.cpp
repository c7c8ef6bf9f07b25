// The I/O library's calls on checklists.

#include "host/iol.h"
#include "host/src/checklists/checklist_folder.h"
#include "host/src/checklists/library.h"
#include "host/src/checklists/lookup.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"

using namespace host;

namespace {

// Reading and writing by a checklist's own folder is for the library's step. Any other step is
// turned away here, before a file is touched.
int checkInLibrary(const Step& step)
{
    if (isLibraryStep(step.id))
        return 0;
    return fail(QOR_ERR_ARGUMENT, QString("The checklists of \"%1\" are read and saved with its job.").arg(step.name));
}

} // namespace

// The entity's parent must be a step. A checklist answers with its own folder, the other kind with
// its name straight below the step's folder. On failure the path is left as it was.
int iol__pholan_id2path(DID id, QString* path)
{
    HOST_SEAM();
    const Entity* found = Entity::find(id);
    const Step* step = found ? entity<Step>(found->parent) : nullptr;
    if (!step || (found->type != DML_ENT_TYPE_CHK && found->type != DML_ENT_TYPE_DZR))
        return noEntity(id);
    *path = found->type == DML_ENT_TYPE_CHK ? checklistFolder(*step, found->name) : step->folder + '/' + found->name;
    return 0;
}

int iol__pholan_read_chk(DID stpid, const QString& name, DID* chkId)
{
    *chkId = -1;
    HOST_SEAM();
    Step* step = nullptr;
    // For the library's step this first matches the checklists to the folders, so one that another
    // process has just stored can be found by name.
    HOST_TRY(findUpToDateStep(stpid, &step));
    HOST_TRY(checkInLibrary(*step));
    Checklist* checklist = nullptr;
    HOST_TRY(namedChecklist(*step, name, &checklist));
    HOST_TRY(readDefinition(checklistFolder(*step, name), *checklist));
    *chkId = checklist->id;
    return 0;
}

int iol__pholan_write(DID chkId)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    Step* step = nullptr;
    HOST_TRY(findChecklistAndStep(chkId, &checklist, &step));
    HOST_TRY(checkInLibrary(*step));
    // One that is only a name so far would be written as an empty checklist.
    if (checklist->changed)
        HOST_TRY(writeDefinition(*checklist, checklistFolder(*step, checklist->name)));
    // A failed write returns before this, so the checklist still counts as changed and the next
    // call tries again.
    checklist->changed = false;
    return 0;
}

int iol__pholan_read_chk_spec(DID stpid, const QString& name, bool temporary, const QString& folder, DID* chkId)
{
    *chkId = -1;
    HOST_SEAM();
    // A holder that belongs to no step. The copy below finds it by its id, so it must live until
    // then.
    Checklist stored(/*stepId=*/-1, name);
    HOST_TRY(readDefinition(folder, stored));
    HOST_TRY(dml__act_chklist_create(name, stpid, temporary, chkId));
    return dml__act_chklist_copy(stored.id, *chkId);
}

int iol__pholan_write_chk_spec(DID chkId, const QString& folder)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(usableChecklist(chkId, &checklist));
    // The folder need not be the checklist's own, so the mark for unsaved changes is not cleared
    // here.
    return writeDefinition(*checklist, folder);
}
