#pragma once

// The arithmetic of the histogram. Values are in internal length units.

#include <QList>
#include <QMetaType>

/// What the height of a bar shows.
enum class HistogramEntityType { Number = 0, Average = 1, Min = 2, Max = 3, Sum = 4 };

Q_DECLARE_METATYPE(HistogramEntityType)

/// A run of the sorted values that has one severity.
struct HistogramBin {
    int first = 0;
    int last = 0; ///< inclusive
    double value = 0;
    int severity = 0;

    bool operator==(const HistogramBin&) const = default;
};

namespace ovx {

/// Cuts values into bars of at most the given width, none of which crosses a threshold. The values are sorted
/// ascending for direction 1 and descending for -1. The bars' own values are left at 0.
QList<HistogramBin> cutIntoBins(const QList<double>& values, const QList<int>& thresholds, int direction, double width);
double binValue(const QList<double>& values, const HistogramBin& bin, HistogramEntityType entity);

constexpr double tallestBar = 100;
/// From 2 to tallestBar. Counts are on a logarithmic scale.
double barHeight(double value, double maxValue, HistogramEntityType entity);

} // namespace ovx
