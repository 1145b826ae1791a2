#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteAtlas.h"

namespace tw {

// One vertex in screen pixels (origin top-left); the layout matches SDL_Vertex.
struct DrawVertex {
    Vec2 position;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Vec2 uv;
};

inline void SetVertexColor(DrawVertex& v, Color c) {
    auto byte = [](float x) { return static_cast<uint8_t>(Mathf::Clamp01(x) * 255.f + 0.5f); };
    v.r = byte(c.r);
    v.g = byte(c.g);
    v.b = byte(c.b);
    v.a = byte(c.a);
}

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int vertices = 0;
};

// Where frames go. The base class batches triangles: consecutive triangles from the same atlas page
// are one draw call; a new page (or the end of the frame) flushes.
class Renderer {
public:
    virtual ~Renderer() = default;

    void BeginFrame(Color clear);
    // Appends triangles textured from `page` (null: solid colour, drawn with the white block of
    // whichever page is current, so it never breaks a batch).
    void AddTriangles(const AtlasPage* page, const DrawVertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
    // A quad: vertices in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const AtlasPage* page, const DrawVertex (&quad)[4]);
    // Clips everything added until the clip is cleared (screen pixels).
    void SetClip(std::optional<Rect> clip) { clip_ = clip; }
    const std::optional<Rect>& clip() const { return clip_; }
    // Flushes and shows the frame.
    void EndFrame();

    const FrameStats& stats() const { return stats_; }  // of the last finished frame
    const FrameStats& current() const { return building_; }

    // Size of the drawing surface in pixels.
    virtual Vec2 outputSize() const = 0;
    // Writes the last finished frame as PNG; false when this backend keeps no pixels.
    virtual bool SavePng(const std::string& path) = 0;
    // Straight RGBA of the last finished frame at (x, y); nullopt without pixels.
    virtual std::optional<Color> ReadPixel(int x, int y) = 0;
    // The graphics device lost its textures (a phone's GL context after the app came back, or
    // its render targets were reset): forget them; each is made again from its atlas page's
    // pixels, which stay in memory, the next time it is drawn.
    virtual void ReleaseTextures() {}

protected:
    virtual void Clear(Color c) = 0;
    virtual void Submit(const AtlasPage* page, const std::vector<DrawVertex>& vertices,
                        const std::vector<int>& indices) = 0;
    virtual void Present() = 0;

private:
    void Flush();
    void AppendClipped(const DrawVertex* tri);
    const AtlasPage* batchPage_ = nullptr;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::optional<Rect> clip_;
    FrameStats stats_, building_;
};

}  // namespace tw
