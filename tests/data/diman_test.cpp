/*
 * Checks how a DataItemManager assigns ids to names by item type, ranks the names in text order
 * and counts viewed results by category, level and layer. Callers either bring an id of their own
 * or pass -1 to have one chosen.
 */
#include "tests/data/result_trees.h"

using testing::ElementsAre;
using enum ItemDataType;

namespace {

TEST(Dictionary, GivesEachNameOneIdAroundThoseOfTheHost)
{
    DataItemManager names;
    // Id 1 is set by the caller, so the next chosen id is 2. Names are case-sensitive, and adding
    // a known name again returns its id. An empty or null net name is an entry too, with id 0,
    // while Measurement keeps no names and returns -1.
    EXPECT_EQ(names.addItem(Layer, 1, u"top"), 1);
    EXPECT_EQ(names.addItem(Layer, -1, u"Top"), 2);
    EXPECT_EQ(names.addItem(Layer, -1, u"top"), 1);
    EXPECT_EQ(names.addItem(Net, -1, u""), 0);
    EXPECT_EQ(names.addItem(Net, -1, {}), 0);
    EXPECT_EQ(names.addItem(Measurement, -1, u"x"), -1);

    // Outside checklists, an id cannot take a second name, nor a name a second id. The list
    // checked below shows that a refused call adds nothing. Reading id -1 throws, whereas an
    // unknown id such as 8 reads as an empty name.
    EXPECT_EQ(THROWN_STATUS(names.addItem(Layer, 1, u"bottom")), OVX_ERR_INTERNAL);
    EXPECT_EQ(THROWN_STATUS(names.addItem(Layer, 8, u"top")), OVX_ERR_INTERNAL);
    EXPECT_EQ(THROWN_STATUS(names.itemName(Layer, -1)), OVX_ERR_INTERNAL);
    EXPECT_THAT(*names.itemNames(Layer), ElementsAre("top", "Top"));
    EXPECT_EQ(names.itemName(Layer, 8), "");
    EXPECT_TRUE(names.itemNameIs(Layer, 2, u"Top"));
    EXPECT_FALSE(names.itemNameIs(Layer, -1, u"Top"));
}

TEST(Dictionary, ChecklistsMayChangeIdOrName)
{
    DataItemManager names;
    names.addItem(Checklist, 12, u"fab");
    // The name moves to id 40 and leaves id 12 without one.
    EXPECT_EQ(names.addItem(Checklist, 40, u"fab"), 40);
    EXPECT_EQ(names.itemName(Checklist, 12), "");

    EXPECT_EQ(names.addItem(Checklist, 40, u"renamed"), 40);
    EXPECT_EQ(names.addItem(Checklist, 12, u"fab"), 12);
    EXPECT_EQ(names.itemName(Checklist, 40), "renamed") << "its former name went to another checklist";

    EXPECT_EQ(names.addItem(Checklist, 40, u"fab"), 40);
    EXPECT_EQ(names.itemName(Checklist, 40), "fab");
    // No checklist is called renamed any more, but a name stays in the list once it was added.
    EXPECT_THAT(*names.itemNames(Checklist), ElementsAre("fab", "renamed"));
}

TEST(Dictionary, RanksNamesInTheOrderOfTheirTextsAlsoAfterLaterOnes)
{
    DataItemManager names;
    const auto expectRanksInTextOrder = [&](ItemDataType type) {
        // Chosen net ids start at 0, so a position in this list is also the id to rank.
        const QStringList& all = *names.itemNames(type);
        for (int left = 0; left < all.size(); ++left) {
            for (int right = 0; right < all.size(); ++right) {
                EXPECT_EQ(names.nameRank(type, left) < names.nameRank(type, right), all[left] < all[right])
                    << all[left].toStdString() << " and " << all[right].toStdString();
            }
        }
    };
    for (const char16_t* name : {u"b", u"B", u"a b"})
        names.addItem(Net, -1, name);
    expectRanksInTextOrder(Net);
    // These arrive after ranks were read and sort between and around the earlier names, so old
    // ranks cannot be kept.
    for (const char16_t* name : {u"é", u"a", u"c", u"A"})
        names.addItem(Net, -1, name);
    expectRanksInTextOrder(Net);
    // Seven nets use ids 0 to 6, so 7 is unknown.
    EXPECT_EQ(names.nameRank(Net, 7), -1);
    EXPECT_EQ(names.nameRank(Measurement, 0), -1);

    names.addItem(Checklist, 12, u"fab");
    names.addItem(Checklist, 3, u"assembly");
    EXPECT_GT(names.nameRank(Checklist, 12), names.nameRank(Checklist, 3));
    names.addItem(Checklist, 40, u"fab");
    EXPECT_EQ(names.nameRank(Checklist, 12), -1);
    EXPECT_GT(names.nameRank(Checklist, 40), names.nameRank(Checklist, 3));
}

TEST(Dictionary, CountsViewedResultsByCategoryLayerAndLevel)
{
    DataItemManager names;
    names.addItem(CategoryInnerName, -1, u"gap");
    names.countResult(1, 0, 5, true); // would leave a gap in the list
    for (const auto& [level, viewed] : {std::pair{1, true}, {1, false}, {2, false}, {2, false}, {3, true}})
        names.countResult(0, level, 5, viewed);
    names.countResult(0, 0, 6, false);
    names.adjustViewed(0, 2, 5, true);
    names.adjustViewed(0, 2, 7, true); // no result on that layer
    ASSERT_EQ(names.categoryCount(), 1);

    const CategoryFlagsInfo& gap = *names.categoryFlagsInfo("gap");
    // Level 2 on layer 5 has two results, and adjustViewed marked one as viewed. Levels 0 to 2
    // hold four results there with two viewed, hence 0.5. Level 0 has none on that layer, and its
    // ratio is 0 rather than a division by zero.
    EXPECT_EQ(gap.viewed(2), 1);
    EXPECT_FLOAT_EQ(gap.viewedRatio(5, 3), 1);
    EXPECT_FLOAT_EQ(gap.cumulativeViewedRatio(5, 2), 0.5);
    EXPECT_FLOAT_EQ(gap.cumulativeViewedRatio(5, 0), 0);
    EXPECT_EQ(gap.worstLevel(5), 1);
    EXPECT_EQ(THROWN_STATUS(names.categoryFlagsInfo("unknown")), OVX_ERR_INTERNAL);

    names.resetStatistics();
    // The reference stays usable after the reset. Counts vanish but the layers remain known, and a
    // lower level is worse, so 5 lies beyond the levels counted here.
    EXPECT_EQ(gap.summary(), FlagCounts());
    EXPECT_THAT(gap.layerIds(), ElementsAre(5, 6));
    EXPECT_EQ(gap.worstLevel(5), 5);
}

} // namespace
