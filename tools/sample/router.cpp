// A maze router. Tracks run between the nodes of a square grid, straight or at 45 degrees, and change layer at vias.

#include "host/src/lowlevel/failure.h"
#include "tools/sample/board.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>

namespace sample {

namespace {

constexpr int pitch = mm(0.4);
constexpr int clearance = mm(0.14);
constexpr int edgeClearance = mm(0.5);
constexpr int layerCount = copperLayers.size();

/// How the tracks of a kind of net are drawn.
struct Style {
    int width;
    int viaPad;
    int viaHole;
    // Signals run cheapest on the outer layers. Ground is drawn to the second layer and supply to
    // the third, at 10 a step against 22 or 26 elsewhere.
    std::array<int, layerCount> layerCost; ///< of a straight step
};

constexpr Style signalStyle{mm(0.15), mm(0.55), mm(0.3), {10, 12, 12, 10}};
constexpr Style groundStyle{mm(0.5), mm(0.6), mm(0.3), {26, 10, 22, 26}};
constexpr Style supplyStyle{mm(0.4), mm(0.6), mm(0.3), {26, 22, 10, 26}};
// Half of the widest via pad, 0.6 mm, which also covers half of the widest track, 0.5 mm. A wider
// style needs a larger value here, or the wide rooms leave too little distance.
constexpr int widestRadius = mm(0.3);
constexpr int mostAttempts = 30;
constexpr int viaCost = 70;
constexpr int turnCosts[] = {0, 6, 40}; ///< by eighths of a turn; sharper ones are not made

// The directions go round in eighths of a turn, so the odd ones are diagonal. The search relies on
// both for its turns and step costs.
constexpr int stepX[] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int stepY[] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int noDirection = -1;

/// Several times quicker than host::distanceTo, and asked a million times.
bool isWithin(int reach, QPoint point, const host::Feature& shape)
{
    if (shape.shape != host::Feature::Rectangle)
        return QLineF(point, host::nearestOnSkeleton(shape, point)).length() < reach + shape.width / 2;
    // A rectangle is held by its middle. An offset that stays within half a side counts as 0, so a
    // point inside the shape has distance 0.
    const QPoint offset = point - shape.from;
    return std::hypot(std::max(std::abs(offset.x()) - shape.width / 2, 0),
                      std::max(std::abs(offset.y()) - shape.height / 2, 0))
        < reach;
}

/// Which net may put the middle of something round where. It has the nodes and the points half way between them.
class Room {
public:
    // The reach is the radius of the round thing plus the distance it must keep, so that only its
    // middle needs a test.
    Room(QSize nodes, int reach)
        : mColumns(2 * nodes.width())
        , mRows(2 * nodes.height())
        , mReach(reach)
        , mOwners(mColumns * mRows, anyNet)
    {
    }

    /// Keeps other nets away from the shape; all of them for net -1.
    void claim(const host::Feature& shape, int net, int extraReach = 0)
    {
        constexpr int half = pitch / 2;
        const int reach = mReach + extraReach;
        const QRect area = shape.bounds().adjusted(-reach, -reach, reach, reach);
        for (int y = std::max(area.top() / half, 0); y <= std::min(area.bottom() / half, mRows - 1); ++y) {
            for (int x = std::max(area.left() / half, 0); x <= std::min(area.right() / half, mColumns - 1); ++x) {
                // A point goes from free to one net, and from there to nobody once a second net
                // claims it. It never goes back, so the order of the claims does not matter. The
                // distance is the costly test and comes last.
                short& owner = mOwners[y * mColumns + x];
                if (owner != net && owner != noNet && isWithin(reach, {x * half, y * half}, shape))
                    owner = short(owner == anyNet ? net : noNet);
            }
        }
    }

    // There is no range check: the caller must stay inside the grid. The net must be a real one,
    // since -1 would match the points that are closed to all.
    bool allows(int halfX, int halfY, int net) const
    {
        const short owner = mOwners[halfY * mColumns + halfX];
        return owner == anyNet || owner == net;
    }

private:
    static constexpr short anyNet = -2;
    // Has to stay -1, the number under which copper without a net makes its claim.
    static constexpr short noNet = -1;

    int mColumns;
    int mRows;
    int mReach;
    std::vector<short> mOwners;
};

struct Node {
    int x;
    int y;
    int layer; ///< among the copper layers

