// The data manager's operations on the actions and results of a checklist in the step.

#include "ovx/data/ovx_dm.h"

#include "host/edt.h"
#include "ovx/bridge/ovx_check.h"
#include "ovx/bridge/ovx_proxy_host.h"

namespace {

// setActionToDisplayedLayers looks for this parameter first and tries the sides only when the
// action lacks it.
constexpr auto layerParameter = "pp_layer";
constexpr auto sideParameter = "pp_side";

// The name is copied unchanged; only the title makes the trip through UTF-8, the message lookup
// and back.
QList<ActionInfo> actionInfos(const QList<dml_action_struc>& records)
{
    QList<ActionInfo> actions;
    for (const dml_action_struc& record : records)
        actions.append({record.name, QString::fromUtf8(qor__nls_nlst_lumeq(qUtf8Printable(record.title)))});
    return actions;
}

// These characters delimit the "((name=value))" text that setActionParameter builds. A name "a=b"
// with the value "c" would give "((a=b=c))", where the end of the name can no longer be told.
bool isParameterName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'(') && !name.contains(u')') && !name.contains(u'=');
}

/// Otherwise the value would end the parameter early, or swallow its end.
bool parenthesesPairUp(const QString& value)
{
    // The depth counts open parentheses. "a(b)c" goes to 1 and back to 0 and passes; ")(" is
    // refused at its first character, though its sum is 0; "((" ends at 2 and fails at the last
    // check.
    int depth = 0;
    for (const QChar c : value) {
        depth += (c == u'(') - (c == u')');
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

/// "Top", "Bottom", both or neither, as a value of "pp_side".
int sidesOfLayers(DID stepId, const QStringList& layers, QString* sides)
{
    QVariant layerList;
    OVX_RETURN_IF_FAILED(dml__data_getv(stepId, "job_lstid", &layerList));
    // Keyed by side, so three top layers and one bottom layer give two entries, in the order of
    // the side constants and not of the layers.
    QMap<int, QString> found;
    for (const QString& layer : layers) {
        int side = LAYER_SIDE_NONE;
        OVX_RETURN_IF_FAILED(dml__lst_lyr_get_side(layerList.toInt(), layer, &side));
        // Layers on neither side are skipped. When no layer is left the answer is an empty string,
        // which the caller takes as nothing to set.
        if (side == LAYER_SIDE_TOP || side == LAYER_SIDE_BOTTOM)
            found[side] = side == LAYER_SIDE_TOP ? "Top" : "Bottom";
    }
    *sides = found.values().join(u';');
    return 0;
}

} // namespace

int OvxDataManager::getAvailableActions(QList<ActionInfo>& actions)
{
    // Cleared first, so that a failure leaves an empty list and not the previous actions.
    actions.clear();
    QList<dml_action_struc> records;
    OVX_RETURN_IF_FAILED(dml__act_get_ext_actions(&records));
    actions = actionInfos(records);
    return 0;
}

int OvxDataManager::getChecklistActions(const QString& checklist, QList<ActionInfo>& actions)
{
    actions.clear();
    // Only a null string is refused here; an empty but non-null one goes on to the host.
    if (checklist.isNull())
        return 1;
    QList<dml_action_struc> records;
    const int status = dml__ovx_get_actions(getStepID(), checklist, &records);
    if (status == 0)
        actions = actionInfos(records);
    return status;
}

int OvxDataManager::addAction(int chkId, const QString& actionName)
{
    // The action is created apart from the checklist, so an unknown name fails before the
    // checklist is touched.
    dml_action_struc action;
    OVX_RETURN_IF_FAILED(dml__act_create(actionName, &action));
    return OVX_LOG_IF_FAILED(dml__act_add(chkId, action));
}

int OvxDataManager::deleteAction(int chkId, int actionIndex)
{
    return OVX_LOG_IF_FAILED(dml__act_delete(chkId, actionIndex));
}

int OvxDataManager::replaceAction(int chkId, int actionIndex, const QString& actionName)
{
    dml_action_struc action;
    OVX_RETURN_IF_FAILED(dml__act_get_one(chkId, actionIndex, &action));
    // Replacing an action by itself succeeds without a change. Going on would put a newly created
    // record in place of the present one.
    if (action.name == actionName)
        return 0;
    OVX_RETURN_IF_FAILED(dml__act_create(actionName, &action));
    return OVX_LOG_IF_FAILED(dml__act_replace_action(chkId, actionIndex, action));
}

int OvxDataManager::reorderActions(int chkId, int from, int to)
{
    return dml__act_reorder_actions(chkId, from, to);
}

int OvxDataManager::currentErfName(int chkId, int actionIndex, QString& erfName)
{
    dml_action_struc action;
    OVX_RETURN_IF_FAILED(dml__act_get_one(chkId, actionIndex, &action));
    // This also covers an action without models: with a size of 0 no index passes. The answer is
    // then left as it was.
    OVX_REQUIRE(action.cur_erf >= 0 && action.cur_erf < action.erfs.size(), OVX_ERR_INTERNAL);
    erfName = action.erfs[action.cur_erf];
    return 0;
}

int OvxDataManager::erfNames(int chkId, int actionIndex, QStringList& names)
{
    names.clear();
    dml_action_struc action;
    OVX_RETURN_IF_FAILED(dml__act_get_one(chkId, actionIndex, &action));
    names = action.erfs;
    return 0;
}

int OvxDataManager::setActionErf(int chkId, int actionIndex, const QString& erfName)
{
    return OVX_LOG_IF_FAILED(dml__act_upd_act_erf(chkId, actionIndex, erfName));
}

int OvxDataManager::rereadActionErf(int chkId, int actionIndex, const QString& folder, const QString& fileName)
{
    return OVX_LOG_IF_FAILED(dml__act_chklist_reread_erf(chkId, actionIndex, folder, fileName));
}

int OvxDataManager::setActionParameter(int chkId, int actionIndex, const QString&, const QString& name,
                                       const QString& value)
{
    OVX_REQUIRE(isParameterName(name) && parenthesesPairUp(value), OVX_ERR_INTERNAL);
    // For example, "pp_layer" with the value "a;b" becomes "((pp_layer=a;b))".
    const QString text = "((" + name + '=' + value + "))";
    // The limit is in UTF-8 bytes, not characters, and includes the five that the parentheses and
    // the equals sign add.
    OVX_REQUIRE(text.toUtf8().size() <= DML_MAX_PARAMS_LENGTH, OVX_ERR_INTERNAL);
    // The text carries bare numbers, so the step's units must go along with it. The initial value
    // is only a placeholder for the query.
    qor_units_enum units = QOR_UNITS_MIL;
    OVX_RETURN_IF_FAILED(ovx__proxy_get_units(getStepID(), &units));
    return OVX_LOG_IF_FAILED(dml__act_upd_act_params(chkId, actionIndex, text, units));
}

int OvxDataManager::setActionToDisplayedLayers(int chkId, int actionIndex, const QStringList& layers,
                                               QString& parameterName, QString& previousValue)
{
    // Cleared before the first call that can fail, since empty answers tell the caller that
    // nothing was changed.
    parameterName.clear();
    previousValue.clear();
    qor_units_enum units = QOR_UNITS_MIL;
    OVX_RETURN_IF_FAILED(ovx__proxy_get_units(getStepID(), &units));

    for (const QString name : {layerParameter, sideParameter}) {
        QString previous;
        bool found = false;
        // The old value has to be read before the parameter is set, as it is handed back to the
        // caller.
        OVX_RETURN_IF_FAILED(dml__act_get_param(chkId, actionIndex, name, units, &previous, &found));
        if (!found)
            continue;

        QString erfName;
        OVX_RETURN_IF_FAILED(currentErfName(chkId, actionIndex, erfName));
        QString value = layers.join(u';');
        if (name == sideParameter)
            OVX_RETURN_IF_FAILED(sidesOfLayers(getStepID(), layers, &value));
        // No layers, or sides wanted from layers that have none, leave the parameter as it is.
        // That still counts as success.
        if (!value.isEmpty()) {
            OVX_RETURN_IF_FAILED(setActionParameter(chkId, actionIndex, erfName, name, value));
            // The answers are filled in only after the change has succeeded.
            parameterName = name;
            previousValue = previous;
        }
        // Only the first parameter found counts, even if nothing was set: an action that has
        // "pp_layer" is not limited by side as well.
        break;
    }
    return 0;
}

int OvxDataManager::freeChecklistResults(int chkId, int actionIndex)
{
    return dml__act_chklist_res_free(chkId, /*allActions=*/actionIndex < 0, actionIndex);
}

int OvxDataManager::resetReportedFlags(int stepId, const QList<ChecklistSpec>& checklists)
{
    QList<DID> ids;
    for (const ChecklistSpec& checklist : checklists)
        ids << checklist.id;
    // Without checklists there is nothing to reset, and the host is not called.
    return ids.isEmpty() ? 0 : dml__ovx_reset_reported_flag(stepId, ids);
}
