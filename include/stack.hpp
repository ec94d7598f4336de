// A checked last-in, first-out stack over std::vector, its element record and its error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <iterator>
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

// Where the standard library's std::vector can be used in constant expressions (C++20), so can
// the whole stack; a check that finds it empty there is then an error at compile time.
#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
#define STACK_CONSTANT_EVALUATION 1
#define STACK_CONSTEXPR constexpr
#else
#define STACK_CONSTEXPR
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

template <typename T>
class Stack;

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

// C++20's iterators that name no iterator_category count as single-pass here.
template <typename Iterator, typename = void>
inline constexpr bool isForwardIterator = false;
template <typename Iterator>
inline constexpr bool isForwardIterator<
    Iterator, std::void_t<typename std::iterator_traits<Iterator>::iterator_category>> =
    std::is_convertible_v<typename std::iterator_traits<Iterator>::iterator_category,
                          std::forward_iterator_tag>;

// Whether std::size tells how many items a range holds: arrays and containers.
template <typename Range, typename = void>
inline constexpr bool hasSize = false;
template <typename Range>
inline constexpr bool hasSize<Range, std::void_t<decltype(std::size(std::declval<Range&>()))>> =
    true;

constexpr bool constantEvaluated() noexcept
{
#ifdef STACK_CONSTANT_EVALUATION
    return std::is_constant_evaluated();
#else
    return false;
#endif
}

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

    constexpr qElem() = default;
    constexpr explicit qElem(const T& item) noexcept(std::is_nothrow_copy_constructible_v<T>)
        : data(item)
    {
    }
    constexpr explicit qElem(T&& item) noexcept(std::is_nothrow_move_constructible_v<T>)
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
    constexpr explicit qElem(std::in_place_t /*tag*/,
                             Args&&... args) noexcept(std::is_nothrow_constructible_v<T, Args...>)
        : data(std::forward<Args>(args)...)
    {
    }
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
};

namespace stack_detail {

// Walks the items of an array of records, front to back, or with Reverse back to front; like
// std::reverse_iterator, a reverse one points just past the record it reads. Items are read
// only, so that nothing but the stack's own members can change them or their order.
template <typename T, bool Reverse>
class ItemIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using pointer = const T*;

    constexpr ItemIterator() noexcept = default;
    constexpr explicit ItemIterator(const qElem<T>* record) noexcept : record_(record) {}

    constexpr reference operator*() const noexcept
    {
        return (Reverse ? record_ - 1 : record_)->data;
    }
    constexpr pointer operator->() const noexcept { return __builtin_addressof(**this); }
    constexpr reference operator[](difference_type n) const noexcept { return *(*this + n); }

    constexpr ItemIterator& operator+=(difference_type n) noexcept
    {
        record_ += Reverse ? -n : n;
        return *this;
    }
    constexpr ItemIterator& operator-=(difference_type n) noexcept { return *this += -n; }
    constexpr ItemIterator& operator++() noexcept { return *this += 1; }
    constexpr ItemIterator& operator--() noexcept { return *this -= 1; }
    // Not const: C++20's iterator concepts ask i++ for the iterator type itself.
    // NOLINTNEXTLINE(cert-dcl21-cpp)
    constexpr ItemIterator operator++(int) noexcept
    {
        ItemIterator before = *this;
        ++*this;
        return before;
    }
    // NOLINTNEXTLINE(cert-dcl21-cpp)
    constexpr ItemIterator operator--(int) noexcept
    {
        ItemIterator before = *this;
        --*this;
        return before;
    }

    friend constexpr ItemIterator operator+(ItemIterator i, difference_type n) noexcept
    {
        return i += n;
    }
    friend constexpr ItemIterator operator+(difference_type n, ItemIterator i) noexcept
    {
        return i += n;
    }
    friend constexpr ItemIterator operator-(ItemIterator i, difference_type n) noexcept
    {
        return i -= n;
    }
    friend constexpr difference_type operator-(ItemIterator a, ItemIterator b) noexcept
    {
        return Reverse ? b.record_ - a.record_ : a.record_ - b.record_;
    }

