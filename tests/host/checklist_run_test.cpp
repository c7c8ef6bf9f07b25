/*
 * Runs checklists on a small job and checks the outcome as short strings with one character for
 * each of seven results, such as "RYGBRYG" for the grades. Each test starts from a new fixture
 * with a checklist "fab" of two actions, spacing at index 0 and silk at index 1. Tests edit the
 * model or the parameters of an action in place and run it, then read grades, tags, statuses and
 * failure texts from the checklist object, the log or the dml__ calls that take its id.
 */
#include "host/src/lowlevel/failure.h"
#include "host/utility.h"
#include "tests/support/small_job.h"
#include "tests/support/support.h"

using namespace host;

namespace {

constexpr int mil = QOR_PIXELS_PER_MIL;

// The reference is initialised from small, so small must stay declared before it. After
// small.reopen() a test looks the checklist up again by name instead of using this reference.
struct ChecklistRun : testing::Test {
    SmallJob small;
    Checklist& checklist = small.add("fab", {"spacing", "silk"});

    QList<int> statuses() const
    {
        QList<int> list;
        EXPECT_EQ(dml__act_get_chk_res_status(checklist.id, &list), 0);
        return list;
    }
};

TEST_F(ChecklistRun, ModelAndParametersChangeTheResults)
{
    // A dash is a result without a grade. With "least" at 2.5mil the fifth spacing result goes
    // from R to Y; at 7.5mil the second, third and sixth become R. In "pp_layer" the blank before
    // "bottom" is ignored, and the unknown "elsewhere" does no harm beside names that match.
    const struct {
        int action;
        const char* model;
        QMap<QString, QString> parameters;
        const char* expected;
    } cases[] = {
        {0, "standard", {}, "RYGBRYG"},
        {0, "strict", {}, "RRRYRR-"},
        {0, "standard", {{"least", "2.5mil"}}, "RYGBYYG"},
        {0, "standard", {{"least", "7.5mil"}}, "RRRBRRG"},
        {0, "standard", {{"pp_layer", "l2; bottom;elsewhere"}}, "----RY-"},
        {1, "standard", {}, "YYYYYYB"},
        {1, "standard", {{"pp_side", "Top"}}, "YYYY--B"},
        {1, "standard", {{"pp_side", "Bottom"}}, "-----Y-"},
    };
    // The cases share one checklist, so each sets both model and parameters and leaves nothing
    // over from the case before.
    for (const auto& [action, model, parameters, expected] : cases) {
        checklist.actions[action].model = model;
        checklist.actions[action].parameters = parameters;
        ASSERT_EQ(runChecklist(checklist, action), 0);
        EXPECT_EQ(grades(checklist, action), expected);
        EXPECT_EQ(checklist.actions[action].results.model, model);
    }
}

TEST_F(ChecklistRun, TagsOutlastNarrowerRunsFailedRunsAndFreeing)
{
    runChecklist(checklist, 0);
    // The tagged results, 0 and 5, are the ones that the narrower runs leave out: the area run
    // grades 1 and 2, the profile run all but 5. Their tags must survive although they have no
    // value for a while.
    checklist.actions[0].results.states[0].tags = MEAS_TAG_VIEWED;
    checklist.actions[0].results.states[5].tags = MEAS_TAG_IGNORED;

    runChecklist(checklist, 0, QRect(150 * mil, 150 * mil, 200 * mil, 200 * mil));
    EXPECT_EQ(grades(checklist), "-YG----");
    runChecklistOnProfile(checklist, 0);
    EXPECT_EQ(grades(checklist), "RYGBR-G");
    ASSERT_EQ(dml__act_chklist_res_free(checklist.id, /*allActions=*/true, -1), 0);
    EXPECT_EQ(grades(checklist), "-------");
    // A run with an unknown model fails and must not drop the tags either. The model is put back
    // before the save, so that the reopened checklist can run.
    checklist.actions[0].model = "gone";
    runChecklist(checklist, 0);
    checklist.actions[0].model = "standard";
    ASSERT_EQ(saveJob(small.job()), 0);
    small.reopen();

    runChecklist(small.checklist("fab"), 0);
    EXPECT_EQ(grades(small.checklist("fab")), "RYGBRYG");
    // Digit 1 at index 0 and digit 8 at index 5 are the two tags set at the start, now read back
    // from disk.
    EXPECT_EQ(tags(small.checklist("fab")), "1000080");
}

TEST_F(ChecklistRun, AnActionThatCannotRunFailsAloneAndSaysWhy)
{
    const ChecklistAction sound = checklist.actions[0];
    const std::pair<std::function<void(ChecklistAction&)>, const char*> cases[] = {
        {[](auto& action) { action.name = "nonsense"; }, "No action \"nonsense\""},
        {[](auto& action) { action.model = "../silk/standard"; }, "has no rule model"},
        {[](auto& action) { action.importedModels["standard"] = "rubbish"; }, "line 1"},
        {[](auto& action) { action.parameters["lest"] = "3mil"; }, "no parameter \"lest\""},
        {[](auto& action) { action.parameters["least"] = "3"; }, "no valid value"},
        {[](auto& action) { action.parameters["pp_layer"] = "l9"; }, "none of the step's layers"},
        {[](auto& action) { action.name = "plain"; }, "holds no values"},
    };
    for (const auto& [spoil, reason] : cases) {
        checklist.actions[0] = sound;
        // A good run first, so that there are grades which the failing run has to clear.
        runChecklist(checklist);
        spoil(checklist.actions[0]);
        // The run as a whole still returns 0. The failure shows in the statuses: 5 for the spoilt
        // action, 3 for the silk action that ran.
        EXPECT_EQ(runChecklist(checklist), 0);
        EXPECT_EQ(statuses(), QList<int>({5, 3})) << reason;
        EXPECT_EQ(grades(checklist), "-------");
        const QStringList lines = test::log().split('\n').filter("did not complete");
        // The log grows from case to case, so the last matching line counts. With no match,
        // value(-1) gives an empty string and the expectation fails without a crash.
        EXPECT_THAT(lines.value(lines.size() - 1), testing::AllOf(Holds("Action 1"), Holds(reason)));
        QStringList failures;
        EXPECT_EQ(dml__act_get_chk_res_failures(checklist.id, &failures), 0);
        EXPECT_THAT(failures, testing::ElementsAre(testing::AllOf(Holds("Spacing checks: "), Holds(reason))));
    }
    checklist.actions[0] = sound;
    runChecklist(checklist);
    // Filled beforehand to show that the call empties the list when nothing failed.
    QStringList failures{"left over"};
    EXPECT_EQ(dml__act_get_chk_res_failures(checklist.id, &failures), 0);
    EXPECT_THAT(failures, testing::IsEmpty());
}

TEST_F(ChecklistRun, TheLogNamesTheCategoriesThatTheModelGivesNoRange)
{
    ASSERT_EQ(runChecklist(checklist, 0), 0);
    // Checked before the silk run adds its line to the same log. The spacing run has a blue result
    // too, so a blue value alone does not bring the message.
    EXPECT_THAT(test::log(), testing::Not(Holds("no range")));
    ASSERT_EQ(runChecklist(checklist, 1), 0);
    EXPECT_THAT(test::log(),
                Holds("Silk checks: the rule model \"standard\" has no range for the categories "
                      "stub_length. Their values are blue."));
}

TEST_F(ChecklistRun, CommandsRefuseWhatTheyCannotDo)
{
    small.add("compare", {"spacing"}).iterationCompare = true;
    // Actions are counted from 1 here, so with two of them 0 and 3 lie just outside the range.
    for (const char* line :
         {"chklist_open,chklist=other", "chklist_close,chklist=other,mode=destroy", "chklist_run,chklist=compare",
          "chklist_run,chklist=fab,nact=0", "chklist_run,chklist=fab,nact=3", "chklist_run,chklist=fab,nact=all",
          "chklist_run,chklist=fab,area=3", "chklist_run,chklist=fab,area=x", "chklist_run,chklist=fab,speed=1"})
        EXPECT_NE(qor__line_act(line, small.editor()), 0) << line;
    EXPECT_NE(qor__line_act("chklist_run,chklist=fab", -1), 0);
    EXPECT_EQ(statuses(), QList<int>({0, 0}));
}

TEST_F(ChecklistRun, AParameterTextIsTakenWholeOrNotAtAll)
{
    // In the last text "note" is acceptable and "least" is refused, so "note" must not stay
    // behind.
    for (const char* text : {"", "(least=5)", "((least=5)", "((least=5)))", "((least=5)x)", "((least=5))((note=a))",
                             "((least))", "((least=5)(other=1))", "((note=a)(least=21))"}) {
        EXPECT_NE(dml__act_upd_act_params(checklist.id, 0, text, QOR_UNITS_MIL), 0) << text;
        EXPECT_TRUE(checklist.actions[0].parameters.isEmpty()) << text;
    }
    // 127 microns are 5 mil, at 25.4 microns each. The second pair is split at its first equals
    // sign, which leaves "a=(b)" whole as the value.
    ASSERT_EQ(dml__act_upd_act_params(checklist.id, 0, "((least=127)(note=a=(b)))", QOR_UNITS_MICRON), 0);
    QString value;
    bool found = false;
    ASSERT_EQ(dml__act_get_param(checklist.id, 0, "least", QOR_UNITS_MIL, &value, &found), 0);
    EXPECT_EQ(value, "5");
    EXPECT_EQ(checklist.actions[0].parameters["note"], "a=(b)");
}

} // namespace
