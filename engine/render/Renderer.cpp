/*
 * Batches triangles for a frame and clips them on the CPU before a backend draws them. BeginFrame
 * resets the state, AddTriangles and AddQuad append to the shared vertex and index lists, and
 * EndFrame sends what is left and presents. Flush hands the lists to the backend's Submit when a
 * textured triangle needs another page, or at the end of the frame. With a clip set, triangles
 * pass through AppendClipped one at a time, which cuts them against the rectangle and appends what
 * remains.
 */
#include "engine/render/Renderer.h"

#include <array>

namespace tw {

namespace {
DrawVertex Mix(const DrawVertex& a, const DrawVertex& b, float t) {
    DrawVertex v;
    v.position = Vec2::Lerp(a.position, b.position, t);
    v.uv = Vec2::Lerp(a.uv, b.uv, t);
    // Adding 0.5 makes the cast round to nearest: 0 to 255 at t = 0.5 gives 127.5 + 0.5 = 128.
    auto m = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(x + (static_cast<float>(y) - x) * t + 0.5f);
    };
    v.r = m(a.r, b.r);
    v.g = m(a.g, b.g);
    v.b = m(a.b, b.b);
    v.a = m(a.a, b.a);
    return v;
}

// Sutherland-Hodgman against one axis-aligned edge.
template <class Inside, class Cross>
int ClipEdge(const DrawVertex* in, int n, DrawVertex* out, Inside inside, Cross cross) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const DrawVertex& cur = in[i];
        // The wrap makes vertex 0 follow the last one, so the closing edge is tested too.
        const DrawVertex& prev = in[(i + n - 1) % n];
        bool ci = inside(cur.position), pi = inside(prev.position);
        // The crossing point goes in before the current vertex, which keeps the outline in order.
        // The ends lie on different sides here, so the divisor in cross is not zero.
        if (ci != pi) out[m++] = Mix(prev, cur, cross(prev.position, cur.position));
        if (ci) out[m++] = cur;
    }
    return m;
}
}  // namespace

void Renderer::BeginFrame(Color clear) {
    building_ = {};
    batchPage_ = nullptr;
    vertices_.clear();
    indices_.clear();
    clip_.reset();
    Clear(clear);
}

// Leaves batchPage_ alone, so later triangles can go on with the same page.
void Renderer::Flush() {
    if (indices_.empty()) return;
    Submit(batchPage_, vertices_, indices_);
    ++building_.drawCalls;
    building_.triangles += static_cast<int>(indices_.size() / 3);
    building_.vertices += static_cast<int>(vertices_.size());
    vertices_.clear();
    indices_.clear();
}

void Renderer::AddTriangles(const AtlasPage* page, const DrawVertex* v, int nv, const int* idx,
                            int ni) {
    if (ni <= 0 || nv <= 0) return;
    const bool solid = page == nullptr;
    // Flush must run before the page is replaced, because it submits the waiting triangles with
    // the old batchPage_.
    if (!solid && page != batchPage_) {
        Flush();
        batchPage_ = page;
    }
    // Solid triangles that open a frame have no current page, so they borrow the atlas's first one
    // for its white texel.
    if (!batchPage_) batchPage_ = SpriteAtlas::Shared().firstPage().get();
    const Vec2 white = batchPage_->whiteUV();
    if (clip_) {
        for (int i = 0; i + 2 < ni; i += 3) {
            DrawVertex tri[3] = {v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]};
            if (solid)
                for (auto& t : tri)
                    t.uv = white;
            AppendClipped(tri);
        }
        return;
    }
    // The caller's indices count from its own first vertex: with 8 vertices already stored, index
    // 2 becomes 10.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + nv);
    if (solid)
        for (size_t i = static_cast<size_t>(base); i < vertices_.size(); ++i)
            vertices_[i].uv = white;
    for (int i = 0; i < ni; ++i)
        indices_.push_back(base + idx[i]);
}

void Renderer::AppendClipped(const DrawVertex* tri) {
    const Rect& c = *clip_;
    const float x0 = c.x, y0 = c.y, x1 = c.x + c.width, y1 = c.y + c.height;
    bool allInside = true, allOut = false;
    // Three corners beyond the same edge mean nothing can show. A triangle may still miss the
    // rectangle without this, and then clipping leaves fewer than three vertices.
    for (int k = 0; k < 4 && !allOut; ++k) {
        int outCount = 0;
        for (int i = 0; i < 3; ++i) {
            Vec2 p = tri[i].position;
            bool out = k == 0 ? p.x < x0 : k == 1 ? p.x > x1 : k == 2 ? p.y < y0 : p.y > y1;
            if (out) {
                ++outCount;
                allInside = false;
            }
        }
        if (outCount == 3) allOut = true;
    }
    if (allOut) return;
    // Each edge adds at most one vertex to a convex outline, so 3 + 4 = 7 is the most these hold.
    std::array<DrawVertex, 12> a, b;
    int n = 3;
    for (int i = 0; i < 3; ++i)
        a[i] = tri[i];
    // Four passes swap between a and b, so the result ends in a, where an unclipped triangle
    // already is.
    if (!allInside) {
        // The cut is a fraction of the way from p to q: from x = -10 to x = 30 with x0 = 0 it is
        // 10 / 40 = 0.25.
        n = ClipEdge(
            a.data(), n, b.data(), [&](Vec2 p) { return p.x >= x0; },
            [&](Vec2 p, Vec2 q) { return (x0 - p.x) / (q.x - p.x); });
        n = ClipEdge(
            b.data(), n, a.data(), [&](Vec2 p) { return p.x <= x1; },
            [&](Vec2 p, Vec2 q) { return (x1 - p.x) / (q.x - p.x); });
        n = ClipEdge(
            a.data(), n, b.data(), [&](Vec2 p) { return p.y >= y0; },
            [&](Vec2 p, Vec2 q) { return (y0 - p.y) / (q.y - p.y); });
        n = ClipEdge(
            b.data(), n, a.data(), [&](Vec2 p) { return p.y <= y1; },
            [&](Vec2 p, Vec2 q) { return (y1 - p.y) / (q.y - p.y); });
    }
    if (n < 3) return;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), a.begin(), a.begin() + n);
    // The outline is convex, so a fan from its first vertex fills it: five vertices give 0-1-2,
    // 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void Renderer::AddQuad(const AtlasPage* page, const DrawVertex (&q)[4]) {
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(page, q, 4, kIdx, 6);
}

void Renderer::EndFrame() {
    Flush();
    batchPage_ = nullptr;
    Present();
    // Copied after the last Flush, so the published counts include the final batch.
    stats_ = building_;
}

}  // namespace tw
