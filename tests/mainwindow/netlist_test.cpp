/*
 * Drives the Netlist tab on a sample job with one planted short and one planted break, and checks
 * what the analyzer reports and what the board then highlights, selects and paints. Most tests
 * open the window, run the analyzer, pick a result or a net in the tree, and compare the lists,
 * labels and highlight sets with the sample's own netlist. Others call the proxy functions
 * directly, feed in bad results or make host functions fail. The last test needs no window and
 * compares two small netlists built by hand.
 */
#include "host/gui.h"
#include "host/src/dialogs/pages.h"
#include "host/src/editor/editor.h"
#include "host/src/editor/geometry.h"
#include "host/src/netlist/compare.h"
#include "ovx/bridge/ovx_proxy_nets.h"
#include "ovx/browser/ovx_netlist.h"
#include "ovx/browser/ovx_netlisttexts.h"
#include "ovx/browser/ovx_ovxdb.h"
#include "tests/mainwindow/window_test.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Both constants index the board's highlights and EDT_HIGHLIGHT_PLANES, so they must follow the
// order of both.
constexpr int cadSet = 0;
constexpr int currentSet = 1;

struct Nets : WindowTest {
    void openAndAnalyze()
    {
        open({.tab = "Netlist"});
        click("actionRun_Netlist_Analyzer");
    }
    // Clicks the row anew each time and then steps to the next result, so a second call for a
    // category with one result is expected to land on that result again.
    void pickResult(const QString& category) const
    {
        clickRow(category);
        trigger("actionNext");
    }
    void clickNet(int row) const
    {
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, list().visualItemRect(list().item(row)).center());
        settle();
    }
    void clickLayer(const QString& name) const
    {
        QTableWidgetItem* cell = layerTable().findItems(name, Qt::MatchExactly).at(0);
        // Scrolling comes first, since the rectangle of a cell out of view lies outside the
        // viewport and the click would miss it.
        layerTable().scrollToItem(cell);
        QTest::mouseClick(layerTable().viewport(), Qt::LeftButton, {}, layerTable().visualItemRect(cell).center());
        settle();
    }

    host::Editor& board() const { return *editor(); }
    const host::NetHighlight& highlight(int set) const { return board().nets.highlights[set]; }
    const host::Net& cadNet(const QString& name) const
    {
        // The name must be in the CAD netlist, as the iterator is dereferenced unchecked. The
        // reference lasts only as long as that netlist.
        return *std::ranges::find(sampleJob.step().cadNetlist->nets, name, &host::Net::name);
    }
    /// Whether the board's picture has a noticeable area in the colour of the set.
    bool isPainted(int set) const
    {
        int colour = 0;
        gui__x_plane2rrggbb(EDT_HIGHLIGHT_PLANES[set], &colour);
        const QImage picture = find("boardCanvas").grab().toImage();
        const std::span pixels(reinterpret_cast<const QRgb*>(picture.constBits()), picture.sizeInBytes() / 4);
        // Ten matching pixels still count as not painted and eleven as painted, so a few stray
        // pixels do not decide it.
        return std::ranges::count(pixels, QColor::fromRgb(getRgb(colour)).rgb()) > 10;
    }

    QListWidget& list() const { return find<QListWidget>("netsListWidget"); }
    QTableWidget& layerTable() const { return *find("layersInNetLayerStackupWidget").findChild<QTableWidget*>(); }
    QString text() const { return find<QPlainTextEdit>("netlistPlainTextEdit").toPlainText(); }
    /// A net that is switched on has a star.
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < list().count(); ++row) {
            const QBrush background = list().item(row)->background();
            // A background that is unset or equal to the palette's base means off. A filled row
            // with the text D[0] comes out as "D[0]*".
            const bool on = background != Qt::NoBrush && background != QPalette().base();
            names.append(list().item(row)->text() + (on ? "*" : ""));
        }
        return names;
    }
    /// Each action of the step's netlist checklist with the number of its results.
    static QStringList actionsOf(const host::Step& step)
    {
        QStringList actions;
        // The step must already have its netlist checklist, because the pointer is used unchecked.
        for (const host::ChecklistAction& action : host::findChecklist(step, netlistChecklistName)->actions)
            actions.append(QString("%1: %2").arg(action.name).arg(action.results.states.size()));
        return actions;
    }
    bool analyzerShows(const QString& toolTip, const QString& icon) const
    {
        const QAction& analyzer = action("actionRun_Netlist_Analyzer");
        // QIcon has no comparison of its own, so both icons are rendered at the same size and
        // their pictures compared.
        return analyzer.toolTip() == toolTip
            && analyzer.icon().pixmap(48).toImage() == ovx::icon(icon).pixmap(48).toImage();
    }
};

