// Uses the stack the way a user's strictest build would, through a plain -I: the header must
// raise no warning of its own.
#include "stack.hpp"

#include <string>
#include <string_view>
#include <vector>

// The header alone answers whether a stack or a record uses an allocator, without <memory>.
static_assert(std::uses_allocator<Stack<int>, std::allocator<int>>::value);
static_assert(!std::uses_allocator<qElem<int>, std::allocator<int>>::value);
static_assert(std::uses_allocator<qElem<std::string>, std::allocator<char>>::value);

int main() // NOLINT(bugprone-exception-escape): a failure ends the check, as it should
{
    Stack<std::string> words{"first", "second"};
    words.emplace(3, 'x'); // an int where std::string takes a size
    const std::vector<std::string_view> views{"a", "b"};
    Stack<std::string> built(views.begin(), views.end());
    Stack<long> numbers;
    numbers.emplace(1);
    // Doubles made ints, as the caller asks, on every way in.
    numbers.emplace(2.5);
    const std::vector<double> measures{1.5, 2.5};
    Stack<int> rounded(measures.begin(), measures.end());
    rounded.push_range(measures);
    rounded.shrink_to_fit();
    rounded.push_range(measures);
    const auto taken = words.popValue();
    const auto maybe = words.tryPop();
    return (words == built || words < built || taken.empty() || !maybe || rounded.empty()) ? 0 : 1;
}
