/*
 * Exercises the board view on a small board whose features lie at known places, given in mils.
 * Clicks, drags and calls go in through the window or its view; the outcome is read from the
 * visible rectangle, the displayed layers, pixel colours, status texts and the tables of the
 * popups. The BoardView fixture adds the popup readers, and the tables of cases pair an input with
 * the text or position it must give. Board y grows upwards while widget y grows downwards, which
 * matters wherever both appear.
 */
#include "tests/host/board_fixture.h"

#include "host/gui.h"
#include "host/src/editor/results.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using testing::ElementsAre;

namespace {

/// About two pixels of the whole board.
MATCHER_P(IsNear, point, "")
{
    // Manhattan length adds both axes, so a point 2 mil off in x and 2 mil off in y already fails.
    return (arg - point).manhattanLength() <= 3 * QOR_PIXELS_PER_MIL;
}

int pixelsOf(QWidget* pane, const QColor& colour)
{
    // RGB32 takes four bytes per pixel, so rows have no padding and the image can be read as a
    // single run. Its alpha is always 255, as in QColor::rgb(), which lets whole values be
    // compared; blended edge pixels do not count.
    const QImage image = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constBits());
    return int(std::count(pixels, pixels + image.width() * image.height(), colour.rgb()));
}

class BoardView : public SmallBoard {
protected:
    template <class Field>
    Field* field(const char* popup, int index = 0) const
    {
        // The popup must have been opened before, as findChild gives null for an unknown name. The
        // index counts the popup's children of this type in the order that findChildren returns.
        return window->findChild<QDialog*>(popup)->findChildren<Field*>().at(index);
    }

    /// The first columns of a popup's table.
    QStringList rows(const char* popup, int columns) const
    {
        QStringList rows;
        for (QTreeWidgetItemIterator item(field<QTreeWidget>(popup)); *item; ++item) {
            QStringList cells;
            // The number of cells gathered so far is also the next column to read. Two columns
            // "top" and "Round" become the row "top Round".
            while (cells.size() < columns)
                cells.append((*item)->text(int(cells.size())));
            rows.append(cells.join(' '));
        }
        return rows;
    }

    const QColor red = host::severityColours()[0];
    const QColor green = host::severityColours()[2];
};

TEST_F(BoardView, DisplayedLayersAreDrawnInTheColoursThatTheUserIsTold)
{
    EXPECT_THAT(window->displayedLayers(), ElementsAre("components", "top", "drill"));
    EXPECT_TRUE(window->mpnEnabled);
    const QColor substrate = window->colourAt(mil(600, 200));
    // This point lies just left of the board, whose profile is centred on x 500 and ends at x
    // 1000, so it must not have the substrate's colour.
    EXPECT_NE(window->colourAt(mil(-15, 400)), substrate);

    ASSERT_EQ(edt__comm_name_set_params(window->edtNum, "multi_layer_disp", {{"mode", EDT_PARAM_OPTION, 1}}), 0);
    ASSERT_EQ(edt__comm_name_exec(window->edtNum, "multi_layer_disp"), 0);
    view().setWorkLayer(layerId(Bottom));
    EXPECT_EQ(window->colourAt(mil(600, 200)), QColor(getRgb(window->layers.at(Bottom).colour)));

    view().toggleLayerDisplayed(layerId(Bottom));
    EXPECT_EQ(window->colourAt(mil(600, 200)), substrate);
    // Starts at 0 so that the view itself has to write the -1, which stands for no work layer once
    // that layer is hidden.
    DID work = 0;
    view().getWorkLayer(&work);
    EXPECT_EQ(work, -1);
}

TEST_F(BoardView, AResultBringsItsLayersAndLeavesTheLockedOnes)
{
    // Of the layers shown at the start, components and top give way to bottom, while drill stays
    // because it is locked.
    window->locked = {layerId(Drill)};
    view().displayOneMeasurment(&greenOnBottom, EBoardView::AutoZoom, false);
    EXPECT_THAT(window->displayedLayers(), ElementsAre("bottom", "drill"));
    EXPECT_EQ(window->shown.value, "205 mil");

    // Redisplay, unlike AutoZoom above, keeps a layer that the user has added by hand.
    view().toggleLayerDisplayed(layerId(Top));
    view().displayOneMeasurment(&greenOnBottom, EBoardView::Redisplay, false);
    EXPECT_THAT(window->displayedLayers(), ElementsAre("top", "bottom", "drill"));

    // With a current reference, the result on top also brings that layer's earlier state,
    // "top_before". Undisplaying the reference takes away this layer alone.
    step.reference = std::make_unique<host::ReferenceData>(step.id);
    ASSERT_EQ(edt__bviewi_set_curr_rlmid(window->edtNum, step.reference->id), 0);
    view().displayOneMeasurment(&redOnTop, EBoardView::AutoZoom, false);
    EXPECT_THAT(window->displayedLayers(), ElementsAre("top", "drill", "top_before"));
    ASSERT_EQ(edt__bviewi_undisplay_ref_lyrs(window->edtNum), 0);
    EXPECT_THAT(window->displayedLayers(), ElementsAre("top", "drill"));
}

