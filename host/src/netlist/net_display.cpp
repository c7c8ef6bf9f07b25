// The functions that highlight nets in an editor and fill its net layers.

#include "host/src/editor/editor.h"
#include "host/src/editor/geometry.h"
#include "host/src/netlist/nets.h"

using namespace host;

namespace {

// The index counts from 0, the message from 1. The pointer leads into the layer's own vector, so
// it holds only until features are added or removed there.
int findFeature(DID layerId, int index, const Feature** feature)
{
    Layer* layer = nullptr;
    HOST_TRY(findEntity(layerId, &layer));
    if (index < 0 || index >= std::ssize(layer->features))
        return fail(QOR_ERR_NOT_FOUND,
                    QString("There is no feature %1 on layer \"%2\".").arg(index + 1).arg(layer->name));
    *feature = &layer->features[index];
    return 0;
}

// The feature is copied, so the list keeps its shape even if the layer is changed later.
int append(std::vector<Feature>& features, const dml_feature_struc& record)
{
    const Feature* feature = nullptr;
    HOST_TRY(findFeature(record.lyrid, record.index, &feature));
    features.push_back(*feature);
    return 0;
}

int findHighlight(int edtNum, int set, NetHighlight** highlight)
{
    Editor* editor = nullptr;
    HOST_TRY(findEditor(edtNum, &editor));
    if (set < 0 || set >= std::ssize(editor->nets.highlights))
        return fail(QOR_ERR_ARGUMENT, QString("There is no highlight set %1.").arg(set));
    *highlight = &editor->nets.highlights[set];
    return 0;
}

// A negative index means that the layer is not among those of this editor, even if it exists
// elsewhere.
int findBoardLayer(int edtNum, DID layerId, Editor** editor, int* layer)
{
    HOST_TRY(findEditor(edtNum, editor));
    *layer = (*editor)->layers.withId(layerId);
    return *layer < 0 ? noEntity(layerId) : 0;
}

// The cast gives null for an entity of another kind as well as for a null from the lookup, so
// callers test only once.
NetLayer* netLayerOrNull(DID id)
{
    return dynamic_cast<NetLayer*>(Entity::find(id));
}

int findNetLayer(DID id, NetLayer** layer)
{
    *layer = netLayerOrNull(id);
    return *layer ? 0 : fail(QOR_ERR_ARGUMENT, QString("Entity %1 is no net layer.").arg(id));
}

// The net layer is looked up first, so a wrong id fails before the editor is touched. The redraw
// follows the change, to show its result.
int changeNetLayer(int edtNum, DID id, void (*change)(NetLayer&))
{
    NetLayer* layer = nullptr;
    HOST_TRY(findNetLayer(id, &layer));
    return withEditor(edtNum, [&](Editor& editor) {
        change(*layer);
        editor.redraw();
    });
}

// The flag is reset along with the contents, because isShown() goes by the flag and would count an
// empty layer as shown.
void takeOffAndClear(NetLayer& layer)
{
    layer.displayed = false;
    layer.clear();
}

} // namespace

// Margins do not count, as a width without shapes or points draws nothing.
bool NetDisplay::isShown() const
{
    return std::ranges::any_of(highlights, [](const auto& set) { return !set.shapes.empty() || !set.points.empty(); })
        || std::ranges::any_of(layers, [](const auto& entry) { return entry.second.displayed; });
}

QList<lyr_disp_info_struc> host::netLayerRecords(const Editor& editor)
{
    QList<lyr_disp_info_struc> records;
    // The map runs by ascending board index, and the place in this list serves edt__lyr_id2disp()
    // as the display number.
    for (const auto& [boardIndex, layer] : editor.nets.layers) {
        // QColor::rgb() sets the alpha byte, which the mask takes off again: red goes out as
        // 0x00ff0000 instead of 0xffff0000.
        if (layer.displayed)
            records.append({editor.layers.idOf(boardIndex), int(editor.layers.colour(boardIndex).rgb() & RGB_MASK)});
    }
    return records;
}

