/*
 * Draws the report's five pictures, each on an offscreen canvas of its own. DrawAll takes the file
 * names from Pictures and calls the drawing functions in turn until one fails. Each makes a
 * Canvas, settles the value ranges over both reports, lays out Plot areas, draws a frame before
 * the data that lies on it, and ends with Save. Plot turns values into picture pixels and Canvas
 * turns those into the renderer's larger ones, so the drawing functions never deal with the
 * enlargement. A null `before` means there is no report to compare with.
 */
#include "tools/BalanceReportCharts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Affine.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "game/art/Palette.h"
#include "tools/ShotImages.h"

namespace BalanceCharts {
namespace {

using tw::Color;
using tw::Vec2;

// Drawn at twice the size and shrunk when saved, so lines and dots come out smooth.
constexpr int kSuper = 2;
// In picture pixels. The offscreen target is 2400 by 1280, and Save brings the file back to this
// size.
constexpr int kWidth = 1200, kHeight = 640;

const Color kBack = Palette::FromHex(Palette::kNight);
const Color kPanelBack = Palette::FromHex(Palette::kPanel);
const Color kGrid = Palette::FromHex(Palette::kPlain, 0.55f);
const Color kText = Palette::FromHex(0xE8E4FF);
const Color kDim = Palette::FromHex(0xA89FD8);
// kNow and kBefore tell the two reports apart in the level and hero pictures; the money picture
// uses dashes for that, since its colours already mean earned, spent and held.
const Color kNow = Palette::FromHex(Palette::kHeroRing);
const Color kBefore = Palette::FromHex(Palette::kHot);
const Color kCrown = Palette::FromHex(Palette::kGold);
const Color kGoldColour = Palette::FromHex(Palette::kGold);
const Color kSpent = Palette::FromHex(Palette::kEnemyRing);
// Also used for the median bar in the match length boxes, where it has to stand out from kNow.
const Color kHeld = Palette::FromHex(0xF4F1FF);
const Color kGemColour = Palette::FromHex(0x5AD2FF);

// Replaces the alpha, it does not multiply it. The colour is passed by value, so the shared
// constants stay as they are.
Color Faded(Color c, float alpha) {
    c.a = alpha;
    return c;
}

// A drawing surface in picture pixels (origin top-left, y down).
class Canvas {
public:
    // The renderer may come back null. Callers must test ok() before they draw, because the
    // drawing methods and Save use it without a check.
    Canvas(int width, int height)
        : renderer_(tw::SdlRenderer::CreateOffscreen(width * kSuper, height * kSuper)) {
        if (renderer_) renderer_->BeginFrame(kBack);
    }
    bool ok() const { return renderer_ != nullptr; }

