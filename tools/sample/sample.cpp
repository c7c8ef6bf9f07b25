/*
 * Builds the two revisions of the board, fills one step of a job with each, runs the checklists on
 * both and writes the job. The folder is only looked at to begin with, and changed once both
 * boards are routed and the number of results is accepted. The reference of the second step must
 * be in place before the checklists run, because it decides which of them a step gets.
 */
#include "tools/sample/sample.h"

#include "host/src/lowlevel/failure.h"
#include "host/src/lowlevel/files.h"
#include "tools/sample/panel.h"

#include <QDir>

namespace sample {

namespace {

/// By this file a folder is known to hold a sample, even one that was not finished.
constexpr auto markFile = "SAMPLE.txt";

int checkFolder(const QDir& folder)
{
    // Hidden and system entries count too, so a folder with nothing but a hidden file is not taken
    // for empty.
    constexpr auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (folder.exists() && !folder.isEmpty(everything) && !folder.exists(markFile))
        return host::fail(QOR_ERR_EXISTS, QString("%1 is not empty, and holds no sample.").arg(folder.path()));
    return QOR_OK;
}

/// Removes what an earlier sample left, and nothing else.
int claimFolder(const QDir& folder)
{
    // The mark comes first, so that a run which stops later leaves a folder that checkFolder()
    // accepts.
    HOST_TRY(host::writeFile(folder.filePath(markFile), "This job was written by ovx-sample, which may replace it.\n"));
    for (const char* file : {"job.txt", "last_checklist_id"})
        QFile::remove(folder.filePath(file));
    return qor__fs_deldir(folder.filePath("steps"));
}

int makeBoard(const std::vector<Placement>& placements, bool withFaults, Board* board)
{
    *board = placeParts(placements);
    HOST_TRY(route(*board));
    // Faults come after routing, so the router works on a sound board, and before tracing, so the
    // current nets are taken from the faulty copper.
    if (withFaults)
        plantFaults(*board);
    traceCurrentNets(*board);
    return QOR_OK;
}

int runNewChecklist(host::Step& step, const QString& name, const QStringList& actions)
{
    host::Checklist& checklist = host::addChecklist(step, name);
    for (const QString& action : actions)
        HOST_TRY(host::addAction(checklist, action));
    return host::runChecklist(checklist);
}

int runChecklists(host::Step& step)
{
    QStringList production{"test_access", "line_setup", "board_handling"};
    // Having no reference marks the first step, the only one that gets the failing action.
    if (!step.reference)
        production << failingAction;
    HOST_TRY(runNewChecklist(step, fabricationChecklist,
                             {"copper_spacing", "hole_checks", "mask_and_legend", "routing_survey"}));
    HOST_TRY(runNewChecklist(step, assemblyChecklist, {"solder_joints", "part_spacing"}));
    HOST_TRY(runNewChecklist(step, productionChecklist, production));
    if (step.reference) {
        HOST_TRY(runNewChecklist(step, compareChecklist, {"revision_changes"}));
        step.checklists.back()->iterationCompare = true;
    }
    return QOR_OK;
}

} // namespace

int writeSample(const QString& folder, int results)
{
    const QDir target(folder);
    HOST_TRY(checkFolder(target));

    Board first;
    HOST_TRY(makeBoard(firstRevision(), /*withFaults=*/true, &first));
    const Survey firstSurvey = survey(first);
    // The limit depends on the finished first board, so it cannot be checked before routing. The
    // value -1 for one board is the lowest one let through.
    if (const int most = mostResults(first, firstSurvey); results < oneBoard || results > most)
        return host::fail(QOR_ERR_ARGUMENT, QString("The sample can have from 0 to %1 results.").arg(most));
    Board second;
    HOST_TRY(makeBoard(secondRevision(), /*withFaults=*/false, &second));

    HOST_TRY(claimFolder(target));
    host::Job job(jobName, target.absolutePath());
    fillStep(host::addStep(job, boardStep), first, firstSurvey, results);
    host::Step& revision = host::addStep(job, revisionStep);
    fillStep(revision, second, compare(first, firstSurvey, second), oneBoard);
    addReference(revision, first);
    for (const auto& step : job.steps)
        HOST_TRY(runChecklists(*step));
    return host::writeJob(job);
}

} // namespace sample
