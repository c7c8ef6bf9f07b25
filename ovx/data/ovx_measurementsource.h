#pragma once

#include "host/edt.h"
#include "ovx/data/ovx_types.h"

/// What a result tree asks the main window about its results.
class MeasurementSource {
public:
    virtual int getMinDisplayedSeverity(int* severity) = 0;
    /// The names are those of the result's two features for the entity type, and belong to the host. They are left
    /// alone where a feature is absent and for a type without names, which is the cheap way to ask.
    virtual void getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed,
                                   bool* ignored, bool* reported, bool* solved, bool* old, ItemDataType entityType,
                                   QStringView& name1, QStringView& name2) = 0;
    /// In internal length units.
    virtual double getMeasValue(const meas_index_struc* key) = 0;

protected:
    ~MeasurementSource() = default;
};