    // Corners go round from the top left. Since y runs down, `y` is the upper edge and `h` reaches
    // downwards.
    void Box(float x, float y, float w, float h, Color c) {
        Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, c);
    }
    void Line(Vec2 a, Vec2 b, float width, Color c) {
        const Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Guards the division by the length below. A range whose fewest and most are equal
        // therefore draws no line, just the marker the caller adds.
        if (len <= 0) return;
        // A vector at right angles to the line, half the width long. For a line from (0,0) to
        // (10,0) of width 4 it is (0,2), so the quad reaches from y -2 to y 2.
        const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
        Quad(a + n, b + n, b - n, a - n, c);
    }
    // Joined by round dots so that corners have no notches.
    void Polyline(const std::vector<Vec2>& points, float width, Color c) {
        // Fewer than two points draw nothing, so a lone point needs a marker from the caller.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            Line(points[i], points[i + 1], width, c);
        // The first and last points are left out: the dots hide joints, and the two ends have
        // none.
        for (size_t i = 1; i + 1 < points.size(); ++i)
            Dot(points[i], width * 0.5f, c);
    }
    void Dashed(Vec2 a, Vec2 b, float width, Color c, float dash = 10) {
        const Vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // One dash and one gap make a period of 2 * dash, and the last dash is cut at the end: a
        // length of 25 with dash 10 gives 0-10 and 20-25. `dash` must be above zero or the loop
        // would not end. A length of zero skips the loop, and with it the division by `len`.
        for (float s = 0; s < len; s += 2 * dash) {
            const float e = std::min(len, s + dash);
            Line(a + d * (s / len), a + d * (e / len), width, c);
        }
    }
    // A fan of 20 triangles: vertex 0 is the centre and 1 to 20 lie on the rim.
    void Dot(Vec2 centre, float radius, Color c) {
        constexpr int kSides = 20;
        std::vector<tw::DrawVertex> v(kSides + 1);
        std::vector<int> idx;
        v[0].position = centre * kSuper;
        for (int i = 0; i < kSides; ++i) {
            const float a = 2 * 3.14159265f * i / kSides;
            v[i + 1].position = (centre + Vec2{std::cos(a), std::sin(a)} * radius) * kSuper;
            // The remainder closes the circle: the last triangle, i = 19, joins vertex 20 back to
            // vertex 1.
            idx.insert(idx.end(), {0, i + 1, (i + 1) % kSides + 1});
        }
        for (auto& x : v)
            tw::SetVertexColor(x, c);
        renderer_->AddTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                                static_cast<int>(idx.size()));
    }
    void Diamond(Vec2 c, float r, Color col) {
        Quad({c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}, col);
    }
    // `anchor` places the point on the text's box; `degrees` turns it (-90 reads upwards).
    void Text(const std::string& text, Vec2 at, float size, Color c,
              tw::TextAnchor anchor = tw::TextAnchor::MiddleCenter, bool bold = false,
              float degrees = 0) {
        tw::TextStyle style;
        // The enlargement goes into the font size, so the matrix below has to scale positions
        // only.
        style.fontSize = size * kSuper;
        style.color = c;
        style.alignment = anchor;
        // No wrapping and no rich text: a label stays on one line and is shown as it is written,
        // markup characters included.
        style.wrap = false;
        style.richText = false;
        style.bold = bold;
        // The box has no size, so the anchor alone decides how the text lies about the origin; the
        // matrix then moves that origin to `at`.
        const tw::TextLayoutResult layout = tw::LayoutText(text, style, {0, 0, 0, 0}, 1);
        // Local text space is y up; the picture is y down.
        const float r = degrees * 3.14159265f / 180.f, cs = std::cos(r), sn = std::sin(r);
        // At 0 degrees the matrix is 1, 0, 0, -1, which just flips y. At -90 degrees it is 0, -1,
        // -1, 0: the reading direction (1,0) becomes (0,-1), which is up in the picture.
        const tw::Affine m{cs, sn, sn, -cs, at.x * kSuper, at.y * kSuper};
        tw::DrawGlyphs(*renderer_, layout, m, 1);
    }
    // The last call on a canvas: the frame has to be ended before it is saved, and Shrink then
    // works on the file just written. `error` is set here for a failed file, while a missing
    // renderer leaves it empty.
    bool Save(const std::string& path, std::string& error) {
        renderer_->EndFrame();
        if (!renderer_->SavePng(path) || !ShotImages::Shrink(path, kSuper)) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    }

private:
    // The four corners must go round the shape in order, not crosswise. Together with Dot and Text
    // this is where picture pixels are multiplied by kSuper, so callers must not do it themselves.
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color col) {
        tw::DrawVertex q[4];
        const Vec2 p[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) {
            q[i].position = p[i] * kSuper;
            tw::SetVertexColor(q[i], col);
        }
        renderer_->AddQuad(nullptr, q);
    }
    std::unique_ptr<tw::SdlRenderer> renderer_;
};

// A plot area and the values it spans.
struct Plot {
    // In picture pixels. The callers fill the struct by position, so the order of the fields
    // matters.
    float left, top, width, height;
    double xMin, xMax, yMin, yMax;
    // y is flipped so that yMin lies at the bottom: with top 92 and height 262, the values 0, 50
    // and 100 of a 0-100 axis land at 354, 223 and 92. Each axis needs a maximum different from
    // its minimum. Values outside the range are not clamped and land outside the plot.
    Vec2 At(double x, double y) const {
        return {left + static_cast<float>((x - xMin) / (xMax - xMin)) * width,
                top + height - static_cast<float>((y - yMin) / (yMax - yMin)) * height};
    }
    // At works out both coordinates, so X and Y hand it the other axis's minimum as a filler.
    float X(double x) const { return At(x, yMin).x; }
    float Y(double y) const { return At(xMin, y).y; }
};

// A round step for `count` grid lines up to `max`.
double NiceStep(double max, int count) {
    // `max` must be above zero, as its logarithm is taken next. For max 100 and count 4, raw is 25
    // and the power of ten is 10; 1 and 2 times 10 are too small, so 2.5 times 10 gives a step of
    // 25.
    const double raw = max / count;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * p >= raw) return m * p;
    // Reached only if rounding leaves raw just above ten times p.
    return 10 * p;
}

// Rounds up to a whole number of steps: 37 with count 5 has a raw step of 7.4, hence a step of 10
// and a top of 40. Calling NiceStep on that top with the same count gives 10 again, so the last
// grid line falls on the plot's upper edge. A maximum of zero or less becomes 1, which keeps the
// range from being empty.
double NiceMax(double max, int count) {
    if (max <= 0) return 1;
    const double step = NiceStep(max, count);
    return std::ceil(max / step) * step;
}

