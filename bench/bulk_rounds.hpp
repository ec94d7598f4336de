// Bulk work on a stack, the rounds that bulk_bench.cpp times and bulk_count.cpp counts: a stack
// built from a range, and push_range into a new stack and into one with room already made, each
// also on std::vector, which is all that std::stack<T, std::vector<T>> does there (its
// constructors build the vector from the range, and its push_range inserts the range at the
// vector's end). The ranges are a vector, a list, and one read once whose length is not known
// before it is read, as a stream's.
#pragma once

#include "items.hpp"
#include "round.hpp"
#include "stack.hpp"

#include <cstddef>
#include <iterator>
#include <list>
#include <vector>

namespace bench {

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

// GCC 12 at -O2 warns that libstdc++'s insertion into an empty vector of ints may copy from a null
// pointer, which it never does: it copies none of the no items there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull"
#endif
template <typename T, typename Range>
void pushRange(std::vector<T>& vector, const Range& range)
{
    vector.insert(vector.end(), range.begin(), range.end());
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
template <typename T, typename Range>
void pushRange(Stack<T>& stack, const Range& range)
{
    stack.push_range(range);
}

// One round of the work, on a stack kept from round to round or on one of its own.
template <Work Bulk, typename S, typename Range>
STACK_BENCH_FLATTENED std::size_t bulkRound(S& kept, const Range& range)
{
    if constexpr (Bulk == Work::construct) {
        const S built(range.begin(), range.end());
        keep(&built);
        return built.size();
    } else if constexpr (Bulk == Work::fromRange) {
#ifdef __cpp_lib_containers_ranges
        const S built(std::from_range, range);
        keep(&built);
        return built.size();
#endif
    } else if constexpr (Bulk == Work::pushRange) {
        S pushed;
        pushRange(pushed, range);
        keep(&pushed);
        return pushed.size();
    } else {
        pushRange(kept, range);
        const std::size_t size = kept.size();
        kept.clear();
        return size;
    }
}

// One push of each item, then a top and a pop of each, on a stack kept from round to round:
// std::stack's most common use, compiled as a user's loop is.
template <typename S, typename T>
STACK_BENCH_OUT_OF_LINE std::size_t cycleRound(S& kept, const std::vector<T>& items)
{
    for (const T& item : items)
        kept.push(item);
    std::size_t sum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        sum += weight(kept.top());
        kept.pop();
    }
    // Kept as if read, so that the compiler cannot drop what top() gives when the round's result
    // goes unused.
    keep(&sum);
    keep(&kept);
    return sum;
}

// A read of every item, from the bottom up, with its value summed: a user's loop over a view of
// the stack, or over the vector that std::stack would hold.
template <typename T>
const std::vector<T>& itemsOf(const std::vector<T>& vector)
{
    return vector;
}
template <typename T>
auto itemsOf(const Stack<T>& stack)
{
    return stack.fromBottom();
}
template <typename S>
STACK_BENCH_OUT_OF_LINE std::size_t readRound(const S& kept)
{
    std::size_t sum = 0;
    for (const auto& item : itemsOf(kept))
        sum += weight(item);
    keep(&sum);
    return sum;
}

} // namespace bench
