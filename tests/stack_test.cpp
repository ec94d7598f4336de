// The tests take the stack from the header, or, with STACK_TEST_IMPORT, from the module alone: what
// code can reach through the one it must reach through the other.
#ifdef STACK_TEST_IMPORT
import stack;
#include <version>
// The header's own macros do not cross a module's boundary: the same tests of the compiler and
// library answer here.
#if defined(__cpp_impl_three_way_comparison) && defined(__cpp_concepts)
#define STACK_DETAIL_THREE_WAY 1
#endif
#if defined(__cpp_lib_constexpr_vector) && __cpp_lib_constexpr_vector >= 201907L
#define STACK_DETAIL_CONSTANT_EVALUATION 1
#endif
#else
#include "stack.hpp"
#endif
#include "alive.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#if __has_include(<format>)
#include <format>
#endif
#include <functional>
#include <iterator>
#include <limits>
#include <list>
#include <memory>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#include <optional>
#include <random>
#include <sstream>
#include <stack>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The suite is built in the standard it was asked for, never quietly in an older one.
#if defined(STACK_TEST_CPLUSPLUS) && __cplusplus < STACK_TEST_CPLUSPLUS
#error "this test is built in an older standard than the suite's"
#endif
// The C++20 build is there to try <=>: it must not quietly go without it.
#if defined(STACK_TEST_THREE_WAY) && !defined(STACK_DETAIL_THREE_WAY)
#error "this C++20 build has no <=> on stacks"
#endif
// Nor may it go without constant evaluation where its standard library's vector has it.
#if defined(STACK_TEST_THREE_WAY) && defined(__cpp_lib_constexpr_vector) &&                        \
    !defined(STACK_DETAIL_CONSTANT_EVALUATION)
#error "this C++20 build has a constexpr std::vector but no constexpr stack"
#endif
#ifdef STACK_TEST_THREE_WAY
#include <ranges>
#endif
// libstdc++ 12's range adaptors and views compile with clang 16 and later only.
#if defined(STACK_TEST_THREE_WAY) && defined(__cpp_lib_ranges) &&                                  \
    !(defined(__clang__) && defined(__GLIBCXX__) && __clang_major__ < 16)
#define STACK_TEST_RANGE_ADAPTORS 1
#endif

namespace {

using Strings = std::vector<std::string>;

// --- The error -------------------------------------------------------------------------------

static_assert(std::is_base_of_v<std::exception, EmptyKorrowException>);
static_assert(std::is_nothrow_copy_constructible_v<EmptyKorrowException>,
              "an error being thrown must be copyable without a second failure");

TEST(EmptyKorrowException, DefaultMessageIsTheFixedText)
{
    const EmptyKorrowException error;
    EXPECT_STREQ(error.what(), "The stack is empty.");
    EXPECT_EQ(std::strlen(error.what()), 19U);
}

TEST(EmptyKorrowException, KeepsItsOwnCopyOfAGivenMessage)
{
    auto text = std::make_unique<std::string>("abc");
    const EmptyKorrowException error(*text);
    (*text)[0] = 'X';
    text.reset();
    EXPECT_STREQ(error.what(), "abc");
}

TEST(EmptyKorrowException, CopiesKeepTheMessage)
{
    const EmptyKorrowException source("abc");
    const EmptyKorrowException copy(source); // NOLINT(performance-unnecessary-copy-initialization)
    EmptyKorrowException assigned;
    assigned = source;
    EXPECT_STREQ(copy.what(), "abc");
    EXPECT_STREQ(assigned.what(), "abc");
}

TEST(EmptyKorrowException, AHandlerForStdExceptionReadsTheMessage)
{
    try {
        throw EmptyKorrowException();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The stack is empty.");
        return;
    }
    FAIL() << "not caught as std::exception";
}

// --- The element record ----------------------------------------------------------------------

TEST(QElem, StartsWithAnEmptyItemAndADefinedExtraField)
{
    static_assert(sizeof(qElem<std::string>::extra) == 4);
    const qElem<std::string> element;
    EXPECT_TRUE(element.data.empty());
    EXPECT_EQ(element.extra, 0);
}

// --- Stack: the checks -----------------------------------------------------------------------

// Only push and pop may change the order, so the array must not be reachable from outside.
static_assert(!std::is_convertible_v<Stack<int>&, std::vector<qElem<int>>&>);
static_assert(std::is_same_v<decltype(std::declval<const Stack<int>&>().top()), const int&>);
static_assert(std::is_same_v<decltype(std::declval<Stack<int>&>().top()), int&>);
static_assert(std::is_same_v<decltype(std::declval<const Stack<int>&>().tryTop()), const int*>);
// Two numbers are a size and a value to std::vector, never a range.
static_assert(!std::is_constructible_v<Stack<int>, int, int>);

// Moving or swapping a stack hands over its array whole, whatever the items are: a change that
// quietly turned these into copies would show here first.
template <typename T>
constexpr bool movesWithoutThrowing = std::is_nothrow_default_constructible_v<Stack<T>>&&
    std::is_nothrow_move_constructible_v<Stack<T>>&& std::is_nothrow_move_assignable_v<Stack<T>>&&
        std::is_nothrow_destructible_v<Stack<T>>&& std::is_nothrow_swappable_v<Stack<T>>&& noexcept(
            std::declval<Stack<T>&>().swap(std::declval<Stack<T>&>()));
static_assert(movesWithoutThrowing<int>);
static_assert(movesWithoutThrowing<std::string>);
static_assert(movesWithoutThrowing<std::unique_ptr<int>>);

// The stack's members are its own, as std::stack's are: a pointer to one applies to a Stack.
static_assert(std::is_invocable_r_v<bool, decltype(&Stack<int>::empty), const Stack<int>&>);
static_assert(std::is_invocable_r_v<std::size_t, decltype(&Stack<int>::size), const Stack<int>&>);
static_assert(
    std::is_invocable_r_v<std::size_t, decltype(&Stack<int>::capacity), const Stack<int>&>);
static_assert(std::is_invocable_v<decltype(&Stack<int>::reserve), Stack<int>&, std::size_t>);
static_assert(std::is_invocable_v<decltype(&Stack<int>::shrink_to_fit), Stack<int>&>);
static_assert(std::is_invocable_v<decltype(&Stack<int>::clear), Stack<int>&>);

// Taking out an item whose move (or copy) cannot throw cannot fail.
static_assert(noexcept(std::declval<Stack<int>&>().tryPop()));
static_assert(noexcept(std::declval<Stack<std::string>&>().tryPop()));

// A record is as safe to build as its item.
static_assert(std::is_nothrow_constructible_v<qElem<int>, const int&>);
static_assert(std::is_nothrow_constructible_v<qElem<std::string>, std::string&&>);
static_assert(!std::is_nothrow_constructible_v<qElem<std::string>, const std::string&>);
static_assert(std::is_nothrow_constructible_v<qElem<std::string>, std::in_place_t, std::string&&>);
static_assert(!std::is_nothrow_constructible_v<qElem<std::string>, std::in_place_t, const char*>);

TEST(Stack, ItsMembersAreReachedThroughPointersToThem)
{
    std::vector<Stack<int>> stacks{Stack<int>{1, 2, 3}, Stack<int>{}, Stack<int>{4}};
    EXPECT_EQ(std::invoke(&Stack<int>::size, stacks[0]), 3U);
    EXPECT_TRUE(std::invoke(&Stack<int>::empty, stacks[1]));
    std::invoke(&Stack<int>::clear, stacks[0]);
    EXPECT_TRUE(stacks[0].empty());
#if defined(STACK_TEST_THREE_WAY) && defined(__cpp_lib_ranges)
    stacks[0].push(5);
    stacks[0].push(6);
    std::ranges::sort(stacks, {}, &Stack<int>::size);
    EXPECT_EQ(stacks[0].size(), 0U);
    EXPECT_EQ(stacks[2].top(), 6);
#endif
}

struct EmptyStackCase : NamedCase {
    std::function<void(Stack<std::string>&)> operation;
};

class EmptyStack : public ::testing::TestWithParam<EmptyStackCase> {};

TEST_P(EmptyStack, RaisesTheErrorAndStaysEmptyAndUsable)
{
    Stack<std::string> stack;
    try {
        GetParam().operation(stack);
        ADD_FAILURE() << "no error raised";
    } catch (const EmptyKorrowException& error) {
        EXPECT_STREQ(error.what(), "The stack is empty.");
    }
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(stack.size(), 0U);

    stack.push("a");
    EXPECT_EQ(stack.top(), "a");
}

INSTANTIATE_TEST_SUITE_P(
    Operations, EmptyStack,
    ::testing::Values(
        EmptyStackCase{{"top"}, [](Stack<std::string>& s) { s.top(); }},
        EmptyStackCase{{"constTop"}, [](Stack<std::string>& s) { std::as_const(s).top(); }},
        EmptyStackCase{{"pop"}, [](Stack<std::string>& s) { s.pop(); }},
        EmptyStackCase{{"popChained"}, [](Stack<std::string>& s) { s.popChained(""); }},
        EmptyStackCase{{"popValue"},
                       [](Stack<std::string>& s) { static_cast<void>(s.popValue()); }}),
    CaseName());

TEST(Stack, ReturnsItemsLastInFirstOutUntilEmptyAgain)
{
    Stack<std::string> stack;
    stack.push("a");
    stack.push("b");
    stack.push("c");
    EXPECT_EQ(stack.size(), 3U);
    for (const char* expected : {"c", "b", "a"}) {
        EXPECT_FALSE(stack.empty());
        EXPECT_EQ(stack.top(), expected);
        stack.pop();
    }
    EXPECT_TRUE(stack.empty());
    EXPECT_THROW(stack.top(), EmptyKorrowException);
}

TEST(Stack, ChainedCallsActOnTheSameStack)
{
    Stack<std::string> stack;
    EXPECT_EQ(&stack.pushChained("x").pushChained("y").pushChained("z"), &stack);
    EXPECT_EQ(contentsOf(stack), (Strings{"x", "y", "z"}));

    // popChained removes exactly one element, whatever its argument holds.
    EXPECT_EQ(&stack.popChained("").popChained("x"), &stack);
    EXPECT_EQ(contentsOf(stack), Strings{"x"});
}

TEST(Stack, AnEmptyStringIsAnItemLikeAnyOther)
{
    Stack<std::string> stack;
    stack.push("");
    EXPECT_FALSE(stack.empty());
    EXPECT_EQ(stack.top(), "");
}

TEST(Stack, HoldsItsOwnCopyOfEachItem)
{
    Stack<std::string> stack;
    std::string item = "a";
    stack.push(item);
    stack.pushChained(item);
    item = "changed";
    EXPECT_EQ(contentsOf(stack), (Strings{"a", "a"}));
}

TEST(Stack, TopGivesWriteAccessToTheTopItemOnly)
{
    Stack<std::string> stack;
    stack.push("bottom");
    stack.push("top");
    stack.top() = "changed";
    EXPECT_EQ(contentsOf(stack), (Strings{"bottom", "changed"}));
}

// The item may live in the stack's own array, which a push can reallocate.
TEST(Stack, PushingItsOwnTopSurvivesGrowth)
{
    Stack<std::string> stack;
    const std::string item(48, 'q');
    stack.push(item);
    for (int i = 0; i < 100; ++i) {
        stack.push(stack.top());
        stack.pushChained(stack.top());
    }
    EXPECT_EQ(contentsOf(stack), Strings(201, item));
}

TEST(Stack, ReserveKeepsTheItemsAndSparesLaterPushesAReallocation)
{
    Stack<std::string> stack;
    stack.push("a");
    stack.push("b");
    stack.reserve(100);
    EXPECT_GE(stack.capacity(), 100U);
    EXPECT_EQ(contentsOf(stack), (Strings{"a", "b"}));

    const std::string* itemB = &stack.top();
    while (stack.size() < stack.capacity())
        stack.push("c");
    while (stack.size() > 2)
        stack.pop();
    EXPECT_EQ(&stack.top(), itemB) << "the array moved although it had room";
}

// --- Stack: copies and moves -----------------------------------------------------------------

// Counts the copies and the moves made of it, by construction or assignment. Whether its move may
// throw is the stack's to respect, not to find out by trying.
template <bool NothrowMove>
struct Counting {
    static inline int copies = 0;
    static inline int moves = 0;
    int value = 0;

    explicit Counting(int v) : value(v) {}
    Counting(const Counting& other) : value(other.value) { ++copies; }
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): a move that may throw, on purpose
    Counting(Counting&& other) noexcept(NothrowMove) : value(other.value) { ++moves; }
    // Safe for self-assignment: it copies an int.
    Counting& operator=(const Counting& other) // NOLINT(cert-oop54-cpp)
    {
        value = other.value;
        ++copies;
        return *this;
    }
    Counting& operator=(Counting&& other) noexcept
    {
        value = other.value;
        ++moves;
        return *this;
    }
    ~Counting() = default;

    static void reset()
    {
        copies = 0;
        moves = 0;
    }
};
using Counted = Counting<true>;
using CountedThrowingMove = Counting<false>;
// Counted by Counted's counts, but never assigned: the vector's own insertion cannot take it.
struct CountedUnassignable : Counted {
    using Counted::Counted;
    CountedUnassignable(const CountedUnassignable&) = default;
    CountedUnassignable(CountedUnassignable&&) noexcept = default;
    CountedUnassignable& operator=(const CountedUnassignable&) = delete;
    CountedUnassignable& operator=(CountedUnassignable&&) = delete;
    ~CountedUnassignable() = default;
};

struct CopyCase : NamedCase {
    std::function<void(Stack<Counted>&, Counted&)> push;
    int copiesPerPush;
};

class Copies : public ::testing::TestWithParam<CopyCase> {};

TEST_P(Copies, AreOnePerLvalueAndNonePerRvalue)
{
    Stack<Counted> stack;
    Counted::copies = 0;
    constexpr int pushes = 100; // enough to grow the array several times
    for (int i = 0; i < pushes; ++i) {
        Counted item(i);
        GetParam().push(stack, item);
    }
    EXPECT_EQ(Counted::copies, pushes * GetParam().copiesPerPush);

    Counted::copies = 0;
    stack.top();
    stack.popChained(Counted(0));
    stack.pop();
    EXPECT_EQ(Counted::copies, 0);
    EXPECT_EQ(stack.top().value, pushes - 3);
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, Copies,
    ::testing::Values(
        CopyCase{{"pushLvalue"}, [](Stack<Counted>& s, Counted& item) { s.push(item); }, 1},
        CopyCase{
            {"pushRvalue"}, [](Stack<Counted>& s, Counted& item) { s.push(std::move(item)); }, 0},
        CopyCase{{"pushChainedLvalue"},
                 [](Stack<Counted>& s, Counted& item) { s.pushChained(item); },
                 1},
        CopyCase{{"pushChainedRvalue"},
                 [](Stack<Counted>& s, Counted& item) { s.pushChained(std::move(item)); },
                 0},
        CopyCase{{"emplaceLvalue"}, [](Stack<Counted>& s, Counted& item) { s.emplace(item); }, 1},
        CopyCase{{"emplaceRvalue"},
                 [](Stack<Counted>& s, Counted& item) { s.emplace(std::move(item)); },
                 0},
        CopyCase{{"emplaceFromValue"},
                 [](Stack<Counted>& s, Counted& item) { s.emplace(item.value); },
                 0}),
    CaseName());

TEST(Stack, EmplaceBuildsTheItemInItsRecordAndReturnsIt)
{
    Stack<Counted> stack;
    stack.reserve(2);
    Counted::reset();
    const Counted& first = stack.emplace(1);
    Counted& second = stack.emplace(2);
    EXPECT_EQ(Counted::copies + Counted::moves, 0) << "a temporary item was made";
    EXPECT_EQ(&second, &stack.top());
    EXPECT_EQ(first.value, 1);
    EXPECT_EQ(second.value, 2);

    Stack<std::string> strings;
    EXPECT_EQ(strings.emplace(), "");
    EXPECT_EQ(strings.emplace(std::size_t{3}, 'z'), "zzz");
    EXPECT_EQ(contentsOf(strings), (Strings{"", "zzz"}));
}

TEST(Stack, PopValueAndTryPopHandOutTheItemsLastInFirstOut)
{
    Stack<std::string> stack{"a", "b", "c"};
    EXPECT_EQ(stack.popValue(), "c");
    EXPECT_EQ(stack.tryPop(), std::optional<std::string>("b"));
    EXPECT_EQ(stack.popValue(), "a");
    EXPECT_EQ(stack.tryPop(), std::nullopt);
    EXPECT_TRUE(stack.empty());
    stack.push("d");
    EXPECT_EQ(stack.tryPop(), std::optional<std::string>("d"));
}

// Pops two items out of a stack, by value and as an optional; the copies that took.
template <typename Item>
int copiesToPopOut()
{
    Stack<Item> stack;
    stack.push(Item(1));
    stack.push(Item(2));
    Item::reset();
    EXPECT_EQ(stack.popValue().value, 2);
    EXPECT_EQ(stack.tryPop()->value, 1);
    EXPECT_TRUE(stack.empty());
    return Item::copies;
}

