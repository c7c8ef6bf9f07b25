/*
 * Turns placed parts into the features of a board: placeParts() moves each pad from package to
 * board coordinates and finds its net and component, and addPad() spreads it over copper, mask,
 * paste and drill layers. Features go through Board::add(), which also lists them under their net.
 * Nets, components and features refer to each other by index, so those lists may grow but must not
 * be reordered.
 */
#include "tools/sample/board.h"

#include <algorithm>

using host::Feature;
using host::FeatureRef;

namespace sample {

namespace {

constexpr int legendWidth = mm(0.15);

QString microns(int length)
{
    return QString::number(length / QOR_PIXELS_PER_MICRON);
}

Feature grown(Feature shape, int margin)
{
    shape.width += 2 * margin;
    shape.height += 2 * margin;
    return shape;
}

/// A shape of the package where the placement puts it. The bottom side is seen through the board.
Feature placed(Feature shape, const Placement& placement)
{
    // Turn, mirror and shift must keep this order, since the first two work around the package's
    // own centre. A pad at (2, 1) turned Across goes to (-1, 2), on the bottom to (1, 2), and with
    // the placement's centre at (10, 10) to (11, 12).
    if (placement.turn == Across) {
        shape.from = {-shape.from.y(), shape.from.x()};
        std::swap(shape.width, shape.height);
    }
    if (placement.side == LAYER_SIDE_BOTTOM)
        shape.from.rx() *= -1;
    shape.from += placement.centre;
    // Both ends become the same point, so a line cannot pass through here; addLegend() places its
    // ends one by one.
    shape.to = shape.from;
    return shape;
}

QString padstackName(const Package& package, const Pad& pad)
{
    // Sorting the sides gives pads of 0.3 by 1.2 mm and 1.2 by 0.3 mm the same name, smd_1200x300.
    const auto [narrow, wide] = std::minmax(pad.shape.width, pad.shape.height);
    if (package.role == Land)
        return QString("smd_%1x%2").arg(microns(wide), microns(narrow));
    if (package.role == Pin)
        return QString("%1_%2_%3")
            .arg(pad.shape.shape == Feature::Round ? "pin" : "pin1", microns(wide), microns(pad.hole));
    return QString("%1_%2").arg(package.name, microns(wide));
}

int netOf(Board& board, const QString& name)
{
    // A net is added at its first mention. The name - is not added, so it yields -1, which means
    // no net.
    if (name != "-" && board.findNet(name) < 0)
        board.cadNets.push_back({name, {}, {}});
    return board.findNet(name);
}

void addPad(Board& board, const Placement& placement, const Artwork& pad, int hole)
{
    const auto addOn = [&](LayerIndex layer, layer_side_enum side, int margin) {
        Artwork opening{grown(pad, margin), pad.padstack, pad.role};
        opening.net = -1;
        board.add(onSide(layer, side), opening);
    };
    // A hole opens the mask on both sides, a surface pad only on its own.
    for (const layer_side_enum side : {LAYER_SIDE_TOP, LAYER_SIDE_BOTTOM}) {
        if (hole > 0 || side == placement.side)
            addOn(MaskTop, side, placement.part.package.maskClearance);
    }
    if (pad.role == Land)
        addOn(PasteTop, placement.side, -mm(0.04));

    host::NetPoint point;
    if (pad.role == Tooling)
        board.add(Drill, pad);
    else if (hole > 0)
        point = {board.addPlatedHole(pad, hole), pad.role == Screw ? point.Tool : point.ThroughHole};
    else
        point = {board.add(onSide(Top, placement.side), pad),
                 placement.side == LAYER_SIDE_TOP ? point.Top : point.Bottom};
    if (pad.net >= 0)
        board.cadNets[pad.net].points.push_back(point);
}

/// Two strokes beside a chip; for a larger part the outline of its body and a dot at its first pin.
void addLegend(Board& board, const Placement& placement, int component)
{
    const Package& package = placement.part.package;
    const auto stroke = [&](QPoint from, QPoint to) {
        Artwork mark{line(placed(disc(from, 0), placement).from, placed(disc(to, 0), placement).from, legendWidth),
                     "legend", Legend};
        mark.component = component;
        board.add(onSide(SilkTop, placement.side), mark);
    };
    const int x = package.body.width() / 2;
    const int y = package.body.height() / 2;
    if (package.role == Land && package.pads.size() == 2) {
        // A body of 2.0 by 1.2 mm gets strokes from x = -0.5 to 0.5 at y = 0.9 and, through side =
        // -1, at y = -0.9.
        for (const int side : {-1, 1})
            stroke(side * QPoint(-x / 2, y + mm(0.3)), side * QPoint(x / 2, y + mm(0.3)));
        return;
    }
    const QPoint corner = QPoint(x, y) + (package.role == Land ? at(-0.2, -0.2) : QPoint());
    const QPoint mirrored(-corner.x(), corner.y());
    // With side = -1 the strokes are the edges at -y and +x, with side = 1 those at +y and -x.
    for (const int side : {-1, 1}) {
        stroke(side * corner, side * mirrored);
        stroke(side * mirrored, -side * corner);
    }
    if (package.role == Land)
        stroke(mirrored + at(0, -0.8), mirrored + at(0.8, 0));
}

int addComponent(Board& board, const Placement& placement)
{
    const Part& part = placement.part;
    // Without a body there is no component, and the pads carry -1.
    if (!part.package.body.isValid())
        return -1;
    const auto outlineOf = [&](QSize body) {
        return body.isValid() ? placed(rectangle({}, body), placement).bounds() : QRect();
    };
    board.components.push_back({placement.refdes, part.package.name, part.number, part.mpn, part.type, placement.side,
                                outlineOf(part.package.body), outlineOf(part.mpnBody)});
    const int component = int(board.components.size()) - 1;
    addLegend(board, placement, component);
    return component;
}

} // namespace

FeatureRef Board::add(int layer, const Artwork& artwork)
{
    const FeatureRef ref{layer, int(layers[layer].size())};
    layers[layer].push_back(artwork);
    if (artwork.net >= 0)
        cadNets[artwork.net].features.push_back(ref);
    return ref;
}

FeatureRef Board::addPlatedHole(const Artwork& pad, int diameter)
{
    Artwork hole = pad;
    hole.shape = Feature::Round;
    hole.width = hole.height = diameter;
    add(Drill, hole);
    for (const int layer : copperLayers)
        add(layer, pad);
    // add() has just put the pad last on Top, which holds only while copperLayers contains Top.
    return {Top, int(layers[Top].size()) - 1};
}

int Board::findNet(const QString& name) const
{
    const auto found = std::ranges::find(cadNets, name, &host::Net::name);
    return found == cadNets.end() ? -1 : int(found - cadNets.begin());
}

Artwork track(QPoint from, QPoint to, int width, int net)
{
    Artwork artwork{line(from, to, width), "track_" + microns(width), Track};
    artwork.net = net;
    return artwork;
}

Board placeParts(const std::vector<Placement>& placements)
{
    Board board;
    board.profile = outline();
    for (const Placement& placement : placements) {
        const Package& package = placement.part.package;
        const int component = addComponent(board, placement);
        // One name per pad in pad order, and missing ones count as -: GND VCC on three pads leaves
        // the third without a net. Names are parted by single spaces, as a double one would make a
        // net with an empty name.
        const QStringList nets = placement.nets.split(' ');
        for (int pin = 0; const Pad& pad : package.pads) {
            Artwork artwork{placed(pad.shape, placement), padstackName(package, pad), package.role};
            artwork.component = component;
            artwork.net = netOf(board, nets.value(pin++, "-"));
            addPad(board, placement, artwork, pad.hole);
        }
    }
    return board;
}

} // namespace sample
