// A differential fuzz target: runs the operations its input names on three stacks, in lockstep
// with a model of each (a plain std::vector of the items' values, used as a stack), and after
// every step checks the stack against its model: the items both ways, size, top and the error
// on an empty stack. Items fail on a countdown the input sets, and so does the allocator, which
// propagates as the input's first byte says and is shared between stacks or not. After a failure
// each stack is checked against what its operation promises: as it was, or valid and then taken
// as it is. At the end no item and no allocation may be left.
#include "stack.hpp"

#include "../alive.hpp"
#include "../pool_allocator.hpp"
#include "../support.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <list>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Says what went wrong and ends the run, so that the fuzzer keeps the input that shows it.
[[noreturn]] void fail(const char* what)
{
    static_cast<void>(std::fprintf(stderr, "stack_fuzz: %s\n", what));
    std::abort();
}

void check(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

// The input, a byte at a time; past its end every byte is 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    bool done() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct ItemFailure {};

// An item whose copies, moves and assignments fail once a countdown reaches 0; the count of live
// items must come back to 0. It may own children, as a node of a tree does, which a depth-first
// walk pushes onto the stack that holds it; a copy or a move of an item already destroyed ends
// the run.
struct Item : Alive {
    int value;
    std::vector<Item> kids;
    static inline long live = 0;
    static inline int countdown = -1; // operations left before one fails; -1: none fails

    static void tick()
    {
        if (countdown == 0) {
            countdown = -1;
            throw ItemFailure();
        }
        if (countdown > 0)
            --countdown;
    }

    explicit Item(int number) : value(number) { ++live; }
    Item(int number, const std::vector<int>& children) : value(number)
    {
        kids.reserve(children.size());
        for (int child : children)
            kids.emplace_back(child);
        ++live;
    }
    Item(const Item& other) : Alive(other), value(other.value), kids(other.kids)
    {
        tick();
        ++live;
    }
    // A move that may throw, on purpose; it asks, as a copy does, whether its source is alive.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor,bugprone-exception-escape)
    Item(Item&& other) noexcept(false)
        // NOLINTNEXTLINE(cert-oop11-cpp,performance-move-constructor-init)
        : Alive(other), value(other.value), kids(std::move(other.kids))
    {
        tick();
        ++live;
    }
    // Safe for self-assignment: it copies an int and a vector.
    Item& operator=(const Item& other) // NOLINT(cert-oop54-cpp)
    {
        tick();
        value = other.value;
        kids = other.kids;
        return *this;
    }
    // NOLINTNEXTLINE(performance-noexcept-move-constructor,bugprone-exception-escape): on purpose
    Item& operator=(Item&& other) noexcept(false)
    {
        tick();
        value = other.value;
        kids = std::move(other.kids);
        return *this;
    }
    ~Item() { --live; }

    friend bool operator==(const Item& a, const Item& b) { return a.value == b.value; }
    friend bool operator<(const Item& a, const Item& b) { return a.value < b.value; }
};

int valueOf(const Item& item)
{
    return item.value;
}
int valueOf(int item)
{
    return item;
}

// A single-pass range over values: each read makes a new item.
// A range of the user's own around another's iterators, which nothing tells the stack it reads.
template <typename View>
struct Wrapped {
    View view;
    auto begin() const { return view.begin(); }
    auto end() const { return view.end(); }
};

// A filter over another range, written as std::views::filter is: each step asks the range it
// filters for its end anew, so that a stack whose view it filters must not change while it is
// read. It gives each item kept as a new one, its value's bits flipped as the input says (none
// flipped: a copy), read as forward iterators or in a single pass, as Category says; the items it
// gives may then be those it would not keep, as with a filter followed by a transform.
template <typename T, typename View, typename Category>
class Filtered {
public:
    class iterator {
    public:
        using iterator_category = Category;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = T;

        iterator() = default;
        iterator(const Filtered* range, decltype(std::declval<View>().begin()) at)
            : range_(range), at_(at)
        {
            skip();
        }
        T operator*() const { return T(valueOf(*at_) ^ range_->flip_); }
        iterator& operator++()
        {
            ++at_;
            skip();
            return *this;
        }
        // NOLINTNEXTLINE(cert-dcl21-cpp)
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }
        bool operator!=(const iterator& other) const { return !(*this == other); }

    private:
        void skip()
        {
            while (at_ != range_->view_.end() && !range_->keeps(valueOf(*at_)))
                ++at_;
        }
        const Filtered* range_ = nullptr;
        decltype(std::declval<View>().begin()) at_{};
    };

    Filtered(View view, unsigned mask, int flip) : view_(view), mask_(mask), flip_(flip) {}
    iterator begin() const { return iterator(this, view_.begin()); }
    iterator end() const { return iterator(this, view_.end()); }
    bool keeps(int value) const { return ((mask_ >> value) & 1U) != 0; }

private:
    View view_;
    unsigned mask_;
    int flip_;
};

