/*
 * Plays a complete user session as a list of stages, each of which judges its aim by windows,
 * files or job data. The constructor first makes a job with earlier work by using the program
 * itself, and then keeps a copy of the job and home folders. rewind() returns to that copy, so the
 * tour can start again from the same state. Dialogs are answered by a handler that queues itself
 * anew each time. The checks at the end hold whether or not a stage succeeded.
 */
#include "tests/mainwindow/tour.h"

#include "host/src/dialogs/pages.h"
#include "host/src/lowlevel/environment.h"
#include "host/zuf.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/mainwindow/ovx_registry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using testing::IsEmpty;

namespace {

// A library checklist that editChecklist() changes on disk and copyAndRun() brings into the step.
constexpr auto libraryChecklist = "outer_layers";

QString outputFolder()
{
    return host::homeFolder() + "/output";
}

QString storedDefinition()
{
    // Lies below the home folder, so rewind() also undoes the edit.
    return host::homeFolder() + "/library/checklists/" + libraryChecklist + "/actions/1/def/hdr_p";
}

void agree(QMessageBox& box)
{
    // Yes is preferred, and OK is used for boxes that ask nothing.
    box.button(box.button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
}

void fillInHeader(QDialog& header)
{
    // Sends the report to the folder where generate() looks for it.
    header.findChild<QLineEdit*>("folder")->setText(outputFolder());
    header.accept();
}

void changeAWeight(QDialog& options)
{
    QAbstractItemModel& weights = *options.findChild<QTreeView*>("weightsTreeView")->model();
    // The first child of the first top-level row gets its second column set. Without such a row no
    // weight changes, but the save below still takes place.
    if (const QModelIndex area = weights.index(0, 0, weights.index(0, 0)); area.isValid())
        weights.setData(weights.index(0, 1, area), 13);
    options.findChild<QAction*>("actionIn_User_Folder")->trigger();
    options.close();
}

} // namespace

// The order matters: the stages from "browse" to "netlist analyzer" act on the window that "open"
// creates, and "quit" closes it.
const QList<Tour::Stage> Tour::stages{
    {"start", &Tour::start},
    {"open", &Tour::openWindow},
    {"browse", &Tour::browse},
    {"tag", &Tour::tag},
    {"report", &Tour::fileInReport},
    {"canned message", &Tour::addCannedMessage},
    {"save", &Tour::save},
    {"generate", &Tour::generate},
    {"customize", &Tour::customize},
    {"edit a checklist", &Tour::editChecklist},
    {"run", &Tour::runChecklist},
    {"copy and run", &Tour::copyAndRun},
    {"netlist analyzer", &Tour::analyzeNetlists},
    {"quit", &Tour::quit},
};

Tour::Tour()
{
    // One answer stays queued at all times, which the dialog watcher would report as unused at the
    // end of the test if dialogs were not tolerated.
    test::tolerateDialogs();
    answerDialogs();

    // The job is read for every tour, and the second step would double the time that takes.
    QDir(sampleJob.revisionStep().folder).removeRecursively();
    // The step is dropped from memory only after its folder is gone, because revisionStep() is
    // needed to find that folder.
    sampleJob.job().steps.pop_back();
    EXPECT_EQ(host::writeJob(sampleJob.job()), 0);

    open({.tab = "Solder"});
    reportGroup(row(ItemDataType::Category), earlierIssue);
    click("addPushButton");
    trigger("actionSet_as_ignored");
    // Stops at the first stage that fails. The files are read after quitting, when the window has
    // no more to write.
    EXPECT_TRUE(save() && customize() && quit());
    jobFiles = filesBelow(sampleJob.folder());
    homeFiles = filesBelow(host::homeFolder());
    // restoreFolder() removes whatever is not in the map, so each rewind leaves the home folder
    // without a log.
    homeFiles.remove(QDir(host::homeFolder()).relativeFilePath(host::logPath()));
}

void Tour::answerDialogs()
{
    test::answerDialog([this](QDialog& dialog) {
        // Queued again before this dialog is handled, because the handling may open another dialog
        // before it returns. A dialog of none of the kinds below stays open here and is then
        // closed by the caller.
        answerDialogs();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            agree(*box);
        else if (qobject_cast<OptionsDialog*>(&dialog))
            changeAWeight(dialog);
        else if (dynamic_cast<ReportHeaderDialogue*>(&dialog))
            fillInHeader(dialog);
    });
}

bool Tour::succeeded(int status)
{
    // Kept for messages(), so that a failure shows up there even when the stage goes on.
    if (status != 0)
        mStatusMessages << host::statusMessage(status);
    return status == 0;
}

bool Tour::attempt(const QString& actionName) const
{
    // A missing entry and a disabled one count alike as not on offer. True means that the action
    // was triggered, not that it worked.
    const auto* found = window().findChild<QAction*>(actionName);
    if (!found || !action(actionName).isEnabled())
        return false;
    trigger(actionName);
    return true;
}

bool Tour::selectFirstCategory(const QString& tab) const
{
    // Without area definitions all results are on the last tab.
    dashboard().selectTab(tab);
    if (!dashboard().currentAAResultViewer())
        openTab("Other");
    settle();
    // Without results there is no category row to click, so the stage ends here.
    if (treeModel().leafCount({}) == 0)
        return false;
    clickRow(row(ItemDataType::Category));
    return true;
}

// The stages

bool Tour::start()
{
    return succeeded(application.start());
}

bool Tour::openWindow()
{
    host::warnOfDamagedChecklists(sampleJob.step());
    // The status is recorded but does not decide: a load that reports an error and still shows its
    // window has reached the aim.
    succeeded(tryOpen(sampleJob.step()));
    return host::mainWindowCount() == 1;
}

bool Tour::browse()
{
    for (const char* tab : {"Netlist", "Etch"}) {
        if (selectFirstCategory(tab)) {
            for (const char* name : {"actionFirst", "actionNext", "actionShow_All", "actionToggle_Units"})
                attempt(name);
        }
    }
    // Looking around has no aim that could be missed, so empty tabs and disabled actions are
    // accepted.
    return true;
}

bool Tour::tag()
{
    return selectFirstCategory("Etch") && attempt("actionFirst") && attempt("actionTo_be_Fixed")
        && attempt("actionSet_as_viewed");
}

bool Tour::fileInReport()
{
    if (!selectFirstCategory("Etch"))
        return false;
    setIssue("New work");
    attempt("actionFirst");
    attempt("actionAdd_Measurement_to_Report");
    attempt("actionAdd_to_Report");
    // The counts decide, not the attempts: every result of the category must be in the report.
    return treeModel().reportedCount(row(ItemDataType::Category)) == resultCount(row(ItemDataType::Category));
}

bool Tour::addCannedMessage()
{
    if (!selectFirstCategory("Etch"))
        return false;
    setIssue("A new message");
    click("addPushButton");
    const QByteArray stored = filesBelow(zuf__rep_get_share_dir()).value("ovxCannedMessages.xml");
    // The constructor stored the earlier message, so a save that replaced the list instead of
    // extending it fails here.
    return stored.contains("A new message") && stored.contains(earlierIssue);
}

bool Tour::save()
{
    trigger("actionSave_Report");
    return !host::hasUnsavedChanges(sampleJob.job());
}

bool Tour::generate()
{
    trigger("actionGenerate_Report");
    // A missing report reads as empty content, which holds no issue and so fails the stage.
    return filesBelow(outputFolder()).value("report.html").contains(earlierIssue);
}

bool Tour::customize()
{
    const QString userFolder = host::homeSubFolder("user");
    // The same weight is set on every tour, so the stage looks for a rewritten file and not for
    // another value.
    const QByteArray before = filesBelow(userFolder).value(AaManager::fileName);
    trigger("actionOptions");
    // Each save encrypts differently.
    return filesBelow(userFolder).value(AaManager::fileName) != before;
}

bool Tour::editChecklist()
{
    trigger("actionChecklist_Editor");
    auto* editor = window().findChild<QMainWindow*>("ChecklistEditor");
    if (!editor)
        return false;
    const QByteArray before = test::readFile(storedDefinition());
    auto* list = editor->findChild<QWidget*>("checklistTreeWidget")->findChild<QTreeWidget*>();
    list->setCurrentItem(list->findItems(libraryChecklist, Qt::MatchRecursive).value(0));
    // Saving comes before running, and exit comes last because the other actions need the editor.
    for (const char* name : {"actionOpen", "actionAdd_Action", "actionSave", "actionRun_Checklist", "actionExit"}) {
        editor->findChild<QAction*>(name, Qt::FindDirectChildrenOnly)->trigger();
        settle();
    }
    return test::readFile(storedDefinition()) != before;
}

bool Tour::runChecklist()
{
    return attempt(sample::assemblyChecklist);
}

bool Tour::copyAndRun()
{
    // After a failure to list the library, the entry is back with the next load.
    if (!window().findChild<QAction*>(libraryChecklist))
        window().reloadAllResults();
    // The answer is ignored. What counts is a copy in the step whose first action has been
    // measured.
    attempt(libraryChecklist);
    const host::Checklist* copy = host::findChecklist(sampleJob.step(), libraryChecklist);
    return copy && !copy->actions.empty() && copy->actions[0].results.measured;
}

bool Tour::analyzeNetlists()
{
    trigger("actionRun_Netlist_Analyzer");
    const host::Checklist* findings = host::findChecklist(sampleJob.step(), netlistChecklistName);
    return findings && findings->actions.size() > 1;
}

bool Tour::quit()
{
    trigger("actionQuit");
    return host::mainWindowCount() == 0;
}

// Checks

void Tour::rewind()
{
    // Window and job are closed before their files are replaced. The manager is reset last, so
    // that weights from the last tour do not live on in memory.
    close();
    sampleJob.close();
    restoreFolder(sampleJob.folder(), jobFiles);
    restoreFolder(host::homeFolder(), homeFiles);
    *AaManager::instance() = AaManager();
}

void Tour::expectAtRest() const
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(host::isFlushing());
    EXPECT_THAT(QDir(zuf__rep_get_share_dir()).entryList({"*.lock"}), IsEmpty());

