// What the result browser asks about results and layers. The host's board view has the answers.

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/data/ovx_errors.h"
#include "ovx/data/ovx_resviewitemdata.h"
#include "ovx/mainwindow/ovx_resview.h"

// Passes questions about results, layers and checklists on to whoever can answer: mostly the board
// view, but the data manager for a checklist's actions and dml calls for the minimum severity and
// the layer names. The methods themselves add little: null checks, the split of a result's key
// into checklist, action and category, and the window's units or the open step. Walking an ordered
// collection takes a fixed order of calls: setupOrderedMeasCollection, then getMeasInfo until it
// returns false, then deleteOrderedMeasCollection with the same pointer.
int Resview::getChecklistActions(const QString& checklist, QList<ActionInfo>& actions)
{
    return mDataManager->getChecklistActions(checklist, actions);
}

int Resview::getActionCategories(const QString& checklist, int actionIndex, QString& actionText,
                                 QList<categoryInfo>& categories, int* numMeas)
{
    // Only the count arrives as a pointer and can be null; the text and the list are references.
    OVX_CHECK(L_PTR(numMeas), OVX_ERR_POINTER);
    return mBoardViewer->getActionCategories(checklist, actionIndex, actionText, categories, numMeas);
}

void Resview::setupOrderedMeasCollection(int checklistId, int actionIndex, ordered_meas_collection_struc** collection)
{
    mBoardViewer->setupOrderedMeasCollection(checklistId, actionIndex, collection);
}

// After the window has closed, the board view is not asked and the outputs stay untouched, so a
// caller must look at the return value before it reads them.
bool Resview::getMeasInfo(ordered_meas_collection_struc* collection, int* categoryIndex, int* layerId,
                          QString& layerName, int* layerIndex, int* measLayerIndex, int* severity, bool* viewed,
                          bool* reported, sres_meas_feature_info_struc* feature1,
                          sres_meas_feature_info_struc* feature2)
{
    // A load that outlasts its window runs out of results at once.
    return !isClosed()
        && mBoardViewer->getMeasInfo(collection, categoryIndex, layerId, layerName, layerIndex, measLayerIndex,
                                     severity, viewed, reported, feature1, feature2);
}

void Resview::deleteOrderedMeasCollection(ordered_meas_collection_struc* collection)
{
    mBoardViewer->deleteOrderedMeasCollection(collection);
}

int Resview::getMinDisplayedSeverity(int* severity)
{
    return dml__act_get_min_displayed_severity(severity);
}

// name1 and name2 are written only if the entity type has a feature name and the feature in
// question is present. Otherwise they keep what the caller put there, so set them beforehand.
void Resview::getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed,
                                bool* ignored, bool* reported, bool* solved, bool* old, ItemDataType entityType,
                                QStringView& name1, QStringView& name2)
{
    const FeatureName name = featureNameOf(entityType);
    // The name is a pointer to a member of the feature struct. A null one means that this type
    // shows no feature name, so the board view gets null for both features and need not fill them.
    if (!name) {
        mBoardViewer->getMeasFilterInfo(key, location, viewed, toBeFixed, ignored, reported, solved, old, nullptr,
                                        nullptr);
        return;
    }
    sres_meas_feature_info_struc first;
    sres_meas_feature_info_struc second;
    mBoardViewer->getMeasFilterInfo(key, location, viewed, toBeFixed, ignored, reported, solved, old, &first, &second);
    // The two features are tested separately: a result with only a first feature sets name1 and
    // leaves name2 alone.
    if (first.present)
        name1 = first.*name;
    if (second.present)
        name2 = second.*name;
}

double Resview::getMeasValue(const meas_index_struc* key)
{
    return mBoardViewer->getMeasValue(key);
}

void Resview::getOneMeasInfo(const meas_index_struc* measIndex, meas_text_info_struc* measTextInfo, QString& locationX,
                             QString& locationY)
{
    OVX_CHECK(L_PTR(measIndex), OVX_ERR_MISSING);
    OVX_CHECK(L_PTR(measTextInfo), OVX_ERR_MISSING);
    mBoardViewer->getOneMeasInfo(measIndex, measTextInfo, locationX, locationY);
}

void Resview::getCategoryRange(const meas_index_struc* key, QString& range)
{
    // The key's fields are read here, so it must not be null. A range belongs to one category and
    // is written in the window's units, whereas the model name and the severity colours below need
    // only checklist and action.
    mBoardViewer->getCategoryRange(key->chkid, key->action_ind, key->category_ind, mUnits, range);
}

void Resview::getModelName(const meas_index_struc* key, QString& model)
{
    mBoardViewer->getModelName(key->chkid, key->action_ind, model);
}

void Resview::getSeverityColors(const meas_index_struc* key, QList<QColor>* colors)
{
    mBoardViewer->getSeverityColors(key->chkid, key->action_ind, colors);
}

void Resview::getRangeType(const meas_index_struc* key, erf_range_type_enum* type)
{
    mBoardViewer->getRangeType(key->chkid, key->action_ind, key->category_ind, type);
}

void Resview::getMeasurementHistogramInfo(const MeasKeys& results, QList<double>& values, qor_units_enum* units,
                                          QString& title, QList<int>& thresholds, int* direction,
                                          QList<QColor>& colours)
{
    mBoardViewer->getMeasurementHistogramInfo(results, values, units, title, thresholds, direction, colours);
}

int Resview::getLayers(QList<layerInfo>& layers)
{
    // The step is asked for at each call rather than remembered, so the layers are those of the
    // step that the board view has now.
    return mBoardViewer->getLayers(mBoardViewer->getStepID(), layers);
}

void Resview::getWorkLayer(int* workLyrid)
{
    OVX_CHECK(L_PTR(workLyrid), OVX_ERR_MISSING);
    mBoardViewer->getWorkLayer(workLyrid);
}

void Resview::getSnapLayer(int* snapLyrid)
{
    OVX_CHECK(L_PTR(snapLyrid), OVX_ERR_MISSING);
    mBoardViewer->getSnapLayer(snapLyrid);
}

void Resview::getDisplayedLayerNames(QStringList& names)
{
    guarded([&] {
        // Cleared before anything can fail, so an error halfway leaves the names found so far and
        // none from an earlier call.
        names.clear();
        QList<DID> layerIds;
        mBoardViewer->getDisplayedLayerList(layerIds);
        for (const DID id : layerIds) {
            QString name;
            OVX_THROW_IF_FAILED(dml__data_id2name(id, &name));
            // Layers without a name are left out, so positions in the two lists need not match:
            // ids 3, 7 and 9, with 7 unnamed, give two names, and the second is that of 9.
            if (!name.isEmpty())
                names << name;
        }
    });
}

bool Resview::displayedArea(limits_struc* area)
{
    return mBoardViewer->displayedArea(area);
}
