#pragma once

// The report's items and the results' "reported" tags say the same thing twice. These functions hold them together.

#include "host/edt.h"
#include "host/vwr.h"
#include "ovx/data/ovx_types.h"

namespace report {

/// Whether each item of the loaded checklists is a flagged result, and no loaded result is flagged without an item.
/// An item whose result the last run did not find says nothing either way: it stays, like the result's tags.
bool agreesWithTags(const RepModel& model, const EBoardView& board, const QList<ChecklistSpec>& loaded,
                    int reportedCount);

/// Flags exactly the results that the report holds.
void restoreTags(const RepModel& model, EBoardView& board, const QList<ChecklistSpec>& checklists);

// A temporary checklist, such as the netlist's or an editor's copy, is not saved with its tags, has another id next
// time and may have its actions moved. Its items therefore note what was measured, and the tags follow from them.

/// Adds nothing for a result of a checklist that is saved with the job.
RepItemData withOrigin(RepItemData data, const EBoardView& board, const meas_index_struc& key);
/// To be called before the checklists are loaded. An item whose result is not among them stays, but names no result.
void reattachTemporaryResults(RepModel& model, EBoardView& board, QList<ChecklistSpec> checklists);

} // namespace report