TEST_F(Nets, AnalyzerFindsThePlantedFaultsAndNoneWhereTheNetlistsAgree)
{
    openAndAnalyze();
    // Built from the sample's netlist, so the expected text follows when nets are added to the
    // sample.
    const QString allNets = QString("CAD Nets: %1").arg(sampleJob.step().cadNetlist->nets.size());
    EXPECT_THAT(actionsOf(sampleJob.step()), ElementsAre(allNets, "Short Net Report: 1", "Broken Net Report: 1"));
    EXPECT_TRUE(analyzerShows("Netlist issues found", "NetsBoardRed.png"));
    EXPECT_TRUE(tree().model()->hasChildren(row(sample::brokenNet)));
    EXPECT_FALSE(tree().model()->hasChildren(row("GND")));

    trigger("actionShow_Netlist_Compare_Report");
    // Stays empty if no window has the title, and then the check on its text fails.
    QString report;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowTitle() == "Netlist Compare Report") {
            report = top->findChild<QTextBrowser*>()->toPlainText();
            top->close();
        }
    }
    EXPECT_THAT(report,
                testing::AllOf(Holds("Shorted Nets: D[0], D[1]\n"), Holds("Broken Net /MCU/RESET in Layer top")));

    // The netlists of this step agree, so neither a short nor a broken report may appear beside
    // the list of nets.
    open(sampleJob.revisionStep());
    trigger(netlistChecklistName); // its entry in the Run menu
    EXPECT_THAT(actionsOf(sampleJob.revisionStep()), ElementsAre(Holds("CAD Nets")));
    EXPECT_TRUE(analyzerShows("No Netlist issues", "NetsBoard.png"));
}

TEST_F(Nets, AShortListsItsNetsAndSelectsTheFeaturesThatTouch)
{
    openAndAnalyze();
    pickResult("Shorted Nets");
    // Row 0 is the net of the current set, rows 1 and 2 are the CAD nets that it joins. Only the
    // first is switched on to begin with.
    EXPECT_THAT(listed(), ElementsAre("D[0]*", "D[0]", "D[1]"));
    EXPECT_THAT(highlight(cadSet).shapes, IsEmpty());
    // The shorted net carries the points of both CAD nets: with 3 and 4 points they make 7.
    EXPECT_EQ(highlight(currentSet).points.size(), cadNet("D[0]").points.size() + cadNet("D[1]").points.size());
    EXPECT_EQ(find<QLabel>("topCountLabel").text(), QString::number(highlight(currentSet).points.size()));
    QStringList involved;
    for (int row = 0; row < layerTable().rowCount(); ++row) {
        // Rows stand in the order of the step's layers, and layers without a part in the short are
        // hidden, not removed.
        if (!layerTable().isRowHidden(row))
            involved.append(sampleJob.step().layers[row]->name);
    }
    EXPECT_THAT(involved, ElementsAre("top"));

    // Must stop the test on failure, since the lines below dereference both ends of the selection.
    ASSERT_EQ(board().selection.size(), 2u);
    const host::Feature a = sampleJob.step().feature(*board().selection.begin());
    const host::Feature b = sampleJob.step().feature(*board().selection.rbegin());
    EXPECT_NE(a.net, b.net);
    // The two features belong to different nets yet lie less than one unit apart, which makes them
    // the place of the short.
    EXPECT_LT(host::gapBetween(a, b).length(), 1);

    // One CAD net is on at a time: the click on D[1] puts out D[0], while row 0 belongs to the
    // other set and stays on. Showing the result again must keep this choice and not go back to
    // the first state.
    clickNet(1);
    clickNet(2);
    trigger("actionTo_be_Fixed"); // shows the result again
    trigger("actionHome");
    EXPECT_THAT(listed(), ElementsAre("D[0]*", "D[0]", "D[1]*"));
    EXPECT_EQ(highlight(cadSet).shapes.size(), cadNet("D[1]").features.size());
    EXPECT_TRUE(isPainted(cadSet) && isPainted(currentSet));

    // Each set is switched off by itself. With row 0 off the label still names D[1], and it
    // empties only when row 2 goes off too.
    clickNet(0);
    EXPECT_EQ(find<QLabel>("netNameLabel").text(), "D[1]");
    clickNet(2);
    EXPECT_EQ(find<QLabel>("netNameLabel").text(), "");
    EXPECT_FALSE(isPainted(cadSet) || isPainted(currentSet));
}

