// A checked last-in, first-out stack over std::vector, its element record and its error.
#pragma once

// Synopsis (what each member promises: docs/members.md)
//
//   class EmptyKorrowException : public std::runtime_error;        // "The stack is empty."
//   class ViewMisuseException : public std::logic_error;           // the checked mode's error
//   template <class T> struct qElem { T data; std::int32_t extra; }; // one element
//
//   template <class T, class Container = std::vector<T>>           // a vector of T, any allocator
//   class Stack : private std::vector<qElem<T>, Allocator rebound to qElem<T>> {
//   public:
//       using value_type, container_type, allocator_type, size_type, reference, const_reference;
//
//       Stack();  Stack{a, b, c};  Stack(first, last);  Stack(std::from_range, range);
//       explicit Stack(const Container&);  explicit Stack(Container&&);
//       Stack(..., const Alloc&);                 // each of these but the braces, and copy, move
//       Stack(const Stack&);  Stack(Stack&&);  operator=(const Stack&);  operator=(Stack&&);
//       allocator_type get_allocator() const;
//
//       bool empty() const;  size_type size() const;  size_type capacity() const;
//       void reserve(size_type);  void shrink_to_fit();  void clear();
//
//       void push(const T&);  void push(T&&);  reference emplace(Args&&...);
//       void push_range(Range&&);                 // the range's last item on top
//       reference top();  const_reference top() const;  // EmptyKorrowException when empty
//       void pop();  T popValue();                // EmptyKorrowException when empty
//       T* tryTop();  const T* tryTop() const;    // nullptr when empty
//       std::optional<T> tryPop();                // std::nullopt when empty
//       Stack& pushChained(item);  Stack& popChained(const T& ignored);
//       void swap(Stack&);  friend void swap(Stack&, Stack&);
//       View fromTop() const&;  View fromBottom() const&;  // read-only views of the items in place
//
//       friend ==, !=, <, <=, >, >=, and <=> in C++20;  // the items from the bottom up
//   };
//   std::stack's deduction guides;  std::uses_allocator<Stack<T, C>, Alloc>;
//   std::formatter<Stack<T, C>>, where the standard library formats ranges.
//
//   STACK_CHECKED defined to 1: the checked mode, where the views' misuse is a ViewMisuseException.

// Everything below is C++17; an older standard gets this one line rather than pages of errors.
#if !(__cplusplus >= 201703L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201703L))
#error "stack.hpp needs C++17 or later (-std=c++17, or /std:c++17 with MSVC)"
#else

#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
// Also std::uses_allocator and std::allocator_arg, which the standard gives in <tuple> as it does
// in <memory>; <memory> itself would more than double what the header costs to compile.
#include <tuple>
#include <type_traits>
#include <utility>
// Also std::allocator_traits, which every standard library's allocator-aware vector brings.
#include <vector>
#if __has_include(<version>)
#include <version>
#endif

// --- Configuration: what the compiler and the standard library offer -------------------------
// Every macro of the header's own is named STACK_DETAIL_, so that none can meet a user's.

// Built without exceptions (-fno-exceptions, or MSVC without /EHsc), a failed check cannot
// throw: it ends the program with the error's message, as the standard library does there.
#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
#define STACK_DETAIL_HAS_EXCEPTIONS 1
#endif

// The checked mode, the one macro of the user's: STACK_CHECKED defined to 1 also reports what
// std::stack leaves undefined beyond an empty stack's top: a view's iterator used after its stack
// changed, iterators of two stacks compared, and a view's index past its size.
#if defined(STACK_CHECKED) && STACK_CHECKED + 0
#define STACK_DETAIL_CHECKED 1
#endif

// The stack's code differs between the modes, so a program must never take one mode's code for
// another's: each mode but the default gives the classes an ABI tag, and so every name of them a
// mangled name of its own, and MSVC's linker refuses to mix the modes at all.
#if !defined(__GNUC__)
#define STACK_DETAIL_MODE_TAG
#elif defined(STACK_DETAIL_CHECKED) && defined(STACK_DETAIL_HAS_EXCEPTIONS)
#define STACK_DETAIL_MODE_TAG __attribute__((abi_tag("stack_checked")))
#elif defined(STACK_DETAIL_CHECKED)
#define STACK_DETAIL_MODE_TAG __attribute__((abi_tag("stack_checked", "stack_no_exceptions")))
#elif defined(STACK_DETAIL_HAS_EXCEPTIONS)
#define STACK_DETAIL_MODE_TAG
#else
#define STACK_DETAIL_MODE_TAG __attribute__((abi_tag("stack_no_exceptions")))
#endif
#if defined(_MSC_VER)
#ifdef STACK_DETAIL_HAS_EXCEPTIONS
#pragma detect_mismatch("stack.hpp exceptions", "on")
#else
#pragma detect_mismatch("stack.hpp exceptions", "off")
#endif
#ifdef STACK_DETAIL_CHECKED
#pragma detect_mismatch("stack.hpp checked", "on")
#else
#pragma detect_mismatch("stack.hpp checked", "off")
#endif
#endif
#ifndef STACK_DETAIL_HAS_EXCEPTIONS
#include <cstdio>
#include <cstdlib>
#endif

// In the checked mode under AddressSanitizer, the room past the items is marked unaddressable, as
// libc++'s vector marks it, so that top()'s reference read after pop() is reported with any
// standard library and allocator.
#if defined(STACK_DETAIL_CHECKED) && __has_include(<sanitizer/asan_interface.h>)
#if defined(__SANITIZE_ADDRESS__)
#define STACK_DETAIL_MARKED_ROOM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STACK_DETAIL_MARKED_ROOM 1
#endif
#endif
#endif
#ifdef STACK_DETAIL_MARKED_ROOM
#include <sanitizer/asan_interface.h>
#endif

// Clang warns of a reference to the top, or a view, kept past the end of a temporary stack.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define STACK_DETAIL_LIFETIMEBOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef STACK_DETAIL_LIFETIMEBOUND
#define STACK_DETAIL_LIFETIMEBOUND
#endif

// <=> on the items is asked for directly: libc++ 13 compiles <=> but has neither
// std::three_way_comparable nor std::is_neq.
#if defined(__cpp_impl_three_way_comparison) && defined(__cpp_concepts) && __has_include(<compare>)
#include <compare>
#define STACK_DETAIL_THREE_WAY 1
#endif

// Where the standard library's std::vector can be used in constant expressions (C++20), so can
// the whole stack; a check that finds it empty there is then an error at compile time.
#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
#define STACK_DETAIL_CONSTANT_EVALUATION 1
#define STACK_DETAIL_CONSTEXPR constexpr
#else
#define STACK_DETAIL_CONSTEXPR
#endif

// From C++20 on, uses-allocator construction hands the allocator to the pairs inside a pair too.
#if __cplusplus >= 202002L || (defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#define STACK_DETAIL_PAIRS_IN_PAIRS 1
#endif

// C++20's iterator concepts tell the length of ranges that C++17's categories cannot.
#if defined(__cpp_lib_concepts)
#define STACK_DETAIL_CONCEPTS 1
#endif

// The ranges push_range takes: a concept where the language has them, else SFINAE, which ask the
// same question.
#ifdef __cpp_concepts
#define STACK_DETAIL_RANGE_OF(Range) stack_detail::RangeOf<T> Range
#else
// NOLINTBEGIN(bugprone-macro-parentheses): it declares template parameters, no expression
#define STACK_DETAIL_RANGE_OF(Range)                                                               \
    typename Range, typename = std::enable_if_t<stack_detail::isRangeOf<Range, T>>
// NOLINTEND(bugprone-macro-parentheses)
#endif

// A program and a shared library built with hidden visibility must still agree on what the error
// is, or a handler for it in one misses the error thrown in the other.
#if defined(_WIN32) || defined(__CYGWIN__)
#define STACK_DETAIL_VISIBLE
#else
#define STACK_DETAIL_VISIBLE __attribute__((visibility("default")))
#endif

#define STACK_DETAIL_EMPTY_MESSAGE "The stack is empty."

// Raised by Stack<T> when an operation needs an element and the stack holds none.
// std::runtime_error keeps the text in the standard part on every standard library,
// so a handler for std::exception reads it, and copying the error cannot throw.
class STACK_DETAIL_VISIBLE EmptyKorrowException : public std::runtime_error {
public:
    EmptyKorrowException() : std::runtime_error(STACK_DETAIL_EMPTY_MESSAGE) {}
    explicit EmptyKorrowException(const std::string& message) : std::runtime_error(message) {}
};

// Raised in the checked mode when a view is misused: its iterator used after the stack changed,
// iterators of two stacks compared, or an index past its size. Defined in every mode, so that
// code that names it compiles in each.
class STACK_DETAIL_VISIBLE ViewMisuseException : public std::logic_error {
public:
    explicit ViewMisuseException(const std::string& message) : std::logic_error(message) {}
};

template <typename T>
struct STACK_DETAIL_MODE_TAG qElem;

