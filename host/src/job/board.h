#pragma once

// What a step is made of. Coordinates and sizes are internal units, y upwards.

#include "host/edt.h"
#include "host/src/job/entity.h"

#include <QRect>

#include <vector>

namespace host {

// The limits of a job's files. Within them the size of any rectangle around features fits an int.
constexpr int maxCoordinate = 1'000'000'000;
constexpr int maxFeatureSize = 100'000'000;

struct Feature {
    enum Shape : quint8 {
        Round,     ///< a disc of `width` around `from`; on a drill layer, a hole
        Rectangle, ///< `width` by `height` around `from`
        Line,      ///< from `from` to `to`, `width` wide, with round ends
    };

    QPoint from;
    QPoint to; ///< equals `from` unless it is a line
    int width = 0;
    int height = 0;
    int symbol = 0;     ///< its padstack name: index into Step::symbols
    int net = -1;       ///< index into the CAD netlist
    int component = -1; ///< of a pin's pad: index into Step::components
    Shape shape = Round;

    QRect bounds() const
    {
        const int dx = width / 2;
        const int dy = shape == Rectangle ? height / 2 : dx;
        return QRect::span(from, to).adjusted(-dx, -dy, dx, dy);
    }
};

/// A feature's place: indexes into Step::layers and that layer's features.
struct FeatureRef {
    int layer = -1;
    int index = -1;

    auto operator<=>(const FeatureRef&) const = default;
};

struct Layer : Entity {
    static constexpr auto entityType = DML_ENT_TYPE_LYR;
    Layer(DID stepId, const QString& name)
        : Entity(entityType, stepId, name)
    {
    }

    layer_type_enum kind = LAYER_TYPE_COPPER;
    layer_side_enum side = LAYER_SIDE_NONE; ///< none for inner and drill layers
    std::vector<Feature> features;          ///< none on a component layer, which shows the components of its side
    std::unique_ptr<Layer> reference;       ///< the same layer of the reference revision; its features have no nets
};

struct Component {
    QString refdes;
    QString package;
    QString partNumber;
    QString mpn;
    QString type;
    layer_side_enum side = LAYER_SIDE_TOP;
    QRect body;    ///< the outline in the CAD library
    QRect mpnBody; ///< the outline of the manufacturer's part; null when not known
};

/// A pad or hole at which a net can be probed. Both netlists name the same points.
struct NetPoint {
    enum Side : quint8 { Top, Bottom, ThroughHole, Inner, Tool };

    FeatureRef feature;
    Side side = Top;
};

struct Net {
    QString name;
    std::vector<NetPoint> points;
    std::vector<FeatureRef> features; ///< all its copper and holes, those of the points too
};

constexpr auto cadNetlistName = "cad";
constexpr auto currentNetlistName = "current";

struct Netlist : Entity {
    static constexpr auto entityType = DML_ENT_TYPE_NET;
    Netlist(DID stepId, const QString& name)
        : Entity(entityType, stepId, name)
    {
    }

    std::vector<Net> nets;
};

} // namespace host
