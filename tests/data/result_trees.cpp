/*
 * Turns results written by hand into measurement records, loads them into one model per view type
 * and reads the trees back as text, keys or numbers. A result's position in `all` is its identity:
 * `record` stores it as the measurement index, and the source callback uses it to find the result
 * again. Data passes from a model through its filter to its proxy. Reading goes through the proxy,
 * while `toggleAll` acts on the model itself.
 */
#include "tests/data/result_trees.h"

namespace {

// A feature without a name counts as absent, even if its entity is set.
sres_meas_feature_info_struc describe(const TestFeature& feature)
{
    const QStringView entity = feature.entity;
    return {!feature.name.isEmpty(), feature.name, entity, entity, entity, entity, entity};
}

// Layer 2 gives "L2", a negative layer gives an empty name, and 9 has a fixed name outside the
// pattern.
QString layerName(int layer)
{
    if (layer < 0)
        return {};
    return layer == 9 ? "comp_+_top" : QString("L%1").arg(layer);
}

QList<QModelIndex> rowsOf(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QList<QModelIndex> rows;
    for (int row = 0; row < model.rowCount(parent); ++row)
        rows.append(model.index(row, 0, parent));
    return rows;
}

QString bracketed(const QString& rows)
{
    return rows.isEmpty() ? rows : "[" + rows + "]";
}

} // namespace

// The inner name must keep three lines, so line breaks are taken out of the category there:
// "Gap\n%2 %3" becomes "x:Gap%2 %3;". The category name itself keeps its break. `number` must be a
// valid position, as it is not checked.
MeasurementRecord TestResults::record(int number) const
{
    const TestResult& result = all[number];
    return {.chkid = 12,
            .checklistDisplayName = "fab",
            .actionIndex = 3,
            .actionDisplayName = "Copper",
            .categoryIndex = 0,
            .innerName = "copper\nx:" + QString(result.category).remove(u'\n') + ";\nfine",
            .categoryName = result.category,
            .weight = result.weight,
            .layerId = result.layer,
            .layerName = layerName(result.layer),
            .layerIndex = result.layer,
            .measLayerIndex = number,
            .severity = result.severity,
            .viewed = bool(result.tags & MEAS_TAG_VIEWED),
            .feature1 = describe(result.first),
            .feature2 = describe(result.second)};
}

int TestResults::getMinDisplayedSeverity(int* severity)
{
    *severity = 3;
    return 0;
}

void TestResults::getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed,
                                    bool* ignored, bool* reported, bool* solved, bool* old, ItemDataType entityType,
                                    QStringView& name1, QStringView& name2)
{
    ++filterQuestions;
    const TestResult& result = all[key->meas_layer_ind];
    location = result.location;
    *viewed = result.tags & MEAS_TAG_VIEWED;
    *toBeFixed = result.tags & MEAS_TAG_TO_BE_FIXED;
    *ignored = result.tags & MEAS_TAG_IGNORED;
    *reported = result.tags & MEAS_TAG_REPORTED;
    *solved = result.solved;
    *old = result.old;
    name1 = entityName(describe(result.first), entityType);
    name2 = entityName(describe(result.second), entityType);
}

ShownModel::ShownModel(MeasurementSource& source, DataItemManager& dictionary)
    : model(&source, &dictionary)
{
    filter.setDataModel(&model);
    proxy.setModel(&filter);
}

// Goes down one level per label and takes the first match. An empty list gives the root. A missing
// label throws, because an invalid index would make the next label search the top level again.
QModelIndex ShownModel::at(const QStringList& labels) const
{
    QModelIndex index;
    for (const QString& label : labels) {
        const QList<QModelIndex> rows = rowsOf(proxy, index);
        const auto found =
            std::ranges::find(rows, label, [&](const auto& row) { return proxy.displayText(row).toString(); });
        if (found == rows.end())
            throw std::runtime_error("no row " + label.toStdString());
        index = *found;
    }
    return index;
}

QString ShownModel::allLevels(const QModelIndex& parent) const
{
    QStringList texts;
    for (const QModelIndex& row : rowsOf(proxy, parent)) {
        const meas_index_struc* key = proxy.measIndex(row);
        texts +=
            key ? QString::number(key->meas_layer_ind) : proxy.displayText(row).toString() + bracketed(allLevels(row));
    }
    return texts.join(", ");
}

// Asks `hasChildren` first, so a list of results that the proxy keeps closed adds no text. Two
// reported results give "!!".
QString ShownModel::shownRows(const QModelIndex& parent) const
{
    if (!proxy.hasChildren(parent))
        return {};
    QStringList texts;
    for (const QModelIndex& row : rowsOf(proxy, parent)) {
        const int reported = proxy.reportedCount(row);
        texts += row.data().toString() + QString(reported, u'!') + bracketed(shownRows(row));
    }
    return texts.join(", ");
}

// The walk needs a valid row, so an invalid parent is replaced by the top rows. A result that is
// listed under two nets appears twice.
QList<meas_index_struc*> ShownModel::keys(const QModelIndex& parent) const
{
    QList<meas_index_struc*> keys;
    for (const QModelIndex& top : parent.isValid() ? QList{parent} : rowsOf(proxy, {}))
        proxy.collectMeasIndexes(top, &keys);
    return keys;
}

QList<int> ShownModel::numbers(const QModelIndex& parent) const
{
    QList<int> numbers;
    for (const meas_index_struc* key : keys(parent))
        numbers.append(key->meas_layer_ind);
    return numbers;
}

// Works on the unfiltered model, so categories that the filter hides are switched too. It stops
// descending at the first row that can be toggled.
void ShownModel::toggleAll(const QModelIndex& parent)
{
    for (const QModelIndex& row : rowsOf(model, parent)) {
        if (model.canToggleFeatureClassification(row))
            model.toggleFeatureClassification(row);
        else
            toggleAll(row);
    }
}

ResultTrees::ResultTrees(MeasurementSource& source)
{
    // Relies on consecutive view type values. Each entry is built in place, since Qt models can't
    // be copied or moved.
    for (int view = int(ViewType::Classic); view <= int(ViewType::CategoryToNet); ++view)
        views.try_emplace(ViewType(view), source, dictionary);
}

// Without the cast, the call would pick this same constructor again and recurse.
ResultTrees::ResultTrees(TestResults& results)
    : ResultTrees(static_cast<MeasurementSource&>(results))
{
    for (int number = 0; number < std::ssize(results.all); ++number)
        add(results.record(number));
    for (auto& [view, shown] : views)
        shown.filter.applyFilter();
}

void ResultTrees::add(const MeasurementRecord& record)
{
    // A deque keeps its elements in place as it grows, so data handed to the models earlier stays
    // valid.
    MeasData& data = measData.emplace_back(record);
    for (auto& [view, shown] : views)
        shown.model.addMeasurement(view, record, data);
}
