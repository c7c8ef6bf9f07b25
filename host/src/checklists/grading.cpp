/*
 * Grades a value by counting the thresholds it reaches, and writes the same thresholds out as
 * text, where level 0 is red and each further level takes the next colour.
 */
#include "host/src/checklists/rule_model.h"

namespace host {

int Grading::severity(int value) const
{
    if (type >= ERF_RANGE_ALL_RED)
        return type - ERF_RANGE_ALL_RED;
    int level = 0;
    // A value equal to a threshold has reached it. Ascending with 5 and 8, the value 4 gives 0, 5
    // gives 1 and 9 gives 2.
    for (const int threshold : thresholds) {
        if (type == ERF_RANGE_ASCENDING ? value < threshold : value > threshold)
            break;
        ++level;
    }
    return level;
}

QString Grading::text(qor_units_enum units) const
{
    const QStringList colours{"red", "yellow", "green", "blue"};
    if (type >= ERF_RANGE_ALL_RED)
        return "all " + colours[severity(0)];

    const QString boundary = type == ERF_RANGE_ASCENDING ? " < %1 ≤ %2" : " > %1 ≥ %2";
    QString text = colours[0];
    for (int i = 0; i < thresholds.size(); ++i)
        text += boundary.arg(dml__data_qor_pixels2str(thresholds[i], units), colours[i + 1]);
    return text + " (" + unitName(units) + ')';
}

} // namespace host
