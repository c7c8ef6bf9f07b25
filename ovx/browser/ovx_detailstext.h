#pragma once

// What the details pane says about a category and about one result.

#include "host/edt.h"

#include <functional>

namespace ovx {

QString categoryLine(const QString& title, const QString& displayName);
QString measurementLine(const QString& value, int number, int count);

/// How wide things are in the text box, so that tabs can line up the second element's values.
struct TextWidths {
    int tabStop = 0;
    std::function<int(const QString&)> of;
    /// For a line: a value that would run past it goes on under itself, clear of the labels. 0 for no limit.
    int room = 0;
};

QString detailsText(const meas_text_info_struc& record, const QString& issue, const TextWidths& widths);

/// The severities that the scale beside a result shows.
struct SeverityScale {
    int first = 0;
    int count = 0;

    bool operator==(const SeverityScale&) const = default;
};

SeverityScale severityScale(erf_range_type_enum rangeType, int severity, int colourCount);

} // namespace ovx
