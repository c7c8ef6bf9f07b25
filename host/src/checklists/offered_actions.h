#pragma once

// The actions that checklists are made of, and their rule models. Files are read at each use, so edits show at once.

#include "host/src/checklists/rule_model.h"

namespace host {

struct OfferedAction {
    QString name;
    QString title;
    QStringList models; ///< never empty
};

int readOfferedActions(QList<OfferedAction>* actions);
/// Where the offered actions and their models are read from.
QString modelsFolder();
/// The name stays empty when the action is not offered.
int lookUpOfferedAction(const QString& name, OfferedAction* action);
/// A new action with the given model, or with its first when the name is empty.
int makeAction(const QString& name, const QString& model, ChecklistAction* action);

/// The models that an action can choose from: the offered ones, the imported ones and, known or not, its current one.
int modelNames(const ChecklistAction& action, QStringList* names);
int loadModel(const ChecklistAction& action, const QString& name, RuleModel* model);

} // namespace host
