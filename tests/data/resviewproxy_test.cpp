/*
 * Checks the proxy's walks, counts and tags against simpler references: rows read one by one, a
 * fresh load of the same results, or texts worked out by hand. The first tests use random results
 * from fixed seeds, so a failure can be repeated. The `SmallTree` tests share four results and
 * look at them mainly in the net view, which is built when first asked for.
 */
#include "ovx/bridge/ovx_text.h"
#include "tests/data/result_trees.h"

#include <QRandomGenerator>
#include <QTreeView>

using testing::ElementsAre;

namespace {

std::vector<TestResult> randomResults(QRandomGenerator& random)
{
    // Names have 0 to 2 letters and entities 0 to 3, so some features are absent and many results
    // share a group.
    const auto feature = [&] {
        return TestFeature{QString(random.bounded(3), u'p'), QString(random.bounded(4), u'N')};
    };
    std::vector<TestResult> results;
    for (int i = 0; i < 60; ++i) {
        const int category = random.bounded(3);
        // The weight depends on the category alone, so results of one category agree on it, while
        // C0 and C2 tie at 20. Members are initialised from left to right, which keeps the random
        // draws in a fixed order.
        results.push_back({.category = QString("C%1").arg(category),
                           .weight = category == 1 ? 80 : 20,
                           .layer = random.bounded(1, 4),
                           .severity = random.bounded(5),
                           .first = feature(),
                           .second = feature(),
                           .tags = random.bounded(16)});
    }
    return results;
}

/// What the walks must give, read row by row.
QList<QModelIndex> leavesBelow(const ResViewProxyModel& proxy, const QModelIndex& parent)
{
    QList<QModelIndex> leaves;
    for (int row = 0; row < proxy.rowCount(parent); ++row) {
        const QModelIndex child = proxy.index(row, 0, parent);
        // A row with a key is a result and ends the descent; other rows are groups.
        leaves += proxy.measIndex(child) ? QList{child} : leavesBelow(proxy, child);
    }
    return leaves;
}

void expectWalksFollowRows(const ShownModel& shown, const QModelIndex& node, std::deque<MeasData>& allResults)
{
    const ResViewProxyModel& proxy = shown.proxy;
    const QList<QModelIndex> leaves = leavesBelow(proxy, node);
    QList<meas_index_struc*> keys;
    for (const QModelIndex& leaf : leaves)
        keys.append(proxy.measIndex(leaf));

    EXPECT_EQ(shown.keys(node), keys);
    EXPECT_EQ(proxy.leafCount(node), keys.size());
    // The last round asks for the position just past the end. The key starts with 99, so the check
    // fails unless the call resets it to a default key.
    for (int n = 0; n <= keys.size(); ++n) {
        meas_index_struc key{.meas_layer_ind = 99};
        proxy.measIndexAt(node, n, &key);
        EXPECT_EQ(key, n < keys.size() ? *keys[n] : meas_index_struc());
    }
    // Goes through all loaded results, not just those below the node. For one that isn't there,
    // `indexOf` gives -1 and `value(-1)` an invalid index, which is then the expected answer. The
    // lookup gets a copy, so it has to compare keys by content and not by address. If a result is
    // listed twice, the first row counts.
    for (MeasData& result : allResults) {
        const meas_index_struc copy = *result.measIndex();
        EXPECT_EQ(proxy.findMeasurement(node, &copy), leaves.value(keys.indexOf(result.measIndex())));
    }
    for (int row = 0; row < proxy.rowCount(node); ++row)
        expectWalksFollowRows(shown, proxy.index(row, 0, node), allResults);
}

TEST(ResultProxy, WalksFollowTheShownRowsInEveryView)
{
    QRandomGenerator random(5);
    TestResults results(randomResults(random));
    // The cast picks the constructor that loads nothing, which leaves the order of adding to the
    // loop below. As a result, `measData[0]` holds the last result.
    ResultTrees trees(static_cast<MeasurementSource&>(results));
    for (int number = int(results.all.size()) - 1; number >= 0; --number) // keys need not come in order
        trees.add(results.record(number));

    for (auto& [view, shown] : trees.views) {
        SCOPED_TRACE(int(view));
        shown.filter.setSeverity(2);
        shown.filter.applyFilter();
        for (const Qt::SortOrder direction : {Qt::DescendingOrder, Qt::AscendingOrder}) {
            shown.proxy.sort(0, direction);
            ASSERT_GT(shown.proxy.rowCount(), 0);
            for (int row = 0; row < shown.proxy.rowCount(); ++row)
                expectWalksFollowRows(shown, shown.proxy.index(row, 0), trees.measData);
            // Toggling after each pass means that the descending order is checked before the
            // switch and the ascending order after it.
            shown.toggleAll();
        }
    }
}

TEST(ResultProxy, CountsAfterTaggingEqualThoseOfAFreshLoad)
{
    QRandomGenerator random(7);
    TestResults results(randomResults(random));
    ResultTrees trees(results); // hides the results of severity 4

    for (int step = 0; step < 200; ++step) {
        const int number = random.bounded(int(results.all.size()));
        // The tags are also written to the source, so the fresh load further down starts from the
        // final state.
        const int tags = results.all[number].tags = random.bounded(16);
        for (auto& [view, shown] : trees.views) {
            // The null next to the key must not disturb the counts. Each view is told in turn
            // although they share one dictionary, which must still count the result once.
            shown.model.markViewed({trees.measData[number].measIndex(), nullptr}, tags & MEAS_TAG_VIEWED);
            shown.model.markReported(trees.measData[number].measIndex(), tags & MEAS_TAG_REPORTED);
            // Switching halfway makes the counts survive a rebuilt classification: 101 steps come
            // before it and 99 after.
            if (step == 100)
                shown.toggleAll();
        }
    }

    ResultTrees fresh(results);
    for (auto& [view, shown] : trees.views) {
        // The fresh trees were filtered on construction. They need the same toggle as the old ones
        // and another filter run before the texts can be compared.
        fresh[view].toggleAll();
        fresh[view].filter.invalidateFilterData();
        fresh[view].filter.applyFilter();
        EXPECT_EQ(shown.shownRows(), fresh[view].shownRows()) << "view " << int(view);
    }
    for (int category = 0; category < fresh.dictionary.categoryCount(); ++category) {
        EXPECT_EQ(trees.dictionary.categoryFlagsInfo(category)->summary(),
                  fresh.dictionary.categoryFlagsInfo(category)->summary());
    }
}

TEST(ResultProxy, TagsReachViewsThatWereNeverShown)
{
    TestResults results({{.first = {"pad", "A"}, .second = {"pad", "B"}}});
    // This constructor doesn't run the filter, so no view of `trees` has been shown when the tag
    // is set.
    ResultTrees trees(static_cast<MeasurementSource&>(results));
    DataModel nets(&results, &trees.dictionary);
    trees.add(results.record(0));
    nets.addMeasurement(ViewType::Net, results.record(0), trees.measData[0]);

    nets.markViewed(trees.measData[0].measIndex(), true);
    // The result lies in nets A and B, yet the dictionary counts it once. The second net's row has
    // to show it as viewed too.
    EXPECT_EQ(trees.dictionary.categoryFlagsInfo(0)->viewed(0), 1);
    EXPECT_EQ(nets.viewedCount(nets.index(1, 0)), 1);
}

class SmallTree : public testing::Test {
protected:
    SmallTree() { test::registerIcons(); }

