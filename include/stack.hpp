// A checked last-in, first-out stack over std::vector, its element record and its error.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Built without exceptions (-fno-exceptions, or MSVC without /EHsc), a failed check cannot
// throw: it ends the program with the error's message, as the standard library does there.
#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
#define STACK_HAS_EXCEPTIONS 1
#else
#include <cstdio>
#include <cstdlib>
#endif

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
    // Builds the item itself from the arguments, so that emplace needs no temporary T. What the
    // arguments convert to is the caller's choice, as with std::vector::emplace_back, so the
    // conversion warnings that a system header would never raise are not raised here either.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
    template <typename... Args>
    explicit qElem(std::in_place_t /*tag*/,
                   Args&&... args) noexcept(std::is_nothrow_constructible_v<T, Args...>)
        : data(std::forward<Args>(args)...)
    {
    }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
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
    // Each item is built in place from what the iterator gives, as emplace builds it, so that
    // items made by an explicit conversion are taken as std::vector takes them.
    template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>>
    Stack(InputIterator first, InputIterator last)
    {
        using Category = typename std::iterator_traits<InputIterator>::iterator_category;
        if constexpr (std::is_convertible_v<Category, std::forward_iterator_tag>)
            base::reserve(static_cast<size_type>(std::distance(first, last)));
        for (; first != last; ++first)
            base::emplace_back(std::in_place, *first);
    }
    // As std::stack's constructors from its container: the vector's first item at the bottom.
    explicit Stack(const std::vector<T>& items) : base(items.begin(), items.end()) {}
    explicit Stack(std::vector<T>&& items)
        : base(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()))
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
    // copied. The result is built in the return statement itself, straight into the caller's
    // object, and the record goes only once that has succeeded, so that a failure leaves the
    // stack as it was, whatever the compiler elides.
    T popValue()
    {
        checkNotEmpty();
        const PopOnSuccess pop(*this);
        return T(std::move_if_noexcept(base::back().data));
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
        const PopOnSuccess pop(*this);
        return std::optional<T>(std::in_place, std::move_if_noexcept(base::back().data));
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
    // The loops walk by index, so that no operator of the items' namespace (a generic comma or
    // !=, found through the iterators' type) can take part.
    friend bool operator==(const Stack& a, const Stack& b)
    {
        static_assert(stack_detail::hasEqual<T>,
                      "comparing stacks with == or != needs operator== on the items");
        if (a.size() != b.size())
            return false;
        for (size_type i = 0; i != a.size(); ++i) {
            if (!(a.item(i) == b.item(i)))
                return false;
        }
        return true;
    }
    friend bool operator!=(const Stack& a, const Stack& b) { return !(a == b); }
    friend bool operator<(const Stack& a, const Stack& b)
    {
        static_assert(stack_detail::hasLess<T>,
                      "ordering stacks with <, <=, > or >= needs operator< on the items");
        for (size_type i = 0; i != a.shared(b); ++i) {
            if (a.item(i) < b.item(i))
                return true;
            if (b.item(i) < a.item(i))
                return false;
        }
        return a.size() < b.size();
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
        for (size_type i = 0; i != a.shared(b); ++i) {
            if (const Order order = stack_detail::synthThreeWay(a.item(i), b.item(i));
                std::is_neq(order))
                return order;
        }
        return Order(a.size() <=> b.size());
    }
#endif

private:
    // Removes the top record as the handing-out function returns, unless an exception is leaving
    // it. Where taking the item out cannot throw, there is nothing to ask.
    class PopOnSuccess {
#ifdef STACK_HAS_EXCEPTIONS
        static constexpr bool cannotFail =
            std::is_nothrow_constructible_v<T, decltype(std::move_if_noexcept(std::declval<T&>()))>;
#else
        static constexpr bool cannotFail = true; // a failure there ends the program
#endif

    public:
        explicit PopOnSuccess(Stack& stack) noexcept : stack_(stack) {}
        PopOnSuccess(const PopOnSuccess&) = delete;
        PopOnSuccess& operator=(const PopOnSuccess&) = delete;
        ~PopOnSuccess()
        {
            if (cannotFail || std::uncaught_exceptions() == exceptions_)
                stack_.base::pop_back();
        }

    private:
        Stack& stack_;
        long exceptions_ = cannotFail ? 0 : std::uncaught_exceptions(); // as wide as a pointer
    };

    const T& item(size_type i) const
    {
        return base::operator[](i).data;
    }
    // How many items from the bottom up the two stacks both have.
    size_type shared(const Stack& other) const
    {
        return base::size() < other.size() ? base::size() : other.size();
    }

    void checkNotEmpty() const
    {
        if (base::empty())
            throwEmpty();
    }

    // Out of the checks' line, so that a caller's loop stays small enough for the compiler to
    // take a push into it whole.
    [[noreturn]] static void throwEmpty()
    {
#ifdef STACK_HAS_EXCEPTIONS
        throw EmptyKorrowException();
#else
        std::fputs(EmptyKorrowException().what(), stderr);
        std::fputc('\n', stderr);
        std::abort();
#endif
    }
};

// As std::stack's own guide for an iterator pair: the items' type is the stack's.
template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>>
Stack(InputIterator, InputIterator)
    -> Stack<typename std::iterator_traits<InputIterator>::value_type>;

// Braces must not change what code written for std::stack means. std::stack{container} is a stack
// of the container's items, so Stack{container} is too: from a std::vector<T> it is built so, and
// from any other container it fails to compile rather than hold the container as one item.
// Likewise Stack{first, last} is a stack of what the iterators give, never of the two iterators;
// pointers are left out, so that Stack{"a", "b"} stays a stack of two strings.
template <typename Container, typename = typename Container::value_type,
          typename = decltype(std::declval<const Container&>().begin())>
Stack(std::initializer_list<Container>) -> Stack<typename Container::value_type>;
template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>,
          typename = std::enable_if_t<!std::is_pointer_v<InputIterator>>>
Stack(std::initializer_list<InputIterator>)
    -> Stack<typename std::iterator_traits<InputIterator>::value_type>;
