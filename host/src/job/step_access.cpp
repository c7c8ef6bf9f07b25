// What the module may ask about a step.

#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"
#include "host/vwr.h"

int DataManager::jobAndStepNames(QString& job, QString& step) const
{
    HOST_SEAM();
    host::Step* found = nullptr;
    HOST_TRY(host::findEntity(mStepId, &found));
    step = found->name;
    return dml__data_id2name(found->parent, &job);
}

bool DataManager::isActionActiveByGraphicEditorMenuID(int menuId) const
{
    // The only entry of the editor's menus that has a number.
    constexpr int shareListMenuId = 319;
    return menuId == shareListMenuId;
}

int dml__rlm_is_valid(DID rlmId, bool* valid)
{
    HOST_SEAM();
    host::ReferenceData* reference = nullptr;
    HOST_TRY(host::findEntity(rlmId, &reference));
    *valid = reference->valid;
    return QOR_OK;
}
