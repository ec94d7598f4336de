// Imports the module, then includes the header: the same entities, declared twice, mean the same.
import stack;
#include "stack.hpp"

#include <algorithm>
#include <ranges>

int main()
{
    const Stack<int> stack{1, 2, 3};
    static_assert(std::ranges::borrowed_range<decltype(stack.fromTop())>);
    return *std::ranges::find(stack.fromBottom(), 2) == 2 && stack.top() == 3 ? 0 : 1;
}
