/*
 * Checks that the generated sample job holds the faults, gradings and revision changes that are
 * expected of it, and that the program which writes it behaves. The helpers at the top derive
 * shorts, breaks and contacts from the netlists and the geometry separately, so the two views can
 * be held against each other. Most tests build a SampleJob and look at its first step or at the
 * revision step that is compared with it. The last two run the generator as a process of its own
 * and compare the files below a folder before and after.
 */
#include "host/src/checklists/offered_actions.h"
#include "host/src/editor/geometry.h"
#include "host/src/lowlevel/failure.h"
#include "tests/support/folder_files.h"
#include "tests/support/sample_job.h"

#include <QProcess>

#include <set>
#include <span>

using namespace host;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

// Counts results over all checklists and actions of the step. A state with a negative severity is
// left out.
int countResults(const Step& step)
{
    int count = 0;
    for (const auto& checklist : step.checklists) {
        for (const ChecklistAction& action : checklist->actions)
            count += int(std::ranges::count_if(action.results.states, [](ResultState s) { return s.severity >= 0; }));
    }
    return count;
}

/// The names of the CAD nets in each current net that joins several, and of those that lie in several current nets.
std::pair<QStringList, QStringList> shortsAndBreaks(const Step& step)
{
    // Each point of a current net leads through its feature to a CAD net, so features with points
    // must have one: the number is used as an index unchecked. The set sorts the names and holds
    // each once, which makes a joined entry such as "D[0]+D[1]" independent of the order of the
    // points.
    QStringList shorts;
    QStringList breaks;
    std::set<QString> seen;
    for (const Net& net : step.currentNetlist->nets) {
        std::set<QString> names;
        for (const NetPoint& point : net.points)
            names.insert(step.cadNetlist->nets[step.feature(point.feature).net].name);
        if (names.size() > 1)
            shorts << QStringList(names.begin(), names.end()).join('+');
        // A name is new only in the first current net that holds it. One spread over three nets is
        // therefore listed twice.
        for (const QString& name : names) {
            if (!seen.insert(name).second)
                breaks << name;
        }
    }
    return {shorts, breaks};
}

/// The nets of each two features that touch on a copper layer without being of one net.
QStringList contacts(const Step& step)
{
    // Compares each pair of features once, as b stops short of a. A feature without a net counts
    // as foreign to everything, even to another without one, and appears as "-". The comparison of
    // bounds comes first and spares most pairs the exact gap. The later feature of a pair is named
    // first.
    QStringList found;
    const auto netName = [&](const Feature& f) { return f.net < 0 ? "-" : step.cadNetlist->nets[f.net].name; };
    for (const auto& layer : step.layers) {
        const std::vector<Feature>& features = layer->features;
        for (auto a = features.begin(); layer->kind == LAYER_TYPE_COPPER && a != features.end(); ++a) {
            for (auto b = features.begin(); b != a; ++b) {
                if ((a->net != b->net || a->net < 0) && a->bounds().intersects(b->bounds())
                    && gapBetween(*a, *b).length() == 0)
                    found << netName(*a) + '+' + netName(*b);
            }
        }
    }
    return found;
}

// Checks that each value equals the length of the line between its two ends, and that this line
// reaches the elements it was measured on. Both may be off by two units for rounding. A failed
// ASSERT leaves only this function, so the calling test goes on.
void expectValuesLieOnTheirElements(const Step& step)
{
    constexpr double rounding = 2;
    for (const auto& action : step.measured) {
        for (const MeasuredValue& value : action->values) {
            // The values lie in one block of memory, so the difference of the addresses is the
            // index of the value, which a failure then reports.
            SCOPED_TRACE(testing::Message() << qPrintable(action->name) << ' ' << &value - action->values.data());
            ASSERT_NEAR(QLineF(value.from, value.to).length(), value.value, rounding);
            for (const Element& element : value.elements) {
                if (element.kind == Element::None)
                    continue;
                // An element that is no feature is taken for a component, which is stood in for by
                // the rectangle of its body.
                const Feature shape = element.kind == Element::Feature
                    ? step.feature({element.layer, element.index})
                    : rectangleOf(step.components[element.index].body);
                // The measured stretch becomes a line feature so that gapBetween can tell its
                // distance from the element.
                const Feature marker{.from = value.from, .to = value.to, .shape = Feature::Line};
                ASSERT_LE(gapBetween(shape, marker).length(), rounding);
            }
        }
    }
}

