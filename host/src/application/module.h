#pragma once

#include "host/dml.h"

namespace host {

/// Those of the module's exported functions that the host calls by name. Each returns a status.
struct Module {
    int (*init)(int (*saveJob)(int page, DID jobId), int (*showLog)(int parentPage, int)) = nullptr;
    int (*open_ovx)(DID stepId, int* number, bool modal, int viewMode, bool silent, const char* tabName) = nullptr;
    int (*open_ovx_chked)(DID stepId, int* number, const char* checklist, bool modal, int viewMode) = nullptr;
    int (*open_erf_viewer)(DID chkId, int actionIndex, const char* erfName) = nullptr;
    int (*ovx_reload_checklists)(int number, const char* checklists) = nullptr;
    int (*generate_ovx_report)(int number, const char* parametersFile, const char* outputDir) = nullptr;
    int (*step_name2ovx_num)(DID jobId, const char* stepName, int* number) = nullptr;
};

/// Finds the functions in the module's library, which then stays loaded until the process ends.
int loadModule(const QString& path, Module* module);

} // namespace host
