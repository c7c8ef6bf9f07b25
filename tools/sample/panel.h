#pragma once

#include "host/src/job/job.h"
#include "tools/sample/survey.h"

namespace sample {

/// The most results that fillStep has room for.
int mostResults(const Board& board, const Survey& survey);
/// Fills an empty step with as many copies of the board, in a grid, as it takes to hold that many values.
/// The last copy has only the values that are still wanted, picked evenly from all categories.
void fillStep(host::Step& step, const Board& board, const Survey& survey, int results);
/// Gives the layers of a step with one board those of an earlier revision as their reference.
void addReference(host::Step& step, const Board& earlier);

} // namespace sample
