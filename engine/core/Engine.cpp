#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRecord.h"
#include "engine/core/Time.h"
#include "engine/core/TweenState.h"

namespace tw {

Engine* Engine::current_ = nullptr;

namespace {
constexpr int kListUpdate = 0, kListFixed = 1, kListLate = 2;
constexpr uint32_t kListBits[3] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (current_) throw std::logic_error("only one Engine may run at a time");
    current_ = this;
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->handle_ = nextSceneHandle_++;
    persistent_->loaded_ = true;
    active_ = std::make_unique<Scene>();
    active_->name_ = "Untitled";
    active_->handle_ = nextSceneHandle_++;
    active_->loaded_ = true;
    time_.lastClock = clock_->NowSeconds();
}

Engine::~Engine() {
    // Tear the scenes down with their hooks so components release what they hold elsewhere.
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    for (auto& r : routines_)
        for (auto it = r->stack.rbegin(); it != r->stack.rend(); ++it)
            it->destroy();
    routines_.clear();
    tweens_.clear();
    systems_.clear();
    current_ = nullptr;
}

Engine& Engine::Get() {
    if (!current_) throw std::logic_error("no Engine is running");
    return *current_;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Frame() {
    AdvanceTime();
    // 1. Platform events: backends post input and lifecycle events, then this frame's input is
    // settled; work posted from other threads runs last.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->BeginFrame();
    {
        auto& in = input_;
        in.down.fill(false);
        in.up.fill(false);
        for (auto [key, isDown] : in.pendingKeys) {
            auto k = static_cast<size_t>(key);
            if (isDown && !in.held[k]) in.down[k] = true;
            if (!isDown && in.held[k]) in.up[k] = true;
            in.held[k] = isDown;
        }
        in.pendingKeys.clear();
        in.pointers.swap(in.pendingPointers);
        in.pendingPointers.clear();
        for (auto& p : in.pointers)
            in.mouse = p.position;
    }
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->AfterInput();
    mainThread_.Drain();
    // 2. Start.
    RunStarts();
    // 3. Fixed steps with physics.
    RunFixedSteps();
    // 4. Update.
    RunList(kListUpdate);
    // 5. Routines.
    ResumeRoutines();
    // 6. Tweens.
    AdvanceTweens();
    // 7. LateUpdate.
    RunList(kListLate);
    // 8. Render.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Render();
    // 9. End of frame.
    CountDownDelayedDestroys();
    ProcessDestroys();
    ProcessSceneChange();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->EndFrame();
}

void Engine::AdvanceTime() {
    clock_->BeginFrame();
    double now = clock_->NowSeconds();
    double real = now - time_.lastClock;
    time_.lastClock = now;
    if (real < 0) real = 0;
    if (real > Time::kMaxFrameTime) real = Time::kMaxFrameTime;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.deltaTime = static_cast<float>(real * time_.timeScale);
    time_.unscaledTime += real;
    time_.time += real * time_.timeScale;
    ++time_.frameCount;
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunFixedSteps() {
    if (time_.timeScale <= 0) return;
    time_.accumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // No more steps than a capped frame can hold, so a slow frame cannot snowball.
    const int maxSteps = static_cast<int>(std::ceil(Time::kMaxFrameTime / step - kTimeEpsilon));
    int steps = 0;
    const float savedDelta = time_.deltaTime;
    while (time_.accumulator + kTimeEpsilon >= step && steps < maxSteps) {
        time_.accumulator -= step;
        if (time_.accumulator < 0) time_.accumulator = 0;
        ++steps;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        RunList(kListFixed);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = savedDelta;
    }
    if (steps == maxSteps && time_.accumulator > step) time_.accumulator = 0;
}

void Engine::RunList(int list) {
    auto& l = lists_[list];
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (!c) continue;
        switch (list) {
            case kListUpdate:
                c->Update();
                break;
            case kListFixed:
                c->FixedUpdate();
                break;
            default:
                c->LateUpdate();
                break;
        }
    }
    CompactLists();
}

void Engine::CompactLists() {
    for (int list = 0; list < 3; ++list) {
        if (!listDirty_[list]) continue;
        auto& l = lists_[list];
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[w] = l[r];
            l[w]->listIndex_[list] = static_cast<int>(w);
            ++w;
        }
        l.resize(w);
        listDirty_[list] = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::Register(Component& c) {
    for (int list = 0; list < 3; ++list) {
        if (!(c.hooks_ & kListBits[list]) || c.listIndex_[list] >= 0) continue;
        c.listIndex_[list] = static_cast<int>(lists_[list].size());
        lists_[list].push_back(&c);
    }
    if ((c.hooks_ & kHookStart) && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

void Engine::Unregister(Component& c) {
    for (int list = 0; list < 3; ++list) {
        int idx = c.listIndex_[list];
        if (idx < 0) continue;
        lists_[list][static_cast<size_t>(idx)] = nullptr;
        c.listIndex_[list] = -1;
        listDirty_[list] = true;
    }
}

void Engine::ComponentAwake(Component& c) {
    if (c.awoken_ || c.IsTearingDown()) return;
    c.awoken_ = true;
    c.Awake();
}

void Engine::ComponentEnable(Component& c) {
    if (c.live_ || !c.enabled_ || c.IsDestroyPending() || c.IsTearingDown()) return;
    if (!c.gameObject_->activeInHierarchy_) return;
    c.live_ = true;
    Register(c);
    c.OnEnable();
}

void Engine::ComponentDisable(Component& c, bool stopRoutines) {
    if (stopRoutines) StopRoutinesOf(c);
    if (!c.live_) return;
    c.live_ = false;
    Unregister(c);
    c.OnDisable();
}

void Engine::AwakePass(GameObject& g) {
    if (!g.activeInHierarchy_) return;
    // Index loops: a hook may add components or children; new ones are visited too.
    for (size_t i = 0; i < g.components_.size(); ++i)
        ComponentAwake(*g.components_[i]);
    for (size_t i = 0; i < g.children_.size(); ++i)
        AwakePass(*g.children_[i]);
}

void Engine::EnablePass(GameObject& g) {
    if (!g.activeInHierarchy_) return;
    for (size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.awoken_) ComponentEnable(c);
    }
    for (size_t i = 0; i < g.children_.size(); ++i)
        EnablePass(*g.children_[i]);
}

void Engine::Wake(GameObject& root) {
    if (!root.IsLive()) return;
    Ref<GameObject> keep(root);
    AwakePass(root);
    if (keep) EnablePass(root);
}

void Engine::DisableSubtree(GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i)
        ComponentDisable(*g.components_[i], true);
    for (size_t i = 0; i < g.children_.size(); ++i)
        DisableSubtree(*g.children_[i]);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::CountDownDelayedDestroys() {
    // Scaled time, once per frame: due ones join the queue.
    if (delayedDestroys_.empty()) return;
    std::vector<PendingDestroy> keep;
    for (auto& d : delayedDestroys_) {
        d.remaining -= time_.deltaTime;
        if (!d.target) continue;
        if (d.remaining <= kTimeEpsilon) {
            d.target->destroyPending_ = true;
            destroyQueue_.push_back(d.target);
        } else {
            keep.push_back(d);
        }
    }
    delayedDestroys_.swap(keep);
}

void Engine::ProcessDestroys() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                DestroyNow(*g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(*c);
            }
        }
    }
}

void Engine::MarkTearingDown(GameObject& g) {
    g.destroyPending_ = g.tearingDown_ = true;
    for (auto& c : g.components_)
        c->destroyPending_ = c->tearingDown_ = true;
    for (auto& ch : g.children_)
        MarkTearingDown(*ch);
}

void Engine::Forget(Component& c) {
    Unregister(c);
    StopRoutinesOf(c);
}

void Engine::TearDown(GameObject& g) {
    // Children first, as the object model promises.
    for (size_t i = g.children_.size(); i-- > 0;)
        TearDown(*g.children_[i]);
    for (size_t i = g.components_.size(); i-- > 0;) {
        Component& c = *g.components_[i];
        ComponentDisable(c, true);
        if (c.awoken_) {
            c.awoken_ = false;
            c.OnDestroy();
        }
    }
}

void Engine::DestroyNow(GameObject& g) {
    Ref<GameObject> ref(g);
    MarkTearingDown(g);
    TearDown(g);
    if (!ref) return;
    // Free the object: taken from its owner, it goes with its subtree.
    g.TakeFromOwner().reset();
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject& g = *c.gameObject_;
    if (&c == g.transform_) return;  // the transform goes with its object only
    c.destroyPending_ = c.tearingDown_ = true;
    ComponentDisable(c, true);
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it != g.components_.end()) g.components_.erase(it);
}

