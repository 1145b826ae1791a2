/*
 * Keeps templates in a map by path and turns them into live objects. Both Instantiate forms copy
 * the template, create a detached root, run the builder on it and only then attach it, so the
 * finished object wakes as a whole. The Resources functions and the free Instantiate functions
 * forward to the one registry held by EngineParts.
 */
#include "engine/core/TemplateRegistry.h"

#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace tw {

TemplateRegistry::TemplateRegistry() = default;
TemplateRegistry::~TemplateRegistry() = default;

void TemplateRegistry::Register(const std::string& path, TemplateBuilder builder) {
    auto slash = path.find_last_of('/');
    // The name is what follows the last slash: "fx/Spark" gives "Spark", and a path without a
    // slash is used whole.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    templates_[path] = Template{path, std::move(name), std::move(builder)};
}

// The pointer leads into the map: it survives other registrations, but not Unregister of its path.
const Template* TemplateRegistry::Find(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

bool TemplateRegistry::Unregister(std::string_view path) {
    return templates_.erase(std::string(path)) > 0;
}

namespace Resources {
void Register(const std::string& path, TemplateBuilder builder) {
    EngineParts::templates().Register(path, std::move(builder));
}
const Template* Load(std::string_view path) {
    return EngineParts::templates().Find(path);
}
bool Unregister(std::string_view path) {
    return EngineParts::templates().Unregister(path);
}
}  // namespace Resources

GameObject& TemplateRegistry::Instantiate(const Template& t, Vec2 position, float rotation,
                                          Transform* parent) {
    // Built detached (no scene) so nothing wakes while the builder sets settings; attached and
    // woken afterwards. A copy: the builder may register templates and invalidate `t`.
    Template copy = t;
    GameObject& root = GameObject::CreateDetached(copy.name);
    if (copy.build) copy.build(root);
    root.transform().SetLocalPosition(position);
    root.transform().SetLocalRotation(rotation);
    if (parent) {
        // The requested pose is a world pose.
        GameObject::AttachDetached(root, parent, false);
        // These need the parent link to convert world to local, and must come before Wake so hooks
        // see the final pose.
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
        EngineParts::lifecycle().Wake(root);
    } else {
        GameObject::AttachDetached(root, nullptr);
    }
    return root;
}

// Keeps whatever local pose the builder gave the root.
GameObject& TemplateRegistry::Instantiate(const Template& t, Transform* parent) {
    Template copy = t;
    GameObject& root = GameObject::CreateDetached(copy.name);
    if (copy.build) copy.build(root);
    GameObject::AttachDetached(root, parent);
    return root;
}

GameObject& Instantiate(const Template& t, Vec2 position, float rotation, Transform* parent) {
    return EngineParts::templates().Instantiate(t, position, rotation, parent);
}

GameObject& Instantiate(const Template& t, Transform* parent) {
    return EngineParts::templates().Instantiate(t, parent);
}

}  // namespace tw
