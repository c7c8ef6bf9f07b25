/*
 * Checks how results are loaded into the dashboard: shares and tabs taken from an area file, the
 * tab shown first, missing data, cancelled and repeated loads, and the layout in different docks.
 * Loading keeps the test's own call busy, so duringLoad() queues a step beforehand that runs while
 * the progress dialog is up. expectNothingToBrowse() sends the dashboard its requests when no
 * results are on screen, and is used during a load as well as after one.
 */
#include "ovx/browser/ovx_aares.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "ovx/data/ovx_aaman.h"
#include "tests/mainwindow/browsing.h"

#include <QSignalSpy>
#include <QtWidgets>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QString userAreaFile()
{
    QString path;
    bool exists = false;
    // Whether the file exists is ignored, because the tests want the path in order to write it.
    qor__pendry_get_dir(QOR_LOCATION_USER, AaManager::fileName, &path, &exists);
    return path;
}

/// Does something to the progress dialog at the first chance that a user would have.
void duringLoad(const std::function<void(QProgressDialog&)>& act)
{
    // The function is copied into the lambda because the timer fires after duringLoad() has
    // returned, once the load processes events. Call this before starting the load; if no progress
    // dialog is visible by then, the test fails.
    QTimer::singleShot(0, [act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible())
                return act(*progress);
        }
        ADD_FAILURE() << "No progress dialog";
    });
}

struct ResultLoading : Browsing {
    /// Makes every request that the window has for the page on screen, which holds no results.
    void expectNothingToBrowse()
    {
        OvxDashboard& pane = dashboard();
        // The list works because these requests share one signature. Nothing is checked after each
        // call: the point is that they return without a current result.
        for (const auto request :
             {&OvxDashboard::firstResult, &OvxDashboard::previousResult, &OvxDashboard::nextResult,
              &OvxDashboard::lastResult, &OvxDashboard::redisplayMeasurement, &OvxDashboard::openShareListItem,
              &OvxDashboard::reapplyOrder, &OvxDashboard::refreshWeights, &OvxDashboard::clearDetails,
              &OvxDashboard::clearNetHighlights})
            (pane.*request)();
        pane.refilter(true);
        pane.setAreaFilter(0, -1, -1, 0);
        pane.updateViewedCount({}, true);
        MeasKeys shown;
        // With no results, the queries must say so plainly: false, a null index, an empty
        // selection and an empty path.
        EXPECT_FALSE(pane.shownMeasurements(&shown));
        EXPECT_EQ(pane.currentMeasIndex(), nullptr);
        EXPECT_THAT(pane.selection().results, testing::IsEmpty());
        EXPECT_EQ(pane.currentNodePath(), "");
    }
};

TEST_F(ResultLoading, TheSummarySharesOutTheWeightedRedAndYellowResultsByTheUsersAreaFile)
{
    QByteArray sealed;
    // The area file is stored encrypted, so the text is sealed before it is written. It weighs
    // copper_spacing at 10 but its track_to_track category at 90, and solder_joints at 30.
    qor__crypt_encrypt_buffer(R"(<aaOVXRoot><AssessmentAreas>
        <Etch><RegularAction name="copper_spacing" weight="10">
            <WeightOverwrite weight="90"><Category name="track_to_track"/></WeightOverwrite>
        </RegularAction></Etch>
        <Solder><RegularAction name="solder_joints" weight="30"/></Solder>
        </AssessmentAreas>
        <ExcludedChecklists><Checklist name="production"/><Checklist name="ASSEMBLY"/></ExcludedChecklists>
        </aaOVXRoot>)",
                              &sealed);
    test::writeFile(userAreaFile(), sealed);
    open();

    double etch = 0;
    double solder = 0;
    double other = 0;
    for (const JobResult& result : jobResults()) {
        // Only severities 0 and 1 count. Of the two excluded checklists, just production is left
        // out of the sum: the entry "ASSEMBLY" is expected to exclude nothing, as its capitals do
        // not match the checklist's name.
        if (result.state.severity > 1 || result.key.chkid == sampleJob.checklist("production").id)
            continue;
        if (result.action == "copper_spacing")
            etch += result.category == "track_to_track" ? 90 : 10;
        else if (result.action == "solder_joints")
            solder += 30;
        else
            other += 50;
    }
    // The product is positive only if all three sums are, so no area can match by being empty.
    ASSERT_GT(etch * solder * other, 0);
    // The share is the area's part of the weighted total. With sums of 90, 60 and 50 the total is
    // 200, which gives "Etch (45.0%)", "Solder (30.0%)" and "Other (25.0%)".
    const auto link = [&](const char* area, double weighted) {
        return QString::asprintf("%s (%.1f%%)", area, 100 * weighted / (etch + solder + other));
    };
    EXPECT_THAT(summaryTexts(), ElementsAre(link("Etch", etch), link("Solder", solder), link("Other", other)));
    EXPECT_THAT(tabTexts(), ElementsAre("Summary", "Etch", "Solder", "Other"));
    EXPECT_THAT(window().windowTitle(), Holds("<user folder>"));

    // Watches from before the click. Solder is the tab at index 2, and the later return to Summary
    // must add no second signal.
    const QSignalSpy tabChanges(&dashboard(), &OvxDashboard::tabChanged);
    QTest::mouseClick(find<QGraphicsView>("solderGraphicsView").viewport(), Qt::LeftButton);
    EXPECT_EQ(dashboard().currentAAResultViewer(), &find("solderAAWidget"));
    openTab("Summary");
    EXPECT_THAT(tabChanges, ElementsAre(QVariantList{2}));
}