std::string Number(double v) {
    char buf[32];
    // The tolerance lets a sum of steps that is off by a rounding error still print as a whole
    // number; others get one decimal, such as 12.5.
    if (std::fabs(v - std::round(v)) < 1e-9)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

void Title(Canvas& c, const std::string& title, const std::string& subtitle) {
    c.Text(title, {24, 22}, 24, kText, tw::TextAnchor::MiddleLeft, true);
    c.Text(subtitle, {24, 50}, 15, kDim, tw::TextAnchor::MiddleLeft);
}

// Background, horizontal grid with labels, the y axis's name.
void Frame(Canvas& c, const Plot& p, double yStep, const std::string& yName,
           const std::string& unit = "") {
    // The background covers what lies below it, so Frame has to come before crown columns, bars
    // and curves.
    c.Box(p.left, p.top, p.width, p.height, kPanelBack);
    // The small allowance keeps the top grid line when repeated adding ends slightly above yMax.
    // yStep must be above zero.
    for (double y = p.yMin; y <= p.yMax + 1e-9; y += yStep) {
        c.Line({p.left, p.Y(y)}, {p.left + p.width, p.Y(y)}, 1, kGrid);
        c.Text(Number(y) + unit, {p.left - 8, p.Y(y)}, 13, kDim, tw::TextAnchor::MiddleRight);
    }
    c.Text(yName, {p.left - 58, p.top + p.height / 2}, 14, kText, tw::TextAnchor::MiddleCenter,
           false, -90);
}

// Levels 1-30 along the bottom, crown levels as gold columns with a crown mark.
void LevelAxis(Canvas& c, const Plot& p, const std::vector<int>& crowns, bool labels) {
    for (int level : crowns) {
        // Half a level to each side. The level plots run from 0.5 to half past the last level, so
        // the outermost columns still fit.
        const float x0 = p.X(level - 0.5), x1 = p.X(level + 0.5);
        c.Box(x0, p.top, x1 - x0, p.height, Faded(kCrown, 0.16f));
    }
    // Of two plots stacked on the same levels, only the lower one carries the numbers; the upper
    // gets its crown columns and stops here.
    if (!labels) return;
    for (int level = 1; level <= kReportLevels; ++level) {
        const bool crown = std::find(crowns.begin(), crowns.end(), level) != crowns.end();
        c.Text(std::to_string(level), {p.X(level), p.top + p.height + 14}, 13,
               crown ? kCrown : kDim, tw::TextAnchor::MiddleCenter, crown);
    }
    c.Text("game level (gold: crown level)", {p.left + p.width / 2, p.top + p.height + 36}, 14,
           kText);
}

struct LegendItem {
    std::string label;
    Color colour;
    bool dashed = false;
};

// Works from the right edge leftwards and through the items backwards, so they read in the order
// given and the last one ends near `right`.
void Legend(Canvas& c, float right, float y, const std::vector<LegendItem>& items) {
    float x = right;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // An estimate, not a measurement: 9 pixels a byte, plus 40 for the 24 pixel sample and the
        // gaps. "held" takes 76, so with right at 1170 its sample starts at 1094.
        const float w = 9.f * static_cast<float>(it->label.size()) + 40;
        x -= w;
        if (it->dashed)
            c.Dashed({x, y}, {x + 24, y}, 3, it->colour, 5);
        else
            c.Line({x, y}, {x + 24, y}, 4, it->colour);
        c.Text(it->label, {x + 30, y}, 14, kText, tw::TextAnchor::MiddleLeft);
    }
}

std::vector<LegendItem> RunLegend(const BalanceNumbers* before, const std::string& nowLabel,
                                  const std::string& beforeLabel) {
    // No items without a comparison, and Legend then draws nothing.
    if (!before) return {};
    return {{nowLabel, kNow}, {beforeLabel, kBefore, true}};
}

std::string RunsLine(const BalanceNumbers& n) {
    return std::to_string(n.runs) + " runs of " + std::to_string(n.matchesPerRun) + " matches, " +
           std::to_string(n.levelMatches) + " at a level";
}

// A level curve (only the levels that were played), dashed for the compared report.
void LevelCurve(Canvas& c, const Plot& p, const BalanceNumbers& n,
                double (*value)(const LevelNumbers&), bool (*has)(const LevelNumbers&),
                Color colour, bool dashed) {
    // The unbroken stretch of levels gathered so far. A level without data ends it, so the curve
    // shows a gap instead of a line across levels nobody played.
    std::vector<Vec2> run;
    auto flush = [&] {
        if (dashed)
            for (size_t i = 0; i + 1 < run.size(); ++i)
                c.Dashed(run[i], run[i + 1], 3, colour, 6);
        else
            c.Polyline(run, 3, colour);
        // Markers go on top of the lines, and they are what makes a stretch of one level visible:
        // with levels 1, 2 and 4 played, 1 and 2 are joined and 4 is a lone marker.
        for (Vec2 v : run)
            if (dashed)
                c.Diamond(v, 5, colour);
            else
                c.Dot(v, 4.5f, colour);
        run.clear();
    };
    for (const LevelNumbers& l : n.levels) {
        if (!has(l)) {
            flush();
            continue;
        }
        run.push_back(p.At(l.level, value(l)));
    }
    // The last stretch has no gap after it to end it, so it is drawn here.
    flush();
}

