#pragma once

// The checklist "pendry_netlist". Its results are tagged and reported like any others, so their keys must not move:
// the action of all CAD nets always comes first, the two actions of a compare follow it, and each is replaced in its
// place by results in the same order.

#include "host/src/netlist/compare.h"

namespace host {

/// The step must have a CAD netlist. An action is there only while the compare finds something for it.
int storeDifferences(Step& step, const NetlistDifferences& differences);

} // namespace host
