// Linked with a file built without exceptions, in either order: the error thrown here is caught,
// and a push whose copy throws leaves the stack as it was, having freed the array it made.
#include "stack.hpp"
#include "throwing_item.hpp"

#include <cstdio>
#include <stdexcept>

bool Throwing::failing = false;

Throwing::Throwing(const Throwing& other) : value(other.value)
{
    if (failing)
        throw std::runtime_error("copy failed");
}

int popAndTopWithoutExceptions();
int pushWithoutExceptions();

namespace {

// The same pushes as the other file's, the last failing as the array grows.
bool failedPushKeepsTheStack()
{
    Stack<Throwing> stack;
    for (int i = 0; i < 2; ++i) {
        const Throwing item(i);
        stack.push(item);
    }
    stack.shrink_to_fit();
    const Throwing item(2);
    Throwing::failing = true;
    try {
        stack.push(item);
    } catch (const std::runtime_error&) {
        Throwing::failing = false;
        return stack.size() == 2 && stack.top().value == 1;
    }
    Throwing::failing = false;
    return false;
}

} // namespace

int main() // NOLINT(bugprone-exception-escape): a failure ends the check, as it should
{
    if (pushWithoutExceptions() != 2 || !failedPushKeepsTheStack()) {
        std::puts("a failed push changed the stack");
        return 1;
    }
    const int top = popAndTopWithoutExceptions();
    Stack<int> stack{top};
    stack.pop();
    try {
        stack.pop();
    } catch (const EmptyKorrowException& error) {
        std::printf("caught: %s\n", error.what());
        return top == 1 ? 0 : 1;
    }
    std::puts("nothing was thrown");
    return 1;
}