TEST(Stack, PoppingOutMovesTheItemOnlyWhereItsMoveCannotThrow)
{
    EXPECT_EQ(copiesToPopOut<Counted>(), 0);
    EXPECT_EQ(copiesToPopOut<CountedThrowingMove>(), 2);
}

TEST(Stack, PopValueHandsOutMoveOnlyItems)
{
    Stack<std::unique_ptr<int>> stack;
    stack.push(std::make_unique<int>(1));
    stack.push(std::make_unique<int>(2));
    EXPECT_EQ(*stack.popValue(), 2);
    EXPECT_EQ(**stack.tryPop(), 1);
    EXPECT_TRUE(stack.empty());
}

TEST(Stack, TryTopPointsAtTheTopItemOrAtNothing)
{
    Stack<std::string> stack;
    EXPECT_EQ(stack.tryTop(), nullptr);
    EXPECT_EQ(std::as_const(stack).tryTop(), nullptr);
    stack.push("a");
    stack.push("b");
    EXPECT_EQ(stack.tryTop(), &stack.top());
    EXPECT_EQ(std::as_const(stack).tryTop(), &stack.top());
    *stack.tryTop() = "B";
    EXPECT_EQ(contentsOf(stack), (Strings{"a", "B"}));
}

TEST(Stack, SwapExchangesTheContentsWithoutTouchingAnItem)
{
    Stack<Counted> a;
    a.push(Counted(1));
    a.push(Counted(2));
    Stack<Counted> b;
    b.push(Counted(3));
    const Counted* topOfA = &a.top();
    Counted::reset();

    a.swap(b);
    EXPECT_EQ(&b.top(), topOfA);
    using std::swap;
    swap(a, b);
    EXPECT_EQ(&a.top(), topOfA);
    EXPECT_EQ(Counted::copies + Counted::moves, 0);
    EXPECT_EQ(a.size(), 2U);
    EXPECT_EQ(b.top().value, 3);
}

TEST(Stack, IsBuiltFromAListOrARangeWithTheFirstItemAtTheBottom)
{
    const Stack<std::string> fromList{"a", "b", "c"};
    EXPECT_EQ(contentsOf(fromList), (Strings{"a", "b", "c"}));

    const Strings items{"x", "y"};
    const Stack<std::string> fromRange(items.begin(), items.end());
    EXPECT_EQ(contentsOf(fromRange), items);

    // A single pass over the input is all the stack may take.
    std::istringstream text("1 2 3");
    const std::istream_iterator<int> first(text);
    const std::istream_iterator<int> last;
    const Stack<int> fromInput(first, last);
    EXPECT_EQ(contentsOf(fromInput), (std::vector<int>{1, 2, 3}));

    const Stack deducedFromRange(items.begin(), items.end());
    static_assert(std::is_same_v<decltype(deducedFromRange), const Stack<std::string>>);
    const Stack deducedFromList{1, 2};
    static_assert(std::is_same_v<decltype(deducedFromList), const Stack<int>>);
}

TEST(Stack, TakesEachItemOfAListOrRangeOnceMovingFromMoveIteratorsAndVectorRvalues)
{
    std::vector<Counted> items;
    items.reserve(3);
    for (int i = 0; i < 3; ++i)
        items.emplace_back(i);

    Counted::reset();
    const Stack<Counted> copied(items.begin(), items.end());
    EXPECT_EQ(Counted::copies, 3);
    Counted::reset();
    const Stack<Counted> moved(std::make_move_iterator(items.begin()),
                               std::make_move_iterator(items.end()));
    EXPECT_EQ(Counted::copies, 0);
    EXPECT_EQ(Counted::moves, 3);
    Counted::reset();
    const Stack<Counted> listed{Counted(1), Counted(2)};
    EXPECT_EQ(Counted::copies, 2);
    EXPECT_EQ(listed.top().value, 2);
    // A vector handed over gives up its items.
    Counted::reset();
    const Stack<Counted> fromVector(std::move(items));
    EXPECT_EQ(Counted::copies, 0);
    EXPECT_EQ(Counted::moves, 3);
    EXPECT_EQ(fromVector.top().value, 2);
}

TEST(Stack, BuildsEachItemOfARangeFromWhatTheIteratorGivesAllocatingOnce)
{
    // std::string is built from a std::string_view only explicitly, as std::vector builds it.
    const std::vector<std::string_view> views{"x", "yy", "zzz"};
    const Stack<std::string> stack(views.begin(), views.end());
    EXPECT_EQ(contentsOf(stack), (Strings{"x", "yy", "zzz"}));
    EXPECT_EQ(stack.capacity(), views.size()) << "a range of known length grew the array";
}

// Tells which of its copies made it: from a const item or from a non-const one, which a type may
// tell apart as std::auto_ptr once did. A move carries what the copy told.
struct TellsItsSource {
    bool fromNonConst = false;
    TellsItsSource() = default;
    TellsItsSource(TellsItsSource& /*other*/) : fromNonConst(true) {}
    TellsItsSource(const TellsItsSource& /*other*/) {}
    TellsItsSource(TellsItsSource&& other) noexcept : fromNonConst(other.fromNonConst) {}
    // NOLINTNEXTLINE(cert-oop54-cpp): it reads nothing of the other
    TellsItsSource& operator=(const TellsItsSource& /*other*/)
    {
        fromNonConst = false;
        return *this;
    }
    TellsItsSource& operator=(TellsItsSource&& other) noexcept
    {
        fromNonConst = other.fromNonConst;
        return *this;
    }
    ~TellsItsSource() = default;
};

// As std::vector builds its items from a range: each with the constructor for what the iterator
// gives, a non-const lvalue among them, on every way in.
TEST(Stack, BuildsEachItemWithTheConstructorForWhatTheIteratorGives)
{
    std::vector<TellsItsSource> items(2);
    const std::vector<TellsItsSource> asVector(items.begin(), items.end());
    ASSERT_TRUE(asVector.back().fromNonConst);
    const Stack<TellsItsSource> built(items.begin(), items.end());
    EXPECT_TRUE(built.top().fromNonConst) << "Stack(first, last)";
    Stack<TellsItsSource> pushed;
    pushed.push_range(items);
    EXPECT_TRUE(pushed.top().fromNonConst) << "push_range into an empty stack";
    pushed.reserve(8);
    pushed.push_range(items);
    EXPECT_TRUE(pushed.top().fromNonConst) << "push_range into room";
    pushed.shrink_to_fit();
    pushed.push_range(items);
    EXPECT_TRUE(pushed.top().fromNonConst) << "push_range into a full stack";
    const std::vector<TellsItsSource> constant(2);
    pushed.push_range(constant);
    EXPECT_FALSE(pushed.top().fromNonConst) << "push_range of const items";
}

TEST(Stack, ClearEmptiesItAndShrinkToFitKeepsTheOrder)
{
    Stack<std::string> stack{"a", "b", "c"};
    stack.reserve(100);
    stack.shrink_to_fit();
    EXPECT_EQ(contentsOf(stack), (Strings{"a", "b", "c"}));

    stack.clear();
    EXPECT_TRUE(stack.empty());
    EXPECT_THROW(stack.top(), EmptyKorrowException);
    stack.push("d");
    EXPECT_EQ(contentsOf(stack), Strings{"d"});
}

// --- Stack: comparisons ----------------------------------------------------------------------

struct ComparisonCase : NamedCase {
    Strings a;
    Strings b;
    int order; // of a against b: below, equal to or above 0
};

class Comparisons : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(Comparisons, OrderTheItemsFromTheBottomUpAsStdStackDoes)
{
    const Strings& itemsA = GetParam().a;
    const Strings& itemsB = GetParam().b;
    const int order = GetParam().order;
    const Stack<std::string> a(itemsA.begin(), itemsA.end());
    const Stack<std::string> b(itemsB.begin(), itemsB.end());
    EXPECT_EQ(a == b, order == 0);
    EXPECT_EQ(a != b, order != 0);
    EXPECT_EQ(a < b, order < 0);
    EXPECT_EQ(a <= b, order <= 0);
    EXPECT_EQ(a > b, order > 0);
    EXPECT_EQ(a >= b, order >= 0);
#ifdef STACK_DETAIL_THREE_WAY
    // An ordering compares with the literal 0 alone, which is no null pointer.
    EXPECT_EQ((a <=> b) < 0, order < 0);   // NOLINT(modernize-use-nullptr)
    EXPECT_EQ((a <=> b) == 0, order == 0); // NOLINT(modernize-use-nullptr)
#endif

    // std::stack compares its containers, so a stack compares as its items' vector does.
    EXPECT_EQ(a < b, itemsA < itemsB);
    EXPECT_EQ(a == b, itemsA == itemsB);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, Comparisons,
    ::testing::Values(ComparisonCase{{"emptyAgainstEmpty"}, {}, {}, 0},
                      ComparisonCase{{"emptyAgainstOne"}, {}, {""}, -1},
                      ComparisonCase{{"equal"}, {"a", "b"}, {"a", "b"}, 0},
                      ComparisonCase{{"prefixAgainstLonger"}, {"a", "b"}, {"a", "b", "c"}, -1},
                      ComparisonCase{{"longerAgainstPrefix"}, {"a", "b", "c"}, {"a", "b"}, 1},
                      ComparisonCase{{"differenceAtTheBottom"}, {"a", "z", "z"}, {"b", "a"}, -1},
                      ComparisonCase{{"differenceAtTheTop"}, {"a", "c"}, {"a", "b"}, 1},
                      ComparisonCase{
                          {"differenceOnlyAtTheBottom"}, {"a", "b", "c"}, {"z", "b", "c"}, -1}),
    CaseName());

// Neither equal nor ordered: a stack of it is a stack all the same, only not comparable.
struct Opaque {
    int value;
};

TEST(Stack, HoldsItemsThatCannotBeCompared)
{
    Stack<Opaque> a{Opaque{1}};
    Stack<Opaque> b;
    a.swap(b);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b.popValue().value, 1);
}

// A library of the kind that overloads the comma for everything in its namespace, as expression
// templates and assignment builders do: the stack must never call it.
namespace dsl {
struct Item {
    int value;
    friend bool operator==(const Item& a, const Item& b) { return a.value == b.value; }
#ifdef STACK_DETAIL_THREE_WAY
    friend auto operator<=>(const Item& a, const Item& b)
    {
        return a.value <=> b.value;
    }
#else
    friend bool operator<(const Item& a, const Item& b)
    {
        return a.value < b.value;
    }
#endif
};
template <typename A, typename B>
void operator,(const A&, const B&) = delete;
} // namespace dsl

TEST(Stack, ComparesItemsWhoseNamespaceOverloadsEveryOperator)
{
    const Stack<dsl::Item> a{dsl::Item{1}, dsl::Item{2}};
    const Stack<dsl::Item> b{dsl::Item{1}, dsl::Item{3}};
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
#ifdef STACK_DETAIL_THREE_WAY
    EXPECT_TRUE((a <=> b) < 0);  // NOLINT(modernize-use-nullptr)
    EXPECT_TRUE((b <=> b) == 0); // NOLINT(modernize-use-nullptr)
#endif
}

#if defined(STACK_DETAIL_THREE_WAY) && defined(__cpp_lib_three_way_comparison)
// An item with <=> but no ==: the standard's synthesized three-way comparison takes it as one that
// has < alone, and orders it with <, as a weak ordering.
struct OrderedWithoutEquality {
    double value;
    friend std::partial_ordering operator<=>(const OrderedWithoutEquality& a,
                                             const OrderedWithoutEquality& b)
    {
        return a.value <=> b.value;
    }
};
template <typename S>
using OrderOf = decltype(std::declval<const S&>() <=> std::declval<const S&>());
static_assert(std::is_same_v<OrderOf<Stack<OrderedWithoutEquality>>, std::weak_ordering>);
static_assert(std::is_same_v<OrderOf<Stack<double>>, std::partial_ordering>);
static_assert(std::is_same_v<OrderOf<Stack<int>>, std::strong_ordering>);
// clang with libstdc++ 12 calls std::stack's <=> ambiguous (see compared() below).
#if !(defined(__clang__) && defined(__GLIBCXX__))
template <typename T>
constexpr bool orderedAsStdStack =
    std::is_same_v<OrderOf<Stack<T>>, OrderOf<std::stack<T, std::vector<T>>>>;
static_assert(orderedAsStdStack<int> && orderedAsStdStack<double> &&
              orderedAsStdStack<std::string> && orderedAsStdStack<OrderedWithoutEquality>);
#endif

TEST(Stack, OrdersItemsWithoutEqualityByLessAsStdStackDoes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Stack<OrderedWithoutEquality> a{{nan}, {1}};
    const Stack<OrderedWithoutEquality> b{{nan}, {2}};
    // NaN is neither less nor greater than NaN, so the second items decide.
    EXPECT_TRUE((a <=> b) < 0);  // NOLINT(modernize-use-nullptr)
    EXPECT_FALSE((b <=> a) < 0); // NOLINT(modernize-use-nullptr)
}
#endif

// --- Stack in place of std::stack ------------------------------------------------------------

// Code switched from std::stack keeps its meaning, or fails to compile; it never means another
// thing. std::stack{container} is a stack of the container's items: Stack{aDeque} fails to
// compile, saying that Stack keeps its items in a vector (the misuse tests), where it would
// otherwise hold the deque as one item.

TEST(Stack, BracesAroundAVectorOrTwoIteratorsMeanWhatTheyMeanToStdStack)
{
    std::vector<int> items{1, 2, 3};
    const std::stack fromStd{items};
    const Stack fromVector{items};
    static_assert(std::is_same_v<decltype(fromVector), const Stack<int>>);
    EXPECT_EQ(fromVector.size(), fromStd.size());
    EXPECT_EQ(fromVector.top(), fromStd.top());
    const Stack fromParentheses(items);
    EXPECT_EQ(contentsOf(fromParentheses), items);
    const Stack<int> named{items};
    EXPECT_EQ(contentsOf(named), items);
    const Stack<int> moved(std::vector<int>{4, 5});
    EXPECT_EQ(contentsOf(moved), (std::vector<int>{4, 5}));

    // A stack of what the iterators give, as C++23's std::stack has it, never of two iterators.
    const Stack fromIterators{items.begin(), items.end()};
    static_assert(std::is_same_v<decltype(fromIterators), const Stack<int>>);
    EXPECT_EQ(contentsOf(fromIterators), items);
#if defined(__cpp_lib_adaptor_iterator_pair_constructor)
    const std::stack stdFromIterators{items.begin(), items.end()};
    EXPECT_EQ(stdFromIterators.size(), fromIterators.size());
#endif

    // Braces around items still list the items.
    const Stack words{"a", "b"};
    static_assert(std::is_same_v<decltype(words), const Stack<const char*>>);
    EXPECT_EQ(words.size(), 2U);
}

// Over std::vector<bool>, std::stack's top() is the vector's proxy; a stack of records can give
// only a bool&, so a copy of top() is a bool of its own, which changes nothing in the stack.
TEST(Stack, OfBoolGivesTheTopAsABoolReference)
{
    Stack<bool, std::vector<bool>> flags{true};
    static_assert(std::is_same_v<decltype(flags.top()), bool&>);
    auto copy = flags.top();
    EXPECT_TRUE(copy);
    copy = false;
    EXPECT_TRUE(flags.top());
    EXPECT_FALSE(copy);
    flags.top() = false;
    EXPECT_FALSE(flags.top());
}

TEST(Stack, BracesAroundOneItemThatIsNoContainerHoldThatItem)
{
    using Seven = std::integral_constant<int, 7>; // it has a value_type, but no items
    const Stack fromItem{Seven{}};
    static_assert(std::is_same_v<decltype(fromItem), const Stack<Seven>>);
    EXPECT_EQ(fromItem.size(), 1U);
}

#ifdef __cpp_lib_format_ranges
// Where the library formats ranges, a stack is formatted as std::stack over the same vector is.
TEST(Stack, IsFormattedAsStdStackIs)
{
    const Stack<int> numbers{1, 2, 3};
    std::stack<int, std::vector<int>> stdNumbers(std::vector<int>{1, 2, 3});
    EXPECT_EQ(std::format("{}", numbers), std::format("{}", stdNumbers));
    EXPECT_EQ(std::format("{}", numbers), "[1, 2, 3]");
    EXPECT_EQ(std::format("{::02}", numbers), "[01, 02, 03]");
    const Stack<std::string> words{"a", "b"};
    EXPECT_EQ(std::format("{}", words), R"(["a", "b"])");
}

// Whether a stack can be formatted is what it is for std::stack: a plain no where its items
// cannot be, or not with those characters.
struct Unformattable {};
static_assert(std::formattable<Stack<int>, char>);
static_assert(std::formattable<Stack<std::string>, char>);
static_assert(!std::formattable<Stack<Unformattable>, char>);
static_assert(!std::formattable<Stack<std::string>, wchar_t>);
static_assert(!std::formattable<std::stack<std::string, std::vector<std::string>>, wchar_t>);
#endif

// A std::stack's container, which it keeps for its heirs alone.
template <typename S>
struct Opened : S {
    using S::c;
};