    friend constexpr bool operator==(ItemIterator a, ItemIterator b) noexcept
    {
        return a.record_ == b.record_;
    }
    friend constexpr bool operator!=(ItemIterator a, ItemIterator b) noexcept { return !(a == b); }
    friend constexpr bool operator<(ItemIterator a, ItemIterator b) noexcept { return a - b < 0; }
    friend constexpr bool operator>(ItemIterator a, ItemIterator b) noexcept { return b < a; }
    friend constexpr bool operator<=(ItemIterator a, ItemIterator b) noexcept { return !(b < a); }
    friend constexpr bool operator>=(ItemIterator a, ItemIterator b) noexcept { return !(a < b); }

private:
    const qElem<T>* record_ = nullptr;
};

// The items of a stack, read in place: from the top down (pop order) with TopFirst, else from
// the bottom up (push order). It refers to the stack, and is valid while the stack lives; its
// iterators, like top()'s reference, until the stack next changes.
template <typename T, bool TopFirst>
class ItemView {
    using records = std::vector<qElem<T>>;

public:
    using value_type = T;
    using size_type = typename records::size_type;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;
    using iterator = ItemIterator<T, TopFirst>;
    using const_iterator = iterator;

    constexpr explicit ItemView(const records& stack) noexcept : stack_(&stack) {}

    constexpr iterator begin() const noexcept
    {
        return iterator(TopFirst ? stack_->data() + stack_->size() : stack_->data());
    }
    constexpr iterator end() const noexcept
    {
        return iterator(TopFirst ? stack_->data() : stack_->data() + stack_->size());
    }
    constexpr size_type size() const noexcept { return stack_->size(); }
    [[nodiscard]] constexpr bool empty() const noexcept { return stack_->empty(); }
    // Index 0 is the first item in the view's order; as std::vector's, the index is not checked.
    constexpr const T& operator[](size_type i) const noexcept
    {
        return (*stack_)[TopFirst ? stack_->size() - 1 - i : i].data;
    }

private:
    friend class Stack<T>; // to tell a view of itself from any other range
    const records* stack_;
};