TEST_F(Nets, EachResultTakesTheBoardFromTheOneBefore)
{
    openAndAnalyze();
    pickResult("Broken Nets");
    // Picked twice on purpose: showing the same result again must not add rows, shapes or selected
    // features.
    pickResult("Broken Nets");
    EXPECT_THAT(listed(), ElementsAre("/MCU/RESET*", "/MCU/RESET", "/MCU/RESET~2"));
    EXPECT_EQ(highlight(cadSet).shapes.size(), cadNet(sample::brokenNet).features.size());
    ASSERT_EQ(board().selection.size(), 1u);
    // Indexes count from 0 and the text counts from 1, so the feature with index 6 is called
    // "Feature 7.".
    EXPECT_THAT(text(), Holds(QString("Feature %1.").arg(board().selection.begin()->index + 1)));

    meas_text_info_struc record;
    // A short made by hand, whose text names no layer or feature. The CAD shapes and the selection
    // left by the broken net must both go.
    record.netlist = {MEAS_NETLIST_SHORT, {0, 1}, {0}, "Shorted Nets: A, B"};
    find<Netlist>("netlistDetailsFrame").showMeasurement(&record);
    EXPECT_THAT(highlight(cadSet).shapes, IsEmpty());
    EXPECT_THAT(board().selection, IsEmpty());

    openTab("Etch");
    clickRow(row(ItemDataType::Category));
    EXPECT_FALSE(board().nets.isShown());
}

TEST_F(Nets, TheNetsLeaveTheBoardWithTheNetlistTabAndWithAReload)
{
    openAndAnalyze();
    const std::pair<const char*, std::function<void()>> waysOff[] = {
        {"another tab", [&] { openTab("Etch"); }},
        {"the summary", [&] { openTab("Summary"); }},
        {"a reload", [&] { window().loadAllResults(); }},
    };
    for (const auto& [way, takeOff] : waysOff) {
        // Each way off is tried with a net picked by name and with the nets of a result, six
        // rounds in all, and each round goes back to the Netlist tab first.
        for (const bool ofResult : {false, true}) {
            SCOPED_TRACE(std::string(way) + (ofResult ? ", a result's nets" : ", a net by name"));
            openTab("Netlist");
            if (ofResult)
                pickResult("Shorted Nets");
            else
                clickRow("GND");
            // Makes sure there is something to take off, or the checks after it would prove
            // nothing.
            ASSERT_TRUE(board().nets.isShown());
            takeOff();
            EXPECT_FALSE(board().nets.isShown());
            // The picture is checked as well as the state, because the nets could be dropped
            // without the canvas being drawn again.
            EXPECT_FALSE(isPainted(cadSet) || isPainted(currentSet));
        }
    }
    // After six removals, one of the last by a reload, a result must still bring back its list and
    // its points.
    openTab("Netlist");
    pickResult("Shorted Nets");
    EXPECT_THAT(listed(), ElementsAre("D[0]*", "D[0]", "D[1]"));
    EXPECT_THAT(highlight(currentSet).points, Not(IsEmpty()));
}