// a == b, a != b, a < b, a <= b, a > b and a >= b. clang with libstdc++ 12 finds two operator<=>
// for std::stack in C++20 and calls its relations ambiguous; there std::stack's answers are read
// from its containers, which is how std::stack gives them.
template <typename S>
std::vector<int> compared(const S& a, const S& b)
{
#if defined(__clang__) && defined(__GLIBCXX__) && defined(__cpp_lib_three_way_comparison)
    if constexpr (!std::is_same_v<S, Stack<typename S::value_type, typename S::container_type>>) {
        const auto& x = Opened<S>{a}.c;
        const auto& y = Opened<S>{b}.c;
        return {x == y, x != y, x<y, x <= y, x> y, x >= y};
    } else
#endif
        return {a == b, a != b, a<b, a <= b, a> b, a >= b};
}

#ifdef __cpp_lib_containers_ranges
// C++23's constructor from a range, as std::stack has it, where the library has std::from_range.
TEST(Stack, IsBuiltFromARangeAsStdStackIs)
{
    const std::vector<const char*> texts{"x", "yy"};
    const Stack<std::string> built(std::from_range, texts);
    EXPECT_EQ(contentsOf(built), (Strings{"x", "yy"}));

    const std::vector<int> numbers{1, 2, 3};
    const Stack deduced(std::from_range, numbers);
    static_assert(std::is_same_v<decltype(deduced), const Stack<int>>);
    const std::stack<int, std::vector<int>> fromStd(std::from_range, numbers);
    EXPECT_EQ(deduced.top(), fromStd.top());
    EXPECT_EQ(deduced.size(), fromStd.size());
    const Stack withAllocator(std::from_range, numbers, std::allocator<int>());
    static_assert(std::is_same_v<decltype(withAllocator), const Stack<int>>);
    EXPECT_EQ(withAllocator.capacity(), numbers.size()) << "room was not made once";

#if defined(STACK_TEST_THREE_WAY) && defined(__cpp_lib_ranges_as_rvalue)
    // Move-only items come from a range whose iterator gives rvalues, as for std::stack.
    std::vector<std::unique_ptr<int>> owners;
    owners.push_back(std::make_unique<int>(4));
    const Stack<std::unique_ptr<int>> owned(std::from_range, std::views::as_rvalue(owners));
    EXPECT_EQ(*owned.top(), 4);
#endif
}
#endif

// Code written for std::stack, using every member the two share; what it sees, in order.
template <typename S>
std::vector<int> useAsAStack()
{
    std::vector<int> seen;
    S a;
    a.push(1);
    const typename S::value_type two = 2;
    a.push(two);
    typename S::reference third = a.emplace(3);
    third += 10;
    const S& view = a;
    typename S::const_reference top = view.top();
    seen.push_back(top);
    seen.push_back(static_cast<int>(a.size()));

    S b(a);
    b.pop();
    const std::vector<int> relations = compared(a, b);
    seen.insert(seen.end(), relations.begin(), relations.end());
    a.swap(b);
    using std::swap;
    swap(a, b);
    S c(std::move(b));
    b = c;
    seen.push_back(b == c);
    for (S* s : {&a, &b}) {
        for (; !s->empty(); s->pop())
            seen.push_back(s->top());
        seen.push_back(static_cast<int>(s->size()));
    }
    return seen;
}

TEST(Stack, BehavesAsStdStackInCodeWrittenForIt)
{
    const auto seen = useAsAStack<Stack<int>>();
    EXPECT_EQ(seen, (useAsAStack<std::stack<int, std::vector<int>>>()));
    EXPECT_EQ(seen, useAsAStack<std::stack<int>>());
    EXPECT_EQ(seen.front(), 13);
}

// --- Stack with a container of the user's choice: a vector with an allocator -----------------

// The spelling real code switched from std::stack writes, naming the vector: the same type.
using Span = std::pair<const char*, const char*>;
static_assert(std::is_same_v<Stack<Span, std::vector<Span>>, Stack<Span>>);
static_assert(std::is_same_v<Stack<int>::container_type, std::vector<int>>);
static_assert(std::is_same_v<Stack<int>::allocator_type, std::allocator<int>>);
// As for std::stack, a stack uses the allocators its container uses.
static_assert(std::uses_allocator_v<Stack<int>, std::allocator<int>>);
static_assert(!std::uses_allocator_v<Stack<int>, int>);
// The allocator-extended constructors take nothing but an allocator the container uses.
static_assert(!std::is_constructible_v<Stack<int>, int>);
static_assert(!std::is_constructible_v<Stack<int>, std::vector<int>, int>);

TEST(Stack, NamedWithItsVectorIsTheStackOfItsItems)
{
    const char* text = "ab";
    Stack<Span, std::vector<Span>> backtrack;
    backtrack.push({text, text + 1});
    backtrack.emplace(text + 1, text + 2);
    EXPECT_EQ(backtrack.top().first, text + 1);
    backtrack.pop();
    EXPECT_EQ(backtrack.popValue().second, text + 1);
    EXPECT_THROW(backtrack.top(), EmptyKorrowException);
}

// Counts what the allocators that share them hand out; copies of one allocator, rebound or not,
// share its books, and two allocators are equal when they do.
struct Books {
    long allocations = 0;
    long liveBytes = 0;
};

// An allocator that keeps books, and that containers take along in their copies, moves and
// swaps when Propagate is true, and never when it is false.
template <typename T, bool Propagate>
struct BookedAllocator {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::bool_constant<Propagate>;
    using propagate_on_container_move_assignment = std::bool_constant<Propagate>;
    using propagate_on_container_swap = std::bool_constant<Propagate>;
    template <typename U>
    struct rebind {
        using other = BookedAllocator<U, Propagate>;
    };

    Books* books;

    explicit BookedAllocator(Books& kept) noexcept : books(&kept) {}
    template <typename U>
    BookedAllocator(const BookedAllocator<U, Propagate>& other) noexcept : books(other.books)
    {
    }

    T* allocate(std::size_t count)
    {
        ++books->allocations;
        books->liveBytes += static_cast<long>(count * sizeof(T));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* memory, std::size_t count) noexcept
    {
        books->liveBytes -= static_cast<long>(count * sizeof(T));
        std::allocator<T>().deallocate(memory, count);
    }

    friend bool operator==(const BookedAllocator& a, const BookedAllocator& b) noexcept
    {
        return a.books == b.books;
    }
    friend bool operator!=(const BookedAllocator& a, const BookedAllocator& b) noexcept
    {
        return !(a == b);
    }
};

template <typename T, bool Propagate = false>
using BookedStack = Stack<T, std::vector<T, BookedAllocator<T, Propagate>>>;
} // namespace

// Every member compiles for an allocator that has no default constructor, as std::stack's do.
template class Stack<std::string, std::vector<std::string, BookedAllocator<std::string, false>>>;
template class Stack<int, std::vector<int, BookedAllocator<int, true>>>;

// Items whose namespace has an operator& for every type: every member takes addresses as the
// language does, never through that operator, as std::stack's do.
namespace unaryAmpersand {
struct Item {
    int value;
};
template <typename Any>
void operator&(const Any&) = delete;
} // namespace unaryAmpersand
// libstdc++ 11's and libc++ 13's own vector assignment take their argument's address with &,
// which the stack's copy assignment instantiates here.
#if (!defined(_GLIBCXX_RELEASE) || _GLIBCXX_RELEASE >= 12) &&                                      \
    (!defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 14000)
template class Stack<unaryAmpersand::Item>;
#endif

