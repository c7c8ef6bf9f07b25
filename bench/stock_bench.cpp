// The yardstick: the classic tree from Qt's ready-made classes.

#include "bench/cases.h"
#include "bench/stock_tree.h"

#include <QSortFilterProxyModel>

#include <stdexcept>

namespace {

constexpr int severityRole = stockSeverityRole;

// Builds six levels: checklist, action, category, layer, pair of features and result. It relies on
// the order of the records: those of a layer come together, starting with one whose measLayerIndex
// is 0.
class StockTree : public QStandardItemModel {
public:
    void add(const MeasurementRecord& record)
    {
        if (record.measLayerIndex == 0) {
            mLayer = invisibleRootItem();
            for (const QString& name :
                 {record.checklistDisplayName, record.actionDisplayName, record.categoryName, record.layerName})
                mLayer = &childNamed(*mLayer, name);
            // The same pair of features under another layer needs a node of its own.
            mFeatures.clear();
        }
        // A reference to the entry in the hash, so that the assignment below stores the new node
        // there.
        QStandardItem*& features = mFeatures[{record.feature1.name, record.feature2.name}];
        if (!features)
            features = &append(*mLayer, QString("%1 - %2").arg(record.feature1.name, record.feature2.name));

        auto* leaf = new QStandardItem;
        // Only results carry a severity, which is how the filter tells them from the nodes above.
        leaf->setData(record.severity, severityRole);
        features->appendRow(leaf);
    }

private:
    static QStandardItem& append(QStandardItem& parent, const QString& name)
    {
        auto* child = new QStandardItem(name);
        parent.appendRow(child);
        return *child;
    }

    /// Results come in order, so only the last child can be the one.
    static QStandardItem& childNamed(QStandardItem& parent, const QString& name)
    {
        // With no children this asks for child -1, which gives null.
        QStandardItem* last = parent.child(parent.rowCount() - 1);
        return last && last->text() == name ? *last : append(parent, name);
    }

    QStandardItem* mLayer = nullptr;
    // The keys only view the names, which must stay alive until the hash is cleared.
    QHash<std::pair<QStringView, QStringView>, QStandardItem*> mFeatures; ///< those of mLayer
};

// Shows results up to a severity, together with the nodes that lead to them.
class StockFilter : public QSortFilterProxyModel {
public:
    explicit StockFilter(QAbstractItemModel* model)
    {
        // Keeps a parent when a row below it is accepted; filterAcceptsRow itself refuses every
        // row without a severity.
        setRecursiveFilteringEnabled(true);
        setDynamicSortFilter(false);
        setSourceModel(model);
        sort(0);
    }

    void setSeverity(int severity)
    {
        mSeverity = severity;
        invalidate();
    }

    // Besides counting, the walk makes the proxy filter every branch that is shown, which it does
    // only when rows are asked for.
    int countResults(const QModelIndex& parent = {}, int depth = 0) const
    {
        // The root has depth 0, a checklist 1, a layer 4 and a pair of features 5, whose rows are
        // the results.
        constexpr int featuresDepth = 5;
        const int rows = rowCount(parent);
        if (depth == featuresDepth)
            return rows;
        int count = 0;
        for (int row = 0; row < rows; ++row)
            count += countResults(index(row, 0, parent), depth + 1);
        return count;
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QVariant severity = sourceModel()->index(row, 0, parent).data(severityRole);
        // With mSeverity at 2, results of severity 1 and 2 pass and one of 3 does not.
        return severity.isValid() && severity.toInt() <= mSeverity;
    }

private:
    int mSeverity = 4;
};

void requireSameRows(const QAbstractItemModel& expected, const QAbstractItemModel& actual,
                     const QModelIndex& expectedParent, const QModelIndex& actualParent)
{
    const int rows = expected.rowCount(expectedParent);
    // Checked first, so that each row compared below exists in both trees.
    if (actual.rowCount(actualParent) != rows)
        throw std::runtime_error("The trees differ in their number of rows");
    for (int row = 0; row < rows; ++row) {
        const QModelIndex expectedRow = expected.index(row, 0, expectedParent);
        const QModelIndex actualRow = actual.index(row, 0, actualParent);
        for (const int role : {int(Qt::DisplayRole), severityRole}) {
            if (expectedRow.data(role) != actualRow.data(role))
                throw std::runtime_error("The trees differ in a row");
        }
        requireSameRows(expected, actual, expectedRow, actualRow);
    }
}

} // namespace

std::unique_ptr<QStandardItemModel> loadStockTree(const SyntheticResults& results)
{
    auto tree = std::make_unique<StockTree>();
    results.forEach([&](const MeasurementRecord& record) { tree->add(record); });
    return tree;
}

void requireSameTree(const QAbstractItemModel& expected, const QAbstractItemModel& actual)
{
    requireSameRows(expected, actual, {}, {});
}

namespace {

void StockLoad(benchmark::State& state)
{
    // Generated outside the timed loop, so that only building the tree is measured.
    const SyntheticResults results(state.range(0));
    timeLoading(state, [&] { return loadStockTree(results); });
}

void StockRefilter(benchmark::State& state)
{
    const SyntheticResults results(state.range(0));
    const auto tree = loadStockTree(results);
    // Declared after the tree it points to, so that it is destroyed first.
    StockFilter filter(tree.get());
    for (auto _ : state) {
        filter.setSeverity(alternatingSeverity());
        benchmark::DoNotOptimize(filter.countResults());
    }
}

} // namespace

BENCHMARK(StockLoad)->Apply(atEachSize);
BENCHMARK(StockRefilter)->Apply(atEachSize);
