#pragma once

#include "ovx/data/ovx_aarea.h"
#include "ovx/data/ovx_filterdata.h"
#include "ovx/data/ovx_measurementsource.h"
#include "ovx/data/ovx_resviewitem.h"

#include <QAbstractItemModel>

class AaManager;
class ResultTree;

/// One way of arranging an area's results. A viewer has one for each view type.
///
/// The model holds every result; the filter only marks them, and the proxies leave out the rest. Loading, filtering
/// and tagging send no signals: the proxies re-read on applyFilter, and whoever tags repaints the view.
class DataModel : public QAbstractItemModel {
public:
    enum Role {
        ItemPointerRole = Qt::UserRole + 1, ///< ResViewItem*, null for a result
        FilterRole,                         ///< "Y" or "N"
        SortKeyRole,
        ToolTipRole,
        CategoryInnerNameRole, ///< empty above the categories
        CategoryPathRole,      ///< the labels from the category down to the node
        RepItemDataRole,       ///< a new RepItemData*, which the caller owns; null for a checklist
        ItemDataTypeRole,
    };

    /// Neither is owned.
    DataModel(MeasurementSource* resviewParent, DataItemManager* dataItemManager);
    ~DataModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Loading

    /// measData was made from the record, is given to every model of the viewer, and stays until clear(). A model
    /// always gets the same view type. The classic one also counts the result in the dictionary's statistics.
    void addMeasurement(ViewType view, const MeasurementRecord& record, MeasData& measData);
    void updateWeights(const AaManager* aaManager, AssessmentArea::AssessmentAreaType area);
    void clear();

    // Filter and order. The setters only take note; applyFilter does the work.

    /// Takes the severity, the revision-compare mode and the four flag options.
    void setFilterData(const FilterData& filterData, OrderType order);
    void setOrder(OrderType order) { mOrder = order; }
    void setSeverity(int severity);
    void setRevCmpMode(RevisionCompareMode mode);
    void setLayerFilter(const QList<int>& layerIds);
    void setArea(int x1, int y1, int x2, int y2);
    void setFlags(FlagFilterOptions viewed, FlagFilterOptions toBeFixed, FlagFilterOptions reported,
                  FlagFilterOptions ignored);
    void setEntityFilter(ItemDataType type, const QString& text);
    void invalidateFilter() { mFilterUpToDate = false; }
    void applyFilter();

    /// What FilterRole says of a row, and how SortKeyRole orders two siblings, without making the texts.
    bool isRowVisible(int row, const QModelIndex& parent) const;
    bool sortsBefore(const QModelIndex& left, const QModelIndex& right) const;

    // Rows

    /// The root for an invalid index; null for a result.
    ResViewItem* item(const QModelIndex& index) const;
    /// The first row of a result below a node; invalid when it has none there, or the filter hides it.
    QModelIndex findMeasurement(const QModelIndex& parent, const meas_index_struc& key) const;

    bool canShowResults(const QModelIndex& index) const;
    bool showsCategoryDetails(const QModelIndex& index) const;
    bool canToggleFeatureClassification(const QModelIndex& index) const;
    void toggleFeatureClassification(const QModelIndex& index);
    bool canReportAsGroup(const QModelIndex& index) const;
    int nodeKey(const QModelIndex& index) const;
    meas_index_struc* measIndex(const QModelIndex& index) const;
    int severity(const QModelIndex& index) const;
    int viewedCount(const QModelIndex& index) const;
    int reportedCount(const QModelIndex& index) const;
    void collectLayerSeverities(const QModelIndex& index, QHash<int, int>* layerToSeverity) const;
    bool measValueInRange(const QModelIndex& index, double low, double high) const;
    bool measValueInRange(const meas_index_struc* measInfo, double low, double high) const;
    std::unique_ptr<RepItemData> createRepItemData(const QModelIndex& index) const;

    // Tags. These state what a tag now is, so saying it twice does no harm: the counts above both of the result's
    // leaves follow, and the dictionary's statistics move once however many models are told. Tell every model of the
    // viewer, or invalidate the filters of the others.

    /// Also for a result that the filter hides. A key that the model does not hold is passed over.
    void markViewed(const meas_index_struc* key, bool viewed);
    void markViewed(const QList<meas_index_struc*>& keys, bool viewed);
    void markReported(const meas_index_struc* key, bool reported);
    void markReported(const QList<meas_index_struc*>& keys, bool reported);
    /// By a result's row. A layer id of -1 leaves the statistics alone.
    void setViewed(const QModelIndex& index, int severity, int layerId, bool viewed);
    void setReported(const QModelIndex& index, bool reported);

private:
    ResultEntry* result(const QModelIndex& index) const;
    const ResViewItemData* namedData(const QModelIndex& index) const;
    const ResViewItem* categoryOf(const QModelIndex& index) const;
    QModelIndex indexOf(const ResViewItem& node) const;
    QString label(const QModelIndex& index) const;
    QString sortKey(const QModelIndex& index) const;
    QString categoryPath(const QModelIndex& index) const;

    MeasurementSource* mResviewParent;
    DataItemManager* mDataItemManager;
    std::unique_ptr<ResultTree> mTree;
    OrderType mOrder = OrderType::ByWeight;
    FilterData mFilter;
    bool mFilterUpToDate = false;
};
