#pragma once

#include "ovx/data/ovx_types.h"

#include <QList>
#include <QRect>

/// Which results a tree shows.
struct FilterData {
    int severity = 0; ///< the mildest level that passes
    RevisionCompareMode revCmpMode = RevisionCompareMode::Current;
    QList<int> layerIds;
    bool layerFilterOn = false; ///< tells a choice of no layers from no choice
    QRect area;                 ///< null for the whole board
    FlagFilterOptions viewedOption = FlagFilterOptions::NoFilter;
    FlagFilterOptions ignoredOption = FlagFilterOptions::NoFilter;
    FlagFilterOptions toBeFixedOption = FlagFilterOptions::NoFilter;
    FlagFilterOptions reportedOption = FlagFilterOptions::NoFilter;
    ItemDataType entityDataType = ItemDataType::Measurement;
    QString entityPattern = QStringLiteral("*"); ///< must match the name of one of the two features

    bool operator==(const FilterData&) const = default;
};
