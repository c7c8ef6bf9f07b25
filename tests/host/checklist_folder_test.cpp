/*
 * Checks how checklists are kept in folders below their step: what survives a reopening, what is
 * refused and what an interrupted save leaves behind. The fixture runs and saves one checklist;
 * tests then change it in memory or tamper with its files, reopen the job and compare grades,
 * tags, ids, damage texts or whole folder contents. Memory and disk are separate states here:
 * changes count only after a save, and reopening shows what was really stored. In the strings from
 * grades() and tags() a character stands for one result.
 */
#include "host/src/application/application.h"
#include "host/src/lowlevel/failure.h"
#include "tests/support/dialogs.h"
#include "tests/support/folder_files.h"
#include "tests/support/small_job.h"
#include "tests/support/support.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace host;

namespace {

/// The step has a saved checklist "fab" with results and tags.
struct ChecklistFolder : testing::Test {
    SmallJob small;
    // Must stay declared after the job, because members are initialised in this order and the path
    // is taken from the job's step.
    const QString folders = small.step().folder + "/checklists/";

    ChecklistFolder()
    {
        runChecklist(small.add("fab", {"spacing", "silk", "plain"}));
        tag(0, MEAS_TAG_VIEWED | MEAS_TAG_REPORTED);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a constructor.
        EXPECT_EQ(saveJob(small.job()), 0);
    }

