#pragma once

#include "host/src/checklists/checklist.h"
#include "host/src/job/board.h"
#include "host/src/lowlevel/files.h"

#include <QPolygon>

namespace host {

/// Marks a step that holds the layers of an earlier revision.
struct ReferenceData : Entity {
    static constexpr auto entityType = DML_ENT_TYPE_RLM;
    explicit ReferenceData(DID stepId)
        : Entity(entityType, stepId, "ilc_rlm")
    {
    }

    bool valid = true;
};

/// Data of another concern that lives and is saved with a step: its report.
struct StepAttachment : Entity {
    using Entity::Entity;
    virtual int save() = 0;
};

struct Step : Entity {
    static constexpr auto entityType = DML_ENT_TYPE_STP;
    Step(DID jobId, const QString& name)
        : Entity(entityType, jobId, name)
    {
    }

    QString folder;
    std::vector<QPolygon> profile; ///< one outline for each board
    QStringList symbols;
    std::vector<std::unique_ptr<Layer>> layers; ///< from top to bottom
    std::vector<Component> components;
    std::unique_ptr<Netlist> cadNetlist; ///< either may be null
    std::unique_ptr<Netlist> currentNetlist;
    std::unique_ptr<ReferenceData> reference;
    QMap<QString, std::shared_ptr<const MeasuredAction>> measured; ///< by action name
    std::vector<std::unique_ptr<Checklist>> checklists;
    std::vector<std::unique_ptr<StepAttachment>> attachments;

    /// A file that exists from the start of a save of the attachments until they and the checklists are all written.
    QString unfinishedSaveMark() const { return folder + "/unfinished_save"; }
    const Feature& feature(FeatureRef ref) const { return layers[ref.layer]->features[ref.index]; }
};

struct Job : Entity {
    static constexpr auto entityType = DML_ENT_TYPE_JOB;
    Job(const QString& name, const QString& folder)
        : Entity(entityType, -1, name)
        , folder(folder)
    {
    }

    QString folder;
    const LinkFreeFolder linkFree{folder};
    std::vector<std::unique_ptr<Step>> steps;
    DID lastChecklistId = 0; ///< the last stored id given since the job was opened
};

/// Appends an empty step, and gives it its folder in the job's.
Step& addStep(Job& job, const QString& name);
/// Gives a layer an empty reference layer, which belongs to the step's reference data.
Layer& addReferenceLayer(const Step& step, Layer& layer);

/// Reads a whole job and changes nothing on disk. A failure's cause names file, line and reason.
int readJob(const QString& folder, std::unique_ptr<Job>* job);
/// Writes a whole job, boards and measured values too, into its folder.
int writeJob(Job& job);
/// Writes what can change while a job is open: checklists with their results and tags, and attachments.
int saveJob(Job& job);
bool hasUnsavedChanges(const Job& job);

} // namespace host