template <typename T>
class SinglePass {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = T;

        iterator() = default;
        explicit iterator(const std::vector<int>* values) : values_(values) {}
        T operator*() const { return T((*values_)[at_]); }
        iterator& operator++()
        {
            ++at_;
            return *this;
        }
        // NOLINTNEXTLINE(cert-dcl21-cpp)
        iterator operator++(int)
        {
            iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator& other) const { return ended() == other.ended(); }
        bool operator!=(const iterator& other) const { return !(*this == other); }

    private:
        bool ended() const { return values_ == nullptr || at_ == values_->size(); }
        const std::vector<int>* values_ = nullptr;
        std::size_t at_ = 0;
    };

    explicit SinglePass(const std::vector<int>& values) : values_(&values) {}
    iterator begin() const { return iterator(values_); }
    iterator end() const { return iterator(); }

private:
    const std::vector<int>* values_;
};

// Items of T: Item, whose copies fail, or int, whose copies cannot, so that both ways of copy
// assignment are taken.
template <typename T, bool OnCopy, bool OnMove, bool OnSwap>
class Session {
public:
    using Allocator = PoolAllocator<T, OnCopy, OnMove, OnSwap>;
    using Items = std::vector<T, Allocator>;
    using FuzzStack = Stack<T, Items>;
    static constexpr std::size_t stacks = 3;

    explicit Session(Input& input) : input_(input)
    {
        // Each stack's pool: the first, or one of its own.
        for (std::size_t i = 0; i < stacks; ++i) {
            pool_[i] = (input_.byte() & 1U) != 0 ? pools_.data() : &pools_[i];
            stack_[i].emplace(Allocator(*pool_[i]));
        }
    }

    void run()
    {
        for (int steps = 0; steps < 200 && !input_.done(); ++steps) {
            const std::uint8_t op = input_.byte();
            const std::size_t a = input_.byte() % stacks;
            const std::size_t b = input_.byte() % stacks;
            watchedStep(op, a, b);
            for (std::size_t i = 0; i < stacks; ++i)
                compare(i);
        }
    }

    // In the checked mode, an iterator of each stack, made before a step, reads after it only
    // where the step left that stack's items as the model has them, and then reads what it would
    // have before. A stack made anew in place of one (op 14) ends its iterators with it.
    void watchedStep(std::uint8_t op, std::size_t a, std::size_t b)
    {
#if defined(STACK_CHECKED) && STACK_CHECKED
        using Bottom = decltype(std::declval<FuzzStack&>().fromBottom().begin());
        const std::array<std::vector<int>, stacks> before = model_;
        std::array<std::optional<Bottom>, stacks> first;
        for (std::size_t i = 0; i < stacks; ++i) {
            if (!before[i].empty() && !(op % 24 == 14 && i == a))
                first[i] = at(i).fromBottom().begin();
        }
        step(op, a, b);
        for (std::size_t i = 0; i < stacks; ++i) {
            if (!first[i])
                continue;
            bool reported = false;
            int read = 0;
            try {
                read = valueOf(**first[i]);
            } catch (const ViewMisuseException&) {
                reported = true;
            }
            check(reported || (model_[i] == before[i] && read == before[i].front()),
                  "an iterator read after its stack changed, unreported");
        }
#else
        step(op, a, b);
#endif
    }