TEST_F(Nets, ANetPickedByNameFollowsTheSideBoxesAndTheShapesButton)
{
    openAndAnalyze();
    pickResult("Broken Nets");
    ASSERT_TRUE(action("actionSetViewed").isChecked());
    clickRow("GND");
    EXPECT_FALSE(action("actionSetViewed").isChecked()) << "no result is in hand";
    const host::Net& net = cadNet("GND");
    const auto onTop = std::ranges::count(net.points, host::NetPoint::Top, &host::NetPoint::side);
    // With no point on top, the subtraction further down would hold even if the side box did
    // nothing.
    ASSERT_GT(onTop, 0);
    // The list belongs to results, so a net picked by name leaves it empty and shows only in the
    // label and counts.
    EXPECT_THAT(listed(), IsEmpty());
    EXPECT_EQ(find<QLabel>("netNameLabel").text(), "GND");
    EXPECT_EQ(find<QLabel>("topCountLabel").text(), QString::number(onTop));
    EXPECT_EQ(highlight(cadSet).shapes.size(), net.features.size());
    EXPECT_EQ(highlight(cadSet).points.size(), net.points.size());

    // The side box takes the top points off the board and the tool button takes off the shapes.
    // With 5 points, 2 of them on top, 3 stay highlighted while the label still says 2.
    click("topCheckBox");
    click("netShapesPointsToolButton");
    EXPECT_EQ(highlight(cadSet).points.size(), net.points.size() - onTop);
    EXPECT_THAT(highlight(cadSet).shapes, IsEmpty());
    EXPECT_EQ(find<QLabel>("topCountLabel").text(), QString::number(onTop));
}

TEST_F(Nets, ALongNetNameIsShortenedInTheMiddleAndGivenWhollyInTheToolTip)
{
    const QString name = "/POWER/" + QString(120, 'X') + "/VCC";
    // Renamed before the window opens, so the tree is filled with the long name of 131 characters.
    std::ranges::find(sampleJob.step().cadNetlist->nets, "GND", &host::Net::name)->name = name;
    open({.tab = "Netlist"});
    clickRow(name);
    const QLabel& label = find<QLabel>("netNameLabel");
    EXPECT_TRUE(label.text().startsWith("/POWER/") && label.text().endsWith("/VCC")) << qPrintable(label.text());
    // The shortened text has to fit the label as measured in its own font, whatever number of
    // characters that leaves.
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.width());
    EXPECT_EQ(label.toolTip(), name);
}

TEST_F(Nets, ZoomModesSayHowTheBoardGoesToANet)
{
    open({.tab = "Netlist"});
    // The area before any net is picked is the measure for all three modes. The same row is
    // clicked in each, so a repeated click on the current net has to act too.
    const QRectF wholeBoard = board().area();
    trigger("actionNetlist_No_Zoom");
    clickRow("D[0]");
    EXPECT_EQ(board().area(), wholeBoard);

    trigger("actionNetlist_Pan_Only");
    clickRow("D[0]");
    const QRectF panned = board().area();
    // Panning keeps the scale: same size, other centre.
    EXPECT_EQ(panned.size(), wholeBoard.size());
    EXPECT_NE(panned.center(), wholeBoard.center());

    trigger("actionNetlist_Auto_Zoom");
    clickRow("D[0]");
    // Zooming has two bounds: narrower than the whole board, yet wide enough to contain each
    // feature of the net.
    EXPECT_LT(board().area().width(), wholeBoard.width());
    for (const host::FeatureRef& feature : cadNet("D[0]").features)
        EXPECT_TRUE(board().area().contains(sampleJob.step().feature(feature).bounds()));
}

