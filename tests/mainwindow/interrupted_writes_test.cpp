// Every file that holds the user's work, written by a process that runs out of disk space or dies part-way.

#include "host/src/lowlevel/environment.h"
#include "host/zuf.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/data/ovx_aafile.h"
#include "ovx/data/ovx_aaman.h"
#include "ovx/data/ovx_dm.h"
#include "ovx/mainwindow/ovx_settingswriter.h"
#include "tests/mainwindow/tour.h"

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing::AnyOf;
using testing::Contains;
using testing::Not;

// How the child ended: with the write done, with a failure that it reported itself, or by the
// signal for passing the file size limit.
enum class Outcome { Written, Refused, Killed };

/// Runs the write in a child process that may not make a file longer than the limit.
Outcome writeWithin(rlim_t limit, bool fatal, const std::function<bool()>& write)
{
    // The child works on a copy of this process's memory. What the write changes there is lost
    // with the child, so the parent can run the same write again and sees its effect on disk only.
    if (const pid_t child = fork()) {
        int status = 0;
        waitpid(child, &status, 0);
        // Death by another signal is a crash of the write itself. It still counts as Killed, but
        // the expectation fails the test.
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
            return Outcome::Killed;
        }
        // The child exits with one of two codes, so a third means that it ended somewhere other
        // than at its last line.
        EXPECT_THAT(WEXITSTATUS(status), AnyOf(0, EFBIG));
        return WEXITSTATUS(status) == 0 ? Outcome::Written : Outcome::Refused;
    }
    // The default action of SIGXFSZ dumps core, and a limit of zero keeps that file from being
    // written.
    const rlimit noCore{0, 0};
    const rlimit fileSize{limit, limit};
    setrlimit(RLIMIT_CORE, &noCore);
    // The limit holds for each file by itself, not for the sum of them. It cannot be raised again
    // without privilege, which is one more reason to set it in a child.
    setrlimit(RLIMIT_FSIZE, &fileSize);
    // With the signal ignored, a write beyond the limit fails with EFBIG and the program can
    // react, as on a full disk. With the default action the process dies on the spot and cleans up
    // nothing.
    std::signal(SIGXFSZ, fatal ? SIG_DFL : SIG_IGN);
    qor__log_disable_stdout();
    // _exit skips the exit handlers and does not flush the stream buffers copied from the parent,
    // whose text would otherwise come out twice.
    _exit(ovx::statusOf([&] { return write() ? 0 : QOR_ERR_WRITE; }) == 0 ? 0 : EFBIG);
}

/// What a file or folder says. Empty when it is not there.
Files contentOf(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return filesBelow(path);
    QByteArray content = test::readFile(path);
    // The area file is compared by what its reader makes of it. Its .bak does not end in this name
    // and is compared byte for byte.
    if (path.endsWith(AaManager::fileName))
        aafile::read(path, &content);
    // The empty key lets a single file be compared in the same form as a folder.
    return {{"", content}};
}

