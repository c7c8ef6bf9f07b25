/*
 * Files small in-memory results into trees and compares the nodes, filtering, sorting, weights and
 * descriptions with expected texts. TestResults holds the input, ResultTrees files it by view
 * type, and each ShownModel joins a source model, a filter and the proxy whose rows are checked.
 * In the expected texts a node's children follow its name in brackets, and the bare numbers are
 * positions in the input. After a filter setting changes, applyFilter has to run before the rows
 * are read again.
 */
#include "ovx/data/ovx_aaman.h"
#include "tests/data/result_trees.h"

#include <QAbstractItemModelTester>

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

// Covers two different entities, the same entity on both sides, an empty entity name, a second
// feature alone and no feature at all. Fields left out count as category Gap, layer 1 and severity
// 0, and the expected texts rely on that. Tests refer to these results by position, so inserting
// one in the middle renumbers the expectations.
const std::vector<TestResult> everyShape = {
    {.first = {"pad", "A"}, .second = {"via", "B"}},
    {.layer = 2, .severity = 2, .first = {"pad", "A"}, .second = {"pad", "A"}},
    {.first = {"pad", ""}, .second = {"via", "B"}},
    {.category = "No Issue", .severity = 1, .second = {"via", "C"}},
    {.category = "No Issue", .severity = 3},
};

