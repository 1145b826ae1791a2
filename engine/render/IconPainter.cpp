#include "engine/render/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tw {

namespace {
// Squared, so that the nearest of many segments takes one square root (the same value: the root
// is monotonic).
float SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.LengthSquared();
    // The clamp keeps the nearest point between a and b, which gives strokes their round ends. A
    // zero-length segment uses t = 0 and measures the distance to a.
    float t = len2 > 0 ? Mathf::Clamp01(Vec2::Dot(ap, ab) / len2) : 0.f;
    return (ap - ab * t).LengthSquared();
}

float RoundedRectSdf(Vec2 p, Rect r, float radius) {
    radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
    Vec2 c = r.Center();
    // By symmetry one corner stands for all four: q is the offset from that corner's circle
    // centre. At the middle of a 40 x 20 rect with radius 4, q is (-16, -6) and the result is 0 -
    // 6 - 4 = -10, the distance to the long side.
    Vec2 q{std::fabs(p.x - c.x) - (r.width * 0.5f - radius),
           std::fabs(p.y - c.y) - (r.height * 0.5f - radius)};
    Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// The segments of a polygon or polyline with, for the block being painted, the few that can be
// nearest to any point of it. A block's distance to a segment is within half its diagonal of the
// distance from its centre, so a segment further from the centre than the nearest one by more
// than the diagonal (and a pixel of margin for rounding) is never the nearest inside the block:
// leaving it out leaves every minimum the same. Points are taken in the order and direction the
// full loop takes them, so each distance is the same float.
class NearSegments {
public:
    using Ends = std::vector<std::pair<size_t, size_t>>;
    NearSegments(const std::vector<Vec2>& pts, Ends ends) : pts_(pts), ends_(std::move(ends)) {
        centre_.resize(ends_.size());
        near_.reserve(ends_.size());
    }
    // A polygon's edges: edge i runs from the point before i to point i.
    static Ends PolygonEdges(size_t n) {
        Ends ends;
        for (size_t i = 0; i < n; ++i)
            ends.push_back({i == 0 ? n - 1 : i - 1, i});
        return ends;
    }
    // A polyline's segments from each point to the next, and back to the first when closed.
    static Ends PolylineSegments(size_t n, bool closed) {
        Ends ends;
        for (size_t i = 0; i < (closed ? n : n - 1); ++i)
            ends.push_back({i, (i + 1) % n});
        return ends;
    }

    // Picks the segments that can be nearest to a point of the square block [x, x + size]^2 and
    // returns the squared distance from its centre (the same value as over every segment).
    void ForBlock(float x, float y, float size) {
        const Vec2 c{x + size * 0.5f, y + size * 0.5f};
        float best2 = 1e30f;
        for (size_t i = 0; i < ends_.size(); ++i) {
            centre_[i] = Distance2(c, i);
            best2 = std::min(best2, centre_[i]);
        }
        const float reach = std::sqrt(best2) + size * 1.41422f + 1.f + std::sqrt(best2) * 1e-3f;
        const float reach2 = reach * reach;
        near_.clear();
        for (size_t i = 0; i < ends_.size(); ++i)
            if (!(centre_[i] > reach2)) near_.push_back(i);
    }

    float NearestSquared(Vec2 p) const {
        float d2 = 1e30f;
        for (size_t i : near_)
            d2 = std::min(d2, Distance2(p, i));
        return d2;
    }

    size_t count() const { return ends_.size(); }
    Vec2 from(size_t i) const { return pts_[ends_[i].first]; }
    Vec2 to(size_t i) const { return pts_[ends_[i].second]; }

private:
    float Distance2(Vec2 p, size_t i) const { return SegmentDistanceSquared(p, from(i), to(i)); }
    const std::vector<Vec2>& pts_;
    Ends ends_;
    std::vector<float> centre_;
    std::vector<size_t> near_;
};

// Whether a point is inside a polygon by the even-odd rule: a ray to +x crosses an edge. For a
// block, edges wholly above or below it are never crossed and edges spanning it wholly to the
// right are always crossed; only the rest are tested point by point, by the same expression.
class PolygonInside {
public:
    explicit PolygonInside(const NearSegments& edges) : edges_(edges) {
        tested_.reserve(edges.count());
    }

    void ForBlock(float x0, float y0, float size) {
        const float x1 = x0 + size, y1 = y0 + size;
        base_ = false;
        tested_.clear();
        for (size_t e = 0; e < edges_.count(); ++e) {
            const Vec2 a = edges_.from(e), b = edges_.to(e);
            const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            if (hi <= y0 || lo > y1) continue;  // neither end is above p.y, or both are
            if (lo <= y0 && hi > y1) {
                // Crossed at some x between the ends' (rounding stays well inside a pixel).
                if (std::min(a.x, b.x) - 1.f > x1) {
                    base_ = !base_;
                    continue;
                }
                if (std::max(a.x, b.x) + 1.f < x0) continue;
            }
            tested_.push_back(e);
        }
    }

    bool Contains(Vec2 p) const {
        bool inside = base_;
        for (size_t e : tested_) {
            // Edge from v[j] to v[i], tested as the whole loop tests it.
            const Vec2 vj = edges_.from(e), vi = edges_.to(e);
            if (((vi.y > p.y) != (vj.y > p.y)) &&
                (p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x))
                inside = !inside;
        }
        return inside;
    }

private:
    const NearSegments& edges_;
    bool base_ = false;
    std::vector<size_t> tested_;
};
}  // namespace

