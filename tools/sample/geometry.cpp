#include "tools/sample/geometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

using host::Feature;

// Every shape is a core, either a rectangle or a segment (that of a disc has no length), with a rim around it.

namespace sample {

namespace {

double rim(const Feature& shape)
{
    return shape.shape == Feature::Rectangle ? 0 : shape.width / 2.0;
}

QPointF nearestOnCore(QPointF point, const Feature& shape)
{
    const double x = shape.from.x();
    const double y = shape.from.y();
    if (shape.shape == Feature::Rectangle) {
        return {std::clamp(point.x(), x - shape.width / 2, x + shape.width / 2),
                std::clamp(point.y(), y - shape.height / 2, y + shape.height / 2)};
    }
    const double dx = shape.to.x() - x;
    const double dy = shape.to.y() - y;
    const double squared = dx * dx + dy * dy;
    const double along = squared > 0 ? std::clamp(((point.x() - x) * dx + (point.y() - y) * dy) / squared, 0.0, 1.0) : 0;
    return {x + along * dx, y + along * dy};
}

/// The segment, or the diagonals of the rectangle: their ends are the core's corners, and what passes through the
/// core crosses them.
QList<QLineF> spines(const Feature& shape)
{
    if (shape.shape != Feature::Rectangle)
        return {QLineF(shape.from, shape.to)};
    const QRect box = shape.bounds();
    return {QLineF(box.topLeft(), box.bottomRight()), QLineF(box.topRight(), box.bottomLeft())};
}

QLineF betweenCores(const Feature& first, const Feature& second)
{
    // Middles come before corners, so that edges which face each other are measured where one would look.
    QList<QLineF> ways;
    const auto tryFrom = [&](QPointF point) {
        const QPointF end = nearestOnCore(point, second);
        ways << QLineF(nearestOnCore(end, first), end);
    };
    for (const QLineF& one : spines(first)) {
        for (const QLineF& other : spines(second)) {
            if (QPointF crossing; one.intersects(other, &crossing) == QLineF::BoundedIntersection)
                return {crossing, crossing};
            for (const QPointF point : {one.center(), other.center(), one.p1(), one.p2()})
                tryFrom(point);
            for (const QPointF point : {other.p1(), other.p2()})
                tryFrom(nearestOnCore(point, first));
        }
    }
    return std::ranges::min(ways, {}, [](const QLineF& way) { return qRound(way.length()); });
}

} // namespace

Feature disc(QPoint centre, int diameter)
{
    return {.from = centre, .to = centre, .width = diameter, .height = diameter};
}

Feature rectangle(QPoint centre, QSize size)
{
    return {.from = centre, .to = centre, .width = size.width(), .height = size.height(), .shape = Feature::Rectangle};
}

Feature rectangle(const QRect& outline)
{
    return rectangle(outline.center(), outline.size() - QSize(1, 1));
}

Feature line(QPoint from, QPoint to, int width)
{
    return {.from = from, .to = to, .width = width, .height = width, .shape = Feature::Line};
}

Stretch stretch(QPoint from, QPoint to)
{
    return {qRound(QLineF(from, to).length()), from, to};
}

Stretch gap(const Feature& first, const Feature& second)
{
    const QLineF way = betweenCores(first, second);
    const double rims = rim(first) + rim(second);
    if (way.length() <= rims) {
        const QPoint contact = way.pointAt(rims > 0 ? rim(first) / rims : 0).toPoint();
        return {0, contact, contact};
    }
    return {qRound(way.length() - rims), way.pointAt(rim(first) / way.length()).toPoint(),
            way.pointAt(1 - rim(second) / way.length()).toPoint()};
}

double distance(QPoint point, const Feature& shape)
{
    const QPointF nearest = nearestOnCore(point, shape);
    return std::hypot(nearest.x() - point.x(), nearest.y() - point.y()) - rim(shape);
}

} // namespace sample
