#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tw {

namespace {
// Room kept from the first frame, so that a canvas or finger coming in later needs none.
constexpr size_t kKeptPointers = 12;
constexpr size_t kKeptCanvases = 16;
constexpr size_t kKeptEvents = 32;

// Handlers called so far; a batch of events looks the canvases up again only after one ran,
// since only a handler can change them mid-batch.
uint64_t gHandlerCalls = 0;

// Applies the same test as HandlersOn without building a list. The two must agree, or
// HandlerObject could pick an object on which Execute finds nothing to call.
template <class H>
bool HasHandler(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    for (auto& c : g.components())
        if (dynamic_cast<H*>(c.get()) && c->isEnabledState()) return true;
    return false;
}

// The nearest object, from `g` up, with a handler of type H.
template <class H>
GameObject* HandlerObject(GameObject* g) {
    for (; g; g = g->parent())
        if (HasHandler<H>(*g)) return g;
    return nullptr;
}

// Calls the handlers of type H on `g`, as they were before the first call (a handler may add
// or switch off components). In a small local list: a drag calls this every frame.
template <class H, class Fn>
GameObject* Execute(GameObject* g, Fn fn) {
    if (!g || !g->activeInHierarchy()) return nullptr;
    constexpr size_t kLocal = 8;
    H* local[kLocal];
    std::vector<H*> more;
    size_t n = 0;
    for (auto& c : g->components()) {
        // Handlers are interfaces beside the component class, so this one stays a cross-cast.
        // Only behaviours can be switched off; other components read as enabled.
        H* h = dynamic_cast<H*>(c.get());
        if (!h || !c->isEnabledState()) continue;
        if (n < kLocal)
            local[n] = h;
        else
            more.push_back(h);
        ++n;
    }
    for (size_t i = 0; i < n; ++i) {
        ++gHandlerCalls;
        fn(i < kLocal ? *local[i] : *more[i - kLocal]);
    }
    return n == 0 ? nullptr : g;
}

// Returns the object that was chosen before its handlers ran, even if one of them has since
// switched it off.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* g, Fn fn) {
    GameObject* target = HandlerObject<H>(g);
    Execute<H>(target, fn);
    return target;
}

// Tests in the reverse of drawing order, last child first and the object's own graphics after its
// children, so the topmost graphic wins. The result is the object holding the graphic, which need
// not have any handler.
GameObject* HitIn(GameObject& g, Vec2 p) {
    if (!g.activeInHierarchy()) return nullptr;
    const uint8_t traits = g.componentTraits();
    if (traits & kTraitCanvasGroup) {
        // The object's first group decides, as GetComponent would find it.
        for (auto& c : g.components()) {
            if (!(c->traits() & kTraitCanvasGroup)) continue;
            auto* cg = static_cast<CanvasGroup*>(c.get());
            if (cg->enabled() && !cg->blocksRaycasts()) return nullptr;
            break;
        }
    }
    // A point outside the mask misses the whole subtree, just as drawing clips it there.
    if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled())
        if (auto* rt = dynamic_cast<RectTransform*>(&g.transform());
            rt && !RectTransformUtility::RectangleContainsScreenPoint(*rt, p))
            return nullptr;
    auto& kids = g.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = HitIn(*kids[i], p)) return hit;
    if (!(traits & kTraitGraphic)) return nullptr;
    for (auto& c : g.components()) {
        if (!(c->traits() & kTraitGraphic)) continue;
        auto* gr = static_cast<Graphic*>(c.get());
        if (gr->enabled() && gr->raycastTarget() && gr->ContainsScreenPoint(p)) return &g;
    }
    return nullptr;
}

GameObject* RaycastIn(const std::vector<Canvas*>& canvases, Vec2 screen) {
    // The list ascends by sort order, so the canvas drawn last is tested first.
    for (size_t i = canvases.size(); i-- > 0;)
        if (GameObject* hit = HitIn(canvases[i]->gameObject(), screen)) return hit;
    return nullptr;
}

bool IsAncestorOrSelf(const GameObject* a, const GameObject* g) {
    for (; g; g = g->parent())
        if (g == a) return true;
    return false;
}
}  // namespace

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

float EventSystem::dragThreshold() const {
    // Ten pixels up to a height of 720, then in proportion: a 1440 pixel high screen needs 20.
    return std::max(10.f, 10.f * Screen::height() / 720.f);
}

void EventSystem::AfterInput() {
    Process();
}

void EventSystem::Process() {
    const auto& events = Input::PointerEvents();
    const auto& scrolls = Input::ScrollEvents();
    // Kept buffers, made on the first frame: a finger on the stick sends events every frame of
    // a match.
    if (canvases_.capacity() < kKeptCanvases) {
        canvases_.reserve(kKeptCanvases);
        events_.reserve(kKeptEvents);
        pointers_.reserve(kKeptPointers);
    }
    if (events.empty() && scrolls.empty()) return;
    Canvas::RootCanvases(canvases_);
    const Vec2 screen = Screen::size();
    for (Canvas* c : canvases_)
        c->UpdateLayout(screen);
    uint64_t seen = gHandlerCalls;
    events_.assign(events.begin(), events.end());
    for (const PointerEvent& e : events_) {
        if (gHandlerCalls != seen) {
            Canvas::RootCanvases(canvases_);
            seen = gHandlerCalls;
        }
        HandlePointer(e, canvases_);
    }
    const std::vector<ScrollEvent> turns = scrolls;
    for (const ScrollEvent& e : turns) {
        if (gHandlerCalls != seen) {
            Canvas::RootCanvases(canvases_);
            seen = gHandlerCalls;
        }
        HandleScroll(e, canvases_);
    }
}

