/*
 * Fills a table of function pointers from a shared library, looking up each function by its
 * exported name.
 */
#include "host/src/application/module.h"

#include "host/src/lowlevel/failure.h"

#include <QLibrary>

namespace host {

namespace {

template <class Function>
int resolve(QLibrary& library, const char* name, Function** function)
{
    *function = reinterpret_cast<Function*>(library.resolve(name));
    // A missing library also ends up here, as resolve() loads it on first use and returns null
    // when that fails.
    return *function ? 0 : fail(QOR_ERR_UNAVAILABLE, library.errorString());
}

} // namespace

int loadModule(const QString& path, Module* module)
{
    // Destroying a QLibrary does not unload it, so the pointers outlive this local object.
    QLibrary library(path);
    // The first failure ends the loading and leaves the later pointers as they were.
    HOST_TRY(resolve(library, "ovx__proxy_init", &module->init));
    HOST_TRY(resolve(library, "ovx__proxy_open_ovx", &module->open_ovx));
    HOST_TRY(resolve(library, "ovx__proxy_open_ovx_chked", &module->open_ovx_chked));
    HOST_TRY(resolve(library, "ovx__proxy_open_erf_viewer", &module->open_erf_viewer));
    HOST_TRY(resolve(library, "ovx__proxy_ovx_reload_checklists", &module->ovx_reload_checklists));
    HOST_TRY(resolve(library, "ovx__proxy_generate_ovx_report", &module->generate_ovx_report));
    HOST_TRY(resolve(library, "ovx__proxy_step_name2ovx_num", &module->step_name2ovx_num));
    return 0;
}

} // namespace host
