/*
 * Runs the checklist editor through whole user sessions and compares three things: what the window
 * shows, what the definition files hold and which working copies the step keeps. The
 * StoredChecklist tests run once for the library and once for a design center, while the
 * ChecklistActions tests concern single actions, their parameters and their results. Answers to
 * boxes and dialogs are queued ahead of the command that raises them, in the order in which they
 * will appear. Failures of the host are staged with failOnce just before the step that should meet
 * them. The last test opens the ERF viewer without the editor.
 */
#include "host/src/lowlevel/failure.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/checklists/ovx_checkboxlist.h"
#include "ovx/checklists/ovx_erfrangeheader.h"
#include "ovx/data/ovx_reportitems.h"
#include "tests/mainwindow/checklist_editing.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// Rows in the form actionRows gives, the action's title and its model.
constexpr auto copper = "Copper Spacing/standard";
constexpr auto holes = "Holes and Rings/standard";
constexpr auto spacing = "Least spacing (mil)";

/// In the library and in a design center.
struct StoredChecklist : ChecklistEditing, testing::WithParamInterface<const char*> {
    // Set in the constructor because openEditor and definitionFile read it, and a test may write a
    // file before it opens the window.
    StoredChecklist() { dcName = GetParam(); }

    // Reads the main window's menu of checklists, not the editor's tree, so a test can tell
    // whether the two agree after a change.
    QStringList offeredToRun() const
    {
        QStringList names;
        for (const QAction* each : find<QMenu>("availableChkMenu").actions())
            names << each->text();
        return names;
    }

    // For "mine" in the design center "north" this gives "Checklist Editor [Checklist:
    // north->mine]". Both texts go into one arg call, so a percent sign in the first is not taken
    // for a place marker.
    QString titleFor(const QString& name) const
    {
        return QString("Checklist Editor [Checklist: %1->%2]").arg(dcName.isEmpty() ? "Library" : dcName, name);
    }
};

INSTANTIATE_TEST_SUITE_P(Places, StoredChecklist, testing::Values("", "north"));