bool DrawWinRate(const BalanceNumbers& now, const BalanceNumbers* before, const std::string& nl,
                 const std::string& bl, const std::string& path, std::string& error) {
    Canvas c(kWidth, kHeight);
    // `error` stays empty on this path, which DrawAll reads as a missing renderer.
    if (!c.ok()) return false;
    Title(c, "Win rate and tries per level", RunsLine(now));
    Legend(c, kWidth - 24, 34, RunLegend(before, nl, bl));
    // The axis is fixed at 0 to 100 per cent rather than fitted to the data. This plot ends at y
    // 354, and the tries plot below starts at 392.
    const Plot rate{90, 92, kWidth - 120, 262, 0.5, kReportLevels + 0.5, 0, 100};
    Frame(c, rate, 25, "win rate", "%");
    LevelAxis(c, rate, now.crowns, false);
    for (const LevelNumbers& l : now.levels) {
        // A level nobody played gets no bar, which sets it apart from one that was played and
        // never won.
        if (l.matches == 0) continue;
        const float x0 = rate.X(l.level - 0.32), x1 = rate.X(l.level + 0.32);
        // winRate is a share from 0 to 1: 0.5 puts the bar's top at 223, and its height is the 131
        // pixels down to the zero line at 354.
        const float y = rate.Y(100 * l.winRate);
        c.Box(x0, y, x1 - x0, rate.Y(0) - y,
              Faded(l.crown ? kCrown : kNow, before ? 0.45f : 0.85f));
        c.Text(std::to_string(l.matches), {rate.X(l.level), rate.Y(0) - 10}, 11, kBack);
    }
    // The compared curve is drawn first, so that this report's curve lies over it. The bars were
    // drawn paler to let both show.
    if (before)
        LevelCurve(
            c, rate, *before, [](const LevelNumbers& l) { return 100 * l.winRate; },
            [](const LevelNumbers& l) { return l.matches > 0; }, kBefore, true);
    if (before)
        LevelCurve(
            c, rate, now, [](const LevelNumbers& l) { return 100 * l.winRate; },
            [](const LevelNumbers& l) { return l.matches > 0; }, kNow, false);
    c.Text("bars: win rate (the number: matches played there)", {rate.left, rate.top - 11}, 13,
           kDim, tw::TextAnchor::MiddleLeft);

    // The axis reaches at least 4 tries, so short counts are not blown up. A highest count of 9
    // gives a top of 10 in steps of 2.5.
    double maxTries = 4;
    // `before` may be null, so it is tested inside the loop; both reports share one scale.
    for (const BalanceNumbers* n : {&now, before})
        if (n)
            for (const LevelNumbers& l : n->levels)
                maxTries = std::max(maxTries, l.tries.max);
    const double triesTop = NiceMax(maxTries, 4);
    const Plot tries{90, 392, kWidth - 120, 178, 0.5, kReportLevels + 0.5, 0, triesTop};
    Frame(c, tries, NiceStep(triesTop, 4), "tries to win");
    LevelAxis(c, tries, now.crowns, true);
    for (const LevelNumbers& l : now.levels) {
        // No run won this level, so there is no number of tries to show.
        if (l.tries.count == 0) continue;
        // With a comparison the two reports stand 0.15 of a level to the left and right of the
        // level's middle.
        const float x = tries.X(l.level + (before ? -0.15 : 0));
        c.Line({x, tries.Y(l.tries.min)}, {x, tries.Y(l.tries.max)}, 2, Faded(kNow, 0.7f));
        c.Dot({x, tries.Y(l.tries.median)}, 5, kNow);
    }
    if (before)
        for (const LevelNumbers& l : before->levels) {
            if (l.tries.count == 0) continue;
            const float x = tries.X(l.level + 0.15);
            c.Line({x, tries.Y(l.tries.min)}, {x, tries.Y(l.tries.max)}, 2, Faded(kBefore, 0.7f));
            c.Diamond({x, tries.Y(l.tries.median)}, 5, kBefore);
        }
    c.Text("dot: median tries over the runs that won the level, line: fewest to most",
           {tries.left, tries.top - 11}, 13, kDim, tw::TextAnchor::MiddleLeft);
    return c.Save(path, error);
}

