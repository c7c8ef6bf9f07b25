// Every kind of file that the program reads, cut short and with bytes changed.

#include "host/src/lowlevel/environment.h"
#include "tests/mainwindow/tour.h"

#include <QRandomGenerator>

namespace {

using testing::Contains;

// The values index the folder list in DamagedFiles::path(), so both must keep the same order.
enum Folder { Job, Home, Installation };

/// Which damage the format lets a reader notice for certain.
enum Noticed { Never, WhenCut, Always };

// One row of the table below: where the file lies, what its reader must notice and which stages of
// the tour make the program use it. The name also becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct FileKind {
    const char* name;
    Folder folder;
    const char* path;
    Noticed noticed;
    const char* message; ///< shown or logged when it is noticed
    // Run in this order once the window is open; a row that gives no list just browses.
    QList<bool (Tour::*)()> use = {&Tour::browse};
};

const FileKind fileKinds[] = {
    {"Job", Job, "job.txt", WhenCut, "job.txt"},
    {"Board", Job, "steps/rev_a/board.txt", WhenCut, "board.txt"},
    {"MeasuredValues", Job, "steps/rev_a/measured.txt", WhenCut, "measured.txt"},
    {"LastChecklistId", Job, "last_checklist_id", Never, "", {&Tour::copyAndRun}},
    {"ChecklistId", Job, "steps/rev_a/checklists/assembly/id", Never, ""},
    {"Checklist",
     Job,
     "steps/rev_a/checklists/assembly/actions/1/def/hdr_p",
     WhenCut,
     "checklists/assembly",
     {&Tour::runChecklist}},
    {"Tags", Job, "steps/rev_a/checklists/assembly/actions/1/results", Always, "not a whole file of results"},
    {"Report",
     Job,
     "steps/rev_a/ovx_report.xml",
     WhenCut,
     "seem to be invalid",
     {&Tour::fileInReport, &Tour::generate}},
    {"CannedMessages",
     Home,
     "share/ovxCannedMessages.xml",
     WhenCut,
     "ovxCannedMessages.xml",
     {&Tour::addCannedMessage}},
    {"Areas", Home, "user/aaOvx.xmlz", Always, "areas cannot be read from", {&Tour::browse, &Tour::customize}},
    {"Settings", Home, "user/ovxSettings.ini", Never, "", {&Tour::generate}},
    {"LibraryChecklist",
     Home,
     "library/checklists/outer_layers/actions/1/def/hdr_p",
     Never,
     "",
     {&Tour::editChecklist, &Tour::copyAndRun}},
    {"HostSettings", Installation, "host.cfg", Never, ""},
    {"OfferedActions", Installation, "models/actions.txt", Never, "", {&Tour::editChecklist}},
    {"RuleModel", Installation, "models/solder_joints/reflow.erf", Never, "", {&Tour::runChecklist}},
    {"Descriptions", Installation, "descriptions.txt", Never, ""},
    {"Icons", Installation, "all/ovx_resview_qrc.rcc", Always, "resource file"},
    {"StyleSheet", Installation, "all/report.css", Never, "", {&Tour::generate}},
};

// The cut flag decides whether a WhenCut file must be reported for this form.
struct Damage {
    const char* name;
    bool cut;
    QByteArray content;
};

// Needs at least one byte, since place() picks an offset from 0 to size - 1.
QList<Damage> damagedForms(const QByteArray& whole)
{
    // The fixed seed gives the same damage for the same content in each run, so a failure can be
    // repeated.
    QRandomGenerator random(12);
    const auto place = [&] { return random.bounded(int(whole.size())); };
    QByteArray noise = whole;
    // Another digit leaves a text well-formed, and so gets further than noise does.
    QByteArray otherDigits = whole;
    for (int count = 0; count < 8; ++count) {
        noise[place()] = char(random.bounded(256));
        // Looks from a random offset for a digit below 9 and turns it into 9. In "a1934" from
        // offset 2, the 9 is passed over and the 3 changes, giving "a1994". A 9 is not taken
        // because replacing it would change nothing; if no digit follows, the round has no effect.
        const auto digit = std::find_if(otherDigits.begin() + place(), otherDigits.end(),
                                        [](char each) { return each >= '0' && each < '9'; });
        if (digit != otherDigits.end())
            *digit = '9';
    }
    return {{"emptied", true, {}},
            {"cut", true, whole.first(whole.size() * 3 / 5)},
            {"noise", false, noise},
            {"other digits", false, otherDigits}};
}

struct DamagedFiles : Tour, testing::WithParamInterface<FileKind> {
    QString path() const
    {
        const QString folders[] = {sampleJob.folder(), host::homeFolder(), installation};
        return folders[GetParam().folder] + '/' + GetParam().path;
    }

    void useProgram()
    {
        std::unique_ptr<host::Job> job;
        // Damage may make the job itself unreadable. That is an accepted outcome, so the run ends
        // here and only the messages are checked. A job that can be read is dropped again before
        // the sample is reopened.
        if (GetParam().folder == Job && !succeeded(host::readJob(sampleJob.folder(), &job)))
            return;
        job.reset();
        sampleJob.reopen();
        if (!openWindow())
            return;
        // The results of the stages are ignored, because damaged input may rightly stop one of
        // them. What must hold is that the program comes to rest, saves and quits.
        for (const auto stage : GetParam().use)
            (this->*stage)();
        expectAtRest();
        EXPECT_TRUE(save() && quit());
    }

    // Initialized while the fixture is constructed, so path() can already use it when the test
    // body starts.
    const QString installation = test::useOwnInstallation();
};

TEST_P(DamagedFiles, AreNamedWhenNoticedAndNeverCostTheReport)
{
    const FileKind& kind = GetParam();
    // Read once before the loop, so each form is made from the whole file and not from an earlier
    // damage.
    const QByteArray whole = test::readFile(path());
    for (const Damage& damage : damagedForms(whole)) {
        // A file without digits below 9, for instance, comes back unchanged as "other digits", and
        // there is then nothing to notice.
        if (damage.content == whole)
            continue;
        SCOPED_TRACE(damage.name);
        rewind();
        test::writeFile(path(), damage.content);
        // Counted after the rewind and just before the program runs, so that older messages are
        // not taken for this round's.
        const qsizetype messagesBefore = messages().size();
        useProgram();

        // A cut board.txt must be named, while the same file with noise need not be, as its format
        // cannot tell for certain. Kinds marked Never must still get through useProgram().
        if (kind.noticed == Always || (kind.noticed == WhenCut && damage.cut)) {
            EXPECT_THAT(messages().sliced(messagesBefore) << test::log(), Contains(Holds(kind.message)));
        }
        // The earlier issue must survive somewhere in the job folder, except when the report that
        // holds it is the very file damaged.
        if (!path().endsWith("ovx_report.xml")) {
            EXPECT_THAT(filesBelow(sampleJob.folder()).values(), Contains(Holds(earlierIssue)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kind, DamagedFiles, testing::ValuesIn(fileKinds),
                         [](const auto& info) { return info.param.name; });

} // namespace