void EventSystem::HandleScroll(const ScrollEvent& e) {
    HandleScroll(e, Canvas::RootCanvases());
}

void EventSystem::HandleScroll(const ScrollEvent& e, const std::vector<Canvas*>& canvases) {
    // The wheel belongs to the mouse: it scrolls whatever list is under the pointer, also while a
    // button of it is hovered.
    PointerEventData d;
    d.pointerId = 0;
    d.position = e.position;
    d.scrollDelta = e.delta;
    GameObject* hit = RaycastIn(canvases, e.position);
    d.pointerCurrentRaycast = hit;
    ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    return RaycastIn(Canvas::RootCanvases(), screen);
}

EventSystem::PointerState& EventSystem::StateFor(int id) {
    for (auto& [key, state] : pointers_)
        if (key == id) return state;
    PointerState& s = pointers_.emplace_back(id, PointerState{}).second;
    s.data.pointerId = id;
    return s;
}

const EventSystem::PointerState* EventSystem::FindState(int id) const {
    for (const auto& [key, state] : pointers_)
        if (key == id) return &state;
    return nullptr;
}

GameObject* EventSystem::PressedObject(int id) const {
    const PointerState* s = FindState(id < 0 ? 0 : id);
    return s ? s->data.pointerPress.Get() : nullptr;
}

bool EventSystem::IsPointerOverUI(int id) const {
    const PointerState* s = FindState(id < 0 ? 0 : id);
    return s && s->data.pointerEnter.Get() != nullptr;
}

// Moving between two children of one panel sends an exit to the first and an enter to the second;
// the panel gets neither, being their common ancestor. A null hit has no common ancestor, so the
// old object and all its parents get the exit.
void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
    PointerEventData& d = s.data;
    GameObject* old = d.pointerEnter.Get();
    if (old == hit) return;
    // Exit from the old target up to (not including) the common ancestor, enter likewise.
    GameObject* common = nullptr;
    for (GameObject* a = old; a && !common; a = a->parent())
        if (hit && IsAncestorOrSelf(a, hit)) common = a;
    for (GameObject* a = old; a && a != common; a = a->parent())
        Execute<IPointerExitHandler>(a, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // Switched between the two loops, so exit handlers still see the old target and enter handlers
    // the new one.
    d.pointerEnter = hit;
    for (GameObject* a = hit; a && a != common; a = a->parent())
        Execute<IPointerEnterHandler>(a, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::HandlePointer(const PointerEvent& e) {
    // Looks up the canvases but does not lay them out, so the hit test uses the rectangles as they
    // stand.
    HandlePointer(e, Canvas::RootCanvases());
}

void EventSystem::HandlePointer(const PointerEvent& e, const std::vector<Canvas*>& canvases) {
    // The mouse hovering (-1) and pressing (0) is one pointer.
    const int id = e.id < 0 ? 0 : e.id;
    PointerState& s = StateFor(id);
    PointerEventData& d = s.data;
    d.delta = e.position - d.position;
    d.position = e.position;
    GameObject* hit = RaycastIn(canvases, e.position);
    d.pointerCurrentRaycast = hit;

    switch (e.phase) {
        case PointerPhase::Down: {
            if (s.down) break;  // a second down without an up: keep the first press
            s.down = true;
            d.delta = {};
            d.pressPosition = e.position;
            d.eligibleForClick = true;
            d.dragging = false;
            d.useDragThreshold = true;
            UpdateHover(s, hit);
            GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
                hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            if (!press) press = HandlerObject<IPointerClickHandler>(hit);
            d.pointerPress = press;
            d.rawPointerPress = hit;
            GameObject* drag = HandlerObject<IDragHandler>(hit);
            d.pointerDrag = drag;
            Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
            break;
        }
        case PointerPhase::Move: {
            UpdateHover(s, hit);
            if (!s.down) break;
            GameObject* drag = d.pointerDrag.Get();
            if (!drag) break;
            if (!d.dragging) {
                bool far = (e.position - d.pressPosition).Length() >= dragThreshold();
                if (!far && d.useDragThreshold) break;
                d.dragging = true;
                Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
                // The drag takes over: the press ends without a click.
                if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
                    Execute<IPointerUpHandler>(press,
                                               [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                    d.eligibleForClick = false;
                    d.pointerPress = nullptr;
                    d.rawPointerPress = nullptr;
                }
            }
            if (d.pointerDrag)
                Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
            break;
        }
        case PointerPhase::Up: {
            if (!s.down) break;
            s.down = false;
            if (GameObject* press = d.pointerPress.Get()) {
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
                if (d.eligibleForClick && clickTarget == press && d.pointerPress)
                    Execute<IPointerClickHandler>(
                        press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            }
            if (d.dragging && d.pointerDrag)
                Execute<IEndDragHandler>(d.pointerDrag.Get(),
                                         [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
            d.pointerDrag = nullptr;
            d.dragging = false;
            d.eligibleForClick = false;
            // A lifted finger hovers nothing; the mouse keeps hovering.
            if (id != 0) {
                UpdateHover(s, nullptr);
                std::erase_if(pointers_, [id](const auto& p) { return p.first == id; });
                return;
            }
            UpdateHover(s, hit);
            break;
        }
    }
}

}  // namespace tw
