#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/IconPainter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/testing/TestApp.h"

using namespace tw;

namespace {

// A few shapes of different sizes and paints, enough to fill more than one shelf of a small
// page and spill onto a second page.
struct Shape {
    int w, h;
    std::function<void(IconPainter&)> paint;
    SpriteBorder border;
};

std::vector<Shape> Shapes() {
    std::vector<Shape> out;
    out.push_back({48, 48, [](IconPainter& p) { p.FillCircle({24, 24}, 20, Color{1, 0, 0, 1}); }});
    out.push_back({90,
                   30,
                   [](IconPainter& p) {
                       p.FillRoundedRect(
                           {1, 1, 88, 28}, 10,
                           Paint::Linear({0, 0}, {0, 30}, Color{0, 1, 0, 1}, Color{0, 0, 1, 0.5f}));
                   },
                   {10, 0, 10, 0}});
    out.push_back({64, 64, [](IconPainter& p) {
                       p.FillPolygon({{4, 60}, {32, 2}, {60, 60}}, Color{1, 1, 0, 1});
                       p.StrokeCircle({32, 40}, 12, 3, Color{0, 0, 0, 1});
                   }});
    out.push_back({120, 100, [](IconPainter& p) { p.Line({5, 5}, {115, 95}, 9, Color::White()); }});
    out.push_back({33, 17, [](IconPainter& p) {
                       p.FillEllipse({16, 8}, {14, 6}, Color{0, 1, 1, 1});
                   }});
    // Taller than a few bands of rows: shapes across the bands' edges, hairlines on and beside
    // them (their transparent neighbours borrow colour across the edge), a tinted ground.
    out.push_back({70, 203, [](IconPainter& p) {
                       p.Clear(Color{0.2f, 0.1f, 0.6f, 0.25f});
                       p.FillPolygon({{3, 190}, {35, 4}, {66, 190}, {35, 120}},
                                     Paint::Linear({0, 0}, {0, 203}, Color{1, 0, 0, 1},
                                                   Color{0, 0, 1, 0.6f}));
                       p.Line({2, 31.5f}, {68, 32.5f}, 0.8f, Color{0, 1, 0, 1});
                       p.Line({2, 64}, {68, 64}, 1.f, Color{1, 1, 1, 0.7f});
                       p.StrokeCircle({35, 96}, 30, 4, Color{1, 1, 0, 0.5f});
                   }});
    out.push_back({150, 33, [](IconPainter& p) {
                       p.FillArc({75, 30}, 25, 6, 10, 170, Color{1, 0.5f, 0, 1});
                       p.StrokeRoundedRect({2, 2, 146, 29}, 8, 2, Color{0, 0, 0, 1});
                   }});
    return out;
}

bool SamePages(const SpriteAtlas& a, const SpriteAtlas& b) {
    if (a.pages().size() != b.pages().size()) return false;
    for (size_t i = 0; i < a.pages().size(); ++i) {
        const AtlasPage& pa = *a.pages()[i];
        const AtlasPage& pb = *b.pages()[i];
        if (pa.width() != pb.width() || pa.height() != pb.height()) return false;
        const size_t bytes = static_cast<size_t>(pa.width()) * pa.height() * sizeof(uint32_t);
        if (std::memcmp(pa.pixels(), pb.pixels(), bytes) != 0) return false;
    }
    return true;
}

}  // namespace

