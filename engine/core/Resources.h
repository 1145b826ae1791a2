#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace tw {

class GameObject;
class Transform;

// Builds a hierarchy under the given root: add children and components and set their settings.
// Nothing wakes until the whole hierarchy is built.
using TemplateBuilder = std::function<void(GameObject& root)>;

struct Template {
    std::string path;
    std::string name;  // last part of the path; instances are named after it
    TemplateBuilder build;
};

namespace Resources {
void Register(const std::string& path, TemplateBuilder builder);
// Empty when nothing is registered under that path.
const Template* Load(std::string_view path);
bool Unregister(std::string_view path);
}  // namespace Resources

// Root of the new instance in the active scene (world pose), or under `parent`.
GameObject& Instantiate(const Template& t, Vec2 position = {}, float rotation = 0,
                        Transform* parent = nullptr);
// Under `parent`, keeping the template's local pose.
GameObject& Instantiate(const Template& t, Transform* parent);

}  // namespace tw
