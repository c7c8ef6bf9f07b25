/*
 * Edits areas, weights and excluded checklists in the options dialog and checks their effect on
 * the summary, the result trees, the Run menu and the report. customize() drives the dialog from
 * opening to saving, with the edit passed in by the test. The checks then run in a loop of two
 * passes with reopen() between them: the first pass sees the change in the running window, the
 * second sees what was read back from the saved file.
 */
#include "ovx/data/ovx_reportitems.h"
#include "tests/mainwindow/browsing.h"

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>

namespace {

using testing::Contains;
using testing::Not;

struct Customize : Browsing {
    /// Opens the dialog, edits, saves in the folder that the action names and closes.
    void customize(const std::function<void(QDialog&)>& edit, const char* saveAction = "actionIn_User_Folder")
    {
        // Set up before the trigger below, which opens the dialog. The edit must come before the
        // save action, and Escape only closes the dialog after the save.
        test::answerDialog([&](QDialog& dialog) {
            edit(dialog);
            dialog.findChild<QAction*>(saveAction)->trigger();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        trigger("actionOptions");
        settle();
    }

    static QAbstractItemModel& areas(const QDialog& dialog)
    {
        return *dialog.findChild<QTreeView*>("weightsTreeView")->model();
    }

    // Searches all levels from the first row and stops at the first exact match. Without a match
    // the index is invalid, so an edit through it changes nothing.
    static QModelIndex node(const QDialog& dialog, const QString& name)
    {
        const QAbstractItemModel& model = areas(dialog);
        return model.match(model.index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

    QString firstCategory() const { return leaves().first().data().toString(); }

    // Switches to the Summary tab as a side effect, so callers must open their own tab again
    // before reading its tree. Gives an empty string when no text names the area.
    QString share(const QString& area) const
    {
        openTab("Summary");
        return summaryTexts().filter(area).value(0);
    }
};

TEST_F(Customize, AWeightMovesTheSharesAndTheOrderForGood)
{
    open({.tab = "Etch"});
    EXPECT_THAT(firstCategory(), Holds("Touching nets"));
    const QString before = share("Etch");

    // Column 1 holds the weight. At 0, the category that led the tree must fall behind "Track to
    // track".
    customize([](QDialog& dialog) { areas(dialog).setData(node(dialog, "touching_nets").siblingAtColumn(1), "0"); });
    const QString after = share("Etch");
    EXPECT_NE(after, before);
    for (int start = 0; start < 2; ++start, reopen()) {
        EXPECT_THAT(window().windowTitle(), Holds("<user folder>"));
        EXPECT_EQ(share("Etch"), after);
        openTab("Etch");
        EXPECT_THAT(firstCategory(), Holds("Track to track"));
    }
}

TEST_F(Customize, EachLevelSavesAndNamesItselfInTheTitle)
{
    test::setSetting("design_center", "north");
    open({.tab = "Etch"});
    // Each round compares with the share of the round before. The weights therefore alternate 0,
    // 100, 0: a repeated weight would leave the share as it was, and the test could not tell
    // whether the save took effect.
    QString before = share("Etch");
    // From the least to the most preferred, so that each save is the one that the next start reads.
    const std::array<std::array<const char*, 3>, 3> levels{{
        {"actionIn_System_Folder", "<system folder>", "0"},
        {"actionIn_Design_Center_Folder", "<north folder>", "100"},
        {"actionIn_User_Folder", "<user folder>", "0"},
    }};
    for (const auto& [saveAction, title, weight] : levels) {
        SCOPED_TRACE(title);
        customize(
            [&](QDialog& dialog) { areas(dialog).setData(node(dialog, "touching_nets").siblingAtColumn(1), weight); },
            saveAction);
        const QString after = share("Etch");
        EXPECT_NE(after, before);
        for (int start = 0; start < 2; ++start, reopen()) {
            EXPECT_THAT(window().windowTitle(), Holds(title));
            EXPECT_EQ(share("Etch"), after);
        }
        before = after;
    }
}

TEST_F(Customize, AMovedActionsResultsAppearUnderTheOtherTab)
{
    open();
    browse("Quality");
    const KeySet moved = areaResults([](const JobResult& result) { return result.action == "test_access"; });
    // The first key is dereferenced at the end, and an empty set would make the inclusion check
    // pass without proving anything.
    ASSERT_FALSE(moved.empty());

    customize([](QDialog& dialog) {
        // The caller owns the data that mimeData() returns, and dropMimeData() does not take it
        // over. Row and column -1 mean a drop onto the parent node itself, not between its
        // children.
        const std::unique_ptr<QMimeData> drag(areas(dialog).mimeData({node(dialog, "test_access")}));
        areas(dialog).dropMimeData(drag.get(), Qt::CopyAction, -1, -1, node(dialog, "Handling"));
    });
    for (int start = 0; start < 2; ++start, reopen()) {
        browse("Handling");
        // std::ranges::includes needs both ranges sorted alike, which the key sets provide.
        EXPECT_TRUE(std::ranges::includes(treeResultSet(), moved));
        browse("Quality");
        EXPECT_THAT(treeResultSet(), Not(Contains(*moved.begin())));
    }
}

TEST_F(Customize, AnActionDroppedOntoAnAreaThatHeldSomeOfItsCategoriesLeavesThemThere)
{
    open();
    const QString other = share("Other");
    browse("Mechanical");
    // Only one category of the action sits under Mechanical before the drop. Its results must stay
    // there when the whole action arrives, and the share of Other must not move.
    const KeySet held = areaResults([](const JobResult& result) { return result.category == "copper_to_edge"; });
    ASSERT_FALSE(held.empty());

    customize([](QDialog& dialog) {
        const std::unique_ptr<QMimeData> drag(areas(dialog).mimeData({node(dialog, "copper_spacing")}));
        // A failure here leaves only this lambda; customize() still saves and closes the dialog.
        ASSERT_TRUE(areas(dialog).dropMimeData(drag.get(), Qt::CopyAction, -1, -1, node(dialog, "Mechanical")));
    });
    for (int start = 0; start < 2; ++start, reopen()) {
        EXPECT_EQ(share("Other"), other);
        browse("Mechanical");
        EXPECT_TRUE(std::ranges::includes(treeResultSet(), held));
        browse("Etch");
        EXPECT_THAT(treeResultSet(), Not(Contains(*held.begin())));
    }
}

TEST_F(Customize, AnExcludedChecklistLeavesResultsAndRunMenuButNotTheReport)
{
    openOnCategory();
    trigger("actionAdd_to_Report");
    // The number of reported results before the exclusion is the yardstick for both report checks
    // below.
    const int reported = tagged(MEAS_TAG_REPORTED);
    ASSERT_GT(reported, 0);
    trigger("actionSave_Report");

    customize([](QDialog& dialog) {
        dialog.findChild<QAction*>("actionChecklistAdd")->trigger();
        // Adding a checklist opens an editor inside the tree view, which is where the name is
        // typed.
        auto* name = dialog.findChild<QTreeView*>("excludedChecklistTreeView")->findChild<QLineEdit*>();
        name->setText(sample::fabricationChecklist);
        QTest::keyClick(name, Qt::Key_Return);
        // Qt's item delegate commits on Return through a queued call. Without this, the save could
        // run before the name has reached the model.
        QCoreApplication::processEvents();
    });
    for (int start = 0; start < 2; ++start, reopen()) {
        openTab("Etch");
        EXPECT_TRUE(rows().isEmpty());
        QStringList runs;
        for (const QAction* entry : find<QMenu>("menuRun").actions())
            runs << entry->text();
        EXPECT_THAT(runs, Contains(sample::assemblyChecklist));
        EXPECT_THAT(runs, Not(Contains(sample::fabricationChecklist)));
        // The exclusion hides the checklist's results from the tab, but the report's items and the
        // tags in the job must keep their number.
        EXPECT_EQ(window().report()->itemsByTag(report::measurementTag).size(), reported);
        EXPECT_EQ(tagged(MEAS_TAG_REPORTED), reported);
    }
}

} // namespace
