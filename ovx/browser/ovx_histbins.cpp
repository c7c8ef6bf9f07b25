/*
 * Cuts sorted values into bars by width and threshold, then works out what each bar shows and how
 * high it is. Both directions share one code path, since values and thresholds are compared after
 * multiplying them by the direction.
 */
#include "ovx/browser/ovx_histbins.h"

#include "ovx/bridge/ovx_check.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

namespace ovx {

QList<HistogramBin> cutIntoBins(const QList<double>& values, const QList<int>& thresholds, int direction, double width)
{
    QList<HistogramBin> bins;
    if (values.isEmpty() || thresholds.isEmpty())
        return bins;

    // Multiplied by the direction, the values always ascend.
    const auto at = [&](int index) { return values[index] * direction; };
    int severity = 0;
    const auto reachesThreshold = [&](int index) {
        return severity < thresholds.size() && at(index) >= double(thresholds[severity]) * direction;
    };

    while (reachesThreshold(0))
        ++severity;
    double end = at(0) + width;
    int first = 0;
    // With direction 1, width 10 and threshold 6, the values 1, 4, 6, 12 give three bars: 1 to 4
    // with severity 0, then 6 alone, as the width ends at 11, and 12 alone, both with severity 1.
    for (int index = 1; index < values.size(); ++index) {
        if (at(index) < end && !reachesThreshold(index))
            continue;
        bins.append({.first = first, .last = index - 1, .severity = severity});
        first = index;
        // A bar that begins at a threshold takes up the rest of the width.
        if (at(index) >= end)
            end = at(index) + width;
        while (reachesThreshold(index)) {
            ++severity;
            if (!OVX_VERIFY(severity < 5))
                return bins;
        }
    }
    bins.append({.first = first, .last = int(values.size()) - 1, .severity = severity});
    return bins;
}

double binValue(const QList<double>& values, const HistogramBin& bin, HistogramEntityType entity)
{
    // The last index is inclusive and a bin holds at least one value, so the average and the
    // minimum are defined.
    const std::span inBin(values.constData() + bin.first, bin.last - bin.first + 1);
    const auto sum = [&] { return std::accumulate(inBin.begin(), inBin.end(), 0.0); };
    switch (entity) {
    case HistogramEntityType::Number:
        return double(inBin.size());
    case HistogramEntityType::Average:
        return sum() / double(inBin.size());
    case HistogramEntityType::Min:
        return std::ranges::min(inBin);
    case HistogramEntityType::Max:
        return std::max(0.0, std::ranges::max(inBin));
    case HistogramEntityType::Sum:
        return sum();
    }
    return 0;
}

double barHeight(double value, double maxValue, HistogramEntityType entity)
{
    // With a largest count of 100, a count of 10 gets half the height. If the largest count is 1,
    // its logarithm is 0, and the check below avoids dividing by it.
    if (entity == HistogramEntityType::Number) {
        value = std::log(value);
        maxValue = std::log(maxValue);
    }
    return std::max(maxValue < 1e-05 ? 0 : value * tallestBar / maxValue, 2.0);
}

} // namespace ovx