TEST_F(ResultLoading, TheWindowOpensOnTheNamedTabOrElseOnTheSummary)
{
    // The odd capitals show that tab names are matched without regard to case. A tab that was
    // found leaves the status bar empty.
    open({.tab = "component PLACEMENT"});
    EXPECT_EQ(dashboard().currentAAResultViewer(), &find("componentAAWidget"));
    EXPECT_FALSE(treeResults().isEmpty());
    EXPECT_EQ(window().statusBar()->currentMessage(), "");

    // An empty name keeps the current tab, so a viewer remains. Layer Compare is a tab without a
    // result viewer, hence the null pointer and nothing to browse.
    dashboard().selectTab("");
    EXPECT_NE(dashboard().currentAAResultViewer(), nullptr);
    dashboard().selectTab("Layer Compare");
    EXPECT_EQ(dashboard().currentAAResultViewer(), nullptr);
    expectNothingToBrowse();

    close();
    open({.tab = "Etchh"});
    // An unknown name falls back to a page without a viewer and is told both in the status bar and
    // in the log, with the names that would have worked.
    EXPECT_EQ(dashboard().currentAAResultViewer(), nullptr);
    const QString told = "There is no tab \"Etchh\". The tabs are: Summary, Etch, Solder";
    EXPECT_THAT(window().statusBar()->currentMessage(), Holds(told));
    EXPECT_THAT(test::log(), Holds(told));
}

TEST_F(ResultLoading, AnUnreadableAreaFileIsNamedOnceAndTheNextLevelIsUsedInstead)
{
    test::writeFile(userAreaFile(), "not an area file");
    test::answerBox("cannot be read. It is left as it is.");
    open();
    // Exactly one box may have appeared, and it must name the file.
    EXPECT_THAT(test::boxTexts(), ElementsAre(Holds(userAreaFile())));
    EXPECT_THAT(tabTexts(), testing::Contains("Etch"));
    EXPECT_THAT(window().windowTitle(), testing::Not(Holds("<user folder>")));
    // The unreadable file must not be overwritten, so its content is compared in full.
    EXPECT_EQ(test::readFile(userAreaFile()), "not an area file");
}

TEST_F(ResultLoading, AStepWithoutChecklistsShowsEmptyPages)
{
    sampleJob.step().checklists.clear();
    open();
    // The weighted total is zero here, and the shares must still read 0.0% instead of the result
    // of a division by zero.
    EXPECT_THAT(summaryTexts(), testing::Each(Holds("(0.0%)")));
    browse("Etch");
    choose("viewComboBox", "Net");
    EXPECT_THAT(rows(), IsEmpty());
    expectNothingToBrowse();
}

TEST_F(ResultLoading, ACategoryWithoutDescriptionPictureOrThresholdsIsStillShown)
{
    // The test deletes pictures and empties the descriptions, so it works on an installation of
    // its own. All removals happen before open(), which loads the results.
    const QString installation = test::useOwnInstallation();
    QDir(installation + "/erfem/resources/icons/Categories").removeRecursively();
    bool latin1 = false;
    test::writeFile(qor__nls_categories_desc_path(&latin1), "");
    for (host::ChecklistAction& action : sampleJob.checklist(sample::fabricationChecklist).actions)
        std::ranges::fill(action.results.gradings, host::Grading());
    open();
    browse("Etch");

    clickRow(largestLeaf());
    // The text in the description box, followed by " (", must occur in the text of the selected
    // node: "Track to track" would match a node "Track to track (12)".
    EXPECT_THAT(tree().currentIndex().data().toString(),
                Holds(find<QPlainTextEdit>("detailsCategoryDescriptionPlainTextEdit").toPlainText() + " ("));
    clickBar(0);
    click("actionNext");
    EXPECT_THAT(find<QLineEdit>("measurementLineEdit").text(), Holds("1 of"));
}

