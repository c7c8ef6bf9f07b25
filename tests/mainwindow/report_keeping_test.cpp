// The ways in which a report could be lost.

#include "host/iol.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "tests/mainwindow/report_test.h"
#include "tests/support/folder_files.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>

namespace {

// Adds to the report fixture what these tests share: copies of a report that was set aside, trial
// checklists, and a change that gives a save something to write.
struct Keeping : ReportTest {
    host::Checklist& fabrication() const { return sampleJob.checklist(sample::fabricationChecklist); }

    // Gives the content only if there is exactly one copy for the reason. None and several both
    // give an empty array, so a test that looks for text in it also fails when a second copy was
    // left.
    QByteArray keptCopy(const QString& reason) const
    {
        const QFileInfoList copies = QDir(sampleJob.step().folder).entryInfoList({"ovx_report." + reason + "-*.xml"});
        return copies.size() == 1 ? test::readFile(copies.first().filePath()) : QByteArray();
    }

    /// Runs a copy of the fabrication checklist's actions, as the checklist editor does.
    void loadTemporaryCopy(const QString& name, bool reversed)
    {
        host::Checklist& copy = host::addChecklist(sampleJob.step(), name, /*temporary=*/true);
        for (const host::ChecklistAction& each : fabrication().actions)
            ASSERT_EQ(host::addAction(copy, each.name, each.model), 0);
        // In the reversed copy the actions have other positions than in the copy before. Results
        // that are found again there were not matched by position.
        if (reversed)
            std::ranges::reverse(copy.actions);
        ASSERT_EQ(host::runChecklist(copy), 0);
        window().loadResults({{copy.id, name, "trial", int(copy.actions.size())}});
    }

