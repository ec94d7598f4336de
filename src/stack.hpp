// A checked last-in, first-out stack over std::vector, its element record and its error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Raised by Stack<T> when an operation needs an element and the stack holds none.
// std::runtime_error keeps the text in the standard part on every standard library,
// so a handler for std::exception reads it, and copying the error cannot throw.
class EmptyKorrowException : public std::runtime_error {
public:
    EmptyKorrowException() : std::runtime_error("The stack is empty.") {}
    explicit EmptyKorrowException(const std::string& message) : std::runtime_error(message) {}
};

// One stack element: the item and a 32-bit field that travels with it unused.
template <typename T>
struct qElem {
    T data{};
    std::int32_t extra = 0;

    qElem() = default;
    explicit qElem(const T& item) : data(item) {}
    explicit qElem(T&& item) : data(std::move(item)) {}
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

    using base::empty;
    using base::size;
    // Growing the array ahead of the pushes cannot change the order of what it holds.
    using base::capacity;
    using base::reserve;

    // The record is built in place: an lvalue item is copied once, an rvalue only moved.
    void push(const T& item) { base::emplace_back(item); }
    void push(T&& item) { base::emplace_back(std::move(item)); }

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

private:
    void checkNotEmpty() const
    {
        if (base::empty())
            throwEmpty();
    }

    // Out of the checks' line, so that a caller's loop stays small enough for the compiler to
    // take a push into it whole.
    [[noreturn]] static void throwEmpty() { throw EmptyKorrowException(); }
};
