/*
 * Paints the board from a picture that is kept between paint events, and turns mouse input into
 * calls on the editor. editorChanged() drops the picture, and the next paint draws it anew. Clicks
 * and drags go to zooming, selecting or measuring as the mouse state says. No view is stored here:
 * each viewport is made from the editor's area and the current size of the widget.
 */
#include "host/src/editor/canvas.h"

#include "host/src/editor/board_painter.h"
#include "host/src/editor/geometry.h"
#include "host/src/editor/measuring.h"
#include "host/src/editor/selecting.h"

#include <QMouseEvent>

namespace host {

namespace {

/// How far a click may miss what it picks, in pixels.
constexpr double pickReach = 6;

} // namespace

Canvas::Canvas(Editor& editor)
    : BoardPane(editor)
{
    setObjectName("boardCanvas");
    // The right button moves the board.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

Viewport Canvas::viewport() const
{
    return {mEditor->area(), size()};
}

void Canvas::editorChanged()
{
    mPicture = {};
}

void Canvas::paintBoard()
{
    // One test covers both cases: a dropped picture has size 0 by 0, and a resized one no longer
    // matches. Sizes are compared in device pixels, so 800 by 600 at a ratio of 2 needs 1600 by
    // 1200.
    if (mPicture.size() != size() * devicePixelRatio()) {
        mPicture = BoardPainter::newPicture(size(), devicePixelRatio());
        BoardPainter(&mPicture, *mEditor, viewport()).drawEverything();
    }
    QPainter(this).drawImage(0, 0, mPicture);
}

void Canvas::clicked(const QPointF& point, Qt::KeyboardModifiers modifiers)
{
    // Dividing by the scale keeps the reach constant on screen: at half a pixel per board unit, 6
    // pixels become 12 units.
    const Click click{point, pickReach / viewport().scale()};
    switch (mEditor->mouseState()) {
    case EBoardView::ZoomArea:
        return mEditor->centreOn(point);
    case EBoardView::AreaFilter:
        return emit mEditor->message("Drag a rectangle around the results to keep.");
    case EBoardView::Select:
    case EBoardView::SelectRectangle:
    case EBoardView::SelectConnected:
    case EBoardView::SelectCadNet:
        return selectAt(*mEditor, click, modifiers.testFlag(Qt::ShiftModifier));
    case EBoardView::MeasureContours:
    case EBoardView::MeasurePoints:
    case EBoardView::MeasureNets:
    case EBoardView::MeasureAnnularRing:
        return measureAt(*mEditor, click);
    }
}

void Canvas::dragged(const QRectF& area, Qt::KeyboardModifiers modifiers)
{
    if (mEditor->mouseState() == EBoardView::ZoomArea)
        mEditor->showArea(area);
    else
        selectInside(*mEditor, toUnits(area), modifiers.testFlag(Qt::ShiftModifier));
}

bool Canvas::takesRectangles() const
{
    const EBoardView::MouseState state = mEditor->mouseState();
    return state == EBoardView::ZoomArea || state == EBoardView::AreaFilter || state == EBoardView::Select
        || state == EBoardView::SelectRectangle;
}

QPointF Canvas::zoomCentre(const QPointF& pixel) const
{
    return viewport().toBoard(pixel);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    if (mEditor)
        mGrabbed = viewport().toBoard(event->position());
    BoardPane::mousePressEvent(event);
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    // The grabbed point need not be updated, since each move brings it back under the pointer. If
    // 100 was grabbed and the pointer is now over 110, the centre shifts by -10 and the pointer is
    // over 100 again.
    if (mEditor && event->buttons().testAnyFlags(Qt::MiddleButton | Qt::RightButton))
        mEditor->centreOn(mEditor->area().center() + mGrabbed - viewport().toBoard(event->position()));
    else
        BoardPane::mouseMoveEvent(event);
}

void Canvas::resizeEvent(QResizeEvent*)
{
    // The navigator shows the visible area, which has just changed.
    if (mEditor)
        mEditor->redraw();
}

} // namespace host