namespace stack_detail {

#ifdef STACK_DETAIL_HAS_EXCEPTIONS
inline constexpr bool exceptions = true;
#else
inline constexpr bool exceptions = false; // a failure ends the program where it happens
#endif

template <typename Plain>
using RemoveCvref = std::remove_cv_t<std::remove_reference_t<Plain>>;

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

// Whether an iterator is of a category, as its iterator_category tells; C++20's iterators that
// name none count as single-pass here.
template <typename Iterator, typename Category, typename = void>
inline constexpr bool isOfCategory = false;
template <typename Iterator, typename Category>
inline constexpr bool isOfCategory<
    Iterator, Category, std::void_t<typename std::iterator_traits<Iterator>::iterator_category>> =
    std::is_convertible_v<typename std::iterator_traits<Iterator>::iterator_category, Category>;
template <typename Iterator>
inline constexpr bool isForwardIterator = isOfCategory<Iterator, std::forward_iterator_tag>;

// Whether the distance from an iterator to its sentinel can be told without using up the input.
template <typename Iterator, typename Sentinel>
inline constexpr bool knowsDistance =
#ifdef STACK_DETAIL_CONCEPTS
    std::sized_sentinel_for<Sentinel, Iterator> ||
    (std::forward_iterator<Iterator> && std::sentinel_for<Sentinel, Iterator>) ||
#endif
    (std::is_same_v<Iterator, Sentinel> && isForwardIterator<Iterator>);

template <typename Iterator, typename Sentinel>
constexpr std::size_t distanceOf(const Iterator& first, const Sentinel& last)
{
#ifdef STACK_DETAIL_CONCEPTS
    if constexpr (std::sized_sentinel_for<Sentinel, Iterator>) {
        return static_cast<std::size_t>(last - first);
    } else if constexpr (!std::is_same_v<Iterator, Sentinel>) {
        std::size_t count = 0;
        for (Iterator it = first; it != last; ++it)
            ++count;
        return count;
    } else
#endif
    {
        return static_cast<std::size_t>(std::distance(first, last));
    }
}

// What an iterator gives, without its reference and const, but with volatile, which a plain copy
// would drop.
template <typename Iterator>
using ItemOf = std::remove_const_t<std::remove_reference_t<decltype(*std::declval<Iterator&>())>>;

// A range's begin and end, found as std::ranges::begin and end find them: its own members
// first, else the functions for it (std::begin for an array, or those of its namespace), so that
// a generic begin in the items' namespace does not make a container's ambiguous.
namespace access {
using std::begin;
using std::end;
template <typename Range>
constexpr auto first(Range& range, int /*members first*/) -> decltype(range.begin())
{
    return range.begin();
}
template <typename Range>
constexpr auto first(Range& range, long /*else*/) -> decltype(begin(range))
{
    return begin(range);
}
template <typename Range>
constexpr auto last(Range& range, int /*members first*/) -> decltype(range.end())
{
    return range.end();
}
template <typename Range>
constexpr auto last(Range& range, long /*else*/) -> decltype(end(range))
{
    return end(range);
}
template <typename Range>
using Begin = decltype(access::first(std::declval<Range&>(), 0));
template <typename Range>
using End = decltype(access::last(std::declval<Range&>(), 0));
} // namespace access

// Whether std::size tells how many items a range holds: arrays and containers.
template <typename Range, typename = void>
inline constexpr bool hasSize = false;
template <typename Range>
inline constexpr bool hasSize<Range, std::void_t<decltype(std::size(std::declval<Range&>()))>> =
    true;

// Whether push_range takes the range, as std::stack's asks it: an input range whose items convert
// to T. In C++17, as near as the iterators' categories tell it: begin and end, an iterator of the
// input category, and items that convert.
#ifdef STACK_DETAIL_CONCEPTS
template <typename Range>
concept HasIterators = requires
{
    typename access::Begin<Range>;
    typename access::End<Range>;
};
template <typename Range, typename T>
concept RangeOf = HasIterators<Range> && std::input_iterator<access::Begin<Range>> &&
    std::sentinel_for<access::End<Range>, access::Begin<Range>> &&
    std::convertible_to<std::iter_reference_t<access::Begin<Range>>, T>;
template <typename Range, typename T>
inline constexpr bool isRangeOf = RangeOf<Range, T>;
#else
template <typename Range, typename T, typename = void>
inline constexpr bool isRangeOf = false;
template <typename Range, typename T>
inline constexpr bool
    isRangeOf<Range, T,
              std::void_t<access::End<Range>, RequireInputIterator<access::Begin<Range>>,
                          decltype(++std::declval<access::Begin<Range>&>()),
                          decltype(std::declval<const access::Begin<Range>&>() !=
                                   std::declval<const access::End<Range>&>())>> =
        std::is_convertible_v<decltype(*std::declval<const access::Begin<Range>&>()), T>;
#ifdef __cpp_concepts
template <typename Range, typename T>
concept RangeOf = isRangeOf<Range, T>;
#endif
#endif

// Not std::is_constant_evaluated(): libstdc++ 12 writes it with `if consteval` in C++23, which
// clang 14 takes as true at run time in a constructor's member initializer.
constexpr bool constantEvaluated() noexcept
{
#ifdef STACK_DETAIL_CONSTANT_EVALUATION
    return __builtin_is_constant_evaluated();
#else
    return false;
#endif
}

#ifndef STACK_DETAIL_HAS_EXCEPTIONS
// A failed check ends the program: its message as one line on standard error, in one write, so
// that no other output can land inside the line. Whether it could be written changes nothing: the
// program ends either way.
[[noreturn]] inline void endWith(const char* message) noexcept
{
    // A program may have made the stream fully buffered: the message must be out before abort.
    static_cast<void>(std::fprintf(stderr, "%s\n", message));
    static_cast<void>(std::fflush(stderr));
    std::abort();
}
#endif

#ifdef STACK_DETAIL_CHECKED
// The checked mode's uses of a view may throw; elsewhere none can.
#define STACK_DETAIL_VIEW_NOEXCEPT

// A misused view, in the checked mode: its error, or without exceptions the end of the program.
[[noreturn]] STACK_DETAIL_MODE_TAG inline void misuse(const char* message)
{
#ifdef STACK_DETAIL_HAS_EXCEPTIONS
    throw ViewMisuseException(message);
#else
    endWith(message);
#endif
}

// A stack's records in the checked mode: the vector, the count of its changes but pops, and, under
// AddressSanitizer, its room past the items marked unaddressable between changes. An iterator
// keeps the count and the size it was made at, and reads only while both are the same; a stack
// moved from is left empty.
template <typename Vector>
class STACK_DETAIL_MODE_TAG CountedRecords : public Vector {
public:
    using Vector::Vector;
    CountedRecords() = default;
    CountedRecords(const CountedRecords&) = default;
    CountedRecords(CountedRecords&&) noexcept = default;
    // The count is the stack's own, whatever it is assigned: it only ever grows.
    STACK_DETAIL_CONSTEXPR CountedRecords&
    operator=(const CountedRecords& other) // NOLINT(cert-oop54-cpp)
    {
        Vector::operator=(other);
        return *this;
    }
    // The arrays may change hands or be freed, so both rooms are addressable meanwhile. Both
    // stacks change: where the allocators neither propagate nor compare equal, the items come over
    // one by one, the stack moved from may keep them, moved from, and an item that fails leaves
    // both changed, so the count goes first. As std::vector's, it cannot throw elsewhere.
    // NOLINTBEGIN(performance-noexcept-move-constructor,bugprone-exception-escape)
    STACK_DETAIL_CONSTEXPR CountedRecords&
    operator=(CountedRecords&& other) noexcept(std::is_nothrow_move_assignable_v<Vector>)
    // NOLINTEND(performance-noexcept-move-constructor,bugprone-exception-escape)
    {
        markRoom(true);
        other.markRoom(true);
        ++changes;
        ++other.changes;
        Vector::operator=(std::move(other));
        markRoom(false);
        // NOLINTNEXTLINE(bugprone-use-after-move): only the vector was moved from
        other.markRoom(false);
        return *this;
    }
    // The allocator may hand the array to code that knows nothing of the marks.
    STACK_DETAIL_CONSTEXPR ~CountedRecords() { markRoom(true); }

    // Marks the room past the items addressable, while the vector works in it, or not. A member
    // that changes the stack may run inside another, so only a room not yet so is marked.
    STACK_DETAIL_CONSTEXPR void markRoom(bool addressable) const noexcept
    {
#ifdef STACK_DETAIL_MARKED_ROOM
        // The sanitizer's marks are for 8-byte granules, from the start of an aligned array.
        if (vectorMarksItsRoom || constantEvaluated() || this->size() == this->capacity() ||
            reinterpret_cast<std::uintptr_t>(this->data()) % 8 != 0)
            return;
        const void* first = this->data();
        const void* items = this->data() + this->size();
        const void* last = this->data() + this->capacity();
        if ((__asan_address_is_poisoned(items) != 0) == addressable)
            __sanitizer_annotate_contiguous_container(first, last, addressable ? items : last,
                                                      addressable ? last : items);
#else
        static_cast<void>(addressable);
#endif
    }