bool DrawMatchLength(const BalanceNumbers& now, const BalanceNumbers* before, const std::string& nl,
                     const std::string& bl, const std::string& path, std::string& error) {
    Canvas c(kWidth, kHeight);
    if (!c.ok()) return false;
    Title(c, "Match length per level", RunsLine(now));
    Legend(c, kWidth - 24, 34, RunLegend(before, nl, bl));
    // At least 30 seconds, which also keeps the range above zero when no match was timed.
    double longest = 30;
    for (const BalanceNumbers* n : {&now, before})
        if (n)
            for (const LevelNumbers& l : n->levels)
                longest = std::max(longest, l.seconds.max);
    const double top = NiceMax(longest, 5);
    const Plot p{90, 92, kWidth - 120, 458, 0.5, kReportLevels + 0.5, 0, top};
    Frame(c, p, NiceStep(top, 5), "seconds of game time", " s");
    LevelAxis(c, p, now.crowns, true);
    for (const LevelNumbers& l : now.levels) {
        if (l.seconds.count == 0) continue;
        const float mid = p.X(l.level + (before ? -0.17 : 0));
        // The difference of two X values is one level's width in pixels. With a comparison the
        // boxes cover -0.32 to -0.02 and 0.02 to 0.32 of a level around its middle, so they do not
        // overlap.
        const float half = (p.X(1) - p.X(0)) * (before ? 0.15f : 0.28f);
        c.Line({mid, p.Y(l.seconds.min)}, {mid, p.Y(l.seconds.max)}, 2, Faded(kNow, 0.8f));
        // y runs down, so the higher value gives the upper edge of the box.
        const float y0 = p.Y(l.seconds.high), y1 = p.Y(l.seconds.low);
        // At least 2 pixels high, or a level whose matches all took equally long would lose its
        // box.
        c.Box(mid - half, y0, 2 * half, std::max(2.f, y1 - y0), Faded(kNow, 0.55f));
        c.Line({mid - half, p.Y(l.seconds.median)}, {mid + half, p.Y(l.seconds.median)}, 3, kHeld);
    }
    if (before) {
        for (const LevelNumbers& l : before->levels) {
            if (l.seconds.count == 0) continue;
            const float mid = p.X(l.level + 0.17);
            const float half = (p.X(1) - p.X(0)) * 0.15f;
            c.Line({mid, p.Y(l.seconds.min)}, {mid, p.Y(l.seconds.max)}, 2, Faded(kBefore, 0.8f));
            const float y0 = p.Y(l.seconds.high), y1 = p.Y(l.seconds.low);
            c.Box(mid - half, y0, 2 * half, std::max(2.f, y1 - y0), Faded(kBefore, 0.45f));
        }
        // The compared boxes have no median bar; the curves show both medians instead, at the
        // middle of each level.
        LevelCurve(
            c, p, *before, [](const LevelNumbers& l) { return l.seconds.median; },
            [](const LevelNumbers& l) { return l.seconds.count > 0; }, kBefore, true);
        LevelCurve(
            c, p, now, [](const LevelNumbers& l) { return l.seconds.median; },
            [](const LevelNumbers& l) { return l.seconds.count > 0; }, kNow, false);
    }
    c.Text("box: the middle half of the matches, white bar: median, line: shortest to longest",
           {p.left, p.top - 11}, 13, kDim, tw::TextAnchor::MiddleLeft);
    return c.Save(path, error);
}

void MoneyPanel(Canvas& c, const Plot& p, const BalanceNumbers& n, bool gems, bool dashed) {
    // Turns one field of each match into a line. `value` is generic because each call passes a
    // different lambda.
    const auto series = [&](auto value, Color colour) {
        std::vector<Vec2> points;
        for (const MatchNumbers& m : n.perMatch)
            points.push_back(p.At(m.number, value(m)));
        // The colours are the same for both reports, so the dashes and the paler tone mark the
        // compared one.
        if (dashed)
            for (size_t i = 0; i + 1 < points.size(); ++i)
                c.Dashed(points[i], points[i + 1], 2.5f, Faded(colour, 0.8f), 6);
        else
            c.Polyline(points, 3, colour);
    };
    if (gems) {
        series([](const MatchNumbers& m) { return m.gemsIn; }, kGemColour);
        series([](const MatchNumbers& m) { return m.gemsOut; }, kSpent);
        // Held is drawn last, so it stays visible where it meets earned or spent.
        series([](const MatchNumbers& m) { return m.gemsHeld; }, kHeld);
    } else {
        series([](const MatchNumbers& m) { return m.goldIn; }, kGoldColour);
        series([](const MatchNumbers& m) { return m.goldOut; }, kSpent);
        series([](const MatchNumbers& m) { return m.goldHeld; }, kHeld);
    }
}

