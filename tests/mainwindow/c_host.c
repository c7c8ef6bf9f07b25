// A host written in C, which knows the module by its exported header alone.

#include "ovx/mainwindow/ovx_exports.h"

// Each exported function, held as a C host would hold it. A declaration that C cannot take fails the build.
struct CHostEntryPoints {
    int (*init)(save_job_cb, show_log_cb);
    int (*open_ovx)(int, int*, bool, int, bool, const char*);
    int (*open_ovx_chked)(int, int*, const char*, bool, int);
    int (*show_ovx)(int);
    int (*hide_ovx)(int);
    int (*can_close_ovx)(int, int*);
    int (*close_ovx)(int, int, struct limits_struc*);
    int (*close_ovx_from_edt)(int);
    int (*ovx_reload_checklists)(int, const char*);
    int (*generate_ovx_report)(int, const char*, const char*);
    int (*stpid2ovx_num)(int, int*);
    int (*step_name2ovx_num)(int, const char*, int*);
    int (*dzr_create)(int, const char*, RepModel**);
    int (*dzr_read)(int, const char*, int);
    int (*dzr_write)(int, const char*);
    int (*open_erf_viewer)(int, int, const char*);
};

static const struct CHostEntryPoints entryPoints = {
    ovx__proxy_init,
    ovx__proxy_open_ovx,
    ovx__proxy_open_ovx_chked,
    ovx__proxy_show_ovx,
    ovx__proxy_hide_ovx,
    ovx__proxy_can_close_ovx,
    ovx__proxy_close_ovx,
    ovx__proxy_close_ovx_from_edt,
    ovx__proxy_ovx_reload_checklists,
    ovx__proxy_generate_ovx_report,
    ovx__proxy_stpid2ovx_num,
    ovx__proxy_step_name2ovx_num,
    ovx__proxy_dzr_create,
    ovx__proxy_dzr_read,
    ovx__proxy_dzr_write,
    ovx__proxy_open_erf_viewer,
};

int cHostWindowOfStep(int stpid)
{
    int number = -2;
    const int status = entryPoints.stpid2ovx_num(stpid, &number);
    return status == 0 ? number : -status;
}
