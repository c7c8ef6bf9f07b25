/*
 * Keeps two records of what is reported in agreement: the measurement items of the report and the
 * flags on the board's results. An item names its result by a key, which holds the checklist's id.
 * For a temporary checklist withOrigin() also stores a description of the result, by which
 * reattachTemporaryResults() finds it again under a new key. restoreTags() sets the flags of the
 * items without such a description, and agreesWithTags() tells whether flags and items match.
 */
#include "ovx/mainwindow/ovx_reporttags.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_reportitems.h"

#include <algorithm>

namespace report {
namespace {

const QString originAttribute = QStringLiteral("origin");
// Put into the key of an item whose result was not found in the checklists searched.
constexpr DID noChecklist = 0;

struct Result {
    QPoint location;
    bool reported = false;
};

/// Nothing when the checklist's last run has no such result.
std::optional<Result> findResult(const EBoardView& board, const meas_index_struc& key)
{
    if (!board.hasMeas(&key))
        return {};
    Result result;
    // Takes the answers that are of no interest here; only the location and the reported flag are
    // kept.
    bool other = false;
    board.getMeasFilterInfo(&key, result.location, &other, &other, &other, &result.reported, &other, &other, nullptr,
                            nullptr);
    return result;
}

/// Tells a result from others without its key, whatever the display units.
QString originOf(const EBoardView& board, const meas_index_struc& key)
{
    const std::optional<Result> result = findResult(board, key);
    // An empty origin means that there is no such result. Callers skip items with an empty origin,
    // so a missing result cannot match one.
    if (!result)
        return {};
    meas_text_info_struc texts;
    QString locationX, locationY;
    board.getOneMeasInfo(&key, &texts, locationX, locationY);
    // Action, layer, x, y and value, joined by semicolons. The location comes from the integer
    // point, not from the texts in locationX and locationY, and the value is rounded: 4.6 becomes
    // 5.
    return QStringList{texts.action, texts.layer, QString::number(result->location.x()),
                       QString::number(result->location.y()), QString::number(board.getMeasValue(&key), 'f', 0)}
        .join(';');
}

bool isTemporary(DID chkId)
{
    bool temporary = false;
    OVX_THROW_IF_FAILED(dml__act_is_temporary_for_edt(chkId, &temporary));
    return temporary;
}

/// Flags the result that the item stands for, if one of the checklists has it. Answers the key that the item has now.
meas_index_struc claimResult(EBoardView& board, const QList<ChecklistSpec>& checklists, meas_index_struc key,
                             const QString& origin)
{
    meas_index_struc candidate = key;
    for (const ChecklistSpec& checklist : checklists) {
        candidate.chkid = checklist.id;
        // The item's own action comes first, for a checklist that has the same action twice.
        for (int step = 0; step < checklist.count; ++step) {
            // Goes once round the checklist's actions from the item's own: index 2 of 4 tries 2,
            // 3, 0, 1. An index past the end wraps, so 5 of 4 starts at 1. A checklist without
            // actions never gets here, so there is no division by zero.
            candidate.action_ind = int((uint(key.action_ind) + step) % checklist.count);
            if (originOf(board, candidate) == origin && board.setReportedTag(&candidate, true))
                return candidate;
        }
    }
    // The other parts of the key stay. The item also keeps its origin, so a later call can still
    // find the result.
    key.chkid = noChecklist;
    return key;
}

} // namespace

bool agreesWithTags(const RepModel& model, const EBoardView& board, const QList<ChecklistSpec>& loaded,
                    int reportedCount)
{
    int flaggedItems = 0;
    for (const RepItem* item : model.itemsByTag(measurementTag)) {
        const std::optional<meas_index_struc> key = measurementKey(*item);
        // Items of checklists that are not loaded say nothing about this board and are passed
        // over, as are those whose result is gone.
        if (!key || std::ranges::find(loaded, key->chkid, &ChecklistSpec::id) == loaded.end())
            continue;
        if (const std::optional<Result> result = findResult(board, *key)) {
            if (!result->reported)
                return false;
            ++flaggedItems;
        }
    }
    // The count is the smaller one when the customization leaves out a category with reported results.
    return reportedCount <= flaggedItems;
}

void restoreTags(const RepModel& model, EBoardView& board, const QList<ChecklistSpec>& checklists)
{
    // All flags of these checklists are cleared first, so that a flag without an item does not
    // survive.
    OVX_THROW_IF_FAILED(OvxDataManager::resetReportedFlags(board.getStepID(), checklists));
    for (const RepItem* item : model.itemsByTag(measurementTag)) {
        // An item with an origin belongs to a temporary checklist and is left to
        // reattachTemporaryResults().
        if (const std::optional<meas_index_struc> key = measurementKey(*item);
            key && item->attribute(originAttribute).isEmpty())
            board.setReportedTag(&*key, true);
    }
}

RepItemData withOrigin(RepItemData data, const EBoardView& board, const meas_index_struc& key)
{
    // An item of a lasting checklist passes through unchanged; its missing origin is what marks it
    // as such later.
    if (isTemporary(key.chkid))
        data.addAttribute(originAttribute, originOf(board, key));
    return data;
}

void reattachTemporaryResults(RepModel& model, EBoardView& board, QList<ChecklistSpec> checklists)
{
    // The list is a copy, so the caller's stays whole. Only the temporary checklists remain, and
    // the reset below leaves the flags of the others alone.
    checklists.removeIf([](const ChecklistSpec& checklist) { return !isTemporary(checklist.id); });
    OVX_THROW_IF_FAILED(OvxDataManager::resetReportedFlags(board.getStepID(), checklists));
    for (RepItem* item : model.itemsByTag(measurementTag)) {
        const QString origin = item->attribute(originAttribute);
        if (origin.isEmpty())
            continue;
        // The item's name is rewritten from the key that was claimed, so that it leads to the
        // result's present place. An item that found none gets a key with checklist 0.
        if (const std::optional<meas_index_struc> key = measurementKey(*item))
            item->addAttribute(name, measurementName(claimResult(board, checklists, *key, origin)));
    }
}

} // namespace report