    /// Gives the report something to save: takes the category out of it, and the next time files it again.
    void changeReport()
    {
        if (mReported) {
            clickRow(category());
            trigger("actionRemove_from_Report");
        } else {
            reportGroup(category(), "Again");
        }
        mReported = !mReported;
    }

private:
    // True at first because the tests that call changeReport() start with the category reported.
    // It does not look at the report, so a test that changes the category's state in another way
    // must not call changeReport() afterwards.
    bool mReported = true;
};

TEST_F(Keeping, LoadsOfOtherChecklistsAndNewWindowsKeepTheReport)
{
    const int count = openAndReportCategory();
    // In each of these loads the reported results are absent because their checklist was not asked
    // for, is unknown or is excluded. None of that is a mismatch, so the report must stay without
    // a question.
    window().reloadChecklists(sample::assemblyChecklist);
    window().reloadChecklists("unknown");
    AaManager::instance()->excludedChecklists()->append(sample::fabricationChecklist);
    window().loadAllResults();
    // The list belongs to the one manager and not to the window, so it has to be emptied for the
    // loads that follow.
    AaManager::instance()->excludedChecklists()->clear();
    expectReported(count);

    close();
    int number = -1;
    ASSERT_EQ(ovx__proxy_open_ovx_chked(sampleJob.step().id, &number, "", false, 0), 0);
    close();
    open();
    expectReported(count);
}

TEST_F(Keeping, ARunThatNoLongerFindsReportedResultsKeepsTheReport)
{
    const int count = openAndReportCategory();
    for (const QRect& area : {QRect(0, 0, 1, 1), QRect()}) {
        // A run may find less than the one whose results were reported. Results that are gone in
        // this way must not be taken for lost flags.
        ASSERT_EQ(host::runChecklist(fabrication(), -1, area), 0);
        window().loadAllResults();
        expectReported(count);
    }
}

TEST_F(Keeping, ResultsOfATemporaryChecklistStayAndAreFlaggedAgainInTheNextCopy)
{
    open({.tab = "Etch"});
    loadTemporaryCopy("first_copy", false);
    reportGroup(category(), "From a trial");
    const int count = resultCount(category());
    trigger("actionSave_Report");

    reopen({.tab = "Etch"});
    // Only the items are counted here. The flags can be checked again once the next copy has
    // brought results that they can be set on.
    EXPECT_EQ(items().size(), count);
    loadTemporaryCopy("second_copy", true);
    expectReported(count);
    EXPECT_EQ(treeModel().reportedCount(row(ItemDataType::Checklist)), count);
}

TEST_F(Keeping, AReportedShortOutlivesTheNetlistCompare)
{
    open({.tab = "Netlist"});
    trigger("actionRun_Netlist_Analyzer");
    reportGroup(row(ItemDataType::Category), "Nets differ");
    const int count = int(items().size());
    ASSERT_GT(count, 0);
    trigger("actionSave_Report");

    reopen();
    trigger("actionRun_Netlist_Analyzer");
    expectReported(count);
}

TEST_F(Keeping, ATrueMismatchResetsTheReportAndKeepsACopy)
{
    openOnCategory();
    // The two ways in which report and flags can disagree: an item is removed while its result
    // stays flagged, or the flags are cleared while the items stay. The issue's text says which of
    // them was lost.
    for (const bool flagWithoutItem : {false, true}) {
        const QString issue = flagWithoutItem ? "Lost item" : "Lost flag";
        reportGroup(category(), issue);
        if (flagWithoutItem)
            window().report()->removeFromReport(items().first());
        else
            dml__ovx_reset_reported_flag(sampleJob.step().id, {fabrication().id});

        // The first load is canceled by closing its progress dialog. It has not seen all results,
        // so it must not judge the report, and the items have to be there still. Only the complete
        // load after it asks and resets.
        QTimer::singleShot(0, [&] { window().findChild<QProgressDialog*>()->close(); });
        test::answerBox("Result loading canceled");
        window().loadAllResults();
        EXPECT_FALSE(items().isEmpty());

        test::answerBox("is inconsistent with");
        window().loadAllResults();
        expectReported(0);
        // Checked in the first round only. A second copy may lie beside it after the next, and
        // then keptCopy() gives nothing.
        if (!flagWithoutItem) {
            EXPECT_THAT(keptCopy("reset"), Holds("Lost flag"));
        }
    }
}

TEST_F(Keeping, TheMismatchWarningPromisesACopyOnlyWhenOneIsWritten)
{
    openOnCategory();
    // The empty report has to come first. It leaves no copy behind, whereas the copy from the
    // other round would still be found and spoil the check.
    for (const bool empty : {true, false}) {
        reportGroup(category(), "Lost item");
        RepItem* body = window().report()->findRepItem("ReportBody");
        if (empty) {
            // Removing a child changes the list, so the first one is fetched anew until none is
            // left.
            while (!body->children().empty())
                window().report()->removeFromReport(body->children().front().get());
        } else {
            window().report()->removeFromReport(items().first());
        }
        QString promise = "none";
        test::answerDialog([&](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            EXPECT_THAT(box.text(), Holds("is inconsistent with"));
            promise = box.informativeText();
            box.accept();
        });
        window().loadAllResults();
        expectReported(0);
        // The promise is held against the folder: the box speaks of a copy exactly when there is
        // one. The next line adds that there is one exactly when the report had something in it.
        EXPECT_EQ(promise.contains("copy"), !keptCopy("reset").isEmpty()) << promise.toStdString();
        EXPECT_EQ(keptCopy("reset").isEmpty(), empty);
    }
}

TEST_F(Keeping, AMismatchIsFoundAlsoWhenOtherChecklistsHaveReportedResults)
{
    openOnCategory();
    reportGroup(category(), "Etch issue");
    openTab("Solder"); // the results of another checklist
    reportGroup(row(ItemDataType::Category), "Solder issue");
    const auto fromFabrication = [&](const RepItem* item) {
        // The key has to exist for each item looked at, as it is dereferenced here. The search
        // below relies on a match too, which the category reported first provides.
        return report::measurementKey(*item)->chkid == fabrication().id;
    };
    const QList<RepItem*> reported = items();
    window().report()->removeFromReport(*std::ranges::find_if(reported, fromFabrication));

    test::answerBox("is inconsistent with");
    // Only the checklist that lost an item is loaded. The solder results, whose flags and items
    // agree, must not hide that, and they are reset along with the rest.
    window().reloadChecklists(sample::fabricationChecklist);
    expectReported(0);
}

TEST_F(Keeping, ResetAsksAndClearsTheFlagsOfChecklistsThatAreNotLoaded)
{
    const int count = openAndReportCategory();
    // With no checklists set, the load leaves no results in the window. The reset must still reach
    // the flags in the step, or the next load would find flags without items.
    window().setChecklists({});
    window().loadAllResults();
    test::answerBox("will be reset", QMessageBox::Cancel);
    trigger("actionReset_Report");
    expectReported(count);
    test::answerBox("will be reset");
    trigger("actionReset_Report");
    expectReported(0);
}

TEST_F(Keeping, ADamagedFileIsResetOnceAndKept)
{
    openAndReportCategory();
    trigger("actionSave_Report");
    const QByteArray whole = test::readFile(reportFile());
    // Three kinds of damage: a file cut off 30 bytes before its end, one whose body has another
    // name, and one that is well-formed XML but has the body inside the header.
    for (const QByteArray& damaged : {whole.chopped(30), QByteArray(whole).replace("ReportBody", "Other"),
                                      QByteArray("<Report><ReportHeader><ReportBody/></ReportHeader></Report>")}) {
        test::writeFile(reportFile(), damaged);
        test::answerBox("seem to be invalid");
        reopen();
        expectReported(0);
        EXPECT_EQ(keptCopy("unreadable"), damaged);
        // Removed after each round, as keptCopy() answers only while there is a single copy.
        for (const QFileInfo& copy : QDir(sampleJob.step().folder).entryInfoList({"*unreadable*"}))
            QFile::remove(copy.filePath());
    }
}

TEST_F(Keeping, AFileThatCannotBeReadNowIsNotTakenForDamaged)
{
    const int count = openAndReportCategory();
    trigger("actionSave_Report");
    close();
    // Closing the window is not enough here. The job is opened anew so that the report has to be
    // read from its file, where the failure is waiting.
    sampleJob.reopen();
    host::failOnce("loadReport", QOR_ERR_READ);
    EXPECT_EQ(tryOpen(sampleJob.step()), QOR_ERR_READ);
    // The failure strikes once, so this opening can read the file. All results are still there
    // only if the failed reading did not reset the report.
    open();
    expectReported(count);
}

TEST_F(Keeping, AFailedSaveIsShownAndLeavesTheEarlierReportUsable)
{
    const int count = openAndReportCategory("Saved");
    trigger("actionSave_Report");
    const QByteArray saved = test::readFile(reportFile());
    trigger("actionRemove_from_Report");

    // The tags reach the disk, and the report does not.
    host::failOnce("saveReport", QOR_ERR_WRITE);
    test::answerBox("could not be written");
    trigger("actionSave_Report");
    // The job must still count as changed, or the user could close it without another chance to
    // save.
    EXPECT_TRUE(host::hasUnsavedChanges(sampleJob.job()));
    EXPECT_EQ(test::readFile(reportFile()), saved);
    reopen();
    expectReported(count);
    trigger("actionSave_Report");
    EXPECT_FALSE(QFile::exists(sampleJob.step().unfinishedSaveMark()));
}

TEST_F(Keeping, TheBackupIsTheLastReportThatDiffered)
{
    openAndReportCategory("Earlier");
    trigger("actionSave_Report");
    trigger("actionRemove_from_Report");
    trigger("actionSave_Report");
    // Writes the same report once more. The reports went from one with "Earlier" to one without it
    // and then to its equal. If the last write also moved its predecessor to the backup, "Earlier"
    // would be lost.
    ASSERT_EQ(iol__pholan_write_dzr(sampleJob.step().attachments.at(0)->id), 0);
    EXPECT_THAT(test::readFile(reportFile() + ".bak"), Holds("Earlier"));
}

TEST_F(Keeping, AWriteKilledBeforeItsBackupLeavesThePreviousReportToTheNext)
{
    openAndReportCategory("Earlier");
    trigger("actionSave_Report");
    const QByteArray written = test::readFile(reportFile());
    const QString previous = reportFile() + ".previous", backup = reportFile() + ".bak";
    const QByteArray edited = written + "<!-- edited -->\n";
    test::writeFile(backup, "Older\n");
    // What a process killed before its write changed anything leaves, and one killed after writing the report.
    for (const auto& [left, kept] : {std::pair{written, QByteArray("Older\n")}, std::pair{edited, edited}}) {
        // If the left file equals the report, the killed write had changed nothing, and the backup
        // stays "Older". If it differs, it is the report from before the write and becomes the
        // backup. The cases must run in this order, since the second replaces what the first
        // expects.
        test::writeFile(previous, left);
        ASSERT_EQ(iol__pholan_write_dzr(sampleJob.step().attachments.at(0)->id), 0);
        EXPECT_EQ(test::readFile(backup), kept);
        EXPECT_EQ(test::readFile(reportFile()), written);
        EXPECT_FALSE(QFile::exists(previous));
    }
}

TEST_F(Keeping, ABackupThatCannotBeMadeLosesNoEarlierReport)
{
    openAndReportCategory("Earlier");
    trigger("actionSave_Report");
    const QString step = sampleJob.step().folder, backup = reportFile() + ".bak", cutShort = reportFile() + ".previous";
    // Reads each file whose name starts this way, as an earlier report may be kept under a name
    // with something added. QDir::Files leaves out the folder that one of the cases puts there.
    const auto keptPrevious = [&] {
        QByteArrayList contents;
        for (const QFileInfo& file : QDir(step).entryInfoList({"ovx_report.xml.previous*"}, QDir::Files))
            contents << test::readFile(file.filePath());
        return contents;
    };
    const struct {
        const char* what;
        QString folderAt;
        bool leftOver;
    } cases[] = {
        {"a folder at the backup, and the previous report of a save cut short", backup, true},
        {"a folder at the backup", backup, false},
        {"a folder at the name of a save cut short", cutShort, false},
    };
    for (const auto& [what, folderAt, leftOver] : cases) {
        SCOPED_TRACE(what);
        // Clears what the round before left. A file at the backup's name would also make the
        // mkdir() below fail.
        QFile::remove(backup);
        for (const QString& name : QDir(step).entryList({"ovx_report.xml.previous*"}, QDir::Files))
            QFile::remove(step + '/' + name);
        // Gives the save a report that differs from the file. What the file holds until then, read
        // into "before", is the earlier report that must survive somewhere.
        changeReport();
        ASSERT_TRUE(QDir().mkdir(folderAt));
        if (leftOver)
            test::writeFile(cutShort, "Cut short\n");
        const QByteArray before = test::readFile(reportFile());

        trigger("actionSave_Report");
        EXPECT_FALSE(host::hasUnsavedChanges(sampleJob.job()));
        EXPECT_NE(test::readFile(reportFile()), before);
        // With the backup's place taken, the earlier report stays in a file of its own, and one
        // left by a save cut short must not be overwritten by it. In the first case there are two
        // files to find, in the second one.
        if (folderAt == backup) {
            QByteArrayList expected{before};
            if (leftOver)
                expected << "Cut short\n";
            EXPECT_THAT(keptPrevious(), testing::UnorderedElementsAreArray(expected));
            EXPECT_THAT(test::log(), Holds("stays as"));
        } else {
            // Here only the name used on the way is taken, so the backup is made all the same and
            // the folder stays as it was.
            EXPECT_EQ(test::readFile(backup), before);
            EXPECT_TRUE(QFileInfo(folderAt).isDir());
        }
        QDir(folderAt).removeRecursively();
    }
}

TEST_F(Keeping, AnotherProcessSavingAtAnyMomentOfASaveIsEitherFirstAndRefusesItOrWaits)
{
    openAndReportCategory("Filed here");
    trigger("actionSave_Report");
    const QByteArray filed = test::readFile(reportFile());
    int first = 0, waited = 0;
    // "at" is the host call of the save before which the other process tries to write. If a save
    // makes 5 calls, the rounds 0 to 4 each meet one of them, and round 5 meets none and ends the
    // loop.
    for (int at = 0;; ++at) {
        SCOPED_TRACE(at);
        // Each round starts from the same file and a new window, because the save of the round
        // before has changed both the report and what the window knows of it.
        test::writeFile(reportFile(), filed);
        reopen({.tab = "Etch"});
        clickRow(category());
        trigger("actionRemove_from_Report");
        const QByteArray theirs = filed + "<!-- theirs -->\n";
        int calls = 0;
        bool wrote = false;
        // Its save puts a new file in the old one's place.
        host::beforeEachCall([&] {
            if (calls++ == at)
                wrote = actUnlessLocked(sampleJob.step().folder, [&] {
                    test::writeFile(reportFile() + ".theirs", theirs);
                    ASSERT_EQ(rename(QFile::encodeName(reportFile() + ".theirs"), QFile::encodeName(reportFile())), 0);
                });
        });
        const int status = iol__pholan_write_dzr(sampleJob.step().attachments.at(0)->id);
        // Takes away the hook, which refers to variables of this round and must not be called
        // after it.
        host::resetSeam();
        if (calls <= at)
            break;
        ++(wrote ? first : waited);
        // If the other process got in first, this save has to refuse and leave that report in
        // place. Otherwise the lock kept the other one out, and this save has to go through.
        if (wrote) {
            EXPECT_EQ(status, QOR_ERR_SAVED_ELSEWHERE);
            EXPECT_EQ(test::readFile(reportFile()), theirs);
            EXPECT_THAT(keptCopy("unsaved"), testing::Not(Holds("Filed here")));
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_THAT(test::readFile(reportFile()), testing::Not(Holds("Filed here")));
        }
    }
    // Both the moments before the check and those after it were tried.
    EXPECT_GT(first, 0);
    EXPECT_GT(waited, 0);
}

TEST_F(Keeping, ALinkThatAJobBringsIsNeverWrittenThroughAndIsNamed)
{
    openAndReportCategory();
    trigger("actionSave_Report");
    const QString outside = test::scratchPath("outside");
    test::writeFile(outside + "/keep.txt", "Not the job's\n");
    const Files untouched = filesBelow(outside);
    const QByteArray damaged = "<Report/>";
    // The copy of a damaged report is named after the first 8 hex digits of the SHA-256 of its
    // content. The name is therefore known beforehand, and a link can be put in its place.
    const QString unreadableCopy =
        QString("ovx_report.unreadable-%1.xml")
            .arg(QCryptographicHash::hash(damaged, QCryptographicHash::Sha256).toHex().left(8));

    // The lambda hides the member of the same name, so the call inside has to name the class.
    const auto changeReport = [&] { Keeping::changeReport(); };
    const auto reopenDamaged = [&] {
        test::writeFile(reportFile(), damaged);
        test::answerBox("seem to be invalid");
        reopen();
    };
    // The entry that reopens with a damaged file has to be the last. It resets the report without
    // changeReport() knowing of it.
    const struct {
        QString name;
        bool toFolder;
        bool refused;
        std::function<void()> change;
    } links[] = {
        // Where a save of this process would once have staged a checklist.
        {"checklists/.saving-" + QString::number(QCoreApplication::applicationPid()), true, false, changeReport},
        {"checklists/" + fabrication().name, true, true, changeReport},
        {"unfinished_save", false, true, changeReport},
        {"ovx_report.xml.bak", false, true, changeReport},
        {"ovx_report.xml", false, true, changeReport},
        {unreadableCopy, false, true, reopenDamaged},
    };
    for (const auto& [name, toFolder, refused, change] : links) {
        SCOPED_TRACE(name.toStdString());
        const QString path = sampleJob.step().folder + '/' + name;
        // Whatever the job has at this path, folder or file, must go first, as a link cannot be
        // made over it.
        QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(toFolder ? outside : outside + "/keep.txt", path));
        change();

        if (refused)
            test::answerBox(name + " is a symbolic link");
        trigger("actionSave_Report");
        // Three things hold for each link: nothing outside has changed, the link itself was not
        // replaced, and the changes stay unsaved exactly where the link stood in the way.
        EXPECT_EQ(filesBelow(outside), untouched);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(host::hasUnsavedChanges(sampleJob.job()), refused);

        // Without the link the same changes can be saved, so a refusal does not stick. The next
        // entry also starts from a saved job.
        QFile::remove(path);
        trigger("actionSave_Report");
        EXPECT_FALSE(host::hasUnsavedChanges(sampleJob.job()));
    }