namespace {
static_assert(std::uses_allocator_v<BookedStack<int>, BookedAllocator<int, false>>);
static_assert(std::uses_allocator_v<BookedStack<int>, BookedAllocator<long, false>>);
static_assert(!std::uses_allocator_v<BookedStack<int>, std::allocator<int>>);

TEST(Allocators, EveryRecordComesFromTheStacksAllocator)
{
    Books books;
    {
        BookedStack<std::string> stack(BookedAllocator<int, false>{books});
        EXPECT_EQ(stack.get_allocator().books, &books);
        for (int i = 0; i < 100; ++i)
            stack.push(std::to_string(i));
        EXPECT_GE(books.liveBytes, static_cast<long>(100 * sizeof(qElem<std::string>)));
        // Past the room left, a range of items that are not plain is read into an array of the
        // stack's own making before the array grows: from the stack's allocator too.
        stack.shrink_to_fit();
        const std::list<std::string> more(50, "x");
        const long before = books.allocations;
        stack.push_range(Slice{more.begin(), more.end()});
        EXPECT_EQ(books.allocations - before, 2) << "the array read aside and the grown one";
        EXPECT_GE(books.liveBytes, static_cast<long>(150 * sizeof(qElem<std::string>)));
        EXPECT_EQ(stack.fromTop()[0], "x");
        EXPECT_EQ(stack.fromBottom()[0], "0");
    }
    EXPECT_EQ(books.liveBytes, 0);
}

// Copies, moves and swaps take the allocator along exactly where std::allocator_traits says.
template <bool Propagate>
void expectPropagation()
{
    using Allocator = BookedAllocator<std::string, Propagate>;
    Books first;
    Books second;
    BookedStack<std::string, Propagate> source{Allocator(first)};
    source.push("s1");
    source.push("s2");

    const BookedStack<std::string, Propagate> copied(source);
    EXPECT_EQ(copied.get_allocator().books, &first);

    BookedStack<std::string, Propagate> assigned{Allocator(second)};
    assigned.push("t1");
    assigned = source;
    EXPECT_EQ(assigned.get_allocator().books, Propagate ? &first : &second);
    EXPECT_EQ(contentsOf(assigned), (Strings{"s1", "s2"}));

    BookedStack<std::string, Propagate> moved{Allocator(second)};
    moved = std::move(assigned);
    EXPECT_EQ(moved.get_allocator().books, Propagate ? &first : &second);
    EXPECT_EQ(contentsOf(moved), (Strings{"s1", "s2"}));

    // Two stacks whose allocators are unequal may be swapped only where the allocators go along.
    BookedStack<std::string, Propagate> other{Allocator(Propagate ? second : first)};
    other.push("o1");
    source.swap(other);
    EXPECT_EQ(source.get_allocator().books, &(Propagate ? second : first));
    EXPECT_EQ(contentsOf(source), Strings{"o1"});
    EXPECT_EQ(contentsOf(other), (Strings{"s1", "s2"}));
}

TEST(Allocators, CopiesMovesAndSwapsTakeTheAllocatorAlongAsItsTraitsSay)
{
    expectPropagation<false>();
    expectPropagation<true>();
}

TEST(Allocators, MovedOntoAnotherAllocatorTheItemsMoveOneByOne)
{
    Books first;
    Books second;
    using Allocator = BookedAllocator<Counted, false>;
    BookedStack<Counted> source{Allocator(first)};
    for (int i = 0; i < 3; ++i)
        source.emplace(i);
    Counted::reset();
    const BookedStack<Counted> moved(std::move(source), Allocator(second));
    EXPECT_EQ(moved.get_allocator().books, &second);
    EXPECT_EQ(Counted::copies, 0);
    EXPECT_EQ(Counted::moves, 3);
    EXPECT_EQ(moved.top().value, 2);

    // With an equal one, the array changes hands whole.
    BookedStack<Counted> again{Allocator(second)};
    again.emplace(7);
    Counted::reset();
    const BookedStack<Counted> taken(std::move(again), Allocator(second));
    EXPECT_EQ(Counted::moves, 0);
    EXPECT_EQ(taken.top().value, 7);
}

TEST(Allocators, EveryAllocatorExtendedConstructorUsesTheAllocatorGiven)
{
    Books books;
    const BookedAllocator<int, false> allocator(books);
    using Ints = std::vector<int, BookedAllocator<int, false>>;
    Books vectorsBooks;
    const Ints items({1, 2, 3}, BookedAllocator<int, false>(vectorsBooks));
    // From its container alone, the stack takes the container's allocator.
    const BookedStack<int> fromContainer(items);
    EXPECT_EQ(fromContainer.get_allocator().books, &vectorsBooks);

    const BookedStack<int> fromItems(items, allocator);
    const BookedStack<int> fromMovedItems(Ints(items), allocator);
    const BookedStack<int> fromIterators(items.begin(), items.end(), allocator);
    const BookedStack<int> copied(fromContainer, allocator);
    std::vector<const BookedStack<int>*> stacks{&fromItems, &fromMovedItems, &fromIterators,
                                                &copied};
#ifdef __cpp_lib_containers_ranges
    const BookedStack<int> fromRange(std::from_range, items, allocator);
    stacks.push_back(&fromRange);
#endif
    for (const BookedStack<int>* stack : stacks) {
        EXPECT_EQ(stack->get_allocator().books, &books);
        EXPECT_TRUE(std::equal(stack->fromBottom().begin(), stack->fromBottom().end(),
                               items.begin(), items.end()));
    }
}

// As std::stack's constructors from a container handed over, which move the container whole,
// the container is left empty, with or without an allocator given.
TEST(Allocators, AContainerHandedOverIsLeftEmpty)
{
    Books books;
    using Ints = std::vector<int, BookedAllocator<int, false>>;
    Ints handed({1, 2, 3}, BookedAllocator<int, false>(books));
    const BookedStack<int> taken(std::move(handed));
    EXPECT_TRUE(handed.empty()); // NOLINT(bugprone-use-after-move): what it is left as, on purpose
    Ints again({4, 5}, BookedAllocator<int, false>(books));
    const BookedStack<int> takenWithAllocator(std::move(again), BookedAllocator<int, false>(books));
    EXPECT_TRUE(again.empty()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(taken.top(), 3);
    EXPECT_EQ(takenWithAllocator.top(), 5);
}

// Moving can throw exactly where the vector's moving can: unequal allocators that do not
// propagate move the items one by one.
static_assert(std::is_nothrow_move_assignable_v<Stack<int>>);
static_assert(std::is_nothrow_move_assignable_v<BookedStack<int, true>>);
static_assert(!std::is_nothrow_move_assignable_v<BookedStack<int, false>>);

TEST(Allocators, DeductionNamesTheVectorWithItsAllocator)
{
    Books books;
    using Ints = std::vector<int, BookedAllocator<int, false>>;
    const Ints items({1, 2}, BookedAllocator<int, false>(books));
    const Stack fromBraces{items};
    const Stack fromParentheses(items);
    static_assert(std::is_same_v<decltype(fromBraces), const BookedStack<int>>);
    static_assert(std::is_same_v<decltype(fromParentheses), const BookedStack<int>>);
    const Stack withAllocator(items, BookedAllocator<int, false>(books));
    static_assert(std::is_same_v<decltype(withAllocator), const BookedStack<int>>);
    // An allocator of another value type still names the container's own type.
    const Stack withOtherAllocator(items, BookedAllocator<long, false>(books));
    static_assert(std::is_same_v<decltype(withOtherAllocator), const BookedStack<int>>);
    const std::vector<int> plain{3, 4};
    const Stack fromIterators(plain.begin(), plain.end(), BookedAllocator<int, false>(books));
    static_assert(std::is_same_v<decltype(fromIterators), const BookedStack<int>>);
    EXPECT_EQ(fromIterators.top(), 4);
    EXPECT_EQ(fromBraces.size(), 2U);
#ifdef __cpp_lib_memory_resource
    // Anything that the container uses as its allocator, as the standard's guide takes it.
    std::pmr::monotonic_buffer_resource pool;
    const std::pmr::vector<int> pmrItems{5, 6};
    const Stack onResource(pmrItems, &pool);
    static_assert(std::is_same_v<decltype(onResource), const Stack<int, std::pmr::vector<int>>>);
    EXPECT_EQ(onResource.get_allocator().resource(), &pool);
#endif
}

TEST(Allocators, CodeWrittenForStdStackOverTheSameVectorSeesTheSame)
{
    using Allocator = std::allocator<int>;
    EXPECT_EQ((useAsAStack<Stack<int, std::vector<int, Allocator>>>()),
              (useAsAStack<std::stack<int, std::vector<int, Allocator>>>()));
}

#ifdef __cpp_lib_memory_resource
static_assert(std::is_same_v<Stack<int, std::pmr::vector<int>>::allocator_type,
                             std::pmr::polymorphic_allocator<int>>);

TEST(Allocators, AStackOverAFixedBufferTakesNothingElseAndFailsWhenItIsFull)
{
    alignas(std::max_align_t) std::array<std::byte, 1024> buffer{};
    std::pmr::monotonic_buffer_resource pool(buffer.data(), buffer.size(),
                                             std::pmr::null_memory_resource());
    Stack<int, std::pmr::vector<int>> stack(&pool);
    // Room for 64 records of 8 bytes takes half the buffer; the next growth would need all of it.
    stack.reserve(64);
    for (int i = 0; i < 64; ++i)
        stack.push(i);
    EXPECT_THROW(stack.push(64), std::bad_alloc);
    EXPECT_EQ(stack.size(), 64U);
    EXPECT_EQ(stack.top(), 63);
    EXPECT_EQ(stack.fromBottom()[0], 0);
    EXPECT_THROW(stack.push_range(std::vector<int>(10, 1)), std::bad_alloc);
    EXPECT_EQ(stack.size(), 64U);
}

TEST(Allocators, AMemoryResourceIsHandedDownToEachStackOfAPmrContainer)
{
    std::pmr::monotonic_buffer_resource pool;
    std::pmr::vector<Stack<int, std::pmr::vector<int>>> stacks(&pool);
    stacks.emplace_back();
    stacks.emplace_back(std::pmr::vector<int>{1, 2});
    stacks.front().push(3);
    stacks.resize(3);
    for (const auto& stack : stacks)
        EXPECT_EQ(stack.get_allocator().resource(), &pool);
    EXPECT_EQ(stacks[1].top(), 2);

    // Braces around a pmr vector make a stack over one, whose allocator is the one a copy of the
    // vector would have: the default resource's, as for std::stack.
    const std::pmr::vector<int> items({5, 6}, &pool);
    const Stack fromBraces{items};
    static_assert(std::is_same_v<decltype(fromBraces), const Stack<int, std::pmr::vector<int>>>);
    EXPECT_EQ(fromBraces.top(), 6);
    EXPECT_EQ(fromBraces.get_allocator().resource(), std::pmr::get_default_resource());

    // Everything else works as for any stack.
    Stack<int, std::pmr::vector<int>> other(&pool);
    other.push_range(fromBraces.fromTop());
    EXPECT_TRUE(other > fromBraces);
    other.swap(stacks[1]);
    EXPECT_EQ(other.popValue(), 2);
    EXPECT_EQ(*other.tryPop(), 1);
}

// Counts what it hands out, from the new-and-delete resource.
class CountingResource : public std::pmr::memory_resource {
public:
    long allocations = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        ++allocations;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) override
    {
        std::pmr::new_delete_resource()->deallocate(memory, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override
    {
        return this == &other;
    }
};

// Puts the null resource in as the default for as long as it lives: anything that falls back on
// the default resource fails.
class NoDefaultResource {
public:
    NoDefaultResource() : previous(std::pmr::set_default_resource(std::pmr::null_memory_resource()))
    {
    }
    NoDefaultResource(const NoDefaultResource&) = delete;
    NoDefaultResource& operator=(const NoDefaultResource&) = delete;
    ~NoDefaultResource() { std::pmr::set_default_resource(previous); }

private:
    std::pmr::memory_resource* previous;
};

// An item of the tests below, made over a resource; each of a pair's or a tuple's members differs.
template <typename T>
struct Sample;
template <>
struct Sample<std::pmr::string> {
    static std::pmr::string on(std::pmr::memory_resource* resource, int which = 0)
    {
        std::pmr::string made(static_cast<std::size_t>(40 + which), static_cast<char>('a' + which),
                              resource);
        return made;
    }
};
template <>
struct Sample<int> {
    static int on(std::pmr::memory_resource* /*resource*/, int which = 0) { return 7 + which; }
};
template <typename First, typename Second>
struct Sample<std::pair<First, Second>> {
    static std::pair<First, Second> on(std::pmr::memory_resource* resource, int which = 0)
    {
        return {Sample<First>::on(resource, which), Sample<Second>::on(resource, which + 1)};
    }
};
template <typename First, typename Second>
struct Sample<std::tuple<First, Second>> {
    static std::tuple<First, Second> on(std::pmr::memory_resource* resource, int which = 0)
    {
        return {Sample<First>::on(resource, which), Sample<Second>::on(resource, which + 1)};
    }
};

// Whether every string in an item is on the resource.
bool allOn(const std::pmr::string& item, const std::pmr::memory_resource* resource)
{
    return item.get_allocator().resource() == resource;
}
bool allOn(int /*item*/, const std::pmr::memory_resource* /*resource*/)
{
    return true;
}
template <typename First, typename Second>
bool allOn(const std::pair<First, Second>& item, const std::pmr::memory_resource* resource)
{
    return allOn(item.first, resource) && allOn(item.second, resource);
}
template <typename First, typename Second>
bool allOn(const std::tuple<First, Second>& item, const std::pmr::memory_resource* resource)
{
    return allOn(std::get<0>(item), resource) && allOn(std::get<1>(item), resource);
}

// Every way emplace builds an item, from nothing and from what it is made of, each handed to PUT
// as emplace's arguments: to the stack's emplace, or to the model's.
template <typename Put>
void emplaceEach(const std::pmr::string& sample, Put put)
{
    put();
    put(std::size_t{48}, 'e');
    put(sample.c_str());
}
template <typename First, typename Second, typename Put>
void emplaceEach(const std::pair<First, Second>& sample, Put put)
{
    put();
    put(sample.first, sample.second);
    put(std::piecewise_construct, std::forward_as_tuple(sample.first),
        std::forward_as_tuple(sample.second));
}
template <typename First, typename Second, typename Put>
void emplaceEach(const std::tuple<First, Second>& sample, Put put)
{
    put();
    put(std::get<0>(sample), std::get<1>(sample));
    put(sample);
}

template <typename T>
bool holds(const Stack<T, std::pmr::vector<T>>& stack, const std::pmr::vector<T>& items)
{
    return std::equal(stack.fromBottom().begin(), stack.fromBottom().end(), items.begin(),
                      items.end());
}

// Items that use an allocator get the stack's, as they get the vector's in std::stack over the
// same vector: every push, emplace, push_range and constructor builds them over its resource, with
// the values they are given. A pair's or a tuple's members get it too, a pair's own pairs among
// them from C++20 on, where the standard's construction reaches them.
template <typename T>
void checkItemsGetTheStacksResource()
{
    using PmrStack = Stack<T, std::pmr::vector<T>>;
    std::pmr::memory_resource* const elsewhere = std::pmr::new_delete_resource();
    const T sample = Sample<T>::on(elsewhere);
    const std::pmr::vector<T> samples(3, sample, elsewhere);
    const std::pmr::list<T> twoMore(2, sample, elsewhere);
    // What the stack should hold, built before the default resource is the null one: libc++ 22's
    // own containers copy a pair's members without the allocator, from the default.
    std::pmr::vector<T> expected(elsewhere);
    expected.push_back(sample);
    expected.push_back(Sample<T>::on(elsewhere, 2));
    emplaceEach(sample, [&expected](auto&&... args) {
        expected.emplace_back(std::forward<decltype(args)>(args)...);
    });
    expected.insert(expected.end(), samples.begin(), samples.end());
    expected.insert(expected.end(), twoMore.begin(), twoMore.end());
    const std::pmr::vector<T> firstHalf(expected, elsewhere);
    expected.insert(expected.end(), firstHalf.rbegin(), firstHalf.rend());

    CountingResource counting;
    const NoDefaultResource noDefault;
    const std::pmr::polymorphic_allocator<T> allocator(&counting);
    PmrStack stack(allocator);
    stack.push(sample);
    stack.push(Sample<T>::on(elsewhere, 2));
    emplaceEach(sample,
                [&stack](auto&&... args) { stack.emplace(std::forward<decltype(args)>(args)...); });
    stack.push_range(samples);
    stack.shrink_to_fit(); // the range that does not fit is built aside
    stack.push_range(twoMore);
    stack.shrink_to_fit();
    stack.push_range(stack.fromTop());
    EXPECT_TRUE(holds(stack, expected));

    const PmrStack fromIterators(samples.begin(), samples.end(), allocator);
    const PmrStack fromContainer(samples, allocator);
    const PmrStack copied(stack, allocator);
    PmrStack assigned(allocator);
    assigned = stack;
    EXPECT_TRUE(holds(fromIterators, samples));
    EXPECT_TRUE(holds(fromContainer, samples));
    EXPECT_TRUE(holds(copied, expected));
    EXPECT_TRUE(holds(assigned, expected));
    std::vector<const PmrStack*> stacks{&stack, &fromIterators, &fromContainer, &copied, &assigned};
#ifdef __cpp_lib_containers_ranges
    const PmrStack fromRange(std::from_range, samples, allocator);
    EXPECT_TRUE(holds(fromRange, samples));
    stacks.push_back(&fromRange);
#endif
    for (const PmrStack* each : stacks) {
        for (const T& item : each->fromBottom())
            EXPECT_TRUE(allOn(item, &counting)) << testing::PrintToString(item);
    }
    EXPECT_EQ(stack.size(), 2U * 10U);
    EXPECT_GT(counting.allocations, 0);
}

TEST(Allocators, PmrItemsGetTheStacksMemoryResource)
{
    checkItemsGetTheStacksResource<std::pmr::string>();
    checkItemsGetTheStacksResource<std::pair<std::pmr::string, std::pmr::string>>();
    checkItemsGetTheStacksResource<std::pair<int, std::pmr::string>>();
    checkItemsGetTheStacksResource<std::tuple<std::pmr::string, int>>();
#if __cplusplus >= 202002L
    checkItemsGetTheStacksResource<std::pair<std::pair<std::pmr::string, int>, std::pmr::string>>();
#endif
}

// An item with no allocator_type, for which the program says that it uses the polymorphic
// allocator of its own type, as the standard allows: it takes the allocator after
// std::allocator_arg, and keeps the resource it was given.
struct Told {
    int value = 0;
    std::pmr::memory_resource* resource = nullptr;

    explicit Told(int number) : value(number) {}
    Told(std::allocator_arg_t /*tag*/, const std::pmr::polymorphic_allocator<Told>& allocator,
         int number)
        : value(number), resource(allocator.resource())
    {
    }
    Told(std::allocator_arg_t /*tag*/, const std::pmr::polymorphic_allocator<Told>& allocator,
         const Told& other)
        : value(other.value), resource(allocator.resource())
    {
    }
    Told(std::allocator_arg_t /*tag*/, const std::pmr::polymorphic_allocator<Told>& allocator,
         Told&& other) noexcept
        : value(other.value), resource(allocator.resource())
    {
    }
    Told(const Told&) = default;
    Told(Told&&) noexcept = default;
    Told& operator=(const Told&) = default;
    Told& operator=(Told&&) noexcept = default;
    ~Told() = default;
};
} // namespace
template <>
struct std::uses_allocator<Told, std::pmr::polymorphic_allocator<Told>> : std::true_type {
};
namespace {

// As in std::stack over the same vector, every way in hands such an item the stack's resource.
TEST(Allocators, AnItemThatTheProgramSaysUsesTheAllocatorGetsTheStacksResource)
{
    std::pmr::monotonic_buffer_resource arena;
    std::stack<Told, std::pmr::vector<Told>> standard(std::pmr::vector<Told>{&arena});
    standard.emplace(1);
    ASSERT_EQ(standard.top().resource, &arena);

    using ToldStack = Stack<Told, std::pmr::vector<Told>>;
    const std::vector<Told> more{Told(2), Told(3)};
    ToldStack stack(&arena);
    stack.push(Told(1));
    stack.emplace(1);
    stack.push_range(more);
    stack.shrink_to_fit();
    stack.push_range(more);
    const ToldStack copied(stack, &arena);
    for (const ToldStack* each : std::initializer_list<const ToldStack*>{&stack, &copied}) {
        for (const Told& item : each->fromBottom())
            EXPECT_EQ(item.resource, &arena) << item.value;
    }
}

// A pair handed over as an rvalue gives its members up, moved as std::stack's vector moves them;
// one emplaced from nothing gets the stack's resource for both members as it is built, before any
// growth builds it again.
TEST(Allocators, APmrPairIsMovedInAndEachOfItsMembersBuiltOnTheStacksResource)
{
    using Pair = std::pair<std::pmr::string, std::pmr::string>;
    std::pmr::monotonic_buffer_resource arena;
    Stack<Pair, std::pmr::vector<Pair>> stack(&arena);
    stack.reserve(4);
    Pair handed(std::piecewise_construct, std::forward_as_tuple(40, 'a', &arena),
                std::forward_as_tuple(40, 'b', &arena));
    stack.push(std::move(handed));
    // NOLINTBEGIN(bugprone-use-after-move): what the push left of it, read on purpose
    EXPECT_TRUE(handed.first.empty()) << "the first member was copied";
    EXPECT_TRUE(handed.second.empty()) << "the second member was copied";
    // NOLINTEND(bugprone-use-after-move)
    EXPECT_EQ(stack.top().first, std::pmr::string(40, 'a'));
    const Pair& made = stack.emplace();
    EXPECT_EQ(made.first.get_allocator().resource(), &arena);
    EXPECT_EQ(made.second.get_allocator().resource(), &arena);
}

// A copy takes the allocator that a copy of the vector takes, which for std::pmr is the default
// resource, never the source's, so that a copy may outlive the source's arena; a move onto
// another resource moves the items one by one and leaves the source empty, as the stack
// promises.
TEST(Allocators, ACopyTakesTheDefaultResourceAndAMoveOntoAnotherLeavesTheSourceEmpty)
{
    using PmrStack = Stack<std::pmr::string, std::pmr::vector<std::pmr::string>>;
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::monotonic_buffer_resource other;
    PmrStack stack(&arena);
    stack.push(std::pmr::string(48, 'a'));
    stack.push(std::pmr::string(48, 'b'));
    const PmrStack copy(stack);
    EXPECT_EQ(copy.get_allocator().resource(), std::pmr::get_default_resource());
    EXPECT_EQ(copy.top().get_allocator().resource(), std::pmr::get_default_resource());

    const PmrStack moved(std::move(stack), &other);
    EXPECT_EQ(moved.get_allocator().resource(), &other);
    EXPECT_EQ(moved.top(), std::pmr::string(48, 'b'));
    EXPECT_TRUE(stack.empty()); // NOLINT(bugprone-use-after-move): what the move left, on purpose
}

// A record built by uses-allocator construction, in an allocator-aware container of records of
// the program's own, keeps its field beside the item, copied or moved.
TEST(Allocators, ARecordBuiltWithAnAllocatorKeepsItsField)
{
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::vector<qElem<std::pmr::string>> records(&arena);
    qElem<std::pmr::string> record(std::pmr::string(48, 'r'));
    record.extra = 7;
    records.push_back(record);
    records.push_back(std::move(record)); // grows the vector, moving the first record too
    ASSERT_EQ(records.size(), 2U);
    for (const qElem<std::pmr::string>& each : records) {
        EXPECT_EQ(each.extra, 7);
        EXPECT_EQ(each.data.get_allocator().resource(), &arena);
    }
}
#endif

TEST(Stack, HoldsMoveOnlyItems)
{
    Stack<std::unique_ptr<int>> stack;
    stack.push(std::make_unique<int>(1));
    stack.pushChained(std::make_unique<int>(2)).pushChained(std::make_unique<int>(3));
    auto item = std::make_unique<int>(4);
    stack.push(std::move(item));
    for (int expected : {4, 3, 2, 1}) {
        EXPECT_EQ(*stack.top(), expected);
        stack.pop();
    }
    EXPECT_TRUE(stack.empty());
}

// --- Stack: a push that fails ----------------------------------------------------------------

// Its copy throws while armed. Its move never does, like most types' moves, or with MoveThrows
// it throws too, once it has taken the text: a stack that used it would lose the item.
template <bool MoveThrows>
struct Failing {
    static inline bool armed = false;
    // When not negative, how many more copies succeed before the copies throw.
    static inline int armAfter = -1;
    std::string text;

    explicit Failing(std::string t) : text(std::move(t)) {}
    Failing(const Failing& other) : text(other.text) { failIfArmed(); }
    // NOLINTNEXTLINE(performance-noexcept-move-constructor,bugprone-exception-escape): on purpose
    Failing(Failing&& other) noexcept(!MoveThrows) : text(std::move(other.text))
    {
        if constexpr (MoveThrows)
            failIfArmed();
    }
    Failing& operator=(const Failing&) = default;
    Failing& operator=(Failing&&) noexcept = default;
    ~Failing() = default;

    static void failIfArmed()
    {
        if (armAfter == 0 || armed)
            throw std::runtime_error("copy failed");
        if (armAfter > 0)
            --armAfter;
    }
};
using FailingCopy = Failing<false>;
using FailingCopyAndMove = Failing<true>;
static_assert(!noexcept(std::declval<Stack<FailingCopyAndMove>&>().tryPop()));
// An item whose move may throw but whose copy cannot is copied out, which cannot fail.
struct CopiedSafely {
    CopiedSafely() = default;
    CopiedSafely(const CopiedSafely& other) noexcept = default;
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): a move that may throw, on purpose
    CopiedSafely(CopiedSafely&& /*other*/) noexcept(false) {}
    CopiedSafely& operator=(const CopiedSafely& other) noexcept = default;
    CopiedSafely& operator=(CopiedSafely&& /*other*/) noexcept(false) { return *this; }
    ~CopiedSafely() = default;
};
static_assert(noexcept(std::declval<Stack<CopiedSafely>&>().tryPop()));

template <typename Item, typename Container>
std::vector<std::string> textsOf(const Stack<Item, Container>& stack)
{
    std::vector<std::string> texts;
    for (const Item& item : stack.fromBottom())
        texts.push_back(item.text);
    return texts;
}

TEST(Stack, AnItemCopyThatThrowsLeavesTheStackAsItWas)
{
    // Depths 0 to 9 meet the array both full, where a push must grow it, and with room.
    for (int depth = 0; depth < 10; ++depth) {
        Stack<FailingCopy> stack;
        std::vector<std::string> expected;
        for (int i = 0; i < depth; ++i) {
            expected.push_back(std::to_string(i) + std::string(40, '.'));
            stack.push(FailingCopy(expected.back()));
        }
        const FailingCopy item("new");

        FailingCopy::armed = true;
        EXPECT_THROW(stack.push(item), std::runtime_error) << "depth " << depth;
        EXPECT_THROW(stack.pushChained(item), std::runtime_error) << "depth " << depth;
        EXPECT_THROW(stack.emplace(item), std::runtime_error) << "depth " << depth;
        FailingCopy::armed = false;

        EXPECT_EQ(textsOf(stack), expected) << "depth " << depth;
    }
}

TEST(Stack, AnItemThatCannotBeCopiedOutStaysOnTheStack)
{
    for (int depth = 1; depth < 4; ++depth) {
        Stack<FailingCopyAndMove> stack;
        std::vector<std::string> expected;
        for (int i = 0; i < depth; ++i) {
            expected.push_back(std::to_string(i) + std::string(40, '.'));
            stack.push(FailingCopyAndMove(expected.back()));
        }

        FailingCopyAndMove::armed = true;
        EXPECT_THROW(static_cast<void>(stack.popValue()), std::runtime_error) << "depth " << depth;
        EXPECT_THROW(static_cast<void>(stack.tryPop()), std::runtime_error) << "depth " << depth;
        FailingCopyAndMove::armed = false;

        EXPECT_EQ(textsOf(stack), expected) << "depth " << depth;
    }
}

// Its copy never throws; its move throws while armed. Taking one out copies it, and must never
// move it afterwards, or the item would be lost with the record already gone.
struct ThrowingMove {
    static inline bool armed = false;
    int value;

    explicit ThrowingMove(int v) : value(v) {}
    ThrowingMove(const ThrowingMove&) noexcept = default;
    // NOLINTNEXTLINE(performance-noexcept-move-constructor,bugprone-exception-escape): on purpose
    ThrowingMove(ThrowingMove&& other) noexcept(false) : value(other.value)
    {
        if (armed)
            throw std::runtime_error("move failed");
    }
    ThrowingMove& operator=(const ThrowingMove&) = default;
    ThrowingMove& operator=(ThrowingMove&&) noexcept = default;
    ~ThrowingMove() = default;
};

TEST(Stack, HandsOutAnItemWhoseMoveThrowsByBuildingTheResultInPlace)
{
    Stack<ThrowingMove> stack;
    stack.emplace(1);
    stack.emplace(2);
    ThrowingMove::armed = true;
    const std::optional<ThrowingMove> second = stack.tryPop();
    EXPECT_EQ(stack.size(), 1U);
    const ThrowingMove first = stack.popValue();
    ThrowingMove::armed = false;
    EXPECT_TRUE(stack.empty());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->value, 2);
    EXPECT_EQ(first.value, 1);
}

// Its copy assignment throws while armed, after armAfter more have succeeded; its copies never.
struct FailingAssignment {
    static inline int armAfter = -1;
    std::string text;

