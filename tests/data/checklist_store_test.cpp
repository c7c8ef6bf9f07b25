/*
 * Checks how checklists are stored on disk, opened as working copies, prepared for a run in a step
 * and listed. Most tests run twice, once against the library and once against the design center
 * "north", and the fixture hides the difference between the two places. Files are written directly
 * to stand for other users' changes, then read through the manager, and folder contents are
 * compared before and after calls that must fail. Host calls are made to fail by name to reach the
 * error paths. The last tests cover the lists of both places, the seeding of the library and the
 * commands sent to the host.
 */
#include "host/src/lowlevel/commands.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/data/ovx_dm.h"
#include "tests/support/folder_files.h"
#include "tests/support/small_job.h"
#include "tests/support/support.h"

#include <QDateTime>
#include <QDir>

using testing::ElementsAre;

namespace {

constexpr auto definitionFile = "/actions/1/def/hdr_p";

// An empty name stands for the library. Both results end in a slash, so a checklist name can be
// appended directly.
QString placeFolder(const QString& dcName)
{
    return host::homeFolder()
        + (dcName.isEmpty() ? "/library/checklists/" : "/design_centers/" + dcName + "/checklib/");
}

// Writes the definition without the manager, as another user's save would appear to it. An
// existing definition is overwritten.
void store(const QString& dcName, const QString& name, const QByteArray& definition = "action spacing")
{
    test::writeFile(placeFolder(dcName) + name + definitionFile, definition);
}

// Collects the outputs of one open call. The time stamp starts at -1 because 0 is a real answer,
// given for a checklist that is not stored yet.
struct WorkingCopy {
    int status = 0;
    int id = -1;
    QString name;
    qint64 timeStamp = -1;
    bool isNew = false;
};

/// Runs once in the library and once in a design center.
struct StoredChecklists : testing::TestWithParam<const char*> {
    SmallJob small;
    OvxDataManager manager{small.step().id};
    const QString dc = GetParam();
    const QString folder = placeFolder(dc);

    // The setting decides which place is current. Calls such as listChecklists and
    // prepareDcChecklist are given no design center name and depend on it.
    StoredChecklists() { test::setSetting("design_center", dc); }

    WorkingCopy open(const QString& name)
    {
        WorkingCopy copy;
        copy.status = manager.openDcChecklist(dc, name, &copy.id, &copy.name, &copy.timeStamp, &copy.isNew);
        return copy;
    }

    // Saving and opening take the place as an argument, but preparing has a separate call for each
    // place.
    int prepare(const QString& name, ChecklistSpec* spec, bool rereadErfs = false)
    {
        return dc.isEmpty() ? manager.prepareLibraryChecklist(name, spec, rereadErfs)
                            : manager.prepareDcChecklist(name, spec, rereadErfs);
    }

    // The name starts as "stale", so the manager has to overwrite it, in the library's case with
    // an empty one.
    QStringList list()
    {
        QStringList names;
        QString dcName = "stale";
        EXPECT_EQ(manager.listChecklists(names, dcName), 0);
        EXPECT_EQ(dcName, dc);
        return names;
    }