    // A link above the files is no better than one in their place.
    reopen({.tab = "Etch"});
    selectCategory();
    reportGroup(category(), "Above");
    const QString step = sampleJob.step().folder;
    const QString moved = outside + "/step";
    ASSERT_TRUE(QDir().rename(step, moved));
    ASSERT_TRUE(QFile::link(moved, step));
    // Taken after the move, so that it includes the step's files. They can be reached through the
    // link, and a save that followed it would change them here.
    const Files withStep = filesBelow(outside);
    test::answerBox(QFileInfo(step).fileName() + " is a symbolic link");
    trigger("actionSave_Report");
    EXPECT_THAT(differences(filesBelow(outside), withStep), testing::IsEmpty());
    EXPECT_TRUE(host::hasUnsavedChanges(sampleJob.job()));

    // Removes the link and not the folder it leads to, which is then moved back.
    QFile::remove(step);
    ASSERT_TRUE(QDir().rename(moved, step));
    trigger("actionSave_Report");
    EXPECT_FALSE(host::hasUnsavedChanges(sampleJob.job()));
}

TEST_F(Keeping, ASaveLeavesTheReportThatAnotherLauncherSavedMeanwhileAndKeepsItsOwnBeside)
{
    const int filed = openAndReportCategory("Filed here");
    // As where no lock keeps a second opening out. Generating the report writes it, with a header of its own.
    QProcess other;
    // The other process starts in the root folder, so the paths given to it have to be absolute.
    other.setWorkingDirectory("/");
    other.start(OVX_LAUNCHER, {sampleJob.folder(), "--report", test::scratchPath("elsewhere")});
    ASSERT_TRUE(other.waitForFinished(120000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    const QByteArray theirs = test::readFile(reportFile());

    // The second attempt must be refused like the first. A refusal that took note of the other's
    // report would let the next save overwrite it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        test::answerBox("was saved by another process");
        trigger("actionSave_Report");
        EXPECT_EQ(test::readFile(reportFile()), theirs);
        EXPECT_TRUE(host::hasUnsavedChanges(sampleJob.job()));
    }
    // Holds only if both attempts left a single copy between them.
    EXPECT_THAT(keptCopy("unsaved"), Holds("Filed here"));
    // Trying again is no way out, nor is the job open elsewhere now.
    EXPECT_THAT(test::boxTexts().join('\n'), testing::Not(Holds("try again")));
    EXPECT_THAT(test::boxTexts().join('\n'), testing::Not(Holds("open elsewhere")));
    // Nothing takes items back from the copy, so the user is told what it holds and what to do with it.
    EXPECT_THAT(test::boxTexts().join('\n'), Holds(QString("with the %1 results filed in it").arg(filed)));
    EXPECT_THAT(test::boxTexts().join('\n'), Holds("file there again"));

    // Once it is gone, nothing of the other's is lost.
    QFile::remove(reportFile());
    trigger("actionSave_Report");
    EXPECT_THAT(test::readFile(reportFile()), Holds("Filed here"));
}

TEST_F(Keeping, AWindowWhoseReportWasFreedFailsWithoutTouchingIt)
{
    openAndReportCategory();
    // Frees the report while the window is still open. Looking for an item must then give null and
    // generating must give a status.
    sampleJob.step().attachments.clear();
    EXPECT_EQ(window().findReportItem(report::levelData("Etch", {})), nullptr);
    EXPECT_EQ(ovx__proxy_generate_ovx_report(windowNumber, "", ""), OVX_ERR_MISSING);
    // These two have no check of their own: the test is that the window gets through them without
    // the report.
    trigger("actionFirst");
    trigger("actionRemove_from_Report");
}

} // namespace