TEST_F(Nets, LayerTogglesShowTheNetsOwnFeaturesOrElseTheWholeLayer)
{
    openAndAnalyze();
    pickResult("Broken Nets");
    // Gives the feature count of each layer switched on, so a list of one number also proves that
    // no second layer is shown.
    const auto displayed = [&] {
        QList<qsizetype> sizes;
        for (const auto& [index, layer] : board().nets.layers) {
            if (layer.displayed)
                sizes.append(std::ssize(layer.features));
        }
        return sizes;
    };
    const int top = board().layers.withId(sampleJob.layer("top").id);

    clickLayer("top");
    EXPECT_THAT(displayed(),
                ElementsAre(std::ranges::count(cadNet(sample::brokenNet).features, top, &host::FeatureRef::layer)));
    EXPECT_EQ(layerTable().item(top, 1)->background().color(), board().layers.colour(top));
    clickLayer("top");
    EXPECT_THAT(displayed(), IsEmpty());
    const auto& nets = sampleJob.step().cadNetlist->nets;
    // Net numbers start at 1, so the first net in the list, at distance 0, is number 1.
    const int number = int(std::ranges::find(nets, sample::brokenNet, &host::Net::name) - nets.begin()) + 1;
    const DID silk = sampleJob.layer("silk_top").id;
    // The call succeeds although the net has no feature on this layer, and the layer must not
    // appear with an empty list.
    EXPECT_EQ(ovx__proxy_add_net_layer_features(sampleJob.step().id, silk, DML_NETLIST_CAD, number), 0);
    EXPECT_THAT(displayed(), IsEmpty()) << "the net has nothing on that layer";

    const host::Layer& other = *sampleJob.step().layers[top + 1];
    EXPECT_EQ(ovx__proxy_show_net_layer(sampleJob.step().id, other.id), 0);
    // Here the whole layer is shown, with all its features and not just those of the net.
    EXPECT_THAT(displayed(), ElementsAre(std::ssize(other.features)));
    // Switching a net in the list drops the layers shown so far.
    clickNet(1);
    EXPECT_THAT(displayed(), IsEmpty());
}

TEST_F(Nets, OpeningLeavesNothingToSave)
{
    open();
    EXPECT_FALSE(host::hasUnsavedChanges(sampleJob.job()));
    // The run adds results to the job, so they are saved before reopening. After that the job must
    // count as unchanged, and the analyzer's icon must still tell of the issues.
    click("actionRun_Netlist_Analyzer");
    trigger("actionSave_Report");
    reopen();
    EXPECT_FALSE(host::hasUnsavedChanges(sampleJob.job()));
    EXPECT_TRUE(analyzerShows("Netlist issues found", "NetsBoardRed.png"));
}