// Cuts one write short at many points and compares what is left with the contents before it and
// after a complete run.
struct InterruptedWrites : Tour {
    /// The write changes each of the paths, which lie below the folder. Answers what it left there when interrupted.
    static QList<Files> expectOldOrNew(const QString& folder, const QStringList& paths,
                                       const std::function<bool()>& write)
    {
        // The state of the whole folder that every round starts from, so that no round sees what
        // an earlier one left.
        const Files untouched = filesBelow(folder);
        const auto contents = [&] {
            QList<Files> found;
            for (const QString& path : paths)
                found << contentOf(folder + '/' + path);
            return found;
        };
        const QList<Files> before = contents();
        // The complete run shows what new means for each path. It happens in a child too, so the
        // rounds below repeat it from the same memory.
        EXPECT_EQ(writeWithin(RLIM_INFINITY, false, write), Outcome::Written);
        const QList<Files> after = contents();

        // One byte short of each file's size stops the write in each file that is longer than those before it.
        std::set<rlim_t> limits{0};
        const Files written = filesBelow(folder);
        for (const QString& path : differences(untouched, written)) {
            // Files of 400 and 1000 bytes give the limits 0, 200, 399, 500 and 999. At 399 the
            // first file is cut, at 500 it passes and the second is cut in the middle. An empty
            // file adds nothing, as its size less one would be no limit.
            if (const qsizetype size = written[path].size())
                limits.insert({rlim_t(size / 2), rlim_t(size - 1)});
        }

        QList<Files> remains;
        QList<QList<Files>> seen;
        for (const bool fatal : {false, true}) {
            for (const rlim_t limit : limits) {
                SCOPED_TRACE(testing::Message() << (fatal ? "killed at " : "refused at ") << limit);
                restoreFolder(folder, untouched);
                const Outcome outcome = writeWithin(limit, fatal, write);
                const QList<Files> left = contents();
                // A write may succeed under a limit, but then all of the paths must be new.
                EXPECT_TRUE(outcome != Outcome::Written || left == after) << "a failure counted as a success";
                for (int index = 0; index < paths.size(); ++index) {
                    // If old and new were equal, the check that follows could not fail.
                    EXPECT_NE(before[index], after[index]) << qPrintable(paths[index]);
                    // Each path is judged alone, so one may be new while another is still old.
                    // Callers to whom such a mix matters look at the folders returned.
                    EXPECT_THAT(left[index], AnyOf(before[index], after[index])) << qPrintable(paths[index]);
                }
                // Many limits end in the same contents, and one folder for each distinct outcome
                // is enough. It is taken whole, with any stray files of the cut write.
                if (outcome != Outcome::Written && !seen.contains(left)) {
                    seen << left;
                    remains << filesBelow(folder);
                }
            }
        }
        EXPECT_FALSE(remains.isEmpty()) << "the write was never interrupted";
        return remains;
    }
};

TEST_F(InterruptedWrites, LeaveTheOldOrTheNewAreaFileMessagesStoredChecklistsAndSettings)
{
    const host::Checklist& assembly = sampleJob.checklist(sample::assemblyChecklist);
    const host::Checklist& fabrication = sampleJob.checklist(sample::fabricationChecklist);
    // Both checklists go under the one name, so storing fabrication later replaces assembly and
    // the old and new contents differ.
    const auto store = [](const host::Checklist& checklist, const QString& designCenter) {
        return OvxDataManager::saveChecklist(checklist.id, designCenter, checklist.name, "stored") == 0;
    };
    // Library and design center each need a stored checklist beforehand, or there would be no old
    // one to keep.
    ASSERT_TRUE(store(assembly, "") && store(assembly, "north"));
    // Settings that are there already, as they are for everyone after the first window.
    Resview::settingsForWriting()->get()->setValue("resultDockWidgetArea.normal", 4);
    // The area file is written smaller than the one it replaces, so that the write of its backup can be cut too.
    AaManager& areas = *AaManager::instance();
    const QString areaFile = host::homeFolder() + "/user/" + AaManager::fileName;
    QStringList padding;
    // The numbers run 0, 7919, 5831, 3743 and so on, and as 10007 is prime none comes twice. The
    // comment is long and has no repeated stretch.
    for (int number = 0; number < 2000; ++number)
        padding << QString::number(number * 7919 % 10007);
    const QDomNode former = areas.document()->appendChild(areas.document()->createComment(padding.join(' ')));
    ASSERT_TRUE(areas.saveAs(areaFile));
    // The backup needs content of its own, since a save is expected to change it as well as the
    // area file.
    test::writeFile(areaFile + ".bak", "older");
    // From here the document in memory is smaller than the file just saved, and each child saves
    // this smaller one.
    areas.document()->removeChild(former);
    areas.document()->appendChild(areas.document()->createComment("new"));

    const struct {
        const char* folder;
        QStringList paths;
        std::function<bool()> write;
    } writes[] = {
        {"user", {AaManager::fileName, QString(AaManager::fileName) + ".bak"}, [&] { return areas.saveAs(areaFile); }},
        {"share",
         {"ovxCannedMessages.xml"},
         [] {
             CannedMessages canned;
             const bool locked = canned.lock();
             canned.add(canned.addGroup(report::levelData("Net", "Net")), "A new message");
             canned.unlock();
             return locked;
         }},
        {"library", {"checklists/stored"}, [&] { return store(fabrication, ""); }},
        {"design_centers", {"north/checklib/stored"}, [&] { return store(fabrication, "north"); }},
        {"user",
         {"ovxSettings.ini"},
         [] {
             const auto settings = Resview::settingsForWriting();
             if (settings)
                 settings->get()->setValue("ovxState.normal", QByteArray(3000, 's'));
             return settings && settings->commit();
         }},
    };
    for (const auto& [folder, paths, write] : writes) {
        SCOPED_TRACE(paths.first().toStdString());
        expectOldOrNew(host::homeFolder() + '/' + folder, paths, write);
    }
}