    ~Session()
    {
        Item::countdown = -1;
        poolAllocationCountdown = -1;
        for (auto& stack : stack_)
            stack.reset();
        check(Item::live == 0, "items left alive");
        for (const Pool& pool : pools_)
            check(pool.live == 0, "allocations left");
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    int value()
    {
        return input_.byte() % 16;
    }

    // A stack's own view doubles it, and two stacks' views grow both as fast; past this many items
    // they are pushed no more, so that no input runs out of memory or time.
    bool tooLarge(std::size_t a, std::size_t b) const
    {
        return model_[a].size() + model_[b].size() > 1024;
    }

    std::vector<int> values()
    {
        std::vector<int> made(input_.byte() % 8);
        for (int& each : made)
            each = value();
        return made;
    }

    Items itemsOf(const std::vector<int>& made, std::size_t i)
    {
        Items items{Allocator(*pool_[i])};
        items.reserve(made.size());
        for (int each : made)
            items.emplace_back(each);
        return items;
    }

    FuzzStack& at(std::size_t i)
    {
        return *stack_[i];
    }

    // The stack's items, bottom first, read in place.
    std::vector<int> read(std::size_t i)
    {
        std::vector<int> seen;
        for (const T& item : at(i).fromBottom())
            seen.push_back(valueOf(item));
        return seen;
    }

    void compare(std::size_t i)
    {
        FuzzStack& stack = at(i);
        const std::vector<int>& model = model_[i];
        check(stack.get_allocator().pool == pool_[i], "the allocator is not the one it should be");
        check(stack.size() == model.size(), "size differs from the model");
        check(stack.empty() == model.empty(), "empty() differs from the model");
        check(read(i) == model, "items from the bottom differ from the model");
        std::size_t k = model.size();
        for (const T& item : stack.fromTop())
            check(k > 0 && valueOf(item) == model[--k], "items from the top differ from the model");
        if (model.empty()) {
            check(stack.tryTop() == nullptr, "tryTop of an empty stack");
            bool thrown = false;
            try {
                static_cast<void>(stack.top());
            } catch (const EmptyKorrowException& error) {
                thrown = std::string_view(error.what()) == "The stack is empty.";
            }
            check(thrown, "top of an empty stack did not throw the error");
        } else {
            check(valueOf(stack.top()) == model.back(), "top differs from the model");
            check(stack.tryTop() == &stack.top(), "tryTop is not top");
        }
    }

    // Runs OPERATION; if it fails, the stacks it names must be as they were (STRONG), or valid,
    // and are then taken as they are.
    template <typename Operation>
    void attempt(bool strong, std::size_t a, std::size_t b, Operation operation)
    {
        const std::vector<std::vector<int>> before(std::begin(model_), std::end(model_));
        try {
            operation();
        } catch (const ItemFailure&) {
            failed(strong, a, b, before);
        } catch (const std::bad_alloc&) {
            failed(strong, a, b, before);
        }
    }

    void failed(bool strong, std::size_t a, std::size_t b,
                const std::vector<std::vector<int>>& before)
    {
        Item::countdown = -1;
        poolAllocationCountdown = -1;
        for (std::size_t i = 0; i < stacks; ++i) {
            model_[i] = before[i];
            if (!strong && (i == a || i == b))
                model_[i] = read(i);
        }
    }

    // After a constructor failed: no stack was made, and one it moved from is valid.
    void noneMade(bool movedFrom, std::size_t b)
    {
        Item::countdown = -1;
        poolAllocationCountdown = -1;
        if (movedFrom)
            model_[b] = read(b);
    }

    void popFrom(std::size_t a, std::uint8_t how)
    {
        FuzzStack& stack = at(a);
        std::vector<int>& model = model_[a];
        if (model.empty()) {
            bool thrown = false;
            try {
                if (how == 0)
                    stack.pop();
                else if (how == 1)
                    static_cast<void>(stack.popValue());
                else
                    stack.popChained(T(0));
            } catch (const EmptyKorrowException& error) {
                thrown = std::string_view(error.what()) == "The stack is empty.";
            }
            check(thrown, "a pop of an empty stack did not throw the error");
            check(!stack.tryPop().has_value(), "tryPop of an empty stack gave an item");
            return;
        }
        if (how == 0) {
            stack.pop();
            model.pop_back();
        } else if (how == 1) {
            attempt(true, a, a, [&] {
                const T item = stack.popValue();
                check(valueOf(item) == model.back(), "popValue gave another item");
                model.pop_back();
            });
        } else {
            attempt(true, a, a, [&] {
                const std::optional<T> item = stack.tryPop();
                check(item && valueOf(*item) == model.back(), "tryPop gave another item");
                model.pop_back();
            });
        }
    }

    void step(std::uint8_t op, std::size_t a, std::size_t b)
    {
        FuzzStack& stack = at(a);
        std::vector<int>& model = model_[a];
        switch (op % 24) {
        case 0: {
            const T item(value());
            attempt(true, a, a, [&] {
                stack.push(item);
                model.push_back(valueOf(item));
            });
            break;
        }
        case 1: {
            const int number = value();
            attempt(true, a, a, [&] {
                stack.pushChained(T(number));
                model.push_back(number);
            });
            break;
        }
        case 2: {
            const int number = value();
            attempt(true, a, a, [&] {
                check(valueOf(stack.emplace(number)) == number, "emplace gave another item");
                model.push_back(number);
            });
            break;
        }
        case 3:
        case 4:
        case 5:
            popFrom(a, static_cast<std::uint8_t>(op % 24 - 3));
            break;
        case 6: {
            const std::vector<int> made = values();
            attempt(true, a, a, [&] {
                const Items items = itemsOf(made, a);
                stack.push_range(items);
                model.insert(model.end(), made.begin(), made.end());
            });
            break;
        }
        case 7: {
            const std::vector<int> made = values();
            const std::list<T> items(made.begin(), made.end());
            attempt(true, a, a, [&] {
                stack.push_range(items);
                model.insert(model.end(), made.begin(), made.end());
            });
            break;
        }
        case 8: {
            const std::vector<int> made = values();
            attempt(true, a, a, [&] {
                stack.push_range(SinglePass<T>(made));
                model.insert(model.end(), made.begin(), made.end());
            });
            break;
        }
        case 9: // a stack's own view, or another's
            if (tooLarge(a, b))
                break;
            attempt(true, a, a, [&] {
                std::vector<int> pushed = model_[b];
                stack.push_range(at(b).fromBottom());
                model.insert(model.end(), pushed.begin(), pushed.end());
            });
            break;
        case 10:
            if (tooLarge(a, b))
                break;
            attempt(true, a, a, [&] {
                std::vector<int> pushed(model_[b].rbegin(), model_[b].rend());
                stack.push_range(at(b).fromTop());
                model.insert(model.end(), pushed.begin(), pushed.end());
            });
            break;
        case 11: // copy assignment, self-assignment among them
            attempt(true, a, a, [&] {
                stack = at(b);
                model = model_[b];
                if (OnCopy)
                    pool_[a] = pool_[b];
            });
            break;
        case 12: // move assignment: all or nothing only where the array changes hands
            if (a != b) {
                const bool handsOver = OnMove || pool_[a] == pool_[b];
                attempt(handsOver, a, b, [&] {
                    stack = std::move(at(b));
                    model = model_[b];
                    model_[b] = read(b);
                    if (OnMove)
                        pool_[a] = pool_[b];
                });
            }
            break;
        case 13: // swap, where the allocators allow it
            if (OnSwap || pool_[a] == pool_[b]) {
                stack.swap(at(b));
                std::swap(model, model_[b]);
                if (OnSwap)
                    std::swap(pool_[a], pool_[b]);
            }
            break;
        case 14: { // a new stack in place of one: no stack is made if it fails
            const std::uint8_t how = input_.byte() % 5;
            const std::vector<int> made = values();
            const std::vector<int> copied = model_[b];
            try {
                std::optional<FuzzStack> built;
                Pool& pool = *pool_[a];
                if (how == 0)
                    built.emplace(at(b), Allocator(pool));
                else if (how == 1)
                    built.emplace(itemsOf(made, a), Allocator(pool));
                else if (how == 2)
                    built.emplace(made.begin(), made.end(), Allocator(pool));
                else if (how == 3)
                    built.emplace(at(b));
                else
                    built.emplace(std::move(at(b)), Allocator(pool));
                stack_[a].reset();
                stack_[a].emplace(std::move(*built));
                model = how == 1 || how == 2 ? made : copied;
                if (how == 3)
                    pool_[a] = pool_[b];
                if (how == 4 && a != b)
                    model_[b] = read(b);
            } catch (const ItemFailure&) {
                noneMade(how == 4, b);
            } catch (const std::bad_alloc&) {
                noneMade(how == 4, b);
            }
            break;
        }
        case 15:
            stack.clear();
            model.clear();
            break;
        case 16: {
            const std::size_t room = input_.byte() % 32;
            attempt(true, a, a, [&] { stack.reserve(room); });
            break;
        }
        case 17:
            attempt(true, a, a, [&] { stack.shrink_to_fit(); });
            break;
        case 18:
            check((stack == at(b)) == (model == model_[b]), "== differs from the model");
            check((stack != at(b)) == (model != model_[b]), "!= differs from the model");
            check((stack < at(b)) == (model < model_[b]), "< differs from the model");
            check((stack <= at(b)) == (model <= model_[b]), "<= differs from the model");
            break;
        case 19:
        case 20:
            Item::countdown = input_.byte() % 16;
            break;
        case 21:
        case 22:
            poolAllocationCountdown = input_.byte() % 8;
            break;
        default: // a stack's own view, or another's, wrapped, filtered, or references to its items
            if (op / 24 >= 8) {
                pushFamily(op / 24 == 8, a);
            } else if (tooLarge(a, b)) {
                break;
            } else if (op / 24 >= 6) {
                pushFiltered(op / 24 == 7, a, b);
            } else if (op / 24 % 2 == 0) {
                attempt(true, a, a, [&] {
                    std::vector<int> pushed = model_[b];
                    stack.push_range(Wrapped<decltype(at(b).fromBottom())>{at(b).fromBottom()});
                    model.insert(model.end(), pushed.begin(), pushed.end());
                });
            } else {
                const auto items = at(b).fromBottom();
                const std::vector<std::reference_wrapper<const T>> references(items.begin(),
                                                                              items.end());
                attempt(true, a, a, [&] {
                    std::vector<int> pushed = model_[b];
                    stack.push_range(references);
                    model.insert(model.end(), pushed.begin(), pushed.end());
                });
            }
            break;
        }
    }

    // Stack b's view, from the top or from the bottom, filtered by a mask of values from the
    // input, each value kept given with the bits the input says flipped, read as forward
    // iterators or in a single pass.
    void pushFiltered(bool topFirst, std::size_t a, std::size_t b)
    {
        const auto low = static_cast<unsigned>(input_.byte());
        const auto high = static_cast<unsigned>(input_.byte());
        const unsigned mask = low | (high << 8U);
        const std::uint8_t how = input_.byte();
        const bool singlePass = (how & 1U) != 0;
        const int flip = how >> 4U;
        std::vector<int> pushed;
        const std::vector<int>& items = model_[b];
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int item = items[topFirst ? items.size() - 1 - i : i];
            if (((mask >> item) & 1U) != 0)
                pushed.push_back(item ^ flip);
        }
        attempt(true, a, a, [&] {
            if (topFirst)
                pushFilteredView(a, at(b).fromTop(), mask, flip, singlePass);
            else
                pushFilteredView(a, at(b).fromBottom(), mask, flip, singlePass);
            model_[a].insert(model_[a].end(), pushed.begin(), pushed.end());
        });
    }
    template <typename View>
    void pushFilteredView(std::size_t a, View view, unsigned mask, int flip, bool singlePass)
    {
        if (singlePass)
            at(a).push_range(Filtered<T, View, std::input_iterator_tag>(view, mask, flip));
        else
            at(a).push_range(Filtered<T, View, std::forward_iterator_tag>(view, mask, flip));
    }