    std::uint64_t changes = 0; // 64 bits, which no program's changes wrap

private:
    // libc++'s vector marks its room itself, as libstdc++'s does with std::allocator where
    // _GLIBCXX_SANITIZE_VECTOR is defined; two sets of marks would contradict each other.
    static constexpr bool vectorMarksItsRoom =
#if defined(_LIBCPP_VERSION)
        true;
#elif defined(_GLIBCXX_SANITIZE_VECTOR)
        std::is_same_v<typename Vector::allocator_type,
                       std::allocator<typename Vector::value_type>>;
#else
        false;
#endif
};
#else
#define STACK_DETAIL_VIEW_NOEXCEPT noexcept
#endif

// Whether a container uses an allocator, as std::stack's allocator-extended members and
// deduction guides ask it, a user's specialization of std::uses_allocator included.
template <typename Container, typename Allocator>
inline constexpr bool usesAllocator = std::uses_allocator<Container, Allocator>::value;

// Whether a type can be an allocator, as the standard's deduction guides ask it.
template <typename Allocator, typename = void>
inline constexpr bool isAllocator = false;
template <typename Allocator>
inline constexpr bool isAllocator<
    Allocator, std::void_t<typename Allocator::value_type,
                           decltype(std::declval<Allocator&>().allocate(std::size_t{}))>> = true;
template <typename Allocator>
using RequireAllocator = std::enable_if_t<isAllocator<Allocator>>;

// Uses-allocator construction of an item, as an allocator-aware container does it to its
// elements (std::pmr's, std::scoped_allocator_adaptor): the record is built with the allocator,
// and hands it to its item here, so that the item gets it exactly as it would in the vector of
// std::stack. An item that uses the allocator takes it first, after std::allocator_arg, or last;
// a pair hands it to each of its members, as the standard's own construction does.
template <typename T>
inline constexpr bool isPair = false;
template <typename First, typename Second>
inline constexpr bool isPair<std::pair<First, Second>> = true;

// The allocator that a record hands its item: its own rebound to the item, as std::vector<T, A>
// hands a T the allocator A. Anything that is no allocator is asked about as it is.
template <typename T, typename Allocator, typename = void>
struct ItemAllocatorOf {
    using type = Allocator;
};
template <typename T, typename Allocator>
struct ItemAllocatorOf<T, Allocator, std::enable_if_t<isAllocator<Allocator>>> {
    using type = typename std::allocator_traits<Allocator>::template rebind_alloc<T>;
};
template <typename T, typename Allocator>
using ItemAllocator = typename ItemAllocatorOf<T, Allocator>::type;

// Whether a record takes the allocator: where its item takes the allocator rebound to it, a
// program's own std::uses_allocator included, and for every pair, whose members may.
template <typename T, typename Allocator>
inline constexpr bool takesAllocator =
    isPair<T> || std::uses_allocator<T, ItemAllocator<T, Allocator>>::value;

// Whether a record's constructor's one argument is a record, or a tag of the other constructors':
// the cheap question, asked before whether the item can be built from it.
template <typename T, typename Source>
inline constexpr bool isRecordOrTag = std::is_same_v<RemoveCvref<Source>, qElem<T>> ||
                                      std::is_same_v<RemoveCvref<Source>, std::in_place_t> ||
                                      std::is_same_v<RemoveCvref<Source>, std::allocator_arg_t>;
template <typename T, typename Source>
using RequireOtherThanRecordOrTag = std::enable_if_t<!isRecordOrTag<T, Source>>;

template <typename T, typename Allocator, typename... Args>
constexpr auto argumentsFor(const Allocator& allocator, Args&&... args);

// A pair's member is built as any item is, except a member that is itself a pair, which before
// C++20 the standard builds without the allocator.
template <typename T, typename Allocator, typename... Args>
constexpr auto memberArgumentsFor(const Allocator& allocator, Args&&... args)
{
#ifndef STACK_DETAIL_PAIRS_IN_PAIRS
    if constexpr (isPair<T>)
        return std::forward_as_tuple(std::forward<Args>(args)...);
    else
#endif
        return argumentsFor<T>(allocator, std::forward<Args>(args)...);
}

// A pair is built piecewise, each member from its own arguments and the allocator: from nothing,
// from two members, from a pair, or from std::piecewise_construct and two tuples.
template <typename T, typename Allocator>
constexpr auto pairArgumentsFor(const Allocator& allocator)
{
    return std::make_tuple(std::piecewise_construct,
                           memberArgumentsFor<typename T::first_type>(allocator),
                           memberArgumentsFor<typename T::second_type>(allocator));
}
template <typename T, typename Allocator, typename First, typename Second>
constexpr auto pairArgumentsFor(const Allocator& allocator, First&& first, Second&& second)
{
    return std::make_tuple(
        std::piecewise_construct,
        memberArgumentsFor<typename T::first_type>(allocator, std::forward<First>(first)),
        memberArgumentsFor<typename T::second_type>(allocator, std::forward<Second>(second)));
}
template <typename T, typename Allocator, typename Pair>
constexpr auto pairArgumentsFor(const Allocator& allocator, Pair&& pair)
{
    constexpr bool fromPair = isPair<std::remove_cv_t<std::remove_reference_t<Pair>>>;
    static_assert(fromPair, "a pair that uses the stack's allocator is built from nothing, two "
                            "members, a pair, or std::piecewise_construct and two tuples");
    if constexpr (fromPair)
        return pairArgumentsFor<T>(allocator, std::forward<Pair>(pair).first,
                                   std::forward<Pair>(pair).second);
    else // refused above, and nothing more is said
        return pairArgumentsFor<T>(allocator);
}
template <typename T, typename Allocator, typename FirstArguments, typename SecondArguments>
constexpr auto pairArgumentsFor(const Allocator& allocator, std::piecewise_construct_t /*tag*/,
                                FirstArguments&& first, SecondArguments&& second)
{
    using First = typename T::first_type;
    using Second = typename T::second_type;
    return std::make_tuple(
        std::piecewise_construct,
        std::apply(
            [&allocator](auto&&... args) {
                return memberArgumentsFor<First>(allocator, std::forward<decltype(args)>(args)...);
            },
            std::forward<FirstArguments>(first)),
        std::apply(
            [&allocator](auto&&... args) {
                return memberArgumentsFor<Second>(allocator, std::forward<decltype(args)>(args)...);
            },
            std::forward<SecondArguments>(second)));
}

template <typename T, typename Allocator, typename... Args>
constexpr auto argumentsFor(const Allocator& allocator, Args&&... args)
{
    if constexpr (isPair<T>) {
        return pairArgumentsFor<T>(allocator, std::forward<Args>(args)...);
    } else if constexpr (!std::uses_allocator<T, Allocator>::value) {
        return std::forward_as_tuple(std::forward<Args>(args)...);
    } else if constexpr (std::is_constructible_v<T, std::allocator_arg_t, const Allocator&,
                                                 Args...>) {
        return std::tuple<std::allocator_arg_t, const Allocator&, Args&&...>(
            std::allocator_arg, allocator, std::forward<Args>(args)...);
    } else {
        static_assert(std::is_constructible_v<T, Args..., const Allocator&>,
                      "an item that uses the stack's allocator takes it first, after "
                      "std::allocator_arg, or last");
        return std::forward_as_tuple(std::forward<Args>(args)..., allocator);
    }
}

// Whether a type is a container, as std::stack's deduction guides take one: a value_type, and
// items to begin with.
template <typename Container, typename = void>
inline constexpr bool isContainer = false;
template <typename Container>
inline constexpr bool
    isContainer<Container, std::void_t<typename Container::value_type,
                                       decltype(std::declval<const Container&>().begin())>> =
        !isAllocator<Container>;
template <typename Container>
using RequireContainer = std::enable_if_t<isContainer<Container>>;

#ifdef STACK_DETAIL_THREE_WAY
// What std::three_way_comparable asks, which libc++ 13 does not have: <=>, and == and the
// relational operators beside it.
template <typename T>
concept threeWayComparable = requires(const T& a, const T& b)
{
    a <=> b;
    a == b;
    a != b;
    a < b;
    a > b;
    a <= b;
    a >= b;
};

// Orders two items as std::vector's <=> does: by their own <=>, or else by < alone.
template <typename T>
constexpr auto synthThreeWay(const T& x, const T& y)
{
    if constexpr (threeWayComparable<T>)
        return x <=> y;
    else
        return x < y ? std::weak_ordering::less
                     : (y < x ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}
#endif

} // namespace stack_detail

// One stack element: the item and a 32-bit field that travels with it unused. Without exceptions
// it carries the stack's ABI tag too, so that no instantiation over the records (std::vector's
// among them) is one mode's code taken for the other's.
// Its moves throw exactly where the item's do.
template <typename T>
struct STACK_DETAIL_MODE_TAG qElem { // NOLINT(bugprone-exception-escape)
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
    // Assigning an item gives the record that item, and keeps its other field. The stack never
    // does it; the vector's insertion of a range of Ts, which the stack uses at its end only,
    // compiles a path for its middle that does.
    constexpr qElem& operator=(const T& item)
    {
        data = item;
        return *this;
    }
    constexpr qElem& operator=(T&& item) noexcept(std::is_nothrow_move_assignable_v<T>)
    {
        data = std::move(item);
        return *this;
    }
    // Builds the item itself from the arguments, so that emplace needs no temporary T. What the
    // arguments convert to is the caller's choice, as with std::vector::emplace_back, so the
    // conversion warnings that a system header would never raise are not raised here either.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wfloat-conversion"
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
    // Builds the item from anything else it can be built from, as the vector of std::stack builds
    // a T from what a range's iterator gives: from a T& with T's own constructor for it.
    template <typename Source, typename = stack_detail::RequireOtherThanRecordOrTag<T, Source>,
              typename = std::enable_if_t<std::is_constructible_v<T, Source>>>
    constexpr explicit qElem(Source&& source) noexcept(std::is_nothrow_constructible_v<T, Source>)
        : qElem(std::in_place, std::forward<Source>(source))
    {
    }
    // A record built by uses-allocator construction (std::pmr's containers,
    // std::scoped_allocator_adaptor) takes the allocator first, and builds its item with it, as
    // the container would build a T: with the allocator rebound to T.
    template <typename Allocator, typename... Args>
    constexpr qElem(std::allocator_arg_t /*tag*/, const Allocator& allocator,
                    std::in_place_t /*tag*/, Args&&... args)
        : data(std::make_from_tuple<T>(stack_detail::argumentsFor<T>(
              stack_detail::ItemAllocator<T, Allocator>(allocator), std::forward<Args>(args)...)))
    {
    }
    template <typename Allocator>
    constexpr qElem(std::allocator_arg_t /*tag*/, const Allocator& allocator)
        : qElem(std::allocator_arg, allocator, std::in_place)
    {
    }
    // An item, or a source of one.
    template <typename Allocator, typename Source,
              typename = stack_detail::RequireOtherThanRecordOrTag<T, Source>,
              typename = std::enable_if_t<std::is_constructible_v<T, Source>>>
    constexpr qElem(std::allocator_arg_t /*tag*/, const Allocator& allocator, Source&& source)
        : qElem(std::allocator_arg, allocator, std::in_place, std::forward<Source>(source))
    {
    }
    // Another record, whose field it keeps.
    template <typename Allocator, typename Record,
              typename = std::enable_if_t<std::is_same_v<stack_detail::RemoveCvref<Record>, qElem>>>
    constexpr qElem(std::allocator_arg_t /*tag*/, const Allocator& allocator, Record&& other)
        : qElem(std::allocator_arg, allocator, std::in_place, std::forward<Record>(other).data)
    {
        extra = other.extra;
    }
};

namespace stack_detail {

// What a stack keeps its items in, given the container it is named with: std::vector<T, A> gives
// a vector of records whose allocator is A rebound to them. Any other container is refused by the
// class itself, which builds on a plain vector meanwhile so that its refusal is the one error.
template <typename T, typename Container>
struct Records {
    static constexpr bool valid = false;
    using vector = std::vector<qElem<T>>;
    using type = vector;
};
template <typename T, typename Allocator>
struct Records<T, std::vector<T, Allocator>> {
    static constexpr bool valid = true;
    using vector =
        std::vector<qElem<T>,
                    typename std::allocator_traits<Allocator>::template rebind_alloc<qElem<T>>>;
#ifdef STACK_DETAIL_CHECKED
    using type = CountedRecords<vector>;
#else
    using type = vector;
#endif
};

// Walks the items of an array of records, front to back, or with Reverse back to front; like
// std::reverse_iterator, a reverse one points just past the record it reads. Items are read
// only, so that nothing but the stack's own members can change them or their order. In the
// checked mode it knows its stack's Records, reads only while the stack has the count of changes
// and the size it was made at (a pop is seen in the size), and is compared only with an iterator
// of the same stack: a comparison reads no item, and std::vector's insertion compares a range's
// iterators once more after its end has moved.
template <typename T, bool Reverse, typename Records = void>
class STACK_DETAIL_MODE_TAG ItemIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using pointer = const T*;

