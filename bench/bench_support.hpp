// What the benchmarks share: the kinds of item, the round of pushes and pops, and the timing of
// several implementations in turn.
//
// Everything here is private to each benchmark file that includes it. How a compiler inlines a
// stack's members into a round depends on all else the file instantiates, so one file's rounds
// must not end up with another's code when the linker merges the copies.
#pragma once

#include "stack.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <random>
#include <stack>
#include <string>
#include <utility>
#include <vector>

#if defined(_MSC_VER)
#define STACK_BENCH_NOINLINE __declspec(noinline)
#else
#define STACK_BENCH_NOINLINE __attribute__((noinline))
#endif

namespace { // NOLINT(cert-dcl59-cpp,google-build-namespaces): each file's own copy, as above

template <typename T>
using VectorStack = std::stack<T, std::vector<T>>;
template <typename T>
using DequeStack = std::stack<T>;

// The kinds of item, each with the values it is filled with.
struct Ints {
    using type = int;
    static constexpr const char* name = "int";
    static int make(std::size_t i) { return static_cast<int>(i); }
};

// At most 15 characters: inside the small-string buffer of libstdc++, libc++ and MSVC alike.
struct ShortStrings {
    using type = std::string;
    static constexpr const char* name = "string8";
    static std::string make(std::size_t i) { return "item" + std::to_string(1000 + i % 9000); }
};

// 48 characters: always on the heap, so that each copy allocates.
struct LongStrings {
    using type = std::string;
    static constexpr const char* name = "string48";
    static std::string make(std::size_t i)
    {
        return std::string(40, 'x') + std::to_string(10000000 + i % 90000000);
    }
};

template <typename Kind>
std::vector<typename Kind::type> makeItems(std::size_t count)
{
    std::vector<typename Kind::type> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(Kind::make(i));
    return items;
}

// What a caller reads of an item on top, so that each top() is used as a caller would use it.
std::size_t weight(int item)
{
    return static_cast<std::size_t>(item);
}
std::size_t weight(const std::string& item)
{
    return item.size();
}

// How the items go onto the stack: copied by push, moved by push, or copied by emplace.
enum class Fill { copy, move, emplace };
// How they come off: read on top and popped; moved off the top and popped; moved out of the top
// into an item of their own and popped, as std::stack's users take an item; or popped by value
// into an item of their own. Moved items go back into `items`, so that the next round finds them
// as they were.
enum class Drain { read, moveTop, takeTop, popValue };

// The plain round: lvalues copied in and read on top, or rvalues moved in and moved back out.
template <bool Move>
constexpr Fill plainFill = Move ? Fill::move : Fill::copy;
template <bool Move>
constexpr Drain plainDrain = Move ? Drain::moveTop : Drain::read;

// Pushes every item, then takes them all off again.
// Kept out of line, so that callgrind can count the instructions of one call.
template <Fill In, Drain Out, typename S, typename T>
STACK_BENCH_NOINLINE void fillDrain(S& stack, std::vector<T>& items)
{
    for (T& item : items) {
        if constexpr (In == Fill::move)
            stack.push(std::move(item));
        else if constexpr (In == Fill::emplace)
            stack.emplace(std::as_const(item));
        else
            stack.push(item);
    }
    std::size_t sum = 0;
    for (std::size_t i = items.size(); i-- > 0;) {
        if constexpr (Out == Drain::popValue) {
            T item = stack.popValue();
            items[i] = std::move(item);
        } else if constexpr (Out == Drain::takeTop) {
            T item = std::move(stack.top());
            stack.pop();
            items[i] = std::move(item);
        } else {
            if constexpr (Out == Drain::moveTop)
                items[i] = std::move(stack.top());
            else
                sum += weight(stack.top());
            stack.pop();
        }
    }
    benchmark::DoNotOptimize(sum);
}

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

// An array made anew in each repetition lands where the allocator's last block of its size was,
// the same place every time, and where that is against the items it is filled from can double the
// time of a round (their addresses alike in the low bits). Room for a random few items more gives
// the array a new size, and with it a new place, in each repetition.
template <typename S>
void reserveAtRandom(S& stack, std::size_t count)
{
    static std::mt19937 extra(2); // NOLINT(cert-msc32-c,cert-msc51-cpp): replayable
    reserve(stack, count + 16 * (extra() % 64));
}

void perItem(benchmark::State& state, std::size_t items)
{
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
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

// One stack for every round, as in a loop: it has held this many items before.
template <typename S, typename Kind, Fill In, Drain Out>
void fillDrainSteady(benchmark::State& state)
{
    auto items = makeItems<Kind>(static_cast<std::size_t>(state.range(0)));
    S stack;
    // Reaches the depth outside fillDrain, so that callgrind finds in fillDrain the rounds alone.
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

std::string nameOf(const char* benchmarkCase, const char* kind, bool move, const char* stack)
{
    return std::string(benchmarkCase) + "/" + kind + (move ? "/rvalue/" : "/lvalue/") + stack;
}

} // namespace
