/*
 * Checks how OvxDataManager edits the actions of a checklist and how ovx__proxy_run_checklist
 * chooses what to run. Each test gets a fresh small job with the three-action checklist "fab",
 * changes it through the manager, and then reads the host's own checklist or the statuses and
 * grades of a run. The manager addresses actions by a checklist id and an index from 0, whereas
 * the run selector counts from 1. Changes build on each other within a test, so the order of its
 * calls matters.
 */
#include "host/src/lowlevel/failure.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/data/ovx_dm.h"
#include "tests/support/small_job.h"
#include "tests/support/support.h"

#include <QFile>

namespace {

struct ChecklistActions : testing::Test {
    // Members are initialised in the order of declaration, and the editor, the manager and the
    // checklist are all obtained from this job, so it has to stay first.
    SmallJob small;
    const int editor = small.editor();
    OvxDataManager manager{small.step().id};
    host::Checklist& checklist = small.add("fab", {"spacing", "silk", "plain"});
    const int id = checklist.id;

    // The list starts with a stale entry, which would turn up in the result if the manager
    // appended to the list instead of replacing it.
    QString actionNames()
    {
        QList<ActionInfo> actions{{"stale", ""}};
        EXPECT_EQ(manager.getChecklistActions("fab", actions), 0);
        QStringList names;
        for (const ActionInfo& action : actions)
            names << action.name;
        return names.join(' ');
    }

    int run(int area, const QString& selector, const QString& name = "fab") const
    {
        return ovx__proxy_run_checklist(editor, name, area, selector);
    }

    // Gives one status per action, in the order of the actions.
    QList<int> statuses() const
    {
        QList<int> list;
        EXPECT_EQ(ovx__proxy_get_chk_res_status(id, &list), 0);
        return list;
    }
};

TEST_F(ChecklistActions, AreOfferedMovedReplacedAndDeleted)
{
    QList<ActionInfo> offered;
    ASSERT_EQ(manager.getAvailableActions(offered), 0);
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[1].name + '|' + offered[1].title, "silk|Silk checks");
    // A null checklist name is answered with status 1.
    EXPECT_EQ(manager.getChecklistActions(QString(), offered), 1);

    // Each move starts from the order the previous one left. A target of -1 means the last place:
    // "plain silk spacing" with 0 moved to -1 becomes "silk spacing plain". Moving an action onto
    // itself succeeds and changes nothing.
    for (const auto& [from, to, expected] : {std::tuple{0, 1, "silk spacing plain"},
                                             {2, 0, "plain silk spacing"},
                                             {0, -1, "silk spacing plain"},
                                             {1, 1, "silk spacing plain"}}) {
        EXPECT_EQ(manager.reorderActions(id, from, to), 0);
        EXPECT_EQ(actionNames(), expected);
    }
    // Index 1 is "spacing" after the moves. Replacing it by the same action must keep its model,
    // while index 2 really changes from "plain" to "spacing".
    ASSERT_EQ(manager.setActionErf(id, 1, "strict"), 0);
    EXPECT_EQ(manager.replaceAction(id, 1, "spacing"), 0);
    EXPECT_EQ(checklist.actions[1].model, "strict");
    EXPECT_EQ(manager.replaceAction(id, 2, "spacing"), 0);
    EXPECT_EQ(manager.deleteAction(id, 0), 0);
    EXPECT_EQ(actionNames(), "spacing spacing");
}

TEST_F(ChecklistActions, WhatDoesNotExistGivesAStatusAndChangesNothing)
{
    // Cleared here so that the check at the end sees only what the refused calls do.
    checklist.changed = false;
    QString text;
    QStringList names;
    // The initialisers run from left to right, so the failure cause read below belongs to the last
    // call. With three actions, index 3 is one past the end and -1 is before the start. The second
    // call passes the id of a step where a checklist is needed.
    const int statuses[] = {manager.addAction(id, "nonsense"),
                            manager.addAction(small.step().id, "silk"),
                            manager.replaceAction(id, 0, "nonsense"),
                            manager.replaceAction(id, 3, "silk"),
                            manager.deleteAction(id, -1),
                            manager.reorderActions(id, 0, 3),
                            manager.currentErfName(id, 3, text),
                            manager.erfNames(id, -1, names),
                            manager.freeChecklistResults(id, 3),
                            manager.setActionParameter(id, 0, "", "least", "wide"),
                            manager.setActionErf(id, 0, "nonsense")};
    EXPECT_THAT(statuses, testing::Each(testing::Ne(0)));
    EXPECT_THAT(host::lastFailureCause(), Holds("\"Spacing checks\" has no rule model \"nonsense\""));
    EXPECT_FALSE(checklist.changed);
}

