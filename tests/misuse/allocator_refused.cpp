// Must not compile: an item that the stack's allocator is handed to, and cannot take it, says so
// rather than be built without it. A user's item that uses every allocator but takes it neither
// first nor last; a pair built from something other than its members, a pair or two tuples.
#include "stack.hpp"

#include <memory>
#include <scoped_allocator>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(STACK_MISUSE_PAIR)
using Item = std::pair<int, int>;
struct Other {
    operator Item() const { return {1, 2}; } // NOLINT(google-explicit-constructor): what it tries
};
#else
struct Item {
    int value = 0;
};
template <typename Allocator>
struct std::uses_allocator<Item, Allocator> : std::true_type {
};
using Other = Item;
#endif

using Allocator = std::scoped_allocator_adaptor<std::allocator<Item>>;

void pushOne(Stack<Item, std::vector<Item, Allocator>>& stack)
{
    stack.emplace(Other());
}