TEST_F(BoardView, ZoomModesMoveTheBoardAsTheySay)
{
    const QRect home = window->visible();
    view().displayOneMeasurment(&redOnTop, EBoardView::NoZoom, false);
    EXPECT_EQ(window->visible(), home);

    view().displayOneMeasurment(&greenOnBottom, EBoardView::PanOnly, false);
    EXPECT_THAT(window->visible().center(), IsNear(mil(545, 301)));
    // Panning moves the centre but keeps the scale; the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(window->visible().width(), home.width(), 2);

    view().displayOneMeasurment(&redOnTop, EBoardView::AutoZoom, false);
    EXPECT_THAT(window->visible().center(), IsNear(mil(200, 305)));
    EXPECT_LT(window->visible().width(), home.width() * 2 / 3);
    // The rectangle spans y 230 to 380, a length of 150 mil whose middle is the 305 expected above
    // as the centre. Both ends have to be in view, or the zoom has gone too far.
    EXPECT_TRUE(window->visible().contains(QRect(mil(200, 230), mil(200, 380))));
}

TEST_F(BoardView, MarksStayUntilTheyAreCleared)
{
    view().showAllMeas({&redOnTop, &greenOnBottom});
    view().displayOneMeasurment(&redOnTop, EBoardView::NoZoom, /*keepShowAll=*/true);
    // Clearing without showAllToo removes the displayed result but not the marks of showAllMeas,
    // so both colours are still at their places.
    view().clearBoard(/*showAllToo=*/false);
    EXPECT_EQ(window->colourAt(mil(200, 305)), red);
    EXPECT_EQ(window->colourAt(mil(545, 301)), green);

    // Without keepShowAll the marks go away and the displayed result is drawn alone: no green is
    // left, and the red is its own.
    view().displayOneMeasurment(&redOnTop, EBoardView::NoZoom, /*keepShowAll=*/false);
    EXPECT_EQ(pixelsOf(window->canvas, green), 0);
    EXPECT_GT(pixelsOf(window->canvas, red), 0);
    view().clearBoard(/*showAllToo=*/true);
    EXPECT_EQ(pixelsOf(window->canvas, red), 0);

    // The overview pane takes a new list in place of the old one, so green vanishes when just the
    // red result is passed.
    view().setDistributionInfo({&greenOnBottom});
    EXPECT_GT(pixelsOf(window->navigator, green), 0);
    view().setDistributionInfo({&redOnTop});
    EXPECT_EQ(pixelsOf(window->navigator, green), 0);
    view().setDistributionMode(false, true);
    EXPECT_EQ(pixelsOf(window->navigator, red), 0);
}

