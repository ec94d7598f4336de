// Linked with a file built in the default mode: each keeps its own behaviour, and the arrays that
// this file's stacks give back to a pool that both share carry none of their marks into the
// other's stacks (AddressSanitizer would report a write there).
#define STACK_CHECKED 1
#include "stack.hpp"

#include "shared_pool.hpp"

#include <cstdio>

bool uncheckedReadsAReusedSlot();
int uncheckedFillsFromThePool(SharedPool& pool);

namespace {

bool checkedReportsAReusedSlot()
{
    Stack<int> stack{1, 2, 3};
    const auto top = stack.fromTop().begin();
    stack.pop();
    stack.push(4);
    try {
        static_cast<void>(*top);
    } catch (const ViewMisuseException& error) {
        static_cast<void>(std::printf("checked: %s\n", error.what()));
        return true;
    }
    return false;
}

// Stacks grown and then popped, so that each array would go back to the pool with room marked:
// as the stack ends, or as another stack is moved into it.
void checkedUsesThePool(SharedPool& pool)
{
    for (int round = 0; round != 4; ++round) {
        auto stack = pooledStack(pool);
        for (int i = 0; i != 100; ++i)
            stack.push(i);
        for (int i = 0; i != 60; ++i)
            stack.pop();
        if (round % 2 == 0)
            stack = pooledStack(pool);
    }
}

} // namespace

int main() // NOLINT(bugprone-exception-escape): a failure ends the check, as it should
{
    if (!checkedReportsAReusedSlot() || !uncheckedReadsAReusedSlot()) {
        static_cast<void>(std::puts("a file did not keep its mode"));
        return 1;
    }
    SharedPool pool;
    checkedUsesThePool(pool);
    static_cast<void>(
        std::printf("unchecked: %d items from the pool\n", uncheckedFillsFromThePool(pool)));
    return 0;
}
