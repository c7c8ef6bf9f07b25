/*
 * Checks how jobs are read from disk, written and saved. The MinimalJob tests take their files
 * from the examples in docs/job-format.md, so the description and the reader are held to each
 * other; each test writes a variant of them to a scratch folder and loads it. The Job tests load a
 * sample job, change tags or attachments in memory, save, and compare the folder's files before
 * and after. Write failures and saves by another process are injected into the running save, and
 * reopening the job shows what really reached the disk.
 */
#include "host/src/checklists/checklist_folder.h"
#include "host/src/lowlevel/failure.h"
#include "host/vwr.h"
#include "tests/support/folder_files.h"
#include "tests/support/sample_job.h"

#include <QRandomGenerator>
#include <QRegularExpression>

using namespace host;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

const QString jobFile = "job.txt";
const QString boardFile = "steps/board/board.txt";
const QString measuredFile = "steps/board/measured.txt";

/// The minimal job of the format's description.
class MinimalJob : public testing::Test {
protected:
    // Undoes the constructor's switch, so that later tests log to stdout again.
    ~MinimalJob() override { qor__log_enable_stdout(); }

    MinimalJob()
    {
        qor__log_disable_stdout(); // a thousand failures, all of them wanted
        // Matches each fenced block whose opening line is "text" and a path. The first capture is
        // the path, the second the content; the dot has to match line breaks, and the lazy
        // quantifier stops at the first closing fence.
        const QRegularExpression example("```text (\\S+)\n(.*?)```", QRegularExpression::DotMatchesEverythingOption);
        for (const auto& match : example.globalMatch(test::readFile(test::sourcePath("docs/job-format.md"))))
            documented.insert(match.captured(1), match.captured(2).toUtf8());
    }

    // Clears the job and then the folder, so no file of the previous case is left and a refused
    // read can be told by an empty job.
    int read(const Files& files)
    {
        job.reset();
        QDir(folder).removeRecursively();
        for (const auto& [path, content] : files.asKeyValueRange())
            test::writeFile(folder + '/' + path, content);
        return readJob(folder, &job);
    }

    // Replaces the last occurrence, so "end" means the closing line of a file. The expectation
    // catches a text that the documented example does not contain.
    Files changed(const QString& file, const QByteArray& from, const QByteArray& to) const
    {
        Files files = documented;
        const qsizetype place = files[file].lastIndexOf(from);
        EXPECT_GE(place, 0) << from.constData();
        files[file].replace(place, from.size(), to);
        return files;
    }

    // The reference is valid until the next read(), which destroys the job.
    Step& step() const { return *job->steps.at(0); }

    const QString folder = test::scratchPath("job");
    Files documented;
    std::unique_ptr<Job> job;
};

TEST_F(MinimalJob, LoadsAndGivesOneRedResult)
{
    ASSERT_EQ(read(documented), 0) << qPrintable(lastFailureCause());
    EXPECT_FALSE(hasUnsavedChanges(*job));

    QString jobName;
    QString stepName;
    ASSERT_EQ(DataManager(step().id).jobAndStepNames(jobName, stepName), 0);
    EXPECT_EQ(jobName + ' ' + stepName, "minimal board");
    // The names are looked up by the id of a step; the id of the job itself is refused.
    EXPECT_EQ(DataManager(job->id).jobAndStepNames(jobName, stepName), QOR_ERR_NO_ENTITY);

    Checklist& checklist = addChecklist(step(), "new");
    ASSERT_EQ(addAction(checklist, "copper_spacing"), 0);
    ASSERT_EQ(runChecklist(checklist), 0);
    const ActionResults& results = checklist.actions[0].results;
    ASSERT_EQ(results.states.size(), 1U);
    EXPECT_EQ(results.states[0].severity, 0);

    // The second element of the value leads by layer and index to the pad, and the pad by its own
    // indices to net, component and symbol. The measured line ends at the pad's left edge.
    const MeasuredValue& value = results.measured->values[0];
    EXPECT_EQ(value.value, 100 * QOR_PIXELS_PER_MICRON);
    const Feature& pad = step().feature({value.elements[1].layer, value.elements[1].index});
    EXPECT_EQ(pad.bounds().left(), value.to.x());
    EXPECT_EQ(step().cadNetlist->nets.at(pad.net).name, "/PWR/3V3");
    EXPECT_EQ(step().components.at(pad.component).refdes, "C1");
    EXPECT_EQ(step().symbols.value(pad.symbol), "square");
    EXPECT_EQ(step().cadNetlist->nets[pad.net].features.size(), 1U);
}