    explicit FailingAssignment(std::string t) : text(std::move(t)) {}
    FailingAssignment(const FailingAssignment&) = default;
    FailingAssignment(FailingAssignment&&) noexcept = default;
    FailingAssignment& operator=(const FailingAssignment& other) // NOLINT(cert-oop54-cpp)
    {
        if (armAfter == 0)
            throw std::runtime_error("assignment failed");
        if (armAfter > 0)
            --armAfter;
        text = other.text;
        return *this;
    }
    FailingAssignment& operator=(FailingAssignment&&) noexcept = default;
    ~FailingAssignment() = default;
};

// Items whose copy and move both fail, the second one that is made: a container or a stack
// handed over is left as it was, since its items come over by copy where their move may throw,
// as std::vector's own do when it grows.
TEST(Stack, AContainerOrStackHandedOverKeepsItsItemsWhenOneFailsToComeOver)
{
    const Strings texts{std::string(48, 'a'), std::string(48, 'b'), std::string(48, 'c')};
    const auto made = [&] {
        std::vector<FailingCopyAndMove> items;
        items.reserve(texts.size());
        for (const std::string& text : texts)
            items.emplace_back(text);
        return items;
    };
    const auto textsIn = [](const std::vector<FailingCopyAndMove>& items) {
        Strings seen;
        for (const FailingCopyAndMove& item : items)
            seen.push_back(item.text);
        return seen;
    };
    // Runs make, whose second copy or move fails.
    const auto failingTheSecond = [](const auto& make) {
        FailingCopyAndMove::armAfter = 1;
        EXPECT_THROW(make(), std::runtime_error);
        FailingCopyAndMove::armAfter = -1;
    };
    std::vector<FailingCopyAndMove> handed = made();
    failingTheSecond([&] { return Stack<FailingCopyAndMove>{std::move(handed)}; });
    EXPECT_EQ(textsIn(handed), texts); // NOLINT(bugprone-use-after-move): what is left, on purpose
    handed = made();
    failingTheSecond(
        [&] { return Stack<FailingCopyAndMove>(std::move(handed), handed.get_allocator()); });
    EXPECT_EQ(textsIn(handed), texts); // NOLINT(bugprone-use-after-move)
#ifdef __cpp_lib_memory_resource
    using PmrStack = Stack<FailingCopyAndMove, std::pmr::vector<FailingCopyAndMove>>;
    std::pmr::monotonic_buffer_resource first;
    std::pmr::monotonic_buffer_resource second;
    const std::vector<FailingCopyAndMove> items = made();
    PmrStack stack(items.begin(), items.end(), &first);
    failingTheSecond([&] { return PmrStack(std::move(stack), &second); });
    EXPECT_EQ(textsOf(stack), texts); // NOLINT(bugprone-use-after-move)
#endif
}

TEST(Stack, ACopyAssignmentThatFailsLeavesTheTargetAsItWas)
{
    // The second item's copy fails, with room in the target for all three.
    Stack<FailingCopy> copied{FailingCopy("t1")};
    copied.reserve(3);
    const Stack<FailingCopy> copySource{FailingCopy("s1"), FailingCopy("s2"), FailingCopy("s3")};
    FailingCopy::armAfter = 1;
    EXPECT_THROW(copied = copySource, std::runtime_error);
    FailingCopy::armAfter = -1;
    EXPECT_EQ(textsOf(copied), Strings{"t1"});

    // The second item's assignment fails, over a target as long as the source: the stack may
    // do without the items' assignment, but must never stop half way.
    Stack<FailingAssignment> assigned{FailingAssignment("t1"), FailingAssignment("t2"),
                                      FailingAssignment("t3")};
    const Stack<FailingAssignment> source{FailingAssignment("s1"), FailingAssignment("s2"),
                                          FailingAssignment("s3")};
    FailingAssignment::armAfter = 1;
    try {
        assigned = source;
    } catch (const std::runtime_error&) {
        EXPECT_EQ(textsOf(assigned), (Strings{"t1", "t2", "t3"}));
    }
    FailingAssignment::armAfter = -1;
    const Strings after = textsOf(assigned);
    EXPECT_TRUE(after == (Strings{"t1", "t2", "t3"}) || after == (Strings{"s1", "s2", "s3"}))
        << "the target was left half assigned";
}

TEST(Stack, ACopyAssignmentThatCannotFailReusesTheTargetsRoom)
{
    Stack<int> target{1};
    target.reserve(10);
    const int* bottom = &target.fromBottom()[0];
    const Stack<int> source{4, 5, 6};
    target = source;
    EXPECT_EQ(contentsOf(target), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(&target.fromBottom()[0], bottom) << "the copy was made aside";
}

// Pops the top item of a stack as it is destroyed, by value or as an optional, with the item's
// copy set to fail or not, and tells how many items are left.
struct PopsOnTheWayOut {
    Stack<FailingCopyAndMove>& stack;
    bool byOptional;
    bool copyFails;
    std::size_t& left;

    ~PopsOnTheWayOut()
    {
        FailingCopyAndMove::armed = copyFails;
        try {
            if (byOptional)
                static_cast<void>(stack.tryPop());
            else
                static_cast<void>(stack.popValue());
        } catch (...) { // NOLINT(bugprone-empty-catch): what is left tells the outcome
        }
        FailingCopyAndMove::armed = false;
        left = stack.size();
    }
};

// A pop inside a destructor that runs while another exception unwinds must tell its own failure
// from the one already on its way.
TEST(Stack, APopWhileAnExceptionUnwindsTakesTheRecordOnlyIfTheItemCameOut)
{
    for (const bool byOptional : {false, true}) {
        for (const bool copyFails : {false, true}) {
            Stack<FailingCopyAndMove> stack;
            stack.push(FailingCopyAndMove("bottom"));
            stack.push(FailingCopyAndMove("top"));
            std::size_t left = 0;
            try {
                // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): its destructor is the test
                const PopsOnTheWayOut pops{stack, byOptional, copyFails, left};
                throw std::logic_error("unwinding");
            } catch (const std::logic_error&) {
            }
            EXPECT_EQ(left, copyFails ? 2U : 1U)
                << (byOptional ? "tryPop" : "popValue") << (copyFails ? ", failing" : "");
        }
    }
}

// --- Views -----------------------------------------------------------------------------------

using TopView = decltype(std::declval<const Stack<std::string>&>().fromTop());
using BottomView = decltype(std::declval<const Stack<std::string>&>().fromBottom());
// Items are read through a view, never changed or moved.
static_assert(std::is_same_v<decltype(*std::declval<TopView>().begin()), const std::string&>);
static_assert(std::is_same_v<decltype(std::declval<BottomView>()[0]), const std::string&>);
static_assert(std::is_same_v<std::iterator_traits<TopView::iterator>::iterator_category,
                             std::random_access_iterator_tag>);
// Code may name the views' types, as the module exports them too.
static_assert(std::is_same_v<
              TopView, stack_detail::ItemView<std::string, true, std::vector<qElem<std::string>>>>);
// The build's STACK_CHECKED option chooses the checked mode for every target that links the
// library; there a view's iterator may throw, and names the records it checks.
static_assert(noexcept(*std::declval<BottomView::iterator>()) != STACK_TEST_CHECKED);
#if STACK_TEST_CHECKED
static_assert(std::is_same_v<
              BottomView::iterator,
              stack_detail::ItemIterator<std::string, false, std::vector<qElem<std::string>>>>);
#else
static_assert(std::is_same_v<BottomView::iterator, stack_detail::ItemIterator<std::string, false>>);
#endif
#ifdef STACK_TEST_THREE_WAY
static_assert(std::ranges::random_access_range<TopView> && std::ranges::sized_range<TopView>);
static_assert(std::ranges::random_access_range<BottomView> && std::ranges::sized_range<BottomView>);
static_assert(std::random_access_iterator<TopView::iterator>);
#endif
#if defined(STACK_TEST_THREE_WAY) && defined(__cpp_lib_ranges)
// A view holds a pointer, and its iterators point into the stack: it is a view, and borrowed.
static_assert(std::ranges::view<TopView> && std::ranges::borrowed_range<TopView>);
static_assert(std::ranges::view<BottomView> && std::ranges::borrowed_range<BottomView>);
#endif

// Its items can only be moved out: what push_range takes from it must be moved.
struct MovingRange {
    std::vector<std::unique_ptr<int>>& items;
    auto begin() const { return std::make_move_iterator(items.begin()); }
    auto end() const { return std::make_move_iterator(items.end()); }
};

// Whether push_range takes a Range, for a stack of Item.
template <typename Item, typename Range, typename = void>
constexpr bool pushesRange = false;
template <typename Item, typename Range>
constexpr bool pushesRange<
    Item, Range,
    std::void_t<decltype(std::declval<Stack<Item>&>().push_range(std::declval<Range>()))>> = true;
struct Unrelated {};
static_assert(pushesRange<std::string, Strings&>);
// Items that only an explicit conversion makes are refused, as std::stack's constraint refuses
// them.
static_assert(!pushesRange<std::string, const std::vector<std::string_view>&>);
static_assert(
    pushesRange<std::string, const char* const (&)[2]>); // NOLINT(modernize-avoid-c-arrays)
static_assert(!pushesRange<std::string, std::vector<Unrelated>&>);
static_assert(!pushesRange<std::string, int>);
static_assert(!pushesRange<int, std::vector<Unrelated>>);
// Items are built from what the iterator gives, as std::stack builds them: a container handed over
// is copied, so move-only items come only from an iterator that gives rvalues.
static_assert(!pushesRange<std::unique_ptr<int>, std::vector<std::unique_ptr<int>>>);
static_assert(!pushesRange<std::unique_ptr<int>, std::vector<std::unique_ptr<int>>&>);
static_assert(pushesRange<std::unique_ptr<int>, MovingRange>);
// Only input ranges, as std::stack's constraint asks: an iterator of another category, one whose
// items cannot be read, and one of no category at all are refused.
template <typename Category, typename Reference>
struct RangeOfCategory {
    struct iterator {
        using iterator_category = Category;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = std::string*;
        using reference = Reference;
        std::string* item = nullptr;
        Reference operator*() const { return static_cast<Reference>(*item); }
        iterator& operator++() { return *this; }
        // NOLINTNEXTLINE(cert-dcl21-cpp): as the iterator requirements write it
        iterator operator++(int) { return *this; }
        bool operator==(const iterator& /*other*/) const { return true; }
        bool operator!=(const iterator& /*other*/) const { return false; }
    };
    iterator begin() const { return {}; }
    iterator end() const { return {}; }
};
struct NoCategory {};
static_assert(pushesRange<std::string, RangeOfCategory<std::input_iterator_tag, std::string&>>);
static_assert(!pushesRange<std::string, RangeOfCategory<std::output_iterator_tag, std::string&>>);
static_assert(!pushesRange<std::string, RangeOfCategory<std::input_iterator_tag, void>>);
static_assert(!pushesRange<std::string, RangeOfCategory<NoCategory, std::string&>>);
#ifdef __cpp_concepts
// The same answers as a concept sees them.
template <typename Range>
concept PushableAsStrings = requires(Stack<std::string>& s, Range&& range)
{
    s.push_range(std::forward<Range>(range));
};
// NOLINTNEXTLINE(modernize-avoid-c-arrays): the case
static_assert(PushableAsStrings<Strings&> && PushableAsStrings<const char* const (&)[2]>);
static_assert(!PushableAsStrings<std::vector<Unrelated>&> && !PushableAsStrings<int>);
#endif

TEST(Views, ReadTheItemsFromTheTopDownAndFromTheBottomUp)
{
    Stack<std::string> stack{"a", "b", "c"};
    const Stack<std::string>& constStack = stack;
    const auto fromTop = constStack.fromTop();
    const auto fromBottom = constStack.fromBottom();
    EXPECT_EQ(Strings(fromTop.begin(), fromTop.end()), (Strings{"c", "b", "a"}));
    EXPECT_EQ(Strings(fromBottom.begin(), fromBottom.end()), (Strings{"a", "b", "c"}));
    EXPECT_EQ(fromTop.size(), 3U);
    EXPECT_FALSE(fromBottom.empty());
    EXPECT_EQ(fromTop[0], "c");
    EXPECT_EQ(fromTop[2], "a");
    EXPECT_EQ(fromBottom[0], "a");
    EXPECT_EQ(&fromTop[0], &stack.top()) << "an item read from a copy";

    Strings seen;
    for (const std::string& item : stack.fromTop())
        seen.push_back(item);
    EXPECT_EQ(seen, (Strings{"c", "b", "a"}));
    EXPECT_EQ(contentsOf(stack), (Strings{"a", "b", "c"})) << "reading changed the stack";

    const Stack<std::string> empty;
    EXPECT_TRUE(empty.fromTop().empty());
    EXPECT_EQ(empty.fromBottom().size(), 0U);
    EXPECT_EQ(empty.fromTop().begin(), empty.fromTop().end());

    // A view of a stack whose items' namespace has an operator& for every type, pushed onto it.
    Stack<unaryAmpersand::Item> items;
    items.push(unaryAmpersand::Item{7});
    items.push_range(items.fromTop());
    EXPECT_EQ(items.size(), 2U);
    EXPECT_EQ(items.fromBottom()[1].value, 7);
}

TEST(Views, IteratorsMoveAndCompareAsRandomAccessIterators)
{
    const Stack<int> stack{1, 2, 3, 4, 5};
    const auto view = stack.fromTop();
    auto first = view.begin();
    const auto last = view.end();
    EXPECT_EQ(last - first, 5);
    EXPECT_EQ(*(first + 1), 4);
    EXPECT_EQ(*(2 + first), 3);
    EXPECT_EQ(first[4], 1);
    EXPECT_EQ(*(last - 1), 1);
    EXPECT_EQ(*++first, 4);
    EXPECT_EQ(*first++, 4);
    EXPECT_EQ(*first, 3);
    EXPECT_EQ(*--first, 4);
    first += 3;
    EXPECT_EQ(*first, 1);
    first -= 3;
    EXPECT_TRUE(view.begin() < first && first <= first && last > first && last >= first);
    EXPECT_TRUE(first != view.begin() && first == view.begin() + 1);
    const auto up = stack.fromBottom().begin();
    EXPECT_EQ(*up, 1);
    EXPECT_EQ(*(up + 4), 5);
    EXPECT_TRUE(up < up + 1);
    auto down = view.begin() + 2;
    EXPECT_EQ(*down--, 3);
    EXPECT_EQ(*down, 4);
    EXPECT_TRUE(down >= down && down <= down);
    EXPECT_FALSE(down > down || down < down);

    const Stack<std::string> words{"ab", "cde"};
    EXPECT_EQ(words.fromTop().begin()->size(), 3U);
    EXPECT_EQ((words.fromBottom().begin() + 1)->size(), 3U);
}

TEST(Views, WorkWithTheStandardAlgorithms)
{
    const Stack<int> stack{3, 1, 4, 1, 5};
    const auto fromTop = stack.fromTop();
    const auto fromBottom = stack.fromBottom();
    EXPECT_EQ(std::find(fromTop.begin(), fromTop.end(), 1) - fromTop.begin(), 1);
    EXPECT_EQ(std::count_if(fromBottom.begin(), fromBottom.end(), [](int x) { return x < 4; }), 3);
    EXPECT_EQ(*std::max_element(fromTop.begin(), fromTop.end()), 5);
    const std::vector<int> pushOrder{3, 1, 4, 1, 5};
    EXPECT_TRUE(std::equal(fromBottom.begin(), fromBottom.end(), pushOrder.begin()));
    EXPECT_EQ(std::vector<int>(fromTop.begin(), fromTop.end()), (std::vector<int>{5, 1, 4, 1, 3}));
    std::vector<int> copied(fromBottom.size());
    std::copy(fromBottom.begin(), fromBottom.end(), copied.begin());
    EXPECT_EQ(copied, pushOrder);
#if defined(STACK_TEST_THREE_WAY) && defined(__cpp_lib_ranges)
    EXPECT_EQ(std::ranges::distance(fromTop), 5);
    EXPECT_EQ(std::ranges::size(fromBottom), 5U);
    EXPECT_EQ(*std::ranges::min_element(fromTop), 1);
    // What a range algorithm finds in a view lies in the stack, not in the view.
    const auto found = std::ranges::find(stack.fromBottom(), 4);
    EXPECT_EQ(*found, 4);
    EXPECT_EQ(found - stack.fromBottom().begin(), 2);
#endif
}

TEST(Views, ReadMoveOnlyItemsInPlace)
{
    Stack<std::unique_ptr<int>> stack;
    stack.push(std::make_unique<int>(1));
    stack.push(std::make_unique<int>(2));
    std::vector<int> seen;
    for (const auto& item : stack.fromTop())
        seen.push_back(*item);
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(stack.fromBottom()[1].get(), stack.top().get());
}

// --- push_range ------------------------------------------------------------------------------

// The numbers of a text, read once, up to a sentinel that tells the end of the input.
struct UntilEnd {
    struct End {
        friend bool operator==(const std::istream_iterator<int>& it, End /*end*/)
        {
            return it == std::istream_iterator<int>();
        }
        friend bool operator!=(const std::istream_iterator<int>& it, End end)
        {
            return !(it == end);
        }
    };
    std::istream& text;
    std::istream_iterator<int> begin() const { return std::istream_iterator<int>{text}; }
    static End end() { return {}; }
};

TEST(PushRange, PushesAnyRangeInItsOrderSoThatItsLastIsOnTop)
{
    Stack<std::string> stack{"s"};
    stack.push_range(Strings{"v1", "v2"});
    const std::list<std::string> list{"l1", "l2"};
    stack.push_range(list);
    stack.push_range(std::array<std::string, 2>{"a1", "a2"});
    const char* const cArray[] = {"c1", "c2"}; // NOLINT(modernize-avoid-c-arrays): the case
    stack.push_range(cArray);
    stack.push_range(Strings{});
    const Stack<std::string> other{"o1", "o2"};
    stack.push_range(other.fromTop());
    EXPECT_EQ(contentsOf(stack),
              (Strings{"s", "v1", "v2", "l1", "l2", "a1", "a2", "c1", "c2", "o2", "o1"}));

    // A single pass over input, ended by a sentinel of another type than the iterator's.
    std::istringstream text("7 8 9");
    Stack<int> numbers;
    numbers.push_range(UntilEnd{text});
    EXPECT_EQ(contentsOf(numbers), (std::vector<int>{7, 8, 9}));

    // Items read through volatile lvalues, as from a device's registers, by the constructor too.
    volatile int registers[] = {1, 2, 3}; // NOLINT(modernize-avoid-c-arrays): the case
    Stack<int> read(registers, registers + 2);
    read.push_range(registers);
    EXPECT_EQ(contentsOf(read), (std::vector<int>{1, 2, 1, 2, 3}));
}

// Items whose namespace has a begin and an end for anything that has them as members, as some
// libraries write them: a container of them is still read through its own members.
namespace genericEnds {
struct Point {
    int x;
};
template <typename Range>
auto begin(Range& range) -> decltype(range.begin())
{
    return range.begin();
}
template <typename Range>
auto end(Range& range) -> decltype(range.end())
{
    return range.end();
}
} // namespace genericEnds

// A range whose namespace has a begin and an end of its own for it, that read another range: the
// range's members are what std::ranges::begin and end read, and what the stack reads.
namespace freeEnds {
struct Box {
    std::vector<int> items;
    std::vector<int>::const_iterator begin() const { return items.begin(); }
    std::vector<int>::const_iterator end() const { return items.end(); }
};
const std::vector<int>& elsewhere()
{
    static const std::vector<int> others{7, 8, 9};
    return others;
}
std::vector<int>::const_iterator begin(const Box& /*box*/)
{
    return elsewhere().begin();
}
std::vector<int>::const_iterator end(const Box& /*box*/)
{
    return elsewhere().end();
}
} // namespace freeEnds

TEST(PushRange, ReadsAContainerThroughItsMembersWhateverTheItemsNamespaceOffers)
{
    const freeEnds::Box box{{1, 2}};
    ASSERT_EQ(std::vector<int>(begin(box), end(box)), freeEnds::elsewhere());
    Stack<int> boxed;
    boxed.push_range(box);
    EXPECT_EQ(contentsOf(boxed), (std::vector<int>{1, 2})) << "the namespace's begin and end";

    std::vector<genericEnds::Point> points{{1}, {2}};
    Stack<genericEnds::Point> stack;
    stack.push_range(points);
    EXPECT_EQ(stack.top().x, 2);
    EXPECT_EQ(stack.size(), 2U);
#ifdef __cpp_lib_containers_ranges
    const Stack built(std::from_range, points);
    EXPECT_EQ(built.top().x, 2);
#endif
}

#ifdef STACK_TEST_THREE_WAY
// Numbers counted up by an iterator that cannot be copied, to an end it can be subtracted from.
struct CountUp {
    struct End {
        int last;
    };
    struct iterator {
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        int at = 0;
        iterator() = default;
        iterator(const iterator&) = delete;
        iterator(iterator&&) noexcept = default;
        iterator& operator=(const iterator&) = delete;
        iterator& operator=(iterator&&) noexcept = default;
        ~iterator() = default;
        int operator*() const { return at; }
        iterator& operator++()
        {
            ++at;
            return *this;
        }
        void operator++(int) { ++at; }
        friend bool operator==(const iterator& it, End end) { return it.at == end.last; }
        friend difference_type operator-(End end, const iterator& it) { return end.last - it.at; }
        friend difference_type operator-(const iterator& it, End end) { return it.at - end.last; }
    };
    int last;
    static iterator begin() { return {}; }
    End end() const { return End{last}; }
};
static_assert(std::sized_sentinel_for<CountUp::End, CountUp::iterator>);

TEST(PushRange, TakesAMoveOnlyIteratorWhoseEndTellsTheDistance)
{
    EXPECT_EQ(CountUp{3}.end() - CountUp::begin(), 3);
    EXPECT_EQ(CountUp::begin() - CountUp{3}.end(), -3);
    Stack<int> stack;
    stack.push_range(CountUp{3});
    stack.push_range(CountUp{2});
    EXPECT_EQ(contentsOf(stack), (std::vector<int>{0, 1, 2, 0, 1}));
#ifdef __cpp_lib_containers_ranges
    const Stack<int> built(std::from_range, CountUp{2});
    EXPECT_EQ(contentsOf(built), (std::vector<int>{0, 1}));
#endif
}
#endif

// A range of the user's own over another range's iterators, read as forward iterators or in a
// single pass: nothing tells the stack what it reads.
template <typename Iterator, typename Category>
struct Rewrapped {
    struct iterator {
        using iterator_category = Category;
        using value_type = typename std::iterator_traits<Iterator>::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = typename std::iterator_traits<Iterator>::reference;
        using pointer = void;

        Iterator at{};
        reference operator*() const { return *at; }
        iterator& operator++()
        {
            ++at;
            return *this;
        }
        iterator operator++(int) // NOLINT(cert-dcl21-cpp): C++20's concepts ask it so
        {
            iterator before = *this;
            ++at;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at == b.at; }
        friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }
    };
    Iterator first;
    Iterator last;
    iterator begin() const { return iterator{first}; }
    iterator end() const { return iterator{last}; }
};

TEST(PushRange, CopiesFromLvaluesMovesFromContainersHandedOverAndMovesNothingThatFits)
{
    std::vector<Counted> items;
    items.reserve(3);
    for (int i = 0; i < 3; ++i)
        items.emplace_back(i);
    Stack<Counted> stack;
    stack.reserve(4);
    stack.push(Counted(9));
    Counted::reset();
    stack.push_range(items);
    EXPECT_EQ(Counted::copies, 3);
    EXPECT_EQ(Counted::moves, 0) << "a range that fits moved the array or its own items";
    // An empty stack holds nothing that a range could read: the items go straight in as well.
    Stack<Counted> empty;
    Counted::reset();
    empty.push_range(items);
    EXPECT_EQ(Counted::copies, 3);
    EXPECT_EQ(Counted::moves, 0) << "a range pushed into an empty stack was built aside";

    // Past the room left, the new items are built aside while the range is read, since any range
    // may read the stack's items; then the array grows: the item already there moves once, and so
    // does each new one. So for every kind of range: a vector, a list, a range of the user's own.
    Stack<Counted> full;
    full.push(Counted(9));
    full.shrink_to_fit();
    Counted::reset();
    full.push_range(items);
    EXPECT_EQ(Counted::copies, 3);
    EXPECT_EQ(Counted::moves, 1 + 3);
    EXPECT_EQ(full.top().value, 2);
    const std::list<Counted> listed(items.begin(), items.end());
    full.shrink_to_fit();
    Counted::reset();
    full.push_range(listed);
    EXPECT_EQ(Counted::copies, 3);
    EXPECT_EQ(Counted::moves, 4 + 3);
    full.shrink_to_fit();
    Counted::reset();
    full.push_range(Rewrapped<std::list<Counted>::const_iterator, std::forward_iterator_tag>{
        listed.begin(), listed.end()});
    EXPECT_EQ(Counted::copies, 3);
    EXPECT_EQ(Counted::moves, 7 + 3);
    EXPECT_EQ(full.size(), 10U);

    // A container handed over is copied, as std::stack's push_range copies it; only an iterator
    // that gives rvalues moves the items out.
    Counted::reset();
    full.push_range(std::move(items));
    EXPECT_EQ(Counted::copies, 3);
    // NOLINTBEGIN(bugprone-use-after-move): what push_range left of it, read on purpose
    EXPECT_EQ(items.size(), 3U);
    EXPECT_EQ(items[2].value, 2) << "push_range moved out of a container handed over";
    // NOLINTEND(bugprone-use-after-move)
    std::vector<std::unique_ptr<int>> more;
    more.push_back(std::make_unique<int>(3));
    Stack<std::unique_ptr<int>> owned;
    owned.push_range(MovingRange{more});
    EXPECT_EQ(*owned.top(), 3);
    EXPECT_EQ(more[0], nullptr);
}

// A range of the caller's own over items it does not own, handed over as an rvalue: it is still
// only read.
TEST(PushRange, OnlyReadsARangeThatDoesNotOwnItsItems)
{
    Strings words{"alpha", "beta"};
    Stack<std::string> stack;
    stack.push_range(Slice{words.begin(), words.end()});
    EXPECT_EQ(contentsOf(stack), words);
    EXPECT_EQ(words, (Strings{"alpha", "beta"})) << "push_range moved the range's items out";
#ifdef __cpp_lib_containers_ranges
    const Stack<std::string> built(std::from_range, Slice{words.begin(), words.end()});
    EXPECT_EQ(contentsOf(built), words);
    Strings handed = words;
    const Stack<std::string> fromVector(std::from_range, std::move(handed));
    EXPECT_EQ(handed, words) << "the from_range constructor moved out of a container";
#endif
#if defined(STACK_TEST_THREE_WAY) && defined(__cpp_lib_ranges_as_rvalue)
    Strings moved = words;
    stack.push_range(std::views::as_rvalue(moved));
    EXPECT_EQ(stack.top(), "beta");
    EXPECT_EQ(moved[1], "") << "as_rvalue did not move the items in";
#endif
}

TEST(PushRange, OneItemAtATimeGrowsTheArrayByAFactor)
{
    std::vector<Counted> one;
    one.emplace_back(1);
    Stack<Counted> stack;
    Counted::reset();
    constexpr int pushes = 100;
    for (int i = 0; i < pushes; ++i)
        stack.push_range(one);
    EXPECT_EQ(Counted::copies, pushes);
    // Doubling moves 1 + 2 + ... + 64 = 127 items in all, and each growth one item built aside;
    // growing by one item at a time would move 4 950.
    EXPECT_LT(Counted::moves, 2 * pushes) << "the array grew by a constant";
}

// Capacity and moves, the stack's against a vector's that takes the same items one by one: a range
// read once, into an empty stack, and one item onto a full stack of four, by every kind of range.
TEST(PushRange, GrowsTheArrayAsTheVectorGrowsWhateverTheRange)
{
    std::vector<Counted> five;
    five.reserve(5);
    for (int i = 0; i < 5; ++i)
        five.emplace_back(i);
    std::vector<Counted> vector;
    Counted::reset();
    for (const Counted& item : five)
        vector.push_back(item); // NOLINT(performance-inefficient-vector-operation): its growth
    const int vectorMoves = Counted::moves;
    Stack<Counted> stack;
    Counted::reset();
    stack.push_range(Rewrapped<std::vector<Counted>::const_iterator, std::input_iterator_tag>{
        five.begin(), five.end()});
    EXPECT_EQ(stack.capacity(), vector.capacity()) << "a range read once, into an empty stack";
    EXPECT_EQ(Counted::moves, vectorMoves) << "a range read once, into an empty stack";

    const std::vector<int> one{5};
    std::vector<int> grown{1, 2, 3, 4};
    grown.shrink_to_fit();
    grown.push_back(5);
    const auto pushedOntoFour = [](const auto& push) {
        Stack<int> full{1, 2, 3, 4};
        full.shrink_to_fit();
        push(full);
        EXPECT_EQ(full.top(), 5);
        return full.capacity();
    };
    EXPECT_EQ(pushedOntoFour([&](Stack<int>& s) { s.push_range(one); }), grown.capacity())
        << "a vector";
    EXPECT_EQ(pushedOntoFour([&](Stack<int>& s) {
                  s.push_range(Rewrapped<std::vector<int>::const_iterator, std::input_iterator_tag>{
                      one.begin(), one.end()});
              }),
              grown.capacity())
        << "a range read once";
    const std::list<int> listed{5};
    EXPECT_EQ(pushedOntoFour([&](Stack<int>& s) { s.push_range(listed); }), grown.capacity())
        << "a list";
}

// A range that the vector's insertion cannot take, read once or counted, into an empty stack with
// room made: the array it is read into, as large as that room, becomes the stack's.
TEST(PushRange, IntoAnEmptyStackARangeReadAsideKeepsTheRoomAndMovesNothing)
{
    std::vector<CountedUnassignable> items;
    items.reserve(3);
    for (int i = 0; i < 3; ++i)
        items.emplace_back(i);
    const auto pushedIntoRoom = [](const auto& range) {
        Stack<CountedUnassignable> stack;
        stack.reserve(10);
        Counted::reset();
        stack.push_range(range);
        EXPECT_EQ(stack.top().value, 2);
        EXPECT_EQ(Counted::moves, 0);
        return stack.capacity();
    };
    EXPECT_EQ(pushedIntoRoom(items), 10U) << "a vector of items that cannot be assigned";
    EXPECT_EQ(
        pushedIntoRoom(
            Rewrapped<std::vector<CountedUnassignable>::const_iterator, std::input_iterator_tag>{
                items.begin(), items.end()}),
        10U)
        << "a range read once";
}

// Numbers read once, with a size that the range tells only before its first begin(), as a sized
// range of single-pass iterators promises it.
struct SizedOnce {
    std::vector<int> numbers;
    mutable bool begun = false;
    mutable bool sizeAskedLate = false;

