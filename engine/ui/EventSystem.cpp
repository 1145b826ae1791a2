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
template <class H>
std::vector<H*> HandlersOn(GameObject& g) {
    std::vector<H*> out;
    if (!g.activeInHierarchy()) return out;
    for (auto& c : g.components()) {
        H* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        out.push_back(h);
    }
    return out;
}

// The nearest object, from `g` up, with a handler of type H.
template <class H>
GameObject* HandlerObject(GameObject* g) {
    for (; g; g = g->parent())
        if (!HandlersOn<H>(*g).empty()) return g;
    return nullptr;
}

template <class H, class Fn>
GameObject* Execute(GameObject* g, Fn fn) {
    if (!g) return nullptr;
    auto hs = HandlersOn<H>(*g);
    for (H* h : hs)
        fn(*h);
    return hs.empty() ? nullptr : g;
}

template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* g, Fn fn) {
    GameObject* target = HandlerObject<H>(g);
    Execute<H>(target, fn);
    return target;
}

GameObject* HitIn(GameObject& g, Vec2 p) {
    if (!g.activeInHierarchy()) return nullptr;
    if (auto* cg = g.GetComponent<CanvasGroup>(); cg && cg->enabled() && !cg->blocksRaycasts())
        return nullptr;
    if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled())
        if (auto* rt = dynamic_cast<RectTransform*>(&g.transform());
            rt && !RectTransformUtility::RectangleContainsScreenPoint(*rt, p))
            return nullptr;
    auto& kids = g.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = HitIn(*kids[i], p)) return hit;
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get());
            gr && gr->enabled() && gr->raycastTarget() && gr->ContainsScreenPoint(p))
            return &g;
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
    if (dragThreshold_ >= 0) return dragThreshold_;
    return std::max(10.f, 10.f * Screen::height() / 720.f);
}

void EventSystem::AfterInput() {
    Process();
}

void EventSystem::Process() {
    const auto& events = Input::PointerEvents();
    if (events.empty()) return;
    Canvas::UpdateAllLayouts(Screen::size());
    std::vector<PointerEvent> copy = events;
    for (const PointerEvent& e : copy)
        HandlePointer(e);
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    auto canvases = Canvas::RootCanvases();
    for (size_t i = canvases.size(); i-- > 0;)
        if (GameObject* hit = HitIn(canvases[i]->gameObject(), screen)) return hit;
    return nullptr;
}

EventSystem::PointerState& EventSystem::StateFor(int id) {
    PointerState& s = pointers_[id];
    s.data.pointerId = id;
    return s;
}

GameObject* EventSystem::PressedObject(int id) const {
    auto it = pointers_.find(id < 0 ? 0 : id);
    return it == pointers_.end() ? nullptr : it->second.data.pointerPress.Get();
}

bool EventSystem::IsPointerOverUI(int id) const {
    auto it = pointers_.find(id < 0 ? 0 : id);
    return it != pointers_.end() && it->second.data.pointerEnter.Get() != nullptr;
}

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
    d.pointerEnter = hit;
    for (GameObject* a = hit; a && a != common; a = a->parent())
        Execute<IPointerEnterHandler>(a, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::HandlePointer(const PointerEvent& e) {
    // The mouse hovering (-1) and pressing (0) is one pointer.
    const int id = e.id < 0 ? 0 : e.id;
    PointerState& s = StateFor(id);
    PointerEventData& d = s.data;
    d.delta = e.position - d.position;
    d.position = e.position;
    GameObject* hit = Raycast(e.position);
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
                pointers_.erase(id);
                return;
            }
            UpdateHover(s, hit);
            break;
        }
    }
}

}  // namespace tw