    constexpr ItemIterator() noexcept = default;
#ifdef STACK_DETAIL_CHECKED
    constexpr ItemIterator(const qElem<T>* record, const Records& stack) noexcept
        : record_(record), stack_(__builtin_addressof(stack)), changes_(changesOf(stack)),
          size_(stack.size())
    {
    }
#else
    constexpr explicit ItemIterator(const qElem<T>* record) noexcept : record_(record) {}
#endif

    constexpr reference operator*() const STACK_DETAIL_VIEW_NOEXCEPT
    {
        checkCurrent();
        return (Reverse ? record_ - 1 : record_)->data;
    }
    constexpr pointer operator->() const STACK_DETAIL_VIEW_NOEXCEPT
    {
        return __builtin_addressof(**this);
    }
    constexpr reference operator[](difference_type n) const STACK_DETAIL_VIEW_NOEXCEPT
    {
        return *(*this + n);
    }

    constexpr ItemIterator& operator+=(difference_type n) noexcept
    {
        record_ += Reverse ? -n : n;
        return *this;
    }
    constexpr ItemIterator& operator-=(difference_type n) noexcept
    {
        return *this += -n;
    }
    constexpr ItemIterator& operator++() noexcept
    {
        return *this += 1;
    }
    constexpr ItemIterator& operator--() noexcept
    {
        return *this -= 1;
    }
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
    friend constexpr difference_type operator-(ItemIterator a,
                                               ItemIterator b) STACK_DETAIL_VIEW_NOEXCEPT
    {
        checkComparable(a, b);
        return Reverse ? b.record_ - a.record_ : a.record_ - b.record_;
    }

    friend constexpr bool operator==(ItemIterator a, ItemIterator b) STACK_DETAIL_VIEW_NOEXCEPT
    {
        checkComparable(a, b);
        return a.record_ == b.record_;
    }
    friend constexpr bool operator!=(ItemIterator a, ItemIterator b) STACK_DETAIL_VIEW_NOEXCEPT
    {
        return !(a == b);
    }
    friend constexpr bool operator<(ItemIterator a, ItemIterator b) STACK_DETAIL_VIEW_NOEXCEPT
    {
        return a - b < 0;
    }
    friend constexpr bool operator>(ItemIterator a, ItemIterator b) STACK_DETAIL_VIEW_NOEXCEPT
    {
        return b < a;
    }
    friend constexpr bool operator<=(ItemIterator a, ItemIterator b) STACK_DETAIL_VIEW_NOEXCEPT
    {
        return !(b < a);
    }
    friend constexpr bool operator>=(ItemIterator a, ItemIterator b) STACK_DETAIL_VIEW_NOEXCEPT
    {
        return !(a < b);
    }

private:
#ifdef STACK_DETAIL_CHECKED
    // A stack's records are always its counted ones.
    static constexpr std::uint64_t changesOf(const Records& stack) noexcept
    {
        return static_cast<const CountedRecords<Records>&>(stack).changes;
    }
#endif
    constexpr void checkCurrent() const
    {
#ifdef STACK_DETAIL_CHECKED
        if (changesOf(*stack_) != changes_ || stack_->size() != size_)
            misuse("A view's iterator was used after its stack changed.");
#endif
    }
    // Value-initialized iterators belong to no stack, and compare equal.
    static constexpr void checkComparable(const ItemIterator& a, const ItemIterator& b)
    {
#ifdef STACK_DETAIL_CHECKED
        if (a.stack_ != b.stack_)
            misuse("Iterators of two different stacks were compared.");
#else
        static_cast<void>(a);
        static_cast<void>(b);
#endif
    }

    const qElem<T>* record_ = nullptr;
#ifdef STACK_DETAIL_CHECKED
    const Records* stack_ = nullptr;
    std::uint64_t changes_ = 0;
    std::size_t size_ = 0;
#endif
};

// The items of a stack, read in place: from the top down (pop order) with TopFirst, else from
// the bottom up (push order). It refers to the stack's array of records, and is valid while the
// stack lives; its iterators, like top()'s reference, until the stack next changes.
template <typename T, bool TopFirst, typename Records>
class STACK_DETAIL_MODE_TAG ItemView {
public:
    using value_type = T;
    using size_type = typename Records::size_type;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;
#ifdef STACK_DETAIL_CHECKED
    using iterator = ItemIterator<T, TopFirst, Records>;
#else
    using iterator = ItemIterator<T, TopFirst>;
#endif
    using const_iterator = iterator;

    constexpr explicit ItemView(const Records& stack) noexcept : stack_(__builtin_addressof(stack))
    {
    }

