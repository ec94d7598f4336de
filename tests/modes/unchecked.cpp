// The default mode's half of the checked mode's program (checked.cpp), whatever mode the build
// has chosen.
#undef STACK_CHECKED
#include "stack.hpp"

#include "shared_pool.hpp"

// The iterator is not checked here: it reads what the reused slot holds now.
bool uncheckedReadsAReusedSlot()
{
    Stack<int> stack{1, 2, 3};
    const auto top = stack.fromTop().begin();
    stack.pop();
    stack.push(4);
    return *top == 4;
}

// Stacks as large as the other file's, whose arrays the pool hands back, each filled to its room.
int uncheckedFillsFromThePool(SharedPool& pool)
{
    int pushed = 0;
    for (int round = 0; round != 4; ++round) {
        auto stack = pooledStack(pool);
        for (int i = 0; i != 100; ++i)
            stack.push(i);
        while (stack.size() != stack.capacity())
            stack.push(0);
        pushed += static_cast<int>(stack.size());
    }
    return pushed;
}
