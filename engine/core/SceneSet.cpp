/*
 * Owns two scenes, a persistent one and the active one, and replaces the active one when
 * ProcessChange finds a request. A change runs in a fixed order: tear down the old scene, process
 * the destroy queue, run the builder, awake the new roots, enable them, then tell the systems and
 * the listeners. Async requests are only queued, so asking for a scene from inside another doesn't
 * pull it away under the running code. The free functions at the end forward to the engine's one
 * SceneSet.
 */
#include "engine/core/SceneSet.h"

#include <algorithm>

#include "engine/core/DestroyQueue.h"
#include "engine/core/EngineParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SystemSet.h"

namespace tw {

SceneSet::SceneSet(Lifecycle& lifecycle, DestroyQueue& destroys, SystemSet& systems)
    : lifecycle_(lifecycle), destroys_(destroys), systems_(systems) {
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->handle_ = nextHandle_++;
    persistent_->loaded_ = true;
    // An empty scene stands in before the first load, because active_ is dereferenced without a
    // null check.
    active_ = std::make_unique<Scene>();
    active_->name_ = "Untitled";
    active_->handle_ = nextHandle_++;
    active_->loaded_ = true;
}

SceneSet::~SceneSet() = default;

void SceneSet::Register(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    builders_[name] = std::move(builder);
}

bool SceneSet::IsRegistered(const std::string& name) const {
    return builders_.count(name) > 0;
}

std::shared_ptr<AsyncOperation> SceneSet::RequestLoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // The queue and the caller share the operation, so the load goes ahead even if the caller
    // drops its pointer. An unknown name isn't noticed until ProcessChange.
    asyncLoads_.push_back({name, op});
    return op;
}

int SceneSet::AddLoadedListener(std::function<void(Scene&)> listener) {
    // Listeners are removed by token because std::function objects can't be compared with each
    // other.
    int token = nextListenerToken_++;
    loadedListeners_.emplace_back(token, std::move(listener));
    return token;
}

void SceneSet::RemoveLoadedListener(int token) {
    auto& l = loadedListeners_;
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& p) { return p.first == token; }), l.end());
}

void SceneSet::UnloadAll() {
    Unload(*active_);
    Unload(*persistent_);
}

void SceneSet::Unload(Scene& s) {
    // The systems hear of the unload while the scene's objects still exist.
    systems_.SceneUnloading(s);
    // Hooks may create objects in the dying scene; they are torn down and freed in the next round,
    // so every component gets its OnDisable/OnDestroy and no routine outlives its owner.
    while (!s.roots_.empty()) {
        std::vector<std::unique_ptr<GameObject>> roots;
        roots.swap(s.roots_);
        // Every root in the batch is marked before the first teardown, so a hook on one can
        // already tell that the others are going.
        for (auto& r : roots)
            lifecycle_.MarkTearingDown(*r);
        // The last root is torn down first, the reverse of their order in the list.
        for (size_t i = roots.size(); i-- > 0;)
            lifecycle_.TearDown(*roots[i]);
        // Objects are freed only after the whole batch has been torn down, so a hook doesn't run
        // against a sibling root already freed by this loop.
        roots.clear();
    }
    s.loaded_ = false;
}

Scene& SceneSet::Build(const std::string& name) {
    auto it = builders_.find(name);
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->handle_ = nextHandle_++;
    scene->building_ = true;
    scene->loaded_ = true;
    // This frees the previous Scene object, so references to it end here. ProcessChange has
    // emptied its roots through Unload by then.
    active_ = std::move(scene);
    building_ = active_.get();
    if (it != builders_.end()) {
        // Runs a copy, since a builder that registers its own name again would otherwise replace
        // the function being executed.
        SceneBuilder builder = it->second;
        builder(*active_);
    }
    building_ = nullptr;
    active_->building_ = false;
    // Refs rather than pointers, because a hook may destroy a root that is still to be visited; it
    // then reads empty and is skipped.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots_)
        roots.emplace_back(*r);
    // Two separate passes: the surviving roots have all been through AwakePass before the first
    // EnablePass, so enabling code can count on its neighbours being awake.
    for (auto& r : roots)
        if (r) lifecycle_.AwakePass(*r);
    for (auto& r : roots)
        if (r) lifecycle_.EnablePass(*r);
    return *active_;
}

