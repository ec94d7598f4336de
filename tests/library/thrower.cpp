/*
 * Provokes the stack's error inside the library by asking a temporary empty stack for its top.
 */
#include "thrower.hpp"

#include "stack.hpp"

void topOfAnEmptyStack()
{
    static_cast<void>(Stack<int>().top());
}
