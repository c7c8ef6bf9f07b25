/*
 * Builds the basic shapes, where a disc or rectangle has both ends at its centre, and measures
 * lengths rounded to whole internal units.
 */
#include "tools/sample/geometry.h"

using host::Feature;

namespace sample {

Feature disc(QPoint centre, int diameter)
{
    return {.from = centre, .to = centre, .width = diameter, .height = diameter};
}

Feature rectangle(QPoint centre, QSize size)
{
    return {.from = centre, .to = centre, .width = size.width(), .height = size.height(), .shape = Feature::Rectangle};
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
    const QLineF between = host::gapBetween(first, second);
    // A distance under half a unit rounds to 0, which pieces() in nets.cpp takes as touching.
    return {qRound(between.length()), between.p1().toPoint(), between.p2().toPoint()};
}

} // namespace sample
