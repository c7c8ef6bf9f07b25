#pragma once

// Distances on the board. A feature is a core (a point, a segment or a rectangle) grown by its radius.

#include "host/src/job/board.h"

#include <QLineF>

#include <optional>

namespace host {

QRectF rectAround(const QPointF& centre, const QSizeF& size);
/// The square that holds all points within reach of the centre.
QRect surroundings(const QPointF& centre, double reach);
/// The area in whole units, cut to what they can hold.
QRect toUnits(const QRectF& area);

Feature pointAt(const QPointF& point);
Feature rectangleOf(const QRect& bounds);
QPointF centreOf(const Feature& feature);

QPointF nearestOnSegment(const QLineF& segment, const QPointF& point);
QPointF nearestOnSkeleton(const Feature& feature, const QPointF& point);
/// The point may lie inside the feature.
QPointF nearestOnEdge(const Feature& feature, const QPointF& point);
/// Where the skeletons of two lines cross.
std::optional<QPointF> crossing(const Feature& a, const Feature& b);

/// The shortest stretch from the edge of one feature to the edge of the other; of no length when they touch.
QLineF gapBetween(const Feature& a, const Feature& b);
double distanceTo(const Feature& feature, const QPointF& point);
/// The narrowest copper from the hole's edge to the pad's; of no length when the hole breaks out.
QLineF annularRing(const Feature& hole, const Feature& pad);

} // namespace host