    // Result 0 joins nets A and B, 1 is in A and already viewed, 2 is hidden because its severity
    // 4 exceeds the displayed 3, and 3 is alone in net C. The "%2 %3" in the category would be
    // replaced if its label went through further `arg` calls.
    TestResults results{{
        {.category = "Gap\n%2 %3", .first = {"pad", "A"}, .second = {"pad", "B"}},
        {.category = "Gap\n%2 %3", .first = {"pad", "A"}, .tags = MEAS_TAG_VIEWED},
        {.category = "Gap\n%2 %3", .severity = 4, .first = {"pad", "A"}},
        {.category = "No Issue", .first = {"pad", "C"}},
    }};
    std::optional<ResultTrees> trees;

    ShownModel& nets()
    {
        if (!trees)
            trees.emplace(results);
        return (*trees)[ViewType::Net];
    }
    // Needs the trees, so `nets()` has to be called first.
    meas_index_struc* key(int number) { return trees->measData[number].measIndex(); }
};

TEST_F(SmallTree, LabelsCountShownAndViewedResultsAndListsStayClosed)
{
    EXPECT_EQ(nets().shownRows(), "A (2 / 1)[Gap %2 %3 (2 / 1)], B (1 / 0)[Gap %2 %3 (1 / 0)], C (1 / 0)");

    // Position 0 under B is result 0, which A lists as well, so A goes from one viewed result to
    // two.
    nets().proxy.setViewedAt(nets().at({"B"}), 0, /*severity=*/0, /*layerId=*/1, true);
    nets().proxy.setViewedAt(nets().at({"C"}), 1, 0, 1, true); // there is no such result
    EXPECT_EQ(nets().shownRows(), "A (2 / 2)[Gap %2 %3 (2 / 2)], B (1 / 1)[Gap %2 %3 (1 / 1)], C (1 / 0)");
    EXPECT_EQ(trees->dictionary.categoryFlagsInfo(0)->viewed(0), 2);
}

TEST_F(SmallTree, CheckMarkTellsSomeReportedFromAll)
{
    // Icons have no equality operator, so their drawn pixels are compared.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    const auto mark = [&](const QString& net) { return nets().at({net}).data(Qt::DecorationRole); };
    EXPECT_FALSE(mark("A").isValid());

    // The order of keys matters. Result 0 is marked, then the hidden result 2 makes the call throw
    // before result 1 is reached. That leaves A partly reported, while B, whose only shown result
    // is 0, is fully reported.
    EXPECT_EQ(THROWN_STATUS(nets().proxy.setGroupReported(nets().at({"A"}), {key(0), key(2), key(1)}, true)),
              OVX_ERR_POINTER);
    EXPECT_EQ(picture(mark("A").value<QIcon>()), picture(ovx::icon("Check.png")));
    EXPECT_EQ(picture(mark("B").value<QIcon>()), picture(ovx::icon("Check All.png")));
    EXPECT_NE(picture(mark("A").value<QIcon>()), picture(mark("B").value<QIcon>()));

    const QModelIndex leaf = nets().proxy.findMeasurement(nets().at({"A"}), key(0));
    // The key must belong to the given row; a mismatch is refused.
    EXPECT_EQ(THROWN_STATUS(nets().proxy.setReported(leaf, key(1), false)), OVX_ERR_CHECK);
    nets().proxy.setReported(leaf, key(0), false);
    EXPECT_FALSE(mark("B").isValid());
}

TEST_F(SmallTree, RangeIncludesBothEndsAndWalksNeedARow)
{
    const ResViewProxyModel& proxy = nets().proxy;
    QList<meas_index_struc*> keys;
    // The first range starts after its end and adds nothing. The second adds position 1, and the
    // third adds both results although its end lies past the list.
    proxy.collectMeasIndexesInRange(nets().at({"A"}), 1, 0, &keys);
    proxy.collectMeasIndexesInRange(nets().at({"A"}), 1, 1, &keys);
    proxy.collectMeasIndexesInRange(nets().at({"A"}), 0, 2, &keys);
    EXPECT_THAT(keys, ElementsAre(key(1), key(0), key(1)));

    meas_index_struc out;
    EXPECT_EQ(THROWN_STATUS(proxy.collectMeasIndexes({}, &keys)), OVX_ERR_CHECK);
    EXPECT_EQ(THROWN_STATUS(proxy.measIndexAt(nets().at({"A"}), -1, &out)), OVX_ERR_CHECK);
    EXPECT_EQ(THROWN_STATUS(proxy.findMeasurement(nets().at({"A"}), nullptr)), OVX_ERR_POINTER);
    EXPECT_EQ(THROWN_STATUS(ResViewProxyModel().leafCount({})), OVX_ERR_POINTER);
}

TEST_F(SmallTree, ViewAndWalksNeverMapAListOfResults)
{
    struct WatchedFilter : ResViewSortFilterProxyModel {
        bool filterAcceptsRow(int row, const QModelIndex& parent) const override
        {
            // Qt asks this for the rows of a parent when it maps them, so a mapped list of results
            // fails here.
            EXPECT_FALSE(dataModel().item(parent)->listsResults());
            return ResViewSortFilterProxyModel::filterAcceptsRow(row, parent);
        }
    } filter;
    filter.setDataModel(&nets().model);
    nets().proxy.setModel(&filter);
    QTreeView view;
    view.setModel(&nets().proxy);
    view.sortByColumn(0, Qt::DescendingOrder);
    view.expandAll();
    view.setCurrentIndex(nets().at({"A", "Gap\n%2 %3"}));
    filter.applyFilter();
    // Grabbing forces the layout and painting that a visible view would do.
    view.grab();

    // Descending order puts C first, then B, then A. Result 0 shows up under both of its nets.
    EXPECT_THAT(nets().numbers(), ElementsAre(3, 0, 0, 1));
    nets().proxy.setViewedAt(view.currentIndex(), 1, 0, 1, false);
    nets().proxy.setGroupReported(view.currentIndex(), {key(0)}, true);
}

TEST_F(SmallTree, TogglingKeepsTheCategoryAndDropsTheRowsBelowIt)
{
    // Persistent indexes follow changes of the model, so they tell whether a row was kept or
    // removed.
    const QPersistentModelIndex category = nets().at({"A", "Gap\n%2 %3"});
    const QPersistentModelIndex leaf = nets().proxy.index(1, 0, category);
    nets().proxy.toggleFeatureClassification(category);
    EXPECT_FALSE(leaf.isValid());
    // Result 0 has two features and result 1 just one, hence the two groups.
    EXPECT_EQ(nets().shownRows(category), "L1 (2 / 1)[pad - pad (1 / 0), pad (1 / 1)]");
}

} // namespace