    // A depth-first walk: a parent pushed with children of its own, or the children of the item
    // on top pushed onto its stack, through its vector, a range of the user's own or a span; ints
    // have no children, and push the top through a span over it.
    void pushFamily(bool parent, std::size_t a)
    {
        FuzzStack& stack = at(a);
        std::vector<int>& model = model_[a];
        if (parent) {
            const int number = value();
            const std::vector<int> made = values();
            attempt(true, a, a, [&] {
                if constexpr (std::is_same_v<T, Item>)
                    stack.push(Item(number, made));
                else
                    stack.push(number);
                model.push_back(number);
            });
            return;
        }
        const std::uint8_t how = input_.byte() % 3;
        if (model.empty())
            return;
        const T& top = stack.top();
        std::vector<int> pushed;
        if constexpr (std::is_same_v<T, Item>) {
            for (const Item& kid : top.kids)
                pushed.push_back(kid.value);
        } else {
            pushed.push_back(top);
        }
        attempt(true, a, a, [&] {
            if constexpr (std::is_same_v<T, Item>) {
                if (how == 0)
                    stack.push_range(top.kids);
                else if (how == 1)
                    stack.push_range(Wrapped<const std::vector<Item>&>{top.kids});
                else
                    stack.push_range(ItemSpan<Item>{top.kids.data(), top.kids.size()});
            } else {
                stack.push_range(ItemSpan<int>{&top, 1});
            }
            model.insert(model.end(), pushed.begin(), pushed.end());
        });
    }