    constexpr iterator begin() const noexcept
    {
        return at(TopFirst ? stack_->data() + stack_->size() : stack_->data());
    }
    constexpr iterator end() const noexcept
    {
        return at(TopFirst ? stack_->data() : stack_->data() + stack_->size());
    }
    constexpr size_type size() const noexcept
    {
        return stack_->size();
    }
    [[nodiscard]] constexpr bool empty() const noexcept
    {
        return stack_->empty();
    }
    // Index 0 is the first item in the view's order; as std::vector's, the index is not checked,
    // but in the checked mode.
    constexpr const T& operator[](size_type i) const STACK_DETAIL_VIEW_NOEXCEPT
    {
#ifdef STACK_DETAIL_CHECKED
        if (i >= size())
            misuse("A view's index is past its size.");
#endif
        return (*stack_)[TopFirst ? stack_->size() - 1 - i : i].data;
    }

    // Whether the view reads these records, so that a stack can tell a view of itself.
    friend constexpr bool isViewOf(const ItemView& view, const Records& records) noexcept
    {
        return view.stack_ == __builtin_addressof(records);
    }

private:
    constexpr iterator at(const qElem<T>* record) const noexcept
    {
#ifdef STACK_DETAIL_CHECKED
        return iterator(record, *stack_);
#else
        return iterator(record);
#endif
    }

    const Records* stack_;
};

template <typename Range, typename Records>
inline constexpr bool isItemView = false;
template <typename T, bool TopFirst, typename Records>
inline constexpr bool isItemView<ItemView<T, TopFirst, Records>, Records> = true;

} // namespace stack_detail

// A view holds a pointer to the stack, and its iterators point into the stack's array: it is as
// cheap to copy as std::string_view, and what it hands out outlives it, so the range algorithms
// return iterators into the stack rather than std::ranges::dangling.
// The module declares them in its global module fragment, as here, so that a program may
// include the header after it imports the module.
#ifdef STACK_DETAIL_CONCEPTS
// NOLINTBEGIN(cert-dcl58-cpp): specializations for a type of the program's own, as allowed
namespace std::ranges {
template <typename T, bool TopFirst, typename Records>
inline constexpr bool enable_borrowed_range<stack_detail::ItemView<T, TopFirst, Records>> = true;
template <typename T, bool TopFirst, typename Records>
inline constexpr bool enable_view<stack_detail::ItemView<T, TopFirst, Records>> = true;
} // namespace std::ranges
// NOLINTEND(cert-dcl58-cpp)
#endif

// The array's first element is the bottom of the stack and its last is the top. The base
// is private so that nothing but push and pop can change the order. Container, as std::stack's,
// names what holds the items: a std::vector of T, with the allocator of the user's choice.
template <typename T, typename Container = std::vector<T>>
class STACK_DETAIL_MODE_TAG Stack : private stack_detail::Records<T, Container>::type {
    static_assert(stack_detail::Records<T, Container>::valid,
                  "Stack<T, Container> keeps its items in a std::vector: Container must be "
                  "std::vector<T> or std::vector<T, Allocator>");

    using base = typename stack_detail::Records<T, Container>::type;
    using records_allocator = typename base::allocator_type;
    // The views name the vector alone, in every mode.
    using vector = typename stack_detail::Records<T, Container>::vector;
    template <bool TopFirst>
    using View = stack_detail::ItemView<T, TopFirst, vector>;
    // The allocator-extended constructors take what std::stack's take: an allocator that the
    // container uses, which for a vector is one that converts to its own.
    template <typename Allocator>
    using RequireUsable = std::enable_if_t<stack_detail::usesAllocator<Container, Allocator>>;

    // Whether items that come over one by one from a container or a stack handed over are moved,
    // where their move cannot throw or there is no copy, or else copied, as std::vector's growth
    // decides: a failure then leaves the items where they were.
    static constexpr bool moveOverIsSafe =
        std::is_nothrow_move_constructible_v<T> || !std::is_copy_constructible_v<T>;

    // Whether taking the top item out (moved where its move cannot throw, else copied) can fail.
    static constexpr bool takingOutCanFail =
        stack_detail::exceptions &&
        !std::is_nothrow_constructible_v<T, decltype(std::move_if_noexcept(std::declval<T&>()))>;

public:
    using value_type = T;
    using container_type = Container;
    using allocator_type = typename Container::allocator_type;
    using size_type = typename base::size_type;
    using reference = T&;
    using const_reference = const T&;

    constexpr Stack() = default;
    // The first item ends up at the bottom and the last on top, each copied (or moved) once. A
    // template, so that a stack whose allocator has no default constructor can still be
    // instantiated whole, as std::stack can.
    template <typename Allocator = records_allocator,
              typename = std::enable_if_t<std::is_default_constructible_v<Allocator>>>
    STACK_DETAIL_CONSTEXPR Stack(std::initializer_list<T> items)
    {
        place(items.begin(), items.end());
    }
    // Each item is built in place from what the iterator gives, as emplace builds it, so that
    // items made by an explicit conversion are taken as std::vector takes them.
    template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>>
    STACK_DETAIL_CONSTEXPR Stack(InputIterator first, InputIterator last)
    {
        place(first, last);
    }
    // As std::stack's constructors from its container: the container's first item at the bottom,
    // and its allocator as a copy or a move of the container would have it. A container handed
    // over is left empty, as a moved-from vector is. Each constructor makes the vector first and
    // only then adds the items, so that a failed copy frees the array: libc++ 14's and 15's
    // vector(first, last) leak their array when a copy throws.
    STACK_DETAIL_CONSTEXPR explicit Stack(const Container& items)
        : base(records_allocator(
              std::allocator_traits<allocator_type>::select_on_container_copy_construction(
                  items.get_allocator())))
    {
        place(items.begin(), items.end());
    }
    STACK_DETAIL_CONSTEXPR explicit Stack(Container&& items)
        : base(records_allocator(items.get_allocator()))
    {
        takeOver(items);
    }
#ifdef __cpp_lib_containers_ranges
    // As push_range into a new stack.
    template <STACK_DETAIL_RANGE_OF(Range)>
    STACK_DETAIL_CONSTEXPR Stack(std::from_range_t /*tag*/, Range&& range)
    {
        push_range(std::forward<Range>(range));
    }
#endif

    // As each of the above, with the allocator given: std::stack's allocator-extended
    // constructors, which allocator-aware containers of stacks (std::pmr ones among them) call.
    template <typename Allocator, typename = RequireUsable<Allocator>>
    STACK_DETAIL_CONSTEXPR explicit Stack(const Allocator& allocator)
        : base(records_allocator(allocator))
    {
    }
    template <typename Allocator, typename = RequireUsable<Allocator>>
    STACK_DETAIL_CONSTEXPR Stack(const Container& items, const Allocator& allocator)
        : base(records_allocator(allocator))
    {
        place(items.begin(), items.end());
    }
    template <typename Allocator, typename = RequireUsable<Allocator>>
    STACK_DETAIL_CONSTEXPR Stack(Container&& items, const Allocator& allocator)
        : base(records_allocator(allocator))
    {
        takeOver(items);
    }
    template <typename Allocator, typename = RequireUsable<Allocator>>
    STACK_DETAIL_CONSTEXPR Stack(const Stack& other, const Allocator& allocator)
        : base(records_allocator(allocator))
    {
        insertRecords(other.records().begin(), other.records().end());
    }
    // With an allocator that does not equal the other stack's, the items come over one by one, as
    // std::vector's do (see moveOverIsSafe).
    template <typename Allocator, typename = RequireUsable<Allocator>>
    STACK_DETAIL_CONSTEXPR Stack(Stack&& other, const Allocator& allocator)
        : base(records_allocator(allocator))
    {
        const Change moved(other);
        if (base::get_allocator() == other.base::get_allocator()) {
            base::swap(other);
            return;
        }
        if constexpr (moveOverIsSafe)
            insertRecords(std::make_move_iterator(other.base::begin()),
                          std::make_move_iterator(other.base::end()));
        else
            insertRecords(other.records().begin(), other.records().end());
        other.base::clear();
    }
    template <typename InputIterator, typename Allocator,
              typename = stack_detail::RequireInputIterator<InputIterator>,
              typename = RequireUsable<Allocator>>
    STACK_DETAIL_CONSTEXPR Stack(InputIterator first, InputIterator last,
                                 const Allocator& allocator)
        : base(records_allocator(allocator))
    {
        place(first, last);
    }
#ifdef __cpp_lib_containers_ranges
    template <STACK_DETAIL_RANGE_OF(Range), typename Allocator, typename = RequireUsable<Allocator>>
    STACK_DETAIL_CONSTEXPR Stack(std::from_range_t /*tag*/, Range&& range,
                                 const Allocator& allocator)
        : base(records_allocator(allocator))
    {
        push_range(std::forward<Range>(range));
    }
#endif