template <typename Range, typename T>
inline constexpr bool isItemView = false;
template <typename T, bool TopFirst>
inline constexpr bool isItemView<ItemView<T, TopFirst>, T> = true;

} // namespace stack_detail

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

    constexpr Stack() = default;
    // The first item ends up at the bottom and the last on top, each copied (or moved) once.
    STACK_CONSTEXPR Stack(std::initializer_list<T> items) : base(items.begin(), items.end()) {}
    // Each item is built in place from what the iterator gives, as emplace builds it, so that
    // items made by an explicit conversion are taken as std::vector takes them.
    template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>>
    STACK_CONSTEXPR Stack(InputIterator first, InputIterator last)
    {
        append(first, last);
    }
    // As std::stack's constructors from its container: the vector's first item at the bottom.
    STACK_CONSTEXPR explicit Stack(const std::vector<T>& items) : base(items.begin(), items.end())
    {
    }
    STACK_CONSTEXPR explicit Stack(std::vector<T>&& items)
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
    STACK_CONSTEXPR void push(const T& item) { base::emplace_back(item); }
    STACK_CONSTEXPR void push(T&& item) { base::emplace_back(std::move(item)); }

    template <typename... Args>
    STACK_CONSTEXPR reference emplace(Args&&... args)
    {
        return base::emplace_back(std::in_place, std::forward<Args>(args)...).data;
    }

    STACK_CONSTEXPR void pop()
    {
        checkNotEmpty();
        base::pop_back();
    }

    STACK_CONSTEXPR reference top()
    {
        checkNotEmpty();
        return base::back().data;
    }

    STACK_CONSTEXPR const_reference top() const
    {
        checkNotEmpty();
        return base::back().data;
    }

    // The item leaves by a move where the move cannot throw (or there is no copy); otherwise it is
    // copied. The result is built in the return statement itself, straight into the caller's
    // object, and the record goes only once that has succeeded, so that a failure leaves the
    // stack as it was, whatever the compiler elides.
    STACK_CONSTEXPR T popValue()
    {
        checkNotEmpty();
        const PopOnSuccess pop(*this);
        return T(std::move_if_noexcept(base::back().data));
    }

    [[nodiscard]] STACK_CONSTEXPR T* tryTop() noexcept
    {
        return base::empty() ? nullptr : __builtin_addressof(base::back().data);
    }

    [[nodiscard]] STACK_CONSTEXPR const T* tryTop() const noexcept
    {
        return base::empty() ? nullptr : __builtin_addressof(base::back().data);
    }

    // As popValue, with an empty optional in place of the error.
    [[nodiscard]] STACK_CONSTEXPR std::optional<T> tryPop()
    {
        if (base::empty())
            return std::nullopt;
        const PopOnSuccess pop(*this);
        return std::optional<T>(std::in_place, std::move_if_noexcept(base::back().data));
    }

    STACK_CONSTEXPR Stack& pushChained(const T& item)
    {
        push(item);
        return *this;
    }

    STACK_CONSTEXPR Stack& pushChained(T&& item)
    {
        push(std::move(item));
        return *this;
    }

    // The argument only keeps the call shape of pushChained; taken by reference, it costs no copy.
    STACK_CONSTEXPR Stack& popChained(const T& /*unused*/)
    {
        pop();
        return *this;
    }

    // Only the arrays' buffers change hands: no item is copied or moved, and references into
    // either stack stay valid, now into the other one.
    STACK_CONSTEXPR void swap(Stack& other) noexcept { base::swap(other); }
    friend STACK_CONSTEXPR void swap(Stack& a, Stack& b) noexcept { a.swap(b); }

    // The items read in place, without taking the stack apart: from the top down, or from the
    // bottom up. A view of a temporary stack would dangle at once, so there is none.
    STACK_CONSTEXPR stack_detail::ItemView<T, true> fromTop() const& noexcept
    {
        return stack_detail::ItemView<T, true>(records());
    }
    STACK_CONSTEXPR stack_detail::ItemView<T, false> fromBottom() const& noexcept
    {
        return stack_detail::ItemView<T, false>(records());
    }
    void fromTop() const&& = delete;
    void fromBottom() const&& = delete;

    // Pushes the range's items in its order, so that its last ends on top, each built from what
    // the iterator gives. Room for all is made once where the size is known. If anything fails,
    // the items are as they were (the room made may stay). A view of this very stack pushes the
    // items it held before the call.
    template <typename Range>
    STACK_CONSTEXPR void push_range(Range&& range)
    {
        using Plain = std::remove_cv_t<std::remove_reference_t<Range>>;
        if constexpr (stack_detail::isItemView<Plain, T>) {
            if (range.stack_ == &records())
                return pushOwn(range);
        }
        if constexpr (stack_detail::hasSize<Range>)
            makeRoom(static_cast<size_type>(std::size(range)));
        using std::begin;
        using std::end;
        append(begin(range), end(range));
    }

    // The items compared from the bottom up, as std::stack compares its containers; the records'
    // other field takes no part. Each is declared here so that the private base's operators are
    // never the ones found, and is only compiled where it is used.
    // The loops walk by index, so that no operator of the items' namespace (a generic comma or
    // !=, found through the iterators' type) can take part.
    friend STACK_CONSTEXPR bool operator==(const Stack& a, const Stack& b)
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
    friend STACK_CONSTEXPR bool operator!=(const Stack& a, const Stack& b) { return !(a == b); }
    friend STACK_CONSTEXPR bool operator<(const Stack& a, const Stack& b)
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
    friend STACK_CONSTEXPR bool operator>(const Stack& a, const Stack& b) { return b < a; }
    friend STACK_CONSTEXPR bool operator<=(const Stack& a, const Stack& b) { return !(b < a); }
    friend STACK_CONSTEXPR bool operator>=(const Stack& a, const Stack& b) { return !(a < b); }

