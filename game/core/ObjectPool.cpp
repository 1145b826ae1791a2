#include "game/core/ObjectPool.h"

#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

using Handle = tw::Ref<tw::Object>;

// Made empty on first use and kept for the run.
std::unordered_map<std::type_index, std::deque<Handle>>& PoolingMap() {
    static std::unordered_map<std::type_index, std::deque<Handle>> map;
    return map;
}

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
    Handle h = it->second.front();
    it->second.pop_front();
    return h.Get();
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
    PoolingMap()[key].emplace_back(value);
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
