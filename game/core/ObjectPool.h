#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Object.h"
#include "game/core/TypeName.h"

// Parked objects for reuse, for the whole run. A type key hands objects back in the order they
// were returned; a string key hands back the most recently returned first.
//
// The pool neither activates nor deactivates anything and keeps only handles: an object that was
// destroyed while parked (a scene change) comes back as none, so the caller makes a new one, just
// as when the pool is empty. Taking from a key never used creates nothing.
class ObjectPool {
public:
    ObjectPool() = delete;

    // The oldest object parked under `keyType`, or none.
    template <class T>
    static T* Get(std::type_index keyType) {
        bool had = false;
        tw::Object* object = TakeOldest(keyType, had);
        return Checked<T>(object, had);
    }
    // The newest object parked under `keyStr`, or none.
    template <class T>
    static T* Get(std::string_view keyStr) {
        bool had = false;
        tw::Object* object = TakeNewest(keyStr, had);
        return Checked<T>(object, had);
    }

    static void Set(std::type_index key, tw::Object& value);
    static void Set(std::string_view keyStr, tw::Object& value);

    // Whether a pool was ever made for the key, and how many entries it holds (destroyed ones
    // included, since the pool never looks).
    static bool HasPool(std::type_index key);
    static bool HasPool(std::string_view keyStr);
    static size_t Count(std::type_index key);
    static size_t Count(std::string_view keyStr);

    // Forgets every key and what is parked there, as at the start of the run (tests begin so).
    static void Clear();

private:
    // `had` tells an entry was taken (it may have been destroyed meanwhile).
    static tw::Object* TakeOldest(std::type_index key, bool& had);
    static tw::Object* TakeNewest(std::string_view key, bool& had);

    template <class T>
    static T* Checked(tw::Object* object, bool had) {
        if (!had || !object) return nullptr;
        T* typed = dynamic_cast<T*>(object);
        // Parking one kind of object and asking for another is a bug in the caller.
        if (!typed)
            throw std::logic_error("ObjectPool: parked object is not a " + TypeName(typeid(T)));
        return typed;
    }
};
