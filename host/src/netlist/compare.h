#pragma once

// The compare of a step's CAD netlist with its current one, which says how the copper is really connected.

#include "host/src/job/job.h"

#include <QLine>

namespace host {

/// A current net that joins points of several CAD nets, or a CAD net whose points lie in several current nets.
struct NetFinding {
    meas_netlist_struc nets;    ///< with the text that the module shows and reads
    QList<FeatureRef> features; ///< one or two, where the fault lies
    QLine place;
};

struct NetlistDifferences {
    std::vector<NetFinding> shorts; ///< in the order of the current nets
    std::vector<NetFinding> breaks; ///< in the order of the CAD nets
};

/// The step must have both netlists. Without pin-pointing, a finding lies at a point of its net and its text names
/// no feature.
NetlistDifferences compareNetlists(const Step& step, bool pinPoint);
/// One finding without fault for each CAD net that has a point.
std::vector<NetFinding> listCadNets(const Step& step);
QString compareReport(const Step& step, const NetlistDifferences& differences);

} // namespace host
