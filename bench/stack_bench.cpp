// Stack<T> side by side with std::stack over std::vector and over std::deque, its default.
//
// Names read case/items/pushes/implementation[/N], so that the runs one row of a comparison
// needs differ in the implementation alone. Every figure is time per item: one push, then one
// top and one pop.
#include "checked_std_stack.hpp"
#include "fill_drain.hpp"
#include "items.hpp"
#include "stack.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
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

using bench::Drain;
using bench::Fill;
using bench::fillDrain;
using bench::Ints;
using bench::LongStrings;
using bench::makeItems;
using bench::perItem;
using bench::plainDrain;
using bench::plainFill;
using bench::ShortStrings;
using bench::weight;

template <typename T>
using VectorStack = std::stack<T, std::vector<T>>;
template <typename T>
using DequeStack = std::stack<T>;
#ifdef __cpp_lib_memory_resource
template <typename T>
using PmrStack = Stack<T, std::pmr::vector<T>>;
template <typename T>
using PmrVectorStack = std::stack<T, std::pmr::vector<T>>;
#endif

// Gives the stack's array room for `count` items. std::stack has no reserve of its own, so its
// array is reserved before the stack takes it over.
template <typename S>
void reserve(S& stack, std::size_t count)
{
    stack.reserve(count);
}

template <typename T>
void reserve(VectorStack<T>& stack, std::size_t count)
{
    std::vector<T> array;
    array.reserve(count);
    stack = VectorStack<T>(std::move(array));
}

// Runs each round in turn, every iteration, timed apart: what slows the machine for a while slows
// them all alike, so their ratios hold still where their times do not. Returns each round's
// seconds in all.
template <std::size_t N>
std::array<double, N> timeInTurn(benchmark::State& state,
                                 const std::array<std::function<void()>, N>& rounds)
{
    // Where an array lands beside the items decides whether their addresses collide in the low
    // bits, which slows loads and stores for no fault of the container. A spacer of a new size
    // before each container's memory moves it elsewhere in every repetition, and the median over
    // the repetitions is then no one placement's.
    static std::mt19937 placement(1); // NOLINT(cert-msc32-c,cert-msc51-cpp): replayable
    std::array<std::vector<char>, N> spacers;
    for (std::size_t i = 0; i < N; ++i) {
        spacers[i].resize(64 * (1 + placement() % 64));
        rounds[i]();
    }

    std::array<double, N> seconds{};
    std::size_t first = 0;
    for (auto _ : state) {
        double iteration = 0;
        // Each takes its turn at going first.
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t which = (first + i) % N;
            const auto start = std::chrono::steady_clock::now();
            rounds[which]();
            benchmark::ClobberMemory();
            const double taken =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds[which] += taken;
            iteration += taken;
        }
        first = (first + 1) % N;
        state.SetIterationTime(iteration);
    }
    return seconds;
}

// The rounds on a stack that has held this many items before, as one reused in a loop has. It
// reaches that depth outside fillDrain, so that callgrind finds in fillDrain the rounds alone.
template <Fill In, Drain Out, typename S, typename T>
void steadyRounds(benchmark::State& state, S& stack, std::vector<T>& items)
{
    for (const auto& item : items)
        stack.push(item);
    while (!stack.empty())
        stack.pop();
    for (auto _ : state) {
        fillDrain<In, Out>(stack, items);
        benchmark::ClobberMemory();
    }
    perItem(state, items.size());
}

// One stack for every round, as in a loop.
template <typename S, typename Kind, Fill In, Drain Out>
void fillDrainSteady(benchmark::State& state)
{
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    S stack;
    steadyRounds<In, Out>(state, stack, items);
}

#ifdef __cpp_lib_memory_resource
// The same, with the stack's array from a monotonic buffer resource of its own: the rounds take
// nothing more from it.
template <typename S, typename Kind, Fill In, Drain Out>
void fillDrainPooled(benchmark::State& state)
{
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    std::pmr::monotonic_buffer_resource pool;
    S stack{typename S::container_type(&pool)};
    steadyRounds<In, Out>(state, stack, items);
}

// The steady case over std::pmr::vector, each stack's array from a monotonic buffer resource of
// its own: Stack against std::stack, timed in turn.
template <typename Kind, bool Move>
void pmrPaired(benchmark::State& state)
{
    using T = typename Kind::type;
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    std::pmr::monotonic_buffer_resource stackPool;
    std::pmr::monotonic_buffer_resource vectorPool;
    PmrStack<T> stack{std::pmr::vector<T>(&stackPool)};
    PmrVectorStack<T> vectorStack{std::pmr::vector<T>(&vectorPool)};
    constexpr Fill in = plainFill<Move>;
    constexpr Drain out = plainDrain<Move>;
    const auto seconds = timeInTurn<2>(state, {[&] { fillDrain<in, out>(stack, items); },
                                               [&] { fillDrain<in, out>(vectorStack, items); }});
    state.counters["Stack/vector"] = seconds[0] / seconds[1];
}
#endif