Color Paint::At(Vec2 p) const {
    if (!gradient) return a;
    Vec2 d = to - from;
    float len2 = d.LengthSquared();
    // Projects p onto the gradient line: from (0, 0) to (0, 10), the point (3, 2.5) gives 25 / 100
    // = 0.25. Equal ends give colour a.
    float t = len2 > 0 ? Mathf::Clamp01(Vec2::Dot(p - from, d) / len2) : 0.f;
    return Color::Lerp(a, this->b, t);
}

IconPainter::IconPainter(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      rowCount_(height_),
      px_(static_cast<size_t>(width_) * height_, Color::Clear()),
      painted_(static_cast<size_t>(height_), {width_, 0}) {}

IconPainter::IconPainter(int width, int height, NotesOnly)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), notesOnly_(true) {}

bool IconPainter::Noted(Step step) {
    if (!notesOnly_) return false;
    notes_.push_back(std::move(step));
    return true;
}

void IconPainter::HoldRows(int first, int count) {
    // Clear is all zero bits. Only what the rows held before painted needs clearing again: the
    // rest of the canvas is still clear.
    const size_t need = static_cast<size_t>(width_) * count;
    for (size_t row = 0; row < painted_.size(); ++row)
        if (const auto [lo, hi] = painted_[row]; lo < hi)
            std::memset(static_cast<void*>(px_.data() + row * width_ + lo), 0,
                        static_cast<size_t>(hi - lo) * sizeof(Color));
    if (px_.size() < need) {
        const size_t had = px_.size();
        px_.resize(need);
        std::memset(static_cast<void*>(px_.data() + had), 0, (need - had) * sizeof(Color));
    }
    firstRow_ = first;
    rowCount_ = count;
    painted_.assign(static_cast<size_t>(count), {width_, 0});
}