TEST_P(StoredChecklist, IsCreatedEditedSavedReopenedRenamedAndDeleted)
{
    openEditor();
    answerName("mine");
    menu("actionNew");
    EXPECT_EQ(chked().windowTitle(), titleFor("mine"));
    EXPECT_THAT(offeredToRun(), Contains("mine"));

    for (int i = 0; i < 3; ++i)
        menu("actionAdd_Action");
    // The three added actions start out as Copper Spacing with the standard model; row 0 is left
    // so, and rows 1 and 2 get other titles.
    chooseInCell(1, 0, "Holes and Rings");
    typeParameter("Panels drilled at once", "5");
    chooseInCell(2, 0, "Part Spacing");
    // The parameter takes several values, so the pick adds Shield to those already chosen and
    // Escape closes the list. The pointer is kept because the key goes to the same box.
    auto* families = static_cast<QComboBox*>(editParameter("Families in use"));
    pick(families, "Shield");
    QTest::keyClick(families->view(), Qt::Key_Escape);
    clickContextEntry(table(), "Add");
    chooseInCell(3, 1, "fine_line");
    clickCell(table(), 0, 0);
    // German writes a decimal comma. The point typed here has to reach the file as "2.5" all the
    // same.
    QLocale::setDefault(QLocale::German);
    typeParameter("Copper weight (oz)", "2.5");
    QLocale::setDefault(QLocale::c());
    pick(editParameter("Surface finish"), "Tin");
    typeParameter("Supplier", "Own shop");
    typeParameter("Note", "50% (more)");
    // The order is copper, holes, parts, fine_line. The first drag gives fine_line, copper, holes,
    // parts; the second takes copper to the end, and the third must change nothing. The edited
    // parameters have to travel with the copper row from 0 to 3.
    dragRow(3, 0);
    dragRow(1, -1);
    dragRow(1, 1);
    // A shortcut reaches only the active window, so the editor is activated before Ctrl+S.
    activateEditor();
    QTest::keyClick(&chked(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_THAT(test::readFile(definitionFile("mine")), Holds("copper_weight 2.5"));

    // Opening again loads the saved definition, so the checks below see what was stored and not
    // what was left in the tables. The new copy must replace the old one, hence a single working
    // copy.
    clickContextEntry(checklistTree(), "Open");
    EXPECT_THAT(actionRows(), ElementsAre("Copper Spacing/fine_line", holes, "Part Spacing/standard", copper));
    EXPECT_THAT(workingCopies(), SizeIs(1));
    clickCell(table(), 1, 0);
    EXPECT_EQ(parameter("Panels drilled at once"), "5");
    clickCell(table(), 2, 0);
    EXPECT_EQ(parameter("Families in use"), "Chip;IC;Connector;Shield");
    clickCell(table(), 3, 0);
    // The first two parameters were not edited and are skipped; the other four are in the order of
    // the table.
    EXPECT_THAT(column(erfTable(), 2).mid(2), ElementsAre("2.5", "Tin", "Own shop", "50% (more)"));

    answerName("ours");
    menu("actionRename");
    EXPECT_EQ(chked().windowTitle(), titleFor("ours"));
    for (const QStringList& names : {checklistNames(), offeredToRun()})
        EXPECT_THAT(names, testing::AllOf(Contains("ours"), Not(Contains("mine"))));

    // No must leave the file in place, and only the second attempt, answered Yes, removes it.
    test::answerBox("'ours' will be deleted", QMessageBox::No);
    menu("actionDelete");
    EXPECT_TRUE(QFile::exists(definitionFile("ours")));
    test::answerBox("'ours' will be deleted", QMessageBox::Yes);
    menu("actionDelete");
    EXPECT_FALSE(QFile::exists(definitionFile("ours")));
    EXPECT_THAT(checklistNames() + offeredToRun(), Not(Contains("ours")));
    EXPECT_EQ(chked().windowTitle(), "Checklist Editor");
    EXPECT_THAT(actionRows() + column(erfTable(), 0), IsEmpty());
    EXPECT_THAT(workingCopies(), IsEmpty());
    // With no checklist open, clicking these entries must come to nothing, so no name or answer is
    // queued for them.
    for (const char* idle :
         {"actionSave_As", "actionRename", "actionDelete", "actionAdd_Action", "actionRun_Checklist"})
        menu(idle);
}

TEST_P(StoredChecklist, OnlyAnotherUsersChangeIsAskedAbout)
{
    edit("action copper_spacing");
    // Adds one action and saves, so the number of "action " lines in a file tells how many such
    // rounds it has been through.
    const auto addAndSave = [&] {
        menu("actionAdd_Action");
        menu("actionSave");
    };
    // No box is expected up to the rename and the save after it, as only the editor itself has
    // written these files. The trial file starts with 1 action and reaches 3; the copy saved as
    // "second" goes on to 4 and, renamed "third", to 5.
    addAndSave();
    addAndSave();
    answerName("second");
    menu("actionSave_As");
    addAndSave();
    answerName("third");
    menu("actionRename");
    addAndSave();
    EXPECT_EQ(test::readFile(definitionFile("trial")).count("action "), 3);
    EXPECT_EQ(test::readFile(definitionFile("third")).count("action "), 5);
    EXPECT_THAT(checklistNames(), testing::AllOf(Contains("trial"), Contains("third"), Not(Contains("second"))));

    // Stands for another user's write behind the editor's back. From here on, saving, renaming and
    // deleting must ask first.
    test::writeFile(definitionFile("third"), "action hole_checks");
    // No leaves the foreign file alone but keeps the added action in the working copy, which now
    // has 6.
    test::answerBox("'third' was modified", QMessageBox::No);
    addAndSave();
    answerName("fourth");
    test::answerBox("'third' was modified", QMessageBox::No);
    menu("actionRename");
    // Deleting asks twice, first about the deletion and then about the foreign change, and a No to
    // the second question is enough to stop it.
    test::answerBox("will be deleted", QMessageBox::Yes);
    test::answerBox("'third' was modified", QMessageBox::No);
    menu("actionDelete");
    EXPECT_EQ(test::readFile(definitionFile("third")), "action hole_checks");
    // Yes overwrites the foreign definition with the working copy: the 5 actions saved before and
    // the one whose save was declined make 6.
    test::answerBox("'third' was modified", QMessageBox::Yes);
    menu("actionSave");
    EXPECT_EQ(test::readFile(definitionFile("third")).count("action "), 6);
}

TEST_P(StoredChecklist, ARefusedNameOrAFailureCostsNoEditsAndAddsNothing)
{
    // This file is not a valid definition. It is there from the start so that the list of names
    // taken below includes it.
    test::writeFile(definitionFile("broken"), "nonsense");
    edit("action copper_spacing");
    // Left unsaved on purpose: it is the edit that must survive the refusals and failures that
    // follow.
    menu("actionAdd_Action");
    const QStringList names = checklistNames();

    // Pairs a name with a fragment of the message that refuses it.
    for (const auto& [name, reason] :
         {std::pair{"", "empty"}, {"../x", "dot"}, {"a,b", "\",\""}, {"trial", "exists"}}) {
        // Needed once for a name, because only actionNew would give up the open checklist.
        // Although the loss is accepted, the refused name must leave the edits where they are.
        test::answerBox("will be lost", QMessageBox::Yes);
        for (const char* command : {"actionNew", "actionSave_As", "actionRename"}) {
            answerName(name);
            test::answerBox(reason);
            menu(command);
        }
    }
    // The host's way in refuses a slash as well, and reports it by its return value besides the
    // box.
    test::answerBox("\"/\"");
    EXPECT_EQ(window().openChecklistEditor("a/b"), OVX_ERR_REQUEST);

    // The library and a design center are written by different host functions, so the failure is
    // staged in the one that the current place uses.
    const QString write = dcName.isEmpty() ? "iol__pholan_write" : "iol__pholan_write_chk_spec";
    // Creation fails once at the start and once at the write, when the new checklist already
    // exists in part. Neither may leave a name in the tree or a copy in the step.
    for (const QString& failing : {QString("dml__act_chklist_create"), write}) {
        host::failOnce(failing, QOR_ERR_FORMAT);
        test::answerBox("will be lost", QMessageBox::Yes);
        answerName("unlucky");
        test::answerBox("");
        menu("actionNew");
    }
    // The question about lost edits is answered Yes before the file is read; the second box then
    // names the definition that cannot be read.
    test::answerBox("Opening checklist 'broken'", QMessageBox::Yes);
    test::answerBox("hdr_p");
    clickChecklist("broken");
    host::failOnce(write, QOR_ERR_FORMAT);
    test::answerBox("");
    menu("actionSave");

    // After all the failures the editor must still stand on "trial", with its file untouched. The
    // save then succeeds and writes 2 actions, the stored one and the unsaved one.
    EXPECT_EQ(checklistNames(), names);
    EXPECT_EQ(chked().windowTitle(), titleFor("trial"));
    EXPECT_THAT(workingCopies(), SizeIs(1));
    EXPECT_EQ(test::readFile(definitionFile("trial")), "action copper_spacing");
    menu("actionSave");
    EXPECT_EQ(test::readFile(definitionFile("trial")).count("action "), 2);
}

TEST_P(StoredChecklist, TheHostOpensItByNameAndANewNameIsStored)
{
    test::setSetting("design_center", dcName);
    test::writeFile(definitionFile("trial"), "action hole_checks");
    // The checklist named in the request opens the editor without its menu entry, so openEditor is
    // not used and the setting is made by hand.
    open({.tab = {}, .checklist = "trial"});
    EXPECT_TRUE(chked().isVisible());
    EXPECT_THAT(actionRows(), ElementsAre(holes));
    EXPECT_EQ(checklistTree().selectedItems().value(0)->text(0), "trial");
    // Opening a stored checklist by name must select its entry and not add a second one.
    EXPECT_EQ(checklistNames().count("trial"), 1);

    close();
    EXPECT_THAT(workingCopies(), IsEmpty());
    // No definition of this name exists, so opening it has to create and store one.
    open({.tab = {}, .checklist = "fresh"});
    EXPECT_EQ(chked().windowTitle(), titleFor("fresh"));
    EXPECT_TRUE(QFile::exists(definitionFile("fresh")));

    // One that cannot be stored is not shown, and the host learns why.
    close();
    host::failOnce(dcName.isEmpty() ? "iol__pholan_write" : "iol__pholan_write_chk_spec", QOR_ERR_FORMAT);
    test::answerBox("");
    // The failure code of the write is handed back to the caller. The editor stays open but empty,
    // with neither an entry nor a working copy left behind.
    EXPECT_EQ(tryOpen(sampleJob.step(), {.tab = {}, .checklist = "unstored"}), QOR_ERR_FORMAT);
    EXPECT_TRUE(chked().isVisible());
    EXPECT_EQ(chked().windowTitle(), "Checklist Editor");
    EXPECT_THAT(checklistNames(), Not(Contains("unstored")));
    EXPECT_THAT(workingCopies(), IsEmpty());
}

TEST_P(StoredChecklist, RunsWholeOrByActionInEachModeAndLeavesTheStepAlone)
{
    edit("action copper_spacing\naction hole_checks\naction panel_rails");
    selectCategory();
    trigger("actionNext");
    trigger("actionAdd_Measurement_to_Report");
    // The tags and the result set are recorded before the first run and compared at the end, when
    // the trial results have been let go.
    const std::pair tags{tagged(MEAS_TAG_REPORTED), tagged(MEAS_TAG_VIEWED)};
    ASSERT_EQ(tags.first, 1);
    const KeySet stepResults = treeResultSet();
    const host::Checklist& copy = *workingCopies().at(0);
    // Counts an action's results whose severity is 0 or more; those with a negative one are left
    // out.
    const auto found = [&](int action) {
        return std::ranges::count_if(copy.actions[action].results.states,
                                     [](auto state) { return state.severity >= 0; });
    };

    // The board is zoomed in on the reported result.
    QList<qsizetype> counts;
    // The modes go from the smallest region to the largest, which the comparison of counts after
    // the loop relies on.
    for (const char* mode : {"actionRun_On_Area", "actionRun_On_Profile", "actionRun_On_Board"}) {
        menu(mode);
        EXPECT_EQ(chked().findChild<QMenu*>("menuRun_Mode")->title(), action(mode).text());
        clickCell(table(), 1, 0);
        menu("actionFor_Model_Layers");
        // Only the chosen action may have a status, also in the later rounds, where the whole run
        // before it had given one to all three.
        EXPECT_THAT(statuses(), ElementsAre("", "Completed", ""));
        const qsizetype alone = found(1);
        menu("actionRun_Checklist");
        EXPECT_THAT(statuses(), ElementsAre("Completed", "Completed", Holds("Failed")));
        // The same action must find the same number of results whether it runs alone or with the
        // others.
        EXPECT_EQ(found(1), alone);
        counts << found(0) + found(1);
    }
    // The zoomed area leaves out results that the profile contains, so the first comparison is
    // strict. The board may add none beyond the profile, so the second allows equality.
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LE(counts[1], counts[2]);
    EXPECT_FALSE(table().item(0, 2)->icon().pixmap(16).isNull());
    EXPECT_EQ(treeResults().at(0)->chkid, copy.id);

    // The completed action comes first: once the failed one has opened its text, a browser with
    // these words could be found whatever row was clicked.
    doubleClickCell(1, 2);
    EXPECT_THAT(window().findChildren<QTextBrowser*>(), Not(Contains(testing::Truly([](const QTextBrowser* each) {
                    return each->toPlainText().contains("did not complete");
                }))));
    doubleClickCell(2, 2);
    EXPECT_THAT(window().findChildren<QTextBrowser*>(), Contains(testing::Truly([](const QTextBrowser* each) {
                    return each->toPlainText().contains("did not complete");
                })));

    // Letting go of the copy brings the step's own results back.
    menu("actionOpen");
    EXPECT_EQ(treeResultSet(), stepResults);
    EXPECT_EQ(std::pair(tagged(MEAS_TAG_REPORTED), tagged(MEAS_TAG_VIEWED)), tags);
    EXPECT_THAT(window().report()->itemsByTag(report::measurementTag), SizeIs(1));
}

using ChecklistActions = ChecklistEditing;

TEST_F(ChecklistActions, TheComboBoxesOfferEveryEntryOnceAndTheFirstAgain)
{
    edit("action hole_checks model=high_reliability");
    // The cell starts on the second entry and the first is picked, so the choice must work for the
    // entry at index 0 too.
    EXPECT_THAT(chooseInCell(0, 1, "standard"), ElementsAre("standard", "high_reliability"));
    EXPECT_THAT(actionRows(), ElementsAre(holes));
    const QStringList titles = chooseInCell(0, 0, "Copper Spacing");
    EXPECT_EQ(titles.count("Holes and Rings"), 1);
    EXPECT_THAT(actionRows(), ElementsAre(copper));
    EXPECT_EQ(parameter("Surface finish"), "Gold");

    // When the host refuses the new model, the row has to go back to the old one. The click on
    // another cell leaves the combo box, so that the check reads the cell itself.
    host::failOnce("dml__act_upd_act_erf", QOR_ERR_FORMAT);
    test::answerBox("");
    chooseInCell(0, 1, "fine_line");
    clickCell(table(), 0, 2);
    EXPECT_THAT(actionRows(), ElementsAre(copper));
}

TEST_F(ChecklistActions, TheViewerShowsTheActionThatEditsGoTo)
{
    // The notes tell the three equal actions apart. Deleting a leaves b and c with b shown;
    // dragging c to the top must take the viewer with it.
    edit("action copper_spacing\nset note a\naction copper_spacing\nset note b\naction copper_spacing\nset note c");
    menu("actionDelete_Action");
    EXPECT_EQ(parameter("Note"), "b");
    dragRow(1, 0);
    EXPECT_EQ(parameter("Note"), "c");
    // Leaving the row commits the unfinished text to c, where it was typed, and not to b, which is
    // clicked. Deleting b then brings c back with that text.
    typeParameter("Note", "half typed", /*pressReturn=*/false);
    clickCell(table(), 1, 0);
    EXPECT_EQ(parameter("Note"), "b");
    clickContextEntry(table(), "Delete");
    EXPECT_EQ(parameter("Note"), "half typed");

    menu("actionDelete_Action");
    EXPECT_THAT(actionRows() + column(erfTable(), 0), IsEmpty());
    for (const char* idle : {"actionDelete_Action", "actionFor_Model_Layers", "actionFor_Displayed_Layers"})
        menu(idle);
}

TEST_F(ChecklistActions, TheViewerFollowsRefusalsParametersAndUnits)
{
    edit("action copper_spacing\nset note kept");
    test::answerBox("");
    // A lone closing parenthesis is refused and the old value shown again, whereas the matched
    // pair in "50% (more)" is accepted elsewhere.
    typeParameter("Note", "a) b");
    EXPECT_EQ(parameter("Note"), "kept");

    // The new limit must also reach the ranges table. After the switch of units, 5 mil read as 5 x
    // 25.4 = 127 microns.
    typeParameter(spacing, "5");
    EXPECT_THAT(column(erfTable("rangesTableView"), 6), Contains(Holds("5 ")));
    trigger("actionToggle_Units");
    EXPECT_EQ(column(erfTable(), 2).at(1).toDouble(), 127);
}

TEST_F(ChecklistActions, ANumberIsTypedWithAPointInAnyLocaleAndTakenWholeOrRefused)
{
    edit("action copper_spacing");
    constexpr auto weight = "Copper weight (oz)";
    QLocale::setDefault(QLocale::German);
    // A guard and not a plain call at the end, because the default locale is shared by the whole
    // process and the helpers can throw.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    // After a box the next click would otherwise make a double click with the last one.
    const auto pause = [] { QTest::qWait(QApplication::doubleClickInterval() + 50); };
    // A comma is refused even where the locale would take it, and the value keeps its former 1.
    // Reading "2,5" as 2 would be the wrong outcome.
    test::answerBox("\"2,5\" is not a number. Write one from 0.25 to 4 with a point");
    typeParameter(weight, "2,5");
    EXPECT_EQ(parameter(weight), "1");
    pause();
    typeParameter("Note", "n");
    typeParameter(weight, "3.25");
    EXPECT_EQ(parameter(weight), "3.25");
    menu("actionSave");
    EXPECT_THAT(test::readFile(definitionFile("trial")), Holds("copper_weight 3.25"));

    // From 40 to 100 microns, shown in mils as far as the field takes decimals.
    chooseInCell(0, 1, "fine_line");
    clickCell(table(), 0, 0);
    pause();
    const QString least = parameter(spacing);
    // In mils the limits are 40 / 25.4 = 1.5748 and 100 / 25.4 = 3.9370, which three decimals show
    // as 1.575 and 3.937. So 0.5 is below the least and the former value stays.
    test::answerBox("\"0.5\" is out of range: the number must be from 1.575 to 3.937.");
    typeParameter(spacing, "0.5");
    EXPECT_EQ(parameter(spacing), least);
}

TEST_F(ChecklistActions, EditingAParameterKeepsTheRangeFilterInForce)
{
    edit("action copper_spacing");
    auto& tabs = *chked().findChild<QTabWidget*>();
    const auto openTab = [&](int tab) {
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(tab).center());
    };
    openTab(2);
    const auto* header = chked().findChild<ERFRangeHeaderView*>();
    CheckBoxList* area = nullptr;
    // Finds the column by what its filter offers, so the test does not depend on the order of the
    // seven columns.
    for (int column = 0; column < 7 && !area; ++column) {
        if (header->filterAt(column)->findText("Mechanical") >= 0)
            area = header->filterAt(column);
    }
    ASSERT_TRUE(area);
    area->showPopup();
    const QModelIndex item = area->model()->index(area->findText("Mechanical"), 0);
    area->view()->setCurrentIndex(item);
    QTest::mouseClick(area->view()->viewport(), Qt::LeftButton, {}, area->view()->visualRect(item).center());
    const QList<QPushButton*> buttons = area->view()->findChildren<QPushButton*>();
    // The ampersand marks the shortcut letter and is part of the button's text. The filter takes
    // effect with this button, after the entry has been clicked.
    const auto ok = std::ranges::find(buttons, "&OK", &QPushButton::text);
    ASSERT_NE(ok, buttons.end());
    QTest::mouseClick(*ok, Qt::LeftButton);
    const QTableView& ranges = erfTable("rangesTableView");
    ASSERT_EQ(ranges.model()->rowCount(), 1);

    openTab(0);
    // The next clicks would otherwise make a double click with the last one.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The edit changes the data behind the ranges, and the filter has to stay in force: still 1
    // row and not the full list.
    typeParameter(spacing, "2");
    EXPECT_EQ(parameter(spacing), "2");
    openTab(2);
    EXPECT_EQ(ranges.model()->rowCount(), 1);
}

TEST_F(ChecklistActions, TheDetailsOfATrialRunNameTheChecklist)
{
    edit("action copper_spacing");
    menu("actionRun_Checklist");
    selectCategory();
    trigger("actionNext");
    const QString details = find<QPlainTextEdit>("detailsInfoPlainTextEdit").toPlainText();
    // The run uses a working copy with a name of its own. The details must show the name the user
    // knows and not the copy's.
    EXPECT_THAT(details, Holds("Checklist\ttrial\n"));
    EXPECT_THAT(details, Not(Holds(workingCopies().at(0)->name)));
}

TEST_F(ChecklistActions, ResultsAndStatusesFollowTheEdits)
{
    edit("action copper_spacing\naction panel_rails\naction hole_checks");
    browse("Etch");
    // Runs the whole checklist again and counts the results of severity 0 in the first action, so
    // two calls compare the state before and after an edit.
    const auto reds = [&] {
        menu("actionRun_Checklist");
        return std::ranges::count(workingCopies().at(0)->actions[0].results.states, 0, &host::ResultState::severity);
    };
    const auto before = reds();
    typeParameter(spacing, "2");
    // A smaller least spacing lets more gaps pass, so fewer such results remain.
    EXPECT_LT(reds(), before);

    const auto shownActions = [&] {
        std::set<int> indexes;
        for (const meas_index_struc* key : treeResults())
            indexes.insert(key->action_ind);
        return indexes;
    };
    // The failed action at index 1 has no results to show, so only 0 and 2 appear.
    EXPECT_THAT(shownActions(), ElementsAre(0, 2));
    // The failed action moves to the top and the copper action to index 1. Statuses and the action
    // index kept in the results must both follow the move.
    dragRow(1, 0);
    EXPECT_THAT(statuses(), ElementsAre(Holds("Failed"), "Completed", "Completed"));
    EXPECT_THAT(shownActions(), ElementsAre(1, 2));
    menu("actionDelete_Action");
    // Deleting the failed first action shifts the other two from 1 and 2 to 0 and 1, and their
    // results stay.
    EXPECT_THAT(shownActions(), ElementsAre(0, 1));
    // Another action in row 0 makes its status and results out of date, so both go, while those of
    // row 1 are kept.
    chooseInCell(0, 0, "Part Spacing");
    EXPECT_THAT(statuses(), ElementsAre("", "Completed"));
    EXPECT_THAT(shownActions(), ElementsAre(1));
}

TEST_F(ChecklistActions, ARunForTheDisplayedLayersPutsEvenAnEmptyValueBack)
{
    edit("action copper_spacing\nset pp_layer \"\"");
    // A reference to the live parameters, compared below with a copy taken before the run. The
    // fallback "unset" tells a parameter that is present from one that is missing.
    const auto& values = workingCopies().at(0)->actions[0].parameters;
    const auto stored = values;
    ASSERT_EQ(stored.value("pp_layer", "unset"), "");
    selectCategory();
    trigger("actionNext");
    QStringList displayed;
    window().getDisplayedLayerNames(displayed);

    clickContextEntry(table(), "Run For Displayed Layers");
    EXPECT_THAT(statuses(), ElementsAre("Completed"));
    EXPECT_THAT(treeResults(), Not(IsEmpty()));
    // The results may lie only on layers that were displayed when the run began.
    for (const meas_index_struc* key : treeResults())
        EXPECT_THAT(displayed, Contains(jobResult(key).layer));
    EXPECT_EQ(values, stored);

    clickRow(row(ItemDataType::Category));
    trigger("actionNext");
    // The parameters changed for the run must be put back when its command fails too, and the
    // failed run leaves neither a status nor results.
    host::failOnce("edt__comm_name_exec", QOR_ERR_COMMAND);
    test::answerBox("");
    menu("actionFor_Displayed_Layers");
    EXPECT_EQ(values, stored);
    EXPECT_THAT(statuses(), ElementsAre(""));
    EXPECT_THAT(treeResults(), IsEmpty());
    // No question is queued for this exit, as borrowing the parameters for a run must not count as
    // an unsaved change.
    menu("actionExit");
    EXPECT_FALSE(chked().isVisible());
}

TEST_F(ChecklistActions, AnImportedModelIsChosenAndADamagedOneChangesNothing)
{
    edit("action copper_spacing");
    test::writeFile(test::scratchPath("bad.erf"), "parameter x text value=a\nrange");
    test::writeFile(test::scratchPath("own.erf"), "parameter x text value=a label=Own");

    answerFile(test::scratchPath("bad.erf"));
    test::answerBox("bad.erf");
    clickContextEntry(table(), "Import ERF Models ...");
    // Looks at the folder only and cancels. The dialog must start where the action's models are,
    // although the file tried before came from elsewhere.
    test::answerDialog([](QDialog& dialog) {
        const QDir folder = static_cast<QFileDialog&>(dialog).directory();
        EXPECT_EQ(folder.dirName(), "copper_spacing");
        EXPECT_TRUE(folder.exists("standard.erf")) << "it opens where the action's models are";
        dialog.reject();
    });
    clickContextEntry(table(), "Import ERF Models ...");
    EXPECT_THAT(actionRows(), ElementsAre(copper));
    // Neither the damaged file nor the cancelled dialog may count as an edit, so there is nothing
    // to ask about.
    EXPECT_TRUE(chked().confirmDiscard());

    answerFile(test::scratchPath("own.erf"));
    clickContextEntry(table(), "Import ERF Models ...");
    // The model takes its name from the file, own.erf, and is chosen for the action at once.
    EXPECT_THAT(actionRows(), ElementsAre("Copper Spacing/own"));
    EXPECT_EQ(parameter("Own"), "a");
}

TEST_F(ChecklistActions, TheTreesMenuWorksOnTheChecklistItWasCalledUpOn)
{
    test::writeFile(definitionFile("other"), "action hole_checks");
    edit("action copper_spacing");

    // The right click is what names the target, as the menu request itself is sent to a fixed
    // point of the tree. The open checklist is "trial", which the deletion must not touch.
    clickChecklist("other", Qt::RightButton);
    test::answerBox("will be deleted", QMessageBox::Yes);
    clickContextEntry(checklistTree(), "Delete");
    EXPECT_THAT(checklistNames(), testing::AllOf(Contains("trial"), Not(Contains("other"))));
}

TEST_F(ChecklistActions, UnsavedChangesAreAskedAboutOnEveryWayOut)
{
    test::writeFile(definitionFile("other"), "action hole_checks");
    edit("action copper_spacing");
    // Text that is still in the open field has to count as a change, although Return was not
    // pressed.
    typeParameter("Note", "still typing", /*pressReturn=*/false);

    test::answerBox("Reopening checklist 'trial'", QMessageBox::No);
    menu("actionOpen");
    // Done twice because the first No must put the selection back on "trial"; otherwise the second
    // click would find "other" selected already.
    for (int again = 0; again < 2; ++again) {
        test::answerBox("Opening checklist 'other' will cause changes in\nchecklist 'trial'", QMessageBox::No);
        clickChecklist("other");
        ASSERT_THAT(checklistTree().selectedItems(), SizeIs(1));
        EXPECT_EQ(checklistTree().selectedItems().first()->text(0), "trial");
    }
    test::answerBox("Changes in checklist 'trial'", QMessageBox::No);
    menu("actionExit");
    // Quitting asks first about the program and then about the checklist; a No to the second has
    // to stop it.
    test::answerBox("Close the OVX?");
    test::answerBox("Changes in checklist 'trial'", QMessageBox::No);
    trigger("actionQuit");
    EXPECT_TRUE(chked().isVisible());
    EXPECT_EQ(parameter("Note"), "still typing");

    // The guarded pointer shows that leaving by the menu only hides the editor, since the same
    // object is visible again afterwards, and that quitting deletes it.
    const QPointer<ChecklistEditor> first = &chked();
    test::answerBox("Changes in checklist 'trial'", QMessageBox::Yes);
    menu("actionExit");
    trigger("actionChecklist_Editor");
    EXPECT_TRUE(first->isVisible());
    test::answerBox("Close the OVX?");
    test::answerBox("Changes in checklist 'trial'", QMessageBox::Yes);
    trigger("actionQuit");
    EXPECT_FALSE(first);
    EXPECT_THAT(workingCopies(), IsEmpty());
}

using StandAloneViewer = WindowTest;

TEST_F(StandAloneViewer, ShowsTheNamedModelAndIsDeletedWhenClosed)
{
    ASSERT_EQ(
        application.openErfViewer(sampleJob.step(), {sample::fabricationChecklist, "hole_checks", "high_reliability"}),
        0);
    QWidgetList windows = QApplication::topLevelWidgets();
    // Hidden top-level widgets are dropped, so the one left must be the viewer.
    windows.removeIf(std::not_fn(&QWidget::isVisible));
    ASSERT_THAT(windows, SizeIs(1));
    const QPointer<QWidget> viewer = windows.first();
    EXPECT_EQ(viewer->windowTitle(), "ERF Viewer - high_reliability");
    EXPECT_THAT(ChecklistEditing::column(*viewer->findChild<QTableView*>("paramsTableView"), 0),
                Contains("Least ring (mil)"));

    QTest::keyClick(viewer, Qt::Key_Escape);
    // Lets a deferred deletion take place; the guarded pointer turns null only when the widget is
    // gone, not when it is merely hidden.
    settle();
    EXPECT_FALSE(viewer);
}

} // namespace