bool DrawEconomy(const BalanceNumbers& now, const BalanceNumbers* before, const std::string& bl,
                 const std::string& path, std::string& error) {
    Canvas c(kWidth, kHeight);
    if (!c.ok()) return false;
    Title(c, "Gold and gems per match over a run",
          "mean over the runs; earned and spent from the start of a match to the start of the "
          "next, held: the balance after it" +
              std::string(before ? " (dashed: " + bl + ")" : ""));
    int matches = 1;
    // Floors for the two scales: a run without any gold or gems still gets a plot with a usable
    // range.
    double goldTop = 100, gemTop = 10;
    for (const BalanceNumbers* n : {&now, before})
        if (n)
            for (const MatchNumbers& m : n->perMatch) {
                matches = std::max(matches, m.number);
                goldTop = std::max({goldTop, m.goldIn, m.goldOut, m.goldHeld});
                gemTop = std::max({gemTop, m.gemsIn, m.gemsOut, m.gemsHeld});
            }
    // Gold and gems are scaled apart, as their amounts can differ widely; within a plot, earned,
    // spent and held share one scale.
    goldTop = NiceMax(goldTop, 4);
    gemTop = NiceMax(gemTop, 4);
    // Room for at least two matches, with half a match of margin beyond the last: 50 matches end
    // the axis at 50.5.
    const double xMax = std::max(2, matches) + 0.5;
    const Plot gold{100, 90, kWidth - 130, 210, 0.5, xMax, 0, goldTop};
    const Plot gems{100, 345, kWidth - 130, 210, 0.5, xMax, 0, gemTop};
    Frame(c, gold, NiceStep(goldTop, 4), "gold");
    Frame(c, gems, NiceStep(gemTop, 4), "gems");
    // The compared report goes first, so this report's solid lines cover its dashes.
    if (before) {
        MoneyPanel(c, gold, *before, false, true);
        MoneyPanel(c, gems, *before, true, true);
    }
    MoneyPanel(c, gold, now, false, false);
    MoneyPanel(c, gems, now, true, false);
    const double step = NiceStep(xMax, 10);
    // Starts at one step, not at 0, which would lie left of the plot's edge at 0.5.
    for (double m = step; m <= matches; m += step)
        c.Text(Number(m), {gems.X(m), gems.top + gems.height + 14}, 13, kDim);
    c.Text("match of the run", {gems.left + gems.width / 2, gems.top + gems.height + 36}, 14,
           kText);
    // Each legend sits 14 pixels above its own plot, because the earned line has a different
    // colour in each.
    Legend(c, kWidth - 30, 76, {{"gold earned", kGoldColour}, {"spent", kSpent}, {"held", kHeld}});
    Legend(c, kWidth - 30, 331, {{"gems earned", kGemColour}, {"spent", kSpent}, {"held", kHeld}});
    return c.Save(path, error);
}

// Seeds apart at a glance: hues around the wheel.
Color SeedColour(size_t i, size_t count) {
    // Spreads the seeds evenly over a wheel of length 6. As i stays below count, the hue does not
    // come round to the first again; the floor of 1 avoids a division by zero.
    const float h = 6.f * static_cast<float>(i) / static_cast<float>(std::max<size_t>(count, 1));
    // Gives one channel, between 0.35 and 0.95, from its distance round the wheel. At h = 0 the
    // offsets 5, 3 and 1 give 0.95, 0.35 and 0.35, a red; at h = 2, the second of three seeds,
    // they give 0.35, 0.95 and 0.35, a green.
    const auto channel = [&](float offset) {
        const float k = std::fmod(h + offset, 6.f);
        return 0.95f - 0.6f * std::clamp(std::min(k, 4.f - k), 0.f, 1.f);
    };
    return {channel(5), channel(3), channel(1), 1};
}

