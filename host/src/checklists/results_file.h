#pragma once

// An action's status, results and tags as a binary file (docs/checklist-format.md).

#include "host/src/checklists/checklist.h"

namespace host {

int writeResults(const QString& path, const ChecklistAction& action);
/// Fails unless the file is whole and was written for this action and these values, which may be null.
int readResults(const QString& path, std::shared_ptr<const MeasuredAction> measured, ChecklistAction* action);

} // namespace host