#ifdef STACK_THREE_WAY_COMPARISON
    friend STACK_CONSTEXPR auto operator<=>(const Stack& a,
                                            const Stack& b) requires(std::three_way_comparable<T> ||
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
        STACK_CONSTEXPR explicit PopOnSuccess(Stack& stack) noexcept
            : stack_(stack), exceptions_(askless() ? 0 : std::uncaught_exceptions())
        {
        }
        PopOnSuccess(const PopOnSuccess&) = delete;
        PopOnSuccess& operator=(const PopOnSuccess&) = delete;
        STACK_CONSTEXPR ~PopOnSuccess()
        {
            if (askless() || std::uncaught_exceptions() == exceptions_)
                stack_.base::pop_back();
        }

    private:
        // No exception leaves a constant evaluation: it fails to compile instead.
        static constexpr bool askless() noexcept
        {
            return cannotFail || stack_detail::constantEvaluated();
        }

        Stack& stack_;
        long exceptions_; // as wide as a pointer, so that no padding follows
    };

    STACK_CONSTEXPR const base& records() const noexcept
    {
        return *this;
    }
    STACK_CONSTEXPR const T& item(size_type i) const
    {
        return base::operator[](i).data;
    }
    // How many items from the bottom up the two stacks both have.
    STACK_CONSTEXPR size_type shared(const Stack& other) const
    {
        return base::size() < other.size() ? base::size() : other.size();
    }

    // Room for count more items, growing as the vector itself grows, so that ranges pushed one
    // after another cost no more than their items pushed one by one.
    STACK_CONSTEXPR void makeRoom(size_type count)
    {
        if (count <= base::capacity() - base::size())
            return;
        const size_type doubled =
            base::capacity() > base::max_size() / 2 ? base::max_size() : 2 * base::capacity();
        const size_type needed = base::size() + count;
        base::reserve(needed > doubled ? needed : doubled);
    }

    // Pushes each item built from what the iterators give, with room made first where the
    // distance can be told without using up the input; if one fails, none stays.
    template <typename Iterator, typename Sentinel>
    STACK_CONSTEXPR void append(Iterator first, Sentinel last)
    {
        if constexpr (std::is_same_v<Iterator, Sentinel> &&
                      stack_detail::isForwardIterator<Iterator>)
            makeRoom(static_cast<size_type>(std::distance(first, last)));
        allOrNothing([&] {
            for (; first != last; ++first)
                base::emplace_back(std::in_place, *first);
        });
    }

    // Runs pushes, and takes off whatever it pushed if it fails.
    template <typename Pushes>
    STACK_CONSTEXPR void allOrNothing(Pushes pushes)
    {
#ifdef STACK_HAS_EXCEPTIONS
        const size_type before = base::size();
        try {
            pushes();
        } catch (...) {
            while (base::size() > before)
                base::pop_back();
            throw;
        }
#else
        pushes();
#endif
    }

    // The items of a view of this stack, as they were: with room made first, no push moves the
    // array under the item it copies.
    template <bool TopFirst>
    STACK_CONSTEXPR void pushOwn(const stack_detail::ItemView<T, TopFirst>& /*view*/)
    {
        const size_type count = base::size();
        makeRoom(count);
        allOrNothing([&] {
            for (size_type i = 0; i != count; ++i)
                base::emplace_back(std::in_place, item(TopFirst ? count - 1 - i : i));
        });
    }

    STACK_CONSTEXPR void checkNotEmpty() const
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
        // Whether the message could be written changes nothing: the program ends either way.
        static_cast<void>(std::fputs(EmptyKorrowException().what(), stderr));
        static_cast<void>(std::fputc('\n', stderr));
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

// GDB's view of a stack, which the program carries for GDB to find.
#include "stack_gdb.hpp"
