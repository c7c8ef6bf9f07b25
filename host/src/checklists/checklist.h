#pragma once

#include "host/src/job/entity.h"
#include "host/src/job/measured.h"
#include "host/src/lowlevel/disk_state.h"

#include <QMap>
#include <QRect>

namespace host {

struct Step;

/// The range that a run applied to one category.
struct Grading {
    erf_range_type_enum type = ERF_RANGE_ALL_BLUE;
    /// Of an ascending or descending range: the up to three values at which yellow, green and blue begin.
    QList<int> thresholds;

    int severity(int value) const;
    /// The range in words, as the details pane, the report and the rule viewer show it.
    QString text(qor_units_enum units) const;
};

struct ResultState {
    static constexpr qint8 notFound = -1;

    qint8 severity = notFound; ///< 0 red to 3 blue; notFound when the last run left the value out
    quint8 tags = 0;           ///< meas_tag_enum bits. They outlast a run that does not find the value.

    bool operator==(const ResultState&) const = default;
};

/// What the last run of an action found.
struct ActionResults {
    std::shared_ptr<const MeasuredAction> measured; ///< null until a run has completed
    QString model;                                  ///< the rule model that graded them
    std::vector<Grading> gradings;                  ///< one for each category
    std::vector<ResultState> states;                ///< one for each value
};

struct ChecklistAction {
    QString name;
    QString title;
    QString model;
    QMap<QString, QString> parameters;        ///< those set in the action; the others are the model's
    QMap<QString, QByteArray> importedModels; ///< their texts by name; they go before the offered ones
    bool computed = false;                    ///< see setComputedResults
    dml_act_status_enum status = DML_ACT_NOT_RUN;
    QString failure; ///< the title and why the last run did not complete
    ActionResults results;
};

struct Checklist : Entity {
    static constexpr auto entityType = DML_ENT_TYPE_CHK;
    Checklist(DID stepId, const QString& name, DID storedId = -1)
        : Entity(entityType, stepId, name, isStoredIdFree(storedId) ? storedId : -1)
        , storedId(storedId)
    {
    }

    /// The id in its folder, or -1. It differs from `id` only while another open job has that id in use.
    const DID storedId;
    std::vector<ChecklistAction> actions;
    bool temporary = false;        ///< an editor's copy, never saved with the job
    bool iterationCompare = false; ///< compares revisions, and cannot be run again
    /// Why its folder could not be read. Such a checklist has no actions, and is never changed or written.
    QString damage;
    bool deleteOnClose = false; ///< of a library checklist
    DiskState folderState;      ///< of its folder in a board's step, as this process read or last wrote it
};

/// Null when the step has none of that name.
Checklist* findChecklist(const Step& step, const QString& name);
/// Adds an empty checklist to a step. One that is saved with a board's job gets a stored id.
Checklist& addChecklist(Step& step, const QString& name, bool temporary = false);
/// Appends an offered action with the given model, or with its first when the name is empty.
int addAction(Checklist& checklist, const QString& action, const QString& model = {});
/// Runs one action, or all for -1, on the values that lie in the area; a null area is no limit.
/// An action that fails gets its status and a log line, and is no failure of this call.
int runChecklist(Checklist& checklist, int actionIndex = -1, const QRect& area = {});
/// The same on the values inside the step's profile.
int runChecklistOnProfile(Checklist& checklist, int actionIndex = -1);

/// Makes an action one that has not been run. Its tags wait for the next run.
void freeResults(ChecklistAction& action);

/// Gives the checklist a completed action, named after the values, that the host has worked out itself. It has no
/// rule model, runs pass it by, and its values are saved in the checklist's folder. An earlier action of that name is
/// replaced in its place, and values that are found again keep their tags. Categories without a grading are blue.
/// As in a job's file, the values lie in the order of their categories and layers, and each on a layer of the step.
int setComputedResults(Checklist& checklist, const QString& title, std::shared_ptr<const MeasuredAction> measured,
                       std::vector<Grading> gradings);

/// Reads the checklists kept in the step's folder, with their results and tags. The rest of the step is read already.
/// A damaged one is logged and is no failure of this call: see Checklist::damage.
int readChecklists(Step& step);
/// Writes the step's changed checklists into its folder, each in one step. Adds the cause of each failure to the list.
int writeChecklists(Step& step, QStringList* causes = nullptr);

} // namespace host
