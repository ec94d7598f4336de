// Bulk work: a stack built from a range, and push_range into a new stack and into one with room
// already made, beside std::vector doing the same, which is all that std::stack<T, std::vector<T>>
// does there (its constructors build the vector from the range, and its push_range inserts the
// range at the vector's end). The ranges are a vector, a list, and one read once whose length is
// not known before it is read, as a stream's.
//
// Names read bulk/items/source.work/implementation/rounds: each iteration runs that many rounds
// of 1000 items, after one round that is not timed, so that a run of 40 rounds less a run of none
// is what the 40 rounds alone cost (count_instructions.sh counts them so).
#include "fill_drain.hpp"
#include "items.hpp"
#include "stack.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

using bench::Ints;
using bench::LongStrings;
using bench::makeItems;

// Items read once, front to back, by an iterator of the input category, with no size.
template <typename T>
class SinglePass {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T&;
        using pointer = const T*;

        iterator() = default;
        explicit iterator(const T* item) : item_(item) {}

        reference operator*() const { return *item_; }
        pointer operator->() const { return item_; }
        iterator& operator++()
        {
            ++item_;
            return *this;
        }
        iterator operator++(int) // NOLINT(cert-dcl21-cpp): as the iterator concepts ask it
        {
            const iterator before = *this;
            ++item_;
            return before;
        }
        friend bool operator==(iterator a, iterator b) { return a.item_ == b.item_; }
        friend bool operator!=(iterator a, iterator b) { return !(a == b); }

    private:
        const T* item_ = nullptr;
    };

    explicit SinglePass(const std::vector<T>& items) : items_(&items) {}
    iterator begin() const { return iterator(items_->data()); }
    iterator end() const { return iterator(items_->data() + items_->size()); }

private:
    const std::vector<T>* items_;
};

// The ranges, each made from the items.
struct FromVector {
    static constexpr const char* name = "vector";
    template <typename T>
    static std::vector<T> make(const std::vector<T>& items)
    {
        return items;
    }
};
struct FromList {
    static constexpr const char* name = "list";
    template <typename T>
    static std::list<T> make(const std::vector<T>& items)
    {
        return std::list<T>(items.begin(), items.end());
    }
};
struct FromSinglePass {
    static constexpr const char* name = "singlePass";
    template <typename T>
    static SinglePass<T> make(const std::vector<T>& items)
    {
        return SinglePass<T>(items);
    }
};

enum class Work {
    construct,         // built from the range's iterators
    fromRange,         // built from the range itself (C++23)
    pushRange,         // a new stack, then push_range
    pushRangeWithRoom, // push_range into a stack that has held as many before, then clear
};

template <typename T, typename Range>
void pushRange(std::vector<T>& vector, const Range& range)
{
    vector.insert(vector.end(), range.begin(), range.end());
}
template <typename T, typename Range>
void pushRange(Stack<T>& stack, const Range& range)
{
    stack.push_range(range);
}

template <Work Bulk, typename S, typename Range>
STACK_BENCH_NOINLINE std::size_t bulkRound(S& kept, const Range& range)
{
    if constexpr (Bulk == Work::construct) {
        const S built(range.begin(), range.end());
        return built.size();
    } else if constexpr (Bulk == Work::fromRange) {
#ifdef __cpp_lib_containers_ranges
        const S built(std::from_range, range);
        return built.size();
#endif
    } else if constexpr (Bulk == Work::pushRange) {
        S pushed;
        pushRange(pushed, range);
        return pushed.size();
    } else {
        pushRange(kept, range);
        const std::size_t size = kept.size();
        kept.clear();
        return size;
    }
}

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
}

const bool registered = [] { // NOLINT(cert-err58-cpp)
    registerKind<Ints>();
    registerKind<LongStrings>();
    return true;
}();

} // namespace
