#pragma once

#include <QList>
#include <QMap>

#include <array>

/// How many results there are at each severity level, and how many of them are viewed. Level 0 is the worst.
/// A level that does not exist reads 0 and is not counted.
class FlagCounts {
public:
    static constexpr int levelCount = 5;

    int total(int level) const { return isLevel(level) ? mTotal[level] : 0; }
    int viewed(int level) const { return isLevel(level) ? mViewed[level] : 0; }
    void setTotal(int level, int n);
    void setViewed(int level, int n);
    /// Counts one more result.
    void count(int level, bool viewed);
    /// A counted result became viewed, or stopped being so.
    void adjust(int level, bool viewed);
    void clear() { *this = {}; }

    bool operator==(const FlagCounts&) const = default;

private:
    static bool isLevel(int level) { return level >= 0 && level < levelCount; }

    std::array<int, levelCount> mTotal{};
    std::array<int, levelCount> mViewed{};
};

/// The counts of one category, for each layer and over all of them.
class CategoryFlagsInfo {
public:
    const FlagCounts& summary() const { return mSummary; }
    int total(int level) const { return mSummary.total(level); }
    int viewed(int level) const { return mSummary.viewed(level); }
    float viewedRatio(int level) const;

    int total(int layerId, int level) const { return mLayers.value(layerId).total(level); }
    int viewed(int layerId, int level) const { return mLayers.value(layerId).viewed(level); }
    float viewedRatio(int layerId, int level) const;
    /// Over the levels 0 to maxLevel.
    float cumulativeViewedRatio(int layerId, int maxLevel) const;

    /// The layers on which a result was ever counted.
    QList<int> layerIds() const { return mLayers.keys(); }
    /// FlagCounts::levelCount for a layer that has no result left, and 0 for one that never had any.
    int worstLevel(int layerId) const;

    void count(int layerId, int level, bool viewed);
    void adjust(int level, int layerId, bool viewed);
    /// Sets all counts to 0; the layers stay known.
    void reset();

private:
    QMap<int, FlagCounts> mLayers;
    FlagCounts mSummary;
};