// Stack<T> against std::stack over std::vector built with the standard library's own checks,
// timed in turn: the two ways to have top() of an empty stack caught.
template <typename Kind, bool Move>
void checkedPaired(benchmark::State& state)
{
    using T = typename Kind::type;
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    Stack<T> stack;
    bench::CheckedStdStack<T> checked(items.size());
    constexpr Fill in = plainFill<Move>;
    constexpr Drain out = plainDrain<Move>;
    const auto seconds = timeInTurn<2>(state, {[&] { fillDrain<in, out>(stack, items); },
                                               [&] { checked.template round<Move>(items); }});
    state.counters["Stack/checked"] = seconds[0] / seconds[1];
}

// The checked std::stack alone, steady, at one size: for the instruction counts.
template <typename Kind, bool Move>
void checkedSteady(benchmark::State& state)
{
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    bench::CheckedStdStack<typename Kind::type> checked(items.size());
    for (auto _ : state) {
        checked.template round<Move>(items);
        benchmark::ClobberMemory();
    }
    perItem(state, items.size());
}

std::string nameOf(const char* benchmarkCase, const char* kind, bool move, const char* stack)
{
    return std::string(benchmarkCase) + "/" + kind + (move ? "/rvalue/" : "/lvalue/") + stack;
}

// Stack<T> without its checks: the same array of records, so that the two set side by side
// show what the checks cost, and this beside std::stack over std::vector what the records cost.
template <typename T>
class UncheckedRecords : private std::vector<qElem<T>> {
    using base = std::vector<qElem<T>>;

public:
    void push(const T& item) { base::emplace_back(item); }
    void push(T&& item) { base::emplace_back(std::move(item)); }
    using base::empty;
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

// Items moved in and popped out by value, against std::stack's idiom of moving top() out into an
// item of its own before pop(), and against the same idiom on Stack itself.
template <typename Kind>
void popValuePaired(benchmark::State& state)
{
    using T = typename Kind::type;
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    Stack<T> stack;
    Stack<T> topPopStack;
    VectorStack<T> vectorStack;
    const auto seconds =
        timeInTurn<3>(state, {[&] { fillDrain<Fill::move, Drain::popValue>(stack, items); },
                              [&] { fillDrain<Fill::move, Drain::takeTop>(topPopStack, items); },
                              [&] { fillDrain<Fill::move, Drain::takeTop>(vectorStack, items); }});
    state.counters["Stack/vector"] = seconds[0] / seconds[2];
    state.counters["Stack/topPop"] = seconds[0] / seconds[1];
}

// Items copied in by emplace, against std::stack's emplace.
template <typename Kind>
void emplacePaired(benchmark::State& state)
{
    using T = typename Kind::type;
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    Stack<T> stack;
    VectorStack<T> vectorStack;
    const auto seconds =
        timeInTurn<2>(state, {[&] { fillDrain<Fill::emplace, Drain::read>(stack, items); },
                              [&] { fillDrain<Fill::emplace, Drain::read>(vectorStack, items); }});
    state.counters["Stack/vector"] = seconds[0] / seconds[1];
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

    // The value-returning pop takes rvalues back out; emplace copies lvalues in. The steady runs
    // at one size are there for the instruction counts.
    if constexpr (Move) {
        sizes(add("pairedPopValue", "all", popValuePaired<Kind>)->UseManualTime());
        add("steady", "Stack.popValue", fillDrainSteady<Stack<T>, Kind, in, Drain::popValue>)
            ->Arg(1000);
        add("steady", "Stack.takeTop", fillDrainSteady<Stack<T>, Kind, in, Drain::takeTop>)
            ->Arg(1000);
        add("steady", "vector.takeTop", fillDrainSteady<VectorStack<T>, Kind, in, Drain::takeTop>)
            ->Arg(1000);
    } else {
        sizes(add("pairedEmplace", "all", emplacePaired<Kind>)->UseManualTime());
        add("steady", "Stack.emplace", fillDrainSteady<Stack<T>, Kind, Fill::emplace, out>)
            ->Arg(1000);
        add("steady", "vector.emplace", fillDrainSteady<VectorStack<T>, Kind, Fill::emplace, out>)
            ->Arg(1000);
    }

#ifdef __cpp_lib_memory_resource
    sizes(add("pairedPmr", "all", pmrPaired<Kind, Move>)->UseManualTime());
    add("steady", "Stack.pmr", fillDrainPooled<PmrStack<T>, Kind, in, out>)->Arg(1000);
    add("steady", "vector.pmr", fillDrainPooled<PmrVectorStack<T>, Kind, in, out>)->Arg(1000);
#endif

    sizes(add("pairedChecked", "all", checkedPaired<Kind, Move>)->UseManualTime());
    add("steady", "checked", checkedSteady<Kind, Move>)->Arg(1000);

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
    benchmark::AddCustomContext("checked std::stack", bench::CheckedStdStack<int>::checks());
    registerBoth<Ints>();
    registerBoth<ShortStrings>();
    registerBoth<LongStrings>();
    return true;
}();

} // namespace
