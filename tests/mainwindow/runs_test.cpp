/*
 * Drives the Run menu of an open window on the sample job and compares what a run leaves in the
 * job's results, in the tree and in the menu itself. Stored checklists, settings and forced
 * failures are put in place before the step that has to meet them. Runs start by clicks through
 * the popups, by a triggered action or by a call into the program, and dialog answers are queued
 * before the trigger that raises the dialog.
 */
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/data/ovx_dm.h"
#include "tests/mainwindow/window_test.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

struct Runs : WindowTest {
    QStringList entries(const QString& menu) const
    {
        QStringList texts;
        // Separators appear as "|", so a test can check the grouping as well as the order. Texts
        // stay raw, which keeps a literal ampersand doubled.
        for (const QAction* each : find<QMenu>(menu).actions())
            texts << (each->isSeparator() ? "|" : each->text());
        return texts;
    }

    /// Clicks through the Run menu, one entry for each level.
    void choose(const QList<QAction*>& path) const
    {
        QMenu* menu = &find<QMenu>("menuRun");
        menu->popup({});
        for (QAction* entry : path) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
            // Read before the click, so the entry is not touched once its action has run. For the
            // last entry this is null, and the loop ends before the null menu is used.
            QMenu* next = entry->menu();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            menu = next;
        }
        settle();
    }

    void store(const QString& dcName, const QString& name) const
    {
        // A copy of the fabrication checklist under a new name, so running it must give the same
        // number of results as the original.
        const host::Checklist& source = sampleJob.checklist(sample::fabricationChecklist);
        ASSERT_EQ(OvxDataManager::saveChecklist(source.id, dcName, source.name, name), 0);
    }

    int resultCount(const QString& checklist) const
    {
        int count = 0;
        // States with a negative severity are left out of the count.
        for (const host::ChecklistAction& each : sampleJob.checklist(checklist).actions)
            count += std::ranges::count_if(each.results.states, [](auto state) { return state.severity >= 0; });
        return count;
    }

    bool treeHas(const QString& label) const
    {
        const QAbstractItemModel& model = *tree().model();
        // With the default flags a top-level row matches when its text starts with the label,
        // whatever the case. Children are not searched.
        return !model.match(model.index(0, 0), Qt::DisplayRole, label).isEmpty();
    }
};

TEST_F(Runs, TheRunModeLimitsWhatIsFoundAndTheMenuDoesNotGrow)
{
    open({.tab = "Etch"});
    // The baseline is taken before any run, from the results that the sample already holds.
    const int onBoard = resultCount(sample::fabricationChecklist);
    const auto actionCount = window().findChildren<QAction*>().size();
    const auto run = [&](const char* mode) {
        choose({find<QMenu>("runModeMenu").menuAction(), &action(mode)});
        // The last entry of the Run menu takes over the text of the chosen mode, so it is checked
        // before the run.
        EXPECT_EQ(entries("menuRun").last(), action(mode).text());
        choose({&action(sample::fabricationChecklist)});
        return resultCount(sample::fabricationChecklist);
    };

    // Zoomed in, the visible area must find fewer results than the profile: 0 < inArea < inProfile
    // <= onBoard.
    trigger("actionZoom_In");
    trigger("actionZoom_In");
    const int inArea = run("runLocallyAction");
    const int inProfile = run("runOnProfileAction");
    EXPECT_GT(inArea, 0);
    EXPECT_LT(inArea, inProfile);
    EXPECT_LE(inProfile, onBoard);
    // Back at the baseline after two smaller runs, so a run replaces the earlier results and does
    // not add to them.
    EXPECT_EQ(run("runGloballyAction"), onBoard);
    EXPECT_TRUE(treeHas(sample::fabricationChecklist));
    // Three mode changes and three runs must not leave additional actions behind in the window.
    EXPECT_EQ(window().findChildren<QAction*>().size(), actionCount);
}

TEST_F(Runs, CopyAndRunBringsAStoredChecklistIntoTheStep)
{
    test::setSetting("design_center", "north");
    store("north", "R&D");
    store("", "RD");
    store("", "ASSEMBLY");
    open({.tab = "Etch"});
    EXPECT_THAT(entries("menuRun").last(4), ElementsAre("|", "Copy and Run", "|", "Run on Board"));
    // Qt takes a single ampersand in an action's text as a shortcut mark, so the name "R&D" has to
    // be shown as "R&&D".
    EXPECT_EQ(entries("availableChkMenu").first(), "R&&D");
    EXPECT_THAT(entries("availableChkMenu"), Not(Contains("ASSEMBLY")));

    // The names differ only by the ampersand. Both must be found and run as themselves.
    for (const char* name : {"R&D", "RD"}) {
        choose({find<QMenu>("availableChkMenu").menuAction(), &action(name)});
        EXPECT_EQ(resultCount(name), resultCount(sample::fabricationChecklist));
        EXPECT_TRUE(treeHas(name));
    }
    EXPECT_THAT(entries("menuRun"), testing::IsSupersetOf({"R&&D", "RD"}));
    // Once copied, the checklist belongs to the step: it moves to the Run menu and leaves the list
    // of those to copy.
    EXPECT_THAT(entries("availableChkMenu"), Not(Contains("RD")));
}

