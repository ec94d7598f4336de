// Built without exceptions: the failed check ends the program, its message written at once, even
// where the program made its error stream fully buffered.
#include "stack.hpp"

#include <cstdio>

int main()
{
    static_cast<void>(std::setvbuf(stderr, nullptr, _IOFBF, BUFSIZ));
    const Stack<int> stack;
    return stack.top();
}
