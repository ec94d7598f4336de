#include "stack.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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
        EmptyStackCase{{"popChained"}, [](Stack<std::string>& s) { s.popChained(""); }}),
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

// Counts the copies made of it; moves are free.
struct Counted {
    static inline int copies = 0;
    int value = 0;

    explicit Counted(int v) : value(v) {}
    Counted(const Counted& other) : value(other.value) { ++copies; }
    Counted(Counted&&) noexcept = default;
    Counted& operator=(const Counted&) = delete; // a push has no need to assign
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() = default;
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
                 0}),
    CaseName());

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

// Its copy throws while armed; its move never does, like most types' moves.
struct FailingCopy {
    static inline bool armed = false;
    std::string text;

    explicit FailingCopy(std::string t) : text(std::move(t)) {}
    FailingCopy(const FailingCopy& other) : text(other.text)
    {
        if (armed)
            throw std::runtime_error("copy failed");
    }
    FailingCopy(FailingCopy&&) noexcept = default;
    FailingCopy& operator=(const FailingCopy&) = default;
    FailingCopy& operator=(FailingCopy&&) noexcept = default;
    ~FailingCopy() = default;
};

std::vector<std::string> textsOf(const Stack<FailingCopy>& stack)
{
    std::vector<std::string> texts;
    for (const FailingCopy& item : contentsOf(stack))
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
        FailingCopy::armed = false;

        EXPECT_EQ(textsOf(stack), expected) << "depth " << depth;
    }
}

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
        const auto choice = random() % 20;
        // As many pushes as pops, so that the run keeps coming back to the empty stack.
        if (choice < 8) {
            // Lengths up to 40 put items both inside and beyond a short-string buffer.
            std::string item(random() % 41, static_cast<char>('a' + step % 26));
            model.push_back(item);
            if (choice < 2)
                stack.push(item);
            else if (choice < 4)
                stack.push(std::move(item));
            else if (choice < 6)
                stack.pushChained(item);
            else
                stack.pushChained(std::move(item));
        } else if (choice < 16) {
            const bool chained = choice >= 12;
            if (model.empty()) {
                ASSERT_TRUE(
                    errorIsRaised([&] { chained ? void(stack.popChained("")) : stack.pop(); }));
            } else {
                chained ? void(stack.popChained("x")) : stack.pop();
                model.pop_back();
            }
        } else {
            if (model.empty())
                ASSERT_TRUE(errorIsRaised([&] { stack.top(); }));
            else
                ASSERT_EQ(stack.top(), model.back()) << "step " << step;
        }
        ASSERT_EQ(stack.size(), model.size()) << "step " << step;
        ASSERT_EQ(stack.empty(), model.empty()) << "step " << step;
    }
    EXPECT_EQ(contentsOf(stack), model);
    EXPECT_GT(errorsSeen, 100) << "the run should reach the empty stack often";
}

} // namespace
