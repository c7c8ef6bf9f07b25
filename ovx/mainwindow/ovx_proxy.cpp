// Initialisation, and the requests that the host makes of an open window.

#include "ovx/mainwindow/ovx_proxy.h"

#include "host/iol.h"
#include "ovx/mainwindow/ovx_registry.h"
#include "ovx/mainwindow/ovx_resview.h"

namespace {

// A step without a window is an error here.
int ovx__proxy_show_hide(DID stpid, void (Resview::*operation)())
{
    const int number = InstanceRegistry::instance().numberOf(stpid);
    return number < 0 ? OVX_ERR_REQUEST : ovx::withWindow(number, operation);
}

} // namespace

int ovx__proxy_init(save_job_cb saveJob, show_log_cb showLog)
{
    // The registry starts empty. A window that is still open keeps its entry, or it could never be closed.
    OVX_RETURN_IF_FAILED(dml__data_set_dzr_free_cb(ovx__proxy_dzr_free));
    // Registration stops at the first failure, and the callbacks set before it stay registered.
    // The caller's own two are stored last, so they are kept only when all the others were
    // accepted.
    OVX_RETURN_IF_FAILED(dml__data_set_dzr_val_cb(ovx__proxy_dzr_val));
    OVX_RETURN_IF_FAILED(dml__data_set_dzr_create_cb(ovx__proxy_dzr_create));
    OVX_RETURN_IF_FAILED(iol__pholan_set_dzr_read_cb(ovx__proxy_dzr_read));
    OVX_RETURN_IF_FAILED(iol__pholan_set_dzr_write_cb(ovx__proxy_dzr_write));
    OVX_RETURN_IF_FAILED(edt__gpage_set_open_ovx_cb(ovx__proxy_open_ovx));
    OVX_RETURN_IF_FAILED(edt__data_set_close_ovx_cb(ovx__proxy_close_ovx_from_edt));
    ovx__proxy_set_host_callbacks(saveJob, showLog);
    return 0;
}

int ovx__proxy_stpid2ovx_num(DID stpid, int* ovx_num_p)
{
    // A step without a window is no failure: the caller gets a negative number and status 0.
    OVX_REQUIRE(L_PTR(ovx_num_p), OVX_ERR_POINTER);
    *ovx_num_p = InstanceRegistry::instance().numberOf(stpid);
    return 0;
}

int ovx__proxy_step_name2ovx_num(DID job_id, const char* step_name, int* ovx_num_p)
{
    OVX_REQUIRE(L_PTR(step_name) && L_PTR(ovx_num_p), OVX_ERR_POINTER);
    *ovx_num_p = -1;
    // The number is already -1 at this point, so a lookup that fails or finds nothing leaves the
    // caller with "no window" and not with an old value.
    return ovx::statusOf([&] {
        DID libraryJobId = -1;
        OVX_RETURN_IF_FAILED(dml__data_lib_get_id(&libraryJobId));
        // Steps of the library job are not looked up; the answer stays -1, with success.
        if (job_id == libraryJobId)
            return 0;
        bool exists = false;
        DID stpid = -1;
        OVX_RETURN_IF_FAILED(dml__data_exists(DML_ENT_TYPE_STP, step_name, job_id, &exists, &stpid));
        // An unknown step name also succeeds with -1. Only a failed query gives an error status.
        return exists ? ovx__proxy_stpid2ovx_num(stpid, ovx_num_p) : 0;
    });
}

int ovx__proxy_show_ovx(DID stpid)
{
    return ovx__proxy_show_hide(stpid, &Resview::showWindow);
}

int ovx__proxy_hide_ovx(DID stpid)
{
    return ovx__proxy_show_hide(stpid, &Resview::hideWindow);
}

int ovx__proxy_ovx_reload_checklists(int ovx_num, const char* checklists)
{
    // Here -1 means that there is no window to reload, which counts as success. Any other number
    // is passed on to the window lookup.
    if (ovx_num == -1)
        return 0;
    return ovx::withWindow(ovx_num, [&](Resview& window) {
        edt__cres_reset_adaptive_zoom_session();
        window.reloadChecklists(checklists);
    });
}

int ovx__proxy_snap_popup_cb(DID stpid, int kind, int snapType)
{
    // Unlike showing and hiding, this treats a step without a window as success and does nothing.
    const int number = InstanceRegistry::instance().numberOf(stpid);
    return number < 0 ? 0 : ovx::withWindow(number, [&](Resview& window) { window.setSnapMode(kind, snapType); });
}
