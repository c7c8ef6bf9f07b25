// The callbacks through which the host keeps a step's report, and its request to generate one.
// The report entity owns the model; the step's window, while there is one, works on it.

#include "host/vwr.h"
#include "ovx/mainwindow/ovx_proxy.h"
#include "ovx/mainwindow/ovx_registry.h"
#include "ovx/mainwindow/ovx_resview.h"

namespace {

// The cast is unchecked, so the id must be known to be a DZR entity. Here ovx__proxy_get_report()
// tests that first. The reference leads into the host's table, so assigning through it changes the
// entity.
dml_dzr_holder_struc& holderOf(DID dzrid)
{
    return *static_cast<dml_dzr_holder_struc*>(dml_table[dzrid].data);
}

/// A step without a window is no failure.
template <class Operation>
int withWindowOf(DID stpid, Operation operation)
{
    const int number = InstanceRegistry::instance().numberOf(stpid);
    return number < 0 ? 0 : ovx::withWindow(number, operation);
}

} // namespace

// A null report with status 0 is a regular answer, for an entity that holds none, so callers test
// the pointer as well as the status.
int ovx__proxy_get_report(DID dzrid, RepModel** ovxReport)
{
    OVX_REQUIRE(DML_IS_TYPE(dzrid, DML_ENT_TYPE_DZR), OVX_ERR_REQUEST);
    OVX_REQUIRE(L_PTR(ovxReport), OVX_ERR_REQUEST);
    *ovxReport = holderOf(dzrid).report;
    return 0;
}

// Without a window for the step the status is 0 and *report is not written, so the caller's own
// initial value stands.
int ovx__proxy_dzr_create(DID stpid, const char* /*name*/, RepModel** report)
{
    OVX_REQUIRE(stpid != -1, OVX_ERR_REQUEST);
    OVX_REQUIRE(L_PTR(report), OVX_ERR_REQUEST);
    return withWindowOf(stpid, [&](Resview& window) { *report = window.report(); });
}

int ovx__proxy_dzr_read(DID dzrId, const char* path, DID stpid)
{
    return withWindowOf(stpid, [&](Resview& window) { window.readReport(dzrId, path); });
}

int ovx__proxy_dzr_write(DID dzrId, const char* path)
{
    RepModel* report = nullptr;
    OVX_RETURN_IF_FAILED(ovx__proxy_get_report(dzrId, &report));
    // An entity without a report writes no file and still succeeds.
    return ovx::statusOf([&] { return report ? OVX_LOG_IF_FAILED(report->saveReport(path)) : 0; });
}

int ovx__proxy_dzr_val(DID dzrId)
{
    RepModel* report = nullptr;
    OVX_RETURN_IF_FAILED(ovx__proxy_get_report(dzrId, &report));
    const Resview* window = InstanceRegistry::instance().windowOf(dml_table[dzrId].parent);
    // Only a window can contradict the entity. Without one there is nothing to compare, and the
    // entity passes.
    const bool valid = !window || window->isReport(dzrId, report);
    OVX_REQUIRE(valid == true, OVX_ERR_REQUEST);
    return 0;
}

int ovx__proxy_dzr_free(DID dzrId)
{
    RepModel* report = nullptr;
    OVX_RETURN_IF_FAILED(ovx__proxy_get_report(dzrId, &report));
    // The window works on this model, so it has to let go before the model is deleted below.
    if (Resview* window = InstanceRegistry::instance().windowOf(dml_table[dzrId].parent))
        window->releaseReport();
    // The holder's pointer becomes null along with the deletion, so a later read answers null and
    // a second free deletes nothing.
    delete std::exchange(holderOf(dzrId).report, nullptr);
    return OVX_LOG_IF_FAILED(dml__data_change_update(dzrId));
}

int ovx__proxy_generate_ovx_report(int ovx_num, const char* parametersFile, const char* outputDir)
{
    // Only adds a readable line to the log. The request is refused by withWindow(), which finds no
    // entry for the number either.
    if (!InstanceRegistry::instance().entry(ovx_num))
        ovx::log("ERROR", "To generate OVX report, OVX must be open first.");
    return ovx::withWindow(ovx_num, [&](Resview& window) { window.generateReport(parametersFile, outputDir); });
}
