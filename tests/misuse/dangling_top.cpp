// Must not compile where Clang's dangling warnings are errors: what a temporary stack hands out
// dies with it at the end of the statement, as with std::stack's top() in libc++.
#include "stack.hpp"

#pragma clang diagnostic error "-Wdangling"

int readTheTop()
{
#if defined(STACK_MISUSE_EMPLACE)
    const int& item = Stack<int>{}.emplace(1);
    return item;
#elif defined(STACK_MISUSE_TRY_TOP)
    const int* item = Stack<int>{1, 2}.tryTop();
    return *item;
#else
    const int& item = Stack<int>{1, 2}.top();
    return item;
#endif
}
