// EBoardView: reading results, and their tags.

#include "host/src/editor/board_view_private.h"

using host::findResult;
using host::Result;

/// Holds only a key, so that a checklist that goes while it is read just ends the collection.
struct ordered_meas_collection_struc {
    // Where the next search starts, which is one past the result that was returned last.
    meas_index_struc next;
};

namespace {

/// Stands for a result that does not exist.
constexpr int mildestSeverity = 3;

/// Moves the key on to the first result that lies at or after it.
Result seekResult(meas_index_struc& key)
{
    // Looked up again on every call, since the checklist may have gone since the last one. The
    // search then ends as if there were no more results.
    const host::ChecklistAction* action = host::findAction(key.chkid, key.action_ind);
    if (!action || !action->results.measured)
        return {};
    const auto& categories = action->results.measured->categories;
    // The loops have no start values, because they resume from wherever the key stands. Each step
    // of an outer index sets the next inner one back to 0. With two results on layer 0, a key at
    // result 2 of that layer leaves the inner loop and goes on at layer 1, result 0.
    for (; key.category_ind < std::ssize(categories); ++key.category_ind, key.layer_ind = 0) {
        const auto& layers = categories[key.category_ind].layers;
        for (; key.layer_ind < std::ssize(layers); ++key.layer_ind, key.meas_layer_ind = 0) {
            for (; key.meas_layer_ind < layers[key.layer_ind].count; ++key.meas_layer_ind) {
                // A position within the count may still have no result. It is passed over.
                if (const Result result = findResult(&key))
                    return result;
            }
        }
    }
    return {};
}

/// A value's severity is the number of thresholds that it has reached. So a range of one colour is given as many
/// thresholds that all values have reached, and one that none has.
QList<int> thresholdsOfOneColour(int severity, const QList<double>& values)
{
    // There must be at least one value, as minmax is undefined for an empty range.
    const auto [smallest, largest] = std::ranges::minmax(values);
    // For severity 2 and values from 3.2 to 7.8 this gives 3, 3 and 8: all values have reached two
    // thresholds and none the third. The upper one is limited because converting a double beyond
    // the range of int is undefined.
    return QList<int>(severity, int(smallest)) << int(std::min<double>(largest + 1, std::numeric_limits<int>::max()));
}

} // namespace

int EBoardView::getActionCategories(const QString& checklist, int actionIndex, QString& actionText,
                                    QList<categoryInfo>& categories, int* numMeas)
{
    HOST_SEAM();
    // The outputs are emptied first, so an unknown action leaves no categories and a count of 0.
    // The same holds for an action without measurements, but that one returns success and has its
    // text.
    categories.clear();
    *numMeas = 0;
    const host::Entity* found = host::Entity::find(DML_ENT_TYPE_CHK, checklist, d->stepId);
    const host::ChecklistAction* action = found ? host::findAction(found->id, actionIndex) : nullptr;
    if (!action) {
        return host::fail(QOR_ERR_NOT_FOUND,
                          QString("The step has no checklist \"%1\" with an action %2.")
                              .arg(checklist, QString::number(actionIndex + 1)));
    }
    actionText = host::modelOf(*action);
    if (!action->results.measured)
        return 0;
    for (const host::MeasuredCategory& category : action->results.measured->categories)
        categories.append({action->name + ':' + category.identifier + ';', category.title});
    // Adds one for each state that isn't notFound: five states with two of them not found make 3.
    for (const host::ResultState& state : action->results.states)
        *numMeas += state.severity != host::ResultState::notFound;
    return 0;
}

// Nothing is searched yet, only the starting key is stored. An unknown action gives null, which
// the reading and deleting functions accept. The caller owns the collection and has to give it
// back to deleteOrderedMeasCollection.
void EBoardView::setupOrderedMeasCollection(DID chkId, int actionIndex, ordered_meas_collection_struc** collection)
{
    const meas_index_struc first{chkId, actionIndex, 0, -1, 0, 0};
    *collection = host::findAction(chkId, actionIndex) ? new ordered_meas_collection_struc{first} : nullptr;
}

bool EBoardView::getMeasInfo(ordered_meas_collection_struc* collection, int* categoryIndex, DID* layerId,
                             QString& layerName, int* layerIndex, int* measLayerIndex, int* severity, bool* viewed,
                             bool* reported, sres_meas_feature_info_struc* feature1,
                             sres_meas_feature_info_struc* feature2)
{
    // The key is left on the result found, and its last index is then moved on by one below, so
    // that the next call starts behind it. Without that step the same result would come back
    // forever. On false the outputs are not written.
    const Result result = collection ? seekResult(collection->next) : Result();
    if (!result)
        return false;
    const host::Layer* layer = result.onLayer();
    *categoryIndex = result.category;
    *layerId = layer ? layer->id : -1;
    // The name is assigned only if it doesn't share the layer's string data already. In a run of
    // results on one layer this spares an assignment for each.
    if (!layer)
        layerName.clear();
    else if (!layerName.isSharedWith(layer->name))
        layerName = layer->name;
    *layerIndex = collection->next.layer_ind;
    *measLayerIndex = collection->next.meas_layer_ind++;
    *severity = result.state->severity;
    *viewed = result.has(MEAS_TAG_VIEWED);
    *reported = result.has(MEAS_TAG_REPORTED);
    result.describeElements(feature1, feature2);
    return true;
}

void EBoardView::deleteOrderedMeasCollection(ordered_meas_collection_struc* collection)
{
    delete collection;
}

