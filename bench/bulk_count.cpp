// The bulk rounds and the push/top/pop cycle (bulk_rounds.hpp), run without Google Benchmark, so
// that bulk_cost.sh can count them under any compiler and standard library:
//   bulk_count ROUNDS KIND SOURCE WORK IMPLEMENTATION
// KIND is int or string48; SOURCE vector, list or singlePass; WORK construct, fromRange,
// pushRange, pushRangeWithRoom, cycle or read (SOURCE unused in both); IMPLEMENTATION Stack, or
// std for std::vector (std::stack<T, std::vector<T>> in the cycle; in the read, a loop over the
// vector against one over the stack's fromBottom()). One round that is not counted comes
// first, so that a run of none costs all that a run of any number costs but its rounds.
// `bulk_count fromRange` says whether this build has std::from_range.
#include "bulk_rounds.hpp"
#include "items.hpp"
#include "stack.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stack>
#include <string_view>
#include <vector>

namespace {

using bench::Work;

struct Run {
    std::size_t rounds;
    std::string_view work;
    bool ours;
};

template <typename S, typename Kind, typename Source, Work Bulk>
void rounds(std::size_t count)
{
    const auto items = bench::makeItems<Kind>(1000);
    const auto range = Source::make(items);
    S kept;
    for (std::size_t i = 0; i <= count; ++i)
        bench::bulkRound<Bulk>(kept, range);
}

template <typename Kind, typename Source, Work Bulk>
void ofWork(const Run& run)
{
    using T = typename Kind::type;
    if (run.ours)
        rounds<Stack<T>, Kind, Source, Bulk>(run.rounds);
    else
        rounds<std::vector<T>, Kind, Source, Bulk>(run.rounds);
}

template <typename Kind, typename Source>
bool ofSource(const Run& run)
{
    if (run.work == "construct")
        ofWork<Kind, Source, Work::construct>(run);
#ifdef __cpp_lib_containers_ranges
    else if (run.work == "fromRange")
        ofWork<Kind, Source, Work::fromRange>(run);
#endif
    else if (run.work == "pushRange")
        ofWork<Kind, Source, Work::pushRange>(run);
    else if (run.work == "pushRangeWithRoom")
        ofWork<Kind, Source, Work::pushRangeWithRoom>(run);
    else
        return false;
    return true;
}

template <typename S, typename Kind>
void cycles(std::size_t count)
{
    const auto items = bench::makeItems<Kind>(1000);
    S kept;
    for (std::size_t i = 0; i <= count; ++i)
        bench::cycleRound(kept, items);
}

template <typename S, typename Kind>
void reads(std::size_t count)
{
    const auto items = bench::makeItems<Kind>(1000);
    const S kept(items.begin(), items.end());
    for (std::size_t i = 0; i <= count; ++i)
        bench::readRound(kept);
}

template <typename Kind>
bool ofKind(const Run& run, std::string_view source)
{
    using T = typename Kind::type;
    if (run.work == "cycle") {
        if (run.ours)
            cycles<Stack<T>, Kind>(run.rounds);
        else
            cycles<std::stack<T, std::vector<T>>, Kind>(run.rounds);
        return true;
    }
    if (run.work == "read") {
        if (run.ours)
            reads<Stack<T>, Kind>(run.rounds);
        else
            reads<std::vector<T>, Kind>(run.rounds);
        return true;
    }
    if (source == "vector")
        return ofSource<Kind, bench::FromVector>(run);
    if (source == "list")
        return ofSource<Kind, bench::FromList>(run);
    if (source == "singlePass")
        return ofSource<Kind, bench::FromSinglePass>(run);
    return false;
}

int run(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "fromRange") {
#ifdef __cpp_lib_containers_ranges
        static_cast<void>(std::puts("yes"));
#else
        static_cast<void>(std::puts("no"));
#endif
        return 0;
    }
    if (argc != 6) {
        static_cast<void>(
            std::fputs("usage: bulk_count ROUNDS KIND SOURCE WORK IMPLEMENTATION\n", stderr));
        return 2;
    }
    const Run run{static_cast<std::size_t>(std::strtoul(argv[1], nullptr, 10)), argv[4],
                  std::string_view(argv[5]) == "Stack"};
    const std::string_view kind = argv[2];
    const bool known = kind == "int"        ? ofKind<bench::Ints>(run, argv[3])
                       : kind == "string48" ? ofKind<bench::LongStrings>(run, argv[3])
                                            : false;
    if (!known) {
        static_cast<void>(std::fputs("bulk_count: no such row\n", stderr));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        static_cast<void>(std::fprintf(stderr, "bulk_count: %s\n", error.what()));
        return 1;
    }
}
