#pragma once

// The library: a job in the home folder whose one step, "checklib", stands for a folder of stored checklists.
// Other processes share that folder, so the step's checklists are mere names until iol__pholan_read_chk reads one.

#include "host/dml.h"

namespace host {

struct Step;

bool isLibraryStep(DID stepId);
/// Finds a step. The library's first gets one checklist for each folder that is there now, and no other.
int findUpToDateStep(DID stepId, Step** step);

} // namespace host