    Input& input_;
    std::array<Pool, stacks> pools_{};
    std::array<Pool*, stacks> pool_{};
    std::array<std::optional<FuzzStack>, stacks> stack_{};
    std::array<std::vector<int>, stacks> model_{};
};

template <typename T, bool OnCopy, bool OnMove, bool OnSwap>
void runSession(Input& input)
{
    Session<T, OnCopy, OnMove, OnSwap> session(input);
    session.run();
}

template <typename T>
void runWithAllocator(Input& input, std::uint8_t traits)
{
    switch (traits % 8) {
    case 0:
        runSession<T, false, false, false>(input);
        break;
    case 1:
        runSession<T, false, false, true>(input);
        break;
    case 2:
        runSession<T, false, true, false>(input);
        break;
    case 3:
        runSession<T, false, true, true>(input);
        break;
    case 4:
        runSession<T, true, false, false>(input);
        break;
    case 5:
        runSession<T, true, false, true>(input);
        break;
    case 6:
        runSession<T, true, true, false>(input);
        break;
    default:
        runSession<T, true, true, true>(input);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    // The first byte: the allocator's propagation traits, and the items.
    const std::uint8_t first = input.byte();
    if ((first & 8U) != 0)
        runWithAllocator<int>(input, first);
    else
        runWithAllocator<Item>(input, first);
    return 0;
}