    void tag(int action, int bits) const
    {
        // The tag goes straight into the state of the second result, so the checklist has to be
        // marked as changed by hand. Hence the second digit differs in "0500000".
        small.checklist("fab").actions[action].results.states[1].tags = bits;
        small.checklist("fab").changed = true;
    }
};

TEST_F(ChecklistFolder, EverythingComesBackExceptTemporaryCopies)
{
    Checklist& odd = small.add("größe (2)", {"spacing"});
    odd.iterationCompare = true;
    // Holds what a text format may trip over: leading blank, quotes, comment sign, a backslash
    // before an n, real line breaks, a carriage return and a placeholder of QString::arg.
    odd.actions[0].parameters["note"] = " a=\"b\" # \\n\n%1\r";
    odd.actions[0].importedModels["my.own"] = "range pad_to_pad red";
    // A copy, because the reference does not outlive the reopening.
    const ChecklistAction written = odd.actions[0];
    small.add("empty", {});
    addChecklist(small.step(), "copy", /*temporary=*/true);
    ASSERT_EQ(saveJob(small.job()), 0);
    EXPECT_FALSE(hasUnsavedChanges(small.job()));
    small.reopen();

    QStringList names;
    dml__act_chklist_list(small.step().id, &names);
    EXPECT_THAT(names, testing::ElementsAre("fab", "größe (2)", "empty"));
    const Checklist& fab = small.checklist("fab");
    EXPECT_EQ(grades(fab), "RYGBRYG");
    EXPECT_EQ(tags(fab), "0500000");
    EXPECT_EQ(fab.actions[0].results.gradings[1].text(QOR_UNITS_MIL), "red > 100 ≥ yellow > 50 ≥ green (mil)");
    EXPECT_EQ(fab.actions[0].results.model, "standard");
    EXPECT_EQ(fab.actions[0].status, DML_ACT_COMPLETED);
    EXPECT_EQ(fab.actions[2].status, DML_ACT_FAILED);
    const Checklist& read = small.checklist("größe (2)");
    EXPECT_TRUE(read.iterationCompare);
    EXPECT_EQ(read.actions[0].parameters, written.parameters);
    EXPECT_EQ(read.actions[0].importedModels, written.importedModels);
    EXPECT_EQ(small.checklist("empty").damage, "");
    EXPECT_FALSE(hasUnsavedChanges(small.job()));
}

TEST_F(ChecklistFolder, AnIdNeverPassesToAnotherChecklist)
{
    const DID fab = small.checklist("fab").id;
    const DID removed = small.add("removed", {}).id;
    const DID inPanel = addChecklist(small.step(1), "late").id;
    ASSERT_EQ(saveJob(small.job()), 0);
    ASSERT_TRUE(QDir(folders + "removed").removeRecursively());
    // This folder has an action but no id, and the copy below brings along the id of "fab". Both
    // must be given new ones when read, while the original keeps its own.
    test::writeFile(folders + "by_script/actions/1/def/hdr_p", "action spacing");
    test::copyFolder(folders + "fab", folders + "fab copy");
    small.reopen();
    const DID closed = small.add("closed", {}).id;
    ASSERT_EQ(dml__data_close(closed), 0);

    EXPECT_EQ(small.checklist("fab").id, fab);
    EXPECT_EQ(small.step(1).checklists.at(0)->id, inPanel);
    // A set drops duplicates, so seven entries prove that removed, closed, copied and new
    // checklists share no id.
    const QSet<DID> ids{fab,
                        removed,
                        inPanel,
                        small.checklist("by_script").id,
                        small.checklist("fab copy").id,
                        closed,
                        small.add("new", {}).id};
    EXPECT_EQ(ids.size(), 7);
    EXPECT_LT(*std::ranges::max_element(ids), Entity::firstProcessId);

    // Nor that of the newest, which no other folder remembers.
    const DID newest = small.checklist("new").id;
    ASSERT_EQ(saveJob(small.job()), 0);
    ASSERT_TRUE(QDir(folders + "new").removeRecursively());
    small.reopen();
    EXPECT_GT(small.add("newer", {}).id, newest);
}

TEST_F(ChecklistFolder, ADamagedOneIsReportedAndLeftAlone)
{
    small.add("sound", {"spacing"});
    ASSERT_EQ(saveJob(small.job()), 0);
    const QByteArray results = test::readFile(folders + "fab/actions/1/results");
    QByteArray flipped = results;
    // Changes one bit near the end and keeps the length, so a check of the size alone would miss
    // it.
    flipped[flipped.size() - 6] ^= 1;
    // The third case swaps the first two names: the folder of action 1 then holds results of
    // "spacing" where the definition says "silk".
    const std::tuple<QString, QByteArray, const char*> cases[] = {
        {"1/def/hdr_p", "action spacing\nactoin silk", "line 2"},
        {"1/def/hdr_p", "", "that the definition lacks"},
        {"1/def/hdr_p", "action silk\naction spacing\naction plain", "not of \"silk\""},
        {"1/results", "", "not a whole file"},
        {"1/results", results.chopped(3), "not a whole file"},
        {"1/results", flipped, "not a whole file"},
    };
    for (const auto& [file, content, reason] : cases) {
        const QString path = folders + "fab/actions/" + file;
        const QByteArray sound = test::readFile(path);
        test::writeFile(path, content);
        // Taken after the damage is done, so the later comparison shows that neither running,
        // creating nor writing has touched the damaged folder.
        const auto before = filesBelow(folders + "fab");
        small.reopen();
        test::answerBox(reason);
        warnOfDamagedChecklists(small.step());

        EXPECT_NE(runChecklist(small.checklist("fab")), 0);
        EXPECT_THAT(lastFailureCause(), testing::AllOf(Holds("\"fab\" is damaged"), Holds(reason)));
        DID id = -1;
        // The name stays taken, otherwise a new checklist could replace what may still be rescued.
        EXPECT_EQ(dml__act_chklist_create("fab", small.step().id, /*temporary=*/false, &id), QOR_ERR_EXISTS);
        EXPECT_EQ(runChecklist(small.checklist("sound")), 0);
        EXPECT_EQ(writeJob(small.job()), 0);
        EXPECT_EQ(filesBelow(folders + "fab"), before);
        // Puts the good file back so that the next case has one damage only.
        test::writeFile(path, sound);
    }
    small.reopen();
    warnOfDamagedChecklists(small.step());
    EXPECT_EQ(tags(small.checklist("fab")), "0500000");
}

TEST_F(ChecklistFolder, WhatStandsInPlaceOfTheStepsChecklistsButAFolderIsRefusedByName)
{
    const QString checklists = small.step().folder + "/checklists";
    const QString elsewhere = test::scratchPath("elsewhere");
    // What may stand in a folder's place: a link to the folder moved elsewhere, a named pipe, a file.
    using Plant = std::tuple<const char*, std::function<void()>, const char*>;
    // The lambdas copy both paths, so they can run after this one has returned. Opening a named
    // pipe for reading would wait for a writer, which is why the kind has to be found out first.
    const auto plantsAt = [&](const QString& path) {
        return std::vector<Plant>{
            {"a link to it elsewhere", [=] { ASSERT_TRUE(QFile::link(elsewhere, path)); }, "is a symbolic link."},
            {"a named pipe", [=] { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0644), 0); }, "is not a folder."},
            {"a file", [=] { test::writeFile(path, "fab\n"); }, "is not a folder."},
        };
    };
    // The real folder stays intact at the link's target, so the link is refused for being one, not
    // for leading nowhere.
    ASSERT_TRUE(QDir().rename(checklists, elsewhere));
    for (const auto& [what, plant, cause] : plantsAt(checklists)) {
        SCOPED_TRACE(what);
        plant();
        std::unique_ptr<Job> job;
        EXPECT_NE(readJob(small.job().folder, &job), 0);
        EXPECT_THAT(lastFailureCause(), Holds(checklists + ' ' + cause));
        // Removes the link itself and not the folder it points to, which is needed again
        // afterwards.
        ASSERT_TRUE(QFile::remove(checklists));
    }
    ASSERT_TRUE(QDir().rename(elsewhere, checklists));

    // The same in place of one checklist: that one cannot be read, and says why.
    const QString fab = checklists + "/fab";
    ASSERT_TRUE(QDir().rename(fab, elsewhere));
    for (const auto& [what, plant, cause] : plantsAt(fab)) {
        SCOPED_TRACE(what);
        plant();
        std::unique_ptr<Job> job;
        ASSERT_EQ(readJob(small.job().folder, &job), 0);
        ASSERT_EQ(job->steps.front()->checklists.size(), 1U);
        EXPECT_EQ(job->steps.front()->checklists.front()->damage, fab + ' ' + cause);
        test::answerBox(fab + ' ' + cause);
        warnOfDamagedChecklists(*job->steps.front());
        ASSERT_TRUE(QFile::remove(fab));
    }
    ASSERT_TRUE(QDir().rename(elsewhere, fab));
    std::unique_ptr<Job> job;
    ASSERT_EQ(readJob(small.job().folder, &job), 0);
    EXPECT_EQ(job->steps.front()->checklists.front()->damage, "");
}

