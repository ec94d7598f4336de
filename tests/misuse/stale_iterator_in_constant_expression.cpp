// Must not compile in the checked mode: in a constant expression a view's iterator read after a
// change fails the build at the check, though the push moved no item.
#define STACK_CHECKED 1
#include "stack.hpp"

constexpr int readAfterAPush()
{
    Stack<int> stack{1, 2};
    stack.reserve(4);
    const auto first = stack.fromBottom().begin();
    stack.push(3);
    return *first;
}

static_assert(readAfterAPush() == 1);
