// A rule model as the ERF viewer gets it.

#include "host/edt.h"
#include "host/src/checklists/lookup.h"
#include "host/src/checklists/offered_actions.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"

using namespace host;

namespace {

ERFDataType dataType(const RuleParameter& parameter, const Step& step, qor_units_enum units)
{
    // In the order of RuleParameter::Type.
    constexpr std::array types{
        ERFDataType::Set,  ERFDataType::Integer, ERFDataType::Real,           ERFDataType::Real,
        ERFDataType::Text, ERFDataType::Choice,  ERFDataType::EditableChoice, ERFDataType::EditableChoice};
    // The table is indexed by the parameter's type, so a new type needs its entry at the same
    // place.
    ERFDataType type{types[parameter.type], parameter.choices, parameter.minimum, parameter.maximum};
    if (parameter.type == RuleParameter::Length) {
        // Length limits are kept in pixels: a minimum of 10 * QOR_PIXELS_PER_MIL is shown as 10 in
        // mil. Units other than mil are treated as microns.
        const double scale = units == QOR_UNITS_MIL ? QOR_PIXELS_PER_MIL : QOR_PIXELS_PER_MICRON;
        type.minimum /= scale;
        type.maximum /= scale;
    } else if (parameter.type == RuleParameter::Layers) {
        // The star and the step's layer names follow whatever choices the model itself lists.
        type.possibleValues << "*";
        for (const auto& layer : step.layers)
            type.possibleValues << layer->name;
    }
    return type;
}

ERFParam describe(const RuleParameter& parameter, const ParameterValues& values, const Step& step, qor_units_enum units)
{
    const bool isLength = parameter.type == RuleParameter::Length;
    // The model's value and the value in force are given side by side; they are equal when the
    // action has none of its own.
    return {parameter.name, isLength ? QString("%1 (%2)").arg(parameter.label, unitName(units)) : parameter.label,
            parameter.displayed(parameter.value, units),
            parameter.displayed(values.value(parameter.name, parameter.value), units),
            dataType(parameter, step, units)};
}

ERFVar describe(const RuleVariable& variable, qor_units_enum units)
{
    // The text itself decides: what parses as a length is converted and gets a unit, the rest is
    // shown as it stands.
    const auto length = parseLength(variable.value);
    return {variable.name, length ? dml__data_qor_pixels2str(*length, units) + ' ' + unitName(units) : variable.value};
}

ERFRange describe(const RuleRange& range, const RuleModel& model, const ParameterValues& values, qor_units_enum units)
{
    // In the order of erf_range_type_enum.
    constexpr std::array types{ERFRange::Increasing, ERFRange::Decreasing, ERFRange::AllRed,
                               ERFRange::AllYellow,  ERFRange::AllGreen,   ERFRange::AllBlue};
    ERFRange described{range.category, range.name, range.area, range.class1, range.class2, range.sides, "not checked"};
    // A range without a type keeps "not checked". Otherwise the text comes from grading() with the
    // action's values, not just the model's.
    if (range.type) {
        described.description = model.grading(range, values).text(units);
        described.type = types[*range.type];
    }
    return described;
}

} // namespace

int EBoardView::readErfData(DID chkId, int actionIndex, const QString& erfName, ERFData** data, qor_units_enum units)
{
    *data = nullptr;
    HOST_SEAM();
    Checklist* checklist = nullptr;
    Step* step = nullptr;
    HOST_TRY(checklistWithAction(chkId, actionIndex, &checklist));
    HOST_TRY(findEntity(checklist->parent, &step));
    const ChecklistAction& action = checklist->actions[actionIndex];
    RuleModel model;
    // The caller names the model, which need not be the action's current one; hence the values go
    // through accepted() before use.
    HOST_TRY(loadModel(action, erfName, &model));

    const ParameterValues values = model.accepted(action.parameters);
    // Built apart and released only when complete. The caller then owns the data and must delete
    // it; after a failure it has null.
    auto read = std::make_unique<ERFData>();
    for (const RuleParameter& parameter : std::as_const(model.parameters))
        read->params.push_back(describe(parameter, values, *step, units));
    for (const RuleVariable& variable : std::as_const(model.variables))
        read->vars.push_back(describe(variable, units));
    for (const RuleRange& range : std::as_const(model.ranges))
        read->ranges.push_back(describe(range, model, values, units));
    *data = read.release();
    return 0;
}
