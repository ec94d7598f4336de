// An object that knows whether the one it is copied or moved from is still alive, for items that
// own what a range may read: a copy of one already destroyed shows as an error, whatever the
// memory then holds, with any compiler and without a sanitizer.
#pragma once

#include <cstdlib>
#include <set>
#include <stdexcept>

class Alive {
public:
    // Every object alive now, by address.
    static std::set<const Alive*>& all()
    {
        static std::set<const Alive*> objects;
        return objects;
    }

    Alive() noexcept { enter(); }
    Alive(const Alive& other)
    {
        if (!isAlive(other))
            throw std::logic_error("an object was read after it was destroyed");
        enter();
    }
    // A move makes an object of its own, and reads nothing of the one it comes from.
    Alive(Alive&& /*other*/) noexcept { enter(); }
    Alive& operator=(const Alive&) = default;
    Alive& operator=(Alive&&) = default;
    ~Alive() { all().erase(this); }

private:
    static bool isAlive(const Alive& other) noexcept { return all().find(&other) != all().end(); }
    // A test that runs out of memory for the book ends here.
    void enter() noexcept
    {
        try {
            all().insert(this);
        } catch (...) {
            std::abort();
        }
    }
};