TEST(Sample, HasOneShortAndOneBreakWhichTheSecondRevisionMends)
{
    const SampleJob sample;
    // The netlist and the copper must tell the same story: the two nets joined in the current
    // netlist are also the only ones whose features touch.
    const auto [shorts, breaks] = shortsAndBreaks(sample.step());
    EXPECT_THAT(shorts, ElementsAre("D[0]+D[1]"));
    EXPECT_THAT(breaks, ElementsAre(sample::brokenNet));
    EXPECT_THAT(contacts(sample.step()), ElementsAre("D[0]+D[1]"));

    EXPECT_THAT(shortsAndBreaks(sample.revisionStep()), testing::Pair(IsEmpty(), IsEmpty()));
    EXPECT_THAT(contacts(sample.revisionStep()), IsEmpty());
}

TEST(Sample, OneActionFailsAndTheOthersGradeInEveryWay)
{
    const SampleJob sample;
    QStringList incomplete;
    std::set<int> rangeTypes;
    for (const auto& step : sample.job().steps) {
        for (const auto& checklist : step->checklists) {
            EXPECT_EQ(checklist->iterationCompare, checklist->name == sample::compareChecklist);
            for (const ChecklistAction& action : checklist->actions) {
                if (action.status != DML_ACT_COMPLETED)
                    incomplete << QString("%1 %2 %3").arg(step->name, action.name).arg(action.status);
                for (const Grading& grading : action.results.gradings)
                    rangeTypes.insert(grading.type);
            }
        }
    }
    // Lists each action that did not complete with its step and status, so a failure shows which
    // one is to blame.
    EXPECT_THAT(incomplete, ElementsAre("rev_a panel_rails 5"));
    EXPECT_EQ(rangeTypes.size(), 6U);
}

TEST(Sample, TheSecondStepIsComparedWithTheFirst)
{
    const SampleJob sample;
    const Step& step = sample.revisionStep();
    EXPECT_FALSE(sample.step().reference);
    // Layers are matched by position, so both steps need the same order. A layer without a
    // reference counts as having no features, which is right only if its counterpart in the first
    // step is empty.
    for (std::size_t layer = 0; layer < step.layers.size(); ++layer) {
        const Layer* reference = step.layers[layer]->reference.get();
        EXPECT_EQ(reference ? reference->features.size() : 0, sample.step().layers[layer]->features.size());
    }
    expectValuesLieOnTheirElements(step);

    // Counts values by revision, which serves as the index. Going by the actions of the first step
    // leaves out those that only the second has. Each of these must also be measured in the second
    // step, since its entry is used without a check.
    std::array<int, 3> revisions{};
    for (const auto& action : sample.step().measured) {
        for (const MeasuredValue& value : step.measured[action->name]->values)
            ++revisions[value.revision];
    }
    EXPECT_THAT(revisions, testing::Each(testing::Gt(0)));
    // A result of the first step is either still there in the second or solved, so these two
    // counts must add up to all the first step had.
    EXPECT_EQ(revisions[MeasuredValue::Old] + revisions[MeasuredValue::Solved], countResults(sample.step()));

    const auto& changes = *step.measured["revision_changes"];
    // Collects the changes under the name of the part they belong to, skipping values without
    // details. Asking the map for a missing part yields empty lists, so the expectations below
    // fail instead of crashing.
    QMap<QString, meas_changes_struc> byPart;
    for (const MeasuredValue& value : changes.values) {
        if (value.detail >= 0)
            byPart[step.components[value.elements[0].index].refdes] = changes.details[value.detail].changes;
    }
    EXPECT_THAT(byPart["R8"].modified, ElementsAre(ElementsAre("X", "34.4 mm", "34.8 mm")));
    EXPECT_THAT(byPart["R1"].added, ElementsAre("MPN = XRS603-103"));
    EXPECT_THAT(byPart["R5"].deleted, ElementsAre("MPN = XRS603-103"));
}

TEST(Sample, RepeatsTheBoardUpToTheResultsAskedFor)
{
    const int perBoard = countResults(SampleJob().step());
    // No results and exactly one board's worth both need a single board. Two boards' worth and 100
    // more need a third, which then carries only part of its results.
    for (const auto& [results, boards] : {std::pair(0, 1), {perBoard, 1}, {2 * perBoard + 100, 3}}) {
        const SampleJob sample(results);
        const Step& step = sample.step();
        EXPECT_EQ(countResults(step), results);
        ASSERT_EQ(std::ssize(step.profile), boards);
        if (boards == 1)
            continue;
        expectValuesLieOnTheirElements(step);
        EXPECT_THAT(contacts(step), UnorderedElementsAre("D[0]+D[1]", "D[0]_2+D[1]_2", "D[0]_3+D[1]_3"));
        EXPECT_THAT(shortsAndBreaks(step).second, ElementsAre("/MCU/RESET", "/MCU/RESET_2", "/MCU/RESET_3"));
        // The last CAD net must belong to the last board, so a pad on it leads to a part whose
        // name has that board's suffix.
        const Feature& pad = step.feature(step.cadNetlist->nets.back().points.front().feature);
        EXPECT_TRUE(step.components.at(pad.component).refdes.endsWith("_3"));
    }
}

