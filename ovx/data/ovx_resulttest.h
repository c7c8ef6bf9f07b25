#pragma once

#include "ovx/data/ovx_filterdata.h"
#include "ovx/data/ovx_measurementsource.h"
#include "ovx/data/ovx_resviewitem.h"

/// Tests the results of one filter pass.
class ResultTest {
public:
    ResultTest(MeasurementSource& source, const FilterData& filter);

    /// Also brings the entry's tags up to date, unless severity or layer rule it out first.
    bool measurementPassesFilter(ResultEntry& entry) const;

private:
    bool layerPasses(int layerId) const;
    bool namePasses(QStringView name) const;

    MeasurementSource& mSource;
    const FilterData& mFilter;
    QRect mArea; ///< with its corners in order
    bool mMatchesNames;
};
