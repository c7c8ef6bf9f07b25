#pragma once

// Finding a step's netlists and nets for a caller, with a failure that says what is wrong.

#include "host/src/job/job.h"

namespace host {

/// The type is a dml_netlist_enum.
int findNetlist(const Step& step, int type, const Netlist** netlist);
int findNet(const Step& step, int type, int index, const Net** net);

} // namespace host
