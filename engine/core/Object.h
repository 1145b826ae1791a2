#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tw {

// Generational id: a slot in the registry and the generation that slot had when the object took it.
// A freed slot bumps its generation, so an old id never finds a newer occupant.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 is never issued: a default id is empty
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

class ObjectRegistry {
public:
    static ObjectId Add(Object* object);
    static void Remove(ObjectId id);
    static Object* Find(ObjectId id) {
        auto& e = Entries();
        if (id.slot >= e.size()) return nullptr;
        const Entry& entry = e[id.slot];
        return entry.generation == id.generation ? entry.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Entry>& Entries();
    static std::vector<uint32_t>& FreeSlots();
};

// Base of everything a Ref can point at (game objects and components).
class Object {
public:
    Object() : id_(ObjectRegistry::Add(this)) {}
    virtual ~Object() { ObjectRegistry::Remove(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetObjectId() const { return id_; }
    // Marked for destruction at the end of the frame (still usable until then).
    bool IsDestroyPending() const { return destroyPending_; }
    // Its teardown has begun: its OnDisable/OnDestroy are running or done and it is freed next.
    // Nothing on it wakes, starts a routine or changes parent any more.
    bool IsTearingDown() const { return tearingDown_; }

private:
    friend class Lifecycle;
    friend class DestroyQueue;
    ObjectId id_;
    bool destroyPending_ = false;
    bool tearingDown_ = false;
};

// A handle that reads empty once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : id_(target ? target->GetObjectId() : ObjectId{}) {}
    Ref(const T& target) : id_(target.GetObjectId()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Find(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace tw
