// The data-model library's calls on the actions of a checklist.

#include "host/src/checklists/lookup.h"
#include "host/src/checklists/offered_actions.h"
#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"

#include <QDir>

using namespace host;

namespace {

int describe(const ChecklistAction& action, dml_action_struc* record)
{
    *record = {action.name, action.title, {}, -1};
    HOST_TRY(modelNames(action, &record->erfs));
    // Needs erfs filled just above. A model that is not among the names gives -1, which
    // dml__act_add and dml__act_replace_action later turn into an empty model name.
    record->cur_erf = int(record->erfs.indexOf(action.model));
    return 0;
}

/// Applies a change to an action. One that fails must have changed nothing.
int changeAction(DID chkId, int actionIndex, const std::function<int(ChecklistAction&)>& change)
{
    Checklist* checklist = nullptr;
    HOST_TRY(checklistWithAction(chkId, actionIndex, &checklist));
    HOST_TRY(change(checklist->actions[actionIndex]));
    // Set only once the change has returned 0, so a refused edit does not mark the checklist.
    checklist->changed = true;
    return 0;
}

// Callers load the model first, so nothing here can fail halfway. Values given for the former
// model stay only as far as accepted() returns them.
void chooseModel(ChecklistAction& action, const QString& name, const RuleModel& model)
{
    action.model = name;
    action.parameters = model.accepted(action.parameters);
}

/// Takes "((a=1)(b=2))" apart. A value may hold parentheses that pair up.
int parseParameters(const QString& text, ParameterValues* values)
{
    // The limit counts UTF-8 bytes, not characters. Text that ends too early, such as "((", passes
    // here and is caught by the depth test after the loop.
    bool wellFormed = text.startsWith("((") && text.toUtf8().size() <= DML_MAX_PARAMS_LENGTH;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && wellFormed; ++i) {
        if (text[i] == u'(') {
            // Depth 1 is the outer list and depth 2 a pair. In "((a=1)(b=2))" the pairs start at 2
            // and 7 and end at 5 and 10; the parenthesis at 11 brings the depth to 0.
            if (++depth == 2)
                start = i + 1;
        } else if (text[i] != u')') {
            // Between pairs, at depth 1, only parentheses may stand, so "((a=1) (b=2))" is refused
            // for its space.
            wellFormed = depth >= 2;
        } else if (--depth == 1) {
            const QString pair = text.mid(start, i - start);
            // The name must not be empty. The split is at the first equals sign, so "a=b=c" gives
            // a the value "b=c"; a repeated name keeps its last value.
            wellFormed = pair.indexOf(u'=') > 0;
            values->insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        } else if (depth == 0) {
            wellFormed = i == text.size() - 1;
        }
    }
    if (wellFormed && depth == 0)
        return 0;
    return fail(QOR_ERR_ARGUMENT, QString("\"%1\" is no list of parameters.").arg(text.left(80)));
}

} // namespace

int dml__act_get_ext_actions(QList<dml_action_struc>* actions)
{
    HOST_SEAM();
    QList<OfferedAction> offered;
    HOST_TRY(readOfferedActions(&offered));
    actions->clear();
    for (const OfferedAction& action : offered)
        actions->append({action.name, action.title, action.models, 0});
    return 0;
}

int dml__act_get_models_folder(const QString& actionName, QString* folder)
{
    HOST_SEAM();
    *folder = modelsFolder();
    if (!actionName.isEmpty())
        *folder += '/' + actionName;
    return 0;
}

int dml__ovx_get_actions(DID stpid, const QString& checklist, QList<dml_action_struc>* actions)
{
    HOST_SEAM();
    Step* step = nullptr;
    HOST_TRY(findEntity(stpid, &step));
    Checklist* found = nullptr;
    HOST_TRY(namedChecklist(*step, checklist, &found));
    actions->clear();
    for (const ChecklistAction& action : found->actions)
        HOST_TRY(describe(action, &actions->emplace_back()));
    return 0;
}

int dml__act_get_info(DID chkId, int* count)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(findEntity(chkId, &checklist));
    *count = int(checklist->actions.size());
    return 0;
}

int dml__act_get_one(DID chkId, int actionIndex, dml_action_struc* action)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(checklistWithAction(chkId, actionIndex, &checklist));
    return describe(checklist->actions[actionIndex], action);
}

int dml__act_get_uid(DID chkId, int actionIndex, QString* uid)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(checklistWithAction(chkId, actionIndex, &checklist));
    *uid = checklist->actions[actionIndex].title;
    return 0;
}

// The action made here belongs to no checklist and is gone on return. The caller keeps the record
// and can pass it to dml__act_add or dml__act_replace_action.
int dml__act_create(const QString& name, dml_action_struc* action)
{
    HOST_SEAM();
    ChecklistAction made;
    HOST_TRY(makeAction(name, {}, &made));
    return describe(made, action);
}

