// A step's report of many results: saving it with the job, reading it when the window opens, and generating it.

#include "bench/cases.h"
#include "bench/sample_program.h"
#include "ovx/data/ovx_resviewproxy.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeView>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// The sample with all results of its first step reported, a group for each category, and saved. The case's changes
/// to the job are undone afterwards, so that the other cases find the sample as it was made.
class ReportedSample {
public:
    explicit ReportedSample(qint64 results)
        : program(SampleProgram::withResults(results))
        , mStepFolder(program.sampleJob.step().folder.toStdString())
    {
        fs::copy(mStepFolder / "checklists", fs::path(mKept.path().toStdString()), fs::copy_options::recursive);
        program.open();
        for (const QString& tab : program.areaTabs()) {
            program.openTab(tab);
            program.chooseSeverity(SampleProgram::allSeverities);
            program.find<QComboBox>("issueComboBox").setEditText("Seen in review: " + tab);
            reportCategories({});
        }
        program.trigger("actionSave_Report");
        if (!fs::exists(reportFile()))
            throw std::runtime_error("The report was not saved");
    }

    ~ReportedSample()
    {
        program.close();
        program.sampleJob.close();
        fs::remove_all(mStepFolder / "checklists");
        fs::copy(fs::path(mKept.path().toStdString()), mStepFolder / "checklists", fs::copy_options::recursive);
        for (const fs::directory_entry& file : fs::directory_iterator(mStepFolder)) {
            const std::string name = file.path().filename().string();
            if (name.starts_with("ovx_report") || name == "unfinished_save")
                fs::remove(file.path());
        }
        program.sampleJob.reopen();
    }

    fs::path reportFile() const { return mStepFolder / "ovx_report.xml"; }

    SampleProgram& program;
    int reported = 0;

private:
    void reportCategories(const QModelIndex& parent)
    {
        const ResViewProxyModel& rows = program.rows();
        for (int row = 0; row < rows.rowCount(parent); ++row) {
            const QModelIndex node = rows.index(row, 0, parent);
            if (!rows.canToggleFeatureClassification(node)) {
                reportCategories(node);
                continue;
            }
            program.clickRow(node);
            // A click that opens another row leaves the results of this one out.
            if (program.tree().currentIndex() != node)
                continue;
            program.trigger("actionAdd_to_Report");
            reported += rows.leafCount(node);
        }
    }

    const fs::path mStepFolder;
    const QTemporaryDir mKept;
};

void countReported(benchmark::State& state, const ReportedSample& sample)
{
    state.counters["reported"] = sample.reported;
    state.counters["file_bytes"] = double(fs::file_size(sample.reportFile()));
}

double peakBytesOfThisProcess()
{
    std::ifstream status("/proc/self/status");
    double kibibytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:")
            status >> kibibytes;
    }
    return kibibytes * 1024;
}

/// With one result taken out of the report and filed again, so that the report must be written.
void ReportedSave(benchmark::State& state)
{
    ReportedSample sample(state.range(0));
    SampleProgram& program = sample.program;
    program.openLargestArea();
    program.clickRow(program.largestCategory());
    program.trigger("actionFirst");
    for (auto _ : state) {
        untimed(state, [&] {
            program.trigger("actionRemove_Measurement_from_Report");
            program.trigger("actionAdd_Measurement_to_Report");
            returnFreedMemory();
        });
        program.trigger("actionSave_Report");
    }
    countReported(state, sample);
}

/// The job is read again each time, so that the window finds the report on disk.
void ReportedOpen(benchmark::State& state)
{
    ReportedSample sample(state.range(0));
    SampleProgram& program = sample.program;
    for (auto _ : state) {
        untimed(state, [&] {
            program.close();
            program.sampleJob.reopen();
            returnFreedMemory();
            std::ofstream("/proc/self/clear_refs") << "5";
        });
        program.open();
    }
    state.counters["peak_bytes"] = peakBytesOfThisProcess();
    countReported(state, sample);
}

/// Runs the launcher, and answers its exit status. The peak is that of the launcher's own memory.
int runLauncher(const QStringList& arguments, double* peakBytes)
{
    const std::string launcher = (QCoreApplication::applicationDirPath() + "/ovexium").toStdString();
    std::vector<std::string> words{launcher};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Its log would go between the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, launcher.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        throw std::runtime_error("Cannot start " + launcher);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        throw std::runtime_error("Lost the launcher");
    *peakBytes = std::max(*peakBytes, double(usage.ru_maxrss) * 1024);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The HTML report, with the usual columns, made by the launcher from the saved job.
void ReportedGenerate(benchmark::State& state)
{
    ReportedSample sample(state.range(0));
    sample.program.close();
    const QTemporaryDir output;
    const QString job = sample.program.sampleJob.folder();
    double peakBytes = 0;
    for (auto _ : state) {
        if (runLauncher({job, "--report", output.path()}, &peakBytes) != 0)
            throw std::runtime_error("The launcher made no report");
        untimed(state, [&] {
            if (!QFileInfo::exists(output.filePath("report.html")))
                throw std::runtime_error("The launcher made no page");
        });
    }
    state.counters["peak_bytes"] = peakBytes;
    state.counters["page_bytes"] = double(QFileInfo(output.filePath("report.html")).size());
    countReported(state, sample);
}

} // namespace

BENCHMARK(ReportedSave)->Apply(atEachSize);
BENCHMARK(ReportedOpen)->Apply(atEachSize);
BENCHMARK(ReportedGenerate)->Apply(atEachSize);
