#pragma once

// Showing nets in a step's editor. Each function returns a status and leaves display flushing as it found it.
// Nets and features count from 1. A kind is an edt_net_kind_enum, a net type a dml_netlist_enum.

#include "host/edt.h"

/// Highlights a net in place of the last one of its kind. counts gets its points by side, and rrggbb, unless it is
/// null, the host's number for the colour of the highlight.
int ovx__proxy_display_net(DID stpid, int kind, int netNumber, bool highlightShapes, int sideMask,
                           edt_side_counts* counts, EBoardView::ZoomMode zoomMode, int* rrggbb);
int ovx__proxy_clear_net_highlights(DID stpid, int netType);
int ovx__proxy_clear_highlight(DID stpid);

/// A negative index selects nothing. Without a second layer, both features lie on the first.
int ovx__proxy_select_features(DID stpid, const QString& layer1, int index1, const QString& layer2, int index2);

// These two toggle a layer's net overlay, and fill it when it comes on.

/// With the profile and all the layer's features.
int ovx__proxy_show_net_layer(DID stpid, DID layerId);
/// With the net's features on the layer. Nothing happens when it has none there.
int ovx__proxy_add_net_layer_features(DID stpid, DID layerId, int netType, int netNumber);

int ovx__proxy_clear_net_layer(DID stpid, DID layerId);
int ovx__proxy_clear_net_layers(DID stpid);
