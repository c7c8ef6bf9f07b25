/*
 * Drives the main window through its actions and mouse clicks, and checks what the board, the
 * tree, the status bar and the buttons show afterwards. Each test opens the sample job through the
 * shared fixture, some of them on a certain tab or with a category already selected. The steps of
 * a test build on one another, since pick mode, zoom, units and the current result stay as the
 * last action left them. The tests of measuring search the board for places that suit them instead
 * of relying on fixed coordinates.
 */
#include "host/src/editor/geometry.h"
#include "host/src/editor/viewport.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "tests/mainwindow/window_test.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <map>

namespace {

struct Actions : WindowTest {
    /// Expects the board to be in that pick mode, and only its action to be checked.
    void expectPickMode(const QString& name, EBoardView::MouseState state) const
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(editor()->mouseState(), state);
        // Goes through all the pick actions, so one left checked by the mode before is caught. The
        // variants of measuring are not among them, as they check actionMeasure in their place.
        for (const char* each : {"actionZoom_by_Area", "actionSelect", "actionSelectByRectangle", "actionMeasure",
                                 "actionSelect_connected_features", "actionSelect_CAD_Net", "actionAreaFilter"})
            EXPECT_EQ(action(each).isChecked(), each == name) << each;
    }

    // Counts only the top level of the tree, which is enough to see a filter empty it or fill it
    // again.
    int topRows() const { return tree().model()->rowCount(); }
};