    std::size_t size() const
    {
        sizeAskedLate = sizeAskedLate || begun;
        return numbers.size();
    }
    Rewrapped<std::vector<int>::const_iterator, std::input_iterator_tag>::iterator begin() const
    {
        begun = true;
        return {numbers.begin()};
    }
    Rewrapped<std::vector<int>::const_iterator, std::input_iterator_tag>::iterator end() const
    {
        return {numbers.end()};
    }
};

TEST(PushRange, AsksASizedRangeItsSizeBeforeItsFirstBegin)
{
    const SizedOnce range{{1, 2, 3}};
    Stack<int> stack{0};
    stack.push_range(range);
    EXPECT_FALSE(range.sizeAskedLate);
    EXPECT_EQ(contentsOf(stack), (std::vector<int>{0, 1, 2, 3}));
}

// Strings read by a forward iterator that fails at the one given.
struct FailsAt {
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using reference = const std::string&;
    using pointer = const std::string*;

    const std::string* at = nullptr;
    const std::string* failing = nullptr;
    reference operator*() const
    {
        if (at == failing)
            throw std::runtime_error("no such string");
        return *at;
    }
    FailsAt& operator++()
    {
        ++at;
        return *this;
    }
    FailsAt operator++(int) // NOLINT(cert-dcl21-cpp): C++20's concepts ask it so
    {
        FailsAt before = *this;
        ++at;
        return before;
    }
    friend bool operator==(const FailsAt& a, const FailsAt& b) { return a.at == b.at; }
    friend bool operator!=(const FailsAt& a, const FailsAt& b) { return !(a == b); }
};

// Strings read by an iterator that fails at the third, into a new stack and into an empty one: the
// array that was being filled is freed, with every library's vector.
TEST(PushRange, AnIteratorThatFailsPartWayLeavesNoArrayBehind)
{
    const Strings words{std::string(40, 'a'), std::string(40, 'b'), std::string(40, 'c')};
    const FailsAt first{words.data(), words.data() + 2};
    const FailsAt last{words.data() + 3, words.data() + 2};
    Books books;
    const BookedAllocator<std::string, false> allocator(books);
    EXPECT_THROW((BookedStack<std::string>(first, last, allocator)), std::runtime_error);
    EXPECT_EQ(books.liveBytes, 0) << "a new stack";
    BookedStack<std::string> empty(allocator);
    EXPECT_THROW(empty.push_range(Slice{first, last}), std::runtime_error);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(books.liveBytes, 0) << "an empty stack";
}

TEST(PushRange, PushesAViewOfItselfAsItWasBeforeTheCall)
{
    Stack<std::string> stack{std::string(40, 'a'), std::string(40, 'b')};
    stack.shrink_to_fit(); // full, so that the push must move the array
    stack.push_range(stack.fromBottom());
    stack.shrink_to_fit();
    stack.push_range(stack.fromTop());
    const std::string a(40, 'a');
    const std::string b(40, 'b');
    EXPECT_EQ(contentsOf(stack), (Strings{a, b, a, b, b, a, b, a}));
}

// Into a full stack, and into one with room for half: the room is made first, once.
TEST(PushRange, AViewOfItselfMovesEachItemAlreadyThereOnceAndNoNewOne)
{
    for (const std::size_t room : {0U, 2U}) {
        Stack<Counted> stack;
        for (int i = 0; i < 4; ++i)
            stack.emplace(i);
        stack.shrink_to_fit();
        stack.reserve(4 + room);
        Counted::reset();
        stack.push_range(stack.fromBottom());
        EXPECT_EQ(Counted::copies, 4) << "room for " << room;
        EXPECT_EQ(Counted::moves, 4)
            << "room for " << room << ": the new items were moved as well, or the old ones twice";
    }
}

// A full stack of eight items, so that the push must move the array, and a span over its top or
// its bottom: the item is read before the array grows. AddressSanitizer and memcheck see any read
// of the old array; without them, the bottom lies where a freed block keeps the allocator's own
// pointers, and reads wrong.
template <typename T>
void expectASpanOverItsOwnItemToPushWhatItHeld(const std::vector<T>& items)
{
    for (const bool top : {true, false}) {
        Stack<T> stack(items.begin(), items.end());
        stack.shrink_to_fit();
        stack.push_range(ItemSpan{top ? &stack.top() : &stack.fromBottom()[0], 1});
        std::vector<T> expected = items;
        expected.push_back(top ? items.back() : items.front());
        EXPECT_EQ(contentsOf(stack), expected) << (top ? "its top" : "its bottom");
    }
}

TEST(PushRange, AContiguousRangeOverItsOwnItemsPushesWhatItHeld)
{
    Strings words;
    for (char letter = 'a'; letter != 'i'; ++letter)
        words.emplace_back(40, letter);
    expectASpanOverItsOwnItemToPushWhatItHeld(words);
    expectASpanOverItsOwnItemToPushWhatItHeld(std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18});
}

