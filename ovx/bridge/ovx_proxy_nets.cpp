/*
 * Shows, highlights and selects nets and features in the editor of a step. Most entry points go
 * through inEditorOf, which turns the step's id into an editor number and runs the rest as a
 * lambda returning a status. Net highlights live in two sets, one for each kind of netlist, so
 * each can be cleared alone. Net layers are filled on demand by switchNetLayer, which leaves the
 * content to a filler given by its caller. The first failing call ends a request, and what was
 * done before it is not undone.
 */
#include "ovx/bridge/ovx_proxy_nets.h"

#include "host/gui.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_scopes.h"

#include <functional>

namespace {

// Ties the kind used for display to the netlist type used for data and to the highlight set that
// belongs to both.
struct NetKind {
    int kind;
    int netType;
    int set;
};

// Callers search this table by kind or by netType, so both columns must stay free of duplicates;
// the first match would win.
constexpr NetKind netKinds[] = {{EDT_NET_KIND_CAD, DML_NETLIST_CAD, 0}, {EDT_NET_KIND_CURRENT, DML_NETLIST_CURRENT, 1}};

// Hands on the number as the lookup left it, which may be -1 when the status was 0 all the same.
int inEditorOf(DID stpid, const std::function<int(int edtNum)>& work)
{
    int edtNum = -1;
    OVX_RETURN_IF_FAILED(edt__data_stpid2edt_num(stpid, &edtNum));
    return work(edtNum);
}

int ovx__proxy_get_net_points_shapes(DID stpid, int netType, int netNumber, dml_net_shapes_struc* shapes,
                                     QList<dml_net_point_struc>* points)
{
    // Net numbers count from 1 in this interface and from 0 in this call: net 5 is asked for as 4.
    return OVX_LOG_IF_FAILED(dml__net_all_points_shapes_buried(stpid, netType, netNumber - 1, shapes, points));
}

bool hasFeaturesOn(const dml_net_shapes_struc& net, DID layerId)
{
    // Both must hold for the same entry: a layer that is listed but not flagged does not count.
    return std::ranges::any_of(net.layers, [&](const auto& layer) { return layer.lyrid == layerId && layer.flag; });
}

int ovx__proxy_highlight_net_shapes(int edtNum, const dml_net_shapes_struc& net, int set)
{
    for (const dml_feature_struc& shape : net.shapes) {
        if (hasFeaturesOn(net, shape.lyrid))
            OVX_RETURN_IF_FAILED(edt__gdisp_fhl_add_ext(edtNum, shape, set));
    }
    // The width mode applies to the set as a whole, so it is set once after the loop, even when no
    // shape was added.
    return OVX_LOG_IF_FAILED(edt__bviewi_set_hl_width_mode(edtNum, set, EDT_HIGHLIGHT_SHAPES, /*pixels=*/2));
}

int ovx__proxy_highlight_net_points(int edtNum, const QList<dml_net_point_struc>& points, int sideMask, int set)
{
    for (const dml_net_point_struc& point : points) {
        // Bit n of the mask stands for side n: a mask of 2 takes only points with side 1, a mask
        // of 3 those with side 0 or 1, and 0 takes none.
        if (sideMask & (1 << point.side))
            OVX_RETURN_IF_FAILED(edt__gdisp_np_hl_add_ext(edtNum, point.feature, set));
    }
    return OVX_LOG_IF_FAILED(edt__bviewi_set_hl_width_mode(edtNum, set, EDT_HIGHLIGHT_POINTS, /*pixels=*/0));
}

int ovx__proxy_select_feature(int edtNum, const QString& layer, int index)
{
    DID lyrid = -1;
    OVX_RETURN_IF_FAILED(edt__lyr_name2id(edtNum, layer, &lyrid));
    OVX_REQUIRE(DML_IS_ENTITY(lyrid), OVX_ERR_REQUEST);
    // Asked first, so that a feature that does not exist does not bring its layer onto the board.
    bool selected = false;
    // This call counts features from 0, while the command below takes the number as given: feature
    // 7 is asked for as 6 here and selected as 7.
    OVX_RETURN_IF_FAILED(dml__f_is_selected(lyrid, index - 1, &selected));

    int displayNumber = -1;
    OVX_RETURN_IF_FAILED(edt__lyr_id2disp(edtNum, lyrid, &displayNumber));
    // Done before the return for a selected feature, so that one also ends up on a displayed
    // layer.
    if (displayNumber == -1)
        OVX_RETURN_IF_FAILED(edt__bviewi_set_lyr_displayed(edtNum, lyrid, true));
    if (selected)
        return 0;

    constexpr int select = 0;
    OVX_RETURN_IF_FAILED(edt__comm_name_set_params(
        edtNum, "sel_layer_feat",
        {{"layer", EDT_PARAM_TEXT, layer}, {"index", EDT_PARAM_INT, index}, {"operation", EDT_PARAM_OPTION, select}}));
    return OVX_LOG_IF_FAILED(edt__comm_name_exec(edtNum, "sel_layer_feat"));
}

int announceNetLayers(int edtNum)
{
    OVX_RETURN_IF_FAILED(edt__gdisp_refresh_all(edtNum));
    return OVX_LOG_IF_FAILED(edt__bviewi_refresh_user_layers(edtNum));
}

/// Fills an empty net layer, and may find that there is nothing to show.
using NetLayerFiller = std::function<int(DID netLayerId, bool* show)>;

// The filler runs only when the net layer is not on display. One that is displayed keeps its
// content and goes straight to the refresh.
int switchNetLayer(DID stpid, DID layerId, const NetLayerFiller& fill)
{
    return inEditorOf(stpid, [&](int edtNum) {
        DID netLayerId = -1;
        OVX_RETURN_IF_FAILED(edt__bviewi_get_net_lyrid(edtNum, layerId, &netLayerId));
        // A layer without a net layer is no error; there is simply nothing to switch.
        if (!(DML_IS_TYPE(netLayerId, DML_ENT_TYPE_LYR)))
            return 0;
        int displayNumber = -1;
        OVX_RETURN_IF_FAILED(edt__lyr_id2disp(edtNum, netLayerId, &displayNumber));

        // Stays in scope until the lambda ends, early returns included, so the filling and both
        // refreshes happen under it.
        const FlushingOff flushing;
        if (displayNumber == -1) {
            // True from the start, so a filler that ignores the flag has its layer shown.
            bool show = true;
            // Emptied first, so that features from an earlier filling do not mix with the new
            // ones.
            OVX_RETURN_IF_FAILED(dml__fglobal_delete(netLayerId));
            // With nothing to show, this returns the filler's 0 and skips the refresh, so the
            // caller sees success.
            if (const int status = fill(netLayerId, &show); status != 0 || !show)
                return status;
        }
        OVX_RETURN_IF_FAILED(edt__gdisp_net_lyr_refresh(edtNum, netLayerId));
        return announceNetLayers(edtNum);
    });
}

} // namespace