    STACK_DETAIL_CONSTEXPR Stack(const Stack& other)
        : base(std::allocator_traits<records_allocator>::select_on_container_copy_construction(
              other.base::get_allocator()))
    {
        insertRecords(other.records().begin(), other.records().end());
    }
    Stack(Stack&&) noexcept = default;
    // All or nothing, with the allocator std::vector's assignment leaves: the copy is made aside,
    // with the allocator the target ends with, and only then taken in whole. The vector's own
    // assignment, which may free the target's array before it has a new one, is left the work only
    // where nothing can fail: items whose copy cannot throw, room enough, and no allocator to
    // change. Safe for self-assignment both ways.
    STACK_DETAIL_CONSTEXPR Stack& operator=(const Stack& other) // NOLINT(cert-oop54-cpp)
    {
        const Change change(*this);
        constexpr bool propagates =
            std::allocator_traits<records_allocator>::propagate_on_container_copy_assignment::value;
        constexpr bool copiesCanFail =
            stack_detail::exceptions &&
            !(std::is_nothrow_copy_constructible_v<T> && std::is_nothrow_copy_assignable_v<T>);
        if constexpr (!copiesCanFail) {
            if (!stack_detail::exceptions ||
                (other.size() <= base::capacity() &&
                 (!propagates || base::get_allocator() == other.base::get_allocator()))) {
                base::operator=(other);
                return *this;
            }
        }
        base copy(propagates ? other.base::get_allocator() : base::get_allocator());
        copy.assign(other.records().begin(), other.records().end());
        // Copy-assigned a vector with no items, the target takes the source's allocator, which
        // cannot fail.
        if constexpr (propagates) {
            const base none(other.base::get_allocator());
            base::operator=(none);
        }
        // The allocators are equal now, so the array changes hands whole.
        base::operator=(std::move(copy));
        return *this;
    }
    // As std::vector's: it cannot throw unless the allocators neither propagate nor always equal.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor,bugprone-exception-escape)
    Stack& operator=(Stack&&) noexcept(std::is_nothrow_move_assignable_v<base>) = default;
    ~Stack() = default;

    // The allocator that the stack's array was made with, as the container's allocator type.
    STACK_DETAIL_CONSTEXPR allocator_type get_allocator() const noexcept
    {
        return allocator_type(base::get_allocator());
    }

    // Members of the stack's own, not the base's, so that pointers to them apply to a Stack.
    [[nodiscard]] STACK_DETAIL_CONSTEXPR bool empty() const noexcept
    {
        return base::empty();
    }
    STACK_DETAIL_CONSTEXPR size_type size() const noexcept
    {
        return base::size();
    }
    // Growing, shrinking or emptying the array cannot change the order of what it holds.
    STACK_DETAIL_CONSTEXPR size_type capacity() const noexcept
    {
        return base::capacity();
    }
    STACK_DETAIL_CONSTEXPR void reserve(size_type count)
    {
        const Change change(*this);
        base::reserve(count);
    }
    STACK_DETAIL_CONSTEXPR void shrink_to_fit()
    {
        const Change change(*this);
        base::shrink_to_fit();
    }
    STACK_DETAIL_CONSTEXPR void clear() noexcept
    {
        const Change change(*this);
        base::clear();
    }

    // The record is built in place: an lvalue item is copied once, an rvalue only moved.
    STACK_DETAIL_CONSTEXPR void push(const T& item)
    {
        const Change change(*this);
        base::emplace_back(item);
    }
    STACK_DETAIL_CONSTEXPR void push(T&& item)
    {
        const Change change(*this);
        base::emplace_back(std::move(item));
    }

    template <typename... Args>
    STACK_DETAIL_CONSTEXPR reference emplace(Args&&... args) STACK_DETAIL_LIFETIMEBOUND
    {
        const Change change(*this);
        return base::emplace_back(std::in_place, std::forward<Args>(args)...).data;
    }

    STACK_DETAIL_CONSTEXPR void pop()
    {
        checkNotEmpty();
        const Removal removal(*this);
        base::pop_back();
    }

    STACK_DETAIL_CONSTEXPR reference top() STACK_DETAIL_LIFETIMEBOUND
    {
        checkNotEmpty();
        return base::back().data;
    }

    STACK_DETAIL_CONSTEXPR const_reference top() const STACK_DETAIL_LIFETIMEBOUND
    {
        checkNotEmpty();
        return base::back().data;
    }

    // The item leaves by a move where the move cannot throw (or there is no copy); otherwise it is
    // copied. The result is built in the return statement itself, straight into the caller's
    // object, and the record goes only once that has succeeded, so that a failure leaves the
    // stack as it was, whatever the compiler elides.
    STACK_DETAIL_CONSTEXPR T popValue()
    {
        checkNotEmpty();
        const Removal removal(*this);
        const PopOnSuccess pop(*this);
        return T(std::move_if_noexcept(base::back().data));
    }

    [[nodiscard]] STACK_DETAIL_CONSTEXPR T* tryTop() noexcept STACK_DETAIL_LIFETIMEBOUND
    {
        return base::empty() ? nullptr : __builtin_addressof(base::back().data);
    }

    [[nodiscard]] STACK_DETAIL_CONSTEXPR const T* tryTop() const noexcept STACK_DETAIL_LIFETIMEBOUND
    {
        return base::empty() ? nullptr : __builtin_addressof(base::back().data);
    }

    // As popValue, with an empty optional in place of the error.
    [[nodiscard]] STACK_DETAIL_CONSTEXPR std::optional<T> tryPop() noexcept(!takingOutCanFail)
    {
        if (base::empty())
            return std::nullopt;
        const Removal removal(*this);
        const PopOnSuccess pop(*this);
        return std::optional<T>(std::in_place, std::move_if_noexcept(base::back().data));
    }

    STACK_DETAIL_CONSTEXPR Stack& pushChained(const T& item)
    {
        push(item);
        return *this;
    }

    STACK_DETAIL_CONSTEXPR Stack& pushChained(T&& item)
    {
        push(std::move(item));
        return *this;
    }

    // The argument only keeps the call shape of pushChained; taken by reference, it costs no copy.
    STACK_DETAIL_CONSTEXPR Stack& popChained(const T& /*unused*/)
    {
        pop();
        return *this;
    }

    // Only the arrays' buffers change hands: no item is copied or moved, and references into
    // either stack stay valid, now into the other one.
    STACK_DETAIL_CONSTEXPR void swap(Stack& other) noexcept
    {
        const Change mine(*this);
        const Change theirs(other);
        base::swap(other);
    }
    friend STACK_DETAIL_CONSTEXPR void swap(Stack& a, Stack& b) noexcept
    {
        a.swap(b);
    }

    // The items read in place, without taking the stack apart: from the top down, or from the
    // bottom up. A view of a temporary stack would dangle at once, so there is none.
    STACK_DETAIL_CONSTEXPR View<true> fromTop() const& noexcept STACK_DETAIL_LIFETIMEBOUND
    {
        return View<true>(records());
    }
    STACK_DETAIL_CONSTEXPR View<false> fromBottom() const& noexcept STACK_DETAIL_LIFETIMEBOUND
    {
        return View<false>(records());
    }
    void fromTop() const&& = delete;
    void fromBottom() const&& = delete;

    // Pushes the range's items in its order, so that its last ends on top, each built from what
    // the iterator gives, as std::stack's push_range builds it: copied, unless the iterator gives
    // rvalues (std::views::as_rvalue, std::move_iterator). If anything fails, the items are as
    // they were (the room made may stay). Any range may read the stack itself, and pushes the
    // items it held before the call (see Bulk insertion below).
    template <STACK_DETAIL_RANGE_OF(Range)>
    STACK_DETAIL_CONSTEXPR void push_range(Range&& range)
    {
        const Change change(*this);
        if constexpr (stack_detail::isItemView<stack_detail::RemoveCvref<Range>, vector>) {
            if (isViewOf(range, records()))
                return repeatOwnItems(range);
        }
        // A range that can be read only once promises its size only before its first begin().
        if constexpr (stack_detail::hasSize<Range>) {
            const auto count = static_cast<size_type>(std::size(range));
            place(stack_detail::access::first(range, 0), stack_detail::access::last(range, 0),
                  count);
        } else {
            place(stack_detail::access::first(range, 0), stack_detail::access::last(range, 0));
        }
    }

