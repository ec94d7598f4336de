// Takes the stack as a module, as another project would; exits 0 only when it behaves.
import stack;

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// Prints what went wrong and gives false, so that a check can report and fail in one return.
bool fail(const char* what)
{
    std::puts(what);
    return false;
}

// Stops at the first check that fails; the later ones rely on the items the earlier ones left in
// words.
bool behaves()
{
    Stack<std::string> words{"The", "Quick"};
    words.push("Brown");
    words.emplace(3, 'x');
    // The left side runs first and removes "xxx", so top() then sees "Brown"; The, Quick, Brown
    // remain for the checks below.
    if (words.popValue() != "xxx" || words.top() != "Brown")
        return fail("push, emplace and pop do not give the items back");
    std::string fromTop;
    for (const std::string& word : words.fromTop())
        fromTop += word;
    if (fromTop != "BrownQuickThe")
        return fail("the view from the top reads another order");
    // The iterators come from separate views, and may be compared and subtracted because both read
    // the same unchanged items: "Quick" is at 1.
    const auto found = std::find(words.fromBottom().begin(), words.fromBottom().end(), "Quick");
    if (found - words.fromBottom().begin() != 1)
        return fail("the view from the bottom reads another order");
    const Stack<std::string> fewer{"The"};
    // Items compare from the bottom up, and {"The"} is less as a prefix of the three words.
    if (!(fewer < words) || fewer == words)
        return fail("the comparisons are not std::stack's");
    // The deduction guides and std::uses_allocator come with the module.
    const std::vector<int> numbers{1, 2, 3};
    const Stack deduced{numbers};
    static_assert(std::is_same_v<decltype(deduced), const Stack<int>>);
    static_assert(std::uses_allocator_v<Stack<int>, std::allocator<int>>);
    if (deduced.top() != 3)
        return fail("braces around a vector do not hold its items");
    Stack<int> empty;
    try {
        empty.pop();
    } catch (const EmptyKorrowException& error) {
        // A matching message returns true without calling fail.
        return std::string_view(error.what()) == "The stack is empty." ||
               fail("the error says something else");
    }
    return fail("pop of an empty stack raised nothing");
}

} // namespace

int main()
{
    return behaves() ? 0 : 1;
}
