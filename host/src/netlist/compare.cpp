/*
 * Finds shorts and breaks by mapping each net of one netlist to the nets of the other, through the
 * features that carry its points. The mapping runs both ways: from current to CAD nets it yields
 * shorts, from CAD to current nets breaks, and a net with more than one counterpart becomes a
 * finding. A finding is first placed at the net's first point; with pin-pointing, a geometric
 * search over the features moves it to the contact or the gap. Nets are passed around as indices
 * into their netlist, and the step is only read.
 */
#include "host/src/netlist/compare.h"

#include "host/src/editor/geometry.h"

#include <optional>

namespace host {

namespace {

using FeaturePair = std::pair<FeatureRef, FeatureRef>;

/// For each net of one netlist, the nets of the other in which its points lie, ascending.
std::vector<QList<int>> counterparts(const Netlist& netlist, const Netlist& other)
{
    // Pairs of feature and net, sorted below so that a point's net is found by binary search.
    std::vector<std::pair<FeatureRef, int>> owners;
    for (int net = 0; net < std::ssize(other.nets); ++net) {
        for (const NetPoint& point : other.nets[net].points)
            owners.emplace_back(point.feature, net);
    }
    std::ranges::sort(owners);

    std::vector<QList<int>> found;
    for (const Net& net : netlist.nets) {
        // A net without counterparts still gets its empty list, because findings() takes the
        // position in the result as the net's index.
        QList<int>& nets = found.emplace_back();
        for (const NetPoint& point : net.points) {
            // Net 0 is the lowest possible, so the search lands on the feature's first entry. With
            // (F, 2) and (F, 5) stored, (F, 0) finds (F, 2). For a feature that is not stored it
            // lands on a later one or on the end, hence both checks below.
            const auto owner = std::ranges::lower_bound(owners, std::pair(point.feature, 0));
            if (owner != owners.end() && owner->first == point.feature && !nets.contains(owner->second))
                nets.append(owner->second);
        }
        std::ranges::sort(nets);
    }
    return found;
}

bool isHole(const Step& step, FeatureRef ref)
{
    return step.layers[ref.layer]->kind == LAYER_TYPE_DRILL;
}

QLineF gap(const Step& step, const FeaturePair& pair)
{
    return gapBetween(step.feature(pair.first), step.feature(pair.second));
}

/// Two features of a net that touch although their CAD nets differ. Of a hole and another feature, the hole is second.
std::optional<FeaturePair> findContact(const Step& step, std::vector<FeatureRef> features)
{
    const auto bounds = [&](FeatureRef ref) { return step.feature(ref).bounds(); };
    // Ordered by left edge, so that the inner loop can stop early. The reference breaks ties and
    // keeps the result the same from run to run.
    std::ranges::sort(features, {}, [&](FeatureRef ref) { return std::pair(bounds(ref).left(), ref); });
    for (auto a = features.begin(); a != features.end(); ++a) {
        // Later features start no further left, so the first one beyond the right edge of a ends
        // the search: if a reaches from 0 to 10, a feature starting at 11 cannot touch it, nor can
        // those after it.
        for (auto b = a + 1; b != features.end() && bounds(*b).left() <= bounds(*a).right(); ++b) {
            // Features meet on their own layer, or where exactly one of them is a hole, which can
            // touch features of other layers. Holes of two different drill layers are not
            // compared.
            const bool canMeet = a->layer == b->layer || isHole(step, *a) != isHole(step, *b);
            if (canMeet && step.feature(*a).net != step.feature(*b).net && gap(step, {*a, *b}).length() < 1)
                return isHole(step, *a) ? FeaturePair(*b, *a) : FeaturePair(*a, *b);
        }
    }
    return {};
}

/// The narrowest gap, on one layer, between the smallest piece of a broken net and its other pieces.
std::optional<FeaturePair> findBreak(const Step& step, const QList<int>& pieces)
{
    const auto featuresOf = [&](int piece) -> const auto&
    {
        return step.currentNetlist->nets[piece].features;
    };
    // The size is the number of features, and the first of equally small pieces wins. The list
    // must not be empty; findings() passes on only nets with two or more pieces.
    const int smallest = std::ranges::min(pieces, {}, [&](int piece) { return featuresOf(piece).size(); });
    std::optional<FeaturePair> nearest;
    double shortest = std::numeric_limits<double>::max();
    for (const int piece : pieces) {
        if (piece == smallest)
            continue;
        for (const FeatureRef& a : featuresOf(smallest)) {
            for (const FeatureRef& b : featuresOf(piece)) {
                // A pair on different layers gets the shortest length so far, which fails the
                // strict comparison. If the pieces share no layer, nothing is returned and the
                // finding stays at its net's point.
                const double length = a.layer == b.layer ? gap(step, {a, b}).length() : shortest;
                if (length < shortest) {
                    shortest = length;
                    nearest = {a, b};
                }
            }
        }
    }
    return nearest;
}

NetFinding findingAt(const Step& step, FeatureRef feature, meas_netlist_struc nets)
{
    // Both ends are the centre, so the place has no length until moveTo() replaces it.
    const QPoint centre = centreOf(step.feature(feature)).toPoint();
    return {std::move(nets), {feature}, {centre, centre}};
}

void moveTo(NetFinding& finding, const Step& step, const FeaturePair& pair)
{
    finding.features = {pair.first, pair.second};
    finding.place = gap(step, pair).toLine();
}

/// Texts count features from 1.
QString numberOf(FeatureRef ref)
{
    return QString::number(ref.index + 1);
}

QString contactText(const Step& step, const FeaturePair& contact)
{
    const auto [a, b] = contact;
    const QString layer = step.layers[a.layer]->name;
    // On different layers b is the hole, since findContact() puts it second. That is why b gets
    // the "(d)".
    if (a.layer != b.layer) {
        return QString("Shorted Features in Layers %1(f)and %2(d): %3(f), %4(d).")
            .arg(layer, step.layers[b.layer]->name, numberOf(a), numberOf(b));
    }
    return QString("Shorted %1 in Layer %2: %3, %4.")
        .arg(isHole(step, a) ? "Drills" : "Features", layer, numberOf(a), numberOf(b));
}

QString namesOf(const Netlist& netlist, const QList<int>& nets)
{
    QStringList names;
    for (const int net : nets)
        names.append(netlist.nets[net].name);
    return names.join(", ");
}

NetFinding shortOf(const Step& step, int currentNet, const QList<int>& cadNets, bool pinPoint)
{
    const Net& net = step.currentNetlist->nets[currentNet];
    const QString text = "Shorted Nets: " + namesOf(*step.cadNetlist, cadNets);
    // There is a first point, because a net without points has no counterparts and does not get
    // here.
    NetFinding finding = findingAt(step, net.points[0].feature, {MEAS_NETLIST_SHORT, cadNets, {currentNet}, text});
    if (const auto contact = pinPoint ? findContact(step, net.features) : std::nullopt) {
        moveTo(finding, step, *contact);
        finding.nets.text += '\n' + contactText(step, *contact);
    }
    return finding;
}

NetFinding breakOf(const Step& step, int cadNet, const QList<int>& pieces, bool pinPoint)
{
    const Net& net = step.cadNetlist->nets[cadNet];
    NetFinding finding =
        findingAt(step, net.points[0].feature, {MEAS_NETLIST_BROKEN, {cadNet}, pieces, "Broken Net " + net.name});
    // The first end belongs to the smallest piece, so the text names a feature of that piece. The
    // place keeps the whole line across the gap, although only this feature stays listed.
    if (const auto ends = pinPoint ? findBreak(step, pieces) : std::nullopt) {
        moveTo(finding, step, *ends);
        // Both ends are of one net, under which the result would be listed twice.
        finding.features.removeLast();
        finding.nets.text +=
            QString(" in Layer %1 Feature %2.").arg(step.layers[ends->first.layer]->name, numberOf(ends->first));
    }
    return finding;
}

/// A finding for each net that has more than one counterpart.
std::vector<NetFinding> findings(const Step& step, const std::vector<QList<int>>& counterparts,
                                 decltype(shortOf) describe, bool pinPoint)
{
    std::vector<NetFinding> found;
    for (int net = 0; net < std::ssize(counterparts); ++net) {
        // Counterparts {3} mean that the net agrees with the other netlist, {3, 5} that it is
        // shorted or broken. A net with none is passed over too.
        if (counterparts[net].size() > 1)
            found.push_back(describe(step, net, counterparts[net], pinPoint));
    }
    return found;
}

} // namespace

NetlistDifferences compareNetlists(const Step& step, bool pinPoint)
{
    return {findings(step, counterparts(*step.currentNetlist, *step.cadNetlist), shortOf, pinPoint),
            findings(step, counterparts(*step.cadNetlist, *step.currentNetlist), breakOf, pinPoint)};
}

std::vector<NetFinding> listCadNets(const Step& step)
{
    std::vector<NetFinding> found;
    found.reserve(step.cadNetlist->nets.size());
    for (int index = 0; index < std::ssize(step.cadNetlist->nets); ++index) {
        // A net without points has no feature at which it could be placed.
        if (const Net& net = step.cadNetlist->nets[index]; !net.points.empty())
            found.push_back(
                findingAt(step, net.points[0].feature, {MEAS_NETLIST_PLAIN, {index}, {}, "CAD Net " + net.name}));
    }
    return found;
}

QString compareReport(const Step& step, const NetlistDifferences& differences)
{
    QString report =
        QString("Netlist compare of step %1\n\nCAD nets: %2\nCurrent nets: %3\nShorts: %4\nBroken nets: %5\n")
            .arg(step.name, QString::number(step.cadNetlist->nets.size()),
                 QString::number(step.currentNetlist->nets.size()), QString::number(differences.shorts.size()),
                 QString::number(differences.breaks.size()));
    // A short lists the one current net that joins the CAD nets, a break all the current nets into
    // which the CAD net falls.
    for (const auto* found : {&differences.shorts, &differences.breaks}) {
        for (const NetFinding& finding : *found) {
            report += QString("\n%1\nCurrent nets: %2\n")
                          .arg(finding.nets.text, namesOf(*step.currentNetlist, finding.nets.cur_nets));
        }
    }
    return report;
}

} // namespace host
