/*
 * Tags results through the buttons and through the window's group calls, then checks the job's
 * states, the buttons and the displayed statistics. Saved tags are read back from a reopened job,
 * and statistics that were updated step by step are compared with those after a complete reload.
 */
#include "ovx/browser/ovx_ovxdb.h"
#include "tests/mainwindow/window_test.h"

#include <QTreeView>

namespace {

/// All that shows how much has been viewed.
struct Statistics {
    QStringList treeLabels;
    QImage layerTable;
    QImage summary;
};

struct Tags : WindowTest {
    Statistics viewedStatistics() const
    {
        Statistics seen;
        // The same tab and category are chosen for every snapshot, so differences come from the
        // counts and not from the selection.
        openTab("Etch");
        selectCategory();
        // indexBelow() walks the rows as displayed, so children of a collapsed row are not
        // included.
        for (QModelIndex each = tree().model()->index(0, 0); each.isValid(); each = tree().indexBelow(each))
            seen.treeLabels << each.data().toString();
        seen.layerTable = find("layerStackupWidget").grab().toImage();
        // The Summary tab stays open afterwards, so a caller that goes on tagging must return to
        // its own tab.
        openTab("Summary");
        seen.summary = find("selectAAWidget").grab().toImage();
        return seen;
    }
};

TEST_F(Tags, AResultShownIsViewedAndItsTagsSurviveSaving)
{
    openOnCategory();
    trigger("actionIgnore_Result");
    EXPECT_EQ(tagged(MEAS_TAG_IGNORED), 0) << "No result is current yet";

    // Leaves one result for each tag: the first is viewed and to be fixed, the second is ignored.
    // Showing the second marks it viewed too, and actionSetViewed takes that back.
    click("actionFirst");
    click("actionTo_be_Fixed");
    click("actionNext");
    EXPECT_FALSE(action("actionTo_be_Fixed").isChecked());
    click("actionIgnore_Result");
    click("actionSetViewed");
    click("actionToggle_Units"); // shows the result again, which does not count as viewing it
    trigger("actionSave_Report");

    close();
    sampleJob.reopen();
    for (const meas_tag_enum tag : {MEAS_TAG_VIEWED, MEAS_TAG_TO_BE_FIXED, MEAS_TAG_IGNORED})
        EXPECT_EQ(tagged(tag), 1) << tag;
    openOnCategory();
    click("actionFirst");
    EXPECT_TRUE(action("actionTo_be_Fixed").isChecked());
    EXPECT_FALSE(action("actionIgnore_Result").isChecked());
}

TEST_F(Tags, AFailedSaveIsShownAndKeepsTheChangesPending)
{
    openOnCategory();
    // Showing the result marks it viewed, which gives the save something to write.
    click("actionFirst");
    host::failOnce("saveJob", QOR_ERR_WRITE);
    test::answerBox("could not be written");
    trigger("actionSave_Report");
    EXPECT_TRUE(host::hasUnsavedChanges(sampleJob.job()));
}

TEST_F(Tags, AGroupsTagsReachEveryResultAndTheButtonsOfTheCurrentOne)
{
    openOnCategory();
    click("actionFirst");
    MeasKeys shown;
    ASSERT_TRUE(dashboard().shownMeasurements(&shown));

    window().setToBeFixedTag(true);
    // The count covers the whole step, so equality means that the group was tagged completely and
    // nothing outside it.
    EXPECT_EQ(tagged(MEAS_TAG_TO_BE_FIXED), shown.size());
    EXPECT_TRUE(action("actionTo_be_Fixed").isChecked());
    window().setIgnoredTag(true);
    EXPECT_EQ(tagged(MEAS_TAG_IGNORED), shown.size());
}

TEST_F(Tags, AfterAnyTaggingTheStatisticsAreThoseOfAFreshLoad)
{
    const std::function<void()> sequences[] = {
        [&] {
            // Some results are viewed already, and none is current.
            click("actionFirst");
            click("actionNext");
            selectCategory();
            window().setViewedTag(true);
            // Repeated on purpose: results that are viewed already must not be counted a second
            // time.
            window().setViewedTag(true);
        },
        [&] {
            window().setViewedTag(false);
            click("actionLast");
            click("actionSetViewed");
            // Meets results that are already unviewed, which must not lower the counts again. The
            // click that follows leaves one viewed.
            window().setViewedTag(false);
            click("actionFirst");
        },
    };
    open();
    Statistics fresh = viewedStatistics();
    for (const auto& sequence : sequences) {
        openTab("Etch");
        selectCategory();
        sequence();

        const Statistics counted = viewedStatistics();
        // The sequence must have changed something, or the comparisons with the reload would prove
        // nothing.
        EXPECT_NE(counted.summary, fresh.summary);
        window().reloadAllResults();
        // Also serves as the starting point that the next sequence has to differ from.
        fresh = viewedStatistics();
        EXPECT_EQ(counted.treeLabels, fresh.treeLabels);
        EXPECT_EQ(counted.layerTable, fresh.layerTable);
        EXPECT_EQ(counted.summary, fresh.summary);
    }
}

} // namespace
