// The bulk rows (bulk_rounds.hpp): Stack beside std::vector doing the same work; and the
// push/top/pop cycle, Stack beside std::stack over std::vector.
//
// Names read bulk/items/source.work/implementation/rounds and cycle/items/implementation/rounds:
// each iteration runs that many rounds of 1000 items, after one round that is not timed, so that
// a run of 40 rounds less a run of none is what the 40 rounds alone cost (count_instructions.sh
// counts them so).
#include "bulk_rounds.hpp"
#include "fill_drain.hpp"
#include "items.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <stack>
#include <string>
#include <vector>

namespace {

using bench::bulkRound;
using bench::FromList;
using bench::FromSinglePass;
using bench::FromVector;
using bench::Ints;
using bench::LongStrings;
using bench::makeItems;
using bench::Work;

template <typename Kind, typename Source, Work Bulk, typename S>
void bulk(benchmark::State& state)
{
    const auto items = makeItems<Kind>(1000);
    const auto range = Source::make(items);
    const auto rounds = static_cast<std::size_t>(state.range(0));
    S kept;
    // Not timed: it gives the kept stack its room, and the heap the blocks the rounds reuse.
    benchmark::DoNotOptimize(bulkRound<Bulk>(kept, range));
    for (auto _ : state) {
        for (std::size_t i = 0; i < rounds; ++i)
            benchmark::DoNotOptimize(bulkRound<Bulk>(kept, range));
    }
    bench::perItem(state, items.size() * (rounds == 0 ? 1 : rounds));
}

template <typename Kind, typename S>
void cycle(benchmark::State& state)
{
    const auto items = makeItems<Kind>(1000);
    const auto rounds = static_cast<std::size_t>(state.range(0));
    S kept;
    benchmark::DoNotOptimize(bench::cycleRound(kept, items));
    for (auto _ : state) {
        for (std::size_t i = 0; i < rounds; ++i)
            benchmark::DoNotOptimize(bench::cycleRound(kept, items));
    }
    bench::perItem(state, items.size() * (rounds == 0 ? 1 : rounds));
}

template <typename Kind, typename Source, Work Bulk>
void registerWork(const char* work)
{
    using T = typename Kind::type;
    const std::string name =
        std::string("bulk/") + Kind::name + "/" + Source::name + "." + work + "/";
    benchmark::RegisterBenchmark((name + "Stack").c_str(), bulk<Kind, Source, Bulk, Stack<T>>)
        ->Arg(0)
        ->Arg(40);
    benchmark::RegisterBenchmark((name + "vector").c_str(),
                                 bulk<Kind, Source, Bulk, std::vector<T>>)
        ->Arg(0)
        ->Arg(40);
}

template <typename Kind, typename Source>
void registerSource()
{
    registerWork<Kind, Source, Work::construct>("construct");
#ifdef __cpp_lib_containers_ranges
    registerWork<Kind, Source, Work::fromRange>("fromRange");
#endif
    registerWork<Kind, Source, Work::pushRange>("pushRange");
    registerWork<Kind, Source, Work::pushRangeWithRoom>("pushRangeWithRoom");
}

template <typename Kind>
void registerKind()
{
    registerSource<Kind, FromVector>();
    registerSource<Kind, FromList>();
    registerSource<Kind, FromSinglePass>();
    using T = typename Kind::type;
    const std::string name = std::string("cycle/") + Kind::name + "/";
    benchmark::RegisterBenchmark((name + "Stack").c_str(), cycle<Kind, Stack<T>>)->Arg(0)->Arg(40);
    benchmark::RegisterBenchmark((name + "std").c_str(), cycle<Kind, std::stack<T, std::vector<T>>>)
        ->Arg(0)
        ->Arg(40);
}

const bool registered = [] { // NOLINT(cert-err58-cpp)
    registerKind<Ints>();
    registerKind<LongStrings>();
    return true;
}();

} // namespace
