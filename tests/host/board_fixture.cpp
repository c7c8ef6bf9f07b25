/*
 * Builds a small board with distances that can be checked by hand, and a window that notes what
 * the board view tells it. `SmallBoard` first fills the step with artwork, then stores three
 * measured values as the results of one action and finally opens the window on that step.
 * `BoardWindow` turns board points into canvas pixels for clicks and colour checks, and keeps the
 * latest callback values for tests to read.
 */
#include "tests/host/board_fixture.h"

#include "host/src/editor/editor_access.h"

#include <QHBoxLayout>

using namespace host;

namespace {

// Net numbers are positions in the netlist that `addArtwork` fills, so A must stay first there.
constexpr int netA = 0;
constexpr int netB = 1;

// Both ends coincide, and the diameter is given in mil. A component of -1 means that the disc
// belongs to no part.
Feature disc(const QPoint& centre, int diameter, int net, int component = -1)
{
    return {.from = centre, .to = centre, .width = diameter * QOR_PIXELS_PER_MIL, .net = net, .component = component};
}

Feature line(const QPoint& from, const QPoint& to, int net)
{
    return {.from = from, .to = to, .width = 10 * QOR_PIXELS_PER_MIL, .symbol = 1, .net = net, .shape = Feature::Line};
}

void addLayer(Step& step, const QString& name, layer_type_enum kind, layer_side_enum side,
              const std::vector<Feature>& features)
{
    Layer& layer = *step.layers.emplace_back(std::make_unique<Layer>(step.id, name));
    layer.kind = kind;
    layer.side = side;
    layer.features = features;
}

void addArtwork(Step& step)
{
    step.profile = {QPolygon({mil(0, 0), mil(1000, 0), mil(1000, 800), mil(0, 800)})};
    step.symbols = {"round", "trace", "smd"};
    step.components = {{"U1", "SO8", "PN-1", "MPN-1", "IC", LAYER_SIDE_TOP, QRect(mil(100, 100), mil(300, 300)),
                        QRect(mil(80, 80), mil(320, 320))}};
    const QPoint size = mil(40, 20);
    // The layers must be added in the order of `LayerIndex`, because tests, netlist and measured
    // values refer to them by position. The same goes for the features within a layer.
    addLayer(step, "components", LAYER_TYPE_COMPONENT, LAYER_SIDE_TOP, {});
    addLayer(step, "top", LAYER_TYPE_COPPER, LAYER_SIDE_TOP,
             {disc(mil(200, 200), 60, netA, /*component=*/0), line(mil(200, 200), mil(400, 200), netA),
              Feature{mil(400, 200), mil(400, 200), size.x(), size.y(), 2, netA, -1, Feature::Rectangle},
              disc(mil(200, 400), 40, netB), line(mil(200, 400), mil(400, 250), netB), disc(mil(800, 600), 40, netA)});
    addLayer(step, "bottom", LAYER_TYPE_COPPER, LAYER_SIDE_BOTTOM,
             {line(mil(200, 200), mil(800, 600), netA), disc(mil(600, 200), 30, netB)});
    addLayer(step, "drill", LAYER_TYPE_DRILL, LAYER_SIDE_NONE,
             {disc(mil(205, 200), 30, netA), disc(mil(800, 600), 20, netA), disc(mil(900, 100), 20, -1)});
    // The top layer gets an earlier state whose single disc, at (500, 500), is not in the current
    // artwork.
    step.layers[1]->reference = std::make_unique<Layer>(step.id, "top_before");
    step.layers[1]->reference->features = {disc(mil(500, 500), 50, -1)};

    step.cadNetlist = std::make_unique<Netlist>(step.id, "cad");
    // Each pair is a layer and a feature position: {1, 5} is the disc at (800, 600) on top. The
    // third drill hole has no net and is therefore in neither list.
    step.cadNetlist->nets = {{"A", {}, {{1, 0}, {1, 1}, {1, 2}, {1, 5}, {2, 0}, {3, 0}, {3, 1}}},
                             {"B", {}, {{1, 3}, {1, 4}, {2, 1}}}};
}

std::shared_ptr<MeasuredAction> measuredValues()
{
    const auto value = [](int length, QPoint from, QPoint to, Element first, Element second) {
        return MeasuredValue{length * QOR_PIXELS_PER_MIL, from, to, {first, second}};
    };
    auto measured = std::make_shared<MeasuredAction>();
    measured->name = "spacing";
    // The first two numbers of each triple are the layer and its first entry in `values`, so the
    // order of the values below matters.
    measured->categories = {{"p2p", "Pad to pad", "spacing", {{1, 0, 1}, {2, 1, 1}}},
                            {"edge", "Part to edge", "distance", {{0, 2, 1}}}};
    // The discs at y 200 and 400 have radii of 30 and 20 mil, so the gap runs from 230 to 380,
    // which is 150. In the last value, the part's left edge at x 100 is 100 mil from the board's
    // edge.
    measured->values = {value(150, mil(200, 230), mil(200, 380), {Element::Feature, 1, 0}, {Element::Feature, 1, 3}),
                        value(205, mil(600, 215), mil(490, 388), {Element::Feature, 2, 1}, {Element::Feature, 2, 0}),
                        value(100, mil(100, 200), mil(0, 200), {Element::Component, -1, 0}, {})};
    measured->values[1].revision = MeasuredValue::Solved;
    return measured;
}

} // namespace