void EBoardView::getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed,
                                   bool* ignored, bool* reported, bool* solved, bool* old,
                                   sres_meas_feature_info_struc* feature1, sres_meas_feature_info_struc* feature2) const
{
    const Result result = findResult(key);
    // For a missing result the location is (0, 0), and solved and old are false.
    location = result ? result.value->location() : QPoint();
    *viewed = result.has(MEAS_TAG_VIEWED);
    *toBeFixed = result.has(MEAS_TAG_TO_BE_FIXED);
    *ignored = result.has(MEAS_TAG_IGNORED);
    *reported = result.has(MEAS_TAG_REPORTED);
    *solved = result && result.value->revision == host::MeasuredValue::Solved;
    *old = result && result.value->revision == host::MeasuredValue::Old;
    result.describeElements(feature1, feature2);
}

double EBoardView::getMeasValue(const meas_index_struc* key) const
{
    const Result result = findResult(key);
    // A missing result gives 0, which can also be a measured value. hasMeas tells the two apart.
    return result ? result.value->value : 0;
}

bool EBoardView::hasMeas(const meas_index_struc* key) const
{
    return bool(findResult(key));
}

void EBoardView::getMeasSeverityAndLayerId(const meas_index_struc* key, int* severity, DID* layerId) const
{
    // A missing result counts as the mildest severity, on layer -1. A result that exists but lies
    // on no layer has layer -1 too, yet keeps its own severity.
    const Result result = findResult(key);
    *severity = result ? result.state->severity : mildestSeverity;
    *layerId = result.onLayer() ? result.onLayer()->id : -1;
}

void EBoardView::getOneMeasInfo(const meas_index_struc* key, meas_text_info_struc* record, QString& locationX,
                                QString& locationY) const
{
    // Lengths are written in the view's units, which fall back to mil once the view is inactive.
    const Result result = findResult(key);
    *record = result ? result.inWords(d->units()) : meas_text_info_struc();
    locationX = result ? host::lengthText(result.value->location().x(), d->units()) : QString();
    locationY = result ? host::lengthText(result.value->location().y(), d->units()) : QString();
}

void EBoardView::getCategoryRange(DID chkId, int actionIndex, int categoryIndex, qor_units_enum units,
                                  QString& range) const
{
    // The units are the caller's here, not the view's. Without a grading the range is empty.
    const host::Grading* grading = host::findGrading(chkId, actionIndex, categoryIndex);
    range = grading ? grading->text(units) : QString();
}

void EBoardView::getModelName(DID chkId, int actionIndex, QString& model) const
{
    const host::ChecklistAction* action = host::findAction(chkId, actionIndex);
    model = action ? host::modelOf(*action) : QString();
}

// The step and the action are ignored, as one set of colours serves all of them.
void EBoardView::getSeverityColors(DID, int, QList<QColor>* colors) const
{
    *colors = host::severityColours();
}

void EBoardView::getRangeType(DID chkId, int actionIndex, int categoryIndex, erf_range_type_enum* type) const
{
    // A category without a grading is reported as all blue.
    const host::Grading* grading = host::findGrading(chkId, actionIndex, categoryIndex);
    *type = grading ? grading->type : ERF_RANGE_ALL_BLUE;
}

void EBoardView::getMeasurementHistogramInfo(const Keys& results, QList<double>& values, qor_units_enum* units,
                                             QString& title, QList<int>& thresholds, int* direction,
                                             QList<QColor>& colours) const
{
    values.clear();
    values.reserve(results.size());
    Result first;
    // Keys without a result are skipped, so there may be fewer values than keys. The first result
    // found supplies title, grading and severity for the whole histogram, so the keys should all
    // belong to one category.
    for (const meas_index_struc* key : results) {
        if (const Result result = findResult(key)) {
            values.append(result.value->value);
            if (!first)
                first = result;
        }
    }
    *units = d->units();
    // These are set before the early return, so that with no result at all the caller gets empty
    // lists, a direction of 1 and the usual colours.
    colours = host::severityColours();
    title.clear();
    thresholds.clear();
    *direction = 1;
    if (!first)
        return;

    title = first.action->results.measured->categories[first.category].quantity;
    const host::Grading& grading = first.grading();
    // The comparison relies on the order of the enum: from ERF_RANGE_ALL_RED on, a range has one
    // colour. A grading without thresholds is treated alike, with the severity of the first
    // result.
    if (grading.type >= ERF_RANGE_ALL_RED || grading.thresholds.isEmpty()) {
        thresholds = thresholdsOfOneColour(first.state->severity, values);
    } else {
        // The thresholds are passed on as graded, and a direction of -1 marks any type here that
        // isn't ascending.
        thresholds = grading.thresholds;
        *direction = grading.type == ERF_RANGE_ASCENDING ? 1 : -1;
    }
}

void EBoardView::getMeasTags(const meas_index_struc* key, bool* viewed, bool* toBeFixed, bool* ignored) const
{
    const Result result = findResult(key);
    *viewed = result.has(MEAS_TAG_VIEWED);
    *toBeFixed = result.has(MEAS_TAG_TO_BE_FIXED);
    *ignored = result.has(MEAS_TAG_IGNORED);
}

bool EBoardView::setViewedTag(const meas_index_struc* key, bool on)
{
    return findResult(key).setTag(MEAS_TAG_VIEWED, on);
}

bool EBoardView::setToBeFixedTag(const meas_index_struc* key, bool on)
{
    return findResult(key).setTag(MEAS_TAG_TO_BE_FIXED, on);
}

bool EBoardView::setIgnoredTag(const meas_index_struc* key, bool on)
{
    return findResult(key).setTag(MEAS_TAG_IGNORED, on);
}

// The key is looked up with findMeasured here, where the other three setters use findResult.
bool EBoardView::setReportedTag(const meas_index_struc* key, bool on)
{
    // The report keeps its item while the result is away, so the flag must be able to follow it.
    return host::findMeasured(key).setTag(MEAS_TAG_REPORTED, on);
}
