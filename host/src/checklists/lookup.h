#pragma once

// Finding checklists and their actions for a caller, with a failure that says what is wrong.

#include "host/src/checklists/checklist.h"

namespace host {

/// A name must be usable as that of a folder that is not hidden.
int checkChecklistName(const QString& name);
int checkUndamaged(const Checklist& checklist);
int checkActionIndex(const Checklist& checklist, int actionIndex);

int findChecklistAndStep(DID chkId, Checklist** checklist, Step** step);
/// These three fail for a damaged checklist too.
int usableChecklist(DID chkId, Checklist** checklist);
int namedChecklist(const Step& step, const QString& name, Checklist** checklist);
int checklistWithAction(DID chkId, int actionIndex, Checklist** checklist);

} // namespace host
