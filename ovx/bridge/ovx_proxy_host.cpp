/*
 * Passes requests on to the host and returns its status, after logging one that is not 0 in most
 * cases. Requests about a step or a job first find the editor or page number that the host's call
 * expects. Editor commands take two calls, one to set the parameters by command name and one to
 * execute it. Saving and the log go through two callbacks kept for the whole process.
 */
#include "ovx/bridge/ovx_proxy_host.h"

#include "host/edt.h"
#include "host/gui.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"

namespace {

save_job_cb saveJobCallback = nullptr;
show_log_cb showLogCallback = nullptr;

} // namespace

void ovx__proxy_set_host_callbacks(save_job_cb saveJob, show_log_cb showLog)
{
    saveJobCallback = saveJob;
    showLogCallback = showLog;
}

int ovx__proxy_save_job(DID job_id, int edt_num)
{
    // Starts at -1 so that a lookup which reports success without giving a page is still refused
    // below.
    int edt_page_num = -1;
    OVX_RETURN_IF_FAILED(edt__gpage_get_page_num(edt_num, &edt_page_num));
    OVX_REQUIRE(edt_page_num >= 0, OVX_ERR_REQUEST);
    // Without a callback the request counts as done and returns 0.
    return saveJobCallback ? OVX_LOG_IF_FAILED(saveJobCallback(edt_page_num, job_id)) : 0;
}

int ovx__proxy_show_log(int parent_page_num)
{
    OVX_REQUIRE(parent_page_num >= 0, OVX_ERR_REQUEST);
    return showLogCallback ? OVX_LOG_IF_FAILED(showLogCallback(parent_page_num, 0)) : 0;
}

int ovx__proxy_get_units(DID stpid, qor_units_enum* units)
{
    OVX_REQUIRE(L_PTR(units), OVX_ERR_REQUEST);
    *units = QOR_UNITS_MIL;
    // The units are already set to mil here, so a caller that ignores a failed lookup still reads
    // a defined value.
    int edt_num = -1;
    OVX_RETURN_IF_FAILED(edt__data_stpid2edt_num(stpid, &edt_num));
    OVX_REQUIRE(edt_num >= 0, OVX_ERR_REQUEST);
    return OVX_LOG_IF_FAILED(edt__data_get_units(edt_num, units));
}

int ovx__proxy_set_opaque_mode(int edt_num, bool opaque)
{
    OVX_RETURN_IF_FAILED(edt__comm_name_set_params(
        edt_num, "multi_layer_disp", {{"mode", EDT_PARAM_OPTION, int(opaque)}, {"show_board", EDT_PARAM_OPTION, 0}}));
    return OVX_LOG_IF_FAILED(edt__comm_name_exec(edt_num, "multi_layer_disp"));
}

int ovx__proxy_show_help(const QString& topic)
{
    return gui__util_help_show(topic);
}

int ovx__proxy_show_about()
{
    return zdk__ver_show_about_dialog(gui__qt_show_about_window);
}

int ovx__proxy_run_checklist(int edt_num, const QString& chklist, int area, const QString& nact)
{
    OVX_REQUIRE(ovx::checklistNameProblem(chklist).isEmpty(), OVX_ERR_REQUEST);
    // The close with mode=destroy must precede the open, and a failure of either ends the request
    // before anything runs. The name needs no quotes because the check above has refused commas
    // and equals signs.
    for (const char* line : {"chklist_close,chklist=%1,mode=destroy", "chklist_open,chklist=%1"})
        OVX_RETURN_IF_FAILED(ovx::sendCommand(QString(line).arg(chklist), OVX_ERR_REQUEST, edt_num));

    // An unknown area is not an error but means the whole board.
    if (area != EBoardView::RunOnArea && area != EBoardView::RunOnProfile)
        area = EBoardView::RunOnBoard;
    OVX_RETURN_IF_FAILED(edt__comm_name_set_params(edt_num, "chklist_run",
                                                   {{"chklist", EDT_PARAM_TEXT, chklist},
                                                    {"nact", EDT_PARAM_TEXT, nact.isEmpty() ? "a" : nact},
                                                    {"area", EDT_PARAM_OPTION, area}}));
    return OVX_LOG_IF_FAILED(edt__comm_name_exec(edt_num, "chklist_run"));
}

int ovx__proxy_get_chk_res_status(DID chkId, QList<int>* statuses)
{
    return OVX_LOG_IF_FAILED(dml__act_get_chk_res_status(chkId, statuses));
}

int ovx__proxy_get_chk_res_failures(DID chkId, QStringList* reasons)
{
    return OVX_LOG_IF_FAILED(dml__act_get_chk_res_failures(chkId, reasons));
}
