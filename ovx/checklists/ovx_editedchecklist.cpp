/*
 * Closes the host's working copy when the record ends; a failure is only logged, as a destructor
 * should not throw.
 */
#include "ovx/checklists/ovx_editedchecklist.h"

#include "host/dml.h"
#include "ovx/bridge/ovx_check.h"

EditedChecklist::~EditedChecklist()
{
    if (isOpen())
        OVX_LOG_IF_FAILED(dml__data_close(chkId));
}

bool EditedChecklist::isOpen() const
{
    return DML_IS_TYPE(chkId, DML_ENT_TYPE_CHK);
}