int edt__bviewi_display_net_points_shapes(int edtNum, int kind, int netNumber, edt_side_counts* counts,
                                          EBoardView::ZoomMode zoomMode)
{
    HOST_SEAM();
    constexpr double roomAround = 1.3;
    Editor* editor = nullptr;
    const Net* net = nullptr;
    HOST_TRY(findEditor(edtNum, &editor));
    // Net numbers count from 1 here, so number 1 is the net at index 0. A kind other than CAD
    // selects the current netlist.
    HOST_TRY(
        findNet(editor->step, kind == EDT_NET_KIND_CAD ? DML_NETLIST_CAD : DML_NETLIST_CURRENT, netNumber - 1, &net));

    *counts = {};
    for (const NetPoint& point : net->points)
        ++(*counts)[point.side];
    // Uniting a null rectangle with another gives the other, so the first feature sets the bounds.
    // For a net without features they stay null: the view is not moved, but the counts are still
    // delivered.
    QRect bounds;
    for (const FeatureRef& feature : net->features)
        bounds |= editor->step.feature(feature).bounds();
    // The factor applies to the full width and height about the centre, so a net of 1000 by 200 is
    // shown with 1300 by 260.
    if (!bounds.isNull())
        editor->moveTo(rectAround(QRectF(bounds).center(), QSizeF(bounds.size()) * roomAround), zoomMode);
    return 0;
}

int edt__gdisp_fhl_add_ext(int edtNum, const dml_feature_struc& feature, int set)
{
    HOST_SEAM();
    NetHighlight* highlight = nullptr;
    HOST_TRY(findHighlight(edtNum, set, &highlight));
    return append(highlight->shapes, feature);
}

int edt__gdisp_np_hl_add_ext(int edtNum, const dml_feature_struc& feature, int set)
{
    HOST_SEAM();
    NetHighlight* highlight = nullptr;
    HOST_TRY(findHighlight(edtNum, set, &highlight));
    return append(highlight->points, feature);
}

// The whole set is replaced by a fresh one, so its margins go back to 0 along with the shapes and
// points.
int edt__gdisp_fhl_del_ext(int edtNum, int set)
{
    HOST_SEAM();
    NetHighlight* highlight = nullptr;
    HOST_TRY(findHighlight(edtNum, set, &highlight));
    *highlight = {};
    return 0;
}

int edt__bviewi_set_hl_width_mode(int edtNum, int set, edt_highlight_enum what, int pixels)
{
    HOST_SEAM();
    NetHighlight* highlight = nullptr;
    HOST_TRY(findHighlight(edtNum, set, &highlight));
    // Stored in pixels and converted at drawing time, so that the margin looks the same at any
    // zoom.
    highlight->margins[what] = pixels;
    return 0;
}

int edt__lyr_name2id(int edtNum, const QString& name, DID* lyrid)
{
    HOST_SEAM();
    return withEditor(edtNum, [&](Editor& editor) {
        // A name that no layer bears gives -1, not an error.
        const auto layer = std::ranges::find(editor.step.layers, name, &Entity::name);
        *lyrid = layer == editor.step.layers.end() ? -1 : (*layer)->id;
    });
}

// The number counts from 0 among the displayed layers of the same sort, net layers apart from
// board layers. With net layers shown for boards 2 and 5, that of board 5 has number 1. A layer
// that is not displayed gives -1.
int edt__lyr_id2disp(int edtNum, DID lyrid, int* displayNumber)
{
    HOST_SEAM();
    const NetLayer* netLayer = netLayerOrNull(lyrid);
    return withEditor(edtNum, [&](Editor& editor) {
        const QList<lyr_disp_info_struc> displayed =
            netLayer ? netLayerRecords(editor) : editor.layers.displayRecords();
        // The records of net layers carry the id of their board layer, so a net layer's own id
        // would not be found.
        const DID boardId = netLayer ? editor.layers.idOf(netLayer->boardIndex) : lyrid;
        const auto found = std::ranges::find(displayed, boardId, &lyr_disp_info_struc::lyrid);
        *displayNumber = found == displayed.end() ? -1 : int(found - displayed.begin());
    });
}

