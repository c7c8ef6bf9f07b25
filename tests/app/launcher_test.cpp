// Starts the real launcher, with the module that it loads.

#include "host/src/lowlevel/environment.h"
#include "tests/support/folder_files.h"
#include "tests/support/sample_job.h"
#include "tests/support/support.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>

namespace {

// Each launch is a child process, judged from outside by its exit code, its output, the log and
// the files it leaves. The fixture holds a sample job and one process, which the helpers start and
// then wait for, so one launch has to finish before the next start. Where two launchers must live
// at once, the test makes a second process of its own. The last test starts no launcher and
// instead compares the symbols that the module exports with a fixed list.
constexpr int patienceMilliseconds = 120000;

// GoogleTest builds a new fixture for each test, so an environment or channel mode set on the
// process lasts for the later starts of that test but does not reach the next test.
struct Launcher : testing::Test {
    void start(const QStringList& arguments)
    {
        // From the root folder, a relative path cannot be found by the accident of where the tests
        // were started.
        process.setWorkingDirectory("/");
        process.start(OVX_LAUNCHER, arguments);
    }

    /// The exit code; -1 for a crash.
    int finish()
    {
        // This is also false for a process that was already seen to end, so a launcher that quits
        // during an earlier wait fails here even if its code was 0.
        EXPECT_TRUE(process.waitForFinished(patienceMilliseconds));
        // A real exit code on Unix lies between 0 and 255, so -1 cannot be taken for one.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    /// Answers what the launcher said.
    QString expectRefusal(const QStringList& arguments, const char* reason)
    {
        SCOPED_TRACE(reason);
        // Merged, the line count below covers both streams. The mode must be set before the start,
        // and it stays for later starts in the same test.
        process.setProcessChannelMode(QProcess::MergedChannels);
        start(arguments);
        EXPECT_EQ(finish(), 1);
        const QString output = process.readAll();
        EXPECT_THAT(output, Holds(reason));
        // One line end means the reason stands alone: a usage text or a second message after it
        // would fail.
        EXPECT_EQ(output.count('\n'), 1) << output.toStdString();
        return output;
    }

    // Members are built in this order and destroyed in reverse: the folder name needs the job, and
    // the process goes before the job does.
    const SampleJob sampleJob;
    const QString job = sampleJob.folder();
    QProcess process;
};

TEST_F(Launcher, HelpNeedsNoDisplayAndAMissingOneIsExplained)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only these names are taken out; the rest of the test's environment still reaches the
    // launcher. Both starts below share it, so the help succeeds under the very conditions that
    // stop the job from opening.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(name);
    process.setProcessEnvironment(environment);

    start({"--help"});
    EXPECT_EQ(finish(), 0);
    EXPECT_THAT(QString(process.readAllStandardOutput()), Holds("--view-mode"));
    expectRefusal({job}, "There is no display");
}

TEST_F(Launcher, ABadJobStepOrOptionGetsOneLine)
{
    expectRefusal({}, "Name one job folder");
    expectRefusal({job, "--colour"}, "colour");
    expectRefusal({job, "--view-mode", "3"}, "0, 1 or 2");
    expectRefusal({job + "/nowhere"}, "nowhere");
    expectRefusal({job, "--step", "rev_c"}, "Its steps are: rev_a, rev_b");
    expectRefusal({job, "--checklist", "../x"}, "cannot be the name of a checklist");
    expectRefusal({job, "--checklist", "a,b"}, "cannot hold");
    expectRefusal({job, "--erf", "fabrication:1"}, "CHECKLIST:ACTION:MODEL");
    // The checklist name may itself hold a colon: "a:b:1:standard" is read from the right as model
    // "standard", action "1" and checklist "a:b". The two parts of "fabrication:1" above are too
    // few.
    expectRefusal({job, "--erf", "a:b:1:standard"}, "no checklist \"a:b\"");
    expectRefusal({job, "--erf", "fabrication:9:standard"}, "Its actions are: copper_spacing");
    expectRefusal({job, "--erf", "fabrication:copper_spacing:../x"}, "no rule model");

    // This case comes last because the area file stays missing for any later start in the test.
    QDirIterator areaFile(test::useOwnInstallation(), {"aaOvx.xmlz"}, QDir::Files, QDirIterator::Subdirectories);
    // With no match, next() gives an empty path, the removal fails and the test stops here.
    ASSERT_TRUE(QFile::remove(areaFile.next()));
    expectRefusal({job}, "aaOvx.xmlz was found in none");
}

TEST_F(Launcher, OpensTheSampleAndEndsCleanlyWhenAskedTo)
{
    start({job, "--step", sample::revisionStep, "--tab", "Etch", "--view-mode", "1"});
    // The settings are read when the window comes on screen.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return test::log().contains("ovxSettings.ini") || process.state() == QProcess::NotRunning; },
        patienceMilliseconds));
    // This sends SIGTERM, which by default kills a process and would make finish() answer -1. The
    // 0 expected below therefore needs a launcher that handles the signal and quits in order.
    process.terminate();

    EXPECT_EQ(finish(), 0) << process.readAllStandardError().toStdString();
    QDirIterator settings(host::homeFolder(), {"ovxSettings.ini"}, QDir::Files, QDirIterator::Subdirectories);
    // View mode 1 picks the second of the words that the settings keys end in, "reduced", hence
    // this key.
    EXPECT_THAT(test::readFile(settings.next()), Holds("geometry.reduced="));
    EXPECT_THAT(test::log(), testing::Not(testing::AnyOf(Holds("ERROR"), Holds("INTERNAL"))));
}

