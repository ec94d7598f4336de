// Must not compile: a view of a temporary stack would outlive it before the loop began.
#include "stack.hpp"

Stack<int> makeStack();

int sum()
{
    int total = 0;
    for (int item : makeStack().fromTop())
        total += item;
    return total;
}
