#include "host/src/job/job.h"

#include "host/src/checklists/checklist_folder.h"
#include "host/src/job/step_files.h"
#include "host/src/lowlevel/failure.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace host {

namespace {

constexpr auto jobFile = "/job.txt";
constexpr std::string_view jobKind = "ovexium-job";

/// The job with its steps, which are still empty.
std::unique_ptr<Job> readJobFile(const QString& folder)
{
    RecordReader in(folder + jobFile, jobKind);
    if (!in.next() || in.keyword() != "name")
        in.refuse("the job's name must come first");
    auto job = std::make_unique<Job>(in.plainName("the job's name"), folder);
    while (in.next()) {
        if (in.keyword() != "step")
            in.refuseKeyword();
        const QString name = in.plainName("the step's name");
        if (Entity::find(Step::entityType, name, job->id))
            in.refuse(QString("there is a step \"%1\" already").arg(name));
        if (!QFileInfo(addStep(*job, name).folder).isDir())
            in.refuse(QString("the step has no folder \"steps/%1\"").arg(name));
    }
    if (job->steps.empty())
        in.refuse("the job has no step");
    return job;
}

int writeJobFile(const Job& job)
{
    RecordWriter out(jobKind);
    out.line("name", job.name);
    for (const auto& step : job.steps)
        out.line("step", step->name);
    return out.save(job.folder + jobFile);
}

/// What went wrong in a save: the status of the first failure, and the causes of all.
struct SaveFailures {
    int status = QOR_OK;
    QStringList causes;

    void note(int failure, const QStringList& failureCauses)
    {
        if (failure == QOR_OK)
            return;
        if (status == QOR_OK)
            status = failure;
        for (const QString& cause : failureCauses) {
            if (!causes.contains(cause))
                causes.append(cause);
        }
    }
    void note(int failure) { note(failure, {lastFailureCause()}); }

    /// The user is told of each, not only of the last.
    int result() const { return causes.size() > 1 ? fail(status, causes.join("\n\n")) : status; }
};

/// Keeps `changed` until a save succeeds.
void noteSave(Entity& entity, int status, SaveFailures* failures)
{
    if (status == QOR_OK)
        entity.changed = false;
    failures->note(status);
}

} // namespace

Step& addStep(Job& job, const QString& name)
{
    Step& step = *job.steps.emplace_back(std::make_unique<Step>(job.id, name));
    step.folder = job.folder + "/steps/" + name;
    return step;
}

Layer& addReferenceLayer(const Step& step, Layer& layer)
{
    layer.reference = std::make_unique<Layer>(step.reference->id, layer.name);
    layer.reference->kind = layer.kind;
    layer.reference->side = layer.side;
    return *layer.reference;
}

int readJob(const QString& folder, std::unique_ptr<Job>* job)
{
    HOST_SEAM();
    try {
        auto read = readJobFile(QDir(folder).absolutePath());
        for (const auto& step : read->steps) {
            readBoard(*step);
            readMeasured(*step);
            HOST_TRY(readChecklists(*step));
        }
        *job = std::move(read);
        return QOR_OK;
    } catch (const ReadFailure& failure) {
        return fail(failure.status, failure.cause);
    }
}

int writeJob(Job& job)
{
    HOST_SEAM();
    for (const auto& step : job.steps) {
        HOST_TRY(writeBoard(*step));
        HOST_TRY(writeMeasured(*step));
        // Whatever the folders hold now is meant to be replaced.
        for (const auto& checklist : step->checklists) {
            checklist->changed = true;
            checklist->folderState = DiskState::of(checklistFolder(*step, checklist->name));
        }
        for (const auto& attachment : step->attachments)
            attachment->changed = true;
    }
    HOST_TRY(saveJob(job));
    // Last, so that a new job is no job until it is whole.
    return writeJobFile(job);
}

int saveJob(Job& job)
{
    HOST_SEAM();
    // One file that cannot be written must not cost the user the others.
    SaveFailures failures;
    for (const auto& step : job.steps) {
        const QString mark = step->unfinishedSaveMark();
        // Without the mark a save cut short would go unnoticed, so the attachments wait for one that can be made.
        const int marked = std::ranges::any_of(step->attachments, &Entity::changed) ? touchFile(mark) : QOR_OK;
        failures.note(marked);
        QStringList checklistCauses;
        const int checklists = writeChecklists(*step, &checklistCauses);
        if (checklists == QOR_OK)
            step->changed = false;
        failures.note(checklists, checklistCauses);
        for (const auto& attachment : step->attachments) {
            if (attachment->changed && marked == QOR_OK)
                noteSave(*attachment, attachment->save(), &failures);
        }
        if (failures.status == QOR_OK && !step->attachments.empty())
            QFile::remove(mark);
    }
    if (failures.status == QOR_OK)
        job.changed = false;
    return failures.result();
}

bool hasUnsavedChanges(const Job& job)
{
    return job.changed || std::ranges::any_of(job.steps, [](const auto& step) {
               return step->changed
                   || std::ranges::any_of(step->checklists, [](const auto& c) { return c->changed && !c->temporary; })
                   || std::ranges::any_of(step->attachments, &Entity::changed);
           });
}

} // namespace host
