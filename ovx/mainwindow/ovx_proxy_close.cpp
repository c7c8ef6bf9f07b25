// The ways in which a window ends.

#include "host/gui.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ovx/mainwindow/ovx_registry.h"
#include "ovx/mainwindow/ovx_resview.h"

namespace {

// The window is deactivated while it still exists, then destroyed, and its registry entry goes
// last. keepEditor tells the window whether the step's editor outlives it.
int dismissWindow(int ovx_num, bool keepEditor)
{
    return ovx::withWindow(ovx_num, [&](Resview& window) {
        window.deactivate(keepEditor);
        gui__qt_destroy(&window);
        InstanceRegistry::instance().release(ovx_num);
    });
}

/// Undoes what the window changed in the step's editor.
int restoreEditor(int edt_num, bool opaque)
{
    // The opaque mode is set again only if the closed window's entry had it; the other settings
    // are reset in either case. The first failure ends the sequence and leaves the later resets
    // undone.
    if (opaque)
        OVX_RETURN_IF_FAILED(ovx__proxy_set_opaque_mode(edt_num, true));
    OVX_RETURN_IF_FAILED(edt__gdi_mouse_state(edt_num, EBoardView::ZoomArea));
    OVX_RETURN_IF_FAILED(edt__gdisp_set_ov_display_mode(edt_num, false));
    OVX_RETURN_IF_FAILED(edt__gdisp_set_ov_draw_area_filter(edt_num, false));
    OVX_RETURN_IF_FAILED(edt__bviewi_undisplay_ref_lyrs(edt_num));
    return OVX_LOG_IF_FAILED(edt__bviewi_reset_curr_rlmid(edt_num));
}

int showEditor(int edt_num, const limits_struc* area)
{
    // The editor leaves its hidden mode before its page is shown and redrawn. The zoom comes last:
    // to the given area, or to the whole board when the area is null.
    OVX_RETURN_IF_FAILED(edt__gdisp_set_hidden_mode(edt_num, false));
    OVX_RETURN_IF_FAILED(edt__gpage_show(edt_num));
    OVX_RETURN_IF_FAILED(edt__gdisp_refresh_all(edt_num));
    return OVX_LOG_IF_FAILED(L_PTR(area) ? edt__gdisp_zoom_area(edt_num, area) : edt__gdisp_zoom_home(edt_num));
}

int ovx__proxy_close_worker(int ovx_num, int mode, const limits_struc* area)
{
    const ovx_inst_struc* ovx = InstanceRegistry::instance().entry(ovx_num);
    // A number without an entry has nothing to close, so this is success and no editor is touched.
    if (!OVX_VERIFY_QUIETLY(L_PTR(ovx)))
        return 0;
    const ovx_inst_struc closed = *ovx; // the entry itself is about to be released
    // If the window cannot be dismissed, the editor is neither restored nor closed.
    OVX_RETURN_IF_FAILED(dismissWindow(ovx_num, /*keepEditor=*/true));

    int edt_num = -1;
    // The registry entry is gone by now, so the step comes from the copy.
    OVX_RETURN_IF_FAILED(edt__data_stpid2edt_num(closed.stpid, &edt_num));
    OVX_RETURN_IF_FAILED(restoreEditor(edt_num, closed.opaque_mode));
    // The area matters only when the user goes on in the editor. The caller has already refused
    // modes other than the two known ones.
    return mode == OVX_CLOSE_TO_EDITOR ? showEditor(edt_num, area) : OVX_LOG_IF_FAILED(edt__data_close(edt_num));
}

} // namespace

int ovx__proxy_can_close_ovx(int ovx_num, int* canClose)
{
    OVX_REQUIRE(L_PTR(canClose), OVX_ERR_POINTER);
    const ovx_inst_struc* ovx = InstanceRegistry::instance().entry(ovx_num);
    const Resview* rv = ovx ? ovx->rv : nullptr;
    // An entry may exist without a window. Both cases fail, and canClose is left as it was.
    if (!OVX_VERIFY_QUIETLY(L_PTR(rv)))
        return OVX_ERR_REQUEST;
    return ovx::withWindow(ovx_num, [&](Resview& window) { *canClose = window.confirmClose(); });
}

int ovx__proxy_close_ovx(int ovx_num, int mode, limits_struc* area)
{
    if (mode != OVX_CLOSE_WITH_EDITOR && mode != OVX_CLOSE_TO_EDITOR) {
        ovx::logFailedCheck("mode != mode", __FILE__, __LINE__);
        return OVX_ERR_REQUEST;
    }
    return ovx::statusOf([&] { return OVX_LOG_IF_FAILED(ovx__proxy_close_worker(ovx_num, mode, area)); });
}

int ovx__proxy_close_ovx_from_edt(DID stpid)
{
    const int number = InstanceRegistry::instance().numberOf(stpid);
    // The editor is going away itself, so its settings are not restored. A step without a window
    // is success.
    return number < 0 ? 0 : dismissWindow(number, /*keepEditor=*/false);
}