void Engine::DestroyObject(Object& target, float delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(target), static_cast<double>(delay)});
        return;
    }
    if (target.destroyPending_) return;
    target.destroyPending_ = true;
    destroyQueue_.emplace_back(target);
}

void Destroy(Object& target, float delay) {
    Engine::Get().DestroyObject(target, delay);
}

void Destroy(const Ref<GameObject>& target, float delay) {
    if (GameObject* g = target.Get()) Destroy(*g, delay);
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene* Engine::TargetSceneForCreate() {
    return building_ ? building_ : active_.get();
}

void Engine::UnloadScene(Scene& s) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSceneUnloading(s);
    // Hooks may create objects in the dying scene; they are torn down and freed in the next round,
    // so every component gets its OnDisable/OnDestroy and no routine outlives its owner.
    while (!s.roots_.empty()) {
        std::vector<std::unique_ptr<GameObject>> roots;
        roots.swap(s.roots_);
        for (auto& r : roots)
            MarkTearingDown(*r);
        for (size_t i = roots.size(); i-- > 0;)
            TearDown(*roots[i]);
        roots.clear();
    }
    s.loaded_ = false;
}

Scene& Engine::BuildScene(const std::string& name) {
    auto it = sceneBuilders_.find(name);
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->handle_ = nextSceneHandle_++;
    scene->building_ = true;
    scene->loaded_ = true;
    active_ = std::move(scene);
    building_ = active_.get();
    if (it != sceneBuilders_.end()) {
        SceneBuilder builder = it->second;
        builder(*active_);
    }
    building_ = nullptr;
    active_->building_ = false;
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots_)
        roots.emplace_back(*r);
    for (auto& r : roots)
        if (r) AwakePass(*r);
    for (auto& r : roots)
        if (r) EnablePass(*r);
    return *active_;
}

