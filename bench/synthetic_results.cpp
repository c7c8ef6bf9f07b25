/*
 * Makes up measurement results from a fixed seed and answers a MeasurementSource's questions about
 * them. The constructor draws one small record of indexes and flags for each result, and describe
 * turns the indexes into text from the name lists when it is asked. Checklist, action, category
 * and layer are not stored, as a result's position gives them: fill splits the position up and
 * resultOf puts it together again, so the two must change together.
 */
#include "bench/synthetic_results.h"

#include <QRandomGenerator>

namespace {

constexpr int checklists = 2;
constexpr int actions = 5;
constexpr int categories = 4;
constexpr int layers = 10;
constexpr int resultsPerNet = 20;

QStringList numbered(const QString& stem, qint64 count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(stem + QString::number(i));
    return names;
}

} // namespace

SyntheticResults::SyntheticResults(qint64 count)
    : mPerLayer(count / (checklists * actions * categories * layers))
    , mResults(count)
    , mPadstacks(numbered("pad_r", 12))
    , mNets(numbered("/BUS/NET_", count / resultsPerNet))
    , mParts(numbered("U", count / resultsPerNet))
    , mPackages(numbered("QFN", 80))
    , mPartNumbers(numbered("PN-100", 600))
    , mCompTypes(numbered("type", 8))
{
    // The fixed seed gives two objects of the same count the same results, so that separately
    // built trees can be compared.
    QRandomGenerator random(1);
    const auto feature = [&] {
        return Feature{random.bounded(int(mPadstacks.size())), random.bounded(int(mNets.size())),
                       random.bounded(int(mParts.size()))};
    };
    // Braces evaluate from left to right, which fixes the order of the draws. Another draw put in
    // between changes all results after it.
    for (Result& result : mResults)
        result = {feature(), feature(), qint8(random.bounded(4)), random.bounded(10) == 0, random.bounded(100) == 0};
}

void SyntheticResults::fill(std::size_t index, MeasurementRecord& record) const
{
    record.measLayerIndex = int(index % mPerLayer);
    // Only a layer's first result writes these fields. The others rely on the same record being
    // passed in again, in ascending order of index.
    if (record.measLayerIndex == 0) {
        // With 4000 results a layer has 10, and index 3330 gives group 333: layer 3, category 33 %
        // 4 = 1, action 8 % 5 = 3, checklist 8 / 5 = 1. The names then say "Action 8" and
        // "Category 8.1".
        const int group = int(index / mPerLayer);
        record.layerId = record.layerIndex = group % layers;
        record.categoryIndex = group / layers % categories;
        record.actionIndex = group / layers / categories % actions;
        record.chkid = group / layers / categories / actions;
        const int action = record.chkid * actions + record.actionIndex;
        record.checklistDisplayName = QString("checklist %1").arg(record.chkid);
        record.actionDisplayName = QString("Action %1").arg(action);
        record.categoryName = QString("Category %1.%2").arg(action).arg(record.categoryIndex);
        record.innerName = QString("action_%1\nc:category_%2;\nstandard").arg(action).arg(record.categoryIndex);
        record.weight = 20 * (record.categoryIndex + 1);
        record.layerName = QString("layer_%1").arg(record.layerId);
    }
    const Result& result = mResults[index];
    record.severity = result.severity;
    record.viewed = result.viewed;
    record.feature1 = describe(result.first);
    record.feature2 = describe(result.second);
}

sres_meas_feature_info_struc SyntheticResults::describe(const Feature& feature) const
{
    // The last three follow from the part, so a part has the same ones wherever it appears: part
    // 85 is in QFN5, with PN-10085 and type5.
    return {.present = true,
            .name = mPadstacks[feature.padstack],
            .net = mNets[feature.net],
            .refdes = mParts[feature.part],
            .package = mPackages[feature.part % mPackages.size()],
            .part_number = mPartNumbers[feature.part % mPartNumbers.size()],
            .comp_type = mCompTypes[feature.part % mCompTypes.size()]};
}

const SyntheticResults::Result& SyntheticResults::resultOf(const meas_index_struc& key) const
{
    // For the example in fill, ((1 * 5 + 3) * 4 + 1) * 10 + 3 is 333 again.
    const int group = ((key.chkid * actions + key.action_ind) * categories + key.category_ind) * layers + key.layer_ind;
    return mResults[group * mPerLayer + key.meas_layer_ind];
}

int SyntheticResults::getMinDisplayedSeverity(int* severity)
{
    *severity = 4;
    return 0;
}

void SyntheticResults::getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed,
                                         bool* ignored, bool* reported, bool* solved, bool* old,
                                         ItemDataType entityType, QStringView& name1, QStringView& name2)
{
    const Result& result = resultOf(*key);
    // Net indexes serve as coordinates.
    location = {result.first.net, result.second.net};
    *viewed = result.viewed;
    *reported = result.reported;
    *toBeFixed = *ignored = *solved = *old = false;
    // For a plain measurement the two names stay as the caller passed them.
    if (entityType != ItemDataType::Measurement) {
        name1 = entityName(describe(result.first), entityType);
        name2 = entityName(describe(result.second), entityType);
    }
}

double SyntheticResults::getMeasValue(const meas_index_struc* key)
{
    return resultOf(*key).severity;
}