TEST_F(Nets, KeysTagsAndReportOutlastAnalyzerAndReopening)
{
    QList<meas_index_struc> keys;
    const auto reportResult = [&](const QString& category) {
        pickResult(category);
        // Stores a copy of the index, because the current one moves on with the next result.
        keys.append(*dashboard().currentMeasIndex());
        find<QComboBox>("issueComboBox").setEditText("Look at this net");
        trigger("actionAdd_Measurement_to_Report");
    };
    // A report that does not match the tags would be reset with a message, which fails the test.
    const auto saveReopenAndCheck = [&] {
        trigger("actionSave_Report");
        reopen({.tab = "Netlist"});
        // The analyzer runs again after each reopening, and the keys taken before must still lead
        // to the same tagged results.
        click("actionRun_Netlist_Analyzer");
        // Goes through all keys so far: one in the first round, two in the second.
        for (const meas_index_struc& key : keys) {
            meas_text_info_struc record;
            QString x, y;
            window().getOneMeasInfo(&key, &record, x, y);
            // Compared as a whole, so a missing tag and an extra one both fail.
            EXPECT_EQ(record.tags, MEAS_TAG_VIEWED | MEAS_TAG_REPORTED) << qPrintable(record.netlist.text);
        }
    };

    open({.tab = "Netlist"});
    find<QComboBox>("viewComboBox").setCurrentText("Classic");
    reportResult("No Issue");
    saveReopenAndCheck();
    reportResult("Broken Nets");
    saveReopenAndCheck();
    pickResult("Broken Nets");
    EXPECT_EQ(*dashboard().currentMeasIndex(), keys.last());
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(Nets, NamedFeaturesAreSelectedOnTheirLayerWhichComesOntoTheBoard)
{
    open({.tab = "Netlist"});
    const host::Layer& bottom = sampleJob.layer("bottom");
    // Hidden first, so that its return can only come from the selection below.
    ASSERT_EQ(edt__bviewi_set_lyr_displayed(board().number, bottom.id, false), 0);
    const int layer = board().layers.withId(bottom.id);
    ASSERT_FALSE(board().layers.displayed().contains(layer));

    EXPECT_EQ(ovx__proxy_select_features(sampleJob.step().id, "bottom", 4, {}, 7), 0);
    EXPECT_TRUE(board().layers.displayed().contains(layer));
    // Features 4 and 7 of the call are indexes 3 and 6 here, both on the bottom layer.
    EXPECT_THAT(board().selection, ElementsAre(host::FeatureRef{layer, 3}, host::FeatureRef{layer, 6}));
}

TEST_F(Nets, BadResultsSelectAndShowNothing)
{
    open({.tab = "Netlist"});
    // Puts a net on the board first, so that the first bad result has something to clear.
    clickRow("GND");
    // The first text names no feature at all. The others name a layer that does not exist, a layer
    // name of 70 characters, number 0 where counting starts at 1, and a number far past the end.
    const QString texts[] = {"Something else", "Broken Net A in Layer nowhere Feature 1.",
                             "Broken Net A in Layer " + QString(70, 'x') + " Feature 1.",
                             "Broken Net A in Layer bottom Feature 0.",
                             "Broken Net A in Layer bottom Feature 99999999."};
    const QList<int> layers = board().layers.displayed();
    for (const QString& bad : texts) {
        meas_text_info_struc record;
        // The net numbers are out of range as well, at both ends for the CAD nets.
        record.netlist = {MEAS_NETLIST_BROKEN, {-1, 1000000}, {1000000}, bad};
        find<Netlist>("netlistDetailsFrame").showMeasurement(&record);
        // The text is still shown as it came, even though nothing in it can be found.
        EXPECT_EQ(text(), bad);
        EXPECT_THAT(listed(), IsEmpty());
        EXPECT_THAT(board().selection, IsEmpty());
        EXPECT_FALSE(board().nets.isShown());
    }
    EXPECT_EQ(board().layers.displayed(), layers);
    // One log entry for each of the four texts that name a layer and a feature, and none for
    // "Something else".
    EXPECT_EQ(test::log().count("(status == 0)"), 4);

    edt_side_counts counts;
    const DID step = sampleJob.step().id;
    EXPECT_EQ(ovx__proxy_display_net(step, 3, 1, true, 31, &counts, EBoardView::NoZoom, nullptr), 820001);
    EXPECT_EQ(ovx__proxy_clear_net_highlights(step, 1), 820001);
    // A step that is not open in an editor is no error: the call returns 0 and does nothing to the
    // open board.
    EXPECT_EQ(ovx__proxy_select_features(sampleJob.revisionStep().id, "top", 1, {}, -1), 0) << "it has no editor";
}

TEST_F(Nets, AStepWithoutNetlistsOpensAndTheAnalyzerSaysWhyItCannotRun)
{
    sampleJob.step().cadNetlist.reset();
    sampleJob.step().currentNetlist.reset();
    // Features refer to their net by index. With the netlists gone these would point at nothing,
    // so each is set to -1, no net.
    for (const auto& layer : sampleJob.step().layers) {
        for (host::Feature& feature : layer->features)
            feature.net = -1;
    }
    open({.tab = "Netlist"});
    EXPECT_EQ(tree().model()->rowCount(), 0);
    // Switching the mode off and on again has to work with an empty tree too.
    dashboard().setCategoryMode(false);
    dashboard().setCategoryMode(true);

    // The answer is set up before the click, since the box appears while the click is handled.
    test::answerBox("has no CAD netlist");
    click("actionRun_Netlist_Analyzer");
    EXPECT_FALSE(host::hasUnsavedChanges(sampleJob.job()));
}

TEST_F(Nets, AFailureOfTheHostIsShownAndLeavesFlushingOn)
{
    open({.tab = "Netlist"});
    // Each function fails once, at its own point on the way to showing the net. Whichever one
    // stops the work, flushing must be on again afterwards, or the board would no longer be
    // redrawn.
    for (const char* function : {"edt__bviewi_clear_all_net_layers", "dml__net_name2num", "dml__net_get_layers_in_net",
                                 "edt__bviewi_display_net_points_shapes", "edt__gdisp_np_hl_add_ext"}) {
        host::failOnce(function, QOR_ERR_UNAVAILABLE);
        test::answerBox("");
        clickRow("GND");
        EXPECT_TRUE(host::isFlushing()) << function;
    }
    // No failure is armed any more, so the same click must now paint the net in full.
    clickRow("GND");
    EXPECT_TRUE(isPainted(cadSet));
}

TEST(NetlistCompare, TextsNameTheHoleThatShortsAndOnlyTheNetsWithoutPinPointing)
{
    host::Step step(-1, "step");
    for (const char* name : {"top", "drill"})
        step.layers.push_back(std::make_unique<host::Layer>(step.id, name));
    step.layers[1]->kind = LAYER_TYPE_DRILL;
    const auto disc = [](int x, int net) {
        // A line of no length and width 100, which makes a round spot of radius 50 around x.
        return host::Feature{.from = {x, 0}, .to = {x, 0}, .width = 100, .net = net};
    };
    // The pad at 0 and the hole at -60 are 60 apart, less than the two radii of 50 together, so
    // they overlap by 40. The spot at 5000 touches neither.
    step.layers[0]->features = {disc(5000, 0), disc(0, 0)};
    step.layers[1]->features = {disc(-60, 1)};
    const host::FeatureRef far{0, 0}, pad{0, 1}, hole{1, 0};
    step.cadNetlist = std::make_unique<host::Netlist>(step.id, "cad");
    // In the CAD netlist A holds the far spot and the pad, and B holds the hole.
    step.cadNetlist->nets = {{"A", {{far}, {pad}}, {far, pad}}, {"B", {{hole}}, {hole}}};
    step.currentNetlist = std::make_unique<host::Netlist>(step.id, "current");
    // Here the far spot stands alone, which breaks A, and the pad shares a net with the hole,
    // which shorts A and B.
    step.currentNetlist->nets = {{"1", {{far}}, {far}}, {"2", {{pad}, {hole}}, {pad, hole}}};

    const host::NetlistDifferences found = host::compareNetlists(step, /*pinPoint=*/true);
    // The numbers count from 1: the pad has index 1 and is called 2, the hole has index 0 and is
    // called 1.
    EXPECT_EQ(ovx::featuresNamedIn(found.shorts.at(0).nets.text), (ovx::NamedFeatures{"top", 2, "drill", 1}));
    // A break names one feature only, here the far spot cut off from the pad, and -1 stands for no
    // second one.
    EXPECT_EQ(ovx::featuresNamedIn(found.breaks.at(0).nets.text), (ovx::NamedFeatures{"top", 1, {}, -1}));

    // Without pin-pointing the same two differences are found, but their texts stop at the names
    // of the nets.
    const host::NetlistDifferences rough = host::compareNetlists(step, /*pinPoint=*/false);
    EXPECT_EQ(rough.shorts.at(0).nets.text, "Shorted Nets: A, B");
    EXPECT_EQ(rough.breaks.at(0).nets.text, "Broken Net A");
}

} // namespace
