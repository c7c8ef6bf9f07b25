#pragma once

// The results of the open steps, found by their keys.

#include "host/src/job/job.h"

namespace host {

/// What a key stands for. Good until its checklist is run, edited or closed.
struct Result {
    Checklist* checklist = nullptr;
    ChecklistAction* action = nullptr;
    const MeasuredValue* value = nullptr;
    ResultState* state = nullptr;
    int category = -1;
    int layer = -1; ///< index into Step::layers

    /// False for a key that is stale or invalid.
    explicit operator bool() const { return state; }

    const Step& step() const { return *entity<Step>(checklist->parent); }
    /// Null for a result on no layer.
    const Layer* onLayer() const { return layer < 0 ? nullptr : step().layers[layer].get(); }
    const Grading& grading() const { return action->results.gradings[category]; }
    bool has(meas_tag_enum tag) const { return state && (state->tags & tag); }
    /// Answers whether the tag changed.
    bool setTag(meas_tag_enum tag, bool on) const;
    /// Either record may be null.
    void describeElements(sres_meas_feature_info_struc* first, sres_meas_feature_info_struc* second) const;
    meas_text_info_struc inWords(qor_units_enum units) const;
};

/// Takes constant time. The key may be null.
Result findResult(const meas_index_struc* key);
/// Also finds a value that the last run left out. It keeps its tags for the run that brings it back.
Result findMeasured(const meas_index_struc* key);
/// These are null when there is none.
ChecklistAction* findAction(DID checklistId, int actionIndex);
const Grading* findGrading(DID checklistId, int actionIndex, int categoryIndex);
/// The model that graded the action's results or, without results, the one that it has now.
QString modelOf(const ChecklistAction& action);

/// Null for a feature without net.
const Net* netOf(const Step& step, const Feature& feature);
/// A length with the name of its units.
QString lengthText(double length, qor_units_enum units);
/// Levels 0 (red) to 3 (blue).
const QList<QColor>& severityColours();

} // namespace host