    // A checklist that is not stored is no error here: the status is still 0 and so is the stamp.
    qint64 timeStamp(const QString& name)
    {
        qint64 stamp = -1;
        EXPECT_EQ(manager.checklistTimeStamp(dc, name, &stamp), 0);
        return stamp;
    }
};

// The first character of the parameter is the terminating null for "", which selects the name
// "Library".
INSTANTIATE_TEST_SUITE_P(In, StoredChecklists, testing::Values("", "north"),
                         [](const auto& info) { return *info.param ? "DesignCenter" : "Library"; });

TEST_P(StoredChecklists, AreCreatedEditedSavedRenamedAndDeleted)
{
    EXPECT_THAT(list(), ElementsAre());
    // Opening a name that is not stored succeeds and makes an empty working copy. Nothing is on
    // disk until it is saved.
    const WorkingCopy created = open("fab");
    ASSERT_EQ(created.status, 0);
    EXPECT_TRUE(created.isNew);
    EXPECT_EQ(created.timeStamp, 0);
    // The name of the working copy and the name it is stored under are separate arguments, so one
    // copy can be saved under several names.
    ASSERT_EQ(manager.saveChecklist(created.id, dc, created.name, "fab"), 0);
    EXPECT_EQ(test::readFile(folder + "fab" + definitionFile), "");
    EXPECT_GT(timeStamp("fab"), 0);

    ASSERT_EQ(manager.addAction(created.id, "spacing"), 0);
    ASSERT_EQ(manager.setActionErf(created.id, 0, "strict"), 0);
    ASSERT_EQ(manager.saveChecklist(created.id, dc, created.name, "fab"), 0);
    const qint64 saved = timeStamp("fab");
    // The new name holds percent signs and a place marker, which would be altered if the name were
    // used as a format text on its way to a path.
    ASSERT_EQ(manager.renameChecklist(created.id, dc, created.name, "fab", "100% %2"), 0);
    EXPECT_THAT(list(), ElementsAre("100% %2"));
    EXPECT_EQ(timeStamp("fab"), 0);

    const WorkingCopy opened = open("100% %2");
    EXPECT_FALSE(opened.isNew);
    // Renaming keeps the time of the last save, so the stamp taken before the rename still holds.
    EXPECT_EQ(opened.timeStamp, saved);
    // Two working copies can be open in the step together, so their names must differ.
    EXPECT_NE(opened.name, created.name);
    QString model;
    EXPECT_EQ(manager.currentErfName(opened.id, 0, model), 0);
    EXPECT_EQ(model, "strict");
    // Opening copies for editing does not count as a change to the job, unlike preparing a
    // checklist for a run.
    EXPECT_FALSE(host::hasUnsavedChanges(small.job()));

    ASSERT_EQ(manager.deleteChecklist(opened.id, dc, "100% %2"), 0);
    // Deleting removes the stored files and also the working copy whose id was passed.
    EXPECT_FALSE(DML_IS_ENTITY(opened.id));
    bool exists = true;
    EXPECT_EQ(manager.checklistExists(dc, "100% %2", &exists), 0);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(filesBelow(folder).empty());
    // Renaming or deleting a checklist that was never stored still succeeds, as happens with a
    // working copy that has not been saved.
    EXPECT_EQ(manager.renameChecklist(created.id, dc, created.name, "gone", "other"), 0);
    EXPECT_EQ(manager.deleteChecklist(created.id, dc, "gone"), 0);
}

TEST_P(StoredChecklists, ShowWhatAnotherUserHasChanged)
{
    store(dc, "fab");
    store(dc, "old");
    QFile definition(folder + "fab" + definitionFile);
    // Qt sets a file time only on an open file.
    ASSERT_TRUE(definition.open(QIODevice::ReadWrite));
    definition.setFileTime(QDateTime::fromSecsSinceEpoch(1000), QFile::FileModificationTime);
    // The stamp counts nanoseconds: 1000 seconds times 1,000,000,000 gives this value.
    EXPECT_EQ(open("fab").timeStamp, 1000'000'000'000);

    store(dc, "fab", "action silk\naction plain");
    store(dc, "added");
    QDir(folder + "old").removeRecursively();
    EXPECT_THAT(list(), ElementsAre("added", "fab"));
    EXPECT_GT(timeStamp("fab"), 1000'000'000'000);
    QList<ActionInfo> actions;
    // Opening again reads the file anew, so the two actions written above appear, not the single
    // one read before.
    EXPECT_EQ(manager.getChecklistActions(open("fab").name, actions), 0);
    EXPECT_EQ(actions.size(), 2);
}

TEST_P(StoredChecklists, ANameThatCouldChangeAPathOrCommandIsRefusedFirst)
{
    // A valid checklist and working copy are in place, so the name under test is the only reason
    // for a call to fail.
    store(dc, "fab");
    const WorkingCopy copy = open("fab");
    const auto before = filesBelow(folder);
    // The names cover a missing name, path steps, both path separators, and the characters that
    // divide or end a command line.
    for (const QString name : {"", ".", "..", "../x", "fab/actions", "a\\b", "a,b", "a;b", "a=b", "a\nb"}) {
        bool exists = false;
        qint64 stamp = 0;
        ChecklistSpec spec;
        // Saving and renaming take two names each besides the place, and each position gets the
        // bad name in turn.
        const int statuses[] = {open(name).status,
                                prepare(name, &spec),
                                manager.checklistExists(dc, name, &exists),
                                manager.checklistTimeStamp(dc, name, &stamp),
                                manager.saveChecklist(copy.id, dc, copy.name, name),
                                manager.saveChecklist(copy.id, dc, name, "fab"),
                                manager.renameChecklist(copy.id, dc, copy.name, "fab", name),
                                manager.renameChecklist(copy.id, dc, copy.name, name, "other"),
                                manager.deleteChecklist(copy.id, dc, name)};
        EXPECT_THAT(statuses, testing::Each(OVX_ERR_INTERNAL)) << qPrintable(name);
    }
    EXPECT_THAT(test::log(), Holds("\"../x\" is refused"));
    EXPECT_EQ(filesBelow(folder), before);
    // The only checklist left is the working copy opened at the start, so the refused calls to
    // open and prepare added none.
    EXPECT_EQ(small.step().checklists.size(), 1u);
}

TEST_P(StoredChecklists, SurviveWholeWhicheverStepOfASaveFails)
{
    store(dc, "fab");
    const WorkingCopy copy = open("fab");
    const auto save = [&] { return manager.saveChecklist(copy.id, dc, copy.name, "fab"); };
    // The record is cleared and one good save is made, so the steps below are exactly the host
    // calls that a save consists of. A new call in the save is then covered without a change here.
    host::resetSeam();
    ASSERT_EQ(save(), 0);
    const QStringList steps = host::calledFunctions();
    ASSERT_THAT(steps, testing::Contains("qor__fs_exchange"));
    const auto before = filesBelow(folder);

    // The copy now differs from the stored checklist, so a save that got through in spite of its
    // failure would show in the files.
    ASSERT_EQ(manager.addAction(copy.id, "silk"), 0);
    for (const QString& step : steps) {
        host::failOnce(step, QOR_ERR_WRITE);
        EXPECT_EQ(save(), QOR_ERR_WRITE) << qPrintable(step);
        EXPECT_EQ(filesBelow(folder), before) << qPrintable(step);
        // Opening the checklist again shows the stored state with one action, although the working
        // copy has two.
        EXPECT_EQ(host::entity<host::Checklist>(open("fab").id)->actions.size(), 1u);
    }
    // Under a name that is not stored yet there is no old version to keep, so a failure must leave
    // no checklist of that name at all.
    host::failOnce("qor__fs_rename", QOR_ERR_WRITE);
    EXPECT_NE(manager.saveChecklist(copy.id, dc, copy.name, "new"), 0);
    EXPECT_THAT(list(), ElementsAre("fab"));
    // The failed attempts have not used up the working copy; the same one can still be saved.
    EXPECT_EQ(save(), 0);
    EXPECT_THAT(test::readFile(folder + "fab" + definitionFile), Holds("silk"));
}

TEST_P(StoredChecklists, AreNotRenamedOntoAnother)
{
    store(dc, "fab");
    store(dc, "silk", "action silk");
    // A folder without a definition still occupies its name. It is listed, but its time stamp is
    // 0.
    QDir().mkpath(folder + "bare");
    const auto before = filesBelow(folder);
    // "fab" itself is among the taken names, so a rename onto the same name is refused too. The id
    // -1 and the empty name mean that no working copy is involved.
    for (const char* taken : {"silk", "bare", "fab"})
        EXPECT_EQ(manager.renameChecklist(-1, dc, "", "fab", taken), QOR_ERR_EXISTS) << taken;
    EXPECT_EQ(filesBelow(folder), before);
    EXPECT_THAT(list(), ElementsAre("bare", "fab", "silk"));
    EXPECT_EQ(timeStamp("bare"), 0);
}

TEST_P(StoredChecklists, ADamagedOneSaysWhyAndLeavesNothingInTheStep)
{
    // The second line sets a parameter without a value, which the error text has to point out by
    // file and line.
    store(dc, "bad", "action spacing\nset least");
    store(dc, "stale", "action spacing model=withdrawn");
    ChecklistSpec spec;
    EXPECT_EQ(open("bad").status, QOR_ERR_FORMAT);
    EXPECT_THAT(QString(InternalException(prepare("bad", &spec)).getMessage()), Holds("hdr_p, line 2"));
    // Makes the models fail to load, which happens after the checklist has been read. The
    // half-prepared checklist must then be taken out of the step again.
    host::failOnce("dml__act_reread_chklist_erfs", QOR_ERR_READ);
    EXPECT_EQ(prepare("stale", &spec), QOR_ERR_READ);
    EXPECT_TRUE(small.step().checklists.empty());

    // One whose model is gone can be opened and mended.
    const WorkingCopy stale = open("stale");
    QString model;
    EXPECT_EQ(manager.currentErfName(stale.id, 0, model), 0);
    EXPECT_EQ(manager.setActionErf(stale.id, 0, "strict"), 0);
}

TEST_P(StoredChecklists, ACopyIsRunAndSavedWithTheJobAndNeverReplacedByAnother)
{
    store(dc, "fab", "action spacing\nset pp_layer top\naction silk");
    ChecklistSpec spec;
    ASSERT_EQ(prepare("fab", &spec), 0);
    EXPECT_EQ(std::tie(spec.id, spec.name, spec.displayName, spec.count, spec.runnable),
              std::tuple(small.checklist("fab").id, QString("fab"), QString("fab"), 2, true));
    EXPECT_TRUE(host::hasUnsavedChanges(small.job()));
    ASSERT_EQ(ovx__proxy_run_checklist(small.editor(), "fab", EBoardView::RunOnBoard, "a"), 0);
    // Marks a result of the prepared checklist, so that a replacement by a second call to prepare
    // would be noticed.
    small.checklist("fab").actions[0].results.states[0].tags = MEAS_TAG_IGNORED;

    EXPECT_EQ(prepare("fab", &spec), QOR_ERR_EXISTS);
    // The working copy has a name and results of its own: the strict model changes its grades,
    // while those of "fab" stay as they were.
    const WorkingCopy copy = open("fab");
    ASSERT_EQ(manager.setActionErf(copy.id, 0, "strict"), 0);
    ASSERT_EQ(ovx__proxy_run_checklist(small.editor(), copy.name, EBoardView::RunOnBoard, "1"), 0);
    EXPECT_EQ(grades(small.checklist(copy.name)), "RRRY---");
    EXPECT_EQ(tags(small.checklist(copy.name)), "0000000");

    ASSERT_EQ(host::saveJob(small.job()), 0);
    small.reopen();
    // Only the prepared checklist is saved with the job. The working copy is gone after reopening,
    // and "fab" keeps its id, grades and tag.
    ASSERT_EQ(small.step().checklists.size(), 1u);
    EXPECT_EQ(small.checklist("fab").id, spec.id);
    EXPECT_EQ(grades(small.checklist("fab")), "RYGB--G");
    EXPECT_EQ(tags(small.checklist("fab")), "8000000");
}

TEST_P(StoredChecklists, RereadingTheModelsPutsTheirValuesBack)
{
    // The model does not know the parameter "withdrawn", so it is dropped in both rounds.
    // Rereading also drops pp_layer, which puts the model's own value back in force.
    for (const bool reread : {false, true}) {
        const QString name = reread ? "reread" : "kept";
        store(dc, name, "action spacing\nset pp_layer top\nset withdrawn 1");
        ChecklistSpec spec;
        ASSERT_EQ(prepare(name, &spec, reread), 0);
        EXPECT_EQ(small.checklist(name).actions[0].parameters.keys().join(','), reread ? "" : "pp_layer");
    }
}

TEST(ChecklistLists, ADesignCenterHidesTheLibraryOrItsDuplicates)
{
    // "DRC" and "Drc" differ only in case and count as duplicates, so the library's entry is left
    // out when duplicates are dropped.
    store("", "DRC");
    store("", "Other");
    store("north", "Drc");
    test::setSetting("design_center", "north");
    for (const bool dropDuplicates : {true, false}) {
        QStringList inDc;
        QStringList inLibrary;
        ASSERT_EQ(OvxDataManager::listDcAndLibraryChecklists(inDc, inLibrary, dropDuplicates), 0);
        EXPECT_THAT(inDc, ElementsAre("Drc"));
        EXPECT_EQ(inLibrary.join(','), dropDuplicates ? "Other" : "DRC,Other");
    }
    QStringList names;
    QString dcName;
    EXPECT_EQ(OvxDataManager::listChecklists(names, dcName), 0);
    // The names list still holds the first result, and a list that is not empty is refused. The
    // fixture's list() passes a filled center name without trouble, so that is not the cause.
    EXPECT_EQ(OvxDataManager::listChecklists(names, dcName), OVX_ERR_INTERNAL);
    EXPECT_THAT(names, ElementsAre("Drc"));
}

TEST(ChecklistLists, TheLibraryIsSeededOnceAndWhole)
{
    const QString installed = test::useOwnInstallation() + "/checklib";
    test::writeFile(installed + "/starter" + definitionFile, "");
    const auto list = [](int expectedStatus) {
        QStringList names;
        QString dcName;
        EXPECT_EQ(OvxDataManager::listChecklists(names, dcName), expectedStatus);
        return names;
    };
    // The first listing copies the installed checklists into the library, and this makes that
    // copying fail.
    host::failOnce("qor__fs_copy_file", QOR_ERR_WRITE);
    list(QOR_ERR_WRITE);
    // A failed attempt does not count as seeded, so the next listing starts over and must end with
    // the same files as the installation.
    EXPECT_THAT(list(0), testing::Contains("starter"));
    EXPECT_EQ(filesBelow(placeFolder("")), filesBelow(installed));
    // A checklist the user has removed must not return, as seeding is done only once.
    QDir(placeFolder("") + "starter").removeRecursively();
    EXPECT_THAT(list(0), testing::Not(testing::Contains("starter")));
}

TEST(ChecklistReload, SendsOnlyALineThatMeansWhatItSays)
{
    const SmallJob small;
    OvxDataManager manager(small.step().id);
    QStringList received;
    // Registers a receiver for the command and records each line as the host has parsed it. The
    // list is declared first because the receiver refers to it.
    const host::CommandRegistration reload("ovx_reload_checklists", {"job", "step", "checklists"}, [&](const auto& c) {
        received << c["job"] + '|' + c["step"] + '|' + c["checklists"];
        return 0;
    });
    EXPECT_EQ(manager.reloadChecklists("a;;%1"), 0);
    EXPECT_EQ(manager.reloadChecklists(""), 0);
    // The comma would end the list of checklists and start a second step parameter.
    EXPECT_EQ(manager.reloadChecklists("a;b,step=x"), OVX_ERR_INTERNAL);
    // Half the limit in characters is the whole limit in bytes, since "ä" takes two in UTF-8, and
    // the rest of the command no longer fits.
    EXPECT_EQ(manager.reloadChecklists(QString(QOR_MAX_COMMAND_LENGTH / 2, u'ä')), OVX_ERR_INTERNAL);
    // A comma and "=" in the step's name are accepted and arrive intact, whereas a line break in
    // the job's name is refused.
    small.step().name = "pcb,checklists=x";
    EXPECT_EQ(manager.reloadChecklists("a"), 0);
    small.step().name = "pcb";
    small.job().name = "small\n";
    EXPECT_EQ(manager.reloadChecklists("a"), OVX_ERR_INTERNAL);
    EXPECT_THAT(received, ElementsAre("small|pcb|a;;%1", "small|pcb|", "small|pcb,checklists=x|a"));
}

TEST(NetlistCommands, AreNotSentForAJobOrStepWhoseNameWouldChangeThem)
{
    const SmallJob small;
    OvxDataManager manager(small.step().id);
    // Each pair holds one control character, in the step's name or in the job's.
    for (const auto& [job, step] : {std::pair{"small", "pcb\x7f"}, {"small\r", "pcb"}, {"small", "pcb\t"}}) {
        small.job().name = job;
        small.step().name = step;
        host::resetSeam();
        EXPECT_EQ(manager.compareNetlists(/*pinPoint=*/false), OVX_ERR_INTERNAL) << step;
        EXPECT_EQ(manager.createCadNetsChecklist(), OVX_ERR_INTERNAL) << step;
        // The status alone would not show whether a command went out first, so the record of host
        // calls is checked too.
        EXPECT_THAT(host::calledFunctions(),
                    testing::AllOf(testing::Not(testing::Contains("qor__line_act")),
                                   testing::Not(testing::Contains("dml__short_broken_create_all_cad_nets_checklist"))))
            << step;
    }
    small.job().name = "small";
    small.step().name = "pcb";
}

} // namespace
