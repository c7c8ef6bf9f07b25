/*
 * Lets a DataModel decide which rows are shown and in what order, while Qt keeps the mapping
 * between its rows and these. Setters only change the model's settings; applyFilter then has the
 * model judge its results and drops the mapping, so that filterAcceptsRow and lessThan are asked
 * afresh. The other methods map an index of this proxy to the source and pass the call on. They
 * all go through dataModel(), so a model must be set first.
 */
#include "ovx/data/ovx_resviewfilterproxy.h"

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_scopes.h"

ResViewSortFilterProxyModel::ResViewSortFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Otherwise Qt would filter and sort again whenever the model reports changed data, and rows
    // could vanish or jump while results are being tagged.
    setDynamicSortFilter(false);
    setSortRole(DataModel::SortKeyRole);
    setFilterRole(DataModel::FilterRole);
}

void ResViewSortFilterProxyModel::setDataModel(DataModel* model)
{
    OVX_CHECK(L_PTR(model), OVX_ERR_POINTER);
    // Set before the source, because setSourceModel resets the proxy and a listener may ask for
    // rows at once; filterAcceptsRow would then throw in dataModel().
    mDataModel = model;
    setSourceModel(model);
}

void ResViewSortFilterProxyModel::releaseDataModel()
{
    mDataModel = nullptr;
    setSourceModel(nullptr);
}

DataModel& ResViewSortFilterProxyModel::dataModel() const
{
    // The QPointer turns null by itself when the model is destroyed, so this also catches a model
    // deleted without releaseDataModel.
    OVX_CHECK(L_PTR(mDataModel.get()), OVX_ERR_POINTER);
    return *mDataModel;
}

void ResViewSortFilterProxyModel::setFlags(FlagFilterOptions viewed, FlagFilterOptions toBeFixed,
                                           FlagFilterOptions reported, FlagFilterOptions ignored)
{
    dataModel().setFlags(viewed, toBeFixed, reported, ignored);
}

void ResViewSortFilterProxyModel::applyFilter()
{
    const WaitCursor wait;
    // The model has to finish its pass first: invalidate makes Qt ask filterAcceptsRow again, and
    // in the other order the rows could be rebuilt from the previous pass.
    dataModel().applyFilter();
    invalidate();
}

bool ResViewSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return dataModel().isRowVisible(sourceRow, sourceParent);
}

bool ResViewSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Both indexes already belong to the source model, so they must not be mapped.
    return dataModel().sortsBefore(left, right);
}

const ResViewItem* ResViewSortFilterProxyModel::item(const QModelIndex& index) const
{
    return dataModel().item(mapToSource(index));
}

bool ResViewSortFilterProxyModel::canShowResults(const QModelIndex& index) const
{
    return dataModel().canShowResults(mapToSource(index));
}

bool ResViewSortFilterProxyModel::showsCategoryDetails(const QModelIndex& index) const
{
    return dataModel().showsCategoryDetails(mapToSource(index));
}

bool ResViewSortFilterProxyModel::canToggleFeatureClassification(const QModelIndex& index) const
{
    return dataModel().canToggleFeatureClassification(mapToSource(index));
}

void ResViewSortFilterProxyModel::toggleFeatureClassification(const QModelIndex& index)
{
    dataModel().toggleFeatureClassification(mapToSource(index));
}

bool ResViewSortFilterProxyModel::canReportAsGroup(const QModelIndex& index) const
{
    return dataModel().canReportAsGroup(mapToSource(index));
}

int ResViewSortFilterProxyModel::nodeKey(const QModelIndex& index) const
{
    return dataModel().nodeKey(mapToSource(index));
}

meas_index_struc* ResViewSortFilterProxyModel::measIndex(const QModelIndex& index) const
{
    return dataModel().measIndex(mapToSource(index));
}

bool ResViewSortFilterProxyModel::measValueInRange(const QModelIndex& index, double low, double high) const
{
    return dataModel().measValueInRange(mapToSource(index), low, high);
}

void ResViewSortFilterProxyModel::collectLayerSeverities(const QModelIndex& index,
                                                         QHash<int, int>* layerToSeverity) const
{
    dataModel().collectLayerSeverities(mapToSource(index), layerToSeverity);
}

int ResViewSortFilterProxyModel::viewedCount(const QModelIndex& index) const
{
    return dataModel().viewedCount(mapToSource(index));
}

int ResViewSortFilterProxyModel::reportedCount(const QModelIndex& index) const
{
    return dataModel().reportedCount(mapToSource(index));
}

void ResViewSortFilterProxyModel::setViewed(const QModelIndex& index, int severity, int layerId, bool viewed)
{
    // No invalidate follows, so a result that stops matching the filter by being tagged keeps its
    // row until the next applyFilter.
    dataModel().setViewed(mapToSource(index), severity, layerId, viewed);
}

void ResViewSortFilterProxyModel::setReported(const QModelIndex& index, bool reported)
{
    dataModel().setReported(mapToSource(index), reported);
}