    const Resview* shown = InstanceRegistry::instance().windowOf(sampleJob.step().id);
    // Expects one window if the registry knows one for the step and none otherwise, so a window
    // missing from the registry is noticed.
    EXPECT_EQ(host::mainWindowCount(), int(shown != nullptr));
    if (!shown)
        return;
    EXPECT_FALSE(shown->isBusy());
    EXPECT_TRUE(shown->updatesEnabled());
    // Qt sets this attribute on the widget that was switched off itself, not on children that
    // inherit the state, so the message names the right one.
    for (const QWidget* widget : shown->findChildren<QWidget*>()) {
        // A table switches its header off by itself, until it is next laid out.
        EXPECT_TRUE(!widget->testAttribute(Qt::WA_ForceUpdatesDisabled) || widget->inherits("QHeaderView"))
            << qPrintable(widget->objectName());
    }
    const QSignalSpy redrawn(editor(), &host::Editor::changed);
    editor()->redraw();
    EXPECT_EQ(redrawn.size(), 1) << "the board is still collecting changes";
}

QSet<QString> Tour::tags(int wanted) const
{
    QSet<QString> found;
    for (const auto& checklist : sampleJob.step().checklists) {
        // Temporary checklists and the analyzer's findings are not part of the stored work that is
        // compared.
        if (checklist->temporary || checklist->name == netlistChecklistName)
            continue;
        for (size_t action = 0; action < checklist->actions.size(); ++action) {
            const auto& states = checklist->actions[action].results.states;
            for (size_t result = 0; result < states.size(); ++result) {
                // Takes the lowest set bit and then clears it. Tags of 5 give two entries, ending
                // in ": 1" and ": 4".
                for (int left = states[result].tags & wanted; left != 0; left &= left - 1)
                    found << QString("%1 %2 %3: %4").arg(checklist->name).arg(action).arg(result).arg(left & -left);
            }
        }
    }
    return found;
}

void Tour::expectSavedWorkAgrees()
{
    const QSet<QString> before = tags();
    ASSERT_EQ(host::saveJob(sampleJob.job()), 0);
    close();
    sampleJob.reopen();
    EXPECT_EQ(tags(), before);
    // A separate model reads the report from its file, so nothing held by the closed window can
    // hide a difference.
    RepModel saved;
    ASSERT_EQ(saved.loadReport(reportFile()), 0);
    EXPECT_EQ(saved.itemsByTag(report::measurementTag).size(), tagged(MEAS_TAG_REPORTED));
}