void Engine::ProcessSceneChange() {
    std::string target;
    std::shared_ptr<AsyncOperation> op;
    if (!pendingScene_.empty()) {
        target.swap(pendingScene_);
    }
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        if (it->op->progress < 0.9f) it->op->progress = 0.9f;
        if (target.empty() && it->op->allowSceneActivation) {
            target = it->name;
            op = it->op;
            it = asyncLoads_.erase(it);
            break;
        }
        ++it;
    }
    if (target.empty()) return;
    if (!sceneBuilders_.count(target)) {
        Log::Error("Scene '" + target + "' is not registered");
        if (op) {
            // Its entry is gone: finish it, or whoever waits on it waits forever.
            op->isDone = true;
            op->failed = true;
        }
        return;
    }
    UnloadScene(*active_);
    ProcessDestroys();
    // Routines and lists of the old scene are gone with their owners.
    Scene& s = BuildScene(target);
    if (op) {
        op->progress = 1;
        op->isDone = true;
    }
    Log::Info("Scene loaded: " + s.name());
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnSceneLoaded(s);
    auto listeners = sceneLoaded_;
    for (auto& [token, fn] : listeners) {
        (void)token;
        fn(s);
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        out.push_back(r.get());
    return out;
}

namespace SceneManager {
void Register(const std::string& name, SceneBuilder builder) {
    Engine::Get().sceneBuilders_[name] = std::move(builder);
}
bool IsRegistered(const std::string& name) {
    return Engine::Get().sceneBuilders_.count(name) > 0;
}
void LoadScene(const std::string& name) {
    Engine::Get().pendingScene_ = name;
}
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Get().asyncLoads_.push_back({name, op});
    return op;
}
Scene& GetActiveScene() {
    return *Engine::Get().active_;
}
Scene& PersistentScene() {
    return *Engine::Get().persistent_;
}
int AddSceneLoaded(std::function<void(Scene&)> listener) {
    Engine& e = Engine::Get();
    int token = e.nextListenerToken_++;
    e.sceneLoaded_.emplace_back(token, std::move(listener));
    return token;
}
void RemoveSceneLoaded(int token) {
    auto& l = Engine::Get().sceneLoaded_;
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& p) { return p.first == token; }), l.end());
}
}  // namespace SceneManager

void ForEachLoadedRoot(const std::function<bool(GameObject&)>& visit) {
    Engine& e = Engine::Get();
    for (Scene* s : {e.persistent_.get(), e.active_.get()}) {
        std::vector<GameObject*> roots = s->GetRootGameObjects();
        for (GameObject* r : roots)
            if (!visit(*r)) return;
    }
}

void Engine::MakePersistent(GameObject& root) {
    if (root.parent_ || !root.scene_ || root.scene_ == persistent_.get() || root.IsTearingDown())
        return;
    std::unique_ptr<GameObject> moved = root.TakeFromOwner();
    if (!moved) return;
    moved->SetSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(std::move(moved));
}