TEST_F(MinimalJob, MayHaveCommentsTabsCarriageReturnsAndNoLastLineBreak)
{
    Files files = documented;
    // The lone quotation mark in the comment must not open a text. Trimming drops the last line
    // break, double blanks become tabs, and each remaining break gets a blank on either side and a
    // carriage return.
    for (QByteArray& content : files)
        content = "# a \"comment\r\n" + content.trimmed().replace("  ", "\t").replace('\n', " \r\n ");
    ASSERT_EQ(read(files), 0) << qPrintable(lastFailureCause());
    EXPECT_EQ(step().cadNetlist->nets.at(0).name, "GND");
}

TEST_F(MinimalJob, MayBeginWithAByteOrderMark)
{
    Files files = documented;
    for (QByteArray& content : files)
        content.prepend("\xEF\xBB\xBF");
    ASSERT_EQ(read(files), 0) << qPrintable(lastFailureCause());
    EXPECT_EQ(step().measured.first()->name, "copper_spacing");

    // Anywhere but at the start of a file the mark is part of the word, so this "layer" is an
    // unknown keyword.
    EXPECT_EQ(read(changed(boardFile, "layer top", "\xEF\xBB\xBFlayer top")), QOR_ERR_FORMAT);
}

TEST_F(MinimalJob, ReadsLinesAcrossThePiecesOfALargeFile)
{
    constexpr int count = 150'000;
    QByteArray values;
    for (int value = 0; value < count; ++value)
        values += "value " + QByteArray::number(value) + " 0 0 0 0\n";
    // The "#" turns the rest of the original value line into a comment of over three million
    // characters, so exactly the generated values remain.
    ASSERT_EQ(read(changed(measuredFile, "value", values + '#' + QByteArray(3'000'000, 'x'))), 0);

    const auto& read = step().measured.first()->values;
    ASSERT_EQ(std::ssize(read), count);
    // Each value equals its own index, so a line that is lost, doubled or torn at the border of
    // two pieces shows up.
    EXPECT_TRUE(std::ranges::all_of(read, [&](const MeasuredValue& v) { return v.value == &v - read.data(); }));
}

TEST_F(MinimalJob, KeepsAnyTextWhenWritten)
{
    // A byte-order mark in front is a character of the name, and makes it another name than "GND".
    const QString mark(QChar(0xFEFF));
    // These are texts that a careless writer would change: "end" and "#" have a meaning of their
    // own in the format, and "a\\n" is a backslash and an n that must not come back as a line
    // break.
    const QStringList texts{"",      "two words", "\"",  "a\\n", "\\ \\",     "line\nbreak",
                            "tab\t", "#",         "end", "µ%1",  mark + "GND"};
    ASSERT_EQ(read(documented), 0);
    for (const QString& text : texts)
        step().cadNetlist->nets.push_back({text, {}, {}});
    step().symbols[0].prepend(mark);
    step().components[0].package.prepend(mark);
    ASSERT_EQ(writeJob(*job), 0);

    ASSERT_EQ(read(filesBelow(folder)), 0) << qPrintable(lastFailureCause());
    QStringList names;
    for (const Net& net : step().cadNetlist->nets)
        names << net.name;
    // The first two nets are the documented ones, "GND" and "/PWR/3V3".
    EXPECT_EQ(names.sliced(2), texts);
    EXPECT_EQ(step().symbols[0], mark + "square");
    EXPECT_EQ(step().components[0].package, mark + "0603");
}

TEST_F(MinimalJob, TellsValidReferenceDataFromInvalid)
{
    for (const bool expected : {true, false}) {
        const QByteArray state = expected ? "valid" : "invalid";
        ASSERT_EQ(read(changed(boardFile, "profile", "reference-data " + state + "\nprofile")), 0);
        bool exists = false;
        // Starts with the wrong answer, so the test passes only if the call sets it.
        bool valid = !expected;
        DID id = -1;
        ASSERT_EQ(dml__data_exists(DML_ENT_TYPE_RLM, "ilc_rlm", step().id, &exists, &id), 0);
        ASSERT_EQ(dml__rlm_is_valid(id, &valid), 0);
        EXPECT_EQ(valid, expected);
        EXPECT_EQ(dml__rlm_is_valid(step().id, &valid), QOR_ERR_NO_ENTITY);
    }
}

