#pragma once

#include "host/vwr.h"
#include "ovx/data/ovx_types.h"

#include <QList>
#include <QStringList>

/// All work on checklists goes through here. They live in three places: the step holds those that are run and
/// the editor's working copies; the library and the design centers store them. To address the library, leave
/// dcName empty.
///
/// Every operation returns a status and throws nothing. A checklist name that ovx::checklistNameProblem objects to is
/// refused before anything is touched. Time stamps are nanoseconds since 1970, and 0 for what is not stored.
class OvxDataManager : public DataManager {
public:
    explicit OvxDataManager(int stepId);

    // Stored checklists

    /// Those of the current design center or, without one, of the library. The list must come empty.
    static int listChecklists(QStringList& chkLists, QString& dcName);
    /// Both lists must come empty. A duplicate is a library name that the design center has too, in any letter case.
    static int listDcAndLibraryChecklists(QStringList& dcChkLists, QStringList& libChkLists, bool dropDuplicates);
    static int checklistExists(const QString& dcName, const QString& name, bool* exists);
    static int checklistTimeStamp(const QString& dcName, const QString& name, qint64* timeStamp);
    /// Makes a temporary working copy in the step; an empty one when the name is not stored.
    int openDcChecklist(const QString& dcName, const QString& name, int* chkId, QString* workingName, qint64* timeStamp,
                        bool* newChk);
    /// Stores a working copy under the name. After a failure the checklist stored before is still there, whole.
    static int saveChecklist(int chkId, const QString& dcName, const QString& workingName, const QString& name);
    /// Closes the working copy, then deletes the stored checklist.
    static int deleteChecklist(int workingChkId, const QString& dcName, const QString& name);
    /// Fails when the new name is taken. The working copy takes no part.
    static int renameChecklist(int chkId, const QString& dcName, const QString& workingName, const QString& name,
                               const QString& newName);

    // Actions

    static int getAvailableActions(QList<ActionInfo>& actions);
    int getChecklistActions(const QString& checklist, QList<ActionInfo>& actions);
    int addAction(int chkId, const QString& actionName);
    static int deleteAction(int chkId, int actionIndex);
    int replaceAction(int chkId, int actionIndex, const QString& actionName);
    /// The action ends up at `to`, or last for a negative one.
    static int reorderActions(int chkId, int from, int to);

    // Rule models and parameters

    static int currentErfName(int chkId, int actionIndex, QString& erfName);
    static int erfNames(int chkId, int actionIndex, QStringList& names);
    int setActionErf(int chkId, int actionIndex, const QString& erfName);
    /// Imports a model file into the action and makes it the current model.
    static int rereadActionErf(int chkId, int actionIndex, const QString& folder, const QString& fileName);
    /// A length is given in the step's display units.
    int setActionParameter(int chkId, int actionIndex, const QString& erfName, const QString& name,
                           const QString& value);
    /// Limits the action to the layers, or to their sides. Both answers are empty when nothing was changed.
    int setActionToDisplayedLayers(int chkId, int actionIndex, const QStringList& layers, QString& parameterName,
                                   QString& previousValue);

    // Runs and results

    /// These two copy a stored checklist into the step under its own name, to be run and saved with the job. They fail,
    /// and change nothing, when the step already holds a checklist of that name.
    int prepareLibraryChecklist(const QString& name, ChecklistSpec* chkInfo, bool rereadErfs);
    int prepareDcChecklist(const QString& name, ChecklistSpec* chkInfo, bool rereadErfs);
    /// Of one action, or of all for a negative index. Tags are kept for the next run.
    static int freeChecklistResults(int chkId, int actionIndex);
    static int resetReportedFlags(int stepId, const QList<ChecklistSpec>& checklists);
    /// Has the host ask the step's window to reload the checklists, whose names are joined with ";".
    int reloadChecklists(const QString& checklists);

    // Nets. An index counts from 0; what is asked for stays as it was after a failure.

    int cadNetName(int index, QString& name);
    int curCadNetName(int index, QString& name);
    /// The index of a CAD net; -1 when none has the name.
    int netNumber(const QString& name, int* index);
    /// Whether the netlist checklist holds shorts or broken nets.
    int isNetReportAction(bool* found) const;
    /// Both put their results into the netlist checklist. Pin-pointing finds the features at fault.
    int compareNetlists(bool pinPoint);
    int createCadNetsChecklist();

private:
    /// The names of job and step, each as a value of a command line; fails for a name that no line can carry.
    int commandNames(QString& job, QString& step);

    DID mCadNetlistId = -1; ///< both are looked up on first use
    DID mCurCadNetlistId = -1;
};