// Numbers that fail to become ints after the first, in a range of known length: into a full stack
// of ints, whose old records have been copied into a new array by then.
struct FailingNumber {
    int value;
    operator int() const // NOLINT(google-explicit-constructor): the conversion is the case
    {
        if (value > 1)
            throw std::runtime_error("no such number");
        return value;
    }
};

TEST(PushRange, AConversionThatThrowsPartWayLeavesTheArrayWhereItWas)
{
    const std::vector<FailingNumber> numbers{{1}, {2}};
    Stack<int> stack{7, 8};
    stack.shrink_to_fit();
    const int* top = &stack.top();
    EXPECT_THROW(stack.push_range(numbers), std::runtime_error);
    EXPECT_EQ(contentsOf(stack), (std::vector<int>{7, 8}));
    EXPECT_EQ(&stack.top(), top) << "the items moved to another array";
}

#ifdef __cpp_lib_memory_resource
// Addresses play no part in what push_range reads first: the range's items lie before the array
// here, in the first half of one buffer, and the stack's array in the second.
TEST(PushRange, AContiguousRangeBeforeTheArrayPushesWhatItHeld)
{
    using PmrStrings = std::pmr::vector<std::pmr::string>;
    constexpr std::size_t half = 4096;
    alignas(std::max_align_t) std::array<std::byte, 2 * half> buffer{};
    std::pmr::monotonic_buffer_resource first(buffer.data(), half,
                                              std::pmr::null_memory_resource());
    std::pmr::monotonic_buffer_resource second(buffer.data() + half, half,
                                               std::pmr::null_memory_resource());
    PmrStrings range(&first);
    for (char letter = 'a'; letter != 'i'; ++letter)
        range.emplace_back(40, letter);
    Stack<std::pmr::string, PmrStrings> stack(range, &second);
    stack.shrink_to_fit();
    ASSERT_LT(static_cast<const void*>(range.data()), static_cast<const void*>(&stack.top()));
    stack.push_range(ItemSpan{range.data(), range.size()});
    PmrStrings expected = range;
    expected.insert(expected.end(), range.begin(), range.end());
    EXPECT_EQ(contentsOf(stack), std::vector<std::pmr::string>(expected.begin(), expected.end()));
}
#endif

// --- Ranges that the stack's own items own -----------------------------------------------------

// A node of a tree, as a depth-first walk pushes them: a name and the children it owns, in a
// vector or in a stack of their own, with a move that cannot throw or, as with a copy constructor
// of the user's and no move, one that may (the vector then copies the nodes when it grows).
template <bool NothrowMove, bool StackOfKids>
struct TreeNode : Alive {
    using Kids = std::conditional_t<StackOfKids, Stack<TreeNode>, std::vector<TreeNode>>;
    std::string name;
    Kids kids;

    explicit TreeNode(std::string label) : name(std::move(label)) {}
    TreeNode(std::string label, const Strings& children) : name(std::move(label))
    {
        for (const std::string& child : children) {
            if constexpr (StackOfKids)
                kids.emplace(child);
            else
                kids.emplace_back(child);
        }
    }
    TreeNode(const TreeNode&) = default;
    // Only copies read the node they come from; a move is where growth takes a node along.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): a move that may throw, on purpose
    TreeNode(TreeNode&& other) noexcept(NothrowMove)
        : name(std::move(other.name)), kids(std::move(other.kids))
    {
    }
    TreeNode& operator=(const TreeNode&) = default;
    TreeNode& operator=(TreeNode&&) noexcept = default;
    ~TreeNode() = default;
};

// The children of the node on top pushed onto the stack, through each kind of range that reaches
// them: the children's vector, a span over them, a range of the user's own, the views of a stack
// of children.
template <typename Node>
struct ChildrenPush {
    const char* name;
    std::function<void(Stack<Node>&)> push;
    Strings pushed;
};
template <typename Node>
std::vector<ChildrenPush<Node>> pushesOfTheTopsChildren()
{
    if constexpr (std::is_same_v<typename Node::Kids, Stack<Node>>) {
        return {{"the view of its stack of children",
                 [](Stack<Node>& s) { s.push_range(s.top().kids.fromBottom()); },
                 {"a", "b", "c"}},
                {"the view of its stack of children from the top",
                 [](Stack<Node>& s) { s.push_range(s.top().kids.fromTop()); },
                 {"c", "b", "a"}}};
    } else {
        return {{"its vector of children",
                 [](Stack<Node>& s) { s.push_range(s.top().kids); },
                 {"a", "b", "c"}},
                {"a span over its children",
                 [](Stack<Node>& s) {
                     s.push_range(ItemSpan{s.top().kids.data(), s.top().kids.size()});
                 },
                 {"a", "b", "c"}},
                {"a range of the user's own over its children",
                 [](Stack<Node>& s) {
                     s.push_range(Slice{s.top().kids.begin(), s.top().kids.end()});
                 },
                 {"a", "b", "c"}}};
    }
}

// Each push, into a stack whose array must grow and into one with room.
template <typename Node>
void expectTheTopsChildrenPushed(const char* nodes)
{
    for (const ChildrenPush<Node>& testCase : pushesOfTheTopsChildren<Node>()) {
        for (const bool room : {false, true}) {
            const std::string name = std::string(nodes) + ", " + testCase.name +
                                     (room ? ", with room" : ", growing the array");
            Stack<Node> stack;
            stack.push(Node("root", {"a", "b", "c"}));
            if (room)
                stack.reserve(8);
            EXPECT_NO_THROW(testCase.push(stack)) << name;
            Strings names;
            for (const Node& node : stack.fromBottom())
                names.push_back(node.name);
            Strings expected{"root"};
            expected.insert(expected.end(), testCase.pushed.begin(), testCase.pushed.end());
            EXPECT_EQ(names, expected) << name;
        }
    }
    EXPECT_TRUE(Alive::all().empty()) << nodes;
}

TEST(PushRange, PushesTheChildrenThatItsTopOwns)
{
    expectTheTopsChildrenPushed<TreeNode<false, false>>("nodes whose move may throw");
    expectTheTopsChildrenPushed<TreeNode<true, false>>("nodes whose move cannot throw");
    expectTheTopsChildrenPushed<TreeNode<false, true>>("nodes with a stack of children whose "
                                                       "move may throw");
    expectTheTopsChildrenPushed<TreeNode<true, true>>("nodes with a stack of children whose "
                                                      "move cannot throw");
}

// Items that are not Ts may refer to the stack's items, wherever they lie themselves.
TEST(PushRange, AContiguousRangeOfReferencesToItsOwnItemsPushesWhatItHeld)
{
    Stack<std::string> stack{std::string(40, 'a'), std::string(40, 'b')};
    stack.shrink_to_fit();
    const std::vector<std::reference_wrapper<const std::string>> tops{std::cref(stack.top())};
    stack.push_range(tops);
    EXPECT_EQ(contentsOf(stack),
              (Strings{std::string(40, 'a'), std::string(40, 'b'), std::string(40, 'b')}));
}

TEST(PushRange, AViewOfItselfThatFitsMovesNothing)
{
    Stack<Counted> stack;
    stack.reserve(10);
    for (int i = 0; i < 3; ++i)
        stack.emplace(i);
    Counted::reset();
    stack.push_range(stack.fromTop());
    EXPECT_EQ(Counted::copies, 3);
    EXPECT_EQ(Counted::moves, 0) << "a view that fits moved the array";
    EXPECT_EQ(stack.capacity(), 10U);
    EXPECT_EQ(stack.top().value, 0);
}

// A full stack of a, b and c, after a push of a range of its own items, read through View.
template <typename Category, bool TopFirst>
Strings pushedOverItself()
{
    Stack<std::string> stack{std::string(40, 'a'), std::string(40, 'b'), std::string(40, 'c')};
    stack.shrink_to_fit(); // full, so that an array that grew under the range would be freed
    const auto view = [&] {
        if constexpr (TopFirst)
            return stack.fromTop();
        else
            return stack.fromBottom();
    }();
    stack.push_range(Rewrapped<decltype(view.begin()), Category>{view.begin(), view.end()});
    return contentsOf(stack);
}

TEST(PushRange, ARangeOfTheUsersOwnOverTheStacksItemsPushesTheItemsItHeld)
{
    const std::string a(40, 'a');
    const std::string b(40, 'b');
    const std::string c(40, 'c');
    EXPECT_EQ((pushedOverItself<std::forward_iterator_tag, false>()), (Strings{a, b, c, a, b, c}));
    EXPECT_EQ((pushedOverItself<std::forward_iterator_tag, true>()), (Strings{a, b, c, c, b, a}));
    EXPECT_EQ((pushedOverItself<std::input_iterator_tag, false>()), (Strings{a, b, c, a, b, c}));
    EXPECT_EQ((pushedOverItself<std::input_iterator_tag, true>()), (Strings{a, b, c, c, b, a}));
}

// A range of the user's own over a vector's items that notes whether the stack's array moved
// while it was read: at every step of its iterators, not only as an item is read.
template <typename Category>
struct Watching {
    struct iterator {
        using iterator_category = Category;
        using value_type = Counted;
        using difference_type = std::ptrdiff_t;
        using reference = const Counted&;
        using pointer = void;

        std::vector<Counted>::const_iterator at{};
        const Watching* range = nullptr;
        reference operator*() const
        {
            range->look();
            return *at;
        }
        iterator& operator++()
        {
            range->look();
            ++at;
            return *this;
        }
        iterator operator++(int) // NOLINT(cert-dcl21-cpp): C++20's concepts ask it so
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b)
        {
            a.range->look();
            return a.at == b.at;
        }
        friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }
    };
    const std::vector<Counted>* items;
    const Stack<Counted>* stack;
    const Counted* bottom;
    mutable bool moved = false;

    void look() const { moved = moved || &stack->fromBottom()[0] != bottom; }
    iterator begin() const { return iterator{items->begin(), this}; }
    iterator end() const { return iterator{items->end(), this}; }
};

// Three items pushed onto a stack of one with room for ROOM more, through a range read as
// Category gives it.
template <typename Category>
void expectTheArrayToStayPutWhileTheRangeIsRead(std::size_t room, const std::string& name)
{
    constexpr bool singlePass = !std::is_convertible_v<Category, std::forward_iterator_tag>;
    std::vector<Counted> items;
    items.reserve(3);
    for (int i = 0; i < 3; ++i)
        items.emplace_back(i);
    Stack<Counted> stack;
    stack.reserve(1 + room);
    ASSERT_EQ(stack.capacity(), 1 + room) << name;
    const Counted& bottom = stack.emplace(9);
    Watching<Category> range{&items, &stack, &bottom};
    Counted::reset();
    stack.push_range(range);
    EXPECT_FALSE(range.moved) << name << ": the array moved while the range was read";
    // Into room, the vector's own insertion takes forward iterators and moves nothing; a range
    // read once is read aside, and each of its items moves in once.
    if (room >= items.size()) {
        EXPECT_EQ(Counted::moves, singlePass ? 3 : 0) << name << ": moves into room";
    }
    std::vector<int> values;
    for (const Counted& item : stack.fromBottom())
        values.push_back(item.value);
    EXPECT_EQ(values, (std::vector<int>{9, 0, 1, 2})) << name;
}

TEST(PushRange, TheArrayStaysPutWhileTheRangeIsReadWhereverTheRoomRunsOut)
{
    // Room for all three, for all but the last, and for none.
    for (const std::size_t room : {3U, 2U, 0U}) {
        const std::string rooms = ", room for " + std::to_string(room);
        expectTheArrayToStayPutWhileTheRangeIsRead<std::forward_iterator_tag>(room,
                                                                              "forward" + rooms);
        expectTheArrayToStayPutWhileTheRangeIsRead<std::input_iterator_tag>(room,
                                                                            "single-pass" + rooms);
    }
}

// --- Ranges that see the stack they are pushed onto -------------------------------------------

// A word that knows whether the one it is copied from is alive, so that a read of a freed record,
// or past the array's end, shows with any compiler and without a sanitizer; its move may throw.
template <bool NothrowMove>
struct Word : Alive {
    std::string text;

    // The word of 40 letters, the number's in the alphabet: too long for the string's own room.
    explicit Word(int number) : text(40, static_cast<char>('a' + number)) {}
    Word(const Word&) = default;
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): a move that may throw, on purpose
    Word(Word&& other) noexcept(NothrowMove) : Alive(std::move(other)), text(std::move(other.text))
    {
    }
    Word& operator=(const Word&) = default;
    Word& operator=(Word&&) noexcept = default;
    ~Word() = default;
};
template <bool NothrowMove>
int numberOf(const Word<NothrowMove>& word)
{
    return word.text.front() - 'a';
}
int numberOf(int number)
{
    return number;
}