TEST_F(Actions, ZoomAndPanMoveTheBoard)
{
    open();
    click("actionHome");
    const QRectF home = editor()->visibleArea();
    // Each entry gives the view after its click, measured against the home view and not against
    // the step before. Zooming in halves the width, and a pan moves by nine tenths of what is
    // visible: 0.9 of 0.5 is the 0.45 given here. The order matters, as Left and Down undo Right
    // and Up.
    const struct {
        const char* action;
        double width;
        QPointF shift; ///< in widths and heights of the home view
    } steps[] = {
        {"actionZoom_In", 0.5, {0, 0}}, {"actionRight", 0.5, {0.45, 0}}, {"actionUp", 0.5, {0.45, 0.45}},
        {"actionLeft", 0.5, {0, 0.45}}, {"actionDown", 0.5, {0, 0}},     {"actionZoom_Out", 1, {0, 0}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        click(step.action);
        const QRectF area = editor()->visibleArea();
        EXPECT_NEAR(area.width() / home.width(), step.width, 0.01);
        EXPECT_NEAR((area.center() - home.center()).x() / home.width(), step.shift.x(), 0.01);
        EXPECT_NEAR((area.center() - home.center()).y() / home.height(), step.shift.y(), 0.01);
    }
}

TEST_F(Actions, ExactlyOnePickModeIsOn)
{
    open();
    // The order is part of the test. Triggering the area filter a second time returns to the mode
    // before it, here measuring between points, while choosing Select leaves the filter for Select
    // itself.
    const struct {
        const char* triggered;
        const char* checked;
        EBoardView::MouseState state;
    } steps[] = {
        {"actionZoom_by_Area", "actionZoom_by_Area", EBoardView::ZoomArea},
        {"actionSelectByRectangle", "actionSelectByRectangle", EBoardView::SelectRectangle},
        {"actionSelect_connected_features", "actionSelect_connected_features", EBoardView::SelectConnected},
        {"actionMeasure", "actionMeasure", EBoardView::MeasureContours},
        {"actionSelect_CAD_Net", "actionSelect_CAD_Net", EBoardView::SelectCadNet},
        {"actionMeasure_between_Nets", "actionMeasure", EBoardView::MeasureNets},
        {"actionMeasure_between_Points", "actionMeasure", EBoardView::MeasurePoints},
        {"actionAreaFilter", "actionAreaFilter", EBoardView::AreaFilter},
        {"actionAreaFilter", "actionMeasure", EBoardView::MeasurePoints},
        {"actionAreaFilter", "actionAreaFilter", EBoardView::AreaFilter},
        {"actionSelect", "actionSelect", EBoardView::Select},
        {"actionAreaFilter", "actionAreaFilter", EBoardView::AreaFilter},
        {"actionSelect", "actionSelect", EBoardView::Select},
        {"actionMeasure_Annular_Ring", "actionMeasure", EBoardView::MeasureAnnularRing},
    };
    for (const auto& step : steps) {
        trigger(step.triggered);
        expectPickMode(step.checked, step.state);
    }
    // The button for measuring takes over the name of the variant chosen last.
    EXPECT_EQ(action("actionMeasure").toolTip(), "Measure Annular Ring");
}

TEST_F(Actions, MeasureBetweenNetsDrawsTheGapOfTwoClickedNetsAndSaysHowWide)
{
    open();
    trigger("actionMeasure_between_Nets");
    expectPickMode("actionMeasure", EBoardView::MeasureNets);

    // Clicks across the board until two of them land on two nets, as a user tries until it measures.
    QWidget* canvas = find("boardViewerWidget").childAt(100, 100);
    // The clicks must reach the widget that draws the board, which is a child of the one found by
    // name. childAt gives null where no child lies.
    ASSERT_TRUE(canvas);
    QString told;
    for (int y = canvas->height() / 4; y < canvas->height() * 3 / 4 && !told.startsWith("Distance"); y += 7) {
        // The first click on a net only starts the measurement, and the one that lands on a second
        // net completes it. The break leaves the inner loop, and the condition of the outer one
        // then ends the search.
        for (int x = canvas->width() / 4; x < canvas->width() * 3 / 4; x += 7) {
            QTest::mouseClick(canvas, Qt::LeftButton, {}, {x, y});
            told = window().statusBar()->currentMessage();
            if (told.startsWith("Distance"))
                break;
        }
    }
    // The pattern has to match the whole message, so it also requires the unit and whatever
    // follows it.
    EXPECT_THAT(told.toStdString(), testing::MatchesRegex("Distance between nets .+ and .+: [0-9.]+ mil .*"));
    ASSERT_TRUE(editor()->ruler.stretch);
    EXPECT_GT(editor()->ruler.stretch->length(), 0);
    EXPECT_EQ(editor()->ruler.features.size(), 2);
}

TEST_F(Actions, MeasureBetweenNetsBringsAGapOffScreenIntoViewAndKeepsTheZoomWhereItFits)
{
    open();
    QWidget* canvas = find("boardViewerWidget").childAt(100, 100);
    ASSERT_TRUE(canvas);
    // Puts the view and the measurement back to a known start. Three zooms show an eighth of the
    // home width, close enough for some gaps to lie outside.
    const auto zoomIn = [&] {
        click("actionHome");
        for (int i = 0; i < 3; ++i)
            click("actionZoom_In");
        trigger("actionMeasure_between_Nets");
    };
    const auto shows = [](const QRectF& area, const QLineF& gap) {
        return area.contains(gap.p1()) && area.contains(gap.p2());
    };
    const auto clickAt = [&](QPoint place) {
        QTest::mouseClick(canvas, Qt::LeftButton, {}, place);
        return window().statusBar()->currentMessage();
    };

    // Down a line across the tracks that leave a chip, the places where a net can be picked.
    zoomIn();
    QList<QPoint> onNets;
    // One click tells whether a net can be picked at a place. The action is then triggered again
    // to drop that pick, or the next click would complete a measurement instead of starting one.
    for (int y = canvas->height() / 20; y < canvas->height() * 19 / 20; y += 8) {
        const QPoint place(canvas->width() * 4 / 5, y);
        if (clickAt(place).startsWith("From net"))
            onNets << place;
        trigger("actionMeasure_between_Nets");
    }
    ASSERT_GE(onNets.size(), 2);

    // Two tracks a few pins apart, as a user would try them, until their nets come closest out of sight.
    int offScreen = 0;
    for (int first = 0; first < onNets.size() && !offScreen; ++first) {
        for (int second = first + 1; second < onNets.size() && !offScreen; ++second) {
            // Starts afresh for each pair, because a measurement may have moved the view and the
            // places are pixels that hold only for the view they were found in.
            zoomIn();
            clickAt(onNets[first]);
            // The view is recorded between the two clicks, as the second may move it.
            const QRectF before = editor()->visibleArea();
            if (!clickAt(onNets[second]).startsWith("Distance"))
                continue;
            const QLineF gap = *editor()->ruler.stretch;
            if (shows(before, gap))
                continue;
            ++offScreen;
            const QRectF after = editor()->visibleArea();
            EXPECT_TRUE(shows(after, gap)) << onNets[first].y() << " to " << onNets[second].y();
            // The width may change by no more than a thousandth, so the view may be moved but not
            // zoomed.
            EXPECT_NEAR(after.width(), before.width(), before.width() / 1000) << "the gap fits at that zoom";
        }
    }
    // The search stops at the first pair that qualifies, so the count is 1, or 0 if none was found
    // and nothing has been checked.
    EXPECT_EQ(offScreen, 1) << "no two clicked nets came closest out of sight";
}

TEST_F(Actions, MeasureBetweenFeaturesBringsAGapHalfOrWhollyOutOfSightIntoView)
{
    open();
    QWidget* canvas = find("boardViewerWidget").childAt(100, 100);
    ASSERT_TRUE(canvas);
    using Pans = QList<const char*>;
    // Five zooms show only a thirty-second of the home width. The pans follow the zooms, since
    // each moves by a part of what is then visible.
    const auto zoomIn = [&](const Pans& pans) {
        click("actionHome");
        for (int i = 0; i < 5; ++i)
            click("actionZoom_In");
        for (const char* pan : pans)
            click(pan);
        trigger("actionMeasure_between_Contours");
    };
    const auto clickAt = [&](QPoint place) {
        QTest::mouseClick(canvas, Qt::LeftButton, {}, place);
        return window().statusBar()->currentMessage();
    };
    // How many of the ruler's pixels the board shows around a place of the board.
    const auto rulerPixelsAround = [&](const QPointF& point) {
        // Looks at the seven by seven pixels around the place, so a thin or smoothed line is still
        // found when rounding shifts it a little. Pixels outside the picture are not read and do
        // not count.
        const QImage picture = canvas->grab().toImage();
        const QPoint centre = host::Viewport(editor()->area(), canvas->size()).toPixel(point).toPoint();
        int count = 0;
        for (int y = centre.y() - 3; y <= centre.y() + 3; ++y) {
            for (int x = centre.x() - 3; x <= centre.x() + 3; ++x)
                count += picture.valid(x, y) && picture.pixel(x, y) == QColor(0x6ff0ff).rgb();
        }
        return count;
    };

    // Places down lines across the view where a feature can be picked, before and after a pan.
    struct View {
        // A place is a pixel in the view these pans lead to and means something else in another
        // view. The feature picked there is kept so that gaps can be worked out later without
        // clicking.
        Pans pans;
        QRectF area;
        QList<std::pair<QPoint, host::FeatureRef>> picks;
    };
    QList<View> views;
    for (const Pans& pans : {Pans{}, Pans{"actionRight"}, Pans{"actionUp"}}) {
        zoomIn(pans);
        // The reference stays good because nothing else is added to the list until the next round.
        View& view = views.emplace_back(View{pans, editor()->visibleArea(), {}});
        for (int x = canvas->width() / 10; x < canvas->width(); x += canvas->width() / 5) {
            for (int y = canvas->height() / 20; y < canvas->height() * 19 / 20; y += 8) {
                if (clickAt({x, y}).startsWith("From "))
                    view.picks.append({{x, y}, editor()->ruler.features.first()});
                trigger("actionMeasure_between_Contours");
            }
        }
    }
    // A pair of features picked in one view, or one before and one after a pan, whose gap has one end in sight, and
    // a pair whose gap has none.
    struct Tried {
        Pans pans;
        QRectF view;
        QPoint first, second;
    };
    // The key is the number of ends in sight, 0 or 1. try_emplace keeps the first pair found for
    // each and ignores later ones.
    std::map<int, Tried> tried;
    const host::EditorLayers& layers = editor()->layers;
    for (const View& view : views) {
        // The first feature comes from the view without a pan, because each trial below starts
        // there and pans only after the first click.
        for (const auto& [firstPlace, first] : views.first().picks) {
            for (const auto& [secondPlace, second] : view.picks) {
                const QLineF gap = host::gapBetween(layers.shape(first), layers.shape(second));
                // Adds two truth values, which gives 0, 1 or 2 ends in sight. Gaps of no length
                // are left out, so a feature paired with itself or with one it touches does not
                // count.
                const int shown = view.area.contains(gap.p1()) + view.area.contains(gap.p2());
                if (shown < 2 && gap.length() > 0)
                    tried.try_emplace(shown, Tried{view.pans, view.area, firstPlace, secondPlace});
            }
        }
    }
    ASSERT_EQ(tried.size(), 2u) << "no two features came closest half and wholly out of sight";

    for (const auto& [shown, pair] : tried) {
        SCOPED_TRACE(testing::Message() << shown << " end shown before");
        // Repeats the pair with real clicks: the first feature, then the pans, then the second at
        // its place in the panned view. The first pick has to survive the pans.
        zoomIn({});
        clickAt(pair.first);
        for (const char* pan : pair.pans)
            click(pan);
        EXPECT_THAT(clickAt(pair.second).toStdString(), testing::StartsWith("Distance between features"));
        ASSERT_TRUE(editor()->ruler.stretch);
        const QLineF gap = *editor()->ruler.stretch;
        const QRectF after = editor()->visibleArea();
        EXPECT_TRUE(after.contains(gap.p1()) && after.contains(gap.p2()));
        EXPECT_NEAR(after.width(), pair.view.width(), pair.view.width() / 1000) << "the gap fits at that zoom";
        // Both ends and the middle must be drawn, so a ruler that is only stored, or painted in
        // part, does not pass.
        for (const QPointF& point : {gap.p1(), gap.center(), gap.p2()})
            EXPECT_GT(rulerPixelsAround(point), 0) << "no ruler drawn at " << point.x() << ", " << point.y();
    }
}

TEST_F(Actions, APickedAreaAndTheLayerButtonsFilterTheTree)
{
    open({.tab = "Etch"});
    const int all = topRows();
    ASSERT_GT(all, 0);
    click("actionSelect");
    // Makes the board smaller in the view, so that the corner used below holds nothing of it.
    click("actionZoom_Out");
    click("actionAreaFilter");

    // A corner outside the board.
    QWidget* canvas = find("boardViewerWidget").childAt(100, 100);
    // Press, move and release are sent one by one, as the area is drawn by dragging.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {2, 2});
    QTest::mouseMove(canvas, {30, 30});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {30, 30});
    EXPECT_EQ(topRows(), 0);
    // The filter lasts for one area and then gives way to the mode that was on before it.
    expectPickMode("actionSelect", EBoardView::Select);
    click("actionClear_area_filter");
    EXPECT_EQ(topRows(), all);

    click("actionFilterOutAllLayers");
    EXPECT_EQ(topRows(), 0);
    click("actionFilterIncludeAllLayers");
    EXPECT_EQ(topRows(), all);
}

