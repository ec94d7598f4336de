// Built with the standard library's own checks on (bench/CMakeLists.txt): std::stack over
// std::vector as such a user has it.
#include "checked_std_stack.hpp"

#include "fill_drain.hpp"

#include <stack>

namespace bench {

namespace {
// A type of this file's own, so that the rounds compiled here, with the checks, are never merged
// with those of the unchecked std::stack over std::vector that the other file builds.
template <typename T>
struct CheckedVector : std::vector<T> {
    using std::vector<T>::vector;
};
} // namespace

template <typename T>
struct CheckedStdStack<T>::Checked : std::stack<T, CheckedVector<T>> {
};

template <typename T>
CheckedStdStack<T>::CheckedStdStack(std::size_t depth) : stack(std::make_unique<Checked>())
{
    for (std::size_t i = 0; i < depth; ++i)
        stack->push(T());
    while (!stack->empty())
        stack->pop();
}

template <typename T>
CheckedStdStack<T>::~CheckedStdStack() = default;

template <typename T>
template <bool Move>
void CheckedStdStack<T>::round(std::vector<T>& items)
{
    bench::fillDrain<plainFill<Move>, plainDrain<Move>>(*stack, items);
}

template <typename T>
const char* CheckedStdStack<T>::checks()
{
#if defined(_LIBCPP_HARDENING_MODE) && defined(_LIBCPP_HARDENING_MODE_FAST) &&                     \
    _LIBCPP_HARDENING_MODE == _LIBCPP_HARDENING_MODE_FAST
    return "libc++ hardening, fast mode";
#elif defined(_GLIBCXX_ASSERTIONS)
    return "_GLIBCXX_ASSERTIONS";
#else
    return "none";
#endif
}

template class CheckedStdStack<int>;
template class CheckedStdStack<std::string>;
template void CheckedStdStack<int>::round<false>(std::vector<int>&);
template void CheckedStdStack<int>::round<true>(std::vector<int>&);
template void CheckedStdStack<std::string>::round<false>(std::vector<std::string>&);
template void CheckedStdStack<std::string>::round<true>(std::vector<std::string>&);

} // namespace bench