TEST(Sample, EveryOfferedModelLoadsAndKnowsTheSamplesCategories)
{
    const SampleJob sample;
    QList<OfferedAction> offered;
    ASSERT_EQ(readOfferedActions(&offered), 0);
    std::set<RuleParameter::Type> types;
    for (const OfferedAction& offer : offered) {
        // An action has to offer a choice, so one model is not enough.
        EXPECT_GT(offer.models.size(), 1);
        for (const QString& name : offer.models) {
            ChecklistAction action;
            RuleModel model;
            ASSERT_EQ(makeAction(offer.name, name, &action), 0);
            ASSERT_EQ(loadModel(action, name, &model), 0) << qPrintable(lastFailureCause());
            for (const RuleParameter& parameter : model.parameters)
                types.insert(parameter.type);
            const auto measured = sample.revisionStep().measured.value(offer.name, std::make_shared<MeasuredAction>());
            for (const MeasuredCategory& category : measured->categories)
                EXPECT_TRUE(model.range(category.identifier)) << qPrintable(name + ' ' + category.identifier);
        }
    }
    // Layers is the last type, so its number plus one is how many there are. The offered models
    // together must use them all.
    EXPECT_EQ(types.size(), RuleParameter::Layers + 1U);
}

TEST(Sample, RunsTheChecklistsOfTheInstalledLibrary)
{
    SampleJob sample;
    const std::size_t own = sample.step().checklists.size();
    // The checklists are copied into the step's folder on disk, so the job must be reopened before
    // they show up in it. The list is fetched from the step only after that.
    test::copyFolder(qor__pendry_get_epath() + "/checklib", sample.step().folder + "/checklists");
    sample.reopen();
    const auto& checklists = sample.step().checklists;
    ASSERT_EQ(checklists.size(), own + 3);
    // The three added ones come after the sample's own, which are skipped here.
    for (const auto& checklist : std::span(checklists).subspan(own)) {
        ASSERT_EQ(runChecklist(*checklist), 0);
        EXPECT_THAT(checklist->actions, testing::Each(testing::Field(&ChecklistAction::status, DML_ACT_COMPLETED)));
    }
}

struct Outcome {
    int exitCode;
    QString errors;
};

// Runs the generator that lies beside the test program and waits without a time limit. The
// arguments go over as a list, so no shell splits or expands them.
Outcome runGenerator(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/ovx-sample", arguments);
    EXPECT_TRUE(process.waitForFinished(-1));
    return {process.exitCode(), process.readAllStandardError()};
}

TEST(SampleProgram, ReplacesAnEarlierSampleWithTheSameBytesEveryTime)
{
    SampleJob sample;
    const Files original = filesBelow(sample.folder());
    // Leaves two traces before the generator runs again: a checklist saved with the job, which has
    // to vanish, and a file that is no part of the job, which has to stay. Only the latter may
    // then differ from the first snapshot.
    addChecklist(sample.step(), "mine");
    ASSERT_EQ(saveJob(sample.job()), 0);
    test::writeFile(sample.folder() + "/notes.txt", "kept");

    ASSERT_EQ(runGenerator({sample.folder()}).exitCode, 0);
    EXPECT_THAT(differences(filesBelow(sample.folder()), original), ElementsAre("notes.txt"));
}

TEST(SampleProgram, RefusesBadRequestsAndWritesNothing)
{
    const QString root = test::scratchPath("jobs");
    // The only file in this folder is hidden and lies one level down, so a look that skips hidden
    // entries could take it for empty.
    test::writeFile(root + "/other/steps/.hidden", "precious");
    test::writeFile(root + "/file", "precious");
    const Files before = filesBelow(root);
    // Pairs the arguments with a part of the expected message. Two billion still fits a 32-bit
    // integer, so it must be refused for its size and not as something other than a number.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{}, "usage"},
        {{root + "/new", root + "/second"}, "usage"},
        {{root + "/new", "--results", "many"}, "whole number"},
        {{root + "/new", "--results", "-1"}, "whole number"},
        {{root + "/new", "--results", "2000000000"}, "can have from 0 to"},
        {{root + "/other"}, "not empty"},
        {{root + "/file"}, "Cannot make the folder"},
    };
    for (const auto& bad : cases) {
        const Outcome outcome = runGenerator(bad.arguments);
        EXPECT_NE(outcome.exitCode, 0) << bad.message;
        EXPECT_THAT(outcome.errors, Holds(bad.message));
        EXPECT_THAT(differences(filesBelow(root), before), IsEmpty());
    }
}

} // namespace
