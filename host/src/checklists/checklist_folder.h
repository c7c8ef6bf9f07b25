#pragma once

// A checklist on disk, wherever it is kept (docs/checklist-format.md).

#include "host/src/checklists/checklist.h"

#include <functional>

namespace host {

/// The folder that holds the folders of a step's checklists.
QString checklistsFolder(const Step& step);
QString checklistFolder(const Step& step, const QString& name);
/// None when the step has no such folder.
int storedChecklistNames(const Step& step, QStringList* names);
/// Why what stands at a checklist's place is no checklist folder, or nothing.
QString checklistFolderProblem(const QString& folder);

/// Gives the checklist the actions defined in a folder, not yet run. After a failure it is as it was.
int readDefinition(const QString& folder, Checklist& checklist);
/// Adds the results and tags to a checklist just read from that folder of the step.
int readAllResults(const QString& folder, const Step& step, Checklist& checklist);

constexpr auto idFile = "/id";
/// The number in a file; -1 when the file is missing or holds no id that a job can store.
DID readStoredId(const QString& path);

/// These two make or replace the folder in one step; after a failure it is as it was.
int writeDefinition(const Checklist& checklist, const QString& folder);
int writeWithResults(const Step& step, const Checklist& checklist, const QString& folder);
/// Has `fill` write a hidden folder, which then takes the place of the given one.
int replaceFolder(const QString& folder, const std::function<int(const QString& staging)>& fill);

} // namespace host