void SceneSet::ProcessChange() {
    std::string target;
    std::shared_ptr<AsyncOperation> op;
    // The swap also empties pending_, so a load requested while this change runs is kept for the
    // next call.
    if (!pending_.empty()) target.swap(pending_);
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        if (it->op->progress < 0.9f) it->op->progress = 0.9f;
        // One scene is loaded per call, and a direct request goes before the async ones, which
        // stay queued. With async loads A and B both allowed to activate, A loads now and B on the
        // next call.
        if (target.empty() && it->op->allowSceneActivation) {
            target = it->name;
            op = it->op;
            it = asyncLoads_.erase(it);
            break;
        }
        ++it;
    }
    if (target.empty()) return;
    // Checked before anything is unloaded, so a wrong name leaves the current scene running.
    if (!builders_.count(target)) {
        Log::Error("Scene '" + target + "' is not registered");
        if (op) {
            // Its entry is gone: finish it, or whoever waits on it waits forever.
            op->isDone = true;
            op->failed = true;
        }
        return;
    }
    Unload(*active_);
    // Routines and lists of the old scene go with their owners.
    destroys_.Process();
    Scene& s = Build(target);
    // The operation is completed before the listeners run, so they already see it as done.
    if (op) {
        op->progress = 1;
        op->isDone = true;
    }
    Log::Info("Scene loaded: " + s.name());
    systems_.SceneLoaded(s);
    // Calls go through a copy because a listener may add or remove listeners. One removed during
    // this round is still called, and one added waits for the next load.
    auto listeners = loadedListeners_;
    for (auto& [token, fn] : listeners) {
        (void)token;
        fn(s);
    }
}

void SceneSet::MakePersistent(GameObject& root) {
    // Only a root outside the persistent scene can move; a child, an object without a scene or one
    // being torn down is left as it is.
    if (root.parent_ || !root.scene_ || root.scene_ == persistent_.get() || root.IsTearingDown())
        return;
    // Ownership leaves the old scene before the persistent one takes it, so the object never has
    // two owners.
    std::unique_ptr<GameObject> moved = root.TakeFromOwner();
    if (!moved) return;
    moved->SetSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(std::move(moved));
}

// ---------------------------------------------------------------------------------------------
// The public face

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    GetRootGameObjects(out);
    return out;
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    out.clear();
    out.reserve(roots_.size());
    for (auto& r : roots_)
        out.push_back(r.get());
}

namespace SceneManager {
void Register(const std::string& name, SceneBuilder builder) {
    EngineParts::scenes().Register(name, std::move(builder));
}
bool IsRegistered(const std::string& name) {
    return EngineParts::scenes().IsRegistered(name);
}
void LoadScene(const std::string& name) {
    EngineParts::scenes().RequestLoad(name);
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    return EngineParts::scenes().RequestLoadAsync(name);
}
Scene& GetActiveScene() {
    return EngineParts::scenes().active();
}
Scene& PersistentScene() {
    return EngineParts::scenes().persistent();
}
int AddSceneLoaded(std::function<void(Scene&)> listener) {
    return EngineParts::scenes().AddLoadedListener(std::move(listener));
}
void RemoveSceneLoaded(int token) {
    EngineParts::scenes().RemoveLoadedListener(token);
}
}  // namespace SceneManager

void ForEachLoadedRoot(const std::function<bool(GameObject&)>& visit) {
    SceneSet& scenes = EngineParts::scenes();
    for (Scene* s : {&scenes.persistent(), &scenes.active()}) {
        // A stable copy (a visit may add roots), in a kept buffer: this runs several times a frame.
        auto roots = scenes.rootScratch().Take();
        s->GetRootGameObjects(*roots);
        // A false return ends the outer loop too, so stopping in the persistent scene also skips
        // the active one.
        for (GameObject* r : *roots)
            if (!visit(*r)) return;
    }
}

void DontDestroyOnLoad(GameObject& root) {
    EngineParts::scenes().MakePersistent(root);
}

}  // namespace tw