TEST_F(Actions, NavigationFollowsTheSelectionAndTheZoomMode)
{
    open({.tab = "Etch"});
    EXPECT_FALSE(action("actionNext").isEnabled());
    selectCategory();
    EXPECT_TRUE(window().isDistributionMode());

    const QRectF home = editor()->area();
    trigger("actionNo_zoom");
    // Space in the tree goes on to a result, and with Shift it goes back to the one before.
    QTest::keyClick(&tree(), Qt::Key_Space);
    ASSERT_TRUE(editor()->result);
    const QLine first = editor()->result->mark.stretch;
    EXPECT_EQ(editor()->area(), home);
    EXPECT_FALSE(window().isDistributionMode());
    EXPECT_EQ(action("actionZoomMode").text(), "No Zoom");

    trigger("actionAuto_zoom");
    click("actionNext");
    EXPECT_NE(editor()->result->mark.stretch, first);
    // Zooming to a result must bring the view well below half the home width, so a slight change
    // is not enough.
    EXPECT_LT(editor()->area().width(), home.width() / 2);
    QTest::keyClick(&tree(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(editor()->result->mark.stretch, first);

    // Panning keeps the scale of the result before and centres the next one.
    const QSizeF zoomed = editor()->area().size();
    trigger("actionPan_only");
    click("actionNext");
    EXPECT_EQ(action("actionZoomMode").text(), "Pan Only");
    EXPECT_EQ(editor()->area().size(), zoomed);
    // The ends are turned into floating-point values before the middle is taken, because whole
    // numbers would round it and the exact comparison could fail.
    EXPECT_EQ(editor()->area().center(),
              QRectF(editor()->result->mark.stretch.p1(), editor()->result->mark.stretch.p2()).center());

    click("actionShow_All");
    EXPECT_FALSE(editor()->allResults.empty());
    click("actionShow_All");
    EXPECT_TRUE(editor()->allResults.empty());

    // The other tab has nothing selected, so there is no result to go on from.
    openTab("Solder");
    EXPECT_FALSE(action("actionNext").isEnabled());
}

TEST_F(Actions, NoTagButtonStaysPressedWithoutAResultInHand)
{
    open({.tab = "Etch"});
    // Three ways to lose the current result. Each runs only after the loop has selected one again.
    const std::pair<const char*, std::function<void()>> waysToLetGo[] = {
        {"another node", [&] { clickRow("Pad to pad"); }},
        {"another tab", [&] { openTab("Solder"); }},
        {"a reload", [&] { window().loadAllResults(); }},
    };
    for (const auto& [way, letGo] : waysToLetGo) {
        SCOPED_TRACE(way);
        // Goes back to the first tab each time, since the round before may have ended on another.
        openTab("Etch");
        clickRow("Via ring");
        selectCategory();
        click("actionFirst");
        // Going to a result marks it as viewed, so the button is down before the result is let go.
        ASSERT_TRUE(action("actionSetViewed").isChecked());
        letGo();
        EXPECT_FALSE(action("actionSetViewed").isChecked());
        // A click presses a checkable button by itself, so the window has to release it again when
        // there is no result to tag.
        click("actionTo_be_Fixed");
        EXPECT_FALSE(action("actionTo_be_Fixed").isChecked());
    }
    // The clicks without a result must not have tagged any other result either.
    EXPECT_EQ(tagged(MEAS_TAG_TO_BE_FIXED), 0);
}

TEST_F(Actions, TheActionsMenuOfARowThatCannotBeReportedLeavesTheReportButtonsOnTheToolBar)
{
    open({.tab = "Etch"});
    clickRow(row(ItemDataType::Action));
    auto& menu = find<QMenu>("context_Menu");
    // popup returns at once, where exec would wait for the menu to close and hold up the test.
    // settle() lets the window catch up before the entries are read.
    menu.popup(find("resultPushButton").mapToGlobal(QPoint()));
    settle();
    for (QAction* entry : menu.actions())
        EXPECT_FALSE(entry->text().startsWith("Report") && entry->isVisible()) << qPrintable(entry->text());
    menu.close();
    settle();

    // Menu and tool bar can share an action, and hiding the action itself would take its button
    // off the tool bar too. This is looked at after the menu has closed, when nothing of it may
    // linger.
    const auto& toolBar = find<QToolBar>("mainToolBar");
    for (const char* name : {"actionAdd_Measurement_to_Report", "actionAdd_to_Report"})
        EXPECT_TRUE(toolBar.widgetForAction(&action(name))->isVisible()) << name;
}

TEST_F(Actions, AReloadTakesTheEarlierResultsOffTheBoard)
{
    openOnCategory();
    // Puts one result and then all results on the board, so the reload has both to remove.
    click("actionFirst");
    click("actionShow_All");
    window().reloadChecklists(sample::assemblyChecklist);

    EXPECT_FALSE(editor()->result);
    EXPECT_TRUE(editor()->allResults.empty());
    EXPECT_FALSE(action("actionShow_All").isChecked());
    EXPECT_FALSE(action("actionNext").isEnabled());
}

TEST_F(Actions, TheDetailsPaneFollowsTheDescriptionToggleAndTheUnits)
{
    openOnCategory();
    const auto& description = find<QPlainTextEdit>("detailsCategoryDescriptionPlainTextEdit");
    EXPECT_FALSE(description.isVisible());
    click("actionToggleCategoryDescription");
    EXPECT_TRUE(description.isVisible());
    bool latin1 = true;
    const QString described = test::readFile(qor__nls_categories_desc_path(&latin1));
    // The first check makes sure that there is a text, with a sentence that ends a line. An empty
    // one would pass the second, which wants the shown text word for word in the file.
    EXPECT_THAT(description.toPlainText(), Holds(".\n"));
    EXPECT_THAT(described, Holds(description.toPlainText()));

    click("actionFirst");
    // The text is read before the units change, so that the field can be seen to follow them.
    const QString inMils = find<QLineEdit>("measurementLineEdit").text();
    click("actionToggle_Units");
    EXPECT_EQ(editor()->units, QOR_UNITS_MICRON);
    EXPECT_NE(find<QLineEdit>("measurementLineEdit").text(), inMils);
}

TEST_F(Actions, ModeMenusAndTheSnapButtonShowWhatIsChosen)
{
    open();
    trigger("actionEDASyncAutomatic");
    EXPECT_EQ(editor()->syncMode, EBoardView::SyncAutomatic);
    EXPECT_TRUE(action("actionEDA_Synchronize_Now").isEnabled());
    trigger("actionEDASyncOff");
    EXPECT_EQ(find<QMenu>("menuEDA_Sync_Mode").title(), "EDA Sync mode: Off");
    EXPECT_FALSE(action("actionEDA_Synchronize_Now").isEnabled());

    trigger("actionNetlist_Pan_Only");
    EXPECT_EQ(window().netlistZoomMode(), EBoardView::PanOnly);

    // Calls the callback with pairs of numbers and expects the button to follow. Snapping is on,
    // off, on and off again, so a button stuck in either state is noticed. Only the first entry
    // spells out its type, which the others take over.
    for (const auto& [kind, type, toolTip] : {std::tuple{0, 7, "Snap between features"},
                                              {0, 8, "Snap off"},
                                              {1, 3, "Snap by grid"},
                                              {2, 1, "Snap off"},
                                              {0, -1, "Snap off"}}) {
        EXPECT_EQ(ovx__proxy_snap_popup_cb(sampleJob.step().id, kind, type), 0);
        EXPECT_EQ(action("actionSnap").toolTip(), toolTip);
        EXPECT_FALSE(action("actionSnap").icon().isNull());
    }
}

TEST_F(Actions, ThoseOfTheHostsPopupsEachOpenOne)
{
    open();
    const auto windowsOnScreen = [] { return std::ranges::count_if(qApp->topLevelWidgets(), &QWidget::isVisible); };
    for (const char* name : {"actionFeature_Info", "actionFeature_Find", "actionSnap", "actionComponent_Options",
                             "actionDTM", "actionHelp"}) {
        // Counted anew for each action, because the windows opened before are not closed and
        // remain in the count.
        const auto before = windowsOnScreen();
        trigger(name);
        EXPECT_GT(windowsOnScreen(), before) << name;
    }
}

TEST_F(Actions, ThoseWithoutAWindowOfTheirOwnAnswerInTheStatusBar)
{
    openOnCategory();
    // Sharing needs a result, so the action is off until the first one is chosen.
    EXPECT_FALSE(action("actionShareList").isEnabled());
    click("actionFirst");
    trigger("actionEDASyncManual");
    // The last action appears twice because it is a toggle: the first click turns to the
    // manufacturer's parts and the second back to the CAD library.
    for (const auto& [name, answer] : {std::pair{"actionShareList", "share list"},
                                       {"actionEDA_Synchronize_Now", "EDA"},
                                       {"actionToggleMPNPkg", "manufacturer's part"},
                                       {"actionToggleMPNPkg", "CAD library"}}) {
        click(name);
        EXPECT_THAT(window().statusBar()->currentMessage(), Holds(answer)) << name;
    }
}

TEST_F(Actions, HoveringOverAReportButtonShowsThePictureSquareUnlessItIsDisabled)
{
    open();
    // Sends the event straight to the widget, so the test does not depend on where the real
    // pointer is. sendEvent returns after the event has been handled, and the flag can be read at
    // once.
    const auto hover = [&](QEvent::Type type) {
        QHoverEvent event(type, QPointF(), QPointF(), QPointF());
        QApplication::sendEvent(&find("reportOneWrapper"), &event);
        return editor()->drawsSharelistSquare;
    };
    EXPECT_TRUE(hover(QEvent::HoverEnter));
    EXPECT_FALSE(hover(QEvent::HoverLeave));
    action("actionAdd_Measurement_to_Report").setEnabled(false);
    EXPECT_FALSE(hover(QEvent::HoverEnter));
}

TEST_F(Actions, CallbacksAreTurnedAwayWhileBusyAndLetNoExceptionOut)
{
    open().showStatusMessage("before");
    {
        // The inner block limits the busy state, which ends when this object is destroyed.
        const BusyScope busy(window());
        window().showStatusMessage("meanwhile");
        int* layerIds = nullptr;
        int count = 0;
        window().getUnlockedLayers(&layerIds, &count);
        // Unlike the message, the question for layers is answered while busy. The array belongs to
        // the caller, who frees it with qor__mem_free.
        ASSERT_EQ(count, sampleJob.step().layers.size());
        EXPECT_EQ(layerIds[1], sampleJob.step().layers[1]->id);
        qor__mem_free(layerIds);
    }
    EXPECT_EQ(window().statusBar()->currentMessage(), "before");

    // The answer must be arranged before the call, since the box appears during it. A count of two
    // without an array makes the callback fail, and the failure must end in this box and not reach
    // the caller.
    test::answerBox("missing data");
    window().updateLayers(nullptr, 2);
    test::answerBox("missing data");
    window().getUnlockedLayers(nullptr, nullptr);
}

} // namespace
