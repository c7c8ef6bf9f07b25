#pragma once

// What the sample board is built from: its outline, its parts and where they go.

#include "tools/sample/geometry.h"

#include <QPolygon>

namespace sample {

/// What a feature is there for, as bits that combine into a choice of roles.
enum Role {
    Land = 0x1, ///< of a surface-mount pin
    Pin = 0x2,  ///< a through-hole pin
    Via = 0x4,
    Track = 0x8,
    Probe = 0x10,
    Fiducial = 0x20,
    Screw = 0x40,
    Tooling = 0x80, ///< a hole without copper
    Legend = 0x100,
};

struct Pad {
    host::Feature shape; ///< around the middle of the package
    int hole = 0;
};

struct Package {
    QString name;
    Role role = Land;
    QSize body; ///< not valid for a hole or mark, which is no component
    int maskClearance = 0;
    std::vector<Pad> pads;
};

struct Part {
    Package package;
    QString type;
    QString number;
    QString mpn;
    QSize mpnBody; ///< not valid when it is not known
};

enum Turn { Along, Across }; ///< as drawn, or a quarter turn to the left

struct Placement {
    QString refdes;
    Part part;
    QPoint centre;
    Turn turn = Along;
    QString nets; ///< one for each pad, between blanks; "-" for none
    layer_side_enum side = LAYER_SIDE_TOP;
};

constexpr auto groundNet = "GND";
constexpr auto supplyPrefix = "/PWR/";

QPolygon outline();
std::vector<Placement> firstRevision();
std::vector<Placement> secondRevision();

} // namespace sample