TEST_F(MinimalJob, BadInputNamesFileLineAndCauseAndChangesNothing)
{
    const struct {
        QString file;
        QByteArray from;
        const char* to;
        int line;
        const char* cause;
    } cases[] = {
        {jobFile, "ovexium-job", "<xml>", 1, "must begin with \"ovexium-job\""},
        {jobFile, documented[jobFile], "", 1, "must begin with"},
        {jobFile, "job 1", "job 2", 1, "version must be 1"},
        {jobFile, "name minimal\n", "", 2, "name must come first"},
        {jobFile, "step board\n", "", 3, "no step"},
        {jobFile, "board", "../steps/board", 3, "plain name"},
        {jobFile, "board", "..", 3, "plain name"},
        {jobFile, "board", "other", 3, "no folder"},
        {jobFile, "end", "step board\nend", 4, "already"},
        {jobFile, "end", "end\nstep more", 5, "nothing may follow"},
        {boardFile, "profile", "# profile", 15, "no profile"},
        {boardFile, "  4000000 4000000  0 4000000", "", 2, "three corners"},
        {boardFile, "profile 0", "profile 1000000001", 2, "x must be a whole number"},
        {boardFile, "profile 0", "profile 99999999999", 2, "x must be a whole number"},
        {boardFile, "\"\"", "\"", 3, "quotation mark"},
        {boardFile, "Capacitor top", "Capacitor none", 3, "top or the bottom"},
        {boardFile, "layer comp", "round 0 0 1 dot\nlayer comp", 5, "\"round\" is no keyword"},
        {boardFile, "layer top copper top\n", "", 6, "component layer has no features"},
        {boardFile, "comp_+_top", "top", 6, "already"},
        {boardFile, "copper", "gold", 6, "not \"gold\""},
        {boardFile, "400000 square", "-1 square", 8, "height must be"},
        {boardFile, "400000 square", "0.4mm square", 8, "not \"0.4mm\""},
        {boardFile, " square 0", "", 8, "padstack is missing"},
        {boardFile, "square 0", "square 1", 8, "part 1 does not exist"},
        {boardFile, "square 0", "square 0 0", 8, "too many"},
        {boardFile, "netlist", "reference\nnetlist", 10, "reference-data"},
        {boardFile, "net GND\n", "", 11, "\"point\" is no keyword"},
        {boardFile, "/PWR/3V3", "GND", 13, "already"},
        {boardFile, "point top 1", "point top 2", 14, "feature 2 does not exist"},
        {boardFile, "point top 1", "point top 0", 14, "belongs to the net \"GND\""},
        {boardFile, "point top 1", "point inner 1", 14, "no layer \"inner\""},
        {boardFile, "end", "point top 1 top\nend", 15, "is a point already"},
        {boardFile, "end", "features top 1 7\nend", 15, "feature 7 does not exist"},
        {boardFile, "end", "layer late copper top\nend", 15, "\"layer\" is no keyword"},
        {boardFile, "end", "round 0 0 1 dot\nend", 15, "\"round\" is no keyword"},
        {boardFile, "end", "netlist cad\nend", 15, "already"},
        {boardFile, "end", "netlist current\nnet A\npoint top 0 top\nend", 18, "only one of the two netlists"},
        {measuredFile, "action copper_spacing\n", "", 2, "\"category\" is no keyword"},
        {measuredFile, "pad_to_pad", "../pad", 3, "plain name"},
        {measuredFile, "layer top\n", "", 4, "\"value\" is no keyword"},
        {measuredFile, "layer top", "layer bottom", 4, "no layer \"bottom\""},
        {measuredFile, "value", "added text\nvalue", 5, "\"added\" is no keyword"},
        {measuredFile, "top 1", "top -1", 5, "not \"-1\""},
        {measuredFile, "feature top 1", "feature comp_+_top 0", 5, "feature 0 does not exist"},
        {measuredFile, "feature top 1", "part 1", 5, "part 1 does not exist"},
        {measuredFile, "top 1", "top 1 part 0", 5, "at most two"},
        {measuredFile, "end", "layer top\nend", 6, "already"},
        {measuredFile, "end", "category pad_to_pad a b\nend", 6, "already"},
        {measuredFile, "end", "action copper_spacing\nend", 6, "already"},
        {measuredFile, "end", "action other\nvalue 1 0 0 0 0\nend", 7, "\"value\" is no keyword"},
        {measuredFile, "end", "value 1 0 0 0 0\nadded text\nend", 7, "names a feature or a part"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(testing::Message() << bad.from.constData() << " -> " << bad.to);
        const Files files = changed(bad.file, bad.from, bad.to);
        EXPECT_EQ(read(files), QOR_ERR_FORMAT);
        EXPECT_FALSE(job);
        // The message must begin its place with the full path, so that the same file name in
        // another job cannot be confused with it.
        EXPECT_THAT(lastFailureCause(), Holds(QString("%1/%2, line %3: ").arg(folder, bad.file).arg(bad.line)));
        EXPECT_THAT(lastFailureCause(), Holds(bad.cause));
        // Reading must not touch the files, not even when it fails.
        EXPECT_THAT(differences(filesBelow(folder), files), IsEmpty());
    }
}

TEST_F(MinimalJob, AFileThatIsMissingOrCutAnywhereIsRefused)
{
    for (const QString& file : {jobFile, boardFile, measuredFile}) {
        Files files = documented;
        files.remove(file);
        // A missing file is a read error, whereas a cut one is a format error.
        EXPECT_EQ(read(files), QOR_ERR_READ);
        EXPECT_THAT(lastFailureCause(), Holds(file));

        // Tries each length from one byte up to one short of the full text. The trimmed length is
        // the limit because a file that lacks just its last line break is complete.
        for (qsizetype size = 1; size < documented[file].trimmed().size(); ++size) {
            files[file] = documented[file].first(size);
            ASSERT_EQ(read(files), QOR_ERR_FORMAT) << files[file].constData();
            ASSERT_THAT(lastFailureCause(), testing::AllOf(Holds(file + ", line "), Holds("cut short")));
        }
    }
}

TEST_F(MinimalJob, ChangedBytesGiveAMessageOrAJobThatCanBeWritten)
{
    // The fixed seed gives the same 300 changes in each run, so a failure can be repeated.
    QRandomGenerator random(1);
    for (int round = 0; round < 300; ++round) {
        Files files = documented;
        QByteArray& content = files[round % 2 ? boardFile : measuredFile];
        // Two rounds in three put in one of nine characters that matter to the format, the third
        // any byte at all. Odd rounds change the board file, even ones the measured file.
        content[random.bounded(content.size())] =
            round % 3 ? "019-\"\\ \n#"[random.bounded(9)] : char(random.generate());
        if (read(files) != 0)
            ASSERT_THAT(lastFailureCause(), Holds(".txt, line "));
        else
            ASSERT_EQ(writeJob(*job), 0);
    }
}

// An attachment whose save has a preset outcome and counts its calls. A test sets the inherited
// changed flag to have it saved.
struct Attachment : StepAttachment {
    explicit Attachment(const Step& step)
        : StepAttachment(DML_ENT_TYPE_DZR, step.id, "attachment")
    {
    }
    int save() override
    {
        ++saves;
        // With a cause the failure goes through fail(), which records the text; without one just
        // the status is returned.
        return status != 0 && !cause.isEmpty() ? fail(status, cause) : status;
    }

    int saves = 0;
    int status = 0;
    QString cause;
};

// The step owns the attachment. The reference stays good while the list grows, because the object
// lives on the heap, but not after the step is gone.
Attachment& attach(Step& step)
{
    return static_cast<Attachment&>(*step.attachments.emplace_back(std::make_unique<Attachment>(step)));
}

quint8& firstTags(const Step& step)
{
    return step.checklists.at(0)->actions.at(0).results.states.at(0).tags;
}

void tagFirstResult(const Step& step)
{
    firstTags(step) = MEAS_TAG_TO_BE_FIXED;
    // The tag is written straight into the results, so the checklist has to be marked by hand or
    // the save would pass over it.
    step.checklists[0]->changed = true;
}

TEST(Job, WritesBackWhatItRead)
{
    const SampleJob sample;
    const Files original = filesBelow(sample.folder());
    // With the steps and the job file deleted, the writer has to produce all of them again from
    // memory.
    QDir(sample.folder() + "/steps").removeRecursively();
    QFile::remove(sample.folder() + '/' + jobFile);
    ASSERT_EQ(writeJob(sample.job()), 0);
    EXPECT_THAT(differences(filesBelow(sample.folder()), original), IsEmpty());
}

TEST(Job, SavesOnlyWhatChangedAndKeepsIdsAndTags)
{
    SampleJob sample;
    const Files original = filesBelow(sample.folder());
    const DID stepId = sample.step().id;
    const DID checklistId = sample.checklist(sample::fabricationChecklist).id;
    const Attachment& attachment = attach(sample.step());
    // A temporary checklist does not count as an unsaved change.
    addChecklist(sample.step(), "copy", /*temporary=*/true);
    EXPECT_FALSE(hasUnsavedChanges(sample.job()));

    tagFirstResult(sample.step());
    EXPECT_TRUE(hasUnsavedChanges(sample.job()));
    ASSERT_EQ(saveJob(sample.job()), 0);
    EXPECT_FALSE(hasUnsavedChanges(sample.job()));
    EXPECT_EQ(attachment.saves, 0);
    // One difference in all: neither the unchanged attachment nor the temporary checklist leaves a
    // trace on disk.
    EXPECT_THAT(differences(filesBelow(sample.folder()), original), ElementsAre(Holds("/fabrication/")));

    sample.reopen();
    EXPECT_EQ(firstTags(sample.step()), MEAS_TAG_TO_BE_FIXED);
    // The checklist has its old id again after the reopening, while the old id of the step no
    // longer names an entity.
    EXPECT_EQ(sample.checklist(sample::fabricationChecklist).id, checklistId);
    EXPECT_FALSE(DML_IS_ENTITY(stepId));
}

TEST(Job, ASaveLeavesAChecklistThatAnotherProcessSavedMeanwhileAndKeepsItsOwnBeside)
{
    SampleJob sample;
    const QString folder = checklistFolder(sample.step(), sample.step().checklists.at(0)->name);
    const QString unsaved = sample.step().folder + "/unsaved_checklists";
    // The other process's version has one more file, and lacks the tag that is set in memory
    // below.
    Files theirs = filesBelow(folder);
    theirs.insert("actions/1/erf/imported.erf", "model imported\n");
    tagFirstResult(sample.step());
    // Saved the way this process saves: a new folder takes the place of the old one.
    restoreFolder(folder, theirs);

    EXPECT_EQ(saveJob(sample.job()), QOR_ERR_SAVED_ELSEWHERE);
    EXPECT_THAT(lastFailureCause(), Holds("was saved by another process"));
    EXPECT_THAT(differences(filesBelow(folder), theirs), IsEmpty());
    EXPECT_TRUE(hasUnsavedChanges(sample.job()));
    const QStringList kept = QDir(unsaved).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(kept.size(), 1);
    // The copy kept beside differs from the other's version in two places: its results hold this
    // process's tag, and it has no imported.erf.
    EXPECT_THAT(differences(filesBelow(unsaved + '/' + kept[0]), theirs),
                ElementsAre(Holds("/results"), Holds("imported.erf")));

    // Once it is gone, nothing of the other's is lost.
    QDir(folder).removeRecursively();
    EXPECT_EQ(saveJob(sample.job()), 0);
    sample.reopen();
    EXPECT_EQ(firstTags(sample.step()), MEAS_TAG_TO_BE_FIXED);
}

TEST(Job, AnotherProcessSavingAChecklistAtAnyMomentOfASaveIsEitherFirstAndRefusesItOrWaits)
{
    int first = 0, waited = 0;
    // Each round repeats the save on a new sample and lets the other process act one intercepted
    // call later than the round before.
    for (int at = 0;; ++at) {
        SCOPED_TRACE(at);
        SampleJob sample;
        const QString folder = checklistFolder(sample.step(), sample.step().checklists.at(0)->name);
        Files theirs = filesBelow(folder);
        theirs.insert("actions/1/erf/imported.erf", "model imported\n");
        tagFirstResult(sample.step());
        int calls = 0;
        bool wrote = false;
        // Its save puts a new folder in the old one's place.
        beforeEachCall([&] {
            if (calls++ == at)
                wrote = actUnlessLocked(sample.step().folder, [&] {
                    const QString staging = folder + ".theirs";
                    restoreFolder(staging, theirs);
                    // The exchange swaps both folders in one step, so there is no moment at which
                    // the checklist's folder is absent.
                    ASSERT_EQ(renameat2(AT_FDCWD, QFile::encodeName(staging), AT_FDCWD, QFile::encodeName(folder),
                                        RENAME_EXCHANGE),
                              0);
                    QDir(staging).removeRecursively();
                });
        });
        const int status = saveJob(sample.job());
        // The hook refers to variables of this round and would also count calls made by the checks
        // below.
        resetSeam();
        // The save has ended before the chosen call, so all moments are covered. If it makes 12
        // calls, numbered 0 to 11, the round with at = 12 stops here.
        if (calls <= at)
            break;
        ++(wrote ? first : waited);
        if (wrote) {
            EXPECT_EQ(status, QOR_ERR_SAVED_ELSEWHERE);
            EXPECT_THAT(differences(filesBelow(folder), theirs), IsEmpty());
        } else {
            EXPECT_EQ(status, 0);
            sample.reopen();
            EXPECT_EQ(firstTags(sample.step()), MEAS_TAG_TO_BE_FIXED);
        }
    }
    // Both outcomes must occur, or the rounds would have missed one side of the lock.
    EXPECT_GT(first, 0);
    EXPECT_GT(waited, 0);
}

TEST(Job, ASaveLeavesAChecklistWhoseFileDeepBelowAnotherProcessChangedInPlace)
{
    SampleJob sample;
    const QString folder = checklistFolder(sample.step(), sample::fabricationChecklist);
    ageFiles(folder);
    // Loads the job again after the ageing, so what it knows of the folder is the state just
    // before the byte changes.
    sample.reopen();
    changeByteInPlace(folder + "/actions/2/results");
    const Files theirs = filesBelow(folder);
    Checklist& checklist = sample.checklist(sample::fabricationChecklist);
    checklist.actions.at(0).results.states.at(0).tags = MEAS_TAG_TO_BE_FIXED;
    checklist.changed = true;

    EXPECT_EQ(saveJob(sample.job()), QOR_ERR_SAVED_ELSEWHERE);
    EXPECT_THAT(differences(filesBelow(folder), theirs), IsEmpty());
    EXPECT_TRUE(hasUnsavedChanges(sample.job()));
}

TEST(Job, AFailedSaveKeepsTheOldFilesSavesTheRestAndCanBeRepeated)
{
    SampleJob sample;
    const Files original = filesBelow(sample.folder());
    Attachment& attachment = attach(sample.step());
    attachment.changed = true;
    tagFirstResult(sample.step());
    tagFirstResult(sample.revisionStep());

    // The first two writes succeed and the third fails, once. The save is thus interrupted after
    // part of the first step's checklist is written.
    failOnce("writeFile", QOR_ERR_WRITE, /*skip=*/2);
    EXPECT_EQ(saveJob(sample.job()), QOR_ERR_WRITE);
    // The first step's checklist still has its old files, apart from the remains in
    // unfinished_save, while the other step's change is saved.
    EXPECT_THAT(differences(filesBelow(sample.folder()), original),
                ElementsAre(Holds("unfinished_save"), Holds(sample::revisionStep)));
    EXPECT_EQ(attachment.saves, 1);
    EXPECT_TRUE(hasUnsavedChanges(sample.job()));

    // The first save got the attachment through, so it is marked again to have the second one fail
    // there.
    attachment.changed = true;
    attachment.status = QOR_ERR_UNAVAILABLE;
    // The write failure is used up, so the status is now the attachment's.
    EXPECT_EQ(saveJob(sample.job()), QOR_ERR_UNAVAILABLE);
    EXPECT_TRUE(hasUnsavedChanges(sample.job()));

    attachment.status = 0;
    EXPECT_EQ(saveJob(sample.job()), 0);
    EXPECT_FALSE(hasUnsavedChanges(sample.job()));
    sample.reopen();
    EXPECT_EQ(firstTags(sample.step()), MEAS_TAG_TO_BE_FIXED);
}

TEST(Job, ASaveThatFailsInSeveralPlacesNamesEveryCause)
{
    SampleJob sample;
    Attachment& attachment = attach(sample.step());
    attachment.changed = true;
    attachment.status = QOR_ERR_UNAVAILABLE;
    attachment.cause = "The attachment's store is away.";
    tagFirstResult(sample.step());

    // Fails the very first write, ahead of the attachment's failure, and so decides the status
    // that is returned.
    failOnce("writeFile", QOR_ERR_WRITE);
    const int status = saveJob(sample.job());
    EXPECT_EQ(status, QOR_ERR_WRITE) << "the first failure's status";
    const QString message = statusMessage(status);
    EXPECT_THAT(message, Holds("writeFile was made to fail."));
    // The second failure has another status, yet its cause must appear in the message for the
    // first.
    EXPECT_THAT(message, Holds(attachment.cause));
}

} // namespace