TEST_F(ChecklistActions, AParameterCannotSmuggleInAnotherOrBeCut)
{
    // Brackets must balance and may not close before they open, which "x)(least=1" does although
    // its counts match. A name may be neither empty nor contain "=". Length is counted in bytes:
    // 496 times "ä" is 992 bytes in UTF-8, over the limit, though it is far fewer characters than
    // the 990 accepted below.
    const std::pair<QString, QString> refused[] = {{"note", "x)(least=1"},
                                                   {"note", "x))"},
                                                   {"note", "(x"},
                                                   {"note=x)(least", "1"},
                                                   {"note=", "x"},
                                                   {"", "x"},
                                                   {"note", QString(991, 'x')},
                                                   {"note", QString(496, u'ä')}};
    for (const auto& [name, value] : refused)
        EXPECT_EQ(manager.setActionParameter(id, 0, "", name, value), OVX_ERR_INTERNAL) << qPrintable(value);
    EXPECT_TRUE(checklist.actions[0].parameters.isEmpty());

    // Balanced brackets, "=", commas and a place marker such as %1 are plain text within a value
    // and come back unchanged. 990 is the longest value that fits beside this name.
    for (const QString& value : {QString("class (2) (a=b), %1"), QString(990, 'x')}) {
        EXPECT_EQ(manager.setActionParameter(id, 0, "", "note", value), 0);
        EXPECT_EQ(checklist.actions[0].parameters["note"], value);
    }
}

TEST_F(ChecklistActions, AnotherModelKeepsTheValuesThatItKnows)
{
    ASSERT_EQ(manager.setActionParameter(id, 0, "", "least", "3"), 0);
    ASSERT_EQ(manager.setActionParameter(id, 0, "", "pp_layer", "top;l2"), 0);
    ASSERT_EQ(manager.setActionErf(id, 0, "strict"), 0);
    // The kept values are judged by the grades of a run, so they have to reach the host and not
    // just stay in the list of parameters.
    ASSERT_EQ(run(EBoardView::RunOnBoard, "1"), 0);
    EXPECT_EQ(grades(checklist), "RRRYR--");
}

TEST_F(ChecklistActions, AnImportedModelTravelsWithTheChecklist)
{
    test::writeFile(test::scratchPath("own.erf"), "range pad_to_pad green");
    // The range lacks its colour, which makes this model a format error.
    test::writeFile(test::scratchPath("bad.erf"), "range pad_to_pad");
    ASSERT_EQ(manager.rereadActionErf(id, 0, test::scratchPath(""), "own.erf"), 0);
    // A failed reread must leave the model imported just before in place, as the rest of the test
    // depends on it.
    EXPECT_EQ(manager.rereadActionErf(id, 0, test::scratchPath(""), "bad.erf"), QOR_ERR_FORMAT);
    // With the file gone, only the copy held by the checklist can supply the model from here on.
    QFile::remove(test::scratchPath("own.erf"));
    // Moving the action shows that the model belongs to it and not to its position, so index 1 is
    // examined after the checklist has been stored and prepared again.
    ASSERT_EQ(manager.reorderActions(id, 0, 1), 0);
    ASSERT_EQ(manager.saveChecklist(id, "", "fab", "stored"), 0);

    ChecklistSpec spec;
    ASSERT_EQ(manager.prepareLibraryChecklist("stored", &spec, false), 0);
    QStringList names;
    EXPECT_EQ(manager.erfNames(spec.id, 1, names), 0);
    EXPECT_EQ(names.join(' '), "standard strict own");
    ASSERT_EQ(run(EBoardView::RunOnBoard, "a", "stored"), 0);
    EXPECT_EQ(grades(small.checklist("stored"), 1), "GGGGGGB");
}

TEST_F(ChecklistActions, AreSetToTheDisplayedLayersOrTheirSides)
{
    // The rows share one checklist, so the previous value in a row is what an earlier row set. An
    // inner layer has no side: "l2" alone changes nothing for action 1, and "top" with "l2" gives
    // Top. Both sides together equal the model's own value, so the parameter is removed instead of
    // stored.
    const struct {
        int action;
        QStringList layers;
        const char* expected; // parameter, previous value, value set in the action
    } cases[] = {
        {0, {}, "||"},
        {0, {"l2", "top"}, "pp_layer|*|l2;top"},
        {1, {"l2"}, "||"},
        {1, {"top", "l2"}, "pp_side|Top;Bottom|Top"},
        {1, {"bottom"}, "pp_side|Top|Bottom"},
        {1, {"bottom", "top"}, "pp_side|Bottom|"}, // the model's own value
        {2, {"top"}, "||"},
    };
    for (const auto& [action, layers, expected] : cases) {
        // Both outputs start as "stale" to show that they are emptied even when no parameter
        // applies.
        QString name = "stale";
        QString previous = "stale";
        EXPECT_EQ(manager.setActionToDisplayedLayers(id, action, layers, name, previous), 0);
        EXPECT_EQ(name + '|' + previous + '|' + checklist.actions[action].parameters.values().join(','), expected);
    }
}

