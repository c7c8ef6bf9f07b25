#pragma once

#include "ovx/data/ovx_resviewfilterproxy.h"

#include <QIcon>
#include <QIdentityProxyModel>
#include <QPointer>

/// The model of the result tree view. It adds counts and report marks to the labels, keeps the view from opening the
/// lists of results, and walks the results that pass the filter in the order shown.
///
/// Asking rowCount or index below a row makes the proxy underneath filter and sort that level. hasChildren, leafCount
/// and the collecting walks never do so for a list of results.
class ResViewProxyModel : public QIdentityProxyModel {
public:
    explicit ResViewProxyModel(QObject* parent = nullptr);

    /// The model is not owned.
    void setModel(ResViewSortFilterProxyModel* model);
    void setFilterData(const FilterData& filterData, OrderType order) { below().setFilterData(filterData, order); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// Whether the row gets an expander. One without can still have rows.
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Whether some row below the index may get an expander, answered from the nodes without mapping those rows.
    bool mayHaveExpandableRows(const QModelIndex& parent) const;

    /// The label without its counts.
    QVariant displayText(const QModelIndex& index) const;
    bool canShowResults(const QModelIndex& index) const;
    bool showsCategoryDetails(const QModelIndex& index) const;
    bool canToggleFeatureClassification(const QModelIndex& index) const;
    void toggleFeatureClassification(const QModelIndex& index);
    bool canReportAsGroup(const QModelIndex& index) const;
    /// Only nodes have one; anything else answers -1.
    int nodeKey(const QModelIndex& index) const;
    void collectLayerSeverities(const QModelIndex& index, QHash<int, int>* layerToSeverity) const;
    /// What DataModel::RepItemDataRole makes.
    std::unique_ptr<RepItemData> createRepItemData(const QModelIndex& index) const;

    /// The results below the row; for an invalid index those of the whole tree.
    int leafCount(const QModelIndex& index) const;
    int reportedCount(const QModelIndex& index) const;

    // These need a valid index.

    /// Null unless the row is a result.
    meas_index_struc* measIndex(const QModelIndex& index) const;
    /// Appends to out.
    void collectMeasIndexes(const QModelIndex& index, QList<meas_index_struc*>* out) const;
    void collectMeasIndexesInRange(const QModelIndex& index, double low, double high,
                                   QList<meas_index_struc*>* out) const;
    /// Counts n results into the row. Past the last one, only meas_layer_ind is written, as -1.
    void measIndexAt(const QModelIndex& index, int n, meas_index_struc* measInfo) const;
    /// Invalid when the result is not below the row, or is hidden.
    QModelIndex findMeasurement(const QModelIndex& parentIndex, const meas_index_struc* measIndex) const;

    // Tags by row. DataModel::markViewed and markReported need only the key, and reach hidden results too.

    void setViewedAt(const QModelIndex& index, int n, int severity, int layerId, bool viewed);
    /// The row must be that of the key.
    void setReported(const QModelIndex& index, const meas_index_struc* measIndex, bool reported);
    /// Throws at the first key that is not shown below the row.
    void setGroupReported(const QModelIndex& index, const QList<meas_index_struc*>& keys, bool reported);

private:
    using QIdentityProxyModel::setSourceModel; // the source is always the sort/filter proxy

    ResViewSortFilterProxyModel& below() const;
    QModelIndex rowBelow(const QModelIndex& index) const;
    QModelIndex findInModel(const QModelIndex& index, const meas_index_struc& key) const;
    ResultCounts counts(const QModelIndex& index) const;
    ResultEntry* resultAt(const QModelIndex& index, int measIndex) const;

    QIcon mAllReportedIcon;
    QIcon mSomeReportedIcon;
    /// The source model, which Qt hands out only at the price of a look at the bindings. Asked for every row.
    QPointer<ResViewSortFilterProxyModel> mBelow;
};
