// One round of the benchmarks: items pushed onto a stack, then all taken off again, shared by the
// files that build stacks in different ways (stack_bench.cpp, checked_std_stack.cpp).
#pragma once

#include "items.hpp"
#include "round.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Reports time per item, for a benchmark whose every iteration handles this many.
inline void perItem(benchmark::State& state, std::size_t items)
{
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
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
template <Fill In, Drain Out, typename S, typename T>
STACK_BENCH_FLATTENED void fillDrain(S& stack, std::vector<T>& items)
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

} // namespace bench
