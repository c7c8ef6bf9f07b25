#pragma once

// Footprints. Sizes are millimetres, and pins count anticlockwise from the upper left.

#include "tools/sample/design.h"

namespace sample {

QSize size(double width, double height);

/// Two pads, at the left and right end.
Package chip(const QString& name, double length, double width, double maskClearance);
Package smallOutline(int pins);
Package quadFlat(int pins, double body);
/// Through-hole pins in upright columns, counted along each row from the bottom up.
Package connector(const QString& name, int columns, int rows, double pitch, double pad, double hole);
/// One round pad or hole that is no component.
Package spot(const QString& name, Role role, double pad, double hole, double maskClearance);

} // namespace sample
