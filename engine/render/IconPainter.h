#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace tw {

// Solid colour or a linear gradient from `from` (colour a) to `to` (colour b), in canvas pixels.
struct Paint {
    Color a = Color::White(), b = Color::White();
    Vec2 from, to;
    bool gradient = false;
    Paint() = default;
    Paint(Color c) : a(c), b(c) {}  // NOLINT: a colour is a paint
    static Paint Linear(Vec2 from, Vec2 to, Color a, Color b) {
        Paint p(a);
        p.b = b;
        p.from = from;
        p.to = to;
        p.gradient = true;
        return p;
    }
    Color At(Vec2 p) const;
};

// A small RGBA canvas with anti-aliased fills and strokes, for painting sprites and icons at load.
// Coordinates are pixels from the top-left corner, y pointing down.
class IconPainter {
public:
    IconPainter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    void Clear(Color c = Color::Clear());

    void FillCircle(Vec2 center, float radius, const Paint& paint);
    void StrokeCircle(Vec2 center, float radius, float width, const Paint& paint);
    // An arc band of the ring; angles in degrees, 0 = right, counter-clockwise on screen.
    void FillArc(Vec2 center, float radius, float width, float fromDeg, float toDeg,
                 const Paint& paint);
    void FillEllipse(Vec2 center, Vec2 radii, const Paint& paint);
    void FillRoundedRect(Rect r, float radius, const Paint& paint);
    void StrokeRoundedRect(Rect r, float radius, float width, const Paint& paint);
    void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);
    void StrokePolyline(const std::vector<Vec2>& points, float width, const Paint& paint,
                        bool closed = false);
    // A thick line with round ends (also a capsule between two centres).
    void Line(Vec2 a, Vec2 b, float width, const Paint& paint);
    void FillRect(Rect r, const Paint& paint);

    // Straight-alpha pixel at (x, y) (clear on the painter a deferred sprite's paint is handed:
    // that one only notes what is painted).
    Color GetPixel(int x, int y) const;
    // Bytes R,G,B,A per pixel, straight alpha; fully transparent pixels take their neighbours'
    // colour so filtering does not darken edges.
    std::vector<uint32_t> ToRGBA() const;
    std::shared_ptr<const Sprite> ToSprite(float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
                                           SpriteBorder border = {},
                                           SpriteAtlas& atlas = SpriteAtlas::Shared()) const;
    // A w x h sprite painted by `paint` on a cleared canvas the first time it is drawn (see
    // Sprite::Deferred): the same pixels as painting it now and calling ToSprite. `paint` runs
    // once and only paints (it reads no pixels back); what it paints is then played over a few
    // rows at a time, so that a large sprite never needs a whole canvas of colours.
    static std::shared_ptr<const Sprite> Deferred(int width, int height,
                                                  std::function<void(IconPainter&)> paint,
                                                  float pixelsPerUnit = 100,
                                                  Vec2 pivot = {0.5f, 0.5f},
                                                  SpriteBorder border = {},
                                                  SpriteAtlas& atlas = SpriteAtlas::Shared());

private:
    struct NotesOnly {};
    using Step = std::function<void(IconPainter&)>;
    IconPainter(int width, int height, NotesOnly);
    // Notes a step instead of painting it when this painter only notes.
    bool Noted(Step step);
    // Holds rows [first, first + count) only, cleared; the rest is not painted.
    void HoldRows(int first, int count);
    Color& At(int x, int y) { return px_[static_cast<size_t>(y - firstRow_) * width_ + x]; }
    const Color& At(int x, int y) const {
        return px_[static_cast<size_t>(y - firstRow_) * width_ + x];
    }
    // The bytes of rows [y0, y1) into `out` (row y at out + (y - y0) * stride); the rows next
    // to them must be held too.
    void BytesOfRows(int y0, int y1, uint32_t* out, size_t stride) const;
    void PaintNotedInBands(uint32_t* out, size_t stride) const;

    // Paints `paint` where the signed distance `sdf` says the shape is, anti-aliased over a
    // pixel. `forBlock(x, y, size)` is told each square block before any point in it is asked
    // for, so that a shape of many parts can set aside the parts too far away to matter.
    struct AnyBlock {
        void operator()(float, float, float) const {}
    };
    template <class Sdf, class Block = AnyBlock>
    void Cover(float x0, float y0, float x1, float y1, const Paint& paint, Sdf sdf,
               Block forBlock = {});
    int width_, height_;
    int firstRow_ = 0, rowCount_ = 0;
    std::vector<Color> px_;  // premultiplied, the held rows
    // Per held row, the columns [first, second) anything was painted in (empty: first >= second);
    // every other pixel of the row is clear, all zero bits.
    std::vector<std::pair<int, int>> painted_;
    bool notesOnly_ = false;
    std::vector<Step> notes_;
};

}  // namespace tw