void DontDestroyOnLoad(GameObject& root) {
    Engine::Get().MakePersistent(root);
}

void Engine::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnApplicationPause(paused);
    std::vector<Ref<Component>> targets;
    ForEachLoadedRoot([&](GameObject& root) {
        std::vector<Component*> all = root.GetComponentsInChildren<Component>(false);
        for (Component* c : all)
            if ((c->hooks_ & kHookPause) && c->live_) targets.emplace_back(*c);
        return true;
    });
    for (auto& t : targets)
        if (t) t->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
    std::vector<Ref<Component>> targets;
    ForEachLoadedRoot([&](GameObject& root) {
        std::vector<Component*> all = root.GetComponentsInChildren<Component>(false);
        for (Component* c : all)
            if ((c->hooks_ & kHookFocus) && c->live_) targets.emplace_back(*c);
        return true;
    });
    for (auto& t : targets)
        if (t) t->OnApplicationFocus(focused);
}

// ---------------------------------------------------------------------------------------------
// Time accessors

namespace Time {
float deltaTime() {
    return Engine::Get().timeState().deltaTime;
}
float unscaledDeltaTime() {
    return Engine::Get().timeState().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return Engine::Get().timeState().fixedDeltaTime;
}
float timeScale() {
    return Engine::Get().timeState().timeScale;
}
void SetTimeScale(float scale) {
    Engine::Get().timeState().timeScale = scale < 0 ? 0 : scale;
}
double time() {
    return Engine::Get().timeState().time;
}
double unscaledTime() {
    return Engine::Get().timeState().unscaledTime;
}
double fixedTime() {
    return Engine::Get().timeState().fixedTime;
}
int64_t frameCount() {
    return Engine::Get().timeState().frameCount;
}
bool inFixedStep() {
    return Engine::Get().timeState().inFixedStep;
}
}  // namespace Time

// ---------------------------------------------------------------------------------------------
// Input

namespace Input {
bool GetKey(KeyCode key) {
    return Engine::Get().input_.held[static_cast<size_t>(key)];
}
bool GetKeyDown(KeyCode key) {
    return Engine::Get().input_.down[static_cast<size_t>(key)];
}
bool GetKeyUp(KeyCode key) {
    return Engine::Get().input_.up[static_cast<size_t>(key)];
}
const std::vector<PointerEvent>& PointerEvents() {
    return Engine::Get().input_.pointers;
}
Vec2 mousePosition() {
    return Engine::Get().input_.mouse;
}
void PostKey(KeyCode key, bool down) {
    Engine::Get().input_.pendingKeys.emplace_back(key, down);
}
void PostPointer(PointerEvent e) {
    Engine::Get().input_.pendingPointers.push_back(e);
}
}  // namespace Input

// ---------------------------------------------------------------------------------------------
// Templates

namespace Resources {
void Register(const std::string& path, TemplateBuilder builder) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Engine::Get().templates_[path] = Template{path, std::move(name), std::move(builder)};
}
const Template* Load(std::string_view path) {
    auto& t = Engine::Get().templates_;
    auto it = t.find(std::string(path));
    return it == t.end() ? nullptr : &it->second;
}
bool Unregister(std::string_view path) {
    return Engine::Get().templates_.erase(std::string(path)) > 0;
}
}  // namespace Resources

namespace {
GameObject& BuildInstance(const Template& t, Transform* parent) {
    // Built inactive-in-effect: the root is created detached (no scene) so nothing wakes while
    // the builder sets settings; it is attached and woken afterwards.
    Template copy = t;  // the builder may register templates and invalidate `t`
    GameObject& root = GameObject::CreateDetached(copy.name);
    if (copy.build) copy.build(root);
    GameObject::AttachDetached(root, parent);
    return root;
}
}  // namespace

GameObject& Instantiate(const Template& t, Vec2 position, float rotation, Transform* parent) {
    Template copy = t;
    GameObject& root = GameObject::CreateDetached(copy.name);
    if (copy.build) copy.build(root);
    root.transform().SetLocalPosition(position);
    root.transform().SetLocalRotation(rotation);
    if (parent) {
        // The requested pose is a world pose.
        GameObject::AttachDetached(root, parent, false);
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
        Engine::Get().Wake(root);
    } else {
        GameObject::AttachDetached(root, nullptr);
    }
    return root;
}

GameObject& Instantiate(const Template& t, Transform* parent) {
    return BuildInstance(t, parent);
}

}  // namespace tw
