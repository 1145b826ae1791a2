#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Resources.h"

namespace tw {

class GameObject;
class Transform;

// Templates by path, and the roots of instances still being built (they belong to no scene until
// their builder is done, so nothing in them wakes early).
class TemplateRegistry {
public:
    TemplateRegistry();
    ~TemplateRegistry();
    TemplateRegistry(const TemplateRegistry&) = delete;
    TemplateRegistry& operator=(const TemplateRegistry&) = delete;

    void Register(const std::string& path, TemplateBuilder builder);
    const Template* Find(std::string_view path) const;
    bool Unregister(std::string_view path);

    // See the free Instantiate functions.
    GameObject& Instantiate(const Template& t, Vec2 position, float rotation, Transform* parent);
    GameObject& Instantiate(const Template& t, Transform* parent);

    std::vector<std::unique_ptr<GameObject>>& detachedRoots() { return detached_; }

private:
    // Looked up by string_view without making a string: a weapon given mid-match finds its
    // template without allocating.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Template, PathHash, std::equal_to<>> templates_;
    std::vector<std::unique_ptr<GameObject>> detached_;
};

}  // namespace tw