    // Nodes are counted from the board's origin. The router takes only the size of the profile, so
    // the grid fits a profile that begins there.
    QPoint place() const { return {x * pitch, y * pitch}; }
};

class Router {
public:
    explicit Router(Board& board);
    bool routeNet(int net, const Style& style);

private:
    /// How a search came to a node.
    struct Visit {
        // Tells which search wrote the entry. One from an earlier search counts as unvisited,
        // which saves clearing the whole array each time.
        int search = 0;
        int cost = 0;
        int previous = -1;
        int direction = noDirection;
        bool done = false;
    };

    void claim(int layer, const Artwork& copper);
    std::vector<Node> nodesOf(const host::NetPoint& point) const;
    std::vector<Node> search(const std::vector<Node>& starts, const std::vector<Node>& goals);
    bool allowsVia(Node node) const;
    void draw(const std::vector<Node>& path);
    // The layer changes fastest. With 101 columns and 4 layers, x 3, y 2, layer 1 gives (2 * 101 +
    // 3) * 4 + 1 = 821, and nodeAt() turns 821 back into the same node.
    int indexOf(Node node) const { return (node.y * mColumns + node.x) * layerCount + node.layer; }
    Node nodeAt(int index) const
    {
        return {index / layerCount % mColumns, index / layerCount / mColumns, index % layerCount};
    }

