// Demonstrates the checked stack: four words out from the top down, then the empty-stack error.
#include "pause.hpp"
#include "stack.hpp"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

// Only the empty-stack error is handled; any other error ends the program, as nothing here can mend
// it.
int main() // NOLINT(bugprone-exception-escape)
{
    Stack<std::string> stack;
    stack.pushChained("The");
    stack.push("Quick");
    stack.pushChained("Brown");
    stack.push("fox");
    const std::string dummy;

    std::cout << stack.top() << std::endl;
    stack.pop();
    std::cout << stack.top() << std::endl;
    stack.pop();
    std::cout << stack.top() << std::endl;
    stack.popChained(dummy);
    std::cout << stack.top() << std::endl;

    try {
        stack.pop();
        stack.top(); // the stack is empty now, so this raises
    } catch (const std::exception& error) {
        std::cout << error.what() << std::endl;
    }

    // Lines that never reached their reader must not end in a report of success. The report comes
    // before the pause, which keeps a console window open for it to be read.
    const bool written = static_cast<bool>(std::cout.flush());
    if (!written)
        std::cerr << "stack-demo: cannot write to standard output" << std::endl;
    pauseConsole();
    return written ? 0 : EXIT_FAILURE;
}
