/*
 * Keeps result counts by severity level, once for each layer and once summed over the layers.
 * Counting and adjusting change both together, which keeps the summary equal to the sum of its
 * layers. Ratios are computed from these counts on request.
 */
#include "ovx/data/ovx_flagcounts.h"

namespace {

float ratio(int viewed, int total)
{
    return total == 0 ? 0.0F : float(viewed) / float(total);
}

} // namespace

void FlagCounts::setTotal(int level, int n)
{
    if (isLevel(level))
        mTotal[level] = n;
}

void FlagCounts::setViewed(int level, int n)
{
    if (isLevel(level))
        mViewed[level] = n;
}

void FlagCounts::count(int level, bool viewed)
{
    setTotal(level, total(level) + 1);
    if (viewed)
        adjust(level, true);
}

void FlagCounts::adjust(int level, bool viewed)
{
    setViewed(level, this->viewed(level) + (viewed ? 1 : -1));
}

float CategoryFlagsInfo::viewedRatio(int level) const
{
    return ratio(viewed(level), total(level));
}

float CategoryFlagsInfo::viewedRatio(int layerId, int level) const
{
    return ratio(viewed(layerId, level), total(layerId, level));
}

float CategoryFlagsInfo::cumulativeViewedRatio(int layerId, int maxLevel) const
{
    int viewedSum = 0;
    int totalSum = 0;
    // With totals 2 and 8 and viewed counts 2 and 3, levels 0 to 1 give 5 / 10 = 0.5, not the mean
    // of the two ratios.
    for (int level = 0; level <= maxLevel && level < FlagCounts::levelCount; ++level) {
        viewedSum += viewed(layerId, level);
        totalSum += total(layerId, level);
    }
    return ratio(viewedSum, totalSum);
}

int CategoryFlagsInfo::worstLevel(int layerId) const
{
    if (!mLayers.contains(layerId))
        return 0;
    int level = 0;
    while (level < FlagCounts::levelCount && total(layerId, level) == 0)
        ++level;
    return level;
}

void CategoryFlagsInfo::count(int layerId, int level, bool viewed)
{
    mLayers[layerId].count(level, viewed);
    mSummary.count(level, viewed);
}

void CategoryFlagsInfo::adjust(int level, int layerId, bool viewed)
{
    // find() does not create an unknown layer as operator[] would, and the summary then stays
    // untouched as well.
    const auto layer = mLayers.find(layerId);
    if (layer == mLayers.end())
        return;
    layer->adjust(level, viewed);
    mSummary.adjust(level, viewed);
}

void CategoryFlagsInfo::reset()
{
    for (FlagCounts& layer : mLayers)
        layer.clear();
    mSummary.clear();
}