BoardWindow::BoardWindow(DID stepId)
{
    auto* layout = new QHBoxLayout(this);
    // The first frame takes the canvas and the second the navigator; the view below picks them by
    // position.
    for (const QSize& size : {QSize(800, 600), QSize(200, 200)}) {
        auto* frame = new QWidget;
        frame->setFixedSize(size);
        layout->addWidget(frame);
    }
    EXPECT_EQ(edt__gpage_show_stp(stepId, /*hidden=*/true, &edtNum), 0);
    view = std::make_unique<EBoardView>(layout->itemAt(0)->widget(), layout->itemAt(1)->widget(), stepId,
                                        EBoardView::ZoomArea, this);
    canvas = findChild<QWidget*>("boardCanvas");
    navigator = findChild<QWidget*>("boardOverview");
    show();
    view->show();
}

QRect BoardWindow::visible() const
{
    limits_struc area;
    EXPECT_TRUE(view->displayedArea(&area));
    // A `QRect` made from two corners includes both, and its top is the smallest y of the board
    // area.
    return {QPoint(area.xmin, area.ymin), QPoint(area.xmax, area.ymax)};
}

// Board y grows upwards and pixel y downwards, hence the subtraction from the bottom, which holds
// the largest y. One scale serves both axes: if 800 pixels show 1600 units, a point 200 units from
// the left edge lands at pixel 100.
QPoint BoardWindow::pixel(const QPoint& point) const
{
    const QRectF area = visible();
    return (QPointF(point.x() - area.left(), area.bottom() - point.y()) * (canvas->width() / area.width())).toPoint();
}

QColor BoardWindow::colourAt(const QPoint& point, const QPoint& pixelOffset) const
{
    return canvas->grab().toImage().pixelColor(pixel(point) + pixelOffset);
}

QStringList BoardWindow::displayedLayers() const
{
    QStringList names;
    for (const lyr_disp_info_struc& layer : layers)
        names.append(Entity::find(layer.lyrid)->name);
    return names;
}

void BoardWindow::click(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(canvas, Qt::LeftButton, modifiers, pixel(point));
}

// Takes pixels of the pane, unlike `click`, which takes a board point.
void BoardWindow::drag(QWidget* pane, const QPoint& from, const QPoint& to, Qt::MouseButton button)
{
    QTest::mousePress(pane, button, {}, from);
    QTest::mouseMove(pane, to);
    QTest::mouseRelease(pane, button, {}, to);
}

void BoardWindow::updateLayers(const lyr_disp_info_struc* records, int count)
{
    // Copies the records, so nothing depends on the caller's array after the call.
    layers = {records, records + count};
}

void BoardWindow::showStatusMessage(const QString& text)
{
    // Throws before storing, so `status` keeps the previous text.
    if (throwsOnStatus)
        throw std::runtime_error("no status bar");
    status = text;
}

// The array is handed to the caller and not kept here. The extra element avoids a request for zero
// bytes when there are no layers.
void BoardWindow::getUnlockedLayers(int** ids, int* count)
{
    *ids = static_cast<int*>(qor__mem_calloc(layers.size() + 1, sizeof(int)));
    *count = 0;
    for (const lyr_disp_info_struc& layer : layers) {
        if (!locked.contains(layer.lyrid))
            (*ids)[(*count)++] = layer.lyrid;
    }
}

SmallBoard::SmallBoard()
{
    addArtwork(step);
    checklist = &addChecklist(step, "checks");
    // With limits of 160 and 180 mil, the value 150 reaches neither and gets severity 0, while 205
    // passes both and gets 2. The second category has one fixed colour.
    const Grading ascending{ERF_RANGE_ASCENDING, {160 * QOR_PIXELS_PER_MIL, 180 * QOR_PIXELS_PER_MIL}};
    EXPECT_EQ(setComputedResults(*checklist, "Spacing", measuredValues(), {ascending, {ERF_RANGE_ALL_YELLOW, {}}}), 0);
    // Storing results may mark the checklist; clearing the flag lets tests see their own changes
    // alone.
    checklist->changed = false;
    redOnTop = key(0, 0);
    greenOnBottom = key(0, 1);
    yellowComponent = key(1, 0);
    window = std::make_unique<BoardWindow>(step.id);
}

SmallBoard::~SmallBoard()
{
    // Runs while the window and the step still exist, since members are destroyed after this body.
    closeAllEditors();
}
