/*
 * Sums flag counts times weight for each area and scales the sums to percent of the grand total.
 * Total counts of 20 and 60 after weighting become 25 and 75.
 */
#include "ovx/browser/ovx_areashares.h"

namespace ovx {

AreaShares areaShares(const QList<WeightedCategory>& categories)
{
    AreaShares shares;
    for (const auto& [area, weight, counts] : categories) {
        AreaShare& share = shares[area];
        for (int level = 0; level < AreaShare::levels; ++level) {
            // The conversion comes first, so the product cannot overflow an int.
            share.weighted[level] += double(counts.total(level)) * weight;
            share.weightedViewed[level] += double(counts.viewed(level)) * weight;
        }
    }

    double grandSum = 0;
    for (const AreaShare& share : shares)
        grandSum += share.sum();
    if (grandSum < 1e-05)
        return {};

    for (AreaShare& share : shares) {
        for (int level = 0; level < AreaShare::levels; ++level) {
            share.weighted[level] = share.weighted[level] * 100 / grandSum;
            // Divided by the same total as the share, so the viewed part can be drawn on the same
            // scale.
            share.weightedViewed[level] = share.weightedViewed[level] * 100 / grandSum;
        }
    }
    return shares;
}

} // namespace ovx
