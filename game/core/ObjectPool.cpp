/*
 * Holds parked objects in two separate maps that last for the whole run, one keyed by type and one
 * by string. Type keys use Fifo, which reads from a moving head index, while string keys use a
 * plain vector as a stack. Set makes a key's pool on first use, and taking the last entry leaves
 * the empty pool behind, so HasPool stays true until Clear.
 */
#include "game/core/ObjectPool.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace {

using Handle = tw::Ref<tw::Object>;

// First in, first out, in one kept buffer: a deque would free and allocate blocks as sounds and
// effects cycle through it all match long.
class Fifo {
public:
    bool empty() const { return head_ == items_.size(); }
    size_t size() const { return items_.size() - head_; }
    Handle PopFront() {
        // Copied out first, because the clear() below destroys the slot.
        Handle h = items_[head_++];
        if (empty()) {
            // clear() keeps the buffer's capacity, so the next pushes need no allocation.
            items_.clear();
            head_ = 0;
        }
        return h;
    }
    void PushBack(Handle h) {
        // Full: the taken front makes room before the buffer grows.
        if (head_ > 0 && items_.size() == items_.capacity()) {
            // With 4 slots full and head_ at 3, the three taken handles go, the waiting one moves
            // to index 0 and the push fits without growing.
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        items_.push_back(h);
    }

private:
    std::vector<Handle> items_;
    size_t head_ = 0;
};

// Made empty on first use and kept for the run.
std::unordered_map<std::type_index, Fifo>& PoolingMap() {
    static std::unordered_map<std::type_index, Fifo> map;
    return map;
}

// std::less<> lets find() take a string_view directly, so a std::string is built only when Set
// adds a new key.
std::map<std::string, std::vector<Handle>, std::less<>>& PoolingMapStr() {
    static std::map<std::string, std::vector<Handle>, std::less<>> map;
    return map;
}

}  // namespace

tw::Object* ObjectPool::TakeOldest(std::type_index key, bool& had) {
    auto& map = PoolingMap();
    auto it = map.find(key);
    had = it != map.end() && !it->second.empty();
    if (!had) return nullptr;
    // The entry is used up even if its object is gone: `had` is then true, the result is null, and
    // later entries wait for the next call.
    return it->second.PopFront().Get();
}

tw::Object* ObjectPool::TakeNewest(std::string_view key, bool& had) {
    auto& map = PoolingMapStr();
    auto it = map.find(key);
    had = it != map.end() && !it->second.empty();
    if (!had) return nullptr;
    Handle h = it->second.back();
    it->second.pop_back();
    return h.Get();
}

void ObjectPool::Set(std::type_index key, tw::Object& value) {
    PoolingMap()[key].PushBack(Handle(value));
}

void ObjectPool::Set(std::string_view keyStr, tw::Object& value) {
    auto& map = PoolingMapStr();
    auto it = map.find(keyStr);
    if (it == map.end()) it = map.emplace(std::string(keyStr), std::vector<Handle>{}).first;
    it->second.emplace_back(value);
}

bool ObjectPool::HasPool(std::type_index key) {
    return PoolingMap().count(key) > 0;
}

bool ObjectPool::HasPool(std::string_view keyStr) {
    auto& map = PoolingMapStr();
    return map.find(keyStr) != map.end();
}

size_t ObjectPool::Count(std::type_index key) {
    auto& map = PoolingMap();
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.size();
}

size_t ObjectPool::Count(std::string_view keyStr) {
    auto& map = PoolingMapStr();
    auto it = map.find(keyStr);
    return it == map.end() ? 0 : it->second.size();
}

void ObjectPool::Clear() {
    PoolingMap().clear();
    PoolingMapStr().clear();
}
