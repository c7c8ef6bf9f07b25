/*
 * Moves a clicked point to a meaningful place nearby, as the editor's snap mode says. snapped()
 * asks candidates() for the points that the mode offers and takes the one nearest to the click.
 * Grid and Profile work without features; the other modes start from the features near the click,
 * ordered by featuresNear(), so the first is the one meant.
 */
#include "host/src/editor/geometry.h"
#include "host/src/editor/measuring.h"

#include <cmath>

namespace host {

namespace {

/// Snapping reaches this many times as far as picking.
constexpr double snapReach = 4;
/// Crossings are sought among this many of the nearest features.
constexpr int mostCrossed = 16;

QList<QPointF> nearestOnProfile(const Step& step, const QPointF& point)
{
    QList<QPointF> points;
    for (const QPolygon& outline : step.profile) {
        // The remainder joins the last corner to the first and so closes the outline: with four
        // corners, the last segment runs from 3 to 0.
        for (qsizetype corner = 0; corner < outline.size(); ++corner)
            points.append(nearestOnSegment(QLineF(outline[corner], outline[(corner + 1) % outline.size()]), point));
    }
    return points;
}

QList<QPointF> crossings(const QList<Feature>& features)
{
    QList<QPointF> points;
    for (qsizetype first = 0; first < features.size(); ++first) {
        // Stopping below first takes each pair once and no feature with itself; 16 features make
        // 120 pairs.
        for (qsizetype second = 0; second < first; ++second) {
            if (const auto point = crossing(features[first], features[second]))
                points.append(*point);
        }
    }
    return points;
}

/// The middle of the gap between the first feature and the next that does not touch it.
QList<QPointF> middleOfGap(const QList<Feature>& features)
{
    for (const Feature& other : features) {
        if (const QLineF gap = gapBetween(features.first(), other); gap.length() > 0)
            return {gap.center()};
    }
    return {};
}

QList<QPointF> candidates(const Editor& editor, const Click& click)
{
    const QPointF point = click.point;
    if (editor.snap == Snap::Grid)
        return {QPointF(std::round(point.x() / snapGridPitch), std::round(point.y() / snapGridPitch)) * snapGridPitch};
    if (editor.snap == Snap::Profile)
        return nearestOnProfile(editor.step, point);

    // A negative snap layer means that none is set, and the displayed layers are searched in
    // picking order.
    const QList<int> layers = editor.layers.snap < 0 ? pickingOrder(editor) : QList{editor.layers.snap};
    QList<Feature> near;
    // The list is sorted by distance, so the cut drops the farthest. It bounds the work of
    // crossings(), which grows with the square of the count.
    for (FeatureRef ref : featuresNear(editor, layers, {point, click.reach * snapReach}).mid(0, mostCrossed))
        near.append(editor.layers.shape(ref));
    if (near.isEmpty())
        return {};

    const Feature& nearest = near.first();
    switch (editor.snap) {
    case Snap::Centre:
        // A line offers both of its ends, and snapped() takes the nearer one.
        return {nearest.from, nearest.to};
    case Snap::Skeleton:
        return {nearestOnSkeleton(nearest, point)};
    case Snap::Edge:
        return {nearestOnEdge(nearest, point)};
    case Snap::Intersection:
        return crossings(near);
    case Snap::Middle:
        return {centreOf(nearest)};
    case Snap::Between:
        return middleOfGap(near);
    // A mode not handled here offers nothing, which leaves the click where it is.
    default:
        return {};
    }
}

} // namespace

QPointF snapped(const Editor& editor, const Click& click)
{
    const QList<QPointF> points = candidates(editor, click);
    // Happens when no feature is near, no two features cross or no gap is found.
    if (points.isEmpty())
        return click.point;
    // No limit on the distance applies here: the nearest grid or profile point is taken however
    // far it is from the click.
    return std::ranges::min(points, {}, [&](const QPointF& point) { return QLineF(point, click.point).length(); });
}

} // namespace host
