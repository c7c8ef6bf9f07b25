// A run: of the values that the step holds for an action, keep those asked for and grade them.

#include "host/src/checklists/lookup.h"
#include "host/src/checklists/offered_actions.h"
#include "host/src/checklists/statements.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"

#include <algorithm>

namespace host {

namespace {

using AreaTest = std::function<bool(QPoint)>;

/// What an action's "pp_layer" and "pp_side" let through.
class LayerChoice {
public:
    // Given values go before the model's own. A model without "pp_layer" leaves the choice at "*",
    // for every name, and one without "pp_side" leaves both sides on.
    LayerChoice(const RuleModel& model, const ParameterValues& values)
    {
        if (const RuleParameter* layers = model.parameter("pp_layer"))
            mNames = listItems(values.value(layers->name, layers->value));
        if (const RuleParameter* sides = model.parameter("pp_side")) {
            const QStringList chosen = listItems(values.value(sides->name, sides->value));
            mTop = chosen.contains("Top");
            mBottom = chosen.contains("Bottom");
        }
    }

    bool includes(const Layer& layer) const
    {
        if (!mNames.contains("*") && !mNames.contains(layer.name))
            return false;
        // A layer on neither side needs both to be chosen. With "Top" alone, top layers pass,
        // while bottom and inner ones do not.
        return layer.side == LAYER_SIDE_TOP ? mTop : layer.side == LAYER_SIDE_BOTTOM ? mBottom : mTop && mBottom;
    }

private:
    QStringList mNames{"*"};
    bool mTop = true;
    bool mBottom = true;
};

void gradeLayer(ActionResults& results, const MeasuredLayer& layer, const Grading& grading, const AreaTest& inArea)
{
    // States and values share their positions, and a layer is one unbroken stretch of them: first
    // 10 and count 3 mean 10, 11 and 12. Values outside the area keep the severity they had, so it
    // must have been cleared beforehand.
    for (int i = layer.first; i < layer.first + layer.count; ++i) {
        const MeasuredValue& value = results.measured->values[i];
        if (!inArea || inArea(value.location()))
            results.states[i].severity = qint8(grading.severity(value.value));
    }
}

/// Makes the results stand for the given values, none of them found yet. A value that they had before keeps its tags.
void adoptValues(ActionResults& results, std::shared_ptr<const MeasuredAction> measured)
{
    // For the same values the states stay as they are, old severities included. That is why run
    // calls freeResults first.
    if (results.measured != measured) {
        const auto identity = [](const MeasuredValue& v) {
            return std::array{v.value, v.from.x(), v.from.y(), v.to.x(), v.to.y()};
        };
        // Several values can be equal in all five numbers, hence the multimap. It keeps equal keys
        // in the order of insertion and extract uses each entry once, so twins with tags 1 and 2
        // pass them on in that order.
        std::multimap<std::array<int, 5>, quint8> oldTags;
        for (std::size_t i = 0; i < results.states.size(); ++i)
            oldTags.emplace(identity(results.measured->values[i]), results.states[i].tags);

        results.states.assign(measured->values.size(), {});
        for (std::size_t i = 0; i < results.states.size() && !oldTags.empty(); ++i) {
            const auto [first, last] = oldTags.equal_range(identity(measured->values[i]));
            if (first != last)
                results.states[i].tags = oldTags.extract(first).mapped();
        }
        // Only now, since the loop above still reads the old values through this pointer.
        results.measured = std::move(measured);
    }
    // One empty grading for each category, so that callers can index them by category.
    results.gradings.assign(results.measured->categories.size(), {});
}

int runAction(const Step& step, ChecklistAction& action, const AreaTest& inArea)
{
    RuleModel model;
    HOST_TRY(loadModel(action, action.model, &model));
    // The model is read afresh for each run and may no longer fit values that were set earlier.
    // The call to grading below relies on this check.
    for (const auto& [name, value] : action.parameters.asKeyValueRange())
        HOST_TRY(model.check(name, value));
    const auto measured = step.measured.value(action.name);
    if (!measured)
        return fail(QOR_ERR_NOT_FOUND, QString("The step \"%1\" holds no values for this action.").arg(step.name));
    const LayerChoice choice(model, action.parameters);
    // Without this, a run that looks at no layer would count as completed with nothing found.
    if (std::ranges::none_of(step.layers, [&](const auto& layer) { return choice.includes(*layer); }))
        return fail(QOR_ERR_ARGUMENT, "The action is set to none of the step's layers.");

    ActionResults& results = action.results;
    // The steps that can fail are behind us, so a failed action keeps its former values and tags.
    adoptValues(results, measured);
    results.model = action.model;
    QStringList unranged;
    for (std::size_t c = 0; c < measured->categories.size(); ++c) {
        const MeasuredCategory& category = measured->categories[c];
        if (const RuleRange* range = model.range(category.identifier)) {
            // The category is switched off: its values stay not found and its grading stays empty.
            if (!range->type)
                continue;
            results.gradings[c] = model.grading(*range, action.parameters);
        } else {
            unranged << category.identifier;
        }
        for (const MeasuredLayer& layer : category.layers) {
            // The measured layer holds a position in the step's list of layers, not a name.
            if (choice.includes(*step.layers[layer.layer]))
                gradeLayer(results, layer, results.gradings[c], inArea);
        }
    }
    // Blue is hidden by the usual severity filter, so such results seem to be missing.
    if (!unranged.isEmpty()) {
        qor__log_write("WARNING",
                       "%s: the rule model \"%s\" has no range for the categories %s. Their values are blue.",
                       qUtf8Printable(action.title), qUtf8Printable(action.model), qUtf8Printable(unranged.join(", ")));
    }
    return 0;
}

int run(Checklist& checklist, int actionIndex, const AreaTest& inArea)
{
    HOST_TRY(checkUndamaged(checklist));
    // An index of -1 stands for the whole checklist. A wrong one fails before anything is changed.
    if (actionIndex != -1)
        HOST_TRY(checkActionIndex(checklist, actionIndex));
    Step* step = nullptr;
    HOST_TRY(findEntity(checklist.parent, &step));

    for (int i = 0; i < std::ssize(checklist.actions); ++i) {
        ChecklistAction& action = checklist.actions[i];
        // Computed results come from setComputedResults and are not graded by a model here, so a
        // run leaves them alone.
        if (action.computed || (actionIndex != -1 && i != actionIndex))
            continue;
        checklist.changed = true;
        freeResults(action);
        // A failing action does not end the run or change its return code. Callers learn of it
        // from the action's status and failure text.
        action.status = runAction(*step, action, inArea) ? DML_ACT_FAILED : DML_ACT_COMPLETED;
        if (action.status == DML_ACT_FAILED) {
            action.failure = QString("%1: %2").arg(action.title, lastFailureCause());
            qor__log_write("ERROR", "Action %d (%s) of checklist \"%s\" did not complete: %s", i + 1,
                           qUtf8Printable(action.title), qUtf8Printable(checklist.name),
                           qUtf8Printable(lastFailureCause()));
        }
    }
    return 0;
}

} // namespace

void freeResults(ChecklistAction& action)
{
    action.status = DML_ACT_NOT_RUN;
    action.failure.clear();
    // Tags are kept on purpose of the loop's scope: only the severity is reset, so a later run on
    // the same values shows them again.
    for (ResultState& state : action.results.states)
        state.severity = ResultState::notFound;
}

int runChecklist(Checklist& checklist, int actionIndex, const QRect& area)
{
    // A null rectangle gives an empty test, which gradeLayer takes as no limit. The lambda may
    // refer to area because run finishes before this returns.
    return run(
        checklist, actionIndex, area.isNull() ? AreaTest() : [&](QPoint point) { return area.contains(point); });
}

int runChecklistOnProfile(Checklist& checklist, int actionIndex)
{
    Step* step = nullptr;
    HOST_TRY(findEntity(checklist.parent, &step));
    // Without an outline no point would pass, so a step that has none is run as a whole.
    if (step->profile.empty())
        return runChecklist(checklist, actionIndex);
    return run(checklist, actionIndex, [&](QPoint point) {
        // It is enough that one outline holds the point. The odd-even rule applies within a single
        // outline, not across them.
        return std::ranges::any_of(
            step->profile, [&](const QPolygon& outline) { return outline.containsPoint(point, Qt::OddEvenFill); });
    });
}

int setComputedResults(Checklist& checklist, const QString& title, std::shared_ptr<const MeasuredAction> measured,
                       std::vector<Grading> gradings)
{
    HOST_TRY(checkUndamaged(checklist));
    // The name of the measured action is the key: a second call with the same name replaces the
    // earlier results instead of adding an action. The pointer must not be null.
    const auto earlier = std::ranges::find(checklist.actions, measured->name, &ChecklistAction::name);
    ChecklistAction& action = earlier == checklist.actions.end() ? checklist.actions.emplace_back() : *earlier;
    action.name = measured->name;
    action.title = title;
    action.computed = true;
    action.status = DML_ACT_COMPLETED;

    // This sizes the states and sets the values that gradeLayer reads, so it must come before the
    // loop.
    adoptValues(action.results, measured);
    // Missing gradings are filled up with empty ones and surplus ones dropped, so each category
    // has exactly one.
    gradings.resize(measured->categories.size());
    for (std::size_t c = 0; c < gradings.size(); ++c) {
        for (const MeasuredLayer& layer : measured->categories[c].layers)
            gradeLayer(action.results, layer, gradings[c], {});
    }
    // Moved in last, because the loop reads them and adoptValues has just reset the action's own.
    action.results.gradings = std::move(gradings);
    checklist.changed = true;
    return 0;
}

} // namespace host
