/*
 * Carries out the measuring clicks, one function for each kind of measurement, and keeps their
 * progress in the editor's ruler. A first click leaves a start point or a feature there; the click
 * that completes the measurement fills in the stretch. A ruler with a stretch is finished, and
 * measureAt clears it before it handles the next click. The ring measurement needs a single click.
 */
#include "host/src/editor/measuring.h"

#include "host/src/editor/geometry.h"

namespace host {

namespace {

QString distanceText(const Editor& editor)
{
    // The ruler must already have a stretch; callers set it just before.
    const QLineF stretch = *editor.ruler.stretch;
    return QString("%1 (dx %2, dy %3)")
        .arg(lengthText(stretch.length(), editor.units), lengthText(std::abs(stretch.dx()), editor.units),
             lengthText(std::abs(stretch.dy()), editor.units));
}

Ruler between(const Editor& editor, FeatureRef first, FeatureRef second)
{
    return {{}, {first, second}, gapBetween(editor.layers.shape(first), editor.layers.shape(second))};
}

/// The closest that the nets of the two features come on any displayed copper layer.
Ruler betweenNets(const Editor& editor, FeatureRef first, FeatureRef second)
{
    // The first feature must belong to a net, as the result of netOf is dereferenced below.
    // measureNets picks no others.
    const EditorLayers& layers = editor.layers;
    const int otherNet = layers.shape(second).net;
    // Starting from the picked pair ensures that there is a stretch even if the search finds
    // nothing closer, and gives the search its first limit.
    Ruler best = between(editor, first, second);
    for (const FeatureRef& ref : netOf(editor.step, layers.shape(first))->features) {
        if (!layers.isDisplayed(ref.layer) || layers[ref.layer].kind != LAYER_TYPE_COPPER)
            continue;
        // Anything closer than the best so far must touch the feature's box grown by that length.
        // The reach shrinks with each better find, so later searches cover less. Only the
        // feature's own layer is searched: gaps from layer to layer do not count.
        const double reach = best.stretch->length();
        const QRect around = toUnits(QRectF(layers.shape(ref).bounds()).adjusted(-reach, -reach, reach, reach));
        layers.index(ref.layer).forEachIn(around, [&](int index) {
            if (layers.shape({ref.layer, index}).net != otherNet)
                return;
            // Strictly less, so of equal gaps the first one found stays.
            if (const Ruler ruler = between(editor, ref, {ref.layer, index});
                ruler.stretch->length() < best.stretch->length())
                best = ruler;
        });
    }
    return best;
}

/// Moves the view onto a measured stretch that lies wholly or partly out of sight, at the same zoom where the stretch
/// fits.
void bringIntoView(Editor& editor, const QLineF& stretch)
{
    const QRectF visible = editor.visibleArea();
    // The visible area is a rectangle, so with both ends inside it the whole stretch is.
    if (visible.contains(stretch.p1()) && visible.contains(stretch.p2()))
        return;
    // Not quite to the edges, where the ends would be hard to see.
    constexpr double room = 0.9;
    // Normalized because the second end may lie left of or above the first, which would make the
    // sizes negative and pass the test below.
    const QRectF around = QRectF(stretch.p1(), stretch.p2()).normalized();
    if (around.width() <= room * visible.width() && around.height() <= room * visible.height()) {
        editor.centreOn(around.center());
    } else {
        // A tenth of the longer side goes on every side: a stretch of 1000 by 200 shows an area of
        // 1200 by 400. A stretch of no length does not get here, as it fits at the present zoom.
        const double margin = (1 - room) * std::max(around.width(), around.height());
        editor.showArea(around.adjusted(-margin, -margin, margin, margin));
    }
}

QString measurePoints(Editor& editor, const Click& click)
{
    Ruler& ruler = editor.ruler;
    const QPointF point = snapped(editor, click);
    if (!ruler.start) {
        ruler.start = point;
        return QString("From x %1, y %2. Click the second point.")
            .arg(lengthText(point.x(), editor.units), lengthText(point.y(), editor.units));
    }
    ruler.stretch = QLineF(*ruler.start, point);
    return "Distance between points: " + distanceText(editor);
}

QString measureFeatures(Editor& editor, const Click& click)
{
    Ruler& ruler = editor.ruler;
    // Leaves out the feature already picked, so a second click on the same spot can reach another
    // one there. A miss returns before the ruler changes, and the first pick stays.
    const auto picked = pick(editor, click, [&](FeatureRef ref) { return !ruler.features.contains(ref); });
    if (!picked)
        return "There is no feature to measure there.";
    if (ruler.features.isEmpty()) {
        ruler.features = {*picked};
        return QString("From %1. Click the second feature.").arg(nameOf(editor, *picked));
    }
    // The new ruler is complete before it replaces the one whose first feature it was made from.
    ruler = between(editor, ruler.features.first(), *picked);
    return "Distance between features: " + distanceText(editor);
}

QString measureNets(Editor& editor, const Click& click)
{
    Ruler& ruler = editor.ruler;
    const auto net = [&](FeatureRef ref) { return netOf(editor.step, editor.layers.shape(ref)); };
    const Net* first = ruler.features.isEmpty() ? nullptr : net(ruler.features.first());
    // Features without a net are passed over, and on the second click those of the first net too.
    // While first is null, the second comparison lets every net through.
    const auto picked = pick(editor, click, [&](FeatureRef ref) { return net(ref) && net(ref) != first; });
    if (!picked)
        return first ? "There is no other net there." : "There is no net there.";
    if (!first) {
        ruler.features = {*picked};
        return QString("From net %1. Click the second net.").arg(net(*picked)->name);
    }
    ruler = betweenNets(editor, ruler.features.first(), *picked);
    return QString("Distance between nets %1 and %2: %3").arg(first->name, net(*picked)->name, distanceText(editor));
}

QString measureAnnularRing(Editor& editor, const Click& click)
{
    const EditorLayers& layers = editor.layers;
    const auto pad = pick(editor, click, [&](FeatureRef ref) {
        return layers[ref.layer].kind == LAYER_TYPE_COPPER && layers.shape(ref).shape != Feature::Line;
    });
    if (!pad)
        return "There is no pad of a displayed copper layer there.";

    // The hole's layer need not be displayed.
    QList<int> drillLayers;
    // Runs over the step's own layers, so drills of reference layers are left out.
    for (int layer = 0; layer < std::ssize(editor.step.layers); ++layer) {
        if (layers[layer].kind == LAYER_TYPE_DRILL)
            drillLayers.append(layer);
    }
    const Feature copper = layers.shape(*pad);
    // Half the shorter side of the pad, so the search around its centre stays within its box.
    const double reach = std::min(copper.bounds().width(), copper.bounds().height()) / 2.0;
    const QList<FeatureRef> holes = featuresNear(editor, drillLayers, {copper.from, reach});
    if (holes.isEmpty())
        return "That pad has no hole.";
    // The features are listed pad first, but the stretch runs from the hole to the pad.
    editor.ruler = {{}, {*pad, holes.first()}, annularRing(layers.shape(holes.first()), copper)};
    return QString("Annular ring on %1: %2")
        .arg(layers[pad->layer].name, lengthText(editor.ruler.stretch->length(), editor.units));
}

} // namespace

void measureAt(Editor& editor, const Click& click)
{
    if (editor.ruler.stretch)
        editor.ruler = {};
    const EBoardView::MouseState state = editor.mouseState();
    // The four functions share one signature, so the choice is a plain function pointer. Any state
    // not named here counts as the annular ring, so callers must be in a measuring state.
    const auto measure = state == EBoardView::MeasurePoints ? measurePoints
        : state == EBoardView::MeasureContours              ? measureFeatures
        : state == EBoardView::MeasureNets                  ? measureNets
                                                            : measureAnnularRing;
    // Must run before the stretch is looked at: after a first click or a miss there is none, and
    // the view stays where it is.
    const QString text = measure(editor, click);
    // Features and nets may come closest anywhere on the board, in sight or not.
    if (editor.ruler.stretch)
        bringIntoView(editor, *editor.ruler.stretch);
    editor.redraw();
    emit editor.message(text);
}

} // namespace host
