/*
 * Measures and places the children of linear and grid groups, and fits an object to its content.
 * Measuring goes upwards: PreferredSizeOf asks nested groups for their PreferredSize, which
 * measures their own children in turn. Placing goes downwards: ApplyLayout reads the group's
 * current size and hands each child a top-left position and a size through PlaceChild. A nested
 * group should therefore lay out its children after its parent has sized it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace tw {

RectTransform* LayoutGroup::self() const {
    return dynamic_cast<RectTransform*>(&transform());
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& ch : gameObject().children()) {
        // Keeps hierarchy order, which is the placing order. Inactive children take no space, and
        // a disabled LayoutElement can't exclude its object.
        if (!ch->activeSelf()) continue;
        auto* rt = dynamic_cast<RectTransform*>(&ch->transform());
        if (!rt) continue;
        if (auto* le = ch->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::PreferredSizeOf(RectTransform& child) {
    GameObject& g = child.gameObject();
    // Later sources win: the current size, then an enabled group or else an enabled text, then a
    // LayoutElement for each axis it sets. A text of 80 x 20 with a preferred width of 120 and no
    // height gives 120 x 20.
    Vec2 size = child.size();
    if (auto* group = g.GetComponent<LayoutGroup>(); group && group->enabled())
        size = group->PreferredSize();
    else if (auto* text = g.GetComponent<Text>(); text && text->enabled())
        size = {text->preferredWidth(), text->preferredHeight()};
    if (auto* le = g.GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

void LayoutGroup::PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) const {
    if (!(child.anchorMin() == Vec2{0, 1}) || !(child.anchorMax() == Vec2{0, 1}))
        child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    Vec2 pv = child.pivot();
    // topLeft counts right and down from the parent's top-left corner, while anchored positions go
    // up and refer to the pivot. A child of 100 x 40 at (10, 20) with a centred pivot lands at
    // (60, -40).
    child.SetAnchoredPosition({topLeft.x + size.x * pv.x, -(topLeft.y + size.y * (1 - pv.y))});
}

// --- linear ---

Vec2 LinearLayoutGroup::PreferredSize() {
    auto kids = LayoutChildren();
    float along = 0, across = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 p = PreferredSizeOf(*kids[i]);
        along += vertical_ ? p.y : p.x;
        across = std::max(across, vertical_ ? p.x : p.y);
    }
    // The check also keeps the unsigned size() - 1 from wrapping around for an empty group, whose
    // preferred size is just its padding.
    if (kids.size() > 1) along += spacing * (kids.size() - 1);
    return vertical_
               ? Vec2{across + padding.left + padding.right, along + padding.top + padding.bottom}
               : Vec2{along + padding.left + padding.right, across + padding.top + padding.bottom};
}

void LinearLayoutGroup::ApplyLayout() {
    RectTransform* rt = self();
    if (!rt) return;
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    const Vec2 area = rt->size();
    const float availW = area.x - padding.left - padding.right;
    const float availH = area.y - padding.top - padding.bottom;
    const float availAlong = vertical_ ? availH : availW;
    const float availAcross = vertical_ ? availW : availH;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vec2> sizes;  // (along, across)
    float total = 0;
    for (RectTransform* k : kids) {
        Vec2 cur = k->size();
        Vec2 pref = controlAlong || controlAcross ? PreferredSizeOf(*k) : cur;
        float a = controlAlong ? (vertical_ ? pref.y : pref.x) : (vertical_ ? cur.y : cur.x);
        // Force-expand across the axis changes a size only when that size is controlled too;
        // otherwise the child keeps its own.
        float c = controlAcross ? (expandAcross ? availAcross : (vertical_ ? pref.x : pref.y))
                                : (vertical_ ? cur.x : cur.y);
        sizes.push_back({a, c});
        total += a;
    }
    const float n = static_cast<float>(kids.size());
    float gap = spacing;
    // Three children of 50 with spacing 10 in 300 leave 300 - 150 - 20 = 130. Controlled children
    // grow by 43.3 each; uncontrolled ones get gaps of 10 + 65 = 75, which puts the last one's end
    // at 300.
    float extra = availAlong - total - spacing * (n - 1);
    if (expandAlong && extra > 0) {
        if (controlAlong) {
            for (auto& s : sizes)
                s.x += extra / n;
        } else if (n > 1) {
            gap += extra / (n - 1);
        }
        // The space is used up, so alignment along the axis has no effect; a single uncontrolled
        // child stays at the start.
        extra = 0;
    }
    // Alignment values run row by row through a 3 x 3 grid: 5 is column 2, row 1, which means
    // right and middle. Half of each index is the share of free space put before the content.
    const int col = static_cast<int>(childAlignment) % 3,
              row = static_cast<int>(childAlignment) / 3;
    const int alongAlign = vertical_ ? row : col, acrossAlign = vertical_ ? col : row;
    // Children that don't fit begin at the padding and run over the far end. Across the axis a
    // negative offset is kept, so a centred child of 140 in 100 starts at -20.
    float pos = std::max(0.f, extra) * (alongAlign * 0.5f);
    for (size_t i = 0; i < kids.size(); ++i) {
        float a = sizes[i].x, c = sizes[i].y;
        float off = (availAcross - c) * (acrossAlign * 0.5f);
        Vec2 topLeft = vertical_ ? Vec2{padding.left + off, padding.top + pos}
                                 : Vec2{padding.left + pos, padding.top + off};
        PlaceChild(*kids[i], topLeft, vertical_ ? Vec2{c, a} : Vec2{a, c});
        pos += a + gap;
    }
}

// --- grid ---

int GridLayoutGroup::Columns(int count) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    // Rounds up, and the row count is an upper limit because cells fill row by row: 7 children in
    // 3 rows need (7 + 2) / 3 = 3 columns, but 4 children get 2 columns and fill only 2 rows.
    if (constraint == Constraint::FixedRowCount)
        return std::max(1,
                        (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    RectTransform* rt = self();
    float w = rt ? rt->size().x - padding.left - padding.right : cellSize.x;
    // n columns have n - 1 gaps, so one spacing is added to the width first: 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The small addend keeps a result just under 3 from
    // dropping to 2, and the minimum of 1 keeps callers from dividing by zero.
    return std::max(
        1, static_cast<int>(std::floor((w + spacing.x) / (cellSize.x + spacing.x) + 1e-4f)));
}

Vec2 GridLayoutGroup::PreferredSize() {
    int n = static_cast<int>(LayoutChildren().size());
    int cols = Columns(n);
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // Two children in a grid with room for four columns count as two columns wide, here and in
    // ApplyLayout.
    int usedCols = std::min(cols, n);
    return {padding.left + padding.right + usedCols * cellSize.x +
                std::max(0, usedCols - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::ApplyLayout() {
    RectTransform* rt = self();
    if (!rt) return;
    auto kids = LayoutChildren();
    const int n = static_cast<int>(kids.size());
    if (n == 0) return;
    const int cols = Columns(n);
    const int rows = (n + cols - 1) / cols;
    const int usedCols = std::min(cols, n);
    const Vec2 area = rt->size();
    const float gridW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    const float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
    const int col = static_cast<int>(childAlignment) % 3,
              row = static_cast<int>(childAlignment) / 3;
    // The grid is aligned as one block, so a short last row still starts at the block's left edge.
    // A block larger than the area gives a negative offset when centred or set to the far side.
    const float x0 = padding.left + (area.x - padding.left - padding.right - gridW) * (col * 0.5f);
    const float y0 = padding.top + (area.y - padding.top - padding.bottom - gridH) * (row * 0.5f);
    for (int i = 0; i < n; ++i) {
        int cx = i % cols, cy = i / cols;
        PlaceChild(*kids[static_cast<size_t>(i)],
                   {x0 + cx * (cellSize.x + spacing.x), y0 + cy * (cellSize.y + spacing.y)},
                   cellSize);
    }
}

// --- fitter ---

void ContentSizeFitter::Apply() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    // The object's own group, text or LayoutElement decides; with none of them this is the current
    // size and nothing changes. A group on the same object reads this size in ApplyLayout, so fit
    // first and lay out afterwards.
    const Vec2 pref = LayoutGroup::PreferredSizeOf(*rt);
    const Vec2 cur = rt->size();
    rt->SetSize({fitWidth ? pref.x : cur.x, fitHeight ? pref.y : cur.y});
}

}  // namespace tw
