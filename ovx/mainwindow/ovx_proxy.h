#pragma once

// The module as its host sees it. Every function returns a status, and none lets an exception out.
// A window is known by its step or by its instance number, which is -1 for none.

#include "host/edt.h"
#include "ovx/bridge/ovx_proxy_host.h"

enum ovx_close_mode_enum {
    OVX_CLOSE_WITH_EDITOR = 0, ///< the step's editor is closed too
    OVX_CLOSE_TO_EDITOR = 1,   ///< the user goes on in the step's editor
};

// Whatever has C linkage and this prefix is exported: see ovx/exports.map.
extern "C" {

/// Comes before all others. Either callback may be null.
int ovx__proxy_init(save_job_cb saveJob, show_log_cb showLog);

/// Opens the step's window, or raises the one it has. Success without a window means that the user knows why:
/// a box said so, or the loading was cancelled. A silent window loads its results and stays out of sight.
int ovx__proxy_open_ovx(DID stpid, int* ovx_num_p, bool modal, int viewMode, bool silent, const char* tabName);
/// Opens the step's window without results, for editing a checklist.
int ovx__proxy_open_ovx_chked(DID stpid, int* ovx_num_p, const char* chklist, bool modal, int viewMode);
int ovx__proxy_show_ovx(DID stpid);
int ovx__proxy_hide_ovx(DID stpid);

/// Asks the user.
int ovx__proxy_can_close_ovx(int ovx_num, int* canClose);
/// The area is what the editor shows afterwards; null for the whole board.
int ovx__proxy_close_ovx(int ovx_num, int mode, limits_struc* area);
/// The step's editor is going away, and takes the window with it.
int ovx__proxy_close_ovx_from_edt(DID stpid);

/// The names are separated by ";". No name stands for all.
int ovx__proxy_ovx_reload_checklists(int ovx_num, const char* checklists);
int ovx__proxy_generate_ovx_report(int ovx_num, const char* parametersFile, const char* outputDir);

int ovx__proxy_stpid2ovx_num(DID stpid, int* ovx_num_p);
int ovx__proxy_step_name2ovx_num(DID job_id, const char* step_name, int* ovx_num_p);

int ovx__proxy_dzr_create(DID stpid, const char* name, RepModel** report);
int ovx__proxy_dzr_read(DID dzrId, const char* path, DID stpid);
int ovx__proxy_dzr_write(DID dzrId, const char* path);

int ovx__proxy_open_erf_viewer(DID chkId, int actId, const char* erfName);

} // extern "C"

// Not exported

int ovx__proxy_dzr_free(DID dzrId);
/// Fails when the step's window works on another entity or model.
int ovx__proxy_dzr_val(DID dzrId);
int ovx__proxy_get_report(DID dzrid, RepModel** ovxReport);
/// Gives the step's window the checklists that the step has now.
int ovx__proxy_reload_list(DID stpid);
int ovx__proxy_snap_popup_cb(DID stpid, int kind, int snapType);