TEST_F(Launcher, OpensAChecklistAndARuleModelByName)
{
    // Here the action is given by its number, while the refusals above also give one by name,
    // "copper_spacing".
    start({job, "--checklist", "trial", "--erf", "fabrication:1:fine_line"});
    // The editor stores a new checklist at once, and comes up after the viewer.
    const QString stored = host::homeFolder() + "/library/checklists/trial";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(stored) || process.state() == QProcess::NotRunning; },
                                patienceMilliseconds));
    process.terminate();

    EXPECT_EQ(finish(), 0) << process.readAllStandardError().toStdString();
    // The wait above also ends when the launcher quits, so the file is looked for again.
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_THAT(test::log(), testing::Not(testing::AnyOf(Holds("ERROR"), Holds("INTERNAL"))));
}

TEST_F(Launcher, WritesAReportWithoutADisplayAndSaysWhenItCouldNot)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The xcb platform cannot start without a display, so a report run that tried to open one
    // would fail.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("DISPLAY");
    process.setProcessEnvironment(environment);
    const QString parameters = test::scratchPath("parameters.ini");
    const QString folder = test::scratchPath("out, with a comma");
    test::writeFile(parameters, "[Report]\ntitle=Nightly\n");

    start({job, "--report", folder, "--parameters", parameters});
    EXPECT_EQ(finish(), 0) << process.readAllStandardError().toStdString();
    EXPECT_THAT(test::readFile(folder + "/report.html"), Holds("<h1>Nightly</h1>"));

    // The parameters are a regular file, so no folder can be made below them, whatever the user's
    // rights.
    start({job, "--report", parameters + "/below"});
    EXPECT_EQ(finish(), 1);
    EXPECT_THAT(process.readAllStandardOutput(), Holds("Unable to create path"));
    expectRefusal({job, "--parameters", parameters}, "with --report");
}

TEST_F(Launcher, AReportOfAnotherJobIsReplacedOnlyWhenToldTo)
{
    // Another copy of the sample is another job under the same names.
    const QString otherJob = test::scratchPath("other/sample");
    test::copyFolder(job, otherJob);
    const QString folder = test::scratchPath("report");
    // The title names both the file and the heading: "First" writes First.ini and should appear as
    // "<h1>First</h1>".
    const auto parametersTitled = [&](const QString& title) {
        const QString parameters = test::scratchPath(title + ".ini");
        test::writeFile(parameters, "[Report]\ntitle=" + title.toUtf8() + '\n');
        return parameters;
    };

    start({job, "--report", folder, "--parameters", parametersTitled("First")});
    ASSERT_EQ(finish(), 0) << process.readAllStandardError().toStdString();
    const Files first = filesBelow(folder);
    ASSERT_THAT(first.value("report.html"), Holds("<h1>First</h1>"));

    start({otherJob, "--report", folder, "--parameters", parametersTitled("Second")});
    EXPECT_EQ(finish(), 1);
    EXPECT_THAT(process.readAllStandardOutput(), Holds("holds the report of job sample, step rev_a"));
    // Every file is compared, not just the page, so a refused run that had replaced part of the
    // report would show.
    EXPECT_THAT(differences(filesBelow(folder), first), testing::IsEmpty());

    start({otherJob, "--report", folder, "--parameters", parametersTitled("Second"), "--replace"});
    EXPECT_EQ(finish(), 0) << process.readAllStandardOutput().toStdString();
    EXPECT_THAT(test::readFile(folder + "/report.html"), Holds("<h1>Second</h1>"));
    // Its own report it replaces without being told.
    start({otherJob, "--report", folder, "--parameters", parametersTitled("Third")});
    EXPECT_EQ(finish(), 0) << process.readAllStandardOutput().toStdString();
    EXPECT_THAT(test::readFile(folder + "/report.html"), Holds("<h1>Third</h1>"));

    expectRefusal({job, "--replace"}, "with --report");
}