    // The items compared from the bottom up, as std::stack compares its containers; the records'
    // other field takes no part. Each is declared here so that the private base's operators are
    // never the ones found, and is only compiled where it is used.
    // The loops walk by index, so that no operator of the items' namespace (a generic comma or
    // !=, found through the iterators' type) can take part.
    friend STACK_DETAIL_CONSTEXPR bool operator==(const Stack& a, const Stack& b)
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
    friend STACK_DETAIL_CONSTEXPR bool operator!=(const Stack& a, const Stack& b)
    {
        return !(a == b);
    }
    friend STACK_DETAIL_CONSTEXPR bool operator<(const Stack& a, const Stack& b)
    {
        static_assert(stack_detail::hasLess<T>,
                      "ordering stacks with <, <=, > or >= needs operator< on the items");
        for (size_type i = 0; i != a.commonSize(b); ++i) {
            if (a.item(i) < b.item(i))
                return true;
            if (b.item(i) < a.item(i))
                return false;
        }
        return a.size() < b.size();
    }
    friend STACK_DETAIL_CONSTEXPR bool operator>(const Stack& a, const Stack& b)
    {
        return b < a;
    }
    friend STACK_DETAIL_CONSTEXPR bool operator<=(const Stack& a, const Stack& b)
    {
        return !(b < a);
    }
    friend STACK_DETAIL_CONSTEXPR bool operator>=(const Stack& a, const Stack& b)
    {
        return !(a < b);
    }

#ifdef STACK_DETAIL_THREE_WAY
    friend STACK_DETAIL_CONSTEXPR auto
    operator<=>(const Stack& a, const Stack& b) requires(stack_detail::threeWayComparable<T> ||
                                                         stack_detail::hasLess<T>)
    {
        using Order = decltype(stack_detail::synthThreeWay(std::declval<const T&>(),
                                                           std::declval<const T&>()));
        for (size_type i = 0; i != a.commonSize(b); ++i) {
            if (const Order order = stack_detail::synthThreeWay(a.item(i), b.item(i));
                order != Order::equivalent)
                return order;
        }
        return Order(a.size() <=> b.size());
    }
#endif

private:
    // Opens each member that changes the stack. In the checked mode it keeps the room addressable
    // while the vector works, and counts the change as the member ends, failed or not, which ends
    // every iterator made before it: until then a range being pushed reads the stack as it was.
    // A pop (Counted false) counts nothing: it is seen in the size, which every iterator compares.
#ifdef STACK_DETAIL_CHECKED
    template <bool Counted>
    class Changing {
    public:
        STACK_DETAIL_CONSTEXPR explicit Changing(Stack& stack) noexcept : records_(stack)
        {
            records_.markRoom(true);
        }
        Changing(const Changing&) = delete;
        Changing& operator=(const Changing&) = delete;
        STACK_DETAIL_CONSTEXPR ~Changing()
        {
            if constexpr (Counted)
                ++records_.changes;
            records_.markRoom(false);
        }

    private:
        base& records_;
    };
#else
    template <bool Counted>
    struct Changing {
        constexpr explicit Changing(const Stack& /*stack*/) noexcept {}
    };
#endif
    using Change = Changing<true>;
    using Removal = Changing<false>;

    // Removes the top record as the handing-out function returns, unless an exception is leaving
    // it. Where taking the item out cannot fail, there is nothing to ask.
    class PopOnSuccess {
    public:
        STACK_DETAIL_CONSTEXPR explicit PopOnSuccess(Stack& stack) noexcept
            : stack_(stack), exceptions_(askless() ? 0 : std::uncaught_exceptions())
        {
        }
        PopOnSuccess(const PopOnSuccess&) = delete;
        PopOnSuccess& operator=(const PopOnSuccess&) = delete;
        STACK_DETAIL_CONSTEXPR ~PopOnSuccess()
        {
            if (askless() || std::uncaught_exceptions() == exceptions_)
                stack_.base::pop_back();
        }

    private:
        // No exception leaves a constant evaluation: it fails to compile instead.
        static constexpr bool askless() noexcept
        {
            return !takingOutCanFail || stack_detail::constantEvaluated();
        }

        Stack& stack_;
        int exceptions_; // as std::uncaught_exceptions() counts them
    };

    STACK_DETAIL_CONSTEXPR const base& records() const noexcept
    {
        return *this;
    }
    STACK_DETAIL_CONSTEXPR const T& item(size_type i) const
    {
        return base::operator[](i).data;
    }
    // The size of the smaller of the two stacks: how many items from the bottom up both have.
    STACK_DETAIL_CONSTEXPR size_type commonSize(const Stack& other) const
    {
        return base::size() < other.size() ? base::size() : other.size();
    }

    // --- Bulk insertion ------------------------------------------------------------------------
    // While a range is read, nothing that it could see changes: the stack's size, its array and
    // its items stay as they were until the range's last item has been read, and only then do the
    // new items join the stack, all at once. So every range pushes the items it held before the
    // call, whatever it reads: a view of this stack however wrapped, a range that an item owns or
    // reaches, a range whose end asks the stack's size. Two ways in keep that by their shape:
    // - the vector's own insertion at its end, which builds the items past its end and only then
    //   moves the end, taken into room or into an empty array, whose growth moves no item;
    // - an array of the stack's own making, which no range can reach: the range is read into it
    //   first (behind copies of the old records, where plain items grow), and then it becomes the
    //   stack's array, or its records move into the stack's.
    // A view of the stack itself is read through the stack, by index, and the range not at all.

    // Whether the vector's own insertion takes the items: forward iterators, by the category that
    // the vector reads, of items that convert to Ts (its insertion in the middle, compiled but
    // never taken, assigns them).
    template <typename Iterator, typename Sentinel>
    static constexpr bool
        vectorInsertable = (std::is_same_v<Iterator, Sentinel> &&
                            stack_detail::isForwardIterator<Iterator> &&
                            std::is_convertible_v<decltype(*std::declval<Iterator&>()), T> &&
                            !std::is_volatile_v<stack_detail::ItemOf<Iterator>> &&
                            std::is_copy_assignable_v<T> && std::is_move_assignable_v<T>);

    // Items whose copies are copies of their bytes: where the array grows, the old records are
    // copied, not moved, into the new array, which then takes the range; the old array stays as
    // it was while the range is read, at what moving the records costs, and growth takes one
    // allocation, as the vector's own.
    static constexpr bool plainItems = std::is_trivially_copyable_v<T> &&
                                       std::is_copy_assignable_v<T> && std::is_move_assignable_v<T>;

    // Places the items from first to last, whose count is not known yet.
    template <typename Iterator, typename Sentinel>
    STACK_DETAIL_CONSTEXPR void place(Iterator first, Sentinel last)
    {
        if constexpr (vectorInsertable<Iterator, Sentinel>) {
            if (base::empty())
                return insertAtEnd(std::move(first), std::move(last));
        }
        if constexpr (stack_detail::knowsDistance<Iterator, Sentinel>) {
            const auto count = static_cast<size_type>(stack_detail::distanceOf(first, last));
            place(std::move(first), std::move(last), count);
        } else {
            publish(readAside(std::move(first), std::move(last), room()));
        }
    }
    // Places the count items from first to last: the one place where the way in is chosen.
    template <typename Iterator, typename Sentinel>
    STACK_DETAIL_CONSTEXPR void place(Iterator first, Sentinel last, size_type count)
    {
        if constexpr (vectorInsertable<Iterator, Sentinel>) {
            if (base::empty() || count <= room())
                return insertAtEnd(std::move(first), std::move(last));
        }
        if constexpr (plainItems) {
            if (!base::empty() && count > room())
                return growByCopying(std::move(first), std::move(last), count);
        }
        // Plain items that the vector inserts have taken one of the two ways above.
        if constexpr (!(vectorInsertable<Iterator, Sentinel> && plainItems)) {
            // An empty stack's array is given up for the one read aside, made as large.
            const size_type reserved =
                count > room() ? capacityFor(count) : (base::empty() ? base::capacity() : count);
            publish(readAside(std::move(first), std::move(last), reserved));
        }
    }

    // The vector's own insertion at its end: it builds the items in its room, or in a new array
    // while its own is empty, and moves its end once all are built. Into no array at all, from
    // iterators that cannot jump (a list's), a vector of its own assigned the items walks them
    // once less, and frees its array if an item fails, as libc++ 14's and 15's vector(first, last)
    // does not.
    template <typename Iterator>
    STACK_DETAIL_CONSTEXPR void insertAtEnd(Iterator first, Iterator last)
    {
        if constexpr (!stack_detail::isOfCategory<Iterator, std::random_access_iterator_tag>) {
            if (base::capacity() == 0) {
                base built(base::get_allocator());
                built.assign(std::move(first), std::move(last));
                return base::swap(built);
            }
        }
        allOrNothing([&] { base::insert(base::end(), std::move(first), std::move(last)); });
    }

    // Reads the range into an array of its own, made with room for reserved records.
    template <typename Iterator, typename Sentinel>
    STACK_DETAIL_CONSTEXPR base readAside(Iterator first, Sentinel last, size_type reserved) const
    {
        base aside(base::get_allocator());
        aside.reserve(reserved);
        readInto(aside, std::move(first), std::move(last));
        return aside;
    }

    // Plain items: the old records copied into a new array with the room growth gives, which then
    // takes the range and becomes the stack's.
    template <typename Iterator, typename Sentinel>
    STACK_DETAIL_CONSTEXPR void growByCopying(Iterator first, Sentinel last, size_type count)
    {
        base grown(base::get_allocator());
        grown.reserve(capacityFor(count));
        // Through pointers, which no operator of the items' namespace takes, as it could take the
        // vector's iterators in libc++ 13's insertion (a generic comma).
        grown.insert(grown.end(), base::data(), base::data() + base::size());
        readInto(grown, std::move(first), std::move(last));
        base::swap(grown);
    }

