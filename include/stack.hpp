// A checked last-in, first-out stack over std::vector, its element record and its error.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__cpp_impl_three_way_comparison) && defined(__cpp_concepts)
#include <compare>
#define STACK_THREE_WAY_COMPARISON 1
#endif

// A program and a shared library built with hidden visibility must still agree on what the error
// is, or a handler for it in one misses the error thrown in the other.
#if defined(_WIN32) || defined(__CYGWIN__)
#define STACK_VISIBLE
#else
#define STACK_VISIBLE __attribute__((visibility("default")))
#endif

// Raised by Stack<T> when an operation needs an element and the stack holds none.
// std::runtime_error keeps the text in the standard part on every standard library,
// so a handler for std::exception reads it, and copying the error cannot throw.
class STACK_VISIBLE EmptyKorrowException : public std::runtime_error {
public:
    EmptyKorrowException() : std::runtime_error("The stack is empty.") {}
    explicit EmptyKorrowException(const std::string& message) : std::runtime_error(message) {}
};

namespace stack_detail {

template <typename Iterator>
using RequireInputIterator = std::enable_if_t<std::is_convertible_v<
    typename std::iterator_traits<Iterator>::iterator_category, std::input_iterator_tag>>;

template <typename T, typename = void>
inline constexpr bool hasEqual = false;
template <typename T>
inline constexpr bool
    hasEqual<T, std::void_t<decltype(std::declval<const T&>() == std::declval<const T&>())>> = true;

template <typename T, typename = void>
inline constexpr bool hasLess = false;
template <typename T>
inline constexpr bool
    hasLess<T, std::void_t<decltype(std::declval<const T&>() < std::declval<const T&>())>> = true;

#ifdef STACK_THREE_WAY_COMPARISON
// Orders two items as std::vector's <=> does: by their own <=>, or else by < alone.
template <typename T>
constexpr auto synthThreeWay(const T& x, const T& y)
{
    if constexpr (std::three_way_comparable<T>)
        return x <=> y;
    else
        return x < y ? std::weak_ordering::less
                     : (y < x ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}
#endif

} // namespace stack_detail

// One stack element: the item and a 32-bit field that travels with it unused.
template <typename T>
struct qElem {
    T data{};
    std::int32_t extra = 0;

    qElem() = default;
    explicit qElem(const T& item) noexcept(std::is_nothrow_copy_constructible_v<T>) : data(item) {}
    explicit qElem(T&& item) noexcept(std::is_nothrow_move_constructible_v<T>)
        : data(std::move(item))
    {
    }
    // Builds the item itself from the arguments, so that emplace needs no temporary T.
    template <typename... Args>
    explicit qElem(std::in_place_t /*tag*/,
                   Args&&... args) noexcept(std::is_nothrow_constructible_v<T, Args...>)
        : data(std::forward<Args>(args)...)
    {
    }
};

// The array's first element is the bottom of the stack and its last is the top. The base
// is private so that nothing but push and pop can change the order.
template <typename T>
class Stack : private std::vector<qElem<T>> {
    using base = std::vector<qElem<T>>;

public:
    using value_type = T;
    using size_type = typename base::size_type;
    using reference = T&;
    using const_reference = const T&;

    Stack() = default;
    // The first item ends up at the bottom and the last on top, each copied (or moved) once.
    Stack(std::initializer_list<T> items) : base(items.begin(), items.end()) {}
    template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>>
    Stack(InputIterator first, InputIterator last) : base(first, last)
    {
    }

    using base::empty;
    using base::size;
    // Growing, shrinking or emptying the array cannot change the order of what it holds.
    using base::capacity;
    using base::clear;
    using base::reserve;
    using base::shrink_to_fit;

    // The record is built in place: an lvalue item is copied once, an rvalue only moved.
    void push(const T& item) { base::emplace_back(item); }
    void push(T&& item) { base::emplace_back(std::move(item)); }

    template <typename... Args>
    reference emplace(Args&&... args)
    {
        return base::emplace_back(std::in_place, std::forward<Args>(args)...).data;
    }

