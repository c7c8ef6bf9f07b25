/*
 * Turns mouse input over a board into clicks, rectangles and zooming, and repaints when the editor
 * changes. A left press starts a drag, moves stretch it, and the release decides by its length
 * what it was. Subclasses draw the board and supply the viewport that maps pixels to board
 * coordinates.
 */
#include "host/src/editor/board_pane.h"

#include "host/src/dialogs/pages.h"
#include "host/src/editor/geometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace host {

namespace {

constexpr double shortestDrag = 5; // pixels
constexpr double zoomPerNotch = 1.25;

} // namespace

BoardPane::BoardPane(Editor& editor)
    : mEditor(&editor)
{
    // Qt no longer clears the background, so paintEvent has to cover every pixel, also when there
    // is no editor.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(60, 60);
    setCursor(Qt::CrossCursor);
    connect(&editor, &Editor::changed, this, [this] {
        editorChanged();
        updateWhenFlushing(this);
    });
}

void BoardPane::detach()
{
    // The connections must be cut while the pointer is still set.
    if (mEditor)
        mEditor->disconnect(this);
    mEditor.clear();
    update();
}

bool BoardPane::isDragging() const
{
    return mDrag && mDrag->length() >= shortestDrag && takesRectangles();
}

void BoardPane::paintEvent(QPaintEvent*)
{
    if (!mEditor)
        return QPainter(this).fillRect(rect(), palette().window());
    paintBoard();
    if (isDragging()) {
        QPainter painter(this);
        painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
        painter.setBrush(QColor(255, 255, 255, 36));
        painter.drawRect(QRectF(mDrag->p1(), mDrag->p2()).normalized());
    }
}

void BoardPane::mousePressEvent(QMouseEvent* event)
{
    // Another button cancels the rectangle.
    mDrag.reset();
    if (event->button() == Qt::LeftButton)
        mDrag = QLineF(event->position(), event->position());
    update();
}

void BoardPane::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDrag)
        return;
    mDrag->setP2(event->position());
    update();
}

void BoardPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mEditor || !mDrag || event->button() != Qt::LeftButton)
        return;
    mDrag->setP2(event->position());
    // Both the decision and the conversion to board coordinates read mDrag, so they come before
    // the reset. The reset comes before the handlers, so that a repaint they cause shows no
    // rectangle.
    const bool isRectangle = isDragging();
    const QPointF end = viewport().toBoard(mDrag->p2());
    const QRectF area = QRectF(viewport().toBoard(mDrag->p1()), end).normalized();
    mDrag.reset();
    update();

    if (!isRectangle) {
        clicked(end, event->modifiers());
    } else if (mEditor->mouseState() == EBoardView::AreaFilter) {
        // The area is stored before the signal goes out, so receivers find the editor up to date.
        mEditor->filterArea = toUnits(area);
        mEditor->redraw();
        emit mEditor->filterAreaPicked(toUnits(area));
    } else {
        dragged(area, event->modifiers());
    }
}

void BoardPane::wheelEvent(QWheelEvent* event)
{
    // Fine wheels and touchpads give fractions of a notch, which the power handles evenly. Two
    // notches zoom by 1.25 * 1.25 = 1.5625, and one notch back by 0.8, so turning back undoes a
    // zoom.
    const double notches = event->angleDelta().y() / double(QWheelEvent::DefaultDeltasPerStep);
    if (mEditor)
        mEditor->zoom(std::pow(zoomPerNotch, notches), zoomCentre(event->position()));
}

} // namespace host