TEST(ResultTree, EachViewTypeFilesResultsUnderItsOwnPath)
{
    TestResults results(everyShape);
    ResultTrees trees(results);
    // Result 1 has A on both sides and is therefore listed twice under A. Result 2 has an empty
    // first name and appears under B alone, and result 4, which has no feature, goes under None.
    const QString entityFlat = "A[Gap[0, 1, 1]], B[Gap[0, 2]], C[No Issue[3]], None[No Issue[4]]";
    const QString entityClassified = "A[Gap[L1[pad - via[0]], L2[pad - pad[1, 1]]]], B[Gap[L1[pad - via[0, 2]]]], "
                                     "C[No Issue[L1[via[3]]]], None[No Issue[L1[None[4]]]]";
    // The two category views start out classified and toggle to flat lists, the reverse of the
    // others. CategoryToNet files a result once: result 0 touches A and B but stands under A,
    // while result 2 falls back to B because its first name is empty.
    const struct {
        ViewType view;
        QString atFirst;
        QString toggled;
    } cases[] = {
        {ViewType::Classic, "fab[Copper (fine)[Gap[0, 1, 2], No Issue[3, 4]]]",
         "fab[Copper (fine)[Gap[L1[pad - via[0, 2]], L2[pad - pad[1]]], No Issue[L1[via[3], None[4]]]]]"},
        {ViewType::Package, entityFlat, entityClassified},
        {ViewType::RefDes, entityFlat, entityClassified},
        {ViewType::Net, entityFlat, entityClassified},
        {ViewType::CompType, entityFlat, entityClassified},
        {ViewType::PartNumber, entityFlat, entityClassified},
        {ViewType::Padstack, "pad[Gap[0, 1, 1, 2]], via[Gap[0, 2], No Issue[3]], None[No Issue[4]]",
         "pad[Gap[L1[0, 2], L2[1, 1]]], via[Gap[L1[0, 2]], No Issue[L1[3]]], None[No Issue[L1[4]]]"},
        {ViewType::CategoryToAction,
         "Gap[fine (Copper)[L1[pad - via[0, 2]], L2[pad - pad[1]]]], No Issue[fine (Copper)[L1[via[3], None[4]]]]",
         "Gap[0, 1, 2], No Issue[3, 4]"},
        {ViewType::CategoryToNet,
         "Gap[A[L1[pad - via[0]], L2[pad - pad[1]]], B[L1[pad - via[2]]]], No Issue[C[L1[via[3]]], [L1[None[4]]]]",
         "Gap[0, 1, 2], No Issue[3, 4]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.view));
        ShownModel& shown = trees[c.view];
        // The third round checks that toggling twice restores the first state. The testers live
        // until the end of a round, so they also watch the model and the filter while toggleAll
        // changes them.
        for (const QString& expected : {c.atFirst, c.toggled, c.atFirst}) {
            const QAbstractItemModelTester modelTester(&shown.model,
                                                       QAbstractItemModelTester::FailureReportingMode::Warning);
            const QAbstractItemModelTester filterTester(&shown.filter,
                                                        QAbstractItemModelTester::FailureReportingMode::Warning);
            EXPECT_EQ(shown.allLevels(), expected);
            shown.toggleAll();
        }
    }
    // Results 0 and 2 are the Gap results of severity 0. Nine views file them, so counting in each
    // view would give 18.
    EXPECT_EQ(trees.dictionary.categoryFlagsInfo(0)->total(0), 2) << "counted by one view only";
}

TEST(ResultTree, FeaturesThatShareTheirFirstNameAreToldApartByTheSecond)
{
    // The loader hands over the same text for every result on a feature.
    const QString track = "track_500";
    // Results 0 and 2 agree in both names and must meet in one node. Result 1 differs only in the
    // second name, and result 3 has no second feature and needs a node of its own.
    TestResults results({
        {.first = {track}, .second = {"track_400"}},
        {.first = {track}, .second = {"track_300"}},
        {.first = {track}, .second = {"track_400"}},
        {.first = {track}},
    });
    ResultTrees trees(results);
    ShownModel& classic = trees[ViewType::Classic];
    classic.toggleAll();
    EXPECT_EQ(classic.allLevels(),
              "fab[Copper (fine)[Gap[L1[track_500 - track_400[0, 2], track_500 - track_300[1], track_500[3]]]]]");
}

TEST(ResultTree, AnEntityViewThatWasNeverShownHasItsNamesListed)
{
    TestResults results(everyShape);
    // The cast selects the constructor that takes a MeasurementSource; the records are then added
    // one by one, so the names can be checked between additions.
    ResultTrees trees(static_cast<MeasurementSource&>(results));
    for (int number = 0; number < 3; ++number)
        trees.add(results.record(number));
    // The names are requested before the Package view is first used, so they cannot depend on that
    // view having been shown. Three results give two names, since result 1 repeats A and the empty
    // name in result 2 is not listed.
    const QStringList* packages = trees.dictionary.itemNames(ItemDataType::Package);
    EXPECT_THAT(*packages, ElementsAre("A", "B"));

    trees.add(results.record(3));
    trees.add(results.record(4));
    EXPECT_THAT(*trees.dictionary.itemNames(ItemDataType::Package), ElementsAre("A", "B", "C", "None"));
    ShownModel& shown = trees[ViewType::Package];
    shown.filter.applyFilter();
    EXPECT_EQ(shown.allLevels(), "A[Gap[0, 1, 1]], B[Gap[0, 2]], C[No Issue[3]], None[No Issue[4]]");
    // Reads through the pointer obtained before the last two results were added, so the list has
    // to grow in place rather than be replaced.
    EXPECT_THAT(*packages, ElementsAre("A", "B", "C", "None"));
}

TEST(ResultTree, ManyChildrenAndLateResultsFindTheirNodes)
{
    std::vector<TestResult> many;
    // Net n receives results n and n + 100, so net 7 ends up with 7 and 107.
    for (int i = 0; i < 200; ++i)
        many.push_back({.first = {"pad", QString::number(i % 100)}});
    TestResults results(many);
    ResultTrees trees(results);
    ShownModel& nets = trees[ViewType::Net];
    EXPECT_EQ(nets.proxy.rowCount(), 100);

    // Only this node is classified by layer. A result that arrives afterwards must still find its
    // place below it, under a layer that had no node yet.
    nets.proxy.toggleFeatureClassification(nets.at({"7", "Gap"}));
    // The result has to be in the list before record(200) can read it.
    results.all.push_back({.layer = 2, .first = {"pad", "7"}});
    trees.add(results.record(200));
    nets.filter.applyFilter();
    EXPECT_EQ(nets.allLevels(nets.at({"7"})), "Gap[L1[pad[7, 107]], L2[pad[200]]]");
}

TEST(ResultTree, AResultOnNoLayerTakesNoLaterLayersId)
{
    // Layer -1 gets a node with an empty name. Layer 1 comes after it and must open its own node
    // instead of ending up in the unnamed one.
    TestResults results({{.layer = 5}, {.layer = -1}, {.layer = 1}});
    ResultTrees trees(results);
    EXPECT_EQ(trees[ViewType::CategoryToAction].allLevels(), "Gap[fine (Copper)[L5[None[0]], [None[1]], L1[None[2]]]]");
}

TEST(ResultTree, EachFilterKeepsItsResults)
{
    // The default filter hides result 4, which is solved, and result 5, whose severity 4 is beyond
    // the limit. That is why the first case below expects 0 to 3.
    TestResults results({
        {.first = {"pad", "/PWR/VCC"}, .tags = MEAS_TAG_VIEWED, .location = {10, 10}},
        {.layer = 2,
         .severity = 1,
         .second = {"pad", "D[0]"},
         .tags = MEAS_TAG_VIEWED | MEAS_TAG_REPORTED,
         .old = true,
         .location = {20, 30}},
        {.layer = -1, .severity = 3, .first = {"via", "Größe"}, .tags = MEAS_TAG_TO_BE_FIXED, .location = {21, 30}},
        {.tags = MEAS_TAG_IGNORED},
        {.solved = true},
        {.severity = 4},
    });
    using enum FlagFilterOptions;
    using Filter = ResViewSortFilterProxyModel;
    // Pairs a filter setting with the results it leaves. A result on layer -1 passes a layer list
    // unless that list is empty. Area edges are inclusive and corners may be swapped: (20, 30) is
    // inside, (21, 30) is not. Name patterns ignore case, * also spans slashes, ? stands for one
    // character such as ß, and brackets are literal, so D[0] matches only itself.
    const std::pair<std::function<void(Filter&)>, QList<int>> cases[] = {
        {[](Filter&) {}, {0, 1, 2, 3}},
        {[](Filter& f) { f.setSeverity(1); }, {0, 1, 3}},
        {[](Filter& f) { f.setRevCmpMode(RevisionCompareMode::New); }, {0, 2, 3}},
        {[](Filter& f) { f.setRevCmpMode(RevisionCompareMode::Unsolved); }, {1}},
        {[](Filter& f) { f.setRevCmpMode(RevisionCompareMode::Solved); }, {4}},
        {[](Filter& f) { f.setLayerFilter({2}); }, {1, 2}},
        {[](Filter& f) { f.setLayerFilter({}); }, {}},
        {[](Filter& f) { f.setArea(10, 10, 20, 30); }, {0, 1}},
        {[](Filter& f) { f.setArea(20, 30, 10, 10); }, {0, 1}},
        {[](Filter& f) { f.setArea(0, -1, -1, 0); }, {0, 1, 2, 3}},
        {[](Filter& f) { f.setFlags(Set, NoFilter, NotSet, NoFilter); }, {0}},
        {[](Filter& f) { f.setFlags(NoFilter, Set, NoFilter, NoFilter); }, {2}},
        {[](Filter& f) { f.setFlags(NoFilter, NoFilter, NoFilter, Set); }, {3}},
        {[](Filter& f) { f.setEntityFilter(ItemDataType::Net, "*vcc"); }, {0}},
        {[](Filter& f) { f.setEntityFilter(ItemDataType::Net, "D[0]"); }, {1}},
        {[](Filter& f) { f.setEntityFilter(ItemDataType::Net, "GRÖ?E"); }, {2}},
        {[](Filter& f) { f.setEntityFilter(ItemDataType::Padstack, "pad"); }, {0, 1}},
        {[](Filter& f) { f.setEntityFilter(ItemDataType::Net, ""); }, {0, 1, 2, 3}},
        {[](Filter& f) {
             // The layer list set here outlasts setFilterData, whose layerIds do not replace it:
             // result 1 on layer 2 stays hidden. Severity 4 lets result 5 in, and NotSet drops the
             // ignored result 3.
             f.setLayerFilter({1});
             f.setFilterData({.severity = 4, .layerIds = {2}, .area = {}, .ignoredOption = NotSet},
                             OrderType::ByWeight);
         },
         {0, 2, 5}},
    };
    for (const auto& [set, expected] : cases) {
        // Fresh trees for each case keep one case's filter settings from leaking into the next.
        ResultTrees trees(results);
        for (auto& [view, shown] : trees.views) {
            set(shown.filter);
            shown.filter.applyFilter();
            // Views group results differently, so only the set of numbers is compared, not their
            // order.
            EXPECT_THAT(shown.numbers(), UnorderedElementsAreArray(expected)) << "view " << int(view);
            EXPECT_EQ(shown.proxy.leafCount({}), expected.size());
        }
    }
}

TEST(ResultTree, FiltersOnlyWhenSomethingChangedOrTheTreeWasCleared)
{
    TestResults results({{}, {.severity = 4}});
    ResultTrees trees(results);
    ShownModel& shown = trees[ViewType::Classic];
    // Kept as a plain number, because the node itself is gone once the model has been cleared.
    const int firstKey = shown.proxy.nodeKey(shown.at({"fab"}));

    // Severity 3 is already the limit and the order does not decide which results pass, so
    // applyFilter must not question the source again.
    results.filterQuestions = 0;
    shown.filter.setSeverity(3);
    shown.filter.setOrder(OrderType::Alphabetically);
    shown.filter.applyFilter();
    EXPECT_EQ(results.filterQuestions, 0);

    // No filter setting changes from here on, yet the refilled tree has to be filtered again.
    // Otherwise result 1 with severity 4 would show up.
    shown.model.clear();
    for (const int number : {0, 1}) {
        const MeasurementRecord record = results.record(number);
        shown.model.addMeasurement(ViewType::Classic, record, trees.measData.emplace_back(record));
    }
    shown.filter.applyFilter();
    EXPECT_THAT(shown.numbers(), ElementsAre(0));
    // Keys are not reused after a clear, so a key remembered from the old tree cannot match a node
    // of the new one.
    EXPECT_GT(shown.proxy.nodeKey(shown.at({"fab"})), firstKey);
}

// A plain QSortFilterProxyModel sorting the key texts serves as the reference. Text order is not
// numeric order: "-20 b" sorts above " 50 b" because a space precedes a minus sign.
TEST(ResultTree, OrdersRowsAsTheirSortKeysDo)
{
    std::vector<TestResult> categories;
    for (const int weight : {7, 100, -1, 50, 1000, 0, -20}) {
        // Labels repeat every 5 entries and suffixes every 7, so all 35 names differ and no tie
        // leaves the order open. The first entry is built while the list is empty, which makes it
        // b0 with weight 7.
        for (const QString label : {"b", "B", "a b", "a", "é"})
            categories.push_back({.category = label + QString::number(categories.size() % 7), .weight = weight});
    }
    TestResults results(categories);
    ResultTrees trees(results);
    ShownModel& shown = trees[ViewType::CategoryToAction];
    EXPECT_EQ(shown.at({"b0"}).data(DataModel::SortKeyRole), "  7 b0");

    QSortFilterProxyModel byText;
    byText.setSourceModel(&shown.model);
    byText.setSortRole(DataModel::SortKeyRole);
    for (const auto& [order, direction] :
         {std::pair{OrderType::ByWeight, Qt::DescendingOrder}, {OrderType::Alphabetically, Qt::AscendingOrder}}) {
        shown.filter.setOrder(order);
        shown.proxy.sort(0, direction);
        byText.sort(0, direction);
        // Both proxies must show every category, or the comparison by row would miss some or run
        // past the end.
        ASSERT_EQ(shown.proxy.rowCount(), int(categories.size()));
        for (int row = 0; row < byText.rowCount(); ++row)
            EXPECT_EQ(shown.proxy.displayText(shown.proxy.index(row, 0)).toString(),
                      byText.index(row, 0).data().toString());
    }
}

TEST(ResultTree, NodesWeighAsMuchAsTheirHeaviestCategory)
{
    // Net A carries both categories and takes the larger weight, 90. Net B has only Ring and takes
    // 20.
    TestResults results({{.weight = 90, .first = {"pad", "A"}},
                         {.category = "Ring", .weight = 20, .first = {"pad", "A"}, .second = {"pad", "B"}}});
    ResultTrees trees(results);
    ShownModel& nets = trees[ViewType::Net];
    const auto key = [&](const QStringList& path) { return nets.at(path).data(DataModel::SortKeyRole).toString(); };
    EXPECT_EQ(key({"A"}), " 90 A");
    EXPECT_EQ(key({"B"}), " 20 B");

    QByteArray file;
    // The definitions are encrypted before they are written, and load then reads them in that
    // form.
    qor__crypt_encrypt_buffer("<AssessmentAreas><Etch><PartialAction name='copper'><Categories weight='30'>"
                              "<Category name='gap'/></Categories></PartialAction></Etch></AssessmentAreas>",
                              &file);
    test::writeFile(test::scratchPath("areas"), file);
    AaManager definitions;
    ASSERT_TRUE(definitions.load(test::scratchPath("areas")));
    // The definitions give gap 30 and do not mention Ring, which drops to -1. Net A becomes 30,
    // while net B, with nothing but Ring, stops at 0 instead of going negative.
    nets.model.updateWeights(&definitions, AssessmentArea::Etch);
    EXPECT_EQ(key({"A"}), " 30 A");
    EXPECT_EQ(key({"B"}), "  0 B");
    EXPECT_EQ(key({"B", "Ring"}), " -1 Ring");
}

TEST(ResultTree, RowsDescribeThemselvesForDetailsAndReport)
{
    TestResults results({{.layer = 9, .first = {"pad", "A"}}, {.category = "fine (all)", .severity = 2}});
    ResultTrees trees(results);
    ShownModel& shown = trees[ViewType::Classic];
    shown.toggleAll();
    const auto describe = [&](const QModelIndex& row) {
        QStringList parts{row.data(DataModel::ToolTipRole).toString(),
                          row.data(DataModel::CategoryPathRole).toString()};
        // Some rows have no report item, such as the checklist, and their description ends after
        // the first two parts.
        if (const std::unique_ptr<RepItemData> item = shown.proxy.createRepItemData(row))
            parts << item->tag() << item->attributes()->attrValueByName("name")
                  << item->attributes()->attrValueByName("type");
        return parts.join('|');
    };
    const QModelIndex checklist = shown.at({"fab"});
    const QModelIndex layer = shown.at({"fab", "Copper (fine)", "Gap", "comp_+_top"});
    const QModelIndex leaf = shown.proxy.findMeasurement(layer, trees.measData[0].measIndex());

    EXPECT_EQ(describe(checklist), "Checklist: fab|fab");
    EXPECT_EQ(describe(layer), "Layer: comp_+_top|Gap / comp_+_top|Level|Top Components|Layer");
    // The double dash in the name is a separator followed by the value -1. The text ends in a bar
    // because the type is empty.
    EXPECT_EQ(describe(leaf),
              "Measurement: Measurement 12, 3, 0, -1|Gap / comp_+_top / pad|Measurement|12-3-0--1-9-0|");
    EXPECT_EQ(shown.at({"fab", "Copper (fine)", "fine (all)"}).data(DataModel::CategoryPathRole), "Copper (fine)");
    EXPECT_EQ(leaf.data(DataModel::CategoryInnerNameRole), "copper\nx:Gap;\nfine");
    EXPECT_TRUE(shown.proxy.showsCategoryDetails(layer));
    EXPECT_FALSE(shown.proxy.showsCategoryDetails(checklist));

    // Hides result 1, whose severity is 2, so the check on the whole checklist can tell whether
    // hidden results are included.
    shown.filter.setSeverity(0);
    shown.filter.applyFilter();
    QHash<int, int> worst;
    // The row is looked up again because a model index should not be kept across a change of the
    // filter. The hash is not emptied between the two calls, so the second adds layer 1 to the
    // entry for layer 9.
    shown.proxy.collectLayerSeverities(shown.at({"fab", "Copper (fine)", "Gap", "comp_+_top"}), &worst);
    EXPECT_EQ(worst, (QHash<int, int>{{9, 0}}));
    shown.proxy.collectLayerSeverities(shown.at({"fab"}), &worst);
    EXPECT_EQ(worst, (QHash<int, int>{{9, 0}, {1, 2}})) << "hidden results count too";
}

} // namespace