    // Appends the range's items to an array that no range can reach, each built from what the
    // iterator gives.
    template <typename Iterator, typename Sentinel>
    static STACK_DETAIL_CONSTEXPR void readInto(base& array, Iterator first, Sentinel last)
    {
        if constexpr (vectorInsertable<Iterator, Sentinel>) {
            array.insert(array.end(), std::move(first), std::move(last));
        } else {
            for (; first != last; ++first)
                array.emplace_back(std::in_place, *first);
        }
    }

    // The records read aside join the stack on top: an empty stack takes the array read aside,
    // which is at least as large as its own; one that holds items moves them into its room, made
    // first where there is not enough.
    STACK_DETAIL_CONSTEXPR void publish(base aside)
    {
        if (base::empty())
            return base::swap(aside);
        makeRoom(aside.size());
        allOrNothing([&] {
            for (qElem<T>& record : aside)
                base::emplace_back(std::move(record));
        });
    }

    // The items of a view of this stack, as they were: the view reads them through the stack,
    // not through the array, so the array may grow first, and each item already there moves
    // once.
    template <bool TopFirst>
    STACK_DETAIL_CONSTEXPR void repeatOwnItems(const View<TopFirst>& /*view*/)
    {
        const size_type count = base::size();
        makeRoom(count);
        allOrNothing([&] {
            for (size_type i = 0; i != count; ++i)
                base::emplace_back(std::in_place, item(TopFirst ? count - 1 - i : i));
        });
    }

    STACK_DETAIL_CONSTEXPR size_type room() const noexcept
    {
        return base::capacity() - base::size();
    }
    // The capacity that room for count more items takes, growing as the vector itself grows, so
    // that ranges pushed one after another cost no more than their items pushed one by one.
    STACK_DETAIL_CONSTEXPR size_type capacityFor(size_type count) const noexcept
    {
        const size_type doubled =
            base::capacity() > base::max_size() / 2 ? base::max_size() : 2 * base::capacity();
        const size_type needed = base::size() + count;
        return needed > doubled ? needed : doubled;
    }
    STACK_DETAIL_CONSTEXPR void makeRoom(size_type count)
    {
        if (count > room())
            base::reserve(capacityFor(count));
    }

    // Runs pushes, and takes off whatever it pushed if it fails.
    template <typename Pushes>
    STACK_DETAIL_CONSTEXPR void allOrNothing(Pushes pushes)
    {
#ifdef STACK_DETAIL_HAS_EXCEPTIONS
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

    // Takes the items of a container handed over, which is left empty.
    STACK_DETAIL_CONSTEXPR void takeOver(Container& items)
    {
        if constexpr (moveOverIsSafe)
            place(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        else
            place(items.begin(), items.end());
        items.clear();
    }

    // Copies or moves records into a stack that is being built, as the iterators give them; the
    // vector is made first, so that its destructor frees the array if a copy fails.
    template <typename Iterator>
    STACK_DETAIL_CONSTEXPR void insertRecords(Iterator first, Iterator last)
    {
        if constexpr (std::is_copy_assignable_v<T> && std::is_move_assignable_v<T>) {
            base::insert(base::end(), first, last);
        } else {
            base::reserve(static_cast<size_type>(last - first));
            for (; first != last; ++first)
                base::emplace_back(*first);
        }
    }

    STACK_DETAIL_CONSTEXPR void checkNotEmpty() const
    {
        if (base::empty())
            throwEmpty();
    }

    // Out of the checks' line, so that a caller's loop stays small enough for the compiler to
    // take a push into it whole.
    [[noreturn]] static void throwEmpty()
    {
#ifdef STACK_DETAIL_HAS_EXCEPTIONS
        throw EmptyKorrowException();
#else
        stack_detail::endWith(STACK_DETAIL_EMPTY_MESSAGE);
#endif
    }
};

// As std::stack's own guides. From an iterator pair, a range or a container: the items' type is
// the stack's, and the container's type, or a vector with the allocator given, is its container.
template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>>
Stack(InputIterator, InputIterator)
    -> Stack<typename std::iterator_traits<InputIterator>::value_type>;
template <typename InputIterator, typename Allocator,
          typename = stack_detail::RequireInputIterator<InputIterator>,
          typename = stack_detail::RequireAllocator<Allocator>>
Stack(InputIterator, InputIterator, Allocator)
    -> Stack<typename std::iterator_traits<InputIterator>::value_type,
             std::vector<typename std::iterator_traits<InputIterator>::value_type, Allocator>>;

#ifdef __cpp_lib_containers_ranges
template <typename Range>
Stack(std::from_range_t, Range&&) -> Stack<std::iter_value_t<stack_detail::access::Begin<Range>>>;
template <typename Range, typename Allocator, typename = stack_detail::RequireAllocator<Allocator>>
Stack(std::from_range_t, Range&&, Allocator)
    -> Stack<std::iter_value_t<stack_detail::access::Begin<Range>>,
             std::vector<std::iter_value_t<stack_detail::access::Begin<Range>>, Allocator>>;
#endif

template <typename Container, typename = stack_detail::RequireContainer<Container>>
Stack(Container) -> Stack<typename Container::value_type, Container>;
// With an allocator, as the standard's guide asks it: anything the container uses, a memory
// resource for a std::pmr::vector among them.
template <typename Container, typename Allocator,
          typename = stack_detail::RequireContainer<Container>,
          typename = std::enable_if_t<stack_detail::usesAllocator<Container, Allocator>>>
Stack(Container, Allocator) -> Stack<typename Container::value_type, Container>;

// Braces must not change what code written for std::stack means. std::stack{container} is a stack
// of the container's items, so Stack{container} is too: from a std::vector it is built so, with
// the vector's allocator, and any other container fails to compile, saying that Stack keeps its
// items in a vector, rather than hold the container as one item. Likewise Stack{first, last} is a
// stack of what the iterators give, never of the two iterators; pointers are left out, so that
// Stack{"a", "b"} stays a stack of the two pointers, as a list of two items.
template <typename Container, typename = stack_detail::RequireContainer<Container>>
Stack(std::initializer_list<Container>) -> Stack<typename Container::value_type, Container>;
template <typename InputIterator, typename = stack_detail::RequireInputIterator<InputIterator>,
          typename = std::enable_if_t<!std::is_pointer_v<InputIterator>>>
Stack(std::initializer_list<InputIterator>)
    -> Stack<typename std::iterator_traits<InputIterator>::value_type>;

// A record uses the allocator its item uses, and every allocator where its item is a pair, so that
// uses-allocator construction hands the stack's allocator (a std::pmr resource among them) down to
// each item, as it does in std::stack over the same vector; and, as for std::stack, a stack uses an
// allocator that its container uses, so that allocator-aware code (a std::pmr container of stacks,
// std::scoped_allocator_adaptor) hands its own down. A macro, so that the module can declare them
// where its importers reach them.
#define STACK_DETAIL_USES_ALLOCATOR                                                                \
    template <typename T, typename Allocator>                                                      \
    struct std::uses_allocator<qElem<T>, Allocator>                                                \
        : std::bool_constant<stack_detail::takesAllocator<T, Allocator>> {                         \
    };                                                                                             \
    template <typename T, typename Container, typename Allocator>                                  \
    struct std::uses_allocator<Stack<T, Container>, Allocator>                                     \
        : std::bool_constant<stack_detail::usesAllocator<Container, Allocator>> {                  \
    };
#ifndef STACK_DETAIL_MODULE
STACK_DETAIL_USES_ALLOCATOR
#endif

// As std::stack is formatted where the library formats ranges: its items from the bottom up, as
// their container would be, and only where they can be formatted, so that std::formattable
// answers no rather than fails. A macro, so that the module can declare it where its importers
// reach it, in its own purview.
#if defined(__cpp_lib_format_ranges)
#include <format>
#define STACK_DETAIL_FORMATTER                                                                     \
    template <typename T, typename Container, typename CharT>                                      \
    requires std::formattable<T, CharT>                                                            \
    struct std::formatter<Stack<T, Container>, CharT> : std::range_formatter<T, CharT> {           \
        template <typename FormatContext>                                                          \
        auto format(const Stack<T, Container>& stack, FormatContext& context) const                \
        {                                                                                          \
            return std::range_formatter<T, CharT>::format(stack.fromBottom(), context);            \
        }                                                                                          \
    };
#ifndef STACK_DETAIL_MODULE
STACK_DETAIL_FORMATTER
#endif
#endif

// GDB's view of a stack, which the program carries for GDB to find; a header copied alone into a
// project goes without it.
#if __has_include("stack_gdb.hpp")
#include "stack_gdb.hpp"
#endif

#endif // C++17
