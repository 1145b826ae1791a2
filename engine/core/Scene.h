#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Replaces the contents of `out`: a kept list stays allocation-free.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class SceneSet;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    bool building_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// Progress of a background scene load. It stays at 0.9 until activation is allowed. A load of a
// scene that is not registered ends done and failed, with an error in the log.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
};

namespace SceneManager {
void Register(const std::string& name, SceneBuilder builder);
bool IsRegistered(const std::string& name);
// Takes effect at the end of the frame.
void LoadScene(const std::string& name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
Scene& GetActiveScene();
Scene& PersistentScene();
// Fires after a scene has been built, awakened and enabled. Returns a token for removal.
int AddSceneLoaded(std::function<void(Scene&)> listener);
void RemoveSceneLoaded(int token);
}  // namespace SceneManager

// Visits the persistent scene's roots, then the active scene's; stop by returning false.
void ForEachLoadedRoot(const std::function<bool(GameObject&)>& visit);

}  // namespace tw
