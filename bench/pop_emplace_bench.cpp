// The value-returning pop and emplace, each against std::stack's own way of doing the same.
//
// A file of their own: added to the other benchmarks' file, their instantiations changed which of
// the older rounds the compiler inlined a push into, and with it those rounds' cost.
#include "bench_support.hpp"
#include "stack.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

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
    reserveAtRandom(stack, items.size());
    reserveAtRandom(topPopStack, items.size());
    reserveAtRandom(vectorStack, items.size());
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
    reserveAtRandom(stack, items.size());
    reserveAtRandom(vectorStack, items.size());
    const auto seconds =
        timeInTurn<2>(state, {[&] { fillDrain<Fill::emplace, Drain::read>(stack, items); },
                              [&] { fillDrain<Fill::emplace, Drain::read>(vectorStack, items); }});
    state.counters["Stack/vector"] = seconds[0] / seconds[1];
}

template <typename Kind>
void registerKind()
{
    using T = typename Kind::type;
    const auto add = [&](const char* benchmarkCase, bool move, const char* stack, auto function) {
        return benchmark::RegisterBenchmark(nameOf(benchmarkCase, Kind::name, move, stack).c_str(),
                                            function);
    };
    const auto sizes = [](benchmark::internal::Benchmark* b) {
        b->RangeMultiplier(10)->Range(1000, 1000000);
    };

    sizes(add("pairedPopValue", true, "all", popValuePaired<Kind>)->UseManualTime());
    sizes(add("pairedEmplace", false, "all", emplacePaired<Kind>)->UseManualTime());

    // At one size, for the instruction counts; every round of them compiled in this file.
    add("steady", true, "Stack.popValue",
        fillDrainSteady<Stack<T>, Kind, Fill::move, Drain::popValue>)
        ->Arg(1000);
    add("steady", true, "Stack.takeTop",
        fillDrainSteady<Stack<T>, Kind, Fill::move, Drain::takeTop>)
        ->Arg(1000);
    add("steady", true, "vector.takeTop",
        fillDrainSteady<VectorStack<T>, Kind, Fill::move, Drain::takeTop>)
        ->Arg(1000);
    add("steady", false, "Stack.emplace",
        fillDrainSteady<Stack<T>, Kind, Fill::emplace, Drain::read>)
        ->Arg(1000);
    add("steady", false, "vector.emplace",
        fillDrainSteady<VectorStack<T>, Kind, Fill::emplace, Drain::read>)
        ->Arg(1000);
}

const bool registered = [] { // NOLINT(cert-err58-cpp)
    registerKind<Ints>();
    registerKind<ShortStrings>();
    registerKind<LongStrings>();
    return true;
}();

} // namespace