TEST_F(ResultLoading, CancellingTheFirstLoadLeavesNoWindow)
{
    duringLoad([](QProgressDialog& progress) {
        EXPECT_EQ(progress.windowTitle(), "Loading DFM Analysis Results...");
        // The checklists are loaded from the last to the first: the host adds the netlist's when the window opens.
        EXPECT_EQ(progress.labelText(), "pendry_netlist - CAD Nets");
        QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton);
    });
    // Cancelling counts as success for the caller, as the return value is 0. The number -1 and the
    // exception from window() show that no window was kept.
    EXPECT_EQ(tryOpen(sampleJob.step()), 0);
    EXPECT_EQ(windowNumber, -1);
    EXPECT_THROW(window(), std::runtime_error);

    // A cancelled load must not get in the way of the next one.
    open({.tab = "Etch"});
    EXPECT_FALSE(treeResults().isEmpty());
}

TEST_F(ResultLoading, AReloadHasNoCancelButtonAndNoResultInHandWhileItRuns)
{
    open({.tab = "Etch"});
    // Selects a result first, so that the checks during the reload prove that it was let go.
    clickRow(largestLeaf());
    click("actionNext");

    duringLoad([&](QProgressDialog& progress) {
        EXPECT_EQ(progress.findChild<QPushButton*>(), nullptr);
        expectNothingToBrowse();
        // QProgressDialog treats closing as cancelling, so a reload can still be stopped without a
        // button. The pages then stay empty.
        progress.close();
    });
    test::answerBox("Result loading canceled");
    window().loadAllResults();
    EXPECT_THAT(rows(), IsEmpty());
    expectNothingToBrowse();
}

TEST_F(ResultLoading, ReloadsLeaveEverySignalConnectedOnceAndTheHistogramsMenuAsItWas)
{
    open({.tab = "Etch"});
    const QList<QAction*> menu = find("histogramGraphicsView").actions();
    const auto redisplays = [&] {
        clickRow(largestLeaf());
        click("actionNext");
        // Counts how often the details text changes for one tag and one change of units. A signal
        // connected twice after a reload would raise the count above the first measurement.
        const QSignalSpy shown(&find<QPlainTextEdit>("detailsInfoPlainTextEdit"), &QPlainTextEdit::textChanged);
        click("actionTo_be_Fixed");
        trigger("actionToggle_Units");
        return shown.size();
    };
    const qsizetype atFirst = redisplays();
    ASSERT_GT(atFirst, 0);
    const KeySet results = treeResultSet();

    for (int reload = 0; reload < 3; ++reload)
        window().loadAllResults();
    // The list is compared with the size of a set, so a result listed twice after the reloads
    // would show up as a difference.
    EXPECT_EQ(treeResults().size(), results.size());
    EXPECT_EQ(find("histogramGraphicsView").actions(), menu);
    EXPECT_EQ(redisplays(), atFirst);
}

TEST_F(ResultLoading, ThePagesFollowTheDockAndFitASmallScreen)
{
    open(sampleJob.revisionStep(), {.tab = "Solder"});
    const auto* tabs = dashboard().findChild<QTabWidget*>();
    const QWidget& bar = find("filterFrame");
    // Checks that the dashboard can shrink to the given width and that the visible controls of the
    // filter bar lie inside it at a usable size.
    const auto expectNothingSqueezed = [&](int width) {
        // The layout must have been applied before any geometry is read.
        settle();
        EXPECT_LE(dashboard().minimumSizeHint().width(), width);
        for (const QWidget* control : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible())
                continue;
            EXPECT_TRUE(bar.rect().contains(control->geometry())) << qPrintable(control->objectName());
            // A control needs its preferred width unless its maximum is lower: a hint of 120 with
            // a maximum of 80 requires 80.
            EXPECT_GE(control->width(), std::min(control->sizeHint().width(), control->maximumWidth()))
                << qPrintable(control->objectName());
        }
    };

    // At the side, space is narrow: the tabs stand on the left and the details lie below the
    // results.
    window().addDockWidget(Qt::LeftDockWidgetArea, &find<QDockWidget>("resultsDockWidget"));
    expectNothingSqueezed(400);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::West);
    EXPECT_LT(find("resViewFrame").geometry().bottom(), find("resDetailFrame").y());

    // At the bottom, height is scarce: the details move to the right of the results and both combo
    // boxes share one row.
    window().addDockWidget(Qt::BottomDockWidgetArea, &find<QDockWidget>("resultsDockWidget"));
    expectNothingSqueezed(1100);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
    EXPECT_LT(find("resViewFrame").geometry().right(), find("resDetailFrame").x());
    EXPECT_EQ(find("viewComboBox").y(), find("filterComboBox").y());
}

} // namespace
