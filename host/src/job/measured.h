#pragma once

// The values that a step holds for the actions of its checklists. A run grades them and never changes them, so a
// value's place here is its result's key: category_ind, layer_ind and meas_layer_ind index the three levels.

#include "host/edt.h"

#include <vector>

namespace host {

/// One end of a measurement.
struct Element {
    enum Kind : quint8 { None, Feature, Component };

    Kind kind = None;
    qint16 layer = -1; ///< of a feature: index into Step::layers
    int index = -1;    ///< into that layer's features, or into Step::components
};

struct MeasuredValue {
    /// How the value relates to the reference revision. Without one, all values are new.
    enum Revision : quint8 { New, Old, Solved };

    int value = 0; ///< a length
    QPoint from;   ///< the measured stretch; the result's location is its middle
    QPoint to;
    std::array<Element, 2> elements;
    int detail = -1; ///< index into MeasuredAction::details
    Revision revision = New;

    QPoint location() const { return from + (to - from) / 2; }
};

/// What few values have: the changes on their first element, or the nets of a netlist compare.
struct MeasuredDetail {
    meas_changes_struc changes;
    meas_netlist_struc netlist;
};

/// The values of one category on one layer: a stretch of MeasuredAction::values.
struct MeasuredLayer {
    int layer = -1; ///< index into Step::layers
    int first = 0;
    int count = 0;
};

struct MeasuredCategory {
    QString identifier; ///< its name in rule models, the area file and the descriptions
    QString title;
    QString quantity; ///< what is measured, such as "spacing"
    std::vector<MeasuredLayer> layers;
};

struct MeasuredAction {
    QString name;
    std::vector<MeasuredCategory> categories;
    std::vector<MeasuredValue> values;
    std::vector<MeasuredDetail> details;
};

} // namespace host
