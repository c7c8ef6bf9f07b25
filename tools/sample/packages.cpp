/*
 * Derives the pads of each footprint from a few dimensions, centred on the origin so that a
 * placement can shift and turn them. The order in which pads are pushed is the pin order that the
 * net lists in design.cpp rely on.
 */
#include "tools/sample/packages.h"

namespace sample {

namespace {

/// The place of a pin in a row that is centred on 0.
double inRow(int index, int count, double pitch)
{
    // Four pins at a pitch of 2.54 lie at -3.81, -1.27, 1.27 and 3.81.
    return (index - (count - 1) / 2.0) * pitch;
}

} // namespace

QSize size(double width, double height)
{
    return {mm(width), mm(height)};
}

Package chip(const QString& name, double length, double width, double maskClearance)
{
    Package package{name, Land, size(length, width), mm(maskClearance), {}};
    for (const double x : {-length / 2, length / 2})
        package.pads.push_back({rectangle(at(x, 0), size(0.3 + length * 0.3, width + 0.1))});
    return package;
}

Package smallOutline(int pins)
{
    constexpr double pitch = 1.27;
    const int perSide = pins / 2;
    Package package{QString("SOIC-%1").arg(pins), Land, size(3.9, perSide * pitch), mm(0.075), {}};
    // The factor -1 mirrors both coordinates, so the left row runs downwards and the right row
    // upwards, which makes the count anticlockwise.
    for (const int side : {-1, 1}) {
        for (int pin = 0; pin < perSide; ++pin)
            package.pads.push_back({rectangle(side * at(2.8, inRow(pin, perSide, pitch)), size(1.5, 0.6))});
    }
    return package;
}

Package quadFlat(int pins, double body)
{
    const int perSide = pins / 4;
    // With pads 1.4 long, this starts them 0.1 outside the body and ends them 1.5 outside.
    const double reach = body / 2 + 0.8;
    Package package{QString("LQFP-%1").arg(pins), Land, size(body, body), mm(0.05), {}};
    for (const int side : {-1, 1}) {
        for (int pin = 0; pin < perSide; ++pin)
            package.pads.push_back({rectangle(side * at(reach, inRow(pin, perSide, 0.8)), size(1.4, 0.5))});
        for (int pin = 0; pin < perSide; ++pin)
            package.pads.push_back({rectangle(side * at(-inRow(pin, perSide, 0.8), reach), size(0.5, 1.4))});
    }
    return package;
}

Package connector(const QString& name, int columns, int rows, double pitch, double pad, double hole)
{
    Package package{name, Pin, size(columns * pitch, rows * pitch), mm(0.1), {}};
    for (int pin = 0; pin < columns * rows; ++pin) {
        // Rows fill from left to right; the square pad marks the first pin.
        const QPoint centre = at(inRow(pin % columns, columns, pitch), inRow(pin / columns, rows, pitch));
        package.pads.push_back({pin == 0 ? rectangle(centre, size(pad, pad)) : disc(centre, mm(pad)), mm(hole)});
    }
    return package;
}

Package spot(const QString& name, Role role, double pad, double hole, double maskClearance)
{
    // The empty size is invalid, which marks it as no component.
    return {name, role, {}, mm(maskClearance), {{disc({}, mm(pad)), mm(hole)}}};
}

} // namespace sample
