#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/ScratchBuffers.h"

namespace tw {

class DestroyQueue;
class GameObject;
class Lifecycle;
class SystemSet;

// The loaded scenes (the persistent one and the active one), the registered scene builders and
// the scene change asked for this frame.
class SceneSet {
public:
    SceneSet(Lifecycle& lifecycle, DestroyQueue& destroys, SystemSet& systems);
    ~SceneSet();
    SceneSet(const SceneSet&) = delete;
    SceneSet& operator=(const SceneSet&) = delete;

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }
    // Where a new root object goes: the scene being built, else the active one.
    Scene& TargetForCreate() { return building_ ? *building_ : *active_; }

    void Register(const std::string& name, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const;
    void RequestLoad(const std::string& name) { pending_ = name; }
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
    int AddLoadedListener(std::function<void(Scene&)> listener);
    void RemoveLoadedListener(int token);

    void MakePersistent(GameObject& root);
    // Phase 9: a requested scene change, if any, takes effect.
    void ProcessChange();
    // Both scenes torn down with their hooks (the engine is going).
    void UnloadAll();
    // The stable root lists of ForEachLoadedRoot.
    ScratchBuffers<GameObject*>& rootScratch() { return rootScratch_; }

private:
    void Unload(Scene& s);
    Scene& Build(const std::string& name);

    Lifecycle& lifecycle_;
    DestroyQueue& destroys_;
    SystemSet& systems_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    int nextHandle_ = 1;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::string pending_;
    struct AsyncLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<AsyncLoad> asyncLoads_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> loadedListeners_;
    int nextListenerToken_ = 1;
    ScratchBuffers<GameObject*> rootScratch_;
};

}  // namespace tw