TEST_F(ChecklistActions, ResultsAreFreedAndReportedFlagsCleared)
{
    host::Checklist& other = small.add("other", {"spacing"});
    for (host::Checklist* each : {&checklist, &other}) {
        host::runChecklist(*each);
        // Both flags together show as 5 in the tag string. Clearing the reported one leaves 1, and
        // only in the checklist named in the call.
        each->actions[0].results.states[0].tags = MEAS_TAG_REPORTED | MEAS_TAG_VIEWED;
        each->changed = false;
    }
    ChecklistSpec spec;
    // The id alone is enough to name the checklist; the other fields keep their defaults.
    spec.id = id;
    EXPECT_EQ(manager.resetReportedFlags(small.step().id, {spec}), 0);
    EXPECT_EQ(tags(checklist) + ' ' + tags(other), "1000000 5000000");
    EXPECT_TRUE(checklist.changed);

    EXPECT_EQ(manager.freeChecklistResults(id, 1), 0);
    EXPECT_EQ(statuses(), QList<int>({3, 0, 5}));
    // An index of -1 frees the results of every action, whereas 1 above freed only the second.
    EXPECT_EQ(manager.freeChecklistResults(id, -1), 0);
    EXPECT_EQ(statuses(), QList<int>({0, 0, 0}));
}

TEST_F(ChecklistActions, TheSelectorChoosesWhatRuns)
{
    // Twelve actions make the selector two digits long: "12" must run the twelfth action and not
    // the first and second.
    while (checklist.actions.size() < 12)
        ASSERT_EQ(manager.addAction(id, "silk"), 0);
    EXPECT_EQ(run(EBoardView::RunOnBoard, "12"), 0);
    EXPECT_EQ(statuses(), QList<int>(11, 0) << 3);
    EXPECT_NE(run(EBoardView::RunOnBoard, "13"), 0);
    // An empty selector runs all the actions, as the statuses show.
    EXPECT_EQ(run(EBoardView::RunOnBoard, ""), 0);
    EXPECT_EQ(statuses(), QList<int>({3, 3, 5}) << QList<int>(9, 3));
}

TEST_F(ChecklistActions, TheRunModeChoosesWhereItRuns)
{
    constexpr int mil = QOR_PIXELS_PER_MIL;
    // A square of 40 mil centred on 300 mil, which holds just the third result. Mode 1 runs on
    // this displayed area, hence "--G----".
    const limits_struc aroundOne{280 * mil, 280 * mil, 320 * mil, 320 * mil};
    ASSERT_EQ(edt__gdisp_zoom_area(editor, &aroundOne), 0);
    // The small area comes first, so the full grades of the next run cannot be left over from an
    // earlier one. Modes 7 and -1 give the same grades as 0.
    for (const auto& [area, expected] :
         {std::pair{1, "--G----"}, {0, "RYGBRYG"}, {2, "RYGBR-G"}, {7, "RYGBRYG"}, {-1, "RYGBRYG"}}) {
        EXPECT_EQ(run(area, "1"), 0);
        EXPECT_EQ(grades(checklist), expected) << area;
    }
}

TEST_F(ChecklistActions, ABadOrOverlongNameIsNeverSent)
{
    // Empties the record of host calls, so that the check below covers only the refused names.
    host::resetSeam();
    for (const QString& name :
         {QString(), QString("fab,mode=x"), QString("../fab"), QString(QOR_MAX_COMMAND_LENGTH, 'x')})
        EXPECT_EQ(run(EBoardView::RunOnBoard, "a", name), OVX_ERR_REQUEST);
    EXPECT_THAT(host::calledFunctions(), testing::IsEmpty());
    // This name is well formed, so it passes the check on names and fails with a different status
    // because no such checklist exists.
    EXPECT_EQ(run(EBoardView::RunOnBoard, "a", "unknown"), QOR_ERR_NOT_FOUND);
}

} // namespace