int ovx__proxy_display_net(DID stpid, int kind, int netNumber, bool highlightShapes, int sideMask,
                           edt_side_counts* counts, EBoardView::ZoomMode zoomMode, int* rrggbb)
{
    const NetKind* netKind = std::ranges::find(netKinds, kind, &NetKind::kind);
    // Refused before the editor is looked up, and without a log entry.
    if (netKind == std::end(netKinds))
        return OVX_ERR_REQUEST;
    const int set = netKind->set;

    return inEditorOf(stpid, [&](int edtNum) {
        if (rrggbb)
            OVX_RETURN_IF_FAILED(gui__x_plane2rrggbb(EDT_HIGHLIGHT_PLANES[set], rrggbb));
        // Removes the previous net of this kind; the highlights in the other set stay.
        OVX_RETURN_IF_FAILED(edt__gdisp_fhl_del_ext(edtNum, set));
        dml_net_shapes_struc shapes;
        QList<dml_net_point_struc> points;
        // Fetched before the view changes, so a failure here leaves the display and zoom as they
        // were, though the old highlights are already deleted.
        OVX_RETURN_IF_FAILED(ovx__proxy_get_net_points_shapes(stpid, netKind->netType, netNumber, &shapes, &points));

        const FlushingOff flushing;
        OVX_RETURN_IF_FAILED(edt__bviewi_display_net_points_shapes(edtNum, kind, netNumber, counts, zoomMode));
        // Shapes are optional, whereas points are always highlighted as far as the side mask
        // admits them.
        if (highlightShapes)
            OVX_RETURN_IF_FAILED(ovx__proxy_highlight_net_shapes(edtNum, shapes, set));
        OVX_RETURN_IF_FAILED(ovx__proxy_highlight_net_points(edtNum, points, sideMask, set));
        return OVX_LOG_IF_FAILED(edt__gdisp_refresh_all(edtNum));
    });
}