bool DrawLevelReached(const BalanceNumbers& now, const BalanceNumbers* before,
                      const std::string& bl, const std::string& path, std::string& error) {
    Canvas c(kWidth, kHeight);
    if (!c.ok()) return false;
    Title(c, "Level reached against matches played",
          "one line per seed: the saved game level after each match" +
              std::string(before ? " (grey dashed: " + bl + ")" : ""));
    int matches = 1, highest = 5;
    for (const BalanceNumbers* n : {&now, before})
        if (n)
            for (const SeedNumbers& s : n->seeds) {
                matches = std::max(matches, static_cast<int>(s.levelByMatch.size()));
                for (int l : s.levelByMatch)
                    highest = std::max(highest, l);
            }
    // One level of headroom above the highest reached, then rounded up, but not beyond the last
    // level of the report: a highest level of 12 gives a top of 15.
    const double yTop = std::min<double>(kReportLevels, NiceMax(highest + 1, 5));
    // The plot is narrower than the others, leaving the right side free for the crown labels and
    // the seeds' key. It starts at 0, the point before the first match.
    const Plot p{90, 80, kWidth - 250, 470, 0, static_cast<double>(std::max(matches, 2)), 0, yTop};
    Frame(c, p, NiceStep(yTop, 6), "game level");
    // Crowns above the top are left out, since Plot would place them above the picture's plot
    // area.
    for (int crown : now.crowns)
        if (crown <= yTop) {
            c.Line({p.left, p.Y(crown)}, {p.left + p.width, p.Y(crown)}, 2, Faded(kCrown, 0.5f));
            c.Text("crown " + std::to_string(crown), {p.left + p.width + 6, p.Y(crown)}, 12, kCrown,
                   tw::TextAnchor::MiddleLeft);
        }
    const auto line = [&](const SeedNumbers& s) {
        std::vector<Vec2> points{p.At(0, 1)};  // every run starts at level 1
        // Entry k is the level after match k + 1, so saved levels 2, 3, 2 give the points (0,1),
        // (1,2), (2,3) and (3,2).
        for (size_t k = 0; k < s.levelByMatch.size(); ++k)
            points.push_back(p.At(static_cast<double>(k + 1), s.levelByMatch[k]));
        return points;
    };
    if (before)
        for (const SeedNumbers& s : before->seeds) {
            const std::vector<Vec2> points = line(s);
            for (size_t i = 0; i + 1 < points.size(); ++i)
                c.Dashed(points[i], points[i + 1], 2, Faded(kDim, 0.6f), 5);
        }
    // The same index and count are used for the key below; with other values its colours would not
    // match the lines.
    for (size_t i = 0; i < now.seeds.size(); ++i)
        c.Polyline(line(now.seeds[i]), 2.5f, SeedColour(i, now.seeds.size()));
    const double step = NiceStep(std::max(matches, 2), 10);
    for (double m = 0; m <= matches; m += step)
        c.Text(Number(m), {p.X(m), p.top + p.height + 14}, 13, kDim);
    c.Text("matches played", {p.left + p.width / 2, p.top + p.height + 36}, 14, kText);
    // The seeds' key, in a column at the right.
    const size_t shown = std::min<size_t>(now.seeds.size(), 24);
    // At 18 pixels a row, 24 seeds and the line for the rest fit beside the plot. With 30 seeds
    // that line says "and 6 more"; their curves are drawn all the same.
    for (size_t i = 0; i < shown; ++i) {
        const float y = p.top + 8 + 18.f * static_cast<float>(i);
        const float x = p.left + p.width + 78;
        c.Line({x, y}, {x + 20, y}, 4, SeedColour(i, now.seeds.size()));
        c.Text("seed " + std::to_string(now.seeds[i].seed), {x + 26, y}, 13, kText,
               tw::TextAnchor::MiddleLeft);
    }
    if (shown < now.seeds.size())
        c.Text("and " + std::to_string(now.seeds.size() - shown) + " more",
               {p.left + p.width + 104, p.top + 8 + 18.f * static_cast<float>(shown)}, 13, kDim,
               tw::TextAnchor::MiddleLeft);
    return c.Save(path, error);
}

