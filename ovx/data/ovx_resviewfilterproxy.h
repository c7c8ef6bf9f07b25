#pragma once

#include "ovx/data/ovx_datamodel.h"

#include <QPointer>
#include <QSortFilterProxyModel>

/// Hides the rows of a DataModel that failed its last filter pass, and orders the rest. It re-reads its rows only on
/// applyFilter and re-orders them only on sort. Everything else is handed on to the model.
class ResViewSortFilterProxyModel : public QSortFilterProxyModel {
public:
    explicit ResViewSortFilterProxyModel(QObject* parent = nullptr);

    /// The model is not owned.
    void setDataModel(DataModel* model);
    /// Leaves the proxy without a model and without rows.
    void releaseDataModel();
    /// Throws while there is none.
    DataModel& dataModel() const;

    void setFilterData(const FilterData& filterData, OrderType order) { dataModel().setFilterData(filterData, order); }
    void setOrder(OrderType order) { dataModel().setOrder(order); }
    void setSeverity(int severity) { dataModel().setSeverity(severity); }
    void setRevCmpMode(RevisionCompareMode mode) { dataModel().setRevCmpMode(mode); }
    void setLayerFilter(const QList<int>& layerIds) { dataModel().setLayerFilter(layerIds); }
    void setArea(int x1, int y1, int x2, int y2) { dataModel().setArea(x1, y1, x2, y2); }
    void setFlags(FlagFilterOptions viewed, FlagFilterOptions toBeFixed, FlagFilterOptions reported,
                  FlagFilterOptions ignored);
    void setEntityFilter(ItemDataType type, const QString& text) { dataModel().setEntityFilter(type, text); }
    void invalidateFilterData() { dataModel().invalidateFilter(); }
    void applyFilter();

    const ResViewItem* item(const QModelIndex& index) const;
    bool canShowResults(const QModelIndex& index) const;
    bool showsCategoryDetails(const QModelIndex& index) const;
    bool canToggleFeatureClassification(const QModelIndex& index) const;
    void toggleFeatureClassification(const QModelIndex& index);
    bool canReportAsGroup(const QModelIndex& index) const;
    int nodeKey(const QModelIndex& index) const;
    meas_index_struc* measIndex(const QModelIndex& index) const;
    bool measValueInRange(const QModelIndex& index, double low, double high) const;
    void collectLayerSeverities(const QModelIndex& index, QHash<int, int>* layerToSeverity) const;
    int viewedCount(const QModelIndex& index) const;
    int reportedCount(const QModelIndex& index) const;
    void setViewed(const QModelIndex& index, int severity, int layerId, bool viewed);
    void setReported(const QModelIndex& index, bool reported);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    using QSortFilterProxyModel::setSourceModel; // the source is always a DataModel

    /// The source model, which Qt hands out only at the price of a look at the bindings. Asked for every row.
    QPointer<DataModel> mDataModel;
};