int dml__act_add(DID chkId, const dml_action_struc& action)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(usableChecklist(chkId, &checklist));
    // Only the name and the chosen model are taken from the record, not its title. For a cur_erf
    // outside the list value() yields an empty name, the same as dml__act_create passes.
    return addAction(*checklist, action.name, action.erfs.value(action.cur_erf));
}

int dml__act_replace_action(DID chkId, int actionIndex, const dml_action_struc& action)
{
    HOST_SEAM();
    return changeAction(chkId, actionIndex, [&](ChecklistAction& replaced) {
        return makeAction(action.name, action.erfs.value(action.cur_erf), &replaced);
    });
}

int dml__act_delete(DID chkId, int actionIndex)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(checklistWithAction(chkId, actionIndex, &checklist));
    // Later actions move down by one, so an index beyond this one that a caller still holds is out
    // of date.
    checklist->actions.erase(checklist->actions.begin() + actionIndex);
    checklist->changed = true;
    return 0;
}

int dml__act_reorder_actions(DID chkId, int from, int to)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(checklistWithAction(chkId, from, &checklist));
    // Any negative target means the last place.
    if (to < 0)
        to = int(checklist->actions.size()) - 1;
    HOST_TRY(checkActionIndex(*checklist, to));
    const auto first = checklist->actions.begin();
    // The actions in between shift by one place. For A B C D, moving 0 to 2 gives B C A D, and
    // moving 2 to 0 gives C A B D.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    checklist->changed = true;
    return 0;
}

int dml__act_upd_act_erf(DID chkId, int actionIndex, const QString& erfName)
{
    HOST_SEAM();
    return changeAction(chkId, actionIndex, [&](ChecklistAction& action) {
        RuleModel model;
        HOST_TRY(loadModel(action, erfName, &model));
        chooseModel(action, erfName, model);
        return 0;
    });
}

int dml__act_chklist_reread_erf(DID chkId, int actionIndex, const QString& folder, const QString& fileName)
{
    HOST_SEAM();
    const QString path = QDir(folder).filePath(fileName);
    // Everything before the last dot: "fine.v2.erf" gives "fine.v2", while ".erf" gives nothing
    // and is refused below.
    const QString name = QFileInfo(path).completeBaseName();
    if (name.isEmpty())
        return fail(QOR_ERR_ARGUMENT, path + ": a rule model takes its name from its file, which needs one");
    return changeAction(chkId, actionIndex, [&](ChecklistAction& action) {
        QByteArray text;
        RuleModel model;
        HOST_TRY(readRuleModelText(path, &text));
        HOST_TRY(parseRuleModel(text, path, &model));
        // Stored only after the text has parsed. The action carries it under the model's name, and
        // a later import from a file of the same name replaces it.
        action.importedModels[name] = text;
        chooseModel(action, name, model);
        return 0;
    });
}

int dml__act_upd_act_params(DID chkId, int actionIndex, const QString& text, qor_units_enum units)
{
    HOST_SEAM();
    ParameterValues typed;
    HOST_TRY(parseParameters(text, &typed));
    return changeAction(chkId, actionIndex, [&](ChecklistAction& action) {
        RuleModel model;
        HOST_TRY(loadModel(action, action.model, &model));
        // Edits go into a copy that is assigned after the loop. If the second of two typed values
        // is refused, the first is not applied either.
        ParameterValues values = action.parameters;
        for (const auto& [name, value] : typed.asKeyValueRange()) {
            const RuleParameter* parameter = model.parameter(name);
            // Typed text is in the caller's units and takes its stored form before it is checked
            // and compared. A name the model lacks goes to check() as typed.
            values[name] = parameter ? parameter->stored(value, units) : value;
            HOST_TRY(model.check(name, values[name]));
            // Set back to the model's value, it follows the model again.
            if (values[name] == parameter->value)
                values.remove(name);
        }
        action.parameters = values;
        return 0;
    });
}

int dml__act_get_param(DID chkId, int actionIndex, const QString& name, qor_units_enum units, QString* value,
                       bool* found)
{
    HOST_SEAM();
    Checklist* checklist = nullptr;
    HOST_TRY(checklistWithAction(chkId, actionIndex, &checklist));
    const ChecklistAction& action = checklist->actions[actionIndex];
    RuleModel model;
    HOST_TRY(loadModel(action, action.model, &model));
    // A name the model lacks is no error: found becomes false, the value empty and the result 0.
    // Otherwise the action's own value goes before the model's.
    const RuleParameter* parameter = model.parameter(name);
    *found = parameter != nullptr;
    *value = parameter ? parameter->displayed(action.parameters.value(name, parameter->value), units) : QString();
    return 0;
}