void IconPainter::Clear(Color c) {
    if (Noted([c](IconPainter& p) { p.Clear(c); })) return;
    const Color fill{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    std::fill_n(px_.begin(), static_cast<size_t>(width_) * rowCount_, fill);
    // All zero bits is a clear canvas again.
    const Color zero = Color::Clear();
    const bool cleared = std::memcmp(&fill, &zero, sizeof(Color)) == 0;
    std::fill(painted_.begin(), painted_.end(),
              cleared ? std::pair<int, int>{width_, 0} : std::pair<int, int>{0, width_});
}

template <class Sdf, class Block>
void IconPainter::Cover(float x0, float y0, float x1, float y1, const Paint& paint, Sdf sdf,
                        Block forBlock) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    int ix1 = std::min(width_, static_cast<int>(std::ceil(x1 + 1)));
    int iy1 = std::min(height_, static_cast<int>(std::ceil(y1 + 1)));
    // Only the held rows are painted; blocks keep their places on the whole canvas, so each
    // pixel is painted exactly as on a whole canvas.
    const int rowLo = std::max(iy0, firstRow_), rowHi = std::min(iy1, firstRow_ + rowCount_);
    if (rowLo >= rowHi) return;
    // A solid paint is the same colour everywhere.
    const bool solid = !paint.gradient;
    auto blend = [&](int x, int y, float coverage) {
        Color c = solid ? paint.a : paint.At(Vec2{x + 0.5f, y + 0.5f});
        float a = c.a * coverage;
        Color& d = At(x, y);
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    };
    // Every shape's distance changes by at most the distance moved, so one sample at a block's
    // centre settles the whole block when the edge is further than the block's half diagonal (and
    // a pixel of margin for rounding): far outside nothing is painted, far inside all of it.
    // Large blocks first, then small ones along the edge; only pixels near the edge pay a
    // distance each, which is what makes large shapes cheap.
    auto settled = [](int block) { return block * 0.5f * 1.41422f + 1.5f; };
    auto paintBlock = [&](int bx, int by, int ex, int ey, bool inside) {
        for (int y = std::max(by, rowLo); y < std::min(ey, rowHi); ++y) {
            std::pair<int, int>& span = painted_[static_cast<size_t>(y - firstRow_)];
            span = {std::min(span.first, bx), std::max(span.second, ex)};
            for (int x = bx; x < ex; ++x) {
                if (inside) {
                    blend(x, y, 1.f);
                    continue;
                }
                float coverage = Mathf::Clamp01(0.5f - sdf(Vec2{x + 0.5f, y + 0.5f}));
                if (coverage > 0) blend(x, y, coverage);
            }
        }
    };
    constexpr int kTile = 16, kSub = 4;
    for (int ty = iy0; ty < iy1; ty += kTile) {
        if (ty + kTile <= rowLo) continue;
        if (ty >= rowHi) break;
        for (int tx = ix0; tx < ix1; tx += kTile) {
            const int ex = std::min(tx + kTile, ix1), ey = std::min(ty + kTile, iy1);
            // Every point sampled below lies in the whole tile, clipped or not.
            forBlock(static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(kTile));
            const float d = sdf(Vec2{tx + kTile * 0.5f, ty + kTile * 0.5f});
            if (d >= settled(kTile)) continue;
            if (d <= -settled(kTile)) {
                paintBlock(tx, ty, ex, ey, true);
                continue;
            }
            for (int sy = ty; sy < ey; sy += kSub) {
                if (sy + kSub <= rowLo || sy >= rowHi) continue;
                for (int sx = tx; sx < ex; sx += kSub) {
                    const float ds = sdf(Vec2{sx + kSub * 0.5f, sy + kSub * 0.5f});
                    if (ds >= settled(kSub)) continue;
                    paintBlock(sx, sy, std::min(sx + kSub, ex), std::min(sy + kSub, ey),
                               ds <= -settled(kSub));
                }
            }
        }
    }
}

void IconPainter::FillCircle(Vec2 c, float r, const Paint& paint) {
    if (Noted([=](IconPainter& p) { p.FillCircle(c, r, paint); })) return;
    Cover(c.x - r, c.y - r, c.x + r, c.y + r, paint,
          [&](Vec2 p) { return Vec2::Distance(p, c) - r; });
}

void IconPainter::StrokeCircle(Vec2 c, float r, float w, const Paint& paint) {
    if (Noted([=](IconPainter& p) { p.StrokeCircle(c, r, w, paint); })) return;
    float o = r + w * 0.5f;
    Cover(c.x - o, c.y - o, c.x + o, c.y + o, paint,
          [&](Vec2 p) { return std::fabs(Vec2::Distance(p, c) - r) - w * 0.5f; });
}

void IconPainter::FillArc(Vec2 c, float r, float w, float fromDeg, float toDeg,
                          const Paint& paint) {
    if (Noted([=](IconPainter& p) { p.FillArc(c, r, w, fromDeg, toDeg, paint); })) return;
    float o = r + w * 0.5f;
    float a0 = fromDeg * Mathf::Deg2Rad, a1 = toDeg * Mathf::Deg2Rad;
    if (a1 < a0) std::swap(a0, a1);
    Vec2 e0 = c + Vec2{std::cos(a0), -std::sin(a0)} * r;
    Vec2 e1 = c + Vec2{std::cos(a1), -std::sin(a1)} * r;
    Cover(c.x - o, c.y - o, c.x + o, c.y + o, paint, [&](Vec2 p) {
        Vec2 d = p - c;
        float ang = std::atan2(-d.y, d.x);
        while (ang < a0)
            ang += 2 * Mathf::PI;
        if (ang <= a1) return std::fabs(d.Length() - r) - w * 0.5f;
        // Round caps at both ends.
        return std::min(Vec2::Distance(p, e0), Vec2::Distance(p, e1)) - w * 0.5f;
    });
}

void IconPainter::FillEllipse(Vec2 c, Vec2 radii, const Paint& paint) {
    if (Noted([=](IconPainter& p) { p.FillEllipse(c, radii, paint); })) return;
    float k = std::min(radii.x, radii.y);
    Cover(c.x - radii.x, c.y - radii.y, c.x + radii.x, c.y + radii.y, paint, [&](Vec2 p) {
        Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
        return (q.Length() - 1) * k;  // close to a true distance near the rim
    });
}

