/*
 * Measures a board and sorts the values into named groups. The artwork and parts become items that
 * remember their element; pairs of items or single ones are then measured into findings. Rules
 * decide which pairs count, and a reach or a range of values keeps out what is of no interest. The
 * group names are those of the actions that the sample's checklists run, so both must change
 * together.
 */
#include "tools/sample/survey.h"

#include <algorithm>
#include <set>

using host::Element;

namespace sample {

namespace {

// Roles are single bits, so that features() can pick several kinds with one mask. Tooling holes
// are not copper and stay out.
constexpr int allCopper = Land | Pin | Via | Track | Probe | Fiducial | Screw;
// An upper bound for gaps and lengths alike; anything above 100 mm is left out.
constexpr int unlimited = mm(100);

using Rule = bool (*)(const Item&, const Item&);

bool anywhere(const Item&, const Item&)
{
    return true;
}

bool sameLayer(const Item& a, const Item& b)
{
    return a.layer == b.layer;
}

bool sameSide(const Item& a, const Item& b)
{
    // Whatever is numbered after Top counts as the other side, inner copper included.
    return (a.layer <= Top) == (b.layer <= Top);
}

bool otherNet(const Item& a, const Item& b)
{
    // Items without a net are foreign to everything on their layer, even to each other, though
    // both carry -1.
    return a.layer == b.layer && (a.shape.net != b.shape.net || a.shape.net < 0);
}

bool sameNet(const Item& a, const Item& b)
{
    return a.layer == b.layer && a.shape.net == b.shape.net;
}

bool otherPart(const Item& a, const Item& b)
{
    return a.layer == b.layer && a.shape.component != b.shape.component;
}

Items edges(const Board& board)
{
    Items items;
    // Begins with the last corner so that the closing edge is included. The edges have no layer
    // and all share one empty element.
    for (QPoint previous = board.profile.last(); const QPoint corner : board.profile)
        items.push_back({line(std::exchange(previous, corner), corner, 0), -1, {}});
    return items;
}

/// The long sides of the board, on which it rides through the line.
Items rails(const Board& board)
{
    const QRect extent = board.profile.boundingRect();
    return {{line(extent.topLeft(), extent.topRight(), 0), -1, {}},
            {line(extent.bottomLeft(), extent.bottomRight(), 0), -1, {}}};
}

// The list is taken by value and returned, so the caller's own stays whole unless it is moved in.
// Only the list decides the template type, which lets a lambda turn into the std::function.
template <class List>
List where(List list, const std::function<bool(const typename List::value_type&)>& wanted)
{
    std::erase_if(list, std::not_fn(wanted));
    return list;
}

Findings within(Findings findings, int least, int most)
{
    // Both ends belong to the range, so 0 to 0 picks exactly the touching ones.
    return where(std::move(findings),
                 [=](const Finding& f) { return f.value.value >= least && f.value.value <= most; });
}

/// For each item the gap to its nearest neighbour within reach. Two that are nearest to each other give one value.
Findings gaps(const Items& items, const Items& neighbours, int reach, Rule rule)
{
    std::vector<QRect> bounds;
    for (const Item& neighbour : neighbours)
        bounds.push_back(neighbour.shape.bounds());
    // The same artwork can be in both lists, as when pads are compared with pads. Layer and index
    // tell that an item has met itself.
    const auto identity = [](const Item& item) { return std::pair(item.element.layer, item.element.index); };

    Findings findings;
    std::set<std::array<std::pair<qint16, int>, 2>> pairs;
    for (const Item& item : items) {
        const QRect area = item.shape.bounds().adjusted(-reach, -reach, reach, reach);
        // One more than the reach, so that a gap of exactly the reach still counts. If nothing
        // comes closer, there is no finding for the item.
        Stretch least{reach + 1, {}, {}};
        const Item* nearest = nullptr;
        for (const QRect* box = bounds.data(); const Item& neighbour : neighbours) {
            // The box test has to stay first: it also moves on to the next box, and behind another
            // condition it would be skipped at times and fall out of step with the neighbours.
            if (!area.intersects(*box++) || !rule(item, neighbour) || identity(item) == identity(neighbour))
                continue;
            if (const Stretch between = gap(item.shape, neighbour.shape); between.length < least.length) {
                least = between;
                nearest = &neighbour;
            }
        }
        // Looks for the pair the other way round. If A and B are nearest to each other, B adds
        // nothing. If C is nearest to B but B to A, both B with A and C with B are kept.
        if (nearest && !pairs.contains({identity(*nearest), identity(item)})) {
            pairs.insert({identity(item), identity(*nearest)});
            findings.push_back(finding(least, item, *nearest));
        }
    }
    return findings;
}

/// How far each outer shape stands out from the inner one that has the same middle.
Findings rims(const Items& outers, const Items& inners, Rule rule)
{
    Findings findings;
    for (const Item& outer : outers) {
        const QPoint middle = outer.shape.from;
        // The middles must agree exactly, and the first inner shape that fits is taken. An outer
        // shape without one gives no finding.
        const auto inner =
            std::ranges::find_if(inners, [&](const Item& i) { return i.shape.from == middle && rule(outer, i); });
        if (inner != inners.end()) {
            // Measured to the right of the middle, from the inner edge to the outer. A 0.55 mm pad
            // round a 0.3 mm hole gives 0.275 - 0.15 = 0.125 mm.
            const auto edge = [&](const Item& item) { return middle + QPoint(item.shape.width / 2, 0); };
            findings.push_back(finding(stretch(edge(*inner), edge(outer)), outer, *inner));
        }
    }
    return findings;
}

Findings each(const Items& items, Stretch (*measure)(const host::Feature&))
{
    Findings findings;
    for (const Item& item : items)
        findings.push_back(finding(measure(item.shape), item));
    return findings;
}

Stretch across(const host::Feature& shape, bool horizontally)
{
    const QPoint half = horizontally ? QPoint(shape.width / 2, 0) : QPoint(0, shape.height / 2);
    return stretch(shape.from - half, shape.from + half);
}

Stretch breadth(const host::Feature& shape)
{
    // The shorter side, taken through the middle. A square or a circle is measured horizontally.
    return across(shape, shape.width <= shape.height);
}

Stretch length(const host::Feature& shape)
{
    // A line counts from end point to end point, without the half width that sticks out at each
    // end.
    return shape.shape == host::Feature::Line ? stretch(shape.from, shape.to)
                                              : across(shape, shape.width > shape.height);
}

/// How far the manufacturer's part stands out from the outline that the board was designed with.
Findings overhangs(const Board& board)
{
    Findings findings;
    for (const Item& body : bodies(board)) {
        // The index of a body's element is its position among the components, as bodies() sets it.
        const host::Component& part = board.components[body.element.index];
        if (part.mpnBody.isNull())
            continue;
        const QPoint middle = part.body.center();
        const Stretch sideways = stretch({part.body.right(), middle.y()}, {part.mpnBody.right(), middle.y()});
        const Stretch upwards = stretch({middle.x(), part.body.bottom()}, {middle.x(), part.mpnBody.bottom()});
        // Only the right and bottom sides are compared, and the larger difference becomes the one
        // finding of the part.
        findings.push_back(finding(sideways.length >= upwards.length ? sideways : upwards, body));
    }
    return findings;
}

/// One item for each component, for what is the same on all its pins.
Items firstPins(const Items& pads)
{
    std::set<std::pair<int, int>> seen;
    // The predicate remembers what it has seen, and the first pad of each pair of layer and
    // component passes. A part with pads on both sides keeps one for each.
    return where(pads, [&](const Item& pad) { return seen.emplace(pad.layer, pad.shape.component).second; });
}

} // namespace

Items features(const Board& board, std::span<const int> layers, int roles)
{
    Items items;
    for (const int layer : layers) {
        for (int index = 0; index < std::ssize(board.layers[layer]); ++index) {
            // The element holds the layer and the position in it, so the board's artwork must keep
            // its order for as long as the findings are used.
            if (const Artwork& artwork = board.layers[layer][index]; artwork.role & roles)
                items.push_back({artwork, layer, {Element::Feature, qint16(layer), index}});
        }
    }
    return items;
}

Items bodies(const Board& board)
{
    Items items;
    // Counts along with the components, including those without a purchased part, so that the
    // index fits the board's list.
    for (int index = 0; const host::Component& part : board.components)
        items.push_back({host::rectangleOf(part.body), onSide(PartsTop, part.side), {Element::Component, -1, index++}});
    return items;
}

Finding finding(const Stretch& measured, const Item& first, const Item& second)
{
    // The finding takes its layer from the first item, so the order of the arguments matters:
    // rims() puts the outer shape there and gaps() the item whose neighbour was sought.
    return {first.layer, {measured.length, measured.from, measured.to, {first.element, second.element}}, {}};
}

Survey survey(const Board& board)
{
    const auto copper = [&](int roles) { return features(board, copperLayers, roles); };
    const auto on = [&](int layer, int roles) { return features(board, std::array{layer}, roles); };
    const auto onBothSides = [&](LayerIndex layer, int roles) {
        return features(board, std::array{int(layer), onSide(layer, LAYER_SIDE_BOTTOM)}, roles);
    };
    const Items tracks = copper(Track);
    const Items pads = copper(Land | Pin | Probe);
    const Items lands = copper(Land);
    const Items probes = copper(Probe);
    const Items fiducials = copper(Fiducial);
    const Items holes = on(Drill, Pin | Via | Screw | Tooling);
    const Items openings = onBothSides(MaskTop, Land | Pin | Probe);
    const Items paste = onBothSides(PasteTop, Land);
    const Items parts = bodies(board);
    const Items rim = edges(board);
    const Items undersideParts = where(parts, [](const Item& part) { return part.layer == PartsBottom; });
    // A chip is a part whose longer side is at most 3.2 mm.
    const Items chips = where(parts, [](const Item& part) { return length(part.shape).length <= mm(3.2); });
    // Measured once and shared out below: gaps of 0 are touching nets, those from 1 up are
    // spacings, so no gap is in both groups.
    const Findings trackGaps = gaps(tracks, tracks, mm(0.45), otherNet);

    return {
        {"copper_spacing",
         {{"pad_to_pad", "Pad to pad", "spacing", gaps(pads, pads, mm(0.6), otherNet)},
          {"pad_to_track", "Pad to track", "spacing", gaps(pads, tracks, mm(0.45), otherNet)},
          {"track_to_track", "Track to track", "spacing", within(trackGaps, 1, unlimited)},
          {"via_to_copper", "Via to copper", "spacing", gaps(copper(Via), copper(allCopper), mm(0.35), otherNet)},
          {"touching_nets", "Touching nets", "spacing", within(trackGaps, 0, 0)},
          {"copper_to_edge", "Copper to board edge", "spacing", gaps(copper(allCopper), rim, mm(2.5), anywhere)}}},
        {"hole_checks",
         {{"via_ring", "Via ring", "ring width", rims(on(Top, Via), holes, anywhere)},
          {"pin_ring", "Pin ring", "ring width", rims(onBothSides(Top, Pin), holes, anywhere)},
          {"hole_to_hole", "Hole to hole", "spacing", gaps(holes, holes, mm(1.2), anywhere)},
          {"hole_to_edge", "Hole to board edge", "spacing", gaps(holes, rim, mm(3), anywhere)},
          {"mounting_hole", "Mounting and tooling holes", "diameter", each(on(Drill, Screw | Tooling), breadth)}}},
        {"mask_and_legend",
         {{"mask_clearance", "Mask clearance", "clearance", rims(firstPins(openings), pads, sameSide)},
          {"mask_web", "Mask web", "width", gaps(openings, openings, mm(0.45), sameLayer)},
          {"legend_to_opening", "Legend to mask opening", "spacing",
           gaps(onBothSides(SilkTop, Legend), openings, mm(0.14), sameSide)}}},
        {"solder_joints",
         {{"via_to_land", "Via to land", "spacing", gaps(lands, copper(Via), mm(0.8), sameNet)},
          {"land_to_land", "Lands of different parts", "spacing", gaps(lands, lands, mm(1.4), otherPart)},
          {"paste_width", "Paste opening", "width", each(firstPins(paste), breadth)}}},
        {"part_spacing",
         {{"body_to_body", "Body to body", "spacing", gaps(parts, parts, mm(4), sameLayer)},
          {"body_to_hole", "Body to mounting hole", "spacing",
           gaps(parts, on(Drill, Screw | Tooling), mm(6), anywhere)},
          {"body_overhang", "Purchased part overhang", "overhang", overhangs(board)}}},
        {"test_access",
         {{"probe_to_probe", "Test point to test point", "spacing", gaps(probes, probes, mm(4), sameLayer)},
          {"probe_to_part", "Test point to part", "spacing", gaps(probes, parts, mm(8), sameSide)}}},
        {"line_setup",
         {{"part_to_rail", "Part to conveyor rail", "spacing", gaps(parts, rails(board), mm(11), anywhere)},
          {"part_to_pin", "Part to soldered pin", "spacing", gaps(undersideParts, copper(Pin), mm(9), sameSide)},
          {"fiducial_to_edge", "Fiducial to board edge", "spacing", gaps(fiducials, rim, unlimited, anywhere)}}},
        {"board_handling",
         {{"chip_to_edge", "Chip to board edge", "spacing", gaps(chips, rim, mm(10), anywhere)},
          {"chip_to_screw", "Chip near a screw", "spacing", gaps(chips, on(Drill, Screw), mm(7), anywhere)},
          {"long_part", "Long parts", "length", within(each(parts, length), mm(5), unlimited)}}},
        {"routing_survey",
         {{"long_track", "Long tracks", "length", within(each(tracks, length), mm(8), unlimited)},
          {"short_track", "Short tracks", "length", within(each(on(Top, Track), length), 0, mm(0.4))}}},
    };
}

} // namespace sample
