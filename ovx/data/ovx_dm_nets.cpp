// The data manager's operations on the step's two netlists.

#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_names.h"
#include "ovx/data/ovx_dm.h"

namespace {

// The id is a member of the data manager, passed by reference. The first successful lookup fills
// it in and later calls reuse it; -1 means not looked up yet.
int resolveNetlist(DID stepId, dml_netlist_enum type, DID& netlistId)
{
    if (netlistId == -1)
        OVX_RETURN_IF_FAILED(dml__net_key2netid(stepId, type, &netlistId));
    // Checked on each call, for a remembered id as well as for a new one.
    OVX_REQUIRE(DML_IS_TYPE(netlistId, DML_ENT_TYPE_NET), OVX_ERR_INTERNAL);
    return 0;
}

int netName(DID stepId, dml_netlist_enum type, DID& netlistId, int index, QString& name)
{
    OVX_RETURN_IF_FAILED(resolveNetlist(stepId, type, netlistId));
    return OVX_LOG_IF_FAILED(dml__net_get_name(netlistId, index, &name));
}

int send(const QString& line)
{
    return ovx::sendCommand(line, OVX_ERR_INTERNAL);
}

// Both sides name the same job and step and differ only in type. Job "a" and step "b" give
// "job1=a,step1=b,type1=cad,job2=a,step2=b,type2=cur_cad". Both values go into one arg call, so a
// "%2" inside the job name is not replaced.
QString bothNetlists(const QString& job, const QString& step)
{
    return QString("job1=%1,step1=%2,type1=cad,job2=%1,step2=%2,type2=cur_cad").arg(job, step);
}

// The common start of both operations below: it opens the page hidden and recalculates the CAD
// netlist at the top. The caller sends "netlist_page_close" when its own work is done.
int openPageOnCadNetlist(const QString& job, const QString& step)
{
    OVX_RETURN_IF_FAILED(send("netlist_page_open,set=yes," + bothNetlists(job, step) + ",mode=hidden"));
    return send(QString("netlist_recalc,job=%1,step=%2,type=cad,display=top").arg(job, step));
}

} // namespace

int OvxDataManager::cadNetName(int index, QString& name)
{
    return netName(getStepID(), DML_NETLIST_CAD, mCadNetlistId, index, name);
}

int OvxDataManager::curCadNetName(int index, QString& name)
{
    return netName(getStepID(), DML_NETLIST_CURRENT, mCurCadNetlistId, index, name);
}

int OvxDataManager::netNumber(const QString& name, int* index)
{
    OVX_RETURN_IF_FAILED(resolveNetlist(getStepID(), DML_NETLIST_CAD, mCadNetlistId));
    // The lookup writes to a local, so that the caller's index keeps its value after a failure.
    int found = -1;
    OVX_RETURN_IF_FAILED(dml__net_name2num(mCadNetlistId, &found, name));
    *index = found;
    return 0;
}

int OvxDataManager::isNetReportAction(bool* found) const
{
    *found = false;
    // Without a netlist checklist the count stays 0, the loop does not run, and the answer is a
    // successful "no".
    bool exists = false;
    DID chkId = -1;
    int count = 0;
    OVX_RETURN_IF_FAILED(dml__data_exists(DML_ENT_TYPE_CHK, netlistChecklistName, getStepID(), &exists, &chkId));
    if (exists)
        OVX_RETURN_IF_FAILED(dml__act_get_info(chkId, &count));
    for (int action = 0; action < count && !*found; ++action) {
        QString uid;
        OVX_RETURN_IF_FAILED(dml__act_get_uid(chkId, action, &uid));
        *found = uid == "Short Net Report" || uid == "Broken Net Report";
    }
    return 0;
}

int OvxDataManager::compareNetlists(bool pinPoint)
{
    QString job;
    QString step;
    OVX_RETURN_IF_FAILED(commandNames(job, step));
    OVX_RETURN_IF_FAILED(openPageOnCadNetlist(job, step));
    // The current netlist goes to the bottom, opposite the CAD netlist. Both are recalculated
    // before the comparison, which must not work on old nets.
    OVX_RETURN_IF_FAILED(send(QString("netlist_recalc,job=%1,step=%2,type=cur_cad,display=bottom").arg(job, step)));
    OVX_RETURN_IF_FAILED(
        send("netlist_compare," + bothNetlists(job, step) + ",display=no,pin_point=" + (pinPoint ? "yes" : "no")));
    return send("netlist_page_close");
}

int OvxDataManager::createCadNetsChecklist()
{
    QString job;
    QString step;
    DID chkId = -1;
    OVX_RETURN_IF_FAILED(commandNames(job, step));
    OVX_RETURN_IF_FAILED(openPageOnCadNetlist(job, step));
    // Needs only the CAD netlist, so the current one is not recalculated here.
    OVX_RETURN_IF_FAILED(dml__short_broken_create_all_cad_nets_checklist(getStepID(), &chkId));
    return send("netlist_page_close");
}
