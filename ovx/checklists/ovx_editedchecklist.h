#pragma once

#include "ovx/data/ovx_types.h"

#include <QList>

enum class ChecklistState {
    None = 0,
    Loaded = 1,
    New = 2, ///< its name is not stored yet
    Modified = 3,
    Saved = 4,
};

/// The checklist in the editor. Edits and runs go to a working copy in the step, which ends with this record.
struct EditedChecklist {
    /// Stands for no checklist.
    EditedChecklist() = default;
    ~EditedChecklist();
    Q_DISABLE_COPY_MOVE(EditedChecklist)

    /// Whether the host has the working copy.
    bool isOpen() const;
    bool hasUnsavedChanges() const { return state == ChecklistState::New || state == ChecklistState::Modified; }
    ChecklistSpec spec() const { return {chkId, tempName, name, int(actions.size()), /*runnable=*/false}; }

    QString tempName; ///< of the working copy
    QString name;
    QString dcName; ///< empty for the library
    int chkId = -1;
    qint64 timeStamp = 0; ///< of the stored checklist, when the editor last read or wrote it
    ChecklistState state = ChecklistState::None;
    QList<ActionInfo> actions;
    QStringList erfModels; ///< the current one of each action
};