TEST_F(Launcher, ASecondOpeningIsRefusedUntilTheFirstProcessIsGone)
{
    // The fixture's process is needed for the second openings while this one still runs.
    QProcess first;
    first.setWorkingDirectory("/");
    first.start(OVX_LAUNCHER, {job});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return test::log().contains("ovxSettings.ini") || first.state() == QProcess::NotRunning; },
        patienceMilliseconds));
    // The wait is also satisfied by an early exit, and without a living first process the refusals
    // below would prove nothing.
    ASSERT_EQ(first.state(), QProcess::Running);
    // Taken while the job is open, so what the first process has written by now does not count as
    // a change made by the refused ones.
    const Files before = filesBelow(job);

    const QString folder = test::scratchPath("report");
    const QString holder = QString("process %1, since").arg(first.processId());
    EXPECT_THAT(expectRefusal({job, "--report", folder}, "is open elsewhere"), Holds(holder));
    expectRefusal({job}, "is open elsewhere");
    EXPECT_THAT(differences(filesBelow(job), before), testing::IsEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Killed, it leaves its lock behind.
    first.kill();
    // The wait also collects the ended process; until then its number would still be in use.
    ASSERT_TRUE(first.waitForFinished(patienceMilliseconds));
    start({job, "--report", folder});
    EXPECT_EQ(finish(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/report.html"));
    EXPECT_THAT(test::log(), Holds("It is taken over"));
}

TEST_F(Launcher, WhereNoLockCanBeMadeTheWindowSaysWhyAndASecondOpeningIsLetIn)
{
    // In the place of the lock file, a folder: no user can open it as a file, not even root.
    ASSERT_TRUE(QDir(job).mkdir("job.lock"));
    QProcess first;
    first.setWorkingDirectory("/");
    first.start(OVX_LAUNCHER, {job});
    QString told;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each read empties the buffer and the message may come in pieces, so they are joined
            // before the search.
            told += first.readAllStandardError();
            return told.contains("not protected against a second opening") || first.state() == QProcess::NotRunning;
        },
        patienceMilliseconds))
        << told.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running) << told.toStdString();
    EXPECT_THAT(told, Holds(QDir::toNativeSeparators(job + "/job.lock") + " cannot be made (Is a directory)"));

    const QString folder = test::scratchPath("report");
    start({job, "--report", folder});
    EXPECT_EQ(finish(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/report.html"));

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(patienceMilliseconds));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(Module, ExportsTheHostsEntryPointsAndNothingElse)
{
    QProcess nm;
    // Only dynamic symbols that the module itself defines are listed, one name to a line; those it
    // imports are left out.
    nm.start(OVX_NM, {"--dynamic", "--defined-only", "--format=just-symbols", OVX_MODULE});
    ASSERT_TRUE(nm.waitForFinished());

    QStringList expected;
    for (const char* name : {"init", "open_ovx", "open_ovx_chked", "show_ovx", "hide_ovx", "can_close_ovx", "close_ovx",
                             "close_ovx_from_edt", "ovx_reload_checklists", "stpid2ovx_num", "step_name2ovx_num",
                             "generate_ovx_report", "dzr_create", "dzr_read", "dzr_write", "open_erf_viewer"})
        expected << QString("ovx__proxy_") + name;
    // The order is free but the match is exact: a symbol too many fails just as a missing one
    // does.
    EXPECT_THAT(QString(nm.readAll()).split('\n', Qt::SkipEmptyParts), testing::UnorderedElementsAreArray(expected));
}

} // namespace
