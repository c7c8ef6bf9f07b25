// Opening a window on a step.

#include "host/gui.h"
#include "host/vwr.h"
#include "ovx/bridge/ovx_scopes.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ovx/mainwindow/ovx_registry.h"
#include "ovx/mainwindow/ovx_resview.h"

namespace {

constexpr ovx::Texts translated{"ovx_proxy"};
// Compared with the type that dml__act_get_type answers. A checklist of a different type is left
// out of the window's list.
constexpr int manufacturabilityChecklistType = 0;

// The two entry points fill this by designated initializers, so a field that one of them leaves
// out keeps the default given here. The strings are held as bare pointers and must stay alive
// until the opening has returned.
struct OpenRequest {
    DID stpid = -1;
    bool fromChecklistEditor = false;
    const char* chklist = "";
    bool modal = false;
    int viewMode = EBoardView::NormalView;
    bool silent = false;
    const char* tabName = "";
};

/// What a window starts from.
struct StepContent {
    qor_units_enum units = QOR_UNITS_MIL;
    QList<ChecklistSpec> checklists;
    bool revisionCompare = false;
};

// Appends to the list without clearing it, so callers pass an empty one. When a call fails midway,
// its status is returned and the list holds only the checklists handled so far, so it must not be
// used then.
int ovx__proxy_collect_checklists(DID stpid, int edt_num, QList<ChecklistSpec>* list, bool* revisionCompare)
{
    // Comes before the query below, so that checklists created here can be in its answer.
    OVX_RETURN_IF_FAILED(edt__chk_create_predefined(edt_num));
    QList<dml_chklist_struc> checklists;
    OVX_RETURN_IF_FAILED(dml__ovx_get_chklists(stpid, &checklists, revisionCompare));
    for (const auto& [name, id, count] : checklists) {
        bool temporary = false;
        OVX_RETURN_IF_FAILED(dml__act_is_temporary_for_edt(id, &temporary));
        // A temporary checklist is dropped unless it bears the netlist name. One with that name
        // still has to pass the type test below.
        if (temporary && name != netlistChecklistName)
            continue;
        int type = -1;
        OVX_RETURN_IF_FAILED(dml__act_get_type(id, &type));
        if (type != manufacturabilityChecklistType)
            continue;
        bool iterationCompare = false;
        OVX_RETURN_IF_FAILED(dml__act_is_ilc_chk(id, &iterationCompare));
        // An iteration compare checklist is listed like the others, but marked as not runnable.
        list->append({id, name, name, count, /*runnable=*/!iterationCompare});
    }
    return 0;
}

/// Takes the step's editor off the screen, or makes one that stays off it. A viewer of the host's is closed.
int takeOverEditor(DID stpid, int* edt_num)
{
    // Stays -1 for a step without a viewer, and then there is nothing to close.
    int viewerNum = -1;
    OVX_RETURN_IF_FAILED(vwr__proxy_stpid2vwr_num(stpid, &viewerNum));
    if (viewerNum != -1)
        OVX_RETURN_IF_FAILED(vwr__proxy_close_vwr(viewerNum));
    OVX_RETURN_IF_FAILED(edt__data_stpid2edt_num(stpid, edt_num));
    return OVX_LOG_IF_FAILED(*edt_num == -1 ? edt__gpage_show_stp(stpid, /*hidden=*/true, edt_num)
                                            : edt__gpage_hide(*edt_num));
}

/// Tells the user why there will be no window.
int decline(int edt_num, const QString& reason)
{
    // Answers 0 once the box was shown: declining is no failure. The caller of the opening learns
    // of it from the instance number, which is still -1.
    int page = -1;
    OVX_RETURN_IF_FAILED(edt__gpage_get_page_num(edt_num, &page));
    return OVX_LOG_IF_FAILED(gui__page_ok_msg_box(page, reason));
}

/// Makes the step's reference data the editor's current ones, if they are valid.
int useReferenceData(DID stpid, int edt_num, bool* valid)
{
    // Asked only after the checklist query has reported a revision compare, so missing reference
    // data are an error here, while invalid ones are a normal answer: status 0 with *valid false,
    // and the editor's current data left alone.
    bool exists = false;
    DID rlmId = -1;
    OVX_RETURN_IF_FAILED(dml__data_exists(DML_ENT_TYPE_RLM, "ilc_rlm", stpid, &exists, &rlmId));
    OVX_REQUIRE(exists, OVX_ERR_REQUEST);
    OVX_RETURN_IF_FAILED(dml__rlm_is_valid(rlmId, valid));
    return *valid ? OVX_LOG_IF_FAILED(edt__bviewi_set_curr_rlmid(edt_num, rlmId)) : 0;
}

Resview* createWindow(const OpenRequest& request, const StepContent& content)
{
    // The mode arrives from the host as a plain int. Only these two values are cast to the enum;
    // any other number opens the normal view.
    const bool known = request.viewMode == EBoardView::ReducedView || request.viewMode == EBoardView::ResultsOnlyView;
    auto* window = new Resview(
        request.stpid, content.checklists, known ? EBoardView::ViewMode(request.viewMode) : EBoardView::NormalView,
        content.revisionCompare, request.fromChecklistEditor, content.units, request.modal ? Qt::Dialog : Qt::Widget);
    window->setSilent(request.silent);
    return window;
}

int openWindow(const OpenRequest& request, const StepContent& content, int edt_num, int* ovx_num_p)
{
    InstanceRegistry& registry = InstanceRegistry::instance();
    Resview* window = createWindow(request, content);
    // Registered before open(): the host calls back for this window while it loads.
    const int number = registry.take(request.stpid, window);
    try {
        const WaitCursor cursor;
        window->open(request.tabName);
    } catch (...) {
        // The window has its registry entry by now, so it is closed before the exception travels
        // on to statusOf() in the entry point, which makes a status of it.
        window->closeWithoutAsking();
        throw;
    }
    // The user has cancelled the loading, or the host has closed the editor meanwhile.
    if (window->isClosed())
        return 0;
    *ovx_num_p = number;

    edt__cres_reset_adaptive_zoom_session();
    // Saved in the entry before the next call switches the mode off. In the other order the entry
    // would hold false whatever the editor had before.
    OVX_RETURN_IF_FAILED(edt__data_is_opaque_mode(edt_num, &registry.entry(number)->opaque_mode));
    OVX_RETURN_IF_FAILED(ovx__proxy_set_opaque_mode(edt_num, false));
    if (!request.silent)
        OVX_RETURN_IF_FAILED(edt__bviewi_init_zoom(edt_num));
    // Last, as the window may be closed while the editor shows a box.
    return request.fromChecklistEditor ? OVX_LOG_IF_FAILED(window->openChecklistEditor(request.chklist)) : 0;
}

// Status 0 does not promise a window: *ovx_num_p is still -1 when windows are off, when the
// opening was declined, or when the window was closed during loading. Only a number of 0 or more
// names an open one.
int ovx__proxy_open_worker(const OpenRequest& request, int* ovx_num_p)
{
    OVX_REQUIRE(L_PTR(ovx_num_p), OVX_ERR_POINTER);
    *ovx_num_p = -1;
    if (gui__x_windows_off())
        return 0;
    const InstanceRegistry& registry = InstanceRegistry::instance();
    *ovx_num_p = registry.numberOf(request.stpid);
    // A step has one window at most, so a second request just shows the first. Its view mode, tab
    // and other settings are not looked at.
    if (*ovx_num_p != -1)
        return ovx::withWindow(*ovx_num_p, &Resview::showWindow);
    // Tested before the editor is hidden or a viewer closed. With all 50 places taken, firstFree()
    // answers 50 and take() would throw, with the screen already changed.
    OVX_REQUIRE(!registry.isFull(), OVX_ERR_REQUEST);

    int edt_num = -1;
    OVX_RETURN_IF_FAILED(takeOverEditor(request.stpid, &edt_num));
    bool granted = false;
    QString message;
    OVX_RETURN_IF_FAILED(edt__gdisp_try_get_main_da_access(edt_num, &granted, &message));
    if (!granted)
        return decline(edt_num, message);

    StepContent content;
    OVX_RETURN_IF_FAILED(edt__data_get_units(edt_num, &content.units));
    // From the checklist editor the window starts with an empty list and without revision compare,
    // as StepContent's defaults say.
    if (!request.fromChecklistEditor) {
        OVX_RETURN_IF_FAILED(
            ovx__proxy_collect_checklists(request.stpid, edt_num, &content.checklists, &content.revisionCompare));
    }
    // Starts as true so that a step without revision compare, for which nothing is checked, passes
    // the test below.
    bool valid = true;
    if (content.revisionCompare)
        OVX_RETURN_IF_FAILED(useReferenceData(request.stpid, edt_num, &valid));
    if (!valid) {
        return decline(
            edt_num,
            translated(444, "Invalid reference data. Please delete iteration compare data and rerun checklists"));
    }
    return openWindow(request, content, edt_num, ovx_num_p);
}

} // namespace

