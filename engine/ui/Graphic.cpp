/*
 * Turns a graphic's rectangle into screen triangles. DrawGraphic combines the colours, offers the
 * work to DrawDirect, and otherwise lets BuildMesh fill a mesh in local space, whose vertices it
 * copies, maps through the matrix and passes to the renderer. The mesh and the screen copy are
 * members reused from draw to draw, so their capacity carries over, and ReserveMesh can provide it
 * before the first draw.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace tw {

void UiMesh::AddQuad(Rect r, float u0, float v0, float u1, float v1, Color c) {
    const int base = static_cast<int>(vertices.size());
    DrawVertex q[4];
    // Local y points up while v0 is the texture's top, so the upper edge (r.y + r.height) takes
    // v0.
    q[0].position = {r.x, r.y + r.height};
    q[0].uv = {u0, v0};
    q[1].position = {r.x + r.width, r.y + r.height};
    q[1].uv = {u1, v0};
    q[2].position = {r.x + r.width, r.y};
    q[2].uv = {u1, v1};
    q[3].position = {r.x, r.y};
    q[3].uv = {u0, v1};
    for (auto& v : q) {
        SetVertexColor(v, c);
        vertices.push_back(v);
    }
    // Offsetting by base lets quads be appended: the second quad in a mesh gets 4, 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3})
        indices.push_back(base + i);
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screen);
}

void Graphic::ReserveMesh() {
    const MeshSize most = MaxMeshSize();
    mesh_.vertices.reserve(static_cast<size_t>(most.vertices));
    mesh_.indices.reserve(static_cast<size_t>(most.indices));
    screen_.reserve(static_cast<size_t>(most.vertices));
}

void Graphic::DrawGraphic(Renderer& r, const Affine& m, float alpha, float canvasScale) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * alpha};
    if (c.a <= 0.001f) return;
    const Rect rect = rt->rect();
    if (DrawDirect(r, m, rect, c, canvasScale)) return;
    mesh_.Clear();
    BuildMesh(mesh_, rect, c, canvasScale);
    // A BuildMesh may add nothing, as Image does at fill amount 0.
    if (mesh_.indices.empty()) return;
    screen_.assign(mesh_.vertices.begin(), mesh_.vertices.end());
    // Whole pixels: neighbouring quads (nine-slice cells, list rows) then share exact edges, so
    // no rasteriser leaves a seam between them.
    for (auto& v : screen_) {
        Vec2 p = m.Apply(v.position);
        v.position = {std::round(p.x), std::round(p.y)};
    }
    r.AddTriangles(mesh_.page, screen_.data(), static_cast<int>(screen_.size()),
                   mesh_.indices.data(), static_cast<int>(mesh_.indices.size()));
}

}  // namespace tw