void IconPainter::FillRoundedRect(Rect r, float radius, const Paint& paint) {
    if (Noted([=](IconPainter& p) { p.FillRoundedRect(r, radius, paint); })) return;
    Cover(r.x, r.y, r.x + r.width, r.y + r.height, paint,
          [&](Vec2 p) { return RoundedRectSdf(p, r, radius); });
}

void IconPainter::StrokeRoundedRect(Rect r, float radius, float w, const Paint& paint) {
    if (Noted([=](IconPainter& p) { p.StrokeRoundedRect(r, radius, w, paint); })) return;
    Cover(r.x - w, r.y - w, r.x + r.width + w, r.y + r.height + w, paint,
          [&](Vec2 p) { return std::fabs(RoundedRectSdf(p, r, radius)) - w * 0.5f; });
}

void IconPainter::FillPolygon(const std::vector<Vec2>& pts, const Paint& paint) {
    if (Noted([=](IconPainter& p) { p.FillPolygon(pts, paint); })) return;
    if (pts.size() < 3) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    NearSegments edges(pts, NearSegments::PolygonEdges(pts.size()));
    PolygonInside inside(edges);
    Cover(
        x0, y0, x1, y1, paint,
        [&](Vec2 p) {
            const float d = std::sqrt(edges.NearestSquared(p));
            return inside.Contains(p) ? -d : d;
        },
        [&](float x, float y, float size) {
            edges.ForBlock(x, y, size);
            inside.ForBlock(x, y, size);
        });
}

void IconPainter::StrokePolyline(const std::vector<Vec2>& pts, float w, const Paint& paint,
                                 bool closed) {
    if (Noted([=](IconPainter& p) { p.StrokePolyline(pts, w, paint, closed); })) return;
    if (pts.size() < 2) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x - w);
        y0 = std::min(y0, p.y - w);
        x1 = std::max(x1, p.x + w);
        y1 = std::max(y1, p.y + w);
    }
    // One pass over the union so overlapping joints are not painted twice.
    NearSegments segments(pts, NearSegments::PolylineSegments(pts.size(), closed));
    Cover(
        x0, y0, x1, y1, paint,
        [&](Vec2 p) { return std::sqrt(segments.NearestSquared(p)) - w * 0.5f; },
        [&](float x, float y, float size) { segments.ForBlock(x, y, size); });
}

void IconPainter::Line(Vec2 a, Vec2 b, float w, const Paint& paint) {
    StrokePolyline({a, b}, w, paint, false);
}

void IconPainter::FillRect(Rect r, const Paint& paint) {
    FillRoundedRect(r, 0, paint);
}