TEST_F(ChecklistFolder, ResultsAreNotLaidOverOtherValues)
{
    // Takes away the values that the saved results of "silk" belong to; after reopening, the
    // checklist must report damage.
    small.step().measured.remove("silk");
    ASSERT_EQ(writeJob(small.job()), 0);
    small.reopen();
    EXPECT_THAT(small.checklist("fab").damage, Holds("do not fit"));
}

TEST_F(ChecklistFolder, AFailedSaveKeepsTheOldStateAndCanBeRepeated)
{
    const auto before = filesBelow(folders);
    tag(0, MEAS_TAG_IGNORED);
    tag(1, MEAS_TAG_IGNORED);
    // The number says how many calls succeed first: the save fails at the first file, at the
    // fifth, and at the exchange. After any of these the folders are as before and the changes
    // still count as unsaved.
    for (const auto& [function, skip] : {std::pair{"writeFile", 0}, {"writeFile", 4}, {"qor__fs_exchange", 0}}) {
        failOnce(function, QOR_ERR_WRITE, skip);
        EXPECT_EQ(saveJob(small.job()), QOR_ERR_WRITE);
        EXPECT_EQ(filesBelow(folders), before);
        EXPECT_TRUE(hasUnsavedChanges(small.job()));
    }
    ASSERT_EQ(saveJob(small.job()), 0);
    small.reopen();
    EXPECT_EQ(tags(small.checklist("fab"), 1), "0800000");
}

