#pragma once

// The sample job: a small routed board with the values measured on it, and a second revision of it.

#include <QString>

namespace sample {

constexpr auto jobName = "sample";

/// The first step. It has one short, one broken net and one action that fails.
constexpr auto boardStep = "rev_a";
/// The second step, which is compared with the first. Its netlists agree.
constexpr auto revisionStep = "rev_b";

// The checklists of both steps. Between them they hold every measured value once.
constexpr auto fabricationChecklist = "fabrication";
constexpr auto assemblyChecklist = "assembly";
constexpr auto productionChecklist = "production";
/// In the second step only: the iteration-compare checklist.
constexpr auto compareChecklist = "revision_compare";
/// The last action of the first step's production checklist. The step holds no values for it.
constexpr auto failingAction = "panel_rails";

constexpr const char* shortedNets[] = {"D[0]", "D[1]"};
constexpr auto brokenNet = "/MCU/RESET";

/// Asks for one board with all its results.
constexpr int oneBoard = -1;

/// Writes the job into a folder that is missing, empty or holds an earlier sample, and returns a host status.
/// With a number of results the first step repeats the board in a grid and has exactly that many. The copies after
/// the first add "_2", "_3" and so on to the names of their nets and parts.
/// No other job may be open, as the checklists would not get their usual ids.
int writeSample(const QString& folder, int results = oneBoard);

} // namespace sample