Color IconPainter::GetPixel(int x, int y) const {
    if (x < 0 || x >= width_ || y < firstRow_ || y >= firstRow_ + rowCount_) return Color::Clear();
    Color c = At(x, y);
    if (c.a <= 0) return Color::Clear();
    return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

std::vector<uint32_t> IconPainter::ToRGBA() const {
    std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
    if (notesOnly_)
        PaintNotedInBands(out.data(), static_cast<size_t>(width_));
    else
        BytesOfRows(0, height_, out.data(), static_cast<size_t>(width_));
    return out;
}

void IconPainter::PaintNotedInBands(uint32_t* out, size_t stride) const {
    // Rows a band at a time, each with the rows beside it that its transparent edge pixels look
    // at; the band's canvas is reused.
    constexpr int kBand = 32;
    IconPainter band(width_, height_, NotesOnly{});
    band.notesOnly_ = false;
    band.px_.reserve(static_cast<size_t>(width_) * (kBand + 2));
    for (int y0 = 0; y0 < height_; y0 += kBand) {
        const int y1 = std::min(height_, y0 + kBand);
        const int first = std::max(0, y0 - 1), last = std::min(height_, y1 + 1);
        band.HoldRows(first, last - first);
        for (const Step& step : notes_)
            step(band);
        band.BytesOfRows(y0, y1, out + static_cast<size_t>(y0) * stride, stride);
    }
}

void IconPainter::BytesOfRows(int y0, int y1, uint32_t* out, size_t stride) const {
    // Rounds half away from zero like std::lround; the sum is exact in double, and this runs for
    // every channel of every pixel.
    auto byte = [](float v) {
        return static_cast<uint8_t>(
            static_cast<int>(static_cast<double>(Mathf::Clamp01(v) * 255.f) + 0.5));
    };
    auto visible = [this](int x, int y) { return At(x, y).a > 0; };
    auto straight = [this](int x, int y) {
        const Color c = At(x, y);
        return c.a > 0 ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color::Clear();
    };
    // Whether any pixel of the 3 x 3 block around each pixel is visible: each row's pixels with a
    // visible pixel beside them, kept for the row above, this row and the row below. Most
    // transparent pixels have no visible neighbour and take plain transparent white.
    std::vector<uint8_t> rows[3];
    // Pixels outside the columns painted in a row are clear.
    auto span = [&](int y) {
        return y < 0 || y >= height_ ? std::pair<int, int>{width_, 0}
                                     : painted_[static_cast<size_t>(y - firstRow_)];
    };
    auto markRow = [&](std::vector<uint8_t>& row, int y) {
        row.assign(static_cast<size_t>(width_), 0);
        if (y < 0 || y >= height_) return;
        const auto [lo, hi] = span(y);
        for (int x = lo; x < hi; ++x)
            if (visible(x, y)) {
                if (x > 0) row[x - 1] = 1;
                row[x] = 1;
                if (x + 1 < width_) row[x + 1] = 1;
            }
    };
    std::vector<uint8_t>*above = &rows[0], *here = &rows[1], *below = &rows[2];
    markRow(*above, y0 - 1);
    markRow(*here, y0);
    const uint32_t clearWhite = PackPixel(255, 255, 255, 0);
    // Large shapes repeat the same colour over many pixels; a visible pixel's bytes depend only
    // on its own colour.
    Color lastColor{};
    uint32_t lastBytes = 0;
    bool haveLast = false;
    for (int y = y0; y < y1; ++y) {
        markRow(*below, y + 1);
        // No pixel further than one column from the painted ones has a visible neighbour.
        const int lo =
            std::max(0, std::min({span(y - 1).first, span(y).first, span(y + 1).first}) - 1);
        const int hi = std::min(
            width_, std::max({span(y - 1).second, span(y).second, span(y + 1).second}) + 1);
        uint32_t* row = out + static_cast<size_t>(y - y0) * stride;
        if (lo >= hi) {
            std::fill_n(row, width_, clearWhite);
        } else {
            std::fill_n(row, lo, clearWhite);
            std::fill_n(row + hi, width_ - hi, clearWhite);
        }
        for (int x = lo; x < hi; ++x) {
            const size_t i = static_cast<size_t>(y - y0) * stride + x;
            if (!((*above)[x] | (*here)[x] | (*below)[x])) {
                out[i] = clearWhite;
                continue;
            }
            if (visible(x, y)) {
                if (haveLast && std::memcmp(&lastColor, &At(x, y), sizeof(Color)) == 0) {
                    out[i] = lastBytes;
                    continue;
                }
                const Color c = straight(x, y);
                lastColor = At(x, y);
                lastBytes = PackPixel(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
                haveLast = true;
                out[i] = lastBytes;
                continue;
            }
            // Borrow the colour of the visible neighbours (alpha stays 0).
            float r = 0, g = 0, b = 0, n = 0;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height_ - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width_ - 1); ++nx) {
                    const Color o = straight(nx, ny);
                    if (o.a > 0) {
                        r += o.r;
                        g += o.g;
                        b += o.b;
                        n += 1;
                    }
                }
            const Color c = n > 0 ? Color{r / n, g / n, b / n, 0} : Color{1, 1, 1, 0};
            out[i] = PackPixel(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        }
        std::vector<uint8_t>* oldest = above;
        above = here;
        here = below;
        below = oldest;
    }
}

std::shared_ptr<const Sprite> IconPainter::ToSprite(float ppu, Vec2 pivot, SpriteBorder border,
                                                    SpriteAtlas& atlas) const {
    auto rgba = ToRGBA();
    return Sprite::FromPixels(width_, height_, rgba.data(), ppu, pivot, border, atlas);
}

std::shared_ptr<const Sprite> IconPainter::Deferred(int width, int height,
                                                    std::function<void(IconPainter&)> paint,
                                                    float ppu, Vec2 pivot, SpriteBorder border,
                                                    SpriteAtlas& atlas) {
    // The canvas clamps its size the same way, so the place fits the pixels.
    width = std::max(width, 1);
    height = std::max(height, 1);
    return Sprite::DeferredInPlace(
        width, height,
        [width, height, paint = std::move(paint)](uint32_t* pixels, size_t stride) {
            IconPainter p(width, height, NotesOnly{});
            paint(p);
            p.PaintNotedInBands(pixels, stride);
        },
        ppu, pivot, border, atlas);
}

}  // namespace tw