TEST_F(ChecklistFolder, AProcessKilledWhileSavingLeavesTheOldState)
{
    tag(0, MEAS_TAG_IGNORED);
    // The limit lets the results through, and ends the process while it writes the definition.
    small.checklist("fab").actions[0].parameters["note"] = QString(2000, 'x');
    // Runs in the child process of the death test, so limits and signal handling here do not
    // affect the other tests. The note of 2000 characters passes the limit of 1000 bytes; the
    // default handling is set because an ignored signal would merely make the write fail.
    const auto saveUntilKilled = [&] {
        const rlimit noCore{0, 0};
        const rlimit smallFiles{1000, 1000};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &smallFiles);
        std::signal(SIGXFSZ, SIG_DFL);
        saveJob(small.job());
    };
    EXPECT_EXIT(saveUntilKilled(), testing::KilledBySignal(SIGXFSZ), "");
    small.reopen();
    // What the killed process had half written must not show up as a second checklist.
    EXPECT_EQ(small.step().checklists.size(), 1u);
    EXPECT_EQ(tags(small.checklist("fab")), "0500000");
}

TEST_F(ChecklistFolder, ComputedResultsKeepTheirValuesAndTags)
{
    auto shorts = std::make_shared<MeasuredAction>(*small.step().measured["spacing"]);
    shorts->name = "short_nets";
    // Index of the detail appended next, which is right only while the copied action has no
    // details of its own.
    shorts->values[1].detail = 0;
    shorts->details.push_back({{}, {MEAS_NETLIST_SHORT, {0, 1}, {0}, "A and B"}});
    for (const char* name : {"cad", "cur"}) {
        auto netlist = std::make_unique<Netlist>(small.step().id, name);
        netlist->nets = {{"A", {}, {}}, {"B", {}, {}}};
        (name == QString("cad") ? small.step().cadNetlist : small.step().currentNetlist) = std::move(netlist);
    }
    ASSERT_EQ(writeJob(small.job()), 0);
    Checklist& made = small.add("nets", {});
    ASSERT_EQ(setComputedResults(made, "Short Net Report", shorts, {{ERF_RANGE_ALL_RED, {}}}), 0);
    made.actions[0].results.states[1].tags = MEAS_TAG_TO_BE_FIXED;
    ASSERT_EQ(saveJob(small.job()), 0);
    small.reopen();

    Checklist& nets = small.checklist("nets");
    ASSERT_EQ(nets.damage, "");
    EXPECT_EQ(runChecklist(nets), 0);
    EXPECT_EQ(grades(nets), "RRRRRRB");
    const MeasuredAction& read = *nets.actions[0].results.measured;
    const meas_netlist_struc& detail = read.details.at(read.values[1].detail).netlist;
    EXPECT_EQ(std::tie(detail.kind, detail.cad_nets, detail.cur_nets, detail.text),
              std::tuple(MEAS_NETLIST_SHORT, QList{0, 1}, QList{0}, QString("A and B")));

    // Found again in another place of the list.
    shorts = std::make_shared<MeasuredAction>(*shorts);
    // The tagged result moves from place 1 to place 3, and its tag must go with it: the 2 is the
    // fourth digit of "0002000". Tags therefore follow the result and not its index.
    std::swap(shorts->values[1], shorts->values[3]);
    ASSERT_EQ(setComputedResults(nets, "Short Net Report", shorts, {}), 0);
    // Setting results under the same name replaces the action instead of adding another.
    EXPECT_EQ(nets.actions.size(), 1u);
    EXPECT_EQ(tags(nets), "0002000");
}

} // namespace