int ovx__proxy_clear_net_highlights(DID stpid, int netType)
{
    // Searched by netlist type here, not by kind as in ovx__proxy_display_net.
    const NetKind* netKind = std::ranges::find(netKinds, netType, &NetKind::netType);
    if (netKind == std::end(netKinds))
        return OVX_ERR_REQUEST;
    return inEditorOf(stpid, [&](int edtNum) {
        OVX_RETURN_IF_FAILED(edt__gdisp_fhl_del_ext(edtNum, netKind->set));
        const FlushingOff flushing;
        return OVX_LOG_IF_FAILED(edt__gdisp_refresh_all(edtNum));
    });
}

int ovx__proxy_clear_highlight(DID stpid)
{
    return inEditorOf(stpid,
                      [](int edtNum) { return OVX_LOG_IF_FAILED(edt__comm_name_exec(edtNum, "clear_highlight")); });
}

int ovx__proxy_select_features(DID stpid, const QString& layer1, int index1, const QString& layer2, int index2)
{
    return inEditorOf(stpid, [&](int edtNum) {
        // An empty second layer means the first one again: ("top", 3, "", 8) selects features 3
        // and 8 of "top".
        const std::pair<QString, int> features[] = {{layer1, index1}, {layer2.isEmpty() ? layer1 : layer2, index2}};
        for (const auto& [layer, index] : features) {
            // An unusable entry is skipped, not refused, so a caller can select a single feature
            // by giving a negative second index.
            if (edtNum >= 0 && !layer.isEmpty() && index >= 0)
                OVX_RETURN_IF_FAILED(ovx__proxy_select_feature(edtNum, layer, index));
        }
        return 0;
    });
}

int ovx__proxy_show_net_layer(DID stpid, DID layerId)
{
    // The profile goes in first and the layer's features are copied after it. A step without a
    // profile shows no net layer at all.
    return switchNetLayer(stpid, layerId, [&](DID netLayerId, bool* show) {
        dml_feature_struc profile;
        OVX_RETURN_IF_FAILED(dml__stp_prf2cont(stpid, &profile.surface));
        *show = !profile.surface.isEmpty();
        if (!*show)
            return 0;
        OVX_RETURN_IF_FAILED(edt__gdisp_net_lyr_add(netLayerId, profile));
        return OVX_LOG_IF_FAILED(dml__fglobal_copy(layerId, netLayerId));
    });
}

int ovx__proxy_add_net_layer_features(DID stpid, DID layerId, int netType, int netNumber)
{
    dml_net_shapes_struc net;
    QList<dml_net_point_struc> points;
    OVX_RETURN_IF_FAILED(ovx__proxy_get_net_points_shapes(stpid, netType, netNumber, &net, &points));
    // Leaves before the editor is touched when the net has nothing on this layer, so no empty net
    // layer appears.
    if (!hasFeaturesOn(net, layerId))
        return 0;

    return switchNetLayer(stpid, layerId, [&](DID netLayerId, bool*) {
        for (const dml_feature_struc& shape : net.shapes) {
            // The net's shapes span its layers, so those of the others are left out here.
            if (shape.lyrid == layerId)
                OVX_RETURN_IF_FAILED(edt__gdisp_net_lyr_add(netLayerId, shape));
        }
        return 0;
    });
}

int ovx__proxy_clear_net_layer(DID stpid, DID layerId)
{
    return inEditorOf(stpid, [&](int edtNum) {
        DID netLayerId = -1;
        OVX_RETURN_IF_FAILED(edt__bviewi_get_net_lyrid(edtNum, layerId, &netLayerId));
        const FlushingOff flushing;
        return OVX_LOG_IF_FAILED(edt__gdisp_net_lyr_clear(edtNum, netLayerId));
    });
}

int ovx__proxy_clear_net_layers(DID stpid)
{
    return inEditorOf(stpid, [](int edtNum) {
        const FlushingOff flushing;
        // Cleared before the announcement, so that the refreshed board and list of user layers
        // show the result.
        OVX_RETURN_IF_FAILED(edt__bviewi_clear_all_net_layers(edtNum));
        return announceNetLayers(edtNum);
    });
}
