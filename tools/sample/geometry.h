#pragma once

#include "host/src/editor/geometry.h"

namespace sample {

/// Millimetres in internal units.
constexpr int mm(double millimetres)
{
    return qRound(millimetres * 1000) * QOR_PIXELS_PER_MICRON;
}

constexpr QPoint at(double x, double y)
{
    return {mm(x), mm(y)};
}

host::Feature disc(QPoint centre, int diameter);
host::Feature rectangle(QPoint centre, QSize size);
host::Feature line(QPoint from, QPoint to, int width);

/// A measured length and where it lies.
struct Stretch {
    int length = 0;
    QPoint from;
    QPoint to;
};

Stretch stretch(QPoint from, QPoint to);
/// The shortest way from the edge of one shape to the edge of another; of length 0 where they touch.
Stretch gap(const host::Feature& first, const host::Feature& second);

} // namespace sample