int ovx__proxy_open_ovx(DID stpid, int* ovx_num_p, bool modal, int viewMode, bool silent, const char* tabName)
{
    const OpenRequest request{
        .stpid = stpid, .modal = modal, .viewMode = viewMode, .silent = silent, .tabName = tabName};
    return ovx::statusOf([&] { return ovx__proxy_open_worker(request, ovx_num_p); });
}

// Differs from the plain opening in two ways: no checklists are collected, and the checklist named
// by chklist is opened as the last step. silent keeps its default of false, so the zoom is set up
// as well.
int ovx__proxy_open_ovx_chked(DID stpid, int* ovx_num_p, const char* chklist, bool modal, int viewMode)
{
    const OpenRequest request{
        .stpid = stpid, .fromChecklistEditor = true, .chklist = chklist, .modal = modal, .viewMode = viewMode};
    return ovx::statusOf([&] { return ovx__proxy_open_worker(request, ovx_num_p); });
}

int ovx__proxy_reload_list(DID stpid)
{
    int edt_num = -1;
    OVX_RETURN_IF_FAILED(edt__data_stpid2edt_num(stpid, &edt_num));
    Resview* window = InstanceRegistry::instance().windowOf(stpid);
    if (edt_num < 0 || !window)
        return 0;
    // Collected into a fresh list and handed over only when all of it succeeded; after a failure
    // the window keeps the list that it had. The revision compare answer is not used here.
    QList<ChecklistSpec> checklists;
    bool revisionCompare = false;
    OVX_RETURN_IF_FAILED(ovx__proxy_collect_checklists(stpid, edt_num, &checklists, &revisionCompare));
    window->setChecklists(checklists);
    return 0;
}