/// Counts the paint events of a widget.
struct Paints : QObject {
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

TEST_F(BoardView, WhileFlushingIsOffTheBoardWaitsAndIsThenDrawnOnce)
{
    // Lets paints still pending from the opening of the window arrive before counting begins.
    QTest::qWait(20);
    const Paints paints(window->canvas);
    gui__x_enable_flush_planes(false);
    gui__x_enable_flushing(false);
    view().displayOneMeasurment(&redOnTop, EBoardView::AutoZoom, false);
    view().toggleLayerDisplayed(layerId(Bottom));
    view().featureInfo();
    QTest::qWait(20);
    EXPECT_EQ(paints.count, 0);

    // Both switches go back on before the two flush calls. The changes made meanwhile must then
    // end in exactly one paint, not one per change.
    gui__x_enable_flush_planes(true);
    gui__x_enable_flushing(true);
    gui__x_flush_planes();
    gui__x_flush();
    QTest::qWait(20);
    EXPECT_EQ(paints.count, 1);
}

TEST_F(BoardView, ButtonsAndMouseMoveOverTheBoard)
{
    const QRect home = window->visible();
    // Panning is in percent of what is visible after the zoom. If home were 1000 wide and 800
    // high, zoom 2 would show 500 by 400; 50 percent up is then 200, a quarter of 800, and 100
    // percent left is 500, half of 1000.
    view().zoom(2);
    view().pan(EBoardView::PanUp, 50);
    view().pan(EBoardView::PanLeft, 100);
    EXPECT_THAT(window->visible().center(), IsNear(home.center() + QPoint(-home.width() / 2, home.height() / 4)));
    view().zoomHome();
    EXPECT_EQ(window->visible(), home);
    view().zoom(3);
    view().zoomByProfile();
    EXPECT_EQ(window->visible(), home) << "all the artwork lies within the profile";

    // The drag runs from the lower right to the upper left corner, and the view must sort the
    // corners. Since both expected corners have to match, the canvas needs about the 4:3 shape of
    // this 400 by 300 mil rectangle.
    BoardWindow::drag(window->canvas, window->pixel(mil(500, 100)), window->pixel(mil(100, 400)));
    EXPECT_THAT(window->visible().topLeft(), IsNear(mil(100, 100)));
    EXPECT_THAT(window->visible().bottomRight(), IsNear(mil(500, 400)));

    const QPoint pointer = window->pixel(mil(200, 200));
    // An angle delta of 240 is two notches of an ordinary wheel. The zoom must keep the board
    // point under the pointer in place, to within a pixel.
    QWheelEvent wheel(pointer, {}, {}, {0, 240}, {}, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->canvas, &wheel);
    EXPECT_LT(window->visible().width(), mil(300, 0).x());
    EXPECT_LE((window->pixel(mil(200, 200)) - pointer).manhattanLength(), 1);

    // A drag with the right button moves the board along with the pointer instead of zooming, so
    // the point ends 50 pixels right and 70 down.
    BoardWindow::drag(window->canvas, pointer, pointer + QPoint(50, 70), Qt::RightButton);
    EXPECT_LE((window->pixel(mil(200, 200)) - pointer - QPoint(50, 70)).manhattanLength(), 1);

    QTest::mouseClick(window->navigator, Qt::LeftButton, {}, {100, 100});
    EXPECT_THAT(window->visible().center(), IsNear(mil(500, 400)));
}

TEST_F(BoardView, ZoomingStopsAtItsLimits)
{
    // Sixty doublings make a factor of about 10 to the 18th, far beyond the integers of a QRect,
    // so the rectangle stays valid only if zooming stops. The halvings then start from the inner
    // limit, and the grab makes the board paint at either extreme.
    for (double factor : {2.0, 0.5}) {
        for (int times = 0; times < 60; ++times)
            view().zoom(factor);
        EXPECT_TRUE(window->visible().isValid());
        EXPECT_THAT(window->visible().center(), IsNear(mil(500, 400)));
        window->canvas->grab();
    }
}

TEST_F(BoardView, ADragGivesTheAreaFilterItsRectangle)
{
    const QRect before = window->visible();
    view().setMouseState(EBoardView::AreaFilter);
    // A click without movement must not set an area, not even an empty one.
    window->click(mil(100, 100));
    EXPECT_TRUE(window->filterArea.isNull());
    BoardWindow::drag(window->canvas, window->pixel(mil(700, 100)), window->pixel(mil(300, 500)));
    EXPECT_THAT(window->filterArea.topLeft(), IsNear(mil(300, 100)));
    EXPECT_THAT(window->filterArea.bottomRight(), IsNear(mil(700, 500)));

    // Where the board is hidden, the overview is the only place to drag.
    BoardWindow::drag(window->navigator, {100, 100}, {200, 0});
    // Pixel (100,100) of the overview stands for the board's centre. Dragging from there to y 0
    // goes up on the board, so the centre becomes the corner with the smaller coordinates.
    EXPECT_THAT(window->filterArea.topLeft(), IsNear(mil(500, 400)));
    EXPECT_EQ(window->visible(), before);
}

TEST_F(BoardView, MeasurementsGiveTheKnownDistances)
{
    // Distances run between outlines, not between clicks: (185,185) and (190,405) are 5 and 220
    // mil apart, yet the features give dx 0 and dy 150. Net distance is that of the nets as
    // wholes, so far-apart clicks on A and B still give 35 mil. A click on nothing and the annular
    // ring answer after a single click.
    const struct {
        EBoardView::MouseState state;
        QList<QPoint> clicks;
        const char* status;
    } cases[] = {
        {EBoardView::MeasureContours, {mil(185, 185), mil(190, 405)}, "features: 150 mil (dx 0 mil, dy 150 mil)"},
        {EBoardView::MeasureContours, {mil(415, 205), mil(360, 280)}, "features: 35 mil"},
        {EBoardView::MeasureContours, {mil(415, 205), mil(340, 200)}, "features: 0 mil"},
        {EBoardView::MeasureContours, {mil(120, 120), mil(190, 405)}, "features: 80 mil"},
        {EBoardView::MeasureContours, {mil(600, 700)}, "no feature"},
        {EBoardView::MeasureNets, {mil(815, 600), mil(190, 405)}, "nets A and B: 35 mil"},
        {EBoardView::MeasureNets, {mil(815, 600), mil(415, 205)}, "no other net"},
        {EBoardView::MeasureAnnularRing, {mil(200, 200)}, "ring on top: 10 mil"},
        {EBoardView::MeasureAnnularRing, {mil(190, 405)}, "no hole"},
    };
    for (const auto& each : cases) {
        view().setMouseState(each.state);
        for (const QPoint& point : each.clicks)
            window->click(point);
        EXPECT_THAT(window->status, Holds(each.status));
    }
}

TEST_F(BoardView, PointsSnapAsThePopupSays)
{
    // Static because the callback captures nothing and can reach no ordinary local variable.
    static std::pair<int, int> told;
    int page = -1;
    view().createSnapPopup(0, {}, &page, [](DID, int kind, int type) {
        told = {kind, type};
        return 0;
    });
    view().toggleLayerDisplayed(layerId(Bottom));
    // The click lies off the point where it must land. Edge, for example, takes y 215 to 205, the
    // border of the line whose skeleton is at y 200. Grid comes last on purpose, since the check
    // after the loop continues from it.
    const struct {
        const char* mode;
        std::pair<int, int> told;
        QPoint click;
        const char* lands;
    } cases[] = {
        {"Center", {0, 1}, mil(190, 410), "x 200 mil, y 400 mil"},
        {"Skeleton", {0, 2}, mil(340, 206), "y 200 mil"},
        {"Edge", {0, 3}, mil(340, 215), "y 205 mil"},
        {"Intersection", {0, 4}, mil(345, 290), "x 341.1"},
        {"Mid point", {0, 5}, mil(350, 200), "x 300 mil, y 200 mil"},
        {"Profile", {0, 6}, mil(980, 300), "x 1000 mil"},
        {"Between", {0, 7}, mil(402, 225), "x 400 mil, y 227.5 mil"},
        {"Grid", {1, 0}, mil(701, 99), "x 700 mil, y 100 mil"},
    };
    auto* modes = field<QComboBox>("Snap");
    for (const auto& each : cases) {
        modes->setCurrentIndex(modes->findText(each.mode, Qt::MatchStartsWith));
        EXPECT_EQ(told, each.told);
        // Begins a new measurement, so the click becomes its first point and the status tells
        // where it landed.
        view().setMouseState(EBoardView::MeasurePoints);
        window->click(each.click);
        EXPECT_THAT(window->status, Holds(each.lands)) << each.mode;
    }
    // Second point of the measurement begun by the Grid case: from (700,100) to (400,500) is 300
    // and 400 mil, hence 500.
    window->click(mil(400, 500));
    EXPECT_THAT(window->status, Holds("points: 500 mil (dx 300 mil, dy 400 mil)"));
}

TEST_F(BoardView, SelectionsAppearInFeatureInfo)
{
    // Opened before anything is selected; the table has to follow the later selections by itself.
    view().featureInfo();
    const auto selected = [&] { return rows("Feature Info", 2); };
    view().setMouseState(EBoardView::Select);
    window->click(mil(185, 185));
    window->click(mil(415, 205), Qt::ShiftModifier);
    EXPECT_THAT(selected(), ElementsAre("top Round", "top Rectangle"));

    view().setMouseState(EBoardView::SelectConnected);
    // A click without Shift replaces the selection. Connected features are found on the same
    // layer, while the CAD net below also reaches the bottom layer, which is not displayed.
    window->click(mil(415, 205));
    EXPECT_THAT(selected(), ElementsAre("top Round", "top Line", "top Rectangle"));

    view().setMouseState(EBoardView::SelectCadNet);
    window->click(mil(190, 405));
    EXPECT_THAT(selected(), ElementsAre("top Round", "top Line", "bottom Round"));
    view().clearSelection(layerId(Top));
    EXPECT_THAT(selected(), ElementsAre("bottom Round"));

    view().setMouseState(EBoardView::SelectRectangle);
    // The line at y 200 reaches into this rectangle but also out of it, and is not selected.
    BoardWindow::drag(window->canvas, window->pixel(mil(50, 50)), window->pixel(mil(350, 350)));
    EXPECT_THAT(selected(), ElementsAre("top Round", "drill Hole"));
    view().featureInfo();
    EXPECT_THAT(rows("Component Info", 3), ElementsAre("U1 SO8 PN-1"));

    view().featureFind();
    // The lower-case letter has to find net "B", and the bottom pad of that net stays out because
    // its layer is hidden.
    QTest::keyClicks(field<QLineEdit>("Feature Filter", 1), "b");
    QTest::mouseClick(window->findChild<QPushButton*>("Select on the Displayed Layers"), Qt::LeftButton);
    EXPECT_THAT(rows("Feature Info", 4), ElementsAre("top Round round B", "top Line trace B"));
}

TEST_F(BoardView, CommandsSelectFeaturesCountedFromOne)
{
    const auto select = [&](const char* layer, int index) {
        edt__comm_name_set_params(
            window->edtNum, "sel_layer_feat",
            {{"layer", EDT_PARAM_TEXT, layer}, {"index", EDT_PARAM_INT, index}, {"operation", EDT_PARAM_OPTION, 0}});
        return edt__comm_name_exec(window->edtNum, "sel_layer_feat");
    };
    view().featureInfo();
    EXPECT_EQ(select("top", 3), 0);
    // Below the first index, beyond the last one and an unknown layer fail alike, and must leave
    // the earlier selection of feature 3 untouched.
    for (const auto& [layer, index] : {std::pair("top", 0), {"top", 7}, {"middle", 1}})
        EXPECT_EQ(select(layer, index), QOR_ERR_NOT_FOUND);
    EXPECT_THAT(rows("Feature Info", 2), ElementsAre("top Rectangle"));
    EXPECT_EQ(edt__comm_name_exec(window->edtNum, "clear_highlight"), 0);
    EXPECT_THAT(rows("Feature Info", 2), ElementsAre());
}

TEST_F(BoardView, NoButtonIsSilentlyDead)
{
    view().openDTM();
    EXPECT_THAT(rows("Drill Tools", 4), ElementsAre("drill T1 20 mil 2", "drill T2 30 mil 1"));

    const QColor besideTheBody = window->colourAt(mil(90, 150));
    view().toggleMPNPkg();
    EXPECT_NE(window->colourAt(mil(90, 150)), besideTheBody);

    const QImage labelled = window->canvas->grab().toImage();
    view().openComponentOptionsDialog();
    field<QComboBox>("Component Options")->setCurrentText("None");
    EXPECT_NE(window->canvas->grab().toImage(), labelled);

    view().setEDASyncMode(EBoardView::SyncManual);
    // Starts with another mode than the one set, so the getter has to write it.
    EBoardView::EDASyncMode mode = EBoardView::SyncOff;
    EXPECT_EQ(view().getEDASyncMode(&mode), 0);
    EXPECT_EQ(mode, EBoardView::SyncManual);
    view().openSharelistItem(&redOnTop);
    EXPECT_THAT(window->status, Holds("No share list"));
    EXPECT_FALSE(view().EDASynchronize());
    EXPECT_THAT(window->status, Holds("No EDA tool"));
}

TEST_F(BoardView, AnExceptionOutOfACallbackStopsAtTheHost)
{
    // Makes the window's status callback throw. Qt does not support exceptions that pass through
    // its event handling, so this one must be caught and logged before it gets there.
    window->throwsOnStatus = true;
    view().setMouseState(EBoardView::Select);
    window->click(mil(185, 185));
    EXPECT_THAT(test::log(), Holds("no status bar"));
}

TEST_F(BoardView, AViewOutlivesItsEditorAndItsBoard)
{
    // An open popup and a displayed result give the view something that could go stale when the
    // editor is closed and the step emptied.
    view().featureInfo();
    view().displayOneMeasurment(&redOnTop, EBoardView::AutoZoom, false);
    ASSERT_EQ(edt__data_close(window->edtNum), 0);
    step.checklists.clear();
    step.layers.clear();

    // Emptied here, so that a text found at the end could only come from the display call below.
    window->shown = {};
    view().displayOneMeasurment(&redOnTop, EBoardView::AutoZoom, false);
    view().zoomHome();
    view().openDTM();
    // Uses plain widget pixels, as converting board coordinates would need the board that is gone.
    BoardWindow::drag(window->canvas, {10, 10}, {90, 90});
    window->grab();
    limits_struc area;
    EXPECT_FALSE(view().displayedArea(&area));
    EXPECT_TRUE(window->shown.value.isEmpty());
    EXPECT_EQ(view().getStepID(), step.id);
}

} // namespace
