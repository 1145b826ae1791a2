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
    std::unordered_map<std::string, Template> templates_;
    std::vector<std::unique_ptr<GameObject>> detached_;
};

}  // namespace tw
