#pragma once

// One copy of the sample board while it is made.

#include "tools/sample/design.h"

#include <QPolygon>

namespace sample {

/// From top to bottom, as in the step.
enum LayerIndex {
    PartsTop,
    SilkTop,
    PasteTop,
    MaskTop,
    Top,
    Inner1,
    Inner2,
    Bottom,
    MaskBottom,
    PasteBottom,
    SilkBottom,
    PartsBottom,
    Drill,
    LayerCount,
};

constexpr std::array<int, 4> copperLayers{Top, Inner1, Inner2, Bottom};

/// A layer of the top side, or its counterpart on the bottom.
constexpr int onSide(LayerIndex topLayer, layer_side_enum side)
{
    return side == LAYER_SIDE_BOTTOM ? PartsBottom - topLayer : topLayer;
}

struct Artwork : host::Feature {
    QString padstack;
    Role role = Land;
};

struct Board {
    QPolygon profile;
    std::array<std::vector<Artwork>, LayerCount> layers;
    std::vector<host::Component> components;
    std::vector<host::Net> cadNets;
    std::vector<host::Net> currentNets;

    const Artwork& operator[](host::FeatureRef ref) const { return layers[ref.layer][ref.index]; }

    /// Copper and holes join their CAD net.
    host::FeatureRef add(int layer, const Artwork& artwork);
    /// Adds a plated hole with this pad on every copper layer. Returns the top pad.
    host::FeatureRef addPlatedHole(const Artwork& pad, int diameter);
    /// -1 when there is no such net.
    int findNet(const QString& name) const;
};

Artwork track(QPoint from, QPoint to, int width, int net);

/// The board with its parts, pads and legend, not yet routed.
Board placeParts(const std::vector<Placement>& placements);
/// Connects the points of every net, and returns a status.
int route(Board& board);
/// Joins sample::shortedNets with a stray track, and cuts a piece out of sample::brokenNet.
void plantFaults(Board& board);
/// Fills the current netlist with what the copper really connects.
void traceCurrentNets(Board& board);

} // namespace sample
