// The standard library and the stack, both imported.
import std;
import stack;

int main()
{
    Stack<std::string> words{"first", "second"};
    const std::string top = words.popValue();
    std::println("{} {}", top, words.size());
    // Formatted as std::stack is: the items from the bottom up.
    if (std::format("{}", words) != R"(["first"])")
        return 1;
    try {
        words.pop();
        words.pop();
    } catch (const EmptyKorrowException& error) {
        return top == "second" && std::string_view(error.what()) == "The stack is empty." ? 0 : 1;
    }
    return 1;
}
