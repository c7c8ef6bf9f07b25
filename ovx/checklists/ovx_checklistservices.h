#pragma once

#include "ovx/data/ovx_types.h"

#include <QStringList>

/// What the checklist editor needs of the main window.
class ChecklistServices {
public:
    /// The actions are "a" for all, or one action's number from 1.
    virtual void runChecklist(const QString& name, const QList<ChecklistSpec>& toReload, int runMode,
                              const QString& actions) = 0;
    virtual void getChecklistResultStatus(int checklistId, QList<int>& statuses) = 0;
    virtual void getDisplayedLayerNames(QStringList& names) = 0;
    virtual void showLog() = 0;

    virtual bool showsResultsOf(int checklistId) const = 0;
    /// Replaces the results on display by those of the given checklists.
    virtual void loadResults(const QList<ChecklistSpec>& checklists) = 0;
    /// Puts the results of the window's own checklists on display.
    virtual void loadAllResults() = 0;

protected:
    ~ChecklistServices() = default;
};
