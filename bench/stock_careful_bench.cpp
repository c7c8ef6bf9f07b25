// The stronger yardstick: the same tree from the same stock classes, built as a careful Qt programmer builds it. The
// items are put together before any model knows them, so that no insertion is announced, and every node gets its
// children in one go.

#include "bench/cases.h"
#include "bench/stock_tree.h"

namespace {

/// A result row. It keeps its severity in a member instead of the list of roles of a plain item.
class SeverityItem final : public QStandardItem {
public:
    explicit SeverityItem(int severity)
        : mSeverity(severity)
    {
    }

    QVariant data(int role) const override { return role == stockSeverityRole ? QVariant(mSeverity) : QVariant(); }
    QStandardItem* clone() const override { return new SeverityItem(mSeverity); }

private:
    int mSeverity;
};

class CarefulStockBuilder {
public:
    void add(const MeasurementRecord& record)
    {
        if (record.measLayerIndex == 0) {
            finishLayer();
            const QString* names[] = {&record.checklistDisplayName, &record.actionDisplayName, &record.categoryName,
                                      &record.layerName};
            QStandardItem* parent = nullptr;
            for (const QString* name : names)
                parent = &childNamed(parent, *name);
            mLayer = parent;
        }
        const std::pair features(record.feature1.name, record.feature2.name);
        auto group = mGroupOf.constFind(features);
        if (group == mGroupOf.cend()) {
            group = mGroupOf.insert(features, mGroupCount);
            if (mGroupCount == mGroups.size())
                mGroups.emplace_back();
            FeaturesGroup& added = mGroups[mGroupCount++];
            added.label.reserve(record.feature1.name.size() + 3 + record.feature2.name.size());
            added.label.append(record.feature1.name).append(QStringView(u" - ")).append(record.feature2.name);
        }
        mGroups[*group].leaves.append(new SeverityItem(record.severity));
    }

    std::unique_ptr<QStandardItemModel> finish()
    {
        finishLayer();
        auto model = std::make_unique<QStandardItemModel>();
        model->invisibleRootItem()->appendRows(mChecklists);
        return model;
    }

private:
    struct FeaturesGroup {
        QString label;
        QList<QStandardItem*> leaves;
    };

    /// Results come in order, so only the last child can be the one. A null parent stands for the top level.
    QStandardItem& childNamed(QStandardItem* parent, const QString& name)
    {
        QStandardItem* last = parent ? parent->child(parent->rowCount() - 1)
                                     : (mChecklists.isEmpty() ? nullptr : mChecklists.constLast());
        if (last && last->text() == name)
            return *last;
        auto* child = new QStandardItem(name);
        if (parent)
            parent->appendRow(child);
        else
            mChecklists.append(child);
        return *child;
    }

    /// The layer's features, with all their results, in the order in which they came.
    void finishLayer()
    {
        if (!mLayer)
            return;
        QList<QStandardItem*> rows;
        rows.reserve(mGroupCount);
        for (std::size_t i = 0; i < mGroupCount; ++i) {
            FeaturesGroup& group = mGroups[i];
            auto* features = new QStandardItem(std::exchange(group.label, {}));
            features->appendRows(group.leaves);
            group.leaves.resize(0); // keeps its room for the next layer
            rows.append(features);
        }
        mLayer->appendRows(rows);
        mGroupOf.clear();
        mGroupCount = 0;
        mLayer = nullptr;
    }

    QList<QStandardItem*> mChecklists;
    QStandardItem* mLayer = nullptr;
    std::vector<FeaturesGroup> mGroups; ///< the first mGroupCount are those of mLayer
    std::size_t mGroupCount = 0;
    QHash<std::pair<QStringView, QStringView>, std::size_t> mGroupOf;
};

std::unique_ptr<QStandardItemModel> loadCarefully(const SyntheticResults& results)
{
    CarefulStockBuilder builder;
    results.forEach([&](const MeasurementRecord& record) { builder.add(record); });
    return builder.finish();
}

void StockLoadCareful(benchmark::State& state)
{
    const SyntheticResults results(state.range(0));
    requireSameTree(*loadStockTree(results), *loadCarefully(results));
    timeLoading(state, [&] { return loadCarefully(results); });
}

} // namespace

BENCHMARK(StockLoadCareful)->Apply(atEachSize);
