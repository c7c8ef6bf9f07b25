#include "tests/mainwindow/report_test.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSignalSpy>

namespace {

using testing::ElementsAre;

struct Filing : ReportTest {
    QStringList levelsAbove(const RepItem* item) const
    {
        QStringList types;
        while ((item = window().reportItemParent(item))->data()->tag() == "Level")
            types.prepend(item->attribute("type"));
        return types;
    }
};

TEST_F(Filing, TheCurrentResultGoesUnderItsAreaIssueAndNodesWithItsPictures)
{
    openOnCategory();
    EXPECT_FALSE(action("actionAdd_Measurement_to_Report").isEnabled());
    trigger("actionFirst");
    setIssue("Widen this ", "High");
    click("actionAdd_Measurement_to_Report");

    expectReported(1);
    const RepItem* item = items().first();
    for (const char* field : {"Measurement", "LocationX", "LocationY", "Layer", "Range", "Viewed", "Image", "Overview"})
        EXPECT_NE(item->attribute(field), "") << field;
    EXPECT_EQ(item->attribute("Ignored"), "");
    EXPECT_THAT(levelsAbove(item), ElementsAre("Assessment-Area", "Issue", "Action", "Category"));
    EXPECT_THAT(issues(), ElementsAre("Widen this /High"));
    EXPECT_THAT(find<QPlainTextEdit>("detailsInfoPlainTextEdit").toPlainText(), Holds("Widen this"));
    EXPECT_FALSE(action("actionAdd_Measurement_to_Report").isEnabled());

    trigger("actionRemove_Measurement_from_Report");
    expectReported(0);
    EXPECT_TRUE(items("Level").isEmpty());
}

TEST_F(Filing, AGroupIsAnnouncedOnceAndItsResultsAreNotFiledAgain)
{
    openOnCategory();
    const QSignalSpy announcements(&window().windowSignals(), &WindowSignals::measurementChanged);
    reportGroup(category(), "First");
    ASSERT_GT(resultCount(category()), 1);
    EXPECT_EQ(announcements.size(), 1);
    EXPECT_EQ(treeModel().reportedCount(category()), resultCount(category()));
    EXPECT_FALSE(action("actionAdd_to_Report").isEnabled());

    setIssue("Second");
    window().setReportedTag(true);
    expectReported(resultCount(category()));
    EXPECT_THAT(issues(), ElementsAre("First/Critical"));
}

TEST_F(Filing, AGroupGetsTheLevelsThatItsViewKeepsClosed)
{
    openOnCategory();
    find<QComboBox>("viewComboBox").setCurrentText("Category");
    reportGroup(category(), "Too narrow");

    expectReported(resultCount(category()));
    for (const RepItem* item : items()) {
        ASSERT_THAT(levelsAbove(item),
                    ElementsAre("Assessment-Area", "Issue", "Category", "Action", "Layer", "Features"));
    }
}

TEST_F(Filing, RemoveAllLeavesTheResultsOfANodeOfTheSameName)
{
    openOnCategory();
    reportGroup(firstLayerOf("Pad to pad"), "Stays");
    const QVariant layerName = treeModel().displayText(tree().currentIndex());
    const int staying = resultCount(tree().currentIndex());
    reportGroup(firstLayerOf("Pad to track"), "Goes");
    ASSERT_EQ(treeModel().displayText(tree().currentIndex()), layerName);

    trigger("actionRemove_from_Report");
    expectReported(staying);
    EXPECT_THAT(issues(), ElementsAre("Stays/Critical"));
}

TEST_F(Filing, AResultKeepsItsChecklistUnderAnActionLevelOfAnother)
{
    host::Checklist& second = host::addChecklist(sampleJob.step(), "second");
    const host::ChecklistAction& same = sampleJob.checklist(sample::fabricationChecklist).actions.at(0);
    ASSERT_EQ(host::addAction(second, same.name, same.model), 0);
    ASSERT_EQ(host::runChecklist(second), 0);
    open({.tab = "Etch"});
    for (const char* checklist : {sample::fabricationChecklist, "second"}) {
        window().reloadChecklists(checklist);
        reportGroup(row("Touching nets"), "Short");
    }
    expectReported(2);
    EXPECT_EQ(items().last()->attribute("Checklist"), "second");
}

TEST_F(Filing, ItemsFlagsAndCountsAgreeAfterAnySequenceInAnyView)
{
    openOnCategory();
    QRandomGenerator random(8);
    auto& views = find<QComboBox>("viewComboBox");
    for (int round = 0; round < 40; ++round) {
        if (round % 5 == 0)
            views.setCurrentIndex(random.bounded(views.count()));
        QModelIndex node;
        do
            node = treeModel().index(random.bounded(treeModel().rowCount(node)), 0, node);
        while (treeModel().hasChildren(node) && (!treeModel().canReportAsGroup(node) || random.bounded(2)));
        clickRow(node);
        setIssue(QString::number(random.bounded(3)));
        if (random.bounded(3) == 0)
            trigger("actionFirst");
        for (const char* name :
             {"actionAdd_Measurement_to_Report", "actionRemove_from_Report", "actionAdd_to_Report"}) {
            if (action(name).isEnabled() && random.bounded(2))
                trigger(name);
        }
        if (random.bounded(4) == 0)
            window().setReportedTag(random.bounded(2));

        ASSERT_EQ(items().size(), tagged(MEAS_TAG_REPORTED)) << round;
        ASSERT_TRUE(std::ranges::none_of(items("Level"), [](const RepItem* item) { return item->children().empty(); }));
    }
    EXPECT_FALSE(items().isEmpty());
    views.setCurrentIndex(0);
    EXPECT_EQ(treeModel().reportedCount(row(ItemDataType::Checklist)), items().size());
    window().loadAllResults();
}

} // namespace
