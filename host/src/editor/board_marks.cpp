// What a BoardPainter lays over the board: marks of results, measurements and frames.

#include "host/src/editor/board_painter.h"
#include "host/src/editor/geometry.h"

#include <QPainterPath>

namespace host {

namespace {

/// Under every line of a mark, so that it stands out on any layer.
const QColor haloColour(0, 0, 0, 190);
const QColor rulerColour(0x6ff0ff);
const QColor filterAreaColour(0x8fc4ff);

// In pixels
constexpr double markerRadius = 20;
constexpr double tickLength = 5;

// The halo goes first and is two pixels wider, so one pixel of it shows on either side of the
// coloured line.
void stroke(QPainter& painter, const QPainterPath& path, const QColor& colour, double width)
{
    painter.strokePath(path, QPen(haloColour, width + 2));
    painter.strokePath(path, QPen(colour, width));
}

void addLine(QPainterPath& path, const QPointF& from, const QPointF& to)
{
    path.moveTo(from);
    path.lineTo(to);
}

QImage dot(const QColor& colour, int diameter, double pixelRatio)
{
    // The image is sized in device pixels but painted in logical ones: diameter 20 at ratio 2
    // gives 40 by 40 pixels and stays sharp.
    QImage image(QSize(diameter, diameter) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(haloColour, diameter / 8.0));
    painter.setBrush(colour);
    // Half the pen's width lies outside the ellipse: 0.43 + 0.0625 = 0.4925 of the diameter, just
    // inside the image's edge at 0.5.
    painter.drawEllipse(QPointF(diameter, diameter) / 2, diameter * 0.43, diameter * 0.43);
    return image;
}

} // namespace

// Thins out crowded marks: the picture is divided into cells somewhat smaller than a dot, and only
// the worst mark of each cell is drawn. A lower severity number is worse.
void BoardPainter::drawMarks(const std::vector<Mark>& marks, int diameter)
{
    if (marks.empty())
        return;
    const double cellSide = diameter * 0.7;
    const QSize size = mViewport.size();
    // The extra column takes the partial cell at the edge: with diameter 10 the cells are 7 pixels
    // wide, and a width of 705 needs columns 0 to 100, which makes 101.
    const int columns = 1 + int(size.width() / cellSide);
    std::vector<const Mark*> worst(size_t(columns) * (1 + int(size.height() / cellSide)));
    for (const Mark& mark : marks) {
        const QPointF pixel = mViewport.toPixel(mark.stretch.center());
        // Besides saving work, this keeps the cell index below within the vector.
        if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= size.width() || pixel.y() >= size.height())
            continue;
        const Mark*& cell = worst[int(pixel.y() / cellSide) * columns + int(pixel.x() / cellSide)];
        // Among marks of equal severity the first in the list keeps the cell.
        if (!cell || mark.severity < cell->severity)
            cell = &mark;
    }
    // From here on a position in the vector no longer tells the cell.
    std::erase(worst, nullptr);

    // Painted from the mildest to the worst, so that severity 0 ends up on top where dots overlap.
    // The dot is rendered once per severity and reused.
    for (int severity = int(severityColours().size()) - 1; severity >= 0; --severity) {
        const QColor colour = severityColours()[severity];
        const QImage image = dot(colour, diameter, mPainter.device()->devicePixelRatio());
        for (const Mark* mark : worst) {
            if (mark->severity != severity)
                continue;
            // A stretch up to two dots long would be mostly hidden under its own dot. At diameter
            // 10 and scale 0.5, one of 50 units is 25 pixels long and is drawn.
            if (QLineF(mark->stretch).length() * mViewport.scale() > 2 * diameter)
                drawStretch(mark->stretch, colour);
            const QPointF corner = mViewport.toPixel(mark->stretch.center()) - QPointF(diameter, diameter) / 2;
            mPainter.drawImage(corner.toPoint(), image);
        }
    }
}

void BoardPainter::drawOutline(const Feature& feature, const QColor& colour)
{
    if (!mVisible.intersects(feature.bounds()))
        return;
    QPainterPath path;
    if (feature.shape == Feature::Rectangle) {
        path.addRect(mViewport.toPixels(feature.bounds()));
    } else {
        const QLineF line(mViewport.toPixel(feature.from), mViewport.toPixel(feature.to));
        const double radius = feature.width * mViewport.scale() / 2;
        // The outline is built along the x axis with the line's start at the origin, then turned
        // and moved into place. A line of no length becomes a circle.
        path.addRoundedRect(-radius, -radius, line.length() + 2 * radius, 2 * radius, radius, radius);
        // QLineF measures angles counter-clockwise on screen while QTransform turns clockwise,
        // hence the minus sign. The rotation is applied before the translation.
        path = QTransform::fromTranslate(line.x1(), line.y1()).rotate(-line.angle()).map(path);
    }
    stroke(mPainter, path, colour, 2);
}

