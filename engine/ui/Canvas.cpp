/*
 * Lays out and draws canvases by walking their object trees. UpdateLayout fits the root to the
 * screen and stores scaleFactor_, then LayoutNode runs fitters and groups from parent to child.
 * DrawCanvas repeats that layout before DrawNode walks the same tree, passing transform, opacity
 * and clip down as arguments while the renderer holds the clip in force. FindRoots gathers the
 * topmost enabled canvases for the sorted list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/InsertionSort.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace tw {

namespace {
void LayoutNode(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    if (auto* fit = g.GetComponent<ContentSizeFitter>(); fit && fit->enabled()) fit->Apply();
    if (auto* group = g.GetComponent<LayoutGroup>(); group && group->enabled())
        group->ApplyLayout();
    // Children come after their parent's group has run. Indexing rereads the size, so a child list
    // changed by layout leaves no stale iterator.
    for (size_t i = 0; i < g.children().size(); ++i)
        LayoutNode(*g.children()[i]);
}

// No value means unclipped, so disjoint rectangles must yield a zero-sized one: spans 0 to 100 and
// 150 to 200 give width max(0, -50) = 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->width, b.x + b.width),
          y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// All four corners are needed because rotation or the root's y flip changes which corner is the
// minimum.
Rect Bounds(const Affine& m, Rect r) {
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                 m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x, r.y + r.height})};
    return Rect::Enclosing(c);
}

struct DrawState {
    Renderer& r;
    float scale;
};

void DrawNode(DrawState& st, GameObject& g, const Affine& parent, float alpha,
              std::optional<Rect> clip) {
    if (!g.activeInHierarchy()) return;
    const Affine m = parent * Affine::Local(g.transform());
    const uint8_t traits = g.componentTraits();
    if (traits & kTraitCanvasGroup) {
        for (auto& c : g.components()) {
            if (!(c->traits() & kTraitCanvasGroup)) continue;
            auto* cg = static_cast<CanvasGroup*>(c.get());
            if (cg->enabled()) alpha *= cg->alpha();
        }
    }
    // Group alphas 0.02 and 0.04 multiply to 0.0008, so the whole subtree is skipped; the clip is
    // still untouched here, so nothing needs restoring.
    if (alpha <= 0.001f) return;
    const std::optional<Rect> outer = clip;
    if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        if (auto* rt = dynamic_cast<RectTransform*>(&g.transform())) {
            clip = Intersect(clip, Bounds(m, rt->rect()));
            st.r.SetClip(clip);
        }
    }
    if (traits & (kTraitGraphic | kTraitDrawable)) {
        for (auto& c : g.components()) {
            if (c->traits() & kTraitGraphic) {
                auto* gr = static_cast<Graphic*>(c.get());
                if (gr->enabled()) gr->DrawGraphic(st.r, m, alpha, st.scale);
            } else if (c->traits() & kTraitDrawable) {
                auto* d = static_cast<Drawable*>(c.get());
                if (d->enabled()) d->Draw(st.r, m, alpha);
            }
        }
    }
    for (size_t i = 0; i < g.children().size(); ++i)
        DrawNode(st, *g.children()[i], m, alpha, clip);
    // Siblings drawn next share the renderer, so a clip narrowed here is put back; an unchanged
    // one costs no call.
    if (!(outer.has_value() == clip.has_value() && (!outer || *outer == *clip)))
        st.r.SetClip(outer);
}

// Stops at the first enabled canvas on each branch, so nested ones draw as part of it; a disabled
// canvas is searched through.
void FindRoots(GameObject& g, std::vector<Canvas*>& out) {
    if (!g.activeInHierarchy()) return;
    if (auto* c = g.GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back(c);
        return;
    }
    for (size_t i = 0; i < g.children().size(); ++i)
        FindRoots(*g.children()[i], out);
}
}  // namespace

void Canvas::UpdateLayout(Vec2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    auto* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ScaleFactor(screen) : 1.f;
    const float s = scaleFactor_;
    // Layout space is y up; flipping the root makes UI world positions screen pixels.
    if (!(rt->localScale() == Vec2{s, -s})) rt->SetLocalScale({s, -s});
    if (!(rt->pivot() == Vec2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    // At 1280x720 and scale 0.5 the root is 2560x1440 units, which scales back to exactly the
    // screen around its centre at (640, 360).
    rt->SetSizeDelta(screen / s);
    if (!(rt->localPosition() == screen * 0.5f)) rt->SetLocalPosition(screen * 0.5f);
    rt->RefreshSubtree();
    LayoutNode(gameObject());
}

void Canvas::DrawCanvas(Renderer& r, Vec2 screen) {
    UpdateLayout(screen);
    DrawState st{r, scaleFactor_};
    r.SetClip(std::nullopt);
    DrawNode(st, gameObject(), Affine{}, 1.f, std::nullopt);
    r.SetClip(std::nullopt);
}

Canvas* Canvas::RootOf(const GameObject& g) {
    Canvas* found = nullptr;
    // Climbs to the top without stopping early, so the outermost canvas wins.
    for (const GameObject* p = &g; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    ForEachLoadedRoot([&](GameObject& root) {
        FindRoots(root, out);
        return true;
    });
    InsertionSort(out.begin(), out.end(),
                  [](Canvas* a, Canvas* b) { return a->sortOrder() < b->sortOrder(); });
}

void Canvas::UpdateAllLayouts(Vec2 screen) {
    for (Canvas* c : RootCanvases())
        c->UpdateLayout(screen);
}

}  // namespace tw
