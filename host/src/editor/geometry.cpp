/*
 * Computes the shortest stretches between features in two stages: first between their cores, taken
 * as line segments, then shortened at each end by the radius. A bare point becomes a feature of no
 * width, so distances to points take the same path as distances between features. Stretches keep
 * their direction, from the first argument to the second, and later steps depend on it.
 */
#include "host/src/editor/geometry.h"

#include <QVarLengthArray>

namespace host {

namespace {

/// So that the width of any area still fits an int.
constexpr double farthest = 1.07e9;

// A rectangle's core is already its full body, and its width is a side, so nothing is added around
// it.
double radiusOf(const Feature& feature)
{
    return feature.shape == Feature::Rectangle ? 0 : feature.width / 2.0;
}

QRectF boxOf(const Feature& rectangle)
{
    return rectAround(rectangle.from, QSizeF(rectangle.width, rectangle.height));
}

QVarLengthArray<QLineF, 4> coreEdges(const Feature& feature)
{
    if (feature.shape != Feature::Rectangle)
        return {QLineF(feature.from, feature.to)};
    const QRectF box = boxOf(feature);
    return {{box.topLeft(), box.topRight()},
            {box.topRight(), box.bottomRight()},
            {box.bottomRight(), box.bottomLeft()},
            {box.bottomLeft(), box.topLeft()}};
}

QLineF shorter(const QLineF& a, const QLineF& b)
{
    return a.dx() * a.dx() + a.dy() * a.dy() <= b.dx() * b.dx() + b.dy() * b.dy() ? a : b;
}

// Where two segments do not cross, the shortest stretch has an end point of one of them at one
// end, so four candidates suffice. Each is written from a to b, to keep the direction.
QLineF gapBetweenSegments(const QLineF& a, const QLineF& b)
{
    if (QPointF point; a.intersects(b, &point) == QLineF::BoundedIntersection)
        return {point, point};
    return shorter(shorter({a.p1(), nearestOnSegment(b, a.p1())}, {a.p2(), nearestOnSegment(b, a.p2())}),
                   shorter({nearestOnSegment(a, b.p1()), b.p1()}, {nearestOnSegment(a, b.p2()), b.p2()}));
}

QLineF gapBetweenCoreEdges(const Feature& a, const Feature& b)
{
    // Each feature has at least one core edge, so there is a value at the end. The first gap is
    // compared with itself.
    std::optional<QLineF> best;
    for (const QLineF& first : coreEdges(a)) {
        for (const QLineF& second : coreEdges(b)) {
            const QLineF gap = gapBetweenSegments(first, second);
            best = shorter(best.value_or(gap), gap);
        }
    }
    return *best;
}

// The edges alone cannot tell inside from outside. Other shapes have a core without area, which
// holds nothing.
bool coreHolds(const Feature& feature, const QPoint& point)
{
    return feature.shape == Feature::Rectangle && boxOf(feature).contains(point);
}

} // namespace

QRectF rectAround(const QPointF& centre, const QSizeF& size)
{
    return {centre - QPointF(size.width(), size.height()) / 2, size};
}

QRect surroundings(const QPointF& centre, double reach)
{
    return toUnits(rectAround(centre, QSizeF(reach, reach) * 2));
}

QRect toUnits(const QRectF& area)
{
    const auto corner = [](const QPointF& point) {
        return QPoint(qRound(std::clamp(point.x(), -farthest, farthest)),
                      qRound(std::clamp(point.y(), -farthest, farthest)));
    };
    // span() includes both corners, so the width is at most 2 * 1.07e9 + 1 = 2140000001, below the
    // int limit of 2147483647.
    return QRect::span(corner(area.topLeft()), corner(area.bottomRight()));
}

Feature pointAt(const QPointF& point)
{
    // Rounds to whole units, so distances measured from here can be off by a fraction of a unit.
    const QPoint place = surroundings(point, 0).topLeft();
    return {.from = place, .to = place};
}

Feature rectangleOf(const QRect& bounds)
{
    // QRect::width() counts one more than the distance between the sides. For left 0 and right 100
    // it is 101, while the width here is 100.
    return {.from = bounds.center(),
            .to = bounds.center(),
            .width = bounds.right() - bounds.left(),
            .height = bounds.bottom() - bounds.top(),
            .shape = Feature::Rectangle};
}

QPointF centreOf(const Feature& feature)
{
    return QLineF(feature.from, feature.to).center();
}

QPointF nearestOnSegment(const QLineF& segment, const QPointF& point)
{
    const QPointF direction = segment.p2() - segment.p1();
    const double squared = QPointF::dotProduct(direction, direction);
    // A segment of no length would divide by zero below.
    if (squared == 0)
        return segment.p1();
    // The share is held within the segment. From (0, 0) to (10, 0), the point (13, 4) gives 130 /
    // 100 = 1.3, cut to 1, so the answer is (10, 0).
    return segment.pointAt(std::clamp(QPointF::dotProduct(point - segment.p1(), direction) / squared, 0.0, 1.0));
}

QPointF nearestOnSkeleton(const Feature& feature, const QPointF& point)
{
    return nearestOnSegment(QLineF(feature.from, feature.to), point);
}

QPointF nearestOnEdge(const Feature& feature, const QPointF& point)
{
    QLineF outwards = gapBetweenCoreEdges(feature, pointAt(point));
    if (feature.shape == Feature::Rectangle)
        return outwards.p1();
    // A point on the core gives no direction, so one is chosen: square to the line, or along x for
    // a round feature.
    if (outwards.length() == 0) {
        const QPoint along = feature.to - feature.from;
        outwards.setP2(outwards.p1() + (along.isNull() ? QPointF(1, 0) : QPointF(-along.y(), along.x())));
    }
    // The share may exceed 1, which carries the result past a point inside the feature. With
    // radius 5 and a point 2 from the core it is 2.5.
    return outwards.pointAt(radiusOf(feature) / outwards.length());
}

std::optional<QPointF> crossing(const Feature& a, const Feature& b)
{
    if (QPointF point; QLineF(a.from, a.to).intersects(QLineF(b.from, b.to), &point) == QLineF::BoundedIntersection)
        return point;
    return {};
}

QLineF gapBetween(const Feature& a, const Feature& b)
{
    // Both tests come before the edges are compared, or a feature lying wholly within a rectangle
    // would show a gap to its sides. One point is enough: a core that is partly inside crosses a
    // side and gets length 0 below.
    if (coreHolds(a, b.from))
        return {b.from, b.from};
    if (coreHolds(b, a.from))
        return {a.from, a.from};
    const QLineF cores = gapBetweenCoreEdges(a, b);
    const double length = cores.length();
    // Also catches length 0, which the divisions below could not take.
    if (length <= radiusOf(a) + radiusOf(b))
        return {cores.center(), cores.center()};
    // With radii 5 and 3 and cores 20 apart, the shares are 0.25 and 0.85, which leaves 12.
    return {cores.pointAt(radiusOf(a) / length), cores.pointAt(1 - radiusOf(b) / length)};
}

double distanceTo(const Feature& feature, const QPointF& point)
{
    return gapBetween(feature, pointAt(point)).length();
}

QLineF annularRing(const Feature& hole, const Feature& pad)
{
    const QLineF outwards(hole.from, nearestOnEdge(pad, hole.from));
    // The second test catches a hole centred outside the pad, where the distance to the edge would
    // pass for copper.
    if (outwards.length() <= radiusOf(hole) || distanceTo(pad, hole.from) > 0)
        return {outwards.p2(), outwards.p2()};
    return {outwards.pointAt(radiusOf(hole) / outwards.length()), outwards.p2()};
}

} // namespace host
