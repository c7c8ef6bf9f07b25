/*
 * Turns a step's layers into one list addressed by index, with a colour and a display flag for
 * each entry, and answers what is shown, in which order and in what shape. The constructor fills
 * the list once. The step must outlive it and keep its layers as they are, since entries point
 * into the step and its indexes serve for both lists. Searches go through index(), whose numbers
 * shape() turns back into geometry.
 */
#include "host/src/editor/editor_layers.h"

#include "host/src/editor/geometry.h"

namespace host {

namespace {

struct LayerColour {
    layer_type_enum kind;
    QRgb top;
    QRgb bottom;
};

constexpr LayerColour outerColours[] = {
    {LAYER_TYPE_COPPER, 0xe0913f, 0x4f94f2}, {LAYER_TYPE_MASK, 0x4fd08a, 0x2fb5ac},
    {LAYER_TYPE_PASTE, 0xb9c2cc, 0x9a94c8},  {LAYER_TYPE_SILK, 0xf4f1e6, 0xd9d39a},
    {LAYER_TYPE_DRILL, 0xc9d6dc, 0xc9d6dc},  {LAYER_TYPE_COMPONENT, 0xf0e6a8, 0xb8dcf5},
};
constexpr QRgb innerColours[] = {0xc77ddb, 0x9fc94f, 0xe0627c, 0x45c4d6, 0xd6c34a, 0x8a86ee};

/// Counts the inner and other layers that took the next colour in turn.
QColor colourOf(const Layer& layer, int& turn)
{
    const auto outer = std::ranges::find(outerColours, layer.kind, &LayerColour::kind);
    // Inner copper and kinds missing from the table take the next inner colour. The remainder
    // starts over after six, so the seventh such layer looks like the first.
    if (outer == std::end(outerColours) || (layer.kind == LAYER_TYPE_COPPER && layer.side == LAYER_SIDE_NONE))
        return innerColours[turn++ % std::size(innerColours)];
    return layer.side == LAYER_SIDE_BOTTOM ? outer->bottom : outer->top;
}

QColor referenceColour(const QColor& colour)
{
    // hue() is -1 for greys, hence the floor at 0. A hue of 300 becomes 450 % 360 = 90.
    return QColor::fromHsv((std::max(colour.hue(), 0) + 150) % 360, 170, 235).toRgb();
}

} // namespace

EditorLayers::EditorLayers(const Step& step)
    : mStep(step)
{
    int turn = 0;
    for (const auto& layer : step.layers) {
        const bool onTop = layer->side == LAYER_SIDE_TOP;
        // The first copper layer becomes the work layer. Its index is the list's size before the
        // push, which the display test below relies on. Without copper, work stays -1.
        if (work < 0 && layer->kind == LAYER_TYPE_COPPER)
            work = int(mLayers.size());
        const bool displayed = work == std::ssize(mLayers) || layer->kind == LAYER_TYPE_DRILL
            || (onTop && layer->kind == LAYER_TYPE_COMPONENT);
        mLayers.push_back({layer.get(), colourOf(*layer, turn), displayed});
    }
    // A second pass, so that references land behind the step's own layers and leave those indexes
    // alone. They start hidden.
    for (int layer = 0; layer < std::ssize(step.layers); ++layer) {
        if (const Layer* reference = step.layers[layer]->reference.get())
            mLayers.push_back({reference, referenceColour(colour(layer))});
    }
}

int EditorLayers::withId(DID id) const
{
    const auto found = std::ranges::find_if(mLayers, [&](const Entry& entry) { return entry.layer->id == id; });
    return found == mLayers.end() ? -1 : int(found - mLayers.begin());
}

int EditorLayers::referenceOf(int layer) const
{
    const Layer* reference = (*this)[layer].reference.get();
    return reference ? withId(reference->id) : -1;
}

int EditorLayers::componentsOf(layer_side_enum side) const
{
    const auto found = std::ranges::find_if(
        mStep.layers, [&](const auto& layer) { return layer->kind == LAYER_TYPE_COMPONENT && layer->side == side; });
    return found == mStep.layers.end() ? -1 : int(found - mStep.layers.begin());
}

void EditorLayers::setDisplayed(int layer, bool displayed)
{
    mLayers[layer].displayed = displayed;
    // Showing the layer again does not make it the work layer again.
    if (!displayed && layer == work)
        work = -1;
}

QList<int> EditorLayers::displayed() const
{
    QList<int> layers;
    for (int layer = 0; layer < std::ssize(mLayers); ++layer) {
        if (isDisplayed(layer))
            layers.append(layer);
    }
    return layers;
}

QList<int> EditorLayers::drawingOrder() const
{
    QList<int> layers = displayed();
    // False sorts before true, so components end up last, after drills, after the work layer; the
    // rest go from the highest index down. With 0 a component layer, 1 the work copper, 2 copper
    // and 3 a drill, the order is 2, 1, 3, 0.
    std::ranges::sort(layers, {}, [this](int layer) {
        const layer_type_enum kind = (*this)[layer].kind;
        return std::tuple(kind == LAYER_TYPE_COMPONENT, kind == LAYER_TYPE_DRILL, layer == work, -layer);
    });
    return layers;
}

QList<lyr_disp_info_struc> EditorLayers::displayRecords() const
{
    QList<lyr_disp_info_struc> records;
    for (int layer : displayed())
        records.append({idOf(layer), int(colour(layer).rgb() & RGB_MASK)});
    return records;
}

Feature EditorLayers::shape(FeatureRef ref) const
{
    const Layer& layer = (*this)[ref.layer];
    if (layer.kind != LAYER_TYPE_COMPONENT)
        return layer.features[ref.index];
    const Component& component = mStep.components[ref.index];
    const bool mpn = componentLook.mpnPackage && !component.mpnBody.isNull();
    Feature outline = rectangleOf(mpn ? component.mpnBody : component.body);
    outline.component = ref.index;
    return outline;
}

// The index is kept in the entry and never rebuilt. The reference stays valid because the list
// does not grow after construction.
const SpatialIndex& EditorLayers::index(int layer) const
{
    const Entry& entry = mLayers[layer];
    if (entry.index)
        return *entry.index;

    std::vector<SpatialIndex::Entry> things;
    if (entry.layer->kind == LAYER_TYPE_COMPONENT) {
        for (int index = 0; index < std::ssize(mStep.components); ++index) {
            // The box covers both outlines, so switching componentLook.mpnPackage needs no new
            // index. It may be larger than the outline that shape() returns.
            if (const Component& component = mStep.components[index]; component.side == entry.layer->side)
                things.push_back({component.body | component.mpnBody, index});
        }
    } else {
        things.reserve(entry.layer->features.size());
        for (const Feature& feature : entry.layer->features)
            things.push_back({feature.bounds(), int(things.size())});
    }
    return entry.index.emplace(things);
}

} // namespace host
