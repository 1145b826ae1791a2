#include "engine/testing/UiTestDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tw {

namespace {
std::string PathOf(const GameObject* g) {
    std::string p;
    for (; g; g = g->parent())
        p = p.empty() ? g->name() : g->name() + "/" + p;
    return p;
}

// Centre of the object's rectangle in screen pixels, with the layout brought up to date.
Vec2 CentreOf(const GameObject& g) {
    Canvas::UpdateAllLayouts(Screen::size());
    if (auto* rt = dynamic_cast<RectTransform*>(&g.transform()))
        return RectTransformUtility::ScreenCenter(*rt);
    return g.transform().position();
}

// A press at `hit` reaches `g` when `g` is the hit object or one of its parents.
bool Reaches(const GameObject* hit, const GameObject& g) {
    for (const GameObject* a = hit; a; a = a->parent())
        if (a == &g) return true;
    return false;
}
}  // namespace

UiTestDriver::UiTestDriver(TestApp& app) : app_(app) {}

GameObject* UiTestDriver::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    GameObject* found = nullptr;
    ForEachLoadedRoot([&](GameObject& root) {
        if (root.name() != rootName) return true;
        if (slash == std::string_view::npos) {
            found = &root;
        } else if (Transform* t = root.transform().Find(path.substr(slash + 1))) {
            found = &t->gameObject();
        }
        return found == nullptr;
    });
    return found;
}

Vec2 UiTestDriver::ScreenPoint(std::string_view path) const {
    GameObject* g = Find(path);
    return g ? CentreOf(*g) : Vec2{};
}

bool UiTestDriver::IsTappable(std::string_view path) const {
    GameObject* g = Find(path);
    if (!g || !g->activeInHierarchy()) return false;
    return Reaches(EventSystem::current()->Raycast(CentreOf(*g)), *g);
}

bool UiTestDriver::Tap(std::string_view path, int pointerId) {
    GameObject* g = Find(path);
    if (!g) {
        error_ = std::string(path) + ": not found";
        return false;
    }
    if (!g->activeInHierarchy()) {
        error_ = std::string(path) + ": hidden";
        return false;
    }
    const Vec2 p = CentreOf(*g);
    GameObject* hit = EventSystem::current()->Raycast(p);
    if (!Reaches(hit, *g)) {
        error_ = std::string(path) + ": covered by " + (hit ? PathOf(hit) : std::string("nothing"));
        return false;
    }
    error_.clear();
    TapAt(p, pointerId);
    return true;
}

bool UiTestDriver::Drag(std::string_view path, Vec2 delta, int frames, int pointerId) {
    GameObject* g = Find(path);
    if (!g || !g->activeInHierarchy()) {
        error_ = std::string(path) + (g ? ": hidden" : ": not found");
        return false;
    }
    error_.clear();
    Vec2 start = ScreenPoint(path);
    PointerDown(pointerId, start);
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i)
        PointerMove(pointerId, start + delta * (static_cast<float>(i) / frames));
    PointerUp(pointerId, start + delta);
    return true;
}

void UiTestDriver::TapAt(Vec2 p, int id) {
    PointerDown(id, p);
    PointerUp(id, p);
}

void UiTestDriver::PostPointer(int id, PointerPhase phase, Vec2 p) {
    Input::PostPointer({id, phase, p});
}

void UiTestDriver::PointerDown(int id, Vec2 p) {
    PostPointer(id, PointerPhase::Down, p);
    app_.Step();
}
void UiTestDriver::PointerMove(int id, Vec2 p) {
    PostPointer(id, PointerPhase::Move, p);
    app_.Step();
}
void UiTestDriver::PointerUp(int id, Vec2 p) {
    PostPointer(id, PointerPhase::Up, p);
    app_.Step();
}

void UiTestDriver::Step(int frames) {
    app_.Step(frames);
}

void UiTestDriver::PressKey(KeyCode key) {
    HoldKey(key, 1);
}

void UiTestDriver::HoldKey(KeyCode key, int frames) {
    Input::PostKey(key, true);
    app_.Step(std::max(frames, 1));
    Input::PostKey(key, false);
    app_.Step();
}

}  // namespace tw
