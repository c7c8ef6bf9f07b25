#pragma once

#include "ovx/data/ovx_aarea.h"
#include "ovx/data/ovx_flagcounts.h"

#include <QMap>

/// How many percent of the step's risk lie in one area. Only red and yellow count, and both arrays go by severity.
struct AreaShare {
    static constexpr int levels = 2;

    std::array<double, levels> weighted{};
    std::array<double, levels> weightedViewed{};

    double sum() const { return weighted[0] + weighted[1]; }
};

using AreaShares = QMap<AssessmentArea::AssessmentAreaType, AreaShare>;

struct WeightedCategory {
    AssessmentArea::AssessmentAreaType area = AssessmentArea::Undefined;
    int weight = 0;
    FlagCounts counts;
};

namespace ovx {

/// The shares add up to 100. There are none when nothing red or yellow has any weight.
AreaShares areaShares(const QList<WeightedCategory>& categories);

} // namespace ovx
