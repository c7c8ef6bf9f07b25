/*
 * Holds the view and display state of one step's editor and announces changes through signals.
 * Each change of the visible area ends in redraw(), which stays silent while a hold is in force;
 * the last release() then announces everything at once. Only changed() is held back this way:
 * signals such as layersChanged() and selectionChanged() go out at once.
 */
#include "host/src/editor/editor.h"

#include "host/gui.h"
#include "host/src/editor/editor_page.h"
#include "host/src/editor/geometry.h"
#include "host/src/lowlevel/environment.h"

namespace host {

namespace {

constexpr double smallestArea = 5.0 * QOR_PIXELS_PER_MIL;
/// In sizes of the whole board.
constexpr double largestArea = 8;
constexpr double margin = 1.06;

QRectF withMargin(const QRect& bounds)
{
    // Null bounds, from a step with neither profile nor displayed artwork, are replaced by a
    // square of 1000 mils, which the margin makes 1060. Later divisions thus get a real size.
    const QRectF area = bounds.isNull() ? QRectF(0, 0, 1000 * QOR_PIXELS_PER_MIL, 1000 * QOR_PIXELS_PER_MIL) : bounds;
    return rectAround(area.center(), area.size() * margin);
}

double longerSide(const QRectF& area)
{
    return std::max(area.width(), area.height());
}

QRect profileBounds(const Step& step)
{
    QRect bounds;
    for (const QPolygon& outline : step.profile)
        bounds |= outline.boundingRect();
    return bounds;
}

QRect artworkBounds(const EditorLayers& layers)
{
    QRect bounds;
    for (int layer : layers.displayed())
        bounds |= layers.index(layer).bounds();
    return bounds;
}

} // namespace

// Members are initialised in the order in which the class declares them, so layers must stay ahead
// of mWholeBoard, and that ahead of mArea. The whole board is measured just once, here.
Editor::Editor(int number, Step& step)
    : number(number)
    , step(step)
    , layers(step)
    , units(setting("units") == "micron" ? QOR_UNITS_MICRON : QOR_UNITS_MIL)
    , mWholeBoard(withMargin(step.profile.empty() ? artworkBounds(layers) : profileBounds(step)))
    , mArea(mWholeBoard)
{
    page = new EditorPage(*this);
}

Editor::~Editor()
{
    if (page) {
        page->hide();
        gui__qt_destroy(page);
    }
}

void Editor::attachBoardView(QWidget* canvas)
{
    mViewCanvas = canvas;
    drawsMarks = true;
    drawsFilterArea = true;
}

void Editor::detachBoardView()
{
    mViewCanvas.clear();
    // Holds that were never released would otherwise silence redraw() for good. A release that
    // still comes later does no harm, as the count stops at 0.
    mHolds = 0;
    result.reset();
    nets = {};
    allResults = std::vector<Mark>();
    filterArea = {};
    drawsSharelistSquare = false;
    filter = {};
    snap = Snap::Off;
    layers.snap = -1;
}

QRectF Editor::visibleArea() const
{
    const QWidget* canvas = mViewCanvas ? mViewCanvas.data() : page ? page->centralWidget() : nullptr;
    return canvas ? Viewport(mArea, canvas->size()).visible() : mArea;
}

void Editor::showArea(const QRectF& area)
{
    const QRectF wanted = area.normalized();
    const double side = longerSide(wanted);
    const double limit = largestArea * std::max(longerSide(mWholeBoard), smallestArea);
    // With L as the longer side of the board, a wish for 16L by 4L is halved to 8L by 2L, keeping
    // its shape. Too small an area becomes a square instead; testing that first also avoids
    // dividing by a side of 0.
    const QSizeF size =
        side < smallestArea ? QSizeF(smallestArea, smallestArea) : wanted.size() * std::min(1.0, limit / side);
    mArea = rectAround(wanted.center(), size);
    redraw();
}

void Editor::zoomHome()
{
    // Measured anew on each call, as the displayed layers may have changed since the editor was
    // made.
    showArea(withMargin(profileBounds(step) | artworkBounds(layers)));
}

void Editor::zoom(double factor, const QPointF& fixed)
{
    if (factor <= 0)
        return;
    const QRectF before = mArea;
    // With the centre at 100, the fixed point at 140 and a factor of 2, the area halves and the
    // centre goes to 120. The fixed point is then 20 units away instead of 40, at twice the scale.
    showArea(rectAround(before.center(), before.size() / factor));
    // At its limits the view zooms by less than was asked.
    centreOn(fixed + (before.center() - fixed) * (longerSide(mArea) / longerSide(before)));
}

void Editor::centreOn(const QPointF& point)
{
    mArea.moveCenter(point);
    redraw();
}

void Editor::moveTo(const QRectF& area, EBoardView::ZoomMode mode)
{
    if (mode == EBoardView::AutoZoom)
        showArea(area);
    else if (mode == EBoardView::PanOnly)
        centreOn(area.center());
}

void Editor::setMouseState(EBoardView::MouseState state)
{
    mMouseState = state;
    ruler = {};
    redraw();
}

void Editor::redrawLayers()
{
    redraw();
    emit layersChanged();
}

void Editor::clearHighlights()
{
    selection.clear();
    ruler = {};
    nets.highlights = {};
    redrawSelection();
    emit highlightsCleared();
}

void Editor::dropNets()
{
    // Without this early return, each new result would also cost the user the selection and the
    // ruler, which clearHighlights() empties.
    if (!nets.isShown())
        return;
    nets = {};
    clearHighlights();
}

void Editor::redrawSelection()
{
    redraw();
    emit selectionChanged();
}

void Editor::redraw()
{
    if (mHolds == 0)
        emit changed();
}

void Editor::hold()
{
    ++mHolds;
}

void Editor::release()
{
    mHolds = std::max(mHolds - 1, 0);
    redraw();
}

} // namespace host
