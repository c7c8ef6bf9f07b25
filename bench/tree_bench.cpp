// The result trees and their proxies, without the window.

#include "bench/cases.h"
#include "bench/synthetic_results.h"
#include "ovx/data/ovx_diman.h"
#include "ovx/data/ovx_resviewproxy.h"

#include <QTreeView>

#include <deque>
#include <optional>

namespace {

/// What a result viewer holds after a load.
struct LoadedArea {
    LoadedArea(SyntheticResults& results, const std::vector<ViewType>& views)
    {
        // One model for each view type, at the same position as its type. All are given the same
        // source and dictionary.
        for (std::size_t i = 0; i < views.size(); ++i)
            models.push_back(std::make_unique<DataModel>(&results, &dictionary));
        // Each result gets one MeasData, which all models share: 400 results in five views make
        // 400 of them and 2000 calls of addMeasurement.
        results.forEach([&](const MeasurementRecord& record) {
            MeasData& data = measData.emplace_back(record);
            for (std::size_t i = 0; i < views.size(); ++i)
                models[i]->addMeasurement(views[i], record, data);
        });
    }

    // Declared before the models, which are given its address, and so destroyed after them.
    DataItemManager dictionary;
    // A deque leaves its elements in place as it grows at the end, so the references handed to the
    // models stay valid. A vector would move them.
    std::deque<MeasData> measData;
    std::vector<std::unique_ptr<DataModel>> models;
};

/// One view type behind both proxies.
struct ShownTree {
    ShownTree(const benchmark::State& state, ViewType view)
        : results(state.range(0))
        , area(results, {view})
    {
    }

    /// Filters, and orders by weight.
    void show()
    {
        // The constructor only loads. Until this has run the proxies have no model, and there are
        // no rows to read.
        filter.setDataModel(area.models.front().get());
        proxy.setModel(&filter);
        filter.applyFilter();
        proxy.sort(0, Qt::DescendingOrder);
    }

    // Goes depth first through everything below the parent, and asks for a row count only where
    // there are children.
    void readShownLabels(const QModelIndex& parent = {}) const
    {
        for (int row = 0, rows = proxy.hasChildren(parent) ? proxy.rowCount(parent) : 0; row < rows; ++row) {
            const QModelIndex index = proxy.index(row, 0, parent);
            benchmark::DoNotOptimize(index.data());
            readShownLabels(index);
        }
    }

    // The order matters: area is built from results, and the proxies, which point into area, are
    // destroyed before it.
    SyntheticResults results;
    LoadedArea area;
    ResViewSortFilterProxyModel filter;
    ResViewProxyModel proxy;
};

void timeLoadingViews(benchmark::State& state, const std::vector<ViewType>& views)
{
    // Made once, outside the timed function. Each load then starts with a new dictionary and new
    // models, so none profits from the one before.
    SyntheticResults results(state.range(0));
    timeLoading(state, [&] { return std::make_unique<LoadedArea>(results, views); });
}

void TreeLoad(benchmark::State& state)
{
    timeLoadingViews(state, {ViewType::Classic});
}

/// The area whose view types cost most, with every result naming two nets and two parts.
void AreaLoad(benchmark::State& state)
{
    timeLoadingViews(
        state, {ViewType::Classic, ViewType::CategoryToAction, ViewType::Padstack, ViewType::Net, ViewType::RefDes});
}

void TreeRefilter(benchmark::State& state)
{
    ShownTree tree(state, ViewType::Classic);
    tree.show();
    for (auto _ : state) {
        tree.filter.setSeverity(alternatingSeverity());
        tree.filter.applyFilter();
        // Reading every label brings in the work that a proxy may put off until a row is asked
        // for.
        tree.readShownLabels();
    }
}

void RowLabel(benchmark::State& state)
{
    ShownTree tree(state, ViewType::Classic);
    tree.show();
    // Nothing changes the model in the loop, so one index serves all iterations.
    const QModelIndex top = tree.proxy.index(0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(top.data(Qt::DisplayRole));
        benchmark::DoNotOptimize(top.data(Qt::DecorationRole));
    }
}

/// The first filtering, ordering, expanding and painting of a Net view with one net for every 20 results.
void NetViewShow(benchmark::State& state)
{
    // Emplacing destroys the last iteration's tree and loads a new one, both untimed, so every
    // showing is a first one. The view is local to the loop body and is gone by then.
    std::optional<ShownTree> tree;
    for (auto _ : state) {
        untimed(state, [&] { tree.emplace(state, ViewType::Net); });

        tree->show();
        QTreeView view;
        view.setUniformRowHeights(true);
        view.setModel(&tree->proxy);
        view.expandAll();
        // Grabbing renders the widget into a pixmap, so no window has to be shown.
        benchmark::DoNotOptimize(view.grab());
    }
}

/// Finding the row of every result of a top row, as reporting does.
void FindEachResult(benchmark::State& state)
{
    ShownTree tree(state, ViewType::Classic);
    tree.show();
    for (auto _ : state) {
        tree.filter.applyFilter();
        // Taken afresh after each filtering, as a plain QModelIndex must not be kept across
        // changes of its model.
        const QModelIndex top = tree.proxy.index(0, 0);
        QList<meas_index_struc*> keys;
        tree.proxy.collectMeasIndexes(top, &keys);
        for (const meas_index_struc* key : keys)
            benchmark::DoNotOptimize(tree.proxy.findMeasurement(top, key));
    }
}

} // namespace

BENCHMARK(TreeLoad)->Apply(atEachSize);
BENCHMARK(AreaLoad)->Apply(atEachSize);
BENCHMARK(TreeRefilter)->Apply(atEachSize);
// An iteration is just two data calls, hence the finer unit.
BENCHMARK(RowLabel)->Apply(atEachSize)->Unit(benchmark::kNanosecond);
BENCHMARK(NetViewShow)->Apply(atEachSize);
BENCHMARK(FindEachResult)->Apply(atEachSize);