bool DrawHeroes(const BalanceNumbers& now, const BalanceNumbers* before, const std::string& nl,
                const std::string& bl, const std::string& path, std::string& error) {
    Canvas c(kWidth, kHeight);
    if (!c.ok()) return false;
    Title(c, "When each hero is owned",
          "matches played before the hero joined (bought or won); a dot per run, bar: median");
    Legend(c, kWidth - 24, 34, RunLegend(before, nl, bl));
    // At least one column, so that the x range is not empty when the tables list no heroes to
    // earn.
    const int count = std::max<int>(1, static_cast<int>(now.heroes.size()));
    // The scale comes from the length of the runs, not from the purchases, so an early purchase
    // looks early even if no hero was bought late.
    const double top = NiceMax(std::max(now.matchesPerRun, before ? before->matchesPerRun : 0), 5);
    const Plot p{90, 80, kWidth - 120, 410, 0.5, count + 0.5, 0, top};
    Frame(c, p, NiceStep(top, 5), "matches played");
    // Draws one report's dots and median bar for a hero, and returns how many runs never owned it.
    const auto column = [&](const HeroNumbers& h, double x, Color colour, bool diamond) {
        const float slot = p.X(1) - p.X(0);
        for (size_t i = 0; i < h.boughtAfter.size(); ++i) {
            if (!h.boughtAfter[i]) continue;
            // Runs that bought at the same match sit side by side.
            const float jitter = slot * 0.05f * static_cast<float>(static_cast<int>(i % 5) - 2);
            // The index modulo 5 shifts a dot by -10 to +10 per cent of the column. It is cast to
            // int before 2 is taken off, since an unsigned 0 - 2 would wrap round to a huge
            // number.
            const Vec2 at{p.X(x) + jitter, p.Y(*h.boughtAfter[i])};
            if (diamond)
                c.Diamond(at, 5, Faded(colour, 0.8f));
            else
                c.Dot(at, 5, Faded(colour, 0.8f));
        }
        // If no run got the hero there is no median, so the bar is left out.
        if (h.spread.count > 0)
            c.Line({p.X(x) - slot * 0.16f, p.Y(h.spread.median)},
                   {p.X(x) + slot * 0.16f, p.Y(h.spread.median)}, 4, colour);
        const int never =
            static_cast<int>(std::count(h.boughtAfter.begin(), h.boughtAfter.end(), std::nullopt));
        return never;
    };
    for (int i = 0; i < static_cast<int>(now.heroes.size()); ++i) {
        const HeroNumbers& h = now.heroes[i];
        const double x = i + 1;
        const int never = column(h, before ? x - 0.18 : x, kNow, false);
        // Short with a compared report: the two counts share the column.
        const std::string of = before ? "/" : " of ";
        // With 20 runs, 2 of which never got the hero, this reads "18 of 20"; next to a compared
        // report it becomes "18/20 | 15/20".
        std::string owned = std::to_string(static_cast<int>(h.boughtAfter.size()) - never) + of +
                            std::to_string(h.boughtAfter.size());
        // Heroes are matched by id, not by position, because the two reports may list different
        // ones. A hero that only the compared report has gets no column.
        if (before)
            for (const HeroNumbers& b : before->heroes)
                if (b.id == h.id) {
                    const int neverBefore = column(b, x + 0.18, kBefore, true);
                    owned += " | " +
                             std::to_string(static_cast<int>(b.boughtAfter.size()) - neverBefore) +
                             of + std::to_string(b.boughtAfter.size());
                }
        c.Text(std::to_string(h.id) + " " + h.name, {p.X(x), p.top + p.height + 16}, 14, kText,
               tw::TextAnchor::MiddleCenter, true);
        // "1 000 gold, level 2": the price over the player level that unlocks it.
        const size_t comma = h.price.find(", ");
        // Without a comma the position is npos and the whole price is taken; otherwise the text
        // before it goes here and the level part on the next line.
        c.Text(h.price.substr(0, comma), {p.X(x), p.top + p.height + 36}, 13, kDim);
        if (comma != std::string::npos)
            c.Text("player " + h.price.substr(comma + 2), {p.X(x), p.top + p.height + 54}, 12,
                   kDim);
        c.Text("owned " + owned, {p.X(x), p.top + p.height + 74}, 12, kDim);
    }
    return c.Save(path, error);
}

}  // namespace

// The order is fixed: DrawAll picks the file names by index, so each entry has to stay at the
// place of the function that draws it.
std::vector<Picture> Pictures() {
    return {
        {"win-rate.png", "Win rate and tries per level",
         "Where players stall: the share of matches won at each level, and how many tries a run "
         "needed to get past it. Crown levels are gold: a loss there costs no level."},
        {"match-length.png", "Match length per level",
         "How long a fight lasts, in game time, from the first frame of the fight to its end."},
        {"economy.png", "Gold and gems per match",
         "Where money piles up: what a run earns and spends around each match, and what it "
         "holds after it."},
        {"level-reached.png", "Level reached against matches played",
         "Each run's climb, one line per seed: flat stretches are walls, drops are losses at "
         "levels that are not crowns."},
        {"heroes.png", "When each hero is owned",
         "How many matches a run plays before it owns each hero; runs that never got one are "
         "counted under its name."},
    };
}

bool DrawAll(const BalanceNumbers& now, const BalanceNumbers* before, const std::string& nl,
             const std::string& bl, const std::filesystem::path& dir, std::string& error) {
    const std::vector<Picture> pictures = Pictures();
    const auto file = [&](size_t i) { return (dir / pictures[i].file).string(); };
    // The && stops at the first failure; pictures saved before it stay in the folder.
    bool ok = DrawWinRate(now, before, nl, bl, file(0), error) &&
              DrawMatchLength(now, before, nl, bl, file(1), error) &&
              DrawEconomy(now, before, bl, file(2), error) &&
              DrawLevelReached(now, before, bl, file(3), error) &&
              DrawHeroes(now, before, nl, bl, file(4), error);
    // A failed save has already named its file, so an empty `error` means that a canvas could not
    // be made. The caller has to pass `error` in empty for this to hold.
    if (!ok && error.empty()) error = "no offscreen renderer";
    return ok;
}

}  // namespace BalanceCharts
