// Uses the stack the way another project would; exits 0 only when it behaves.
#include "stack.hpp"

#include <cstdio>
#include <string>
#include <string_view> // compiles only if the library brought C++17 with it

#if __has_include("pause.hpp") || __has_include("demo/pause.hpp")
#error "the library's include folder reaches the demonstration's header"
#endif

int main()
{
    Stack<std::string> stack;
    stack.push("item");
    if (std::string_view(stack.top()) != "item") {
        std::puts("top does not give the pushed item");
        return 1;
    }
    stack.pop();
    try {
        stack.top();
    } catch (const EmptyKorrowException& error) {
        if (std::string_view(error.what()) == "The stack is empty.")
            return 0;
        std::puts(error.what());
        return 1;
    }
    std::puts("top of an empty stack raised nothing");
    return 1;
}
