// The real window on the generated sample. Every move is timed until it has been painted.

#include "bench/cases.h"
#include "bench/sample_program.h"
#include "ovx/data/ovx_resviewproxy.h"

#include <QTreeView>

#include <fstream>
#include <span>

namespace {

/// Starts the process's peak memory afresh with the reading of the job. What earlier cases and the generator took is
/// given back first.
SampleProgram& programWithFreshPeak(qint64 results)
{
    SampleProgram& program = SampleProgram::withResults(results);
    program.sampleJob.close();
    returnFreedMemory();
    std::ofstream("/proc/self/clear_refs") << "5";
    program.sampleJob.reopen();
    return program;
}

void reportPeakMemory(benchmark::State& state)
{
    std::ifstream status("/proc/self/status");
    double kibibytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:")
            status >> kibibytes;
    }
    state.counters["peak_bytes"] = kibibytes * 1024;
}

void WindowOpen(benchmark::State& state)
{
    SampleProgram& program = programWithFreshPeak(state.range(0));
    for (auto _ : state) {
        program.open();
        untimed(state, [&] {
            program.close();
            returnFreedMemory();
        });
    }
    reportPeakMemory(state);
}

/// An entity view makes its nodes when it is first shown, so this is where the memory is at its highest.
void EveryViewShown(benchmark::State& state)
{
    SampleProgram& program = programWithFreshPeak(state.range(0));
    for (auto _ : state) {
        untimed(state, [&] {
            program.close();
            returnFreedMemory();
            program.open();
        });
        for (const QString& tab : program.areaTabs()) {
            program.openTab(tab);
            program.chooseSeverity(SampleProgram::allSeverities);
            // Looking the box up by name walks every object of the window, so it is done once a tab.
            const QComboBox& views = program.viewBox();
            for (int view = 1; view < views.count(); ++view)
                program.chooseView(views.itemData(view).value<ViewType>());
        }
    }
    reportPeakMemory(state);
}

/// Between the two settings that let the most results through.
void WindowRefilter(benchmark::State& state)
{
    SampleProgram& program = SampleProgram::withResults(state.range(0));
    program.openLargestArea();
    PaintWatch watch({program.tree().viewport()});
    int changes = 0;
    for (auto _ : state) {
        program.chooseSeverity(SampleProgram::allSeverities - ++changes % 2);
        watch.requirePainted();
    }
}

void ViewSwitch(benchmark::State& state)
{
    SampleProgram& program = SampleProgram::withResults(state.range(0));
    for (auto _ : state) {
        untimed(state, [&] { program.openLargestArea(); });
        PaintWatch watch({program.tree().viewport()});
        program.chooseView(ViewType::Net);
        watch.requirePainted();
    }
    state.counters["rows"] = program.rows().rowCount();
}

void NextResult(benchmark::State& state)
{
    SampleProgram& program = SampleProgram::withResults(state.range(0));
    program.openLargestArea();
    program.clickRow(program.largestCategory());
    program.trigger("actionFirst");

    QAction& next = program.action("actionNext");
    PaintWatch watch({&program.find("boardCanvas"), &program.find("resDetailFrame")});
    for (auto _ : state) {
        next.trigger();
        program.settle();
        watch.requirePainted();
    }
}

/// As if the last run had found no more than that in any category.
void limitCategories(host::ActionResults& results, int most)
{
    if (!results.measured)
        return;
    for (const host::MeasuredCategory& category : results.measured->categories) {
        int count = 0;
        for (const host::MeasuredLayer& layer : category.layers) {
            for (host::ResultState& result : std::span(results.states).subspan(layer.first, layer.count)) {
                if (++count > most)
                    result.severity = host::ResultState::notFound;
            }
        }
    }
}

/// Report Group and then Remove All. The argument is the number of results in the node, and the job grows with it.
void ReportGroup(benchmark::State& state)
{
    const int results = int(state.range(0));
    SampleProgram& program = SampleProgram::withResults(results * 50);
    for (const auto& checklist : program.sampleJob.step().checklists) {
        for (host::ChecklistAction& action : checklist->actions)
            limitCategories(action.results, results);
    }
    program.openLargestArea();
    program.clickRow(program.largestCategory());
    state.counters["results"] = program.rows().leafCount(program.tree().currentIndex());
    // The histogram has an action of the same name.
    auto* removeAll = program.find("resViewFrame").findChild<QAction*>("actionRemove_from_Report");

    for (auto _ : state) {
        untimed(state, returnFreedMemory);
        program.trigger("actionAdd_to_Report");
        removeAll->trigger();
        program.settle();
    }
}

} // namespace

BENCHMARK(WindowOpen)->Apply(atEachSize);
BENCHMARK(EveryViewShown)->Apply(atEachSize);
BENCHMARK(WindowRefilter)->Apply(atEachSize);
BENCHMARK(ViewSwitch)->Apply(atEachSize);
BENCHMARK(NextResult)->Apply(atEachSize);
BENCHMARK(ReportGroup)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Setup(startTrimmed);
