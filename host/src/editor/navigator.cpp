/*
 * Shows the whole board small, as a kept picture with the changing parts painted over it: the
 * filter area, the current result and the frame of the visible area. Setters store the new choice
 * and ask for an update; the picture is drawn when painting next needs it. Clicks and drags move
 * the editor's view, not this one.
 */
#include "host/src/editor/navigator.h"

#include "host/src/dialogs/pages.h"
#include "host/src/editor/board_painter.h"
#include "host/src/editor/geometry.h"

namespace host {

namespace {

/// Its key among the backgrounds.
constexpr int distributionKey = -2;
// In pixels: keeps the frame from vanishing when the canvas is zoomed far in.
constexpr QSizeF smallestFrame(5, 5);

} // namespace

Navigator::Navigator(Editor& editor)
    : BoardPane(editor)
{
    setObjectName("boardOverview");
}

Viewport Navigator::viewport() const
{
    return {mEditor->wholeBoard(), size()};
}

void Navigator::setDistribution(std::vector<Mark> marks)
{
    mDistribution = std::move(marks);
    // Only the distribution's picture is outdated; those of the layers stay.
    mBackgrounds.remove(distributionKey);
    updateWhenFlushing(this);
}

void Navigator::setDistributionMode(bool distribution)
{
    mDistributionMode = distribution;
    updateWhenFlushing(this);
}

void Navigator::setLayer(int layer)
{
    mLayer = layer;
    updateWhenFlushing(this);
}

const QImage& Navigator::background()
{
    // exchange() stores the present look and returns the former one, so the pictures go only when
    // the look has changed.
    if (std::exchange(mBackgroundLook, mEditor->layers.componentLook) != mEditor->layers.componentLook)
        mBackgrounds.clear();

    const bool showsDistribution = mDistributionMode && !mDistribution.empty();
    // Without a work layer this is still -1, the key of the bare board. distributionKey must
    // therefore be a different number.
    const int layer = mLayer < 0 ? mEditor->layers.work : mLayer;
    QImage& picture = mBackgrounds[showsDistribution ? distributionKey : layer];
    // A new entry holds a null image, whose size does not match, so it is drawn below just like
    // one outdated by a resize. The size is in device pixels: 200 by 100 at a ratio of 1.5 needs
    // 300 by 150.
    if (picture.size() == size() * devicePixelRatio())
        return picture;

    picture = BoardPainter::newPicture(size(), devicePixelRatio());
    BoardPainter painter(&picture, *mEditor, viewport());
    painter.drawBoard();
    if (showsDistribution)
        painter.drawMarks(mDistribution, /*diameter=*/6);
    else if (layer >= 0)
        painter.drawLayer(layer, /*opacity=*/0.9);
    return picture;
}

void Navigator::paintBoard()
{
    const QImage& picture = background();
    // This painter ends with the statement, before the next one opens on the same widget; Qt
    // allows one at a time.
    QPainter(this).drawImage(0, 0, picture);

    BoardPainter painter(this, *mEditor, viewport());
    painter.drawFilterArea();
    if (const auto& result = mEditor->result; result && mEditor->drawsMarks)
        painter.drawCrosshair(result->mark.stretch.center(), severityColours()[result->mark.severity], /*radius=*/10);
    const QRectF visible = viewport().toPixels(mEditor->visibleArea());
    painter.drawFrame(rectAround(visible.center(), visible.size().expandedTo(smallestFrame)), Qt::white, /*shade=*/0);
}

void Navigator::clicked(const QPointF& point, Qt::KeyboardModifiers)
{
    mEditor->centreOn(point);
}

void Navigator::dragged(const QRectF& area, Qt::KeyboardModifiers)
{
    mEditor->showArea(area);
}

// Ignores the pointer, so zooming here keeps the middle of the editor's area in place.
QPointF Navigator::zoomCentre(const QPointF&) const
{
    return mEditor->area().center();
}

} // namespace host