TEST_F(InterruptedWrites, EachSaveClearsWhatItsKilledSavesLeftAndNothingOfTheUsers)
{
    const host::Checklist& assembly = sampleJob.checklist(sample::assemblyChecklist);
    const auto store = [&](const QString& designCenter) {
        return OvxDataManager::saveChecklist(assembly.id, designCenter, assembly.name, "stored") == 0;
    };
    ASSERT_TRUE(store("") && store("north"));
    Resview::settingsForWriting()->get()->setValue("resultDockWidgetArea.normal", 4);
    AaManager& areas = *AaManager::instance();
    const QString home = host::homeFolder();
    const struct {
        QString path;
        std::function<bool()> write;
    } saves[] = {
        {home + "/user/" + AaManager::fileName, [&] { return areas.saveAs(home + "/user/" + AaManager::fileName); }},
        {home + "/user/ovxSettings.ini",
         [] {
             const auto settings = Resview::settingsForWriting();
             return settings && settings->commit();
         }},
        {home + "/library/checklists/stored", [&] { return store(""); }},
        {home + "/design_centers/north/checklib/stored", [&] { return store("north"); }},
    };
    for (const auto& [path, write] : saves) {
        SCOPED_TRACE(path.toStdString());
        const QFileInfo target(path);
        const QString folder = target.path() + '/';
        const QString name = target.fileName();
        const bool isFolder = target.isDir();
        // A stored checklist is a folder, so what a killed save of it leaves is a folder with a
        // file in it.
        const auto leave = [&](const QString& left) {
            test::writeFile(isFolder ? left + "/definition.txt" : left, "left");
        };
        // A leftover is a dot, the name, .ovx-saving- and six characters. The names below miss
        // this by one character, by a suffix, by the leading dot or by belonging to another file.
        const QStringList ours{'.' + name + ".ovx-saving-Ab12Cd", '.' + name + ".ovx-saving-9zYx0W"};
        // Named as copies that other programs leave, or nearly as ours.
        const QStringList users{name + ".Ab12Cd", name + ".backup", '.' + name + ".ovx-saving-Ab12C",
                                '.' + name + ".ovx-saving-Ab12Cd.swap", ".other.ovx-saving-Ab12Cd"};
        for (const QString& left : ours)
            leave(folder + left);
        for (const QString& own : users)
            test::writeFile(folder + own, "the user's");
        // A save of the same file in progress elsewhere holds its own.
        const QString held = folder + '.' + name + ".ovx-saving-Held00";
        leave(held);
        // A folder cannot be opened for writing, but a read-only descriptor is enough for flock.
        const int holder = ::open(QFile::encodeName(held), isFolder ? O_RDONLY : O_RDWR);
        ASSERT_EQ(flock(holder, LOCK_EX), 0);
        const pid_t child = fork();
        if (child == 0) {
            // Another process: a lock of this one's would not count against it.
            qor__log_disable_stdout();
            test::endChild([&] { return write() ? 0 : 1; });
        }
        // If the fork or the wait fails, the -1 stays and the check of the status fails.
        int status = -1;
        // The lock is let go only after the child has ended, so the save finds it held throughout.
        waitpid(child, &status, 0);
        ::close(holder);
        EXPECT_EQ(status, 0);

        for (const QString& left : ours)
            EXPECT_FALSE(QFileInfo::exists(folder + left)) << left.toStdString();
        for (const QString& own : users)
            EXPECT_EQ(test::readFile(folder + own), "the user's") << own.toStdString();
        EXPECT_TRUE(QFileInfo::exists(held));
    }
}

