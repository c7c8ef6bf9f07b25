/*
 * Files results in the report, singly or by group, and takes them out again, through the same
 * actions that a user triggers. A test selects a row or a result, sets the issue and triggers an
 * action; the issue has to be set first, because the item is filed under it. The checks then
 * compare three things that must agree: the items of the report, the results tagged as reported
 * and the counts in the tree. Other tests look at the levels above an item and at the pictures
 * stored in it.
 */
#include "tests/mainwindow/report_test.h"

#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStatusBar>

#include <map>
#include <ranges>

namespace {

using testing::ElementsAre;

struct Filing : ReportTest {
    // Walks up from the item to the first parent that is not a "Level" and gives the types on the
    // way, outermost first. A result in a Layer inside a Category gives {"Category", "Layer"}. The
    // item itself is not part of the list.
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
    // The space at the end is meant: the issue's name keeps it, as the "/High" after it shows
    // below.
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
    // Taking out the last result also removes the levels above it. An empty level would otherwise
    // stay in the report.
    EXPECT_TRUE(items("Level").isEmpty());
}

TEST_F(Filing, AGroupIsAnnouncedOnceAndItsResultsAreNotFiledAgain)
{
    openOnCategory();
    const QSignalSpy announcements(&window().windowSignals(), &WindowSignals::measurementChanged);
    reportGroup(category(), "First");
    // With a single result, one announcement would prove nothing about groups.
    ASSERT_GT(resultCount(category()), 1);
    EXPECT_EQ(announcements.size(), 1);
    EXPECT_EQ(treeModel().reportedCount(category()), resultCount(category()));
    EXPECT_FALSE(action("actionAdd_to_Report").isEnabled());

    setIssue("Second");
    // Sets the tag on results that have it already. They must stay under "First" and not be filed
    // again under "Second", though that is the issue set now.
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
    // Counted while the first layer is still the current row, since the next reportGroup() moves
    // the selection.
    const int staying = resultCount(tree().currentIndex());
    reportGroup(firstLayerOf("Pad to track"), "Goes");
    // The test rests on two nodes that look alike under different categories. This stops it if the
    // sample no longer has them.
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
    // Both checklists have this action under the same name, so their results may share one level
    // in the report. Which checklist a result came from must then be read from the item itself.
    for (const char* checklist : {sample::fabricationChecklist, "second"}) {
        window().reloadChecklists(checklist);
        reportGroup(row("Touching nets"), "Short");
    }
    expectReported(2);
    EXPECT_EQ(items().last()->attribute("Checklist"), "second");
}

/// What a filed picture shows, if any: not one colour nearly all over, nor black over most of it.
testing::AssertionResult showsTheBoard(const RepItem& item, const char* field)
{
    const QImage picture = QImage::fromData(QByteArray::fromBase64(item.attribute(field).toLatin1()), "JPEG");
    if (picture.isNull())
        return testing::AssertionFailure() << "no picture";
    std::map<QRgb, int> colours; // alike colours count as one, against the noise of the compression
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            // Dividing by 16 leaves 16 steps for each channel: a red of 200 and one of 207 both
            // become 12, while 208 becomes 13.
            ++colours[qRgb(colour.red() / 16, colour.green() / 16, colour.blue() / 16)];
            dark += std::max({colour.red(), colour.green(), colour.blue()}) < 48;
        }
    }
    const int pixels = picture.width() * picture.height();
    // max() needs at least one entry. A picture that is not null has a pixel, so there is one.
    const int commonest = std::ranges::max(colours | std::views::values);
    // Of 10000 pixels, 9001 alike are too many, and so are 8001 dark ones below. The second limit
    // is needed because a dark picture can be made of several near-black colours, none of which
    // reaches the first.
    if (commonest > pixels * 9 / 10)
        return testing::AssertionFailure() << "flat, " << picture.width() << " x " << picture.height();
    if (dark > pixels * 8 / 10)
        return testing::AssertionFailure() << "mostly black, " << picture.width() << " x " << picture.height();
    return testing::AssertionSuccess();
}

struct Pictures : ReportTest, testing::WithParamInterface<EBoardView::ViewMode> {};

TEST_P(Pictures, AFiledResultCarriesAPictureOfWhatIsOnScreenOrNone)
{
    const EBoardView::ViewMode mode = GetParam();
    open({.tab = "Etch", .viewMode = mode});
    selectCategory();
    trigger("actionFirst");
    setIssue("Widen this");
    trigger("actionAdd_Measurement_to_Report");
    reportGroup(row("Pad to pad"), "Spread these");

    // One result filed by itself and the level of a group filed as a whole, since both carry
    // pictures.
    const QList<RepItem*> filed = {items().first(), items(report::levelTag).last()};
    ASSERT_EQ(filed.last()->attribute("name"), "Pad to pad");
    // On screen, the board and its overview are taken as they are; off screen, they may be left out.
    const std::pair<const char*, bool> fields[] = {{"Image", mode == EBoardView::NormalView},
                                                   {"Overview", mode != EBoardView::ResultsOnlyView}};
    for (const RepItem* item : filed) {
        for (const auto& [field, onScreen] : fields) {
            SCOPED_TRACE(testing::Message() << item->attribute("name").toStdString() << ", " << field);
            // Only a picture that is off screen may be missing. One that is there has to show the
            // board, even where it could have been left out.
            if (item->attribute(field).isEmpty())
                EXPECT_FALSE(onScreen) << "left out";
            else
                EXPECT_TRUE(showsTheBoard(*item, field));
        }
    }
    // What is left out is said.
    const QString told = find<QStatusBar>("statusBar").currentMessage();
    // Indexed by the view mode below, so the texts must stand in the order of the enumerators'
    // values. Other messages of the status bar count as nothing said.
    const QString said[] = {"", "Filed without a picture of the board, which the window does not show.",
                            "Filed without pictures: the window shows neither the board nor its overview."};
    EXPECT_EQ(told.startsWith("Filed without") ? told : QString(), said[mode]);
}

INSTANTIATE_TEST_SUITE_P(ViewMode, Pictures,
                         testing::Values(EBoardView::NormalView, EBoardView::ReducedView, EBoardView::ResultsOnlyView));

TEST_F(Filing, ItemsFlagsAndCountsAgreeAfterAnySequenceInAnyView)
{
    openOnCategory();
    // The fixed seed makes all 40 rounds the same in every run, so the round number in a failure
    // is enough to find it again.
    QRandomGenerator random(8);
    auto& views = find<QComboBox>("viewComboBox");
    for (int round = 0; round < 40; ++round) {
        if (round % 5 == 0)
            views.setCurrentIndex(random.bounded(views.count()));
        // Starts at the invisible root and goes down to a random child each time. It ends at a
        // node without children, or with a chance of one half at one that can be reported as a
        // group.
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
            // Asked anew before each action, because the one before may have enabled or disabled
            // it.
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
    // A load compares the tags with the items and asks when they differ. No answer is prepared
    // here, as none may be needed.
    window().loadAllResults();
}

} // namespace
