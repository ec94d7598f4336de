// Stack<T> side by side with std::stack over std::vector and over std::deque, its default.
//
// Names read case/items/pushes/implementation[/N], so that the runs one row of a comparison
// needs differ in the implementation alone. Every figure is time per item: one push, then one
// top and one pop.
#include "bench_support.hpp"
#include "stack.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define STACK_BENCH_PAGE_FAULTS 1
#endif

namespace {

// Stack<T> without its checks: the same array of records, so that the two set side by side
// show what the checks cost, and this beside std::stack over std::vector what the records cost.
template <typename T>
class UncheckedRecords : private std::vector<qElem<T>> {
    using base = std::vector<qElem<T>>;

public:
    void push(const T& item) { base::emplace_back(item); }
    void push(T&& item) { base::emplace_back(std::move(item)); }
    using base::empty;
    using base::reserve;
    void pop() { base::pop_back(); }
    T& top() { return base::back().data; }
};

// Memory the process touches for the first time costs a page fault; a new stack's memory may be
// such memory, so the cold cases count them.
class PageFaults {
public:
    PageFaults() : start(count()) {}

    void report(benchmark::State& state, std::size_t items) const
    {
        state.counters["faults_per_item"] = static_cast<double>(count() - start) /
                                            static_cast<double>(state.iterations()) /
                                            static_cast<double>(items);
    }

private:
    static long count()
    {
#ifdef STACK_BENCH_PAGE_FAULTS
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt + usage.ru_majflt;
#else
        return 0;
#endif
    }

    long start;
};

// A new stack each round: the array's growth, or the deque's blocks, are part of the cost. With
// Reserve the array is grown to its final size before the pushes.
template <typename S, typename Kind, bool Move, bool Reserve>
void fillDrainCold(benchmark::State& state)
{
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    const PageFaults faults;
    for (auto _ : state) {
        S stack;
        if constexpr (Reserve)
            reserve(stack, items.size());
        fillDrain<plainFill<Move>, plainDrain<Move>>(stack, items);
        benchmark::ClobberMemory();
    }
    faults.report(state, items.size());
    perItem(state, items.size());
}

// The steady case for each implementation in turn. Beside Stack/vector and Stack/deque it splits
// Stack/vector into the price of the checks (Stack/unchecked) and that of the records
// (unchecked/vector).
template <typename Kind, bool Move>
void steadyPaired(benchmark::State& state)
{
    using T = typename Kind::type;
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    Stack<T> stack;
    UncheckedRecords<T> unchecked;
    VectorStack<T> vectorStack;
    DequeStack<T> dequeStack;
    reserveAtRandom(stack, items.size());
    reserveAtRandom(unchecked, items.size());
    reserveAtRandom(vectorStack, items.size());
    constexpr Fill in = plainFill<Move>;
    constexpr Drain out = plainDrain<Move>;
    const auto seconds = timeInTurn<4>(state, {[&] { fillDrain<in, out>(stack, items); },
                                               [&] { fillDrain<in, out>(unchecked, items); },
                                               [&] { fillDrain<in, out>(vectorStack, items); },
                                               [&] { fillDrain<in, out>(dequeStack, items); }});
    state.counters["Stack/vector"] = seconds[0] / seconds[2];
    state.counters["Stack/deque"] = seconds[0] / seconds[3];
    state.counters["checks"] = seconds[0] / seconds[1];
    state.counters["records"] = seconds[1] / seconds[2];
}

// One push, then top and pop, on a stack that stays 1000 deep.
template <typename S, typename Kind, bool Move>
void pushTopPop(benchmark::State& state)
{
    auto items = makeItems<Kind>(1001);
    S stack;
    for (std::size_t i = 0; i < 1000; ++i)
        stack.push(items[i]);
    auto& item = items.back();
    for (auto _ : state) {
        if constexpr (Move) {
            stack.push(std::move(item));
            item = std::move(stack.top());
        } else {
            stack.push(item);
            benchmark::DoNotOptimize(weight(stack.top()));
        }
        stack.pop();
        benchmark::ClobberMemory();
    }
    perItem(state, 1);
}

template <typename Kind, bool Move>
void registerKind()
{
    using T = typename Kind::type;
    const auto sizes = [](benchmark::internal::Benchmark* b) {
        b->RangeMultiplier(10)->Range(1000, 1000000);
    };
    const auto add = [&](const char* benchmarkCase, const char* stack, auto function) {
        return benchmark::RegisterBenchmark(nameOf(benchmarkCase, Kind::name, Move, stack).c_str(),
                                            function);
    };

    sizes(add("cold", "Stack", fillDrainCold<Stack<T>, Kind, Move, false>));
    sizes(add("cold", "vector", fillDrainCold<VectorStack<T>, Kind, Move, false>));
    sizes(add("cold", "deque", fillDrainCold<DequeStack<T>, Kind, Move, false>));
    sizes(add("cold", "Stack+reserve", fillDrainCold<Stack<T>, Kind, Move, true>));
    sizes(add("cold", "vector+reserve", fillDrainCold<VectorStack<T>, Kind, Move, true>));

    constexpr Fill in = plainFill<Move>;
    constexpr Drain out = plainDrain<Move>;
    sizes(add("steady", "Stack", fillDrainSteady<Stack<T>, Kind, in, out>));
    sizes(add("steady", "vector", fillDrainSteady<VectorStack<T>, Kind, in, out>));
    sizes(add("steady", "deque", fillDrainSteady<DequeStack<T>, Kind, in, out>));
    sizes(add("steady", "unchecked", fillDrainSteady<UncheckedRecords<T>, Kind, in, out>));

    sizes(add("paired", "all", steadyPaired<Kind, Move>)->UseManualTime());

    add("pushTopPop", "Stack", pushTopPop<Stack<T>, Kind, Move>);
    add("pushTopPop", "vector", pushTopPop<VectorStack<T>, Kind, Move>);
    add("pushTopPop", "deque", pushTopPop<DequeStack<T>, Kind, Move>);
}

template <typename Kind>
void registerBoth()
{
    registerKind<Kind, false>();
    registerKind<Kind, true>();
}

std::string compiler()
{
#if defined(__clang__)
    std::string name = "clang++ " __clang_version__;
#elif defined(__GNUC__)
    std::string name = "g++ " __VERSION__;
#elif defined(_MSC_VER)
    std::string name = "MSVC " + std::to_string(_MSC_VER);
#else
    std::string name = "unknown compiler";
#endif
#if defined(_LIBCPP_VERSION)
    name += ", libc++ " + std::to_string(_LIBCPP_VERSION);
#elif defined(__GLIBCXX__)
    name += ", libstdc++ " + std::to_string(__GLIBCXX__);
#endif
    return name;
}

// Registered at start-up, as the library's own BENCHMARK macros do.
const bool registered = [] { // NOLINT(cert-err58-cpp)
    benchmark::AddCustomContext("compiler", compiler());
    registerBoth<Ints>();
    registerBoth<ShortStrings>();
    registerBoth<LongStrings>();
    return true;
}();

} // namespace
