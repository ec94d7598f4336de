// How a round of the benchmarks is compiled, shared by every file that runs rounds.
#pragma once

// Kept out of line, so that callgrind can count the instructions of one call, and with all it calls
// compiled into it (flatten): left to itself, the compiler took a push into one round and called
// it from another depending on what else the file instantiated, which moved a round's
// instructions by a fifth. A loop that stands for a user's own is kept out of line alone, and
// the compiler inlines into it what it would inline into the user's function.
#if defined(_MSC_VER)
#define STACK_BENCH_FLATTENED __declspec(noinline)
#define STACK_BENCH_OUT_OF_LINE __declspec(noinline)
#else
#define STACK_BENCH_FLATTENED __attribute__((noinline, flatten))
#define STACK_BENCH_OUT_OF_LINE __attribute__((noinline))
#endif

namespace bench {

// Makes the compiler keep what an object holds, as if something read it: a stack built and
// dropped in a round whose size alone is used may otherwise be left unbuilt.
inline void keep(const void* object)
{
#if defined(__GNUC__)
    asm volatile("" : : "g"(object) : "memory");
#else
    static const void* volatile kept = nullptr;
    kept = object;
#endif
}

} // namespace bench
