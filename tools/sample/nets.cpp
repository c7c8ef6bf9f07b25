/*
 * Damages the routed copper on purpose and then works out what is still connected. The faults have
 * to be planted before the tracing, which looks at the geometry of the copper and uses its net
 * numbers just to name the result. Tracing groups touching conductors into pieces and turns each
 * piece into one current net.
 */
#include "tools/sample/board.h"
#include "tools/sample/sample.h"

#include <algorithm>
#include <map>

using host::FeatureRef;

namespace sample {

namespace {

/// The net's track on the top layer for which the measure is least.
Artwork& topTrack(Board& board, const QString& netName, const std::function<int(const Artwork&)>& measure)
{
    // Other copper rates the highest possible value, so it can win only if the net has no top
    // track. The layer must not be empty, as the result is dereferenced.
    const int net = board.findNet(netName);
    return *std::ranges::min_element(board.layers[Top], {}, [&](const Artwork& copper) {
        return copper.net == net && copper.role == Track ? measure(copper) : std::numeric_limits<int>::max();
    });
}

Artwork& longestTopTrack(Board& board, const QString& netName)
{
    return topTrack(board, netName, [](const Artwork& copper) { return -stretch(copper.from, copper.to).length; });
}

void plantShort(Board& board)
{
    const Artwork first = longestTopTrack(board, shortedNets[0]);
    const host::Feature middle = disc((first.from + first.to) / 2, 0);
    const Artwork second =
        topTrack(board, shortedNets[1], [&](const Artwork& copper) { return gap(middle, copper).length; });
    // The target is measured against a second track of width 0, so the stray track ends on its
    // centre line and overlaps it, instead of stopping at its edge.
    board.add(Top, track(middle.from, gap(middle, line(second.from, second.to, 0)).to, mm(0.1), first.net));
}

void plantBreak(Board& board)
{
    Artwork& whole = longestTopTrack(board, brokenNet);
    const QPoint middle = (whole.from + whole.to) / 2;
    const QPoint halfCut = (whole.to - whole.from) * (double(mm(0.25)) / stretch(whole.from, whole.to).length);
    // Made before `whole` is shortened, as it needs the old end. On a track from 0 to 10 mm, the
    // halves become 0 to 4.75 and 5.25 to 10. The add comes last because a growing vector may move
    // what `whole` refers to.
    const Artwork rest = track(middle + halfCut, whole.to, whole.width, whole.net);
    whole.to = middle - halfCut;
    board.add(Top, rest);
}

/// The copper and holes of all nets, in the pieces that hang together.
std::vector<std::vector<FeatureRef>> pieces(const Board& board)
{
    struct Conductor {
        FeatureRef ref;
        QRect bounds;
    };
    std::vector<Conductor> loose;
    for (const host::Net& net : board.cadNets) {
        for (const FeatureRef ref : net.features)
            loose.push_back({ref, board[ref].bounds()});
    }
    const auto touch = [&](const Conductor& a, const Conductor& b) {
        return (a.ref.layer == b.ref.layer || a.ref.layer == Drill || b.ref.layer == Drill)
            && a.bounds.intersects(b.bounds) && gap(board[a.ref], board[b.ref]).length == 0;
    };

    // The conductors before `end` have their piece, and those from `next` to `end` may still lead to more.
    std::vector<std::vector<FeatureRef>> found;
    Conductor* const last = loose.data() + loose.size();
    // Each swap brings a touching conductor into the queue and puts an untouched one, already
    // tested against `next`, in its place, so none is skipped. With A touching C and C touching D,
    // the order A B C D becomes A C B D, then A C D B, and B starts a new piece.
    for (Conductor *next = loose.data(), *end = next; next != last; ++next) {
        if (next == end) {
            found.emplace_back();
            ++end;
        }
        found.back().push_back(next->ref);
        for (Conductor* other = end; other != last; ++other) {
            if (touch(*next, *other))
                std::swap(*other, *end++);
        }
    }
    return found;
}

} // namespace

void plantFaults(Board& board)
{
    plantShort(board);
    plantBreak(board);
}

void traceCurrentNets(Board& board)
{
    for (host::Net& net : board.cadNets)
        std::ranges::sort(net.features);

    std::map<int, std::vector<host::Net>> byFirstCadNet;
    for (std::vector<FeatureRef>& piece : pieces(board)) {
        // The binary search below needs this order.
        std::ranges::sort(piece);
        host::Net current{{}, {}, piece};
        for (const host::Net& net : board.cadNets) {
            std::ranges::copy_if(net.points, std::back_inserter(current.points), [&](const host::NetPoint& point) {
                return std::ranges::binary_search(piece, point.feature);
            });
        }
        // Points were gathered in the order of the CAD nets, so a shorted piece is named after the
        // first of its nets that has a point in it. A second piece of the same net gets "~2" after
        // its name.
        const int cadNet = board[current.points.empty() ? piece.front() : current.points.front().feature].net;
        std::vector<host::Net>& namesakes = byFirstCadNet[cadNet];
        current.name = board.cadNets[cadNet].name + (namesakes.empty() ? "" : QString("~%1").arg(namesakes.size() + 1));
        namesakes.push_back(current);
    }
    for (const auto& [cadNet, nets] : byFirstCadNet)
        board.currentNets.insert(board.currentNets.end(), nets.begin(), nets.end());
}

} // namespace sample
