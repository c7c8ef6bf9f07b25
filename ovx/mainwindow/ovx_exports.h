#ifndef OVX_EXPORTS_H
#define OVX_EXPORTS_H

// The functions that the module exports to its host, in C, so that a host written in C or C++ can include this alone.
// Every function returns a status, 0 for success, and none lets an exception out. Ids of the host's entities (jobs,
// steps, checklists, reports) are ints. A window is known by its step or by its instance number, which is -1 for
// none. Whatever has C linkage and the prefix ovx__proxy_ is exported: see ovx/exports.map.

#ifdef __cplusplus
class RepModel;
extern "C" {
#else
#include <stdbool.h>
typedef struct RepModel RepModel; // the host's report model, known to C code by its address only
#endif

struct limits_struc; // the host's rectangle of board coordinates

/// The host saves a job; the page is that of the step's editor.
typedef int (*save_job_cb)(int edt_page_num, int job_id);
/// The host shows its log over a page.
typedef int (*show_log_cb)(int parent_page_num, int);

/// What the mode of ovx__proxy_close_ovx asks for.
enum ovx_close_mode_enum {
    OVX_CLOSE_WITH_EDITOR = 0, ///< the step's editor is closed too
    OVX_CLOSE_TO_EDITOR = 1,   ///< the user goes on in the step's editor
};

/// Comes before all others. Either callback may be null.
int ovx__proxy_init(save_job_cb saveJob, show_log_cb showLog);

/// Opens the step's window, or raises the one it has. Success without a window means that the user knows why:
/// a box said so, or the loading was cancelled. A silent window loads its results and stays out of sight.
int ovx__proxy_open_ovx(int stpid, int* ovx_num_p, bool modal, int viewMode, bool silent, const char* tabName);
/// Opens the step's window without results, for editing a checklist.
int ovx__proxy_open_ovx_chked(int stpid, int* ovx_num_p, const char* chklist, bool modal, int viewMode);
int ovx__proxy_show_ovx(int stpid);
int ovx__proxy_hide_ovx(int stpid);

/// Asks the user.
int ovx__proxy_can_close_ovx(int ovx_num, int* canClose);
/// The mode is an ovx_close_mode_enum. The area is what the editor shows afterwards; null for the whole board.
int ovx__proxy_close_ovx(int ovx_num, int mode, struct limits_struc* area);
/// The step's editor is going away, and takes the window with it.
int ovx__proxy_close_ovx_from_edt(int stpid);

/// The names are separated by ";". No name stands for all.
int ovx__proxy_ovx_reload_checklists(int ovx_num, const char* checklists);
int ovx__proxy_generate_ovx_report(int ovx_num, const char* parametersFile, const char* outputDir);

int ovx__proxy_stpid2ovx_num(int stpid, int* ovx_num_p);
int ovx__proxy_step_name2ovx_num(int job_id, const char* step_name, int* ovx_num_p);

/// The step's report, which the host keeps as the entity dzrId.
int ovx__proxy_dzr_create(int stpid, const char* name, RepModel** report);
int ovx__proxy_dzr_read(int dzrId, const char* path, int stpid);
int ovx__proxy_dzr_write(int dzrId, const char* path);

int ovx__proxy_open_erf_viewer(int chkId, int actId, const char* erfName);

#ifdef __cplusplus
} // extern "C"
#endif

#endif
