/*
 * Finds features and components through the spatial index of each layer and puts them into the
 * editor's selection. A click goes from selectAt() through pick() to featuresNear(), which ranks
 * the candidates, and the first to pass the filter wins; the mouse state may then widen it to a
 * net or a connected group. Both clicks and areas end in select(), the one place that changes the
 * selection, redraws it and reports the new count.
 */
#include "host/src/editor/selecting.h"

#include "host/src/editor/geometry.h"

namespace host {

namespace {

bool passesFilter(const Editor& editor, FeatureRef ref)
{
    const FeatureFilter& filter = editor.filter;
    const Feature feature = editor.layers.shape(ref);
    const Net* net = netOf(editor.step, feature);
    const bool isLine = feature.shape == Feature::Line;
    // The layer decides before the shape: on a component layer only the components switch counts,
    // and elsewhere whatever is not a line counts as a pad. A net filter rejects features without
    // a net.
    return (editor.layers.showsComponents(ref.layer) ? filter.components
                : isLine                             ? filter.lines
                                                     : filter.pads)
        && (filter.name.isEmpty() || nameOf(editor, ref).contains(filter.name, Qt::CaseInsensitive))
        && (filter.net.isEmpty() || (net && net->name.contains(filter.net, Qt::CaseInsensitive)));
}

/// The features of the layer that touch the first, directly or through others.
std::vector<FeatureRef> connectedTo(const Editor& editor, FeatureRef first)
{
    // The list is both the result and the queue: each feature found is later searched for
    // neighbours of its own. It grows during the loop, which is why the loop goes by index and not
    // by iterator.
    std::vector<FeatureRef> found{first};
    // Indices suffice, since the search never leaves the layer of the first feature.
    std::set<int> seen{first.index};
    for (size_t next = 0; next < found.size(); ++next) {
        const Feature feature = editor.layers.shape(found[next]);
        // The index narrows the search to what lies around the bounds; a gap of length 0 then
        // decides whether two features touch.
        editor.layers.index(first.layer).forEachIn(feature.bounds(), [&](int index) {
            const FeatureRef other{first.layer, index};
            if (!seen.contains(index) && gapBetween(feature, editor.layers.shape(other)).length() == 0) {
                seen.insert(index);
                found.push_back(other);
            }
        });
    }
    return found;
}

void select(Editor& editor, const std::vector<FeatureRef>& features, bool add, const QString& what = {})
{
    // Without add, the old selection goes even if there is nothing new, so a click on an empty
    // place deselects.
    if (!add)
        editor.selection.clear();
    editor.selection.insert(features.begin(), features.end());
    editor.redrawSelection();
    // Counts the whole selection, including what was there before an addition.
    const QString count = QString("%1 selected").arg(editor.selection.size());
    emit editor.message(what.isEmpty() ? count : what + ": " + count);
}

} // namespace

QList<FeatureRef> featuresNear(const Editor& editor, const QList<int>& layers, const Click& click)
{
    // The order of the tuple is the order of ranking: distance, place of the layer in the list,
    // then width plus height. The reference comes last and settles remaining ties, so equal clicks
    // give equal answers.
    std::vector<std::tuple<double, qsizetype, double, FeatureRef>> found;
    for (int layer : layers) {
        editor.layers.index(layer).forEachIn(surroundings(click.point, click.reach), [&](int index) {
            const Feature feature = editor.layers.shape({layer, index});
            const QSizeF size = feature.bounds().size();
            // The search area has corners farther away than the reach: with a reach of 10, a
            // corner of the square lies about 14 away.
            if (const double distance = distanceTo(feature, click.point); distance <= click.reach)
                found.emplace_back(distance, layers.indexOf(layer), size.width() + size.height(),
                                   FeatureRef{layer, index});
        });
    }
    std::ranges::sort(found);
    QList<FeatureRef> features;
    for (const auto& each : found)
        features.append(std::get<FeatureRef>(each));
    return features;
}

QList<int> pickingOrder(const Editor& editor)
{
    QList<int> layers = editor.layers.displayed();
    std::ranges::stable_sort(layers, {}, [&](int layer) {
        // False sorts before true, so the work layer comes first even if it shows components, then
        // the other feature layers, then the component layers. The stable sort keeps the display
        // order within each group.
        return std::pair(layer != editor.layers.work, editor.layers.showsComponents(layer));
    });
    return layers;
}

std::optional<FeatureRef> pick(const Editor& editor, const Click& click, const FeatureTest& test)
{
    const QList<FeatureRef> near = featuresNear(editor, pickingOrder(editor), click);
    const auto found = std::ranges::find_if(near, test);
    return found == near.end() ? std::nullopt : std::optional(*found);
}

QString nameOf(const Editor& editor, FeatureRef ref)
{
    return editor.layers.showsComponents(ref.layer) ? editor.step.components[ref.index].refdes
                                                    : editor.step.symbols.value(editor.layers.shape(ref).symbol);
}

void selectAt(Editor& editor, const Click& click, bool add)
{
    const bool wholeNet = editor.mouseState() == EBoardView::SelectCadNet;
    const bool connected = editor.mouseState() == EBoardView::SelectConnected;
    const auto picked = pick(editor, click, [&](FeatureRef ref) {
        // When a net or a connected group is wanted, components are passed over, so that the click
        // reaches the pad or line beneath them.
        return passesFilter(editor, ref) && !((wholeNet || connected) && editor.layers.showsComponents(ref.layer));
    });
    if (!picked)
        return select(editor, {}, add, "Nothing there");

    const Net* net = netOf(editor.step, editor.layers.shape(*picked));
    // The filter has only chosen the feature that was hit; the net's features are taken from the
    // netlist as they are.
    if (wholeNet && net)
        return select(editor, net->features, add, "Net " + net->name);
    if (wholeNet)
        return select(editor, {}, add, "That feature has no net");
    select(editor, connected ? connectedTo(editor, *picked) : std::vector{*picked}, add,
           QString("%1 on %2").arg(nameOf(editor, *picked), editor.layers[picked->layer].name));
}

void selectInside(Editor& editor, const QRect& area, bool add)
{
    std::vector<FeatureRef> inside;
    for (int layer : editor.layers.displayed()) {
        editor.layers.index(layer).forEachIn(area, [&](int index) {
            const FeatureRef ref{layer, index};
            // The index may offer features that merely reach into the area; only those whose
            // bounds lie wholly inside are taken.
            if (area.contains(editor.layers.shape(ref).bounds()) && passesFilter(editor, ref))
                inside.push_back(ref);
        });
    }
    select(editor, inside, add);
}

void selectAll(Editor& editor)
{
    // Going through selectInside() keeps undisplayed layers and filtered features out of the
    // selection.
    selectInside(editor, surroundings({}, std::numeric_limits<int>::max()), /*add=*/false);
}

} // namespace host
