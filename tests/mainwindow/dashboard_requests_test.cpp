// What the dashboard asks of the host, and what it makes of answers that our own host never gives.

#include "host/utility.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/mainwindow/ovx_registry.h"
#include "tests/mainwindow/browsing.h"

#include <QtWidgets>

namespace {

class WatchedWindow : public Resview {
public:
    using Resview::Resview;

    int getActionCategories(const QString& checklist, int actionIndex, QString& actionText,
                            QList<categoryInfo>& categories, int* numMeas) override
    {
        // The exception comes before the base class is asked, so the caller's text, categories and
        // count stay as they were passed in. The default of -1 matches no index from 0 up.
        if (actionIndex == failingAction)
            throw InternalException(QOR_ERR_READ);
        const int status = Resview::getActionCategories(checklist, actionIndex, actionText, categories, numMeas);
        // Only the list is cut; status and count stay as the base class gave them. A result of
        // category 1 then names an entry that the list no longer has. On an empty list, resize(1)
        // would add a blank category instead.
        if (firstCategoryOnly)
            categories.resize(1);
        return status;
    }

    // A viewer is busy once for each time that it filters and expands its tree.
    void increaseBusy() override
    {
        ++refreshes;
        Resview::increaseBusy();
    }

    int failingAction = -1;
    bool firstCategoryOnly = false;
    int refreshes = 0;
};

struct DashboardRequests : Browsing {
    DashboardRequests()
    {
        int editor = -1;
        edt__gpage_show_stp(step->id, /*hidden=*/true, &editor);
        const host::Checklist& checklist = sampleJob.checklist(sample::fabricationChecklist);
        // The window gets this one checklist, so an action index such as failingAction = 1 names a
        // single action.
        const ChecklistSpec spec{checklist.id, checklist.name, checklist.name, int(checklist.actions.size()), true};
        watched =
            new WatchedWindow(step->id, QList{spec}, EBoardView::NormalView, false, false, QOR_UNITS_MIL, Qt::Widget);
        InstanceRegistry::instance().take(step->id, watched);
        adopt(*watched);
        watched->open("Summary");
    }

    int refreshesFor(const std::function<void()>& move) const
    {
        // Reset first, so that refreshes of earlier moves and of the opening do not count towards
        // this one.
        watched->refreshes = 0;
        move();
        return watched->refreshes;
    }

    WatchedWindow* watched; ///< the host closes and deletes it like any other
};

TEST_F(DashboardRequests, ResultsOfAnUnknownCategoryAreSkippedAndLogged)
{
    watched->firstCategoryOnly = true;
    watched->loadAllResults();
    browse("Etch");
    // With one category left to each action, index 0 is the only one that the tree can still
    // place.
    EXPECT_EQ(treeResultSet(), areaResults([](const JobResult& result) { return result.key.category_ind == 0; }));
    EXPECT_FALSE(treeResults().isEmpty());
    EXPECT_EQ(test::log().count("copper_spacing: the action has no category 1\n"), 1);
}

TEST_F(DashboardRequests, AFailedLoadLeavesEmptyPagesThatTheNextOneFills)
{
    openTab("Etch");
    clickRow(largestLeaf());
    click("actionNext");
    // Action 0 still answers, so a load that goes through the actions from 0 up breaks off
    // partway, with a row and a result in hand from before.
    watched->failingAction = 1;
    EXPECT_THROW(watched->loadAllResults(), InternalException);

    // These moves find pages without results; they must neither throw nor bring old rows back.
    dashboard().nextResult();
    dashboard().refilter(true);
    choose("viewComboBox", "Net");
    choose("orderComboBox", "Alphabetically");
    browse("Mechanical");
    openTab("Etch");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(dashboard().currentMeasIndex(), nullptr);

    watched->failingAction = -1;
    watched->loadAllResults();
    choose("severityComboBox", 3);
    EXPECT_EQ(treeResultSet(), areaResults());
}

TEST_F(DashboardRequests, OneMoveRefreshesOneTreeAtMostOnce)
{
    EXPECT_EQ(refreshesFor([&] { openTab("Etch"); }), 1);
    EXPECT_EQ(refreshesFor([&] { choose("viewComboBox", "Net"); }), 1);
    EXPECT_EQ(refreshesFor([&] { choose("severityComboBox", 3); }), 1);
    // Choosing an entity type has no effect on the tree while that type has no pattern; the first
    // letter typed below does.
    EXPECT_EQ(refreshesFor([&] { choose("filterComboBox", "Net"); }), 0);
    EXPECT_EQ(refreshesFor([&] { QTest::keyClicks(&find("filterValueComboBox"), "G"); }), 1);
    EXPECT_EQ(refreshesFor([&] { filterByFlag("viewedFilterItem", 1); }), 1);
    EXPECT_EQ(refreshesFor([&] { click("clearFilterToolButton"); }), 1);
    EXPECT_EQ(refreshesFor([&] { trigger("actionFilterOutAllLayers"); }), 1);
    EXPECT_EQ(refreshesFor([&] { openTab("Mechanical"); }), 1);
    EXPECT_EQ(refreshesFor([&] { openTab("Etch"); }), 1);
    // Mechanical has not changed since it was last on screen, so it comes back as it was. Etch was
    // left with its layers filtered out, which a change of tabs undoes, hence its refresh above.
    EXPECT_EQ(refreshesFor([&] { openTab("Mechanical"); }), 0);
    clickRow(largestLeaf());
    EXPECT_EQ(refreshesFor([&] { click("actionNext"); }), 0);
    // The load itself is busy once.
    EXPECT_EQ(refreshesFor([&] { watched->loadAllResults(); }), 2);
}

} // namespace
