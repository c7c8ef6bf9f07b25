// The filter of DataModel, its tags, and what it answers about single rows.

#include "ovx/data/ovx_datamodel.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_resulttest.h"
#include "ovx/data/ovx_resulttree.h"

// Goes through the single setters, so the tree is not touched until applyFilter. The layers, the
// area and the entity pattern keep their earlier values.
void DataModel::setFilterData(const FilterData& filterData, OrderType order)
{
    setOrder(order);
    setSeverity(filterData.severity);
    setRevCmpMode(filterData.revCmpMode);
    setFlags(filterData.viewedOption, filterData.toBeFixedOption, filterData.reportedOption, filterData.ignoredOption);
}

void DataModel::setSeverity(int severity)
{
    // std::exchange stores the new severity and hands back the old one, so setting the same value
    // again costs no new filter run. The other setters invalidate without comparing.
    if (std::exchange(mFilter.severity, severity) != severity)
        invalidateFilter();
}

void DataModel::setRevCmpMode(RevisionCompareMode mode)
{
    mFilter.revCmpMode = mode;
    invalidateFilter();
}

void DataModel::setLayerFilter(const QList<int>& layerIds)
{
    mFilter.layerIds = layerIds;
    // Set for an empty list too, which keeps "no layers chosen" apart from "no layer filter".
    mFilter.layerFilterOn = true;
    invalidateFilter();
}

void DataModel::setArea(int x1, int y1, int x2, int y2)
{
    // setCoords takes left, top, right, bottom, so y2 is stored as the top and y1 as the bottom:
    // (0, 10, 40, 50) gives top 50 and bottom 10.
    mFilter.area.setCoords(x1, y2, x2, y1);
    invalidateFilter();
}

void DataModel::setFlags(FlagFilterOptions viewed, FlagFilterOptions toBeFixed, FlagFilterOptions reported,
                         FlagFilterOptions ignored)
{
    mFilter.viewedOption = viewed;
    mFilter.toBeFixedOption = toBeFixed;
    mFilter.reportedOption = reported;
    mFilter.ignoredOption = ignored;
    invalidateFilter();
}

void DataModel::setEntityFilter(ItemDataType type, const QString& text)
{
    mFilter.entityDataType = type;
    // An empty text is stored as "*", so this setter never leaves an empty pattern behind.
    mFilter.entityPattern = text.isEmpty() ? "*" : text;
    invalidateFilter();
}

void DataModel::applyFilter()
{
    // The test is built afresh from mFilter for each run. The tag methods below do not clear
    // mFilterUpToDate, so whoever wants a new run after tagging calls invalidateFilter first.
    if (!mFilterUpToDate)
        mTree->applyFilter(ResultTest(*mResviewParent, mFilter));
    mFilterUpToDate = true;
}

void DataModel::markViewed(const meas_index_struc* key, bool viewed)
{
    if (ResultEntry* entry = key ? mTree->find(*key) : nullptr) {
        ResultTree::setTag(*entry, &ResultEntry::viewed, viewed);
        // The statistics are kept by severity and layer. Here both come from the result itself,
        // while setViewed takes them from its caller.
        mTree->countAsViewed(*entry->data, entry->data->severity(), entry->data->layerId(), viewed);
    }
}

void DataModel::markViewed(const QList<meas_index_struc*>& keys, bool viewed)
{
    for (const meas_index_struc* key : keys)
        markViewed(key, viewed);
}

void DataModel::markReported(const meas_index_struc* key, bool reported)
{
    if (ResultEntry* entry = key ? mTree->find(*key) : nullptr)
        ResultTree::setTag(*entry, &ResultEntry::reported, reported);
}

void DataModel::markReported(const QList<meas_index_struc*>& keys, bool reported)
{
    for (const meas_index_struc* key : keys)
        markReported(key, reported);
}

void DataModel::setViewed(const QModelIndex& index, int severity, int layerId, bool viewed)
{
    ResultEntry* entry = result(index);
    if (!entry)
        return;
    ResultTree::setTag(*entry, &ResultEntry::viewed, viewed);
    // The tag above is set in either case; -1 holds back only the dictionary's statistics.
    if (layerId != -1)
        mTree->countAsViewed(*entry->data, severity, layerId, viewed);
}

void DataModel::setReported(const QModelIndex& index, bool reported)
{
    if (ResultEntry* entry = result(index))
        ResultTree::setTag(*entry, &ResultEntry::reported, reported);
}

bool DataModel::canShowResults(const QModelIndex& index) const
{
    return namedData(index) && namedData(index)->canShowResults();
}

bool DataModel::showsCategoryDetails(const QModelIndex& index) const
{
    return categoryOf(index) != nullptr;
}

bool DataModel::canToggleFeatureClassification(const QModelIndex& index) const
{
    return namedData(index) && namedData(index)->isCategory();
}

bool DataModel::canReportAsGroup(const QModelIndex& index) const
{
    return namedData(index) && namedData(index)->canReportAsGroup();
}

int DataModel::nodeKey(const QModelIndex& index) const
{
    if (!index.isValid())
        return 0;
    // A valid index without named data gives -1, which a caller can tell from the 0 of an invalid
    // index.
    return namedData(index) ? namedData(index)->nodeKey() : -1;
}

meas_index_struc* DataModel::measIndex(const QModelIndex& index) const
{
    return result(index) ? result(index)->data->measIndex() : nullptr;
}

int DataModel::severity(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    // Only a result has a severity of its own: any other valid row gives 0, an invalid index -1.
    return result(index) ? result(index)->data->severity() : 0;
}

int DataModel::viewedCount(const QModelIndex& index) const
{
    return namedData(index) ? item(index)->counts().viewed : 0;
}

int DataModel::reportedCount(const QModelIndex& index) const
{
    return namedData(index) ? item(index)->counts().reported : 0;
}

void DataModel::collectLayerSeverities(const QModelIndex& index, QHash<int, int>* layerToSeverity) const
{
    // The hash is not emptied here. A result adds its own layer, another valid row lets its node
    // gather them, and an invalid index adds nothing.
    if (const ResultEntry* entry = result(index))
        keepWorstSeverity(*layerToSeverity, entry->data->layerId(), entry->data->severity());
    else if (index.isValid())
        item(index)->collectLayerSeverities(layerToSeverity, *mDataItemManager);
}

bool DataModel::measValueInRange(const QModelIndex& index, double low, double high) const
{
    // For a row that is no result, measIndex is null and the check in the other overload fails, so
    // callers must pass a result's row.
    return measValueInRange(measIndex(index), low, high);
}

bool DataModel::measValueInRange(const meas_index_struc* measInfo, double low, double high) const
{
    OVX_CHECK(L_PTR(measInfo), OVX_ERR_POINTER);
    const double value = mResviewParent->getMeasValue(measInfo);
    // Both bounds belong to the range: with 2 and 5, the values 2 and 5 pass. A low above high
    // lets nothing through.
    return low <= value && value <= high;
}

std::unique_ptr<RepItemData> DataModel::createRepItemData(const QModelIndex& index) const
{
    if (const ResultEntry* entry = result(index))
        return entry->data->createRepItemData();
    // item is null only for results, which have returned above; an invalid index gets here with
    // the root.
    return item(index)->itemData().createRepItemData(*mDataItemManager);
}
