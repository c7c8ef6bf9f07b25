#pragma once

// What the rows of a result tree stand for.

#include "host/edt.h"
#include "host/vwr.h"
#include "ovx/data/ovx_types.h"

#include <memory>

class DataItemManager;

/// One result on its way from the host into the trees. The loader fills one record and reuses it.
struct MeasurementRecord {
    int chkid = -1;
    QString checklistDisplayName;
    int actionIndex = -1;
    QString actionDisplayName;
    int categoryIndex = -1;
    QString innerName; ///< three lines: the action's name, the category's key and the action's text
    QString categoryName;
    int weight = 0;
    int layerId = -1;
    QString layerName;
    int layerIndex = 0;
    int measLayerIndex = -1;
    int severity = 0;
    bool viewed = false;
    sres_meas_feature_info_struc feature1;
    sres_meas_feature_info_struc feature2;
};

using FeatureName = QStringView sres_meas_feature_info_struc::*;
/// Where a feature record holds the name of that type of entity; null for a type that features have no name for.
FeatureName featureNameOf(ItemDataType type);
/// The name that a feature has for an entity type; empty when it is not present or has none.
QStringView entityName(const sres_meas_feature_info_struc& feature, ItemDataType type);

/// One result, shared by all trees of a result viewer. The viewer keeps these in a std::deque, because keys are
/// handed round by their address.
class MeasData {
public:
    explicit MeasData(const MeasurementRecord& record);
    Q_DISABLE_COPY_MOVE(MeasData)

    meas_index_struc* measIndex() { return &mKey; }
    const meas_index_struc* measIndex() const { return &mKey; }
    int severity() const { return mSeverity; }
    int layerId() const { return mLayerId; }

    QString toolTip() const;
    std::unique_ptr<RepItemData> createRepItemData() const;

private:
    friend class ResultTree;

    meas_index_struc mKey;
    int mLayerId;
    // Ids in the dictionary, set by the first tree that takes the result.
    int mInnerNameIndex = -1;
    int mLayerNameId = -1;
    int mFeaturesNameId = -1; ///< stays -1 when neither feature has a name
    qint16 mSeverity;
    bool mCountedAsViewed; ///< by the dictionary's statistics
};

/// A named node: a checklist, action, category, layer, pair of features, net, package and so on.
/// It holds only the id of its name. What differs between the types comes from one table.
class ResViewItemData {
public:
    /// For the root of a tree, which has no name.
    ResViewItemData() = default;
    ResViewItemData(ItemDataType type, int itemDataId, int nodeKey, bool featureClassification);

    ItemDataType itemDataType() const { return ItemDataType(mType); }
    int itemDataId() const { return mItemDataId; }
    /// Identifies the node within its model, however that is filtered or sorted.
    int nodeKey() const { return mNodeKey; }

    QString displayText(const DataItemManager& dictionary) const;
    QString toolTip(const DataItemManager& dictionary) const;
    /// Null for a checklist, which makes no level in the report.
    std::unique_ptr<RepItemData> createRepItemData(const DataItemManager& dictionary) const;

    bool isCategory() const { return mInnerNameIndex >= 0; }
    /// Empty and -1 for anything but a category.
    QString innerName(const DataItemManager& dictionary) const;
    int innerNameIndex() const { return mInnerNameIndex; }
    void setInnerNameIndex(int index) { mInnerNameIndex = index; }

    int weight() const { return mWeight; }
    void setWeight(int weight) { mWeight = weight; }

    /// Whether the tree shows the levels below the node.
    bool featureClassification() const { return mFeatureClassification; }
    void toggleFeatureClassification() { mFeatureClassification = !mFeatureClassification; }

    bool canShowResults() const;
    bool canReportAsGroup() const;

private:
    int mItemDataId = -1;
    int mNodeKey = -1;
    int mInnerNameIndex = -1;
    int mWeight = 0;
    qint8 mType = -1;
    bool mFeatureClassification = true;
};