    // The rooms mirror the copper of this board from construction on. Copper added other than
    // through draw() would go unnoticed by later searches.
    Board& mBoard;
    // Stands before the column count and the rooms, as their initializers use it.
    const QSize mNodes;
    const int mColumns;
    // One for each layer. The wide ones serve power tracks and vias.
    std::vector<Room> mNarrow;
    std::vector<Room> mWide;
    Room mOffPads; ///< keeps vias out of their own net's pads too
    std::vector<Visit> mVisits;
    int mSearch = 0;
    int mNet = -1;
    Style mStyle = signalStyle;
};

Router::Router(Board& board)
    : mBoard(board)
    , mNodes(board.profile.boundingRect().size() / pitch + QSize(1, 1))
    , mColumns(mNodes.width())
    , mNarrow(layerCount, Room(mNodes, signalStyle.width / 2 + clearance))
    , mWide(layerCount, Room(mNodes, widestRadius + clearance))
    , mOffPads(mNodes, widestRadius + mm(0.08))
    , mVisits(mColumns * mNodes.height() * layerCount)
{
    // The fence along the profile also keeps every search inside the grid.
    for (int layer = 0; layer < layerCount; ++layer) {
        for (Room* room : {&mNarrow[layer], &mWide[layer]}) {
            // Starting from the last corner closes the outline. With the extra reach, the middle
            // of a signal track stays 0.075 + 0.14 + 0.5 = 0.715 mm from the edge, more than the
            // longest step of about 0.57 mm.
            for (QPoint previous = board.profile.last(); const QPoint corner : board.profile)
                room->claim(line(std::exchange(previous, corner), corner, 0), -1, edgeClearance);
            for (const Artwork& hole : board.layers[Drill]) {
                if (hole.role == Tooling)
                    room->claim(hole, -1, edgeClearance);
            }
        }
        for (const Artwork& pad : board.layers[copperLayers[layer]])
            claim(layer, pad);
    }
}

void Router::claim(int layer, const Artwork& copper)
{
    const int extraReach = copper.role == Fiducial ? mm(0.6) : 0;
    // Both rooms take each claim whatever the style of the net, because later nets of either kind
    // must keep away from it.
    mNarrow[layer].claim(copper, copper.net, extraReach);
    mWide[layer].claim(copper, copper.net, extraReach);
    // Tracks are left out so that a via may stand on a track of its own net. Those of other nets
    // are kept off by the wide rooms.
    if (copper.role != Track)
        mOffPads.claim(copper, -1);
}

std::vector<Node> Router::nodesOf(const host::NetPoint& point) const
{
    // Dividing a QPoint rounds to the nearest node. Tracks end at that node and not at the pad's
    // own middle, so pads should sit on the grid.
    const QPoint node = mBoard[point.feature].from / pitch;
    // A pad on one side can be reached on its own layer only. The subtraction needs the copper
    // layers to be numbered without gaps from Top.
    if (point.side == host::NetPoint::Top || point.side == host::NetPoint::Bottom)
        return {{node.x(), node.y(), point.feature.layer - Top}};
    std::vector<Node> nodes;
    for (int layer = 0; layer < layerCount; ++layer)
        nodes.push_back({node.x(), node.y(), layer});
    return nodes;
}

// Grows one connected tree, taking next the point nearest to those already in it. On failure the
// tracks drawn so far stay on the board, so the caller has to start again from an unrouted one. A
// net with fewer than two points succeeds without a search.
bool Router::routeNet(int net, const Style& style)
{
    mNet = net;
    mStyle = style;
    std::vector<std::vector<Node>> open;
    for (const host::NetPoint& point : mBoard.cadNets[net].points)
        open.push_back(nodesOf(point));

    std::vector<Node> connected;
    // All distances begin equal, so the first point of the net starts the tree. The list runs
    // parallel to the open points, and both must lose the same entry.
    std::vector<int> distances(open.size(), std::numeric_limits<int>::max());
    while (!open.empty()) {
        const auto nearest = std::ranges::min_element(distances) - distances.begin();
        const std::vector<Node> goals = open[nearest];
        open.erase(open.begin() + nearest);
        distances.erase(distances.begin() + nearest);
        for (std::size_t other = 0; other < open.size(); ++other)
            distances[other] = std::min(distances[other], stretch(open[other][0].place(), goals[0].place()).length);

        if (!connected.empty()) {
            const std::vector<Node> path = search(connected, goals);
            if (path.empty())
                return false;
            draw(path);
            // The whole path becomes a start for the next search, so a later branch can leave from
            // the middle of a track.
            connected.insert(connected.end(), path.begin(), path.end());
        }
        connected.insert(connected.end(), goals.begin(), goals.end());
    }
    return true;
}

bool Router::allowsVia(Node node) const
{
    // A via goes through the whole board, so one blocked layer is enough to forbid it.
    const auto allows = [&](const Room& room) { return room.allows(2 * node.x, 2 * node.y, mNet); };
    return allows(mOffPads) && std::ranges::all_of(mWide, allows);
}

/// A* from any start to any goal. The goals lie above each other.
std::vector<Node> Router::search(const std::vector<Node>& starts, const std::vector<Node>& goals)
{
    const Node goal = goals.front();
    std::priority_queue<qint64, std::vector<qint64>, std::greater<>> queue; // estimate above, node below
    ++mSearch;
    const auto reach = [&](Node node, int cost, int previous, int direction) {
        const int index = indexOf(node);
        Visit& visit = mVisits[index];
        // A finished node is not opened again, even for a lower cost. An unfinished one is queued
        // anew when it gets cheaper.
        if (visit.search == mSearch && (visit.done || visit.cost <= cost))
            return;
        visit = {mSearch, cost, previous, direction, false};
        // Somewhat too high, which gives up the very best path for a much shorter search.
        const int dx = std::abs(node.x - goal.x);
        const int dy = std::abs(node.y - goal.y);
        // For 10 columns and 4 rows this gives 12 * 10 + 5 * 4 = 140. Six straight and four
        // diagonal steps at the lowest layer cost take 60 + 56 = 116, before any turns.
        const int rest = 12 * std::max(dx, dy) + 5 * std::min(dx, dy);
        // With the estimate in the upper half, the smallest number is the most promising node.
        // Reading it back as an int leaves just the index.
        queue.push(qint64(cost + rest) << 32 | index);
    };
    for (const Node start : starts)
        reach(start, 0, -1, noDirection);

    while (!queue.empty()) {
        const int index = int(queue.top());
        queue.pop();
        // Drops the outdated entries of a node that was queued more than once.
        if (std::exchange(mVisits[index].done, true))
            continue;
        const Visit visit = mVisits[index];
        const Node node = nodeAt(index);
        // Several goals mean a pad on all layers, so arriving on any layer will do.
        if (node.x == goal.x && node.y == goal.y && (goals.size() > 1 || node.layer == goal.layer)) {
            std::vector<Node> path;
            // The path runs from the goal back to a start, whose previous index is -1. A start
            // that is itself the goal gives a path of one node, so an empty path always means
            // failure.
            for (int back = index; back >= 0; back = mVisits[back].previous)
                path.push_back(nodeAt(back));
            return path;
        }

        const Room& room = (mStyle.width == signalStyle.width ? mNarrow : mWide)[node.layer];
        for (int direction = 0; direction < 8; ++direction) {
            // Takes the shorter way round: from direction 7 to 0 the difference is 7, which gives
            // 4 - 3 = 1 eighth.
            const int turn =
                visit.direction == noDirection ? 0 : 4 - std::abs(4 - std::abs(direction - visit.direction));
            const Node next{node.x + stepX[direction], node.y + stepY[direction], node.layer};
            // The sum of two neighbouring nodes is the point half way between them in half steps.
            // Testing it keeps a step from cutting past foreign copper that both ends clear. The
            // turn is tested first, as it indexes the costs below.
            if (turn >= std::ssize(turnCosts) || !room.allows(node.x + next.x, node.y + next.y, mNet)
                || !room.allows(2 * next.x, 2 * next.y, mNet))
                continue;
            const int step = mStyle.layerCost[node.layer] * (direction % 2 ? 141 : 100) / 100;
            reach(next, visit.cost + step + turnCosts[turn], index, direction);
        }
        if (allowsVia(node)) {
            // The cost is the same however many layers are crossed. Having no direction afterwards
            // makes the first step on the new layer free of turn costs.
            for (int layer = 0; layer < layerCount; ++layer)
                reach({node.x, node.y, layer}, visit.cost + viaCost, index, noDirection);
        }
    }
    return {};
}

void Router::draw(const std::vector<Node>& path)
{
    const auto stepAfter = [&](std::size_t index) { return path[index + 1].place() - path[index].place(); };
    for (std::size_t first = 0, last = 1; last < path.size(); first = last++) {
        // Neighbours on different layers share one place, so the change is a via and no track.
        if (path[first].layer != path[last].layer) {
            Artwork via{disc(path[first].place(), mStyle.viaPad),
                        mStyle.viaPad == signalStyle.viaPad ? "via_signal" : "via_power", Via};
            via.net = mNet;
            mBoard.addPlatedHole(via, mStyle.viaHole);
            for (int layer = 0; layer < layerCount; ++layer)
                claim(layer, via);
            continue;
        }
        // Joins equal steps into one segment. Nodes (0,0), (1,0), (2,0), (3,1) give one track over
        // the first three and another for the last step. A layer change is a step of zero and ends
        // the run.
        while (last + 1 < path.size() && stepAfter(last) == stepAfter(first))
            ++last;
        const Artwork segment = track(path[first].place(), path[last].place(), mStyle.width, mNet);
        mBoard.add(copperLayers[path[first].layer], segment);
        claim(path[first].layer, segment);
    }
}

// Returns one of the three constants by reference. route() finds the first signal net by comparing
// addresses, which copies would break.
const Style& styleOf(const host::Net& net)
{
    return net.name == groundNet ? groundStyle : net.name.startsWith(supplyPrefix) ? supplyStyle : signalStyle;
}

} // namespace

int route(Board& board)
{
    // Power first, for its wide tracks need the room; then the short nets, which have the least choice.
    const auto urgency = [&](int net) {
        QRect extent;
        for (const host::NetPoint& point : board.cadNets[net].points)
            extent |= board[point.feature].bounds();
        // The negated width sorts wide styles first: ground, then supply, then signals. Nets of
        // one style follow by half the perimeter of their extent.
        return std::pair(-styleOf(board.cadNets[net]).width, extent.width() + extent.height());
    };
    std::vector<int> nets(board.cadNets.size());
    std::iota(nets.begin(), nets.end(), 0);
    std::ranges::stable_sort(nets, {}, urgency);

    // A net that finds itself walled in goes before the other signals in the next attempt.
    const auto firstSignal =
        std::ranges::find(nets, &signalStyle, [&](int net) { return &styleOf(board.cadNets[net]); });
    const Board unrouted = board;
    for (int attempt = 1;; ++attempt) {
        // Each attempt restores the bare board before the router reads it, so nothing of a failed
        // attempt remains.
        Router router(board = unrouted);
        // The predicate does the routing itself, net by net, and the search stops at the first net
        // that fails.
        const auto stuck =
            std::ranges::find_if_not(nets, [&](int net) { return router.routeNet(net, styleOf(board.cadNets[net])); });
        if (stuck == nets.end())
            return QOR_OK;
        // Power nets are not reordered, and a signal that already went first would gain nothing
        // from another attempt in the same order.
        if (stuck <= firstSignal || attempt == mostAttempts)
            return host::fail(QOR_ERR_UNAVAILABLE,
                              QString("The net %1 cannot be routed.").arg(board.cadNets[*stuck].name));
        // With signals A, B, C, D and C stuck, the next order is C, A, B, D. The elements move
        // inside the vector, so firstSignal stays valid.
        std::rotate(firstSignal, stuck, stuck + 1);
    }
}

} // namespace sample