TEST_F(Runs, AChecklistThatComparesRevisionsIsNotOffered)
{
    open(sampleJob.revisionStep());
    // Shows that the menu was filled, so the absence checked next is not that of an empty menu.
    EXPECT_THAT(entries("menuRun"), Contains(sample::assemblyChecklist));
    EXPECT_THAT(entries("menuRun"), Not(Contains(sample::compareChecklist)));
}

TEST_F(Runs, AFailingActionIsAnnouncedWithTheLogAtHand)
{
    open();
    test::answerBox("Checklist production did not complete successfully.");
    trigger(sample::productionChecklist);
    // No log yet after a plain OK, so the one found later comes from the click on Help.
    EXPECT_EQ(window().findChild<QTextBrowser*>(), nullptr);

    test::answerDialog([](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.informativeText(), "Panel Rails: The step \"rev_a\" holds no values for this action.");
        box.button(QMessageBox::Help)->click();
    });
    trigger(sample::productionChecklist);
    const auto* log = window().findChild<QTextBrowser*>();
    ASSERT_NE(log, nullptr);
    EXPECT_THAT(log->toPlainText(), Holds("Panel Rails"));
}

TEST_F(Runs, ANameThatCouldChangeTheCommandLineIsRefused)
{
    open();
    // Clears the recorded calls, so that the check at the end sees just those made by the refused
    // requests.
    host::resetSeam();
    // A comma would add a parameter, a newline would break the line, and the last name alone uses
    // up the whole permitted length.
    for (const QString& name :
         {QString("assembly,mode=destroy"), QString("assembly\nx"), QString(QOR_MAX_COMMAND_LENGTH, 'a')})
        EXPECT_EQ(ovx__proxy_run_checklist(editor()->number, name, 0, "a"), OVX_ERR_REQUEST);
    EXPECT_THAT(host::calledFunctions(), testing::IsEmpty());
}

TEST_F(Runs, AStepChecklistWhoseNameNoCommandCanCarryIsListedAsNotRunnableWithTheReason)
{
    const QString names[] = {"a;b", "c,d", "e=f"};
    for (const QString& name : names)
        ASSERT_EQ(host::addAction(host::addChecklist(sampleJob.step(), name, /*temporary=*/false), "copper_spacing"),
                  0);
    open();
    for (const QString& name : names) {
        const QAction& entry = action(name);
        EXPECT_FALSE(entry.isEnabled()) << name.toStdString();
        // The offending character is at index 1 of each name, so the tooltip for "a;b" must quote
        // ";".
        EXPECT_THAT(entry.toolTip(), Holds(QString("\"%1\"").arg(name[1])));
    }
    EXPECT_TRUE(action(sample::fabricationChecklist).isEnabled());
}

TEST_F(Runs, TheHostsReloadCommandLoadsTheChecklistsNamed)
{
    open({.tab = "Etch"});
    // The expected values alternate, so from the second case on a command that changed nothing
    // would fail. "Fabrication" shows that case matters, and the empty list that naming nothing
    // still loads the checklist.
    const std::pair<const char*, bool> cases[] = {{"Fabrication", false}, {"assembly;fabrication", true},
                                                  {"assembly", false},    {"", true},
                                                  {"unknown", false},     {"pendry_netlist", true}};
    for (const auto& [names, loaded] : cases) {
        EXPECT_EQ(qor__line_act(QString("ovx_reload_checklists,job=sample,step=rev_a,checklists=") + names), 0);
        EXPECT_EQ(treeHas(sample::fabricationChecklist), loaded) << names;
    }
}

TEST_F(Runs, ALoadThatFailsLeavesTheWindowAndTheBoardAwake)
{
    open();
    // Armed after open(), so the single failure hits the load that belongs to the run and not the
    // first one.
    host::failOnce("qor__pendry_get_current_dc", QOR_ERR_CONFIG);
    test::answerBox("qor__pendry_get_current_dc was made to fail");
    trigger(sample::assemblyChecklist);

    EXPECT_FALSE(window().isBusy());
    EXPECT_EQ(entries("menuRun").last(), "Run on Board");
    int redraws = 0;
    // Declared after the counter and so destroyed before it, which ends the connection while the
    // counter still exists.
    const QObject context;
    QObject::connect(editor(), &host::Editor::changed, &context, [&] { ++redraws; });
    trigger("actionZoom_In");
    EXPECT_GT(redraws, 0);
}

} // namespace
