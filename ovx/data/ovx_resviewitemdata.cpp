/*
 * Gives results and named nodes their texts, report entries and permissions. Nodes store only ids,
 * so a text is looked up in the dictionary when asked for, and what depends on the type comes from
 * nodeKinds through kindOf. Names of features work alike: featureNameOf picks the field for an
 * entity type and entityName reads it.
 */
#include "ovx/data/ovx_resviewitemdata.h"

#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_reportitems.h"

namespace {

struct NodeKind {
    ItemDataType type;
    const char* toolTipPrefix;
    const char* reportType; ///< null when the node makes no level in the report
    bool canShowResults;
    bool canReportAsGroup;
};

constexpr NodeKind nodeKinds[] = {
    {ItemDataType::Checklist, "Checklist: ", nullptr, false, false},
    {ItemDataType::Action, "Action: ", "Action", false, false},
    {ItemDataType::Category, "Category: ", "Category", true, true},
    {ItemDataType::Layer, "Layer: ", "Layer", true, true},
    {ItemDataType::Padstack, "Padstack: ", "Padstack", false, false},
    {ItemDataType::Features, "Feature: ", "Features", true, true},
    {ItemDataType::Package, "Package: ", "Package", false, false},
    {ItemDataType::RefDes, "RefDes: ", "RefDes", true, false},
    {ItemDataType::Net, "Net: ", "Net", true, false},
    {ItemDataType::PartNumber, "PartNum: ", "PartNumber", false, false},
    {ItemDataType::CompType, "Comp. type: ", "ComponentType", false, false},
    {ItemDataType::LeadType, "Lead type: ", "LeadType", false, false},
};

NodeKind kindOf(ItemDataType type)
{
    const auto* found = std::ranges::find(nodeKinds, type, &NodeKind::type);
    // A type without a row, such as the -1 of a tree's root, gets an empty prefix, no report level
    // and no permissions. The return is by value because this fallback has no place in the table.
    return found != std::end(nodeKinds) ? *found : NodeKind{type, "", nullptr, false, false};
}

QString layerNameInReport(const QString& name)
{
    // Replaced only in reports: the tooltip of this layer still reads "Layer: comp_+_top".
    if (name == "comp_+_top")
        return "Top Components";
    if (name == "comp_+_bottom")
        return "Bottom Components";
    return name;
}

} // namespace

FeatureName featureNameOf(ItemDataType type)
{
    switch (type) {
    case ItemDataType::Padstack:
        return &sres_meas_feature_info_struc::name;
    case ItemDataType::Package:
        return &sres_meas_feature_info_struc::package;
    case ItemDataType::RefDes:
        return &sres_meas_feature_info_struc::refdes;
    case ItemDataType::Net:
        return &sres_meas_feature_info_struc::net;
    case ItemDataType::PartNumber:
        return &sres_meas_feature_info_struc::part_number;
    case ItemDataType::CompType:
        return &sres_meas_feature_info_struc::comp_type;
    default:
        return nullptr;
    }
}

QStringView entityName(const sres_meas_feature_info_struc& feature, ItemDataType type)
{
    const FeatureName name = featureNameOf(type);
    // The pointer to member is tested first, as featureNameOf returns null for types such as
    // Layer. The view copies no text, so it is usable only while the text behind the feature
    // record lives.
    return name && feature.present ? feature.*name : QStringView();
}

// The severity is narrowed to 16 bits, so it must lie between -32768 and 32767; 40000 would turn
// into -25536 and, lower being worse, outrank real ones. The record supplies no meas_ind for the
// key.
MeasData::MeasData(const MeasurementRecord& record)
    : mKey{.chkid = record.chkid,
           .action_ind = record.actionIndex,
           .category_ind = record.categoryIndex,
           .layer_ind = record.layerIndex,
           .meas_layer_ind = record.measLayerIndex}
    , mLayerId(record.layerId)
    , mSeverity(qint16(record.severity))
    , mCountedAsViewed(record.viewed)
{
}

QString MeasData::toolTip() const
{
    return QString::asprintf("Measurement: Measurement %d, %d, %d, %d", mKey.chkid, mKey.action_ind, mKey.category_ind,
                             mKey.meas_ind);
}

std::unique_ptr<RepItemData> MeasData::createRepItemData() const
{
    return std::make_unique<RepItemData>(report::measurementData(mKey));
}

// The type alone does not make a category: isCategory stays false until setInnerNameIndex supplies
// an index of 0 or more.
ResViewItemData::ResViewItemData(ItemDataType type, int itemDataId, int nodeKey, bool featureClassification)
    : mItemDataId(itemDataId)
    , mNodeKey(nodeKey)
    , mType(qint8(type))
    , mFeatureClassification(featureClassification)
{
}

QString ResViewItemData::displayText(const DataItemManager& dictionary) const
{
    return mItemDataId < 0 ? QString() : dictionary.itemName(itemDataType(), mItemDataId);
}

QString ResViewItemData::toolTip(const DataItemManager& dictionary) const
{
    return kindOf(itemDataType()).toolTipPrefix + displayText(dictionary);
}

std::unique_ptr<RepItemData> ResViewItemData::createRepItemData(const DataItemManager& dictionary) const
{
    const NodeKind kind = kindOf(itemDataType());
    if (!kind.reportType)
        return nullptr;
    const QString name = displayText(dictionary);
    // The type is checked so that a net that happens to be called comp_+_top keeps its name.
    return std::make_unique<RepItemData>(
        report::levelData(kind.type == ItemDataType::Layer ? layerNameInReport(name) : name, kind.reportType));
}

QString ResViewItemData::innerName(const DataItemManager& dictionary) const
{
    return isCategory() ? dictionary.itemName(ItemDataType::CategoryInnerName, mInnerNameIndex) : QString();
}

bool ResViewItemData::canShowResults() const
{
    return kindOf(itemDataType()).canShowResults;
}

bool ResViewItemData::canReportAsGroup() const
{
    return kindOf(itemDataType()).canReportAsGroup;
}
