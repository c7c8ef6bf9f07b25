/*
 * Reads the list of offered actions and their rule models from a models folder, and makes new
 * checklist actions from them. Nothing is cached: a lookup reads the list again, and loading a
 * model first checks its name against that list unless the action brings the model along as an
 * imported one.
 */
#include "host/src/checklists/offered_actions.h"

#include "host/src/checklists/statements.h"
#include "host/src/lowlevel/environment.h"
#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"

#include <QFileInfo>

namespace host {

namespace {

constexpr auto listFile = "/actions.txt";

int findOfferedAction(const QString& name, OfferedAction* action)
{
    HOST_TRY(lookUpOfferedAction(name, action));
    return action->name.isEmpty() ? fail(QOR_ERR_NOT_FOUND, QString("No action \"%1\" is offered.").arg(name)) : 0;
}

int checkOffers(const OfferedAction& action, const QString& model)
{
    if (action.models.contains(model))
        return 0;
    return fail(QOR_ERR_NOT_FOUND, QString("The action \"%1\" has no rule model \"%2\".").arg(action.title, model));
}

} // namespace

QString modelsFolder()
{
    const QString own = homeFolder() + "/models";
    // The list file decides for the whole folder. A models folder in the home folder without
    // "actions.txt" is passed over, even if it holds models.
    return QFileInfo::exists(own + listFile) ? own : qor__pendry_get_epath() + "/models";
}

int readOfferedActions(QList<OfferedAction>* actions)
{
    actions->clear();
    const QString path = modelsFolder() + listFile;
    QByteArray text;
    HOST_TRY(readFile(path, &text));
    return forEachStatement(text, path, [&](Statement& statement) {
        // A missing word or option reads as empty here, so the action can be built first and
        // tested afterwards.
        const OfferedAction action{statement.words.value(1), statement.options.take("title"),
                                   listItems(statement.options.take("models"))};
        if (!statement.is("action", 2) || action.title.isEmpty() || action.models.isEmpty())
            throw BadStatement{"expected \"action NAME title=TITLE models=MODELS\""};
        actions->append(action);
    });
}

// An unknown name is a success with an empty result, which findOfferedAction turns into a failure.
// modelNames needs the milder form, so that an action that is no longer offered can still list its
// other models.
int lookUpOfferedAction(const QString& name, OfferedAction* action)
{
    QList<OfferedAction> actions;
    HOST_TRY(readOfferedActions(&actions));
    const auto found = std::ranges::find(actions, name, &OfferedAction::name);
    *action = found == actions.end() ? OfferedAction() : *found;
    return 0;
}

int makeAction(const QString& name, const QString& model, ChecklistAction* action)
{
    OfferedAction offered;
    HOST_TRY(findOfferedAction(name, &offered));
    // readOfferedActions refuses an action without models, so there is a first one.
    const QString chosen = model.isEmpty() ? offered.models.first() : model;
    HOST_TRY(checkOffers(offered, chosen));
    *action = {};
    action->name = offered.name;
    action->title = offered.title;
    action->model = chosen;
    return 0;
}

int modelNames(const ChecklistAction& action, QStringList* names)
{
    OfferedAction offered;
    HOST_TRY(lookUpOfferedAction(action.name, &offered));
    *names = offered.models + action.importedModels.keys() << action.model;
    names->removeDuplicates();
    return 0;
}

int loadModel(const ChecklistAction& action, const QString& name, RuleModel* model)
{
    // An imported model goes before an offered one of the same name, and its action need not be
    // offered.
    if (action.importedModels.contains(name))
        return parseRuleModel(action.importedModels[name], QString("imported model \"%1\"").arg(name), model);

    OfferedAction offered;
    HOST_TRY(findOfferedAction(action.name, &offered));
    // The name becomes part of a path below, so it must be in the list first.
    HOST_TRY(checkOffers(offered, name));
    QString path = QString("%1/%2/%3.erf").arg(modelsFolder(), action.name, name);
    // The plain file wins over the packed one. If neither exists, the plain path is the one that
    // fails to open.
    if (!QFileInfo::exists(path) && QFileInfo::exists(path + u'z'))
        path += u'z';
    QByteArray text;
    HOST_TRY(readRuleModelText(path, &text));
    return parseRuleModel(text, path, model);
}

} // namespace host
