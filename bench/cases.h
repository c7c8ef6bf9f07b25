#pragma once

// What the cases have in common. A case's argument is its number of results.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

template <class Work>
void untimed(benchmark::State& state, const Work& work)
{
    state.PauseTiming();
    work();
    state.ResumeTiming();
}

/// Fresh pages are much of the cost of a first use. Without this only a case's first iteration would pay for them, and
/// the small sizes, which run many, would look better than they are.
inline void returnFreedMemory()
{
    malloc_trim(0);
}

/// Each case starts on a heap that keeps no freed memory, whatever the case before it left: a case that ran after a
/// large one would otherwise find its pages ready and look cheaper than one that did not.
inline void startTrimmed(const benchmark::State&)
{
    returnFreedMemory();
}

inline void atEachSize(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Setup(startTrimmed);
}

inline double heapBytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd);
}

/// Times making what `load` returns, without its destruction, and reports the memory that it holds. What the case
/// made and freed before is given back first, so that every load starts on the same heap.
template <class Load>
void timeLoading(benchmark::State& state, const Load& load)
{
    returnFreedMemory();
    const double before = heapBytes();
    for (auto _ : state) {
        auto loaded = load();
        untimed(state, [&] {
            state.counters["bytes_per_result"] = (heapBytes() - before) / double(state.range(0));
            loaded.reset();
        });
    }
}

/// 1 and 2 in turn, so that every call changes the filter.
inline int alternatingSeverity()
{
    static int severity = 1;
    return severity = 3 - severity;
}
