// Must not compile: in a constant expression the check on an empty stack fails the build.
#include "stack.hpp"

constexpr int topOfEmpty()
{
    Stack<int> stack;
    return stack.top();
}

static_assert(topOfEmpty() == 0);