// A sprite painted the first time it is drawn lands where it would have landed painted at once,
// with the same pixels and padding, whatever order the sprites are first drawn in, and costs
// nothing until then.
TEST(DeferredSpriteTest, PaintedWhenFirstDrawnIsPaintedAsAtOnce) {
    // Small pages: the shapes take several shelves and a second page.
    SpriteAtlas eager(160), later(160);
    std::vector<SpriteRef> eagerSprites, laterSprites;
    int painted = 0;
    for (const Shape& s : Shapes()) {
        IconPainter p(s.w, s.h);
        s.paint(p);
        eagerSprites.push_back(p.ToSprite(50, {0.5f, 0.f}, s.border, eager));
        laterSprites.push_back(IconPainter::Deferred(
            s.w, s.h,
            [&painted, paint = s.paint](IconPainter& canvas) {
                ++painted;
                paint(canvas);
            },
            50, {0.5f, 0.f}, s.border, later));
    }
    ASSERT_GT(later.pages().size(), 1u) << "the shapes should spill onto a second page";
    EXPECT_EQ(painted, 0);
    for (size_t i = 0; i < laterSprites.size(); ++i) {
        const Sprite& e = *eagerSprites[i];
        const Sprite& l = *laterSprites[i];
        EXPECT_FALSE(l.painted());
        // Everything a layout reads is there before the pixels are.
        EXPECT_EQ(l.rect().x, e.rect().x);
        EXPECT_EQ(l.rect().y, e.rect().y);
        EXPECT_EQ(l.rect().w, e.rect().w);
        EXPECT_EQ(l.rect().h, e.rect().h);
        EXPECT_EQ(l.u0(), e.u0());
        EXPECT_EQ(l.v1(), e.v1());
        EXPECT_EQ(l.worldSize().x, e.worldSize().x);
        EXPECT_EQ(l.border().left, e.border().left);
    }
    EXPECT_FALSE(SamePages(eager, later));

    // Drawn in another order than made, one of them twice.
    for (size_t i : {3u, 0u, 6u, 4u, 3u, 1u, 5u, 2u}) {
        const AtlasPage* page = laterSprites[i]->page();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->uid(), later.pages()[eagerSprites[i]->page()->id()]->uid());
        EXPECT_TRUE(laterSprites[i]->painted());
    }
    EXPECT_EQ(painted, 7) << "each sprite is painted once";
    EXPECT_TRUE(SamePages(eager, later));
}

// A renderer that has already uploaded a page sees a sprite painted later on it as a change of
// that page, so it uploads the new pixels instead of drawing stale ones.
TEST(DeferredSpriteTest, PaintingMarksThePageChangedForTheRenderer) {
    SpriteAtlas atlas(256);
    SpriteRef first = IconPainter::Deferred(
        40, 40,
        [](IconPainter& p) {
            p.FillCircle({20, 20}, 18, Color{1, 0, 0, 1});
        },
        100, {0.5f, 0.5f}, {}, atlas);
    SpriteRef second = IconPainter::Deferred(
        40, 40,
        [](IconPainter& p) {
            p.FillCircle({20, 20}, 18, Color{0, 0, 1, 1});
        },
        100, {0.5f, 0.5f}, {}, atlas);
    const AtlasPage* page = first->page();
    const uint32_t seen = page->version();
    page->TakeDirty();  // uploaded
    ASSERT_FALSE(second->painted());
    EXPECT_EQ(second->page(), page);
    EXPECT_NE(page->version(), seen);
    const PixelRect dirty = page->TakeDirty();
    EXPECT_LE(dirty.x, second->rect().x);
    EXPECT_GE(dirty.x + dirty.w, second->rect().x + second->rect().w);
    EXPECT_LE(dirty.y, second->rect().y);
    EXPECT_GE(dirty.y + dirty.h, second->rect().y + second->rect().h);
}

namespace {

// Makes a sprite, waiting to be painted, as it starts: as a match's effects do.
struct MakesSpriteOnStart : Component {
    std::function<void()> make;
    void Start() override { make(); }
};

SpriteRef WaitingSprite() {
    return IconPainter::Deferred(
        24, 24,
        [](IconPainter& p) {
            p.FillCircle({12, 12}, 10, Color{0, 1, 0, 1});
        },
        100, {0.5f, 0.5f}, {}, SpriteAtlas::Shared());
}

}  // namespace

// The start-up scene paints lazily; a later scene's load paints what waits by the end of the
// frame that loads it, sprites made as its objects start included, so none is painted on its
// first draw in the middle of play.
TEST(DeferredSpriteTest, ALaterSceneLoadPaintsSpritesItsObjectsMakeAsTheyStart) {
    TestApp app;
    SpriteRef atStartup, atLoad;
    SceneManager::Register("First", [&](Scene&) {
        GameObject::Create("maker").AddComponent<MakesSpriteOnStart>().make = [&] {
            atStartup = WaitingSprite();
        };
    });
    SceneManager::Register("Second", [&](Scene&) {
        GameObject::Create("maker").AddComponent<MakesSpriteOnStart>().make = [&] {
            atLoad = WaitingSprite();
        };
    });
    app.LoadScene("First");
    app.Step(2);
    ASSERT_TRUE(atStartup);
    EXPECT_FALSE(atStartup->painted()) << "start-up paints a sprite only when it is drawn";

    SceneManager::LoadScene("Second");
    for (int i = 0; i < 3 && !atLoad; ++i)
        app.Step();
    ASSERT_TRUE(atLoad);
    EXPECT_TRUE(atLoad->painted());
    EXPECT_TRUE(atStartup->painted()) << "what start-up left waiting is painted by the load too";
}
