// The host's side: reading the job, before any window of ours is made.

#include "bench/cases.h"
#include "bench/sample_program.h"
#include "host/src/lowlevel/failure.h"

#include <stdexcept>

namespace {

/// Everything that opening the generated sample reads: the job file, and the board, results and checklists of each
/// step.
void JobRead(benchmark::State& state)
{
    SampleProgram& program = SampleProgram::withResults(state.range(0));
    program.sampleJob.close();
    returnFreedMemory();
    for (auto _ : state) {
        std::unique_ptr<host::Job> job;
        if (const int status = host::readJob(program.sampleJob.folder(), &job); status != QOR_OK)
            throw std::runtime_error(host::statusMessage(status).toStdString());
        untimed(state, [&] {
            job.reset();
            returnFreedMemory();
        });
    }
    program.sampleJob.reopen();
}

} // namespace

BENCHMARK(JobRead)->Apply(atEachSize);