    void pop()
    {
        checkNotEmpty();
        base::pop_back();
    }

    reference top()
    {
        checkNotEmpty();
        return base::back().data;
    }

    const_reference top() const
    {
        checkNotEmpty();
        return base::back().data;
    }

    // The item leaves by a move where the move cannot throw (or there is no copy); otherwise it is
    // copied, and the record goes only once the copy has succeeded, so that a failure leaves the
    // stack as it was.
    T popValue()
    {
        checkNotEmpty();
        T item(std::move_if_noexcept(base::back().data));
        base::pop_back();
        return item;
    }

    [[nodiscard]] T* tryTop() noexcept
    {
        return base::empty() ? nullptr : std::addressof(base::back().data);
    }

    [[nodiscard]] const T* tryTop() const noexcept
    {
        return base::empty() ? nullptr : std::addressof(base::back().data);
    }

    // As popValue, with an empty optional in place of the error.
    [[nodiscard]] std::optional<T> tryPop()
    {
        if (base::empty())
            return std::nullopt;
        std::optional<T> item(std::in_place, std::move_if_noexcept(base::back().data));
        base::pop_back();
        return item;
    }

    Stack& pushChained(const T& item)
    {
        push(item);
        return *this;
    }

    Stack& pushChained(T&& item)
    {
        push(std::move(item));
        return *this;
    }

    // The argument only keeps the call shape of pushChained; taken by reference, it costs no copy.
    Stack& popChained(const T& /*unused*/)
    {
        pop();
        return *this;
    }

    // Only the arrays' buffers change hands: no item is copied or moved, and references into
    // either stack stay valid, now into the other one.
    void swap(Stack& other) noexcept { base::swap(other); }
    friend void swap(Stack& a, Stack& b) noexcept { a.swap(b); }

    // The items compared from the bottom up, as std::stack compares its containers; the records'
    // other field takes no part. Each is declared here so that the private base's operators are
    // never the ones found, and is only compiled where it is used.
    friend bool operator==(const Stack& a, const Stack& b)
    {
        static_assert(stack_detail::hasEqual<T>,
                      "comparing stacks with == or != needs operator== on the items");
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const qElem<T>& x, const qElem<T>& y) { return x.data == y.data; });
    }
    friend bool operator!=(const Stack& a, const Stack& b) { return !(a == b); }
    friend bool operator<(const Stack& a, const Stack& b)
    {
        static_assert(stack_detail::hasLess<T>,
                      "ordering stacks with <, <=, > or >= needs operator< on the items");
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const qElem<T>& x, const qElem<T>& y) { return x.data < y.data; });
    }
    friend bool operator>(const Stack& a, const Stack& b) { return b < a; }
    friend bool operator<=(const Stack& a, const Stack& b) { return !(b < a); }
    friend bool operator>=(const Stack& a, const Stack& b) { return !(a < b); }

#ifdef STACK_THREE_WAY_COMPARISON
    friend auto operator<=>(const Stack& a, const Stack& b) requires(std::three_way_comparable<T> ||
                                                                     stack_detail::hasLess<T>)
    {
        using Order = decltype(stack_detail::synthThreeWay(std::declval<const T&>(),
                                                           std::declval<const T&>()));
        auto x = a.begin();
        auto y = b.begin();
        for (; x != a.end() && y != b.end(); ++x, ++y) {
            if (const Order order = stack_detail::synthThreeWay(x->data, y->data);
                std::is_neq(order))
                return order;
        }
        return Order(a.size() <=> b.size());
    }
#endif

private:
    void checkNotEmpty() const
    {
        if (base::empty())
            throwEmpty();
    }

    // Out of the checks' line, so that a caller's loop stays small enough for the compiler to
    // take a push into it whole.
    [[noreturn]] static void throwEmpty()
    {
        throw EmptyKorrowException();
    }
};

// As std::stack's own guide for an iterator pair: the items' type is the stack's.
template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>>
Stack(InputIterator, InputIterator)
    -> Stack<typename std::iterator_traits<InputIterator>::value_type>;