// The stack's items by index, from the bottom up to the size the stack has when the end is asked:
// a range of the user's own that depends on the stack itself, ended by a sentinel or, Common, by
// an iterator. It stops at 64 items, so that a stack that grows under it fails rather than hangs.
template <typename Item, bool Common>
struct UpToItsSize {
    struct End {};
    struct iterator {
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using reference = const Item&;
        using pointer = const Item*;

        const Stack<Item>* stack = nullptr;
        std::size_t at = 0;
        bool isEnd = false;

        reference operator*() const { return stack->fromBottom()[at]; }
        iterator& operator++()
        {
            ++at;
            return *this;
        }
        iterator operator++(int) // NOLINT(cert-dcl21-cpp): C++20's concepts ask it so
        {
            iterator before = *this;
            ++at;
            return before;
        }
        bool atEnd() const { return at >= stack->size() || at == 64; }
        friend bool operator==(const iterator& a, const iterator& b)
        {
            return a.isEnd || b.isEnd ? (a.isEnd ? b.atEnd() : a.atEnd()) : a.at == b.at;
        }
        friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }
        friend bool operator==(const iterator& it, End /*end*/) { return it.atEnd(); }
        friend bool operator!=(const iterator& it, End end) { return !(it == end); }
        friend bool operator==(End end, const iterator& it) { return it == end; }
        friend bool operator!=(End end, const iterator& it) { return !(it == end); }
    };
    const Stack<Item>* stack;
    iterator begin() const { return iterator{stack, 0, false}; }
    auto end() const
    {
        if constexpr (Common)
            return iterator{stack, 0, true};
        else
            return End{};
    }
};

// Three items, each made from the stack's size when it is read: a range of the user's own, read
// in a single pass.
template <typename Item>
struct ItsSizeThrice {
    struct iterator {
        using iterator_category = std::input_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using reference = Item;
        using pointer = void;

        const Stack<Item>* stack = nullptr;
        int at = 0;

        Item operator*() const { return Item(static_cast<int>(stack->size())); }
        iterator& operator++()
        {
            ++at;
            return *this;
        }
        iterator operator++(int) // NOLINT(cert-dcl21-cpp): C++20's concepts ask it so
        {
            iterator before = *this;
            ++at;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at == b.at; }
        friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }
    };
    const Stack<Item>* stack;
    iterator begin() const { return iterator{stack, 0}; }
    iterator end() const { return iterator{stack, 3}; }
};

// A range made over a stack, pushed onto that stack, and read into a vector over a copy of it:
// what the push must add, since a range pushes the items it held before the call.
template <typename Item>
struct SeeingCase {
    std::string name;
    std::function<void(Stack<Item>&)> push;
    std::function<std::vector<Item>(Stack<Item>&)> read;
};
template <typename Item, typename Make>
SeeingCase<Item> seeing(std::string name, Make make)
{
    return {std::move(name), [make](Stack<Item>& s) { s.push_range(make(s)); },
            [make](Stack<Item>& s) {
                std::vector<Item> items;
                for (auto&& item : make(s))
                    items.emplace_back(item);
                return items;
            }};
}

#ifdef STACK_TEST_RANGE_ADAPTORS
template <bool TopFirst, typename S>
auto viewOf(S& stack)
{
    if constexpr (TopFirst)
        return stack.fromTop();
    else
        return stack.fromBottom();
}

// The stack's own view wrapped in each adaptor that can take it.
template <typename Item, bool TopFirst>
void addAdaptorsOverItsView(std::vector<SeeingCase<Item>>& cases)
{
    using S = Stack<Item>;
    const std::string from = TopFirst ? ", from the top" : ", from the bottom";
    const auto notB = [](const Item& item) { return numberOf(item) != 1; };
    const auto notC = [](const Item& item) { return numberOf(item) != 2; };
    const auto copied = [](const Item& item) { return item; };
    cases.push_back(seeing<Item>(
        "filter" + from, [notB](S& s) { return viewOf<TopFirst>(s) | std::views::filter(notB); }));
    cases.push_back(seeing<Item>("filter, then transform" + from, [notB, copied](S& s) {
        return viewOf<TopFirst>(s) | std::views::filter(notB) | std::views::transform(copied);
    }));
    cases.push_back(seeing<Item>("transform" + from, [copied](S& s) {
        return viewOf<TopFirst>(s) | std::views::transform(copied);
    }));
    cases.push_back(seeing<Item>("take_while" + from, [notC](S& s) {
        return viewOf<TopFirst>(s) | std::views::take_while(notC);
    }));
    cases.push_back(seeing<Item>("drop_while" + from, [notC](S& s) {
        return viewOf<TopFirst>(s) | std::views::drop_while(notC);
    }));
    cases.push_back(seeing<Item>("take" + from,
                                 [](S& s) { return viewOf<TopFirst>(s) | std::views::take(2); }));
    cases.push_back(seeing<Item>("reverse" + from,
                                 [](S& s) { return viewOf<TopFirst>(s) | std::views::reverse; }));
    cases.push_back(seeing<Item>("subrange" + from, [](S& s) {
        const auto view = viewOf<TopFirst>(s);
        return std::ranges::subrange(view.begin(), view.end());
    }));
    // A ref_view refers to a view that lives on in the case, made anew for each stack.
    using View = decltype(viewOf<TopFirst>(std::declval<S&>()));
    cases.push_back(
        seeing<Item>("ref_view" + from, [held = std::make_shared<std::optional<View>>()](S& s) {
            held->emplace(viewOf<TopFirst>(s));
            return std::ranges::ref_view(**held);
        }));
}
#endif

template <typename Item>
std::vector<SeeingCase<Item>> rangesThatSeeTheStack()
{
    using S = Stack<Item>;
    std::vector<SeeingCase<Item>> cases{
        seeing<Item>("its items up to its size, to a sentinel",
                     [](S& s) { return UpToItsSize<Item, false>{&s}; }),
        seeing<Item>("its items up to its size, to an iterator",
                     [](S& s) { return UpToItsSize<Item, true>{&s}; }),
        seeing<Item>("items made from its size", [](S& s) { return ItsSizeThrice<Item>{&s}; })};
#ifdef STACK_TEST_RANGE_ADAPTORS
    addAdaptorsOverItsView<Item, false>(cases);
    addAdaptorsOverItsView<Item, true>(cases);
    cases.push_back(seeing<Item>("items made from its size, through transform", [](S& s) {
        return std::views::iota(0, 3) |
               std::views::transform([&s](int) { return Item(static_cast<int>(s.size())); });
    }));
#endif
    return cases;
}

// Each range pushed onto a full stack of 0, 1 and 2, one with room for part of what it pushes,
// and one with room for all: the stack then holds its items and those the range held before the
// call, whichever way they went in.
template <typename Item>
void expectRangesThatSeeTheStackToPushWhatTheyHeld(const char* items)
{
    for (const SeeingCase<Item>& testCase : rangesThatSeeTheStack<Item>()) {
        for (const std::size_t room : {0U, 1U, 8U}) {
            const std::string name =
                std::string(items) + ", " + testCase.name + ", room for " + std::to_string(room);
            Stack<Item> stack{Item(0), Item(1), Item(2)};
            stack.shrink_to_fit();
            stack.reserve(stack.size() + room);
            Stack<Item> before = stack;
            std::vector<int> expected;
            for (const Item& item : before.fromBottom())
                expected.push_back(numberOf(item));
            for (const Item& item : testCase.read(before))
                expected.push_back(numberOf(item));
            EXPECT_NO_THROW(testCase.push(stack)) << name;
            std::vector<int> pushed;
            for (const Item& item : stack.fromBottom())
                pushed.push_back(numberOf(item));
            EXPECT_EQ(pushed, expected) << name;
        }
    }
    EXPECT_TRUE(Alive::all().empty()) << items;
}

TEST(PushRange, ARangeThatSeesTheStackPushesTheItemsItHeldBeforeTheCall)
{
    expectRangesThatSeeTheStackToPushWhatTheyHeld<int>("ints");
    expectRangesThatSeeTheStackToPushWhatTheyHeld<Word<true>>("words whose move cannot throw");
    expectRangesThatSeeTheStackToPushWhatTheyHeld<Word<false>>("words whose move may throw");
}

TEST(PushRange, AnItemCopyThatThrowsPartWayLeavesTheStackAsItWas)
{
    const std::vector<FailingCopy> items{FailingCopy("x"), FailingCopy("y")};
    for (int depth = 0; depth < 5; ++depth) {
        Stack<FailingCopy> stack;
        std::vector<std::string> expected;
        for (int i = 0; i < depth; ++i) {
            expected.push_back(std::to_string(i));
            stack.push(FailingCopy(expected.back()));
        }
        // The first item goes in; the second's copy fails.
        FailingCopy::armAfter = 1;
        EXPECT_THROW(stack.push_range(items), std::runtime_error) << "depth " << depth;
        FailingCopy::armAfter = -1;
        EXPECT_EQ(textsOf(stack), expected) << "depth " << depth;
    }
}

// --- Constant evaluation ---------------------------------------------------------------------

// With copy elision off, g++ 12 fails to evaluate a stack's growth in a constant expression ("cast
// from 'void*' is not allowed", inside std::construct_at), so that build leaves these out.
#if defined(STACK_DETAIL_CONSTANT_EVALUATION) && !defined(STACK_TEST_NO_ELISION)
// Each uses members of the stack, its records and its views inside a constant expression.
constexpr int pushedAndPopped()
{
    Stack<int> stack{1, 2};
    stack.push(3);
    const int four = 4;
    stack.pushChained(four).pushChained(5).popChained(0);
    stack.emplace(6);
    stack.pop();
    const int popped = stack.popValue();
    const std::optional<int> tried = stack.tryPop();
    const int* top = stack.tryTop();
    return popped * 100 + tried.value_or(0) * 10 + (top != nullptr ? *top : 0) + stack.top() * 0;
}
static_assert(pushedAndPopped() == 4 * 100 + 3 * 10 + 2);

// A literal item whose copy may throw, as far as its declaration says: taking it out asks the
// count of exceptions in flight at run time, never in a constant expression.
struct MayThrowLiteral {
    int value;
    constexpr explicit MayThrowLiteral(int number) : value(number) {}
    // Not defaulted: a defaulted copy would be noexcept, which the case must not be.
    // NOLINTNEXTLINE(modernize-use-equals-default)
    constexpr MayThrowLiteral(const MayThrowLiteral& other) noexcept(false) : value(other.value) {}
    constexpr MayThrowLiteral& operator=(const MayThrowLiteral& other) noexcept(false) = default;
    constexpr ~MayThrowLiteral() = default;
};
constexpr int poppedMayThrow()
{
    Stack<MayThrowLiteral> stack{MayThrowLiteral(1), MayThrowLiteral(2)};
    const int popped = stack.popValue().value;
    const std::optional<MayThrowLiteral> tried = stack.tryPop();
    return popped * 10 + (tried ? tried->value : 0) + static_cast<int>(stack.size()) * 100;
}
static_assert(poppedMayThrow() == 21);

constexpr bool viewedComparedSwappedAndEmptied()
{
    Stack<int> stack{1, 2, 3};
    stack.push_range(stack.fromTop());
    const std::array<int, 2> more{7, 8};
    stack.push_range(more);
    int digits = 0;
    for (int item : stack.fromBottom())
        digits = digits * 10 + item;
    Stack<int> other(stack.fromTop().begin(), stack.fromTop().end());
    const Stack<int> same = stack;
    const bool ordered = other > stack && other != stack && stack == same;
    other.swap(stack);
    const bool swapped = other.fromTop()[0] == 8 && stack.top() == 1;
    stack.clear();
    return digits == 12332178 && ordered && swapped && stack.empty() && !stack.tryPop() &&
           qElem<int>(5).data == 5;
}
static_assert(viewedComparedSwappedAndEmptied());

// An allocator that constant evaluation can use, as it can std::allocator.
template <typename T>
struct PlainAllocator {
    using value_type = T;
    constexpr PlainAllocator() noexcept = default;
    template <typename U>
    constexpr PlainAllocator(const PlainAllocator<U>& /*other*/) noexcept
    {
    }
    constexpr T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    constexpr void deallocate(T* memory, std::size_t count) noexcept
    {
        std::allocator<T>().deallocate(memory, count);
    }
    friend constexpr bool operator==(PlainAllocator /*a*/, PlainAllocator /*b*/) noexcept
    {
        return true;
    }
};

constexpr int withAnAllocatorOfItsOwn()
{
    using Ints = std::vector<int, PlainAllocator<int>>;
    Stack<int, Ints> stack(Ints{1, 2}, PlainAllocator<int>());
    stack.push_range(stack.fromTop());
    Stack<int, Ints> copied(stack, PlainAllocator<long>());
    return copied.popValue() * 10 + static_cast<int>(copied.size());
}
static_assert(withAnAllocatorOfItsOwn() == 13);
#endif

// --- Stack against a model -------------------------------------------------------------------

TEST(Stack, LongRandomRunsMatchAVectorModel)
{
    // std::mt19937's output is fixed by the standard, so every platform replays the same run.
    std::mt19937 random(20261222U); // NOLINT(cert-msc32-c,cert-msc51-cpp): a replayable run
    Stack<std::string> stack;
    Strings model;
    int errorsSeen = 0;
    const auto errorIsRaised = [&](const std::function<void()>& operation) {
        try {
            operation();
        } catch (const EmptyKorrowException& error) {
            ++errorsSeen;
            return std::strcmp(error.what(), "The stack is empty.") == 0;
        }
        return false;
    };

    for (int step = 0; step < 200000; ++step) {
        const auto choice = random() % 28;
        // As many pushes as pops, so that the run keeps coming back to the empty stack.
        if (choice < 12) {
            // Lengths up to 40 put items both inside and beyond a short-string buffer.
            const auto length = random() % 41;
            const auto letter = static_cast<char>('a' + step % 26);
            std::string item(length, letter);
            model.push_back(item);
            switch (choice / 2) {
            case 0:
                stack.push(item);
                break;
            case 1:
                stack.push(std::move(item));
                break;
            case 2:
                stack.pushChained(item);
                break;
            case 3:
                stack.pushChained(std::move(item));
                break;
            case 4:
                stack.emplace(item);
                break;
            default:
                stack.emplace(length, letter);
                break;
            }
        } else if (choice < 24) {
            const auto kind = (choice - 12) / 3;
            if (model.empty()) {
                if (kind == 3)
                    ASSERT_EQ(stack.tryPop(), std::nullopt) << "step " << step;
                else
                    ASSERT_TRUE(errorIsRaised([&] {
                        if (kind == 0)
                            stack.pop();
                        else if (kind == 1)
                            stack.popChained("");
                        else
                            static_cast<void>(stack.popValue());
                    }));
            } else {
                if (kind == 0)
                    stack.pop();
                else if (kind == 1)
                    stack.popChained("x");
                else if (kind == 2)
                    ASSERT_EQ(stack.popValue(), model.back()) << "step " << step;
                else
                    ASSERT_EQ(stack.tryPop(), model.back()) << "step " << step;
                model.pop_back();
            }
        } else if (choice == 24) {
            if (model.empty())
                ASSERT_TRUE(errorIsRaised([&] { stack.top(); }));
            else
                ASSERT_EQ(stack.top(), model.back()) << "step " << step;
        } else if (choice == 25) {
            const std::string* top = std::as_const(stack).tryTop();
            ASSERT_EQ(top == nullptr, model.empty()) << "step " << step;
            if (top != nullptr) {
                ASSERT_EQ(*top, model.back()) << "step " << step;
            }
        } else if (choice == 26) {
            const Strings items(random() % 4, std::string(random() % 41, 'r'));
            stack.push_range(items);
            model.insert(model.end(), items.begin(), items.end());
        } else {
            const auto fromTop = stack.fromTop();
            ASSERT_TRUE(std::equal(fromTop.begin(), fromTop.end(), model.rbegin(), model.rend()))
                << "step " << step;
            const auto fromBottom = stack.fromBottom();
            ASSERT_TRUE(
                std::equal(fromBottom.begin(), fromBottom.end(), model.begin(), model.end()))
                << "step " << step;
            if (!model.empty()) {
                const auto at = random() % model.size();
                ASSERT_EQ(fromBottom[at], model[at]) << "step " << step;
                ASSERT_EQ(fromTop[at], model[model.size() - 1 - at]) << "step " << step;
            }
        }
        if (step % 5000 == 4999) {
            ASSERT_TRUE(stack == Stack<std::string>(model.begin(), model.end())) << "step " << step;
            stack.clear();
            model.clear();
        }
        ASSERT_EQ(stack.size(), model.size()) << "step " << step;
        ASSERT_EQ(stack.empty(), model.empty()) << "step " << step;
    }
    EXPECT_EQ(contentsOf(stack), model);
    EXPECT_GT(errorsSeen, 100) << "the run should reach the empty stack often";
}

} // namespace
