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

/// The files of a reported sample, kept for the next case of the same size. The sample comes out the same each time.
struct ReportedFiles {
    qint64 results = 0;
    int reported = 0;
    std::unique_ptr<QTemporaryDir> folder;
};

ReportedFiles& lastReported()
{
    static ReportedFiles files;
    return files;
}

void replaceFolder(const fs::path& folder, const fs::path& by)
{
    fs::remove_all(folder);
    fs::copy(by, folder, fs::copy_options::recursive);
}

/// The sample with all results of its first step reported, a group for each category, and saved. The case's changes
/// to the job are undone afterwards, so that the other cases find the sample as it was made.
class ReportedSample {
public:
    explicit ReportedSample(qint64 results)
        : program(SampleProgram::withResults(results))
        , mStepFolder(program.sampleJob.step().folder.toStdString())
    {
        fs::copy(mStepFolder / "checklists", fs::path(mKept.path().toStdString()), fs::copy_options::recursive);
        ReportedFiles& last = lastReported();
        if (last.results == results) {
            install(last);
            return;
        }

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

        last = {results, reported, std::make_unique<QTemporaryDir>()};
        const fs::path kept = last.folder->path().toStdString();
        fs::copy(mStepFolder / "checklists", kept / "checklists", fs::copy_options::recursive);
        fs::copy_file(reportFile(), kept / reportFile().filename());
    }

    ~ReportedSample()
    {
        program.close();
        program.sampleJob.close();
        replaceFolder(mStepFolder / "checklists", mKept.path().toStdString());
        removeReportFiles();
        program.sampleJob.reopen();
    }

    fs::path reportFile() const { return mStepFolder / "ovx_report.xml"; }

    SampleProgram& program;
    int reported = 0;

private:
    void install(const ReportedFiles& files)
    {
        program.close();
        program.sampleJob.close();
        const fs::path kept = files.folder->path().toStdString();
        replaceFolder(mStepFolder / "checklists", kept / "checklists");
        removeReportFiles();
        fs::copy_file(kept / reportFile().filename(), reportFile());
        program.sampleJob.reopen();
        reported = files.reported;
    }

    void removeReportFiles() const
    {
        for (const fs::directory_entry& file : fs::directory_iterator(mStepFolder)) {
            const std::string name = file.path().filename().string();
            if (name.starts_with("ovx_report") || name == "unfinished_save")
                fs::remove(file.path());
        }
    }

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

// By size, so that the cases of one size share the reported sample.
const bool registered = [] {
    struct Case {
        const char* name;
        void (*function)(benchmark::State&);
    };
    for (const int results : {10'000, 100'000, 1'000'000}) {
        for (const Case& each : {Case{"ReportedSave", ReportedSave}, Case{"ReportedOpen", ReportedOpen},
                                 Case{"ReportedGenerate", ReportedGenerate}})
            benchmark::RegisterBenchmark(each.name, each.function)
                ->Arg(results)
                ->Unit(benchmark::kMillisecond)
                ->Setup(startTrimmed);
    }
    return true;
}();

} // namespace