void BoardPainter::drawCrosshair(const QPointF& point, const QColor& colour, double radius)
{
    const QPointF centre = mViewport.toPixel(point);
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    // The ticks shrink with small circles: radius 20 gives a reach of 30, radius 5 one of 8.5.
    const double reach = radius + std::min(radius * 0.7, 2 * tickLength);
    for (const QPointF& direction : {QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0), QPointF(0, -1)})
        addLine(path, centre + direction * radius, centre + direction * reach);
    stroke(mPainter, path, colour, radius < markerRadius ? 2 : 3);
}

void BoardPainter::drawStretch(const QLineF& stretch, const QColor& colour)
{
    const QLineF line(mViewport.toPixel(stretch.p1()), mViewport.toPixel(stretch.p2()));
    // Also keeps the division by the length below from meeting zero.
    if (line.length() < 1)
        return;
    // A vector at right angles to the line, five pixels long: for a line of (30, 40) it is (-4,
    // 3).
    const QPointF tick = QPointF(-line.dy(), line.dx()) * (tickLength / line.length());
    QPainterPath path;
    addLine(path, line.p1(), line.p2());
    for (const QPointF& end : {line.p1(), line.p2()})
        addLine(path, end - tick, end + tick);
    stroke(mPainter, path, colour, 2);
}

void BoardPainter::drawLabel(const QPointF& pixel, const QString& text, const QColor& colour)
{
    const QSizeF size = mPainter.fontMetrics().size(0, text) + QSize(12, 6);
    // The given pixel is the lower left corner of the box, so the label extends up and to the
    // right.
    const QRectF box(pixel - QPointF(0, size.height()), size);
    mPainter.setPen(QPen(colour, 1));
    mPainter.setBrush(haloColour);
    mPainter.drawRoundedRect(box, 4, 4);
    mPainter.setPen(Qt::white);
    mPainter.drawText(box, Qt::AlignCenter, text);
}

void BoardPainter::drawResult(const ShownResult& result)
{
    for (const FeatureRef& element : result.elements)
        drawOutline(mEditor.layers.shape(element), Qt::white);

    const QLineF stretch = result.mark.stretch;
    const QColor colour = severityColours()[result.mark.severity];
    // The circle leaves 20 pixels around the stretch until the cap is reached: a stretch of 100
    // pixels gives radius 70, and from 120 pixels on it stays at 80.
    const double radius = markerRadius + std::min(stretch.length() * mViewport.scale() / 2, 3 * markerRadius);
    drawStretch(stretch, Qt::white);
    drawCrosshair(stretch.center(), colour, radius);
    // The offset puts the label's corner about 1.13 radii from the centre, just outside the
    // circle.
    drawLabel(mViewport.toPixel(stretch.center()) + QPointF(radius, -radius) * 0.8,
              lengthText(result.value, mEditor.units), colour);
}

void BoardPainter::drawRuler(const Ruler& ruler)
{
    for (const FeatureRef& feature : ruler.features)
        drawOutline(mEditor.layers.shape(feature), rulerColour);
    // A finished measurement shows its stretch and length. Before that, a start point gets a small
    // crosshair only if no feature is outlined already.
    if (ruler.stretch) {
        drawStretch(*ruler.stretch, rulerColour);
        drawLabel(mViewport.toPixel(ruler.stretch->center()) + QPointF(10, -10),
                  lengthText(ruler.stretch->length(), mEditor.units), rulerColour);
    } else if (ruler.start && ruler.features.isEmpty()) {
        drawCrosshair(*ruler.start, rulerColour, tickLength);
    }
}

void BoardPainter::drawFilterArea()
{
    if (mEditor.drawsFilterArea && !mEditor.filterArea.isNull())
        drawFrame(mViewport.toPixels(mEditor.filterArea), filterAreaColour, /*shade=*/80);
}

void BoardPainter::drawFrame(const QRectF& pixels, const QColor& colour, int shade)
{
    const QRect picture({}, mViewport.size());
    // Clipping keeps the coordinates of a far larger frame small before they become integers. The
    // margin of four pixels puts clipped edges out of sight, since the halo reaches less than two
    // pixels from the line.
    const QRect frame = (pixels & picture.adjusted(-4, -4, 4, 4)).toRect();
    // Darkens what lies outside the frame; with the frame wholly out of view that is the entire
    // picture.
    for (const QRect& outside : QRegion(picture) - frame)
        mPainter.fillRect(outside, QColor(0, 0, 0, shade));
    QPainterPath path;
    path.addRect(frame);
    stroke(mPainter, path, colour, 1.5);
}

} // namespace host
