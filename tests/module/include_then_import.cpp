// Includes the header, then imports the module: the same entities, declared twice, mean the same.
#include "stack.hpp"
import stack;

#include <algorithm>
#include <ranges>

int main()
{
    const Stack<int> stack{1, 2, 3};
    static_assert(std::ranges::borrowed_range<decltype(stack.fromTop())>);
    return *std::ranges::find(stack.fromBottom(), 2) == 2 && stack.top() == 3 ? 0 : 1;
}
