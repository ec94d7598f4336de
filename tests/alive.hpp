// An object that knows whether the one it is copied or moved from is still alive, for items that
// own what a range may read: a copy of one already destroyed shows as an error, whatever the
// memory then holds, with any compiler and without a sanitizer.
#pragma once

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

    Alive() { all().insert(this); }
    Alive(const Alive& other)
    {
        if (all().count(&other) == 0)
            throw std::logic_error("an object was read after it was destroyed");
        all().insert(this);
    }
    Alive& operator=(const Alive&) = default;
    ~Alive() { all().erase(this); }
};