int edt__bviewi_set_lyr_displayed(int edtNum, DID lyrid, bool displayed)
{
    HOST_SEAM();
    Editor* editor = nullptr;
    int layer = -1;
    HOST_TRY(findBoardLayer(edtNum, lyrid, &editor, &layer));
    editor->layers.setDisplayed(layer, displayed);
    editor->redrawLayers();
    return 0;
}

int dml__f_is_selected(DID lyrid, int index, bool* selected)
{
    HOST_SEAM();
    const Feature* feature = nullptr;
    HOST_TRY(findFeature(lyrid, index, &feature));
    // The layer exists, or findFeature() would have failed. If no editor has the step open, the
    // feature counts as not selected.
    const Editor* editor = editorOfStep(Entity::find(lyrid)->parent);
    *selected = editor && editor->selection.contains({editor->layers.withId(lyrid), index});
    return 0;
}

// The first call for a board layer creates its net layer, and later calls find the same one, since
// try_emplace() leaves an existing entry alone. Component layers have none and give -1.
int edt__bviewi_get_net_lyrid(int edtNum, DID lyrid, DID* netLyrid)
{
    HOST_SEAM();
    Editor* editor = nullptr;
    int index = -1;
    HOST_TRY(findBoardLayer(edtNum, lyrid, &editor, &index));
    const Layer& layer = editor->layers[index];
    *netLyrid =
        layer.kind == LAYER_TYPE_COMPONENT ? -1 : editor->nets.layers.try_emplace(index, layer, index).first->second.id;
    return 0;
}

int dml__fglobal_delete(DID lyrid)
{
    HOST_SEAM();
    NetLayer* layer = nullptr;
    // Accepts net layers only, so features of the job cannot be deleted this way.
    HOST_TRY(findNetLayer(lyrid, &layer));
    layer->clear();
    return 0;
}

int dml__fglobal_copy(DID fromLyrid, DID toLyrid)
{
    HOST_SEAM();
    Layer* from = nullptr;
    NetLayer* to = nullptr;
    HOST_TRY(findEntity(fromLyrid, &from));
    HOST_TRY(findNetLayer(toLyrid, &to));
    // Appended to what the net layer already holds. The source may be a board layer, but the
    // target must be a net layer.
    to->features.insert(to->features.end(), from->features.begin(), from->features.end());
    return 0;
}

int edt__gdisp_net_lyr_add(DID netLyrid, const dml_feature_struc& feature)
{
    HOST_SEAM();
    NetLayer* layer = nullptr;
    HOST_TRY(findNetLayer(netLyrid, &layer));
    // A record with a surface adds just its polygons, and its layer and index are not looked at.
    // Without a surface, it names a feature to copy.
    layer->surface += feature.surface;
    return feature.surface.isEmpty() ? append(layer->features, feature) : 0;
}

int edt__gdisp_net_lyr_refresh(int edtNum, DID netLyrid)
{
    HOST_SEAM();
    // Each call flips the display, so a second one takes the layer off again and keeps its
    // contents.
    return changeNetLayer(edtNum, netLyrid, [](NetLayer& layer) { layer.displayed = !layer.displayed; });
}

int edt__gdisp_net_lyr_clear(int edtNum, DID netLyrid)
{
    HOST_SEAM();
    return changeNetLayer(edtNum, netLyrid, takeOffAndClear);
}

int edt__bviewi_clear_all_net_layers(int edtNum)
{
    HOST_SEAM();
    return withEditor(edtNum, [](Editor& editor) {
        // The layers are emptied but stay in the map, so ids handed out earlier remain valid.
        for (auto& [boardIndex, layer] : editor.nets.layers)
            takeOffAndClear(layer);
    });
}

int edt__bviewi_refresh_user_layers(int edtNum)
{
    HOST_SEAM();
    return withEditor(edtNum, [](Editor& editor) { emit editor.netLayersChanged(); });
}
