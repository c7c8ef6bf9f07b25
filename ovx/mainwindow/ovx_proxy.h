#pragma once

// The module as its host sees it: the exported functions, and those that the host reaches through the callbacks
// registered at initialisation.

#include "host/edt.h"
#include "ovx/bridge/ovx_proxy_host.h"
#include "ovx/mainwindow/ovx_exports.h"

// Not exported

int ovx__proxy_dzr_free(DID dzrId);
/// Fails when the step's window works on another entity or model.
int ovx__proxy_dzr_val(DID dzrId);
int ovx__proxy_get_report(DID dzrid, RepModel** ovxReport);
/// Gives the step's window the checklists that the step has now.
int ovx__proxy_reload_list(DID stpid);
int ovx__proxy_snap_popup_cb(DID stpid, int kind, int snapType);