TEST_F(InterruptedWrites, LeaveTheSettingsAsTheyWereWhenADiskTookWholeLinesOnly)
{
    const QString path = host::homeFolder() + "/user/ovxSettings.ini";
    Resview::settingsForWriting()->get()->setValue("resultDockWidgetArea.normal", 4);
    const QByteArray before = test::readFile(path);
    // Two long values on lines of their own make the new file much longer than the old and give it
    // several line ends to cut at.
    const auto write = [] {
        const auto settings = Resview::settingsForWriting();
        if (settings) {
            settings->get()->setValue("geometry.normal", QByteArray(3000, 'g'));
            settings->get()->setValue("ovxState.normal", QByteArray(3000, 's'));
        }
        return settings && settings->commit();
    };
    ASSERT_EQ(writeWithin(RLIM_INFINITY, false, write), Outcome::Written);
    const QByteArray after = test::readFile(path);

    // Cut after a line of the new file, the copy of the old one being whole: the file read back ends as a whole one.
    int cuts = 0;
    // Steps from one line end to the next. At the last one indexOf gives -1, so end becomes 0 and
    // the loop stops. A cut at the full size is left out, as it would cut nothing.
    for (qsizetype end = after.indexOf('\n') + 1; end > 0 && end < after.size(); end = after.indexOf('\n', end) + 1) {
        // A limit below the old size would stop the copy of the old file as well. With 60 old
        // bytes and new lines ending at 10, 50, 90, 3110 and 6130, the cuts are at 90 and 3110.
        if (end < before.size())
            continue;
        SCOPED_TRACE(testing::Message() << "cut after " << end << " bytes");
        test::writeFile(path, before);
        EXPECT_EQ(writeWithin(rlim_t(end), false, write), Outcome::Refused);
        EXPECT_EQ(test::readFile(path), before);
        ++cuts;
    }
    // Guards against a loop that skipped every line end and so checked nothing.
    EXPECT_GE(cuts, 2);
}

TEST_F(InterruptedWrites, LeaveAJobWhoseReportAndTagsOpenWithoutAReset)
{
    open();
    // The report as saved. The work below adds a group and removes one measurement without saving,
    // so the later count stands for the new report.
    const int countBefore = tagged(MEAS_TAG_REPORTED);
    openTab("Etch");
    reportGroup(category(), "New work");
    openTab("Solder");
    clickRow(row(ItemDataType::Category));
    trigger("actionFirst");
    trigger("actionRemove_Measurement_from_Report");
    const int countAfter = tagged(MEAS_TAG_REPORTED);
    // Results that the last run did not find keep their place in the report.
    const auto runAssembly = [&](const QRect& area) {
        ASSERT_EQ(host::runChecklist(sampleJob.checklist(sample::assemblyChecklist), -1, area), 0);
        window().reloadAllResults();
    };
    // An area of one unit leaves the assembly checklist with hardly a result to find, so the saved
    // checklist and the report differ in what they hold.
    runAssembly(QRect(0, 0, 1, 1));

    const QString stepFolder = sampleJob.step().folder;
    const QList<Files> remains =
        expectOldOrNew(stepFolder, {"checklists/fabrication", "checklists/assembly", "ovx_report.xml"},
                       [&] { return host::saveJob(sampleJob.job()) == 0; });
    EXPECT_GE(remains.size(), 3) << "none, one and both of the checklists are saved without the report";
    for (const Files& files : remains) {
        restoreFolder(stepFolder, files);
        // An opening that fails after it has read the report must leave the mending to the next.
        close();
        sampleJob.reopen();
        // Fails once, so the first opening ends with the read error and the second must do the
        // mending with nothing lost in between.
        host::failOnce("iol__pholan_save_was_cut_short", QOR_ERR_READ);
        EXPECT_EQ(tryOpen(sampleJob.step()), QOR_ERR_READ);
        open();
        // The null rectangle sets no area, so the results missing since the small run are found
        // again before counting.
        runAssembly(QRect());
        // The report must be the old or the new one as a whole, and a number in between would mean
        // a mixture of the two.
        EXPECT_THAT(items().size(), AnyOf(countBefore, countAfter));
        // This count does not depend on which of the two reports survived.
        EXPECT_EQ(tagged(MEAS_TAG_IGNORED), countBefore);
        expectSavedWorkAgrees();
    }
    EXPECT_THAT(messages(), Not(Contains(Holds("will be reset"))));
}

} // namespace
