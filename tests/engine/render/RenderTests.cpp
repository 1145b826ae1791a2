/*
 * Draws small scenes, lays out text and paints shapes, then compares the outcome with numbers
 * worked out by hand or by a slow reference calculation. Scene tests go through RenderFixture:
 * Install picks the presentation and sets the render pointer, MakeCamera supplies the view, and
 * app.Step has to run before a frame can be read or counted. Offscreen mode is used where pixels
 * are read back, Null mode where draw statistics, camera arithmetic or particle counts are enough.
 * The painter tests need no scene: they paint into an IconPainter and evaluate a distance function
 * at each pixel centre. The window tests feed SDL events in and look at the input, the lifecycle
 * calls and the textures that follow.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <functional>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/IconPainter.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RichText.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WindowSystem.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using namespace tw;

namespace {

SpriteRef Solid(Color c, int px = 8, float ppu = 8) {
    std::vector<uint32_t> pixels(
        static_cast<size_t>(px) * px,
        PackPixel(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                  static_cast<uint8_t>(c.b * 255), 255));
    return Sprite::FromPixels(px, px, pixels.data(), ppu);
}

// GoogleTest builds a new fixture for each test, so each one has its own TestApp and starts with
// render null until Install has succeeded.
struct RenderFixture : ::testing::Test {
    TestApp app;
    RenderSystem* render = nullptr;
    // A failed ASSERT returns from this function only, which is also why it must return void;
    // render is then still null when the test body goes on.
    void Install(PresentationMode mode, int w = 320, int h = 180) {
        PresentationSettings s;
        s.mode = mode;
        s.width = w;
        s.height = h;
        ASSERT_TRUE(InstallPresentation(app.engine(), s));
        render = app.engine().GetSystem<RenderSystem>();
    }
    // The size is half the visible height in world units: 5 shows 10 units, which is 18 px per
    // unit on a 180 px high output. Camera::main() is expected to return the camera made here.
    Camera& MakeCamera(Color bg, float size = 5) {
        GameObject& g = GameObject::Create("Main Camera");
        g.SetTag("MainCamera");
        Camera& c = g.AddComponent<Camera>();
        c.SetBackgroundColor(bg);
        c.SetOrthographicSize(size);
        return c;
    }
};

// Compares red, green and blue to within 0.02, about five steps of a byte, so rounding in blending
// passes; alpha is not compared. The ASSERT comes first because reading an empty optional would be
// undefined.
void ExpectColor(std::optional<Color> got, Color want, const char* where) {
    ASSERT_TRUE(got.has_value()) << where;
    EXPECT_NEAR(got->r, want.r, 0.02f) << where;
    EXPECT_NEAR(got->g, want.g, 0.02f) << where;
    EXPECT_NEAR(got->b, want.b, 0.02f) << where;
}

}  // namespace

TEST_F(RenderFixture, OffscreenScreenshotShowsSortedSpritesCameraAndCanvas) {
    Install(PresentationMode::Offscreen);
    const Color bg{0, 0, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};
    Camera& cam = MakeCamera(bg);
    cam.transform().SetPosition({1, 0});  // the world shifts left by 1 unit = 18 px
    // Two overlapping 2x2-unit squares: the higher sorting order wins where they overlap,
    // whatever their hierarchy order.
    GameObject& top = GameObject::Create("Top");
    top.AddComponent<SpriteRenderer>(Solid(red)).SetSortingOrder(5);
    top.transform().SetLocalScale({2, 2});
    GameObject& under = GameObject::Create("Under");
    // Green is created after red yet has the lower sorting order, so drawing in creation order
    // would put it on top and fail the overlap check.
    under.AddComponent<SpriteRenderer>(Solid(green)).SetSortingOrder(1);
    under.transform().SetPosition({1.5f, 0});
    under.transform().SetLocalScale({2, 2});
    // A UI image in the top-left corner, over everything.
    GameObject& canvas = GameObject::Create<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    Image& img = UiFactory::CreateImage(canvas, "Corner", white);
    UiFactory::RectOf(img.gameObject()).Place({0, 1}, {40, 30});
    app.Step();

    Renderer& r = render->renderer();
    // ppu = 180 / 10 = 18 px per unit; world x=0 is at 160 - 18 = 142.
    ExpectColor(r.ReadPixel(142, 90), red, "red square centre");
    // Red is 36 px wide around 142 and covers 124 to 160. Green is centred at 142 + 1.5 * 18 = 169
    // and covers 151 to 187. So 156 lies in both squares and 178 in green alone.
    ExpectColor(r.ReadPixel(142 + 14, 90), red, "overlap: red is sorted above green");
    ExpectColor(r.ReadPixel(142 + 36, 90), green, "green beyond the red square");
    ExpectColor(r.ReadPixel(300, 170), bg, "background");
    // The image hangs from the top-left corner and covers x 0 to 40 and y 0 to 30, so (10, 10) is
    // inside it and (50, 10) is 10 px past its right edge.
    ExpectColor(r.ReadPixel(10, 10), white, "canvas image");
    ExpectColor(r.ReadPixel(50, 10), bg, "outside the canvas image");

    std::string path = TestApp::MakeTempDir() + "/shot.png";
    ASSERT_TRUE(render->SaveScreenshot(path));
    // The file is decoded again rather than just checked for existence. The surface belongs to the
    // caller and has to be freed with SDL_FreeSurface.
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 320);
    EXPECT_EQ(png->h, 180);
    SDL_FreeSurface(png);
    // The picture sits directly in the temporary folder made for it, so removing the parent path
    // clears both.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// White over black makes each channel equal to the combined alpha, so a pixel reads as the product
// of the groups above it. Cell k is sampled at its centre, x = 40k + 15.
TEST_F(RenderFixture, CanvasGroupsFadeTheirSubtreeAndOnlyEnabledPiecesDraw) {
    Install(PresentationMode::Offscreen);
    MakeCamera(Color::Black());
    GameObject& canvas = GameObject::Create<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    // Cell k is a 30x30 node at x = 40k along the top edge, with a white image filling it.
    auto cell = [&](GameObject& parent, int k) -> GameObject& {
        GameObject& node = UiFactory::CreateNode(parent, "Cell" + std::to_string(k));
        UiFactory::RectOf(node).Place({0, 1}, {30, 30}, {40.f * k, 0});
        return node;
    };
    // The image is a child that fills its cell, so it can only be faded by a group further up the
    // tree.
    auto fill = [](GameObject& node) -> Image& {
        Image& img = UiFactory::CreateImage(node, "Fill", Color::White());
        UiFactory::RectOf(img.gameObject()).Stretch();
        return img;
    };
    GameObject& half = cell(canvas, 0);
    half.AddComponent<CanvasGroup>(0.5f);
    fill(half);
    GameObject& nested = cell(canvas, 1);
    nested.AddComponent<CanvasGroup>(0.5f);
    // The inner node carries a second group, and the image hangs below both: 0.5 * 0.5 = 0.25.
    GameObject& inner = UiFactory::CreateNode(nested, "Inner");
    UiFactory::RectOf(inner).Stretch();
    inner.AddComponent<CanvasGroup>(0.5f);
    fill(inner);
    GameObject& twoGroups = cell(canvas, 2);
    twoGroups.AddComponent<CanvasGroup>(0.5f);
    twoGroups.AddComponent<CanvasGroup>(0.8f);
    // Here the image shares its object with the groups instead of being their child; both still
    // apply, 0.5 * 0.8 = 0.4.
    twoGroups.AddComponent<Image>(Color::White());
    GameObject& offGroup = cell(canvas, 3);
    // If a disabled group still counted, this cell would read 0.5 instead of full white.
    offGroup.AddComponent<CanvasGroup>(0.5f).SetEnabled(false);
    fill(offGroup);
    fill(cell(canvas, 4)).SetEnabled(false);
    // A world drawable under a canvas is drawn by the canvas, faded like the UI around it.
    GameObject& spriteCell = cell(canvas, 5);
    spriteCell.AddComponent<CanvasGroup>(0.5f);
    GameObject& sprite = UiFactory::CreateNode(spriteCell, "Sprite");
    UiFactory::RectOf(sprite).Place({0.5f, 0.5f}, {30, 30});
    // The sprite is one unit wide and a canvas unit is one pixel here, so it takes a scale of 30
    // to fill the cell.
    sprite.transform().SetLocalScale({30, 30});
    sprite.AddComponent<SpriteRenderer>(Solid(Color{1, 0, 0, 1}));
    app.Step();

    Renderer& r = render->renderer();
    ExpectColor(r.ReadPixel(15, 15), Color{0.5f, 0.5f, 0.5f, 1}, "group at half");
    ExpectColor(r.ReadPixel(55, 15), Color{0.25f, 0.25f, 0.25f, 1}, "nested groups multiply");
    ExpectColor(r.ReadPixel(95, 15), Color{0.4f, 0.4f, 0.4f, 1}, "two groups on one object");
    ExpectColor(r.ReadPixel(135, 15), Color::White(), "a disabled group does not fade");
    ExpectColor(r.ReadPixel(175, 15), Color::Black(), "a disabled image does not draw");
    ExpectColor(r.ReadPixel(215, 15), Color{0.5f, 0, 0, 1}, "sprite under a group");
    // x = 255 would be the centre of a cell 6, from 240 to 270, which was not made; only the black
    // background may show.
    ExpectColor(r.ReadPixel(255, 15), Color::Black(), "past the cells");
}

// A batch can only stay whole while the texture page stays the same. Circles, rounded boxes,
// images without a sprite and letters must therefore share one page, or the count goes above 1.
TEST_F(RenderFixture, SpritesAndUiFromOnePageAreOneDrawCall) {
    Install(PresentationMode::Null, 1280, 720);
    MakeCamera(Color::Black());
    for (int i = 0; i < 100; ++i) {
        GameObject& g = GameObject::Create("S" + std::to_string(i));
        // Shape alternates with i % 2 and sorting order with i % 7, so both shapes occur in each
        // order and the sorted list keeps switching between them. Separate pages would show up as
        // many draw calls.
        g.AddComponent<SpriteRenderer>(i % 2 ? Shapes::Circle(32) : Shapes::RoundedBox(32, 32, 8))
            .SetSortingOrder(i % 7);
    }
    GameObject& canvas = UiFactory::CreateCanvas("Canvas");
    for (int i = 0; i < 50; ++i)
        UiFactory::CreateImage(canvas, "I" + std::to_string(i), Color::White(),
                               i % 3 ? nullptr : Shapes::Circle(32));
    UiFactory::CreateText(canvas, "T", "Hello", 30);
    app.Step(2);
    EXPECT_EQ(render->lastFrame().drawCalls, 1);
    // 100 sprites and 50 images at two triangles or more each give 300 before the letters are
    // added, hence a lower bound and not an exact number.
    EXPECT_GE(render->lastFrame().triangles, 300);
}

// A size of 4 shows 8 units over 720 px, or 90 px per unit, and the camera's own position lands on
// the middle of the screen.
TEST_F(RenderFixture, CameraScreenAndWorldPointsRoundTrip) {
    Install(PresentationMode::Null, 1280, 720);
    Camera& cam = MakeCamera(Color::Black(), 4);
    cam.transform().SetPosition({10, -3});
    EXPECT_EQ(Camera::main(), &cam);
    Vec2 centre = cam.WorldToScreenPoint({10, -3});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    // One unit up is 90 px up the screen (720 / 8), i.e. a smaller y.
    Vec2 up = cam.WorldToScreenPoint({10, -2});
    EXPECT_NEAR(up.y, 270, 1e-3);
    // Pixel (100, 700) is 540 px left of the centre and 340 px below it, so the world point is x =
    // 10 - 6 = 4 and y = -3 - 3.78 = -6.78. Mapping it back must give the same pixel.
    Vec2 w = cam.ScreenToWorldPoint({100, 700});
    Vec2 back = cam.WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 700, 1e-3);
    Rect b = cam.WorldBounds();
    EXPECT_NEAR(b.height, 8, 1e-4);
    // The width follows from the output's shape: 8 * 1280 / 720 = 14.22 units.
    EXPECT_NEAR(b.width, 8 * 16.f / 9.f, 1e-3);
}

TEST_F(RenderFixture, ParticlesBurstAgeOnScaledTimeAndStop) {
    Install(PresentationMode::Null);
    GameObject& g = GameObject::Create("Fx");
    ParticleSettings s;
    s.looping = false;
    s.duration = 1;
    // With no steady rate, the burst of 25 at time 0 is the only source of particles, so the
    // counts below can be exact.
    s.rateOverTime = 0;
    s.bursts = {{0, 25}};
    s.startLifetime = {0.5f};
    ParticleSystem& ps = g.AddComponent<ParticleSystem>(s);
    EXPECT_TRUE(ps.isPlaying());
    app.Step();
    EXPECT_EQ(ps.particleCount(), 25);
    // Paused time freezes them.
    Time::SetTimeScale(0);
    // Two seconds is four times the particles' life; they survive it only if their age runs on
    // scaled time.
    app.RunFor(2);
    EXPECT_EQ(ps.particleCount(), 25);
    Time::SetTimeScale(1);
    // 0.6 s is more than the 0.5 s lifetime, so the whole burst has died, while the emitter's own
    // duration of 1 s is not yet over.
    app.RunFor(0.6);
    EXPECT_EQ(ps.particleCount(), 0);
    // This brings the scaled time to more than 0.6 + 0.5 = 1.1 s, past the duration of 1. The
    // emitter does not loop, so it stops by itself, and with no particle left it is not alive
    // either.
    app.RunFor(0.5);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.IsAlive());

    // A rate emitter: Stop ends emission but lets live particles finish.
    ParticleSettings r;
    r.rateOverTime = 60;
    r.startLifetime = {1};
    ParticleSystem& rate = GameObject::Create("Rate").AddComponent<ParticleSystem>(r);
    app.RunFor(0.5);
    int live = rate.particleCount();
    // 60 per second for half a second is 30, and none has reached its 1 s lifetime yet. The margin
    // of 2 allows for where the frames fall.
    EXPECT_NEAR(live, 30, 2);
    rate.Stop();
    EXPECT_FALSE(rate.isPlaying());
    // The oldest particle is now about 0.7 s old, so some must still be there although emission
    // has ended.
    app.RunFor(0.2);
    EXPECT_LE(rate.particleCount(), live);
    EXPECT_GT(rate.particleCount(), 0);
    // By now 1.2 s have passed since Stop, longer than the last particle emitted can live.
    app.RunFor(1.0);
    EXPECT_EQ(rate.particleCount(), 0);
}

// Parse turns marked-up text into spans of one colour and weight, and the cases fix what happens
// to markup that is not well formed.
TEST(RichTextTest, ParsesNestedUnknownAndUnclosedTags) {
    const Color w = Color::White();
    const Color red = *RichText::ParseColor("red");
    const Color orange = Color::RGBA(0xFF, 0x88, 0x00);
    const Color yellow = *RichText::ParseColor("yellow");
    struct Case {
        const char* text;
        std::vector<TextSpan> spans;
    };
    // A closing tag returns to the enclosing colour, so c is orange again after the yellow b. An
    // unknown tag, an unknown colour name or a closing tag without an opening one stays in the
    // text as written, within a single span. A tag that is never closed holds to the end.
    const Case cases[] = {
        {"You need level <color=red>10</color> to unlock!",
         {{"You need level ", w}, {"10", red}, {" to unlock!", w}}},
        {"<color=#FF8800>a<color=yellow>b</color>c</color>d",
         {{"a", orange}, {"b", yellow}, {"c", orange}, {"d", w}}},
        {"<wave>hi</wave>", {{"<wave>hi</wave>", w}}},
        {"<color=nocolor>x</color>", {{"<color=nocolor>x</color>", w}}},
        {"a</color>b", {{"a</color>b", w}}},
        {"<color=green>00:12</color>\nRemaining",
         {{"00:12", Color::RGBA(0, 128, 0)}, {"\nRemaining", w}}},
        {"start <color=red>runs to the end", {{"start ", w}, {"runs to the end", red}}},
        {"<b>bold</b> plain", {{"bold", w, true}, {" plain", w}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", w}}},
        {"<color=#3CC8FF80>half</color>", {{"half", Color::RGBA(0x3C, 0xC8, 0xFF, 0x80)}}},
    };
    for (const Case& c : cases) {
        auto got = RichText::Parse(c.text, w);
        // The sizes have to agree before the loop, because it indexes the expected spans with the
        // parsed ones' count.
        ASSERT_EQ(got.size(), c.spans.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.spans[i].text) << c.text;
            EXPECT_EQ(got[i].bold, c.spans[i].bold) << c.text;
            // One byte step is 1/255, about 0.0039, so a tolerance of 0.001 still catches a colour
            // that is off by one.
            EXPECT_NEAR(got[i].color.r, c.spans[i].color.r, 1e-3) << c.text;
            EXPECT_NEAR(got[i].color.g, c.spans[i].color.g, 1e-3) << c.text;
            EXPECT_NEAR(got[i].color.b, c.spans[i].color.b, 1e-3) << c.text;
            EXPECT_NEAR(got[i].color.a, c.spans[i].color.a, 1e-3) << c.text;
        }
    }
    // The base colour's alpha fades tag colours too.
    auto faded = RichText::Parse("<color=red>x</color>", w.WithAlpha(0.5f));
    // Red has an alpha of 1 of its own; multiplied by the base's 0.5 it comes out as 0.5.
    EXPECT_NEAR(faded[0].color.a, 0.5f, 1e-4);
}

TEST(TextLayoutTest, WrapsAlignsAndColoursGlyphs) {
    TextStyle s;
    s.fontSize = 20;
    s.wrap = true;
    s.alignment = TextAnchor::UpperLeft;
    // The rectangle is far too wide to wrap in, so this gives the text's natural width. The next
    // layout gets 60% of that, which forces a break whatever the font's measurements are.
    TextLayoutResult one = LayoutText("Hello world again", s, {0, 0, 10000, 100}, 1);
    EXPECT_EQ(one.lineCount, 1);
    TextLayoutResult wrapped =
        LayoutText("Hello world again", s, {0, 0, one.size.x * 0.6f, 100}, 1);
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.x, one.size.x * 0.6f + 0.5f);
    // Spaces draw nothing; rich-text colours reach the glyphs.
    TextLayoutResult rich = LayoutText("a <color=red>b</color>", s, {0, 0, 1000, 100}, 1);
    // Three characters but two glyphs: the space has none, so index 1 is the b.
    ASSERT_EQ(rich.glyphs.size(), 2u);
    EXPECT_EQ(rich.glyphs[1].color, *RichText::ParseColor("red"));
    // Right alignment puts the line's end at the rectangle's right edge.
    s.alignment = TextAnchor::UpperRight;
    TextLayoutResult right = LayoutText("abc", s, {0, 0, 500, 100}, 1);
    float maxX = 0;
    for (auto& g : right.glyphs)
        maxX = std::max(maxX, g.rect.x + g.rect.width);
    // A glyph's drawn rectangle may end a little before its advance does, so the last edge is only
    // expected to be within 4 px of 500.
    EXPECT_NEAR(maxX, 500, 4);
    // Best fit shrinks long text into a small box.
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    TextLayoutResult fit = LayoutText("A rather long caption here", s, {0, 0, 200, 30}, 1);
    // At the maximum of 60 the caption cannot fit a 200 by 30 box, so a smaller size has to be
    // chosen, and the resulting height must respect the box.
    EXPECT_LT(fit.fontSize, 60);
    EXPECT_LE(fit.size.y, 30.01f);
}

// A world label's glyphs rasterised ahead at the scales it pops through (a hit label at the
// start of a match) are the ones it draws with then: nothing is rasterised when it shows, and it
// measures as a label never readied does.
TEST(TextLayoutTest, AWorldLabelReadiedAtItsScalesDrawsFromGlyphsAlreadyRasterised) {
    TestApp app;
    // Sizes no other test draws at, so the glyphs counted are this test's own.
    const struct {
        float size;
        bool bold;
        float screenScale;  // screen pixels per unit where it draws
        const char* text;
    } cases[] = {
        {23, true, 1.2f, "HEAD PUNCH"},
        {23, true, 2.4f, "LEG GORE"},
        {29, false, 3.f, "-105"},
        {29, false, 0.4f, "-7"},  // too small: drawn at 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameObject& readied = GameObject::Create("Readied");
        TextMesh& mesh = readied.AddComponent<TextMesh>("", c.size);
        // The weight is set before PrepareGlyphs so that the glyphs readied are those of the face
        // the label later draws with.
        mesh.style().bold = c.bold;
        mesh.SetOutline(Color::Black(), 0.1f);
        // Capitals, digits, space and minus include each character of the texts above. A text with
        // any other character would be rasterised when drawn and fail the count.
        mesh.PrepareGlyphs("ABCDEFGHIJKLMNOPQRSTUVWXYZ -0123456789", c.screenScale);
        // Both counts are taken after preparing and before the text is set, so growth in either
        // font can only come from drawing. The fonts are shared, which is why the cold label is
        // drawn only after the counts are compared.
        const size_t regular = Font::Regular().glyphCount(), bold = Font::Bold().glyphCount();
        mesh.SetText(c.text);
        NullRenderer renderer;
        renderer.BeginFrame(Color::Clear());
        mesh.Draw(renderer, Affine::Local({100, 100}, 0, {c.screenScale, c.screenScale}), 1);
        renderer.EndFrame();
        EXPECT_EQ(Font::Regular().glyphCount(), regular);
        EXPECT_EQ(Font::Bold().glyphCount(), bold);

        GameObject& cold = GameObject::Create("Cold");
        TextMesh& plain = cold.AddComponent<TextMesh>(c.text, c.size);
        plain.style().bold = c.bold;
        renderer.BeginFrame(Color::Clear());
        plain.Draw(renderer, Affine::Local({100, 100}, 0, {c.screenScale, c.screenScale}), 1);
        renderer.EndFrame();
        // Only the readied label has an outline, so equal sizes also mean that the outline adds
        // nothing to the measurement.
        EXPECT_EQ(mesh.Measure(), plain.Measure());
        EXPECT_GT(mesh.Measure().x, 0);
    }
}

TEST(TextLayoutTest, KeptBuffersLayOutWhatAFreshLayoutDoes) {
    TextStyle wrapped;
    wrapped.fontSize = 20;
    TextStyle fit = wrapped;
    fit.bestFit = true;
    fit.minSize = 8;
    fit.maxSize = 40;
    TextStyle plain = wrapped;
    // With rich text off the tags are ordinary characters, so the last-but-one case lays out
    // glyphs for the markup itself.
    plain.richText = false;
    struct Case {
        const char* text;
        const TextStyle* style;
        Rect rect;
    };
    // Long to short and back, through one set of buffers into one result: nothing may stay.
    const Case cases[] = {
        {"<b>HEAD</b> <color=red>PUNCH</color> and a few more words to wrap",
         &wrapped,
         {0, 0, 120, 200}},
        {"0:59", &wrapped, {0, 0, 400, 40}},
        {"", &wrapped, {0, 0, 400, 40}},
        {"A rather long caption that must shrink", &fit, {0, 0, 150, 30}},
        {"0:58", &fit, {0, 0, 400, 40}},
        {"<color=red>kept</color> as written", &plain, {0, 0, 400, 40}},
        {"caf\xC3\xA9\n<color=#00FF00>two</color>\nlines", &wrapped, {0, 0, 400, 200}},
    };
    // Declared outside the loop on purpose: each case starts with whatever the one before left in
    // them. The empty text, for example, must clear the glyphs of \"0:59\".
    TextLayoutBuffers buffers;
    TextLayoutResult out;
    for (const Case& c : cases) {
        LayoutText(c.text, *c.style, c.rect, 1, buffers, out);
        // The fresh layout is the reference. Sizes, rectangles and colours are compared for
        // equality without a tolerance, since kept storage must not change the arithmetic.
        const TextLayoutResult fresh = LayoutText(c.text, *c.style, c.rect, 1);
        EXPECT_EQ(out.lineCount, fresh.lineCount) << c.text;
        EXPECT_EQ(out.fontSize, fresh.fontSize) << c.text;
        EXPECT_EQ(out.size, fresh.size) << c.text;
        ASSERT_EQ(out.glyphs.size(), fresh.glyphs.size()) << c.text;
        for (size_t i = 0; i < out.glyphs.size(); ++i) {
            EXPECT_EQ(out.glyphs[i].rect, fresh.glyphs[i].rect) << c.text << " glyph " << i;
            EXPECT_EQ(out.glyphs[i].color, fresh.glyphs[i].color) << c.text << " glyph " << i;
        }
    }
}

TEST(TextLayoutTest, OneStyleAcrossATagIsDecodedAsOneText) {
    // A tag that changes nothing splits no character: the two bytes of an e-acute on either side
    // of an empty colour pair still make one e-acute, as in the parsed spans.
    TextStyle s;
    s.fontSize = 20;
    const TextLayoutResult split =
        LayoutText("\xC3<color=white></color>\xA9", s, {0, 0, 400, 40}, 1);
    const TextLayoutResult whole = LayoutText("\xC3\xA9", s, {0, 0, 400, 40}, 1);
    EXPECT_EQ(split.glyphs.size(), whole.glyphs.size());
    EXPECT_EQ(split.size, whole.size);
    // Parsing starts from white, so the white tag pair changes nothing and both bytes end up in
    // one span.
    ASSERT_EQ(RichText::Parse("\xC3<color=white></color>\xA9", Color::White()).size(), 1u);
}

// The disc has its centre at (16, 16) and a radius of 10, and coverage is judged at pixel centres,
// half a pixel in from the corner.
TEST(IconPainterTest, AntiAliasedCircleHasSoftEdgeAndBleedsColour) {
    IconPainter p(32, 32);
    p.FillCircle({16, 16}, 10, Color{1, 0, 0, 1});
    EXPECT_NEAR(p.GetPixel(16, 16).a, 1, 1e-4);
    EXPECT_NEAR(p.GetPixel(1, 1).a, 0, 1e-4);
    // A pixel on the rim is partly covered.
    float edge = p.GetPixel(22, 23).a;
    EXPECT_GT(edge, 0.05f);
    EXPECT_LT(edge, 0.95f);
    // Transparent pixels next to the disc carry its colour, so filtering does not darken it.
    auto rgba = p.ToRGBA();
    uint8_t bytes[4];
    // Pixel (26, 16) is 10.51 from the middle, just beyond the soft edge, while its left neighbour
    // is fully red. memcpy reads the bytes in memory order, red first and alpha last, whatever the
    // machine's byte order.
    std::memcpy(bytes, &rgba[16 * 32 + 26], 4);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 0);
    // Sprites made from the same parameters are cached.
    EXPECT_EQ(Shapes::Circle(40).get(), Shapes::Circle(40).get());
    // get() compares the sprite objects themselves: the same size gives back the same object, and
    // a size differing by one must not.
    EXPECT_NE(Shapes::Circle(40).get(), Shapes::Circle(41).get());
}

// Large shapes are settled a block at a time; every pixel must still get exactly the coverage
// its own distance gives, 0.5 - d clamped, on block borders and inside alike.
TEST(IconPainterTest, LargeShapesCoverEveryPixelByItsOwnDistance) {
    // Each case pairs a way to paint a shape with its signed distance, negative inside and
    // positive outside, both in pixels.
    struct Case {
        const char* name;
        std::function<void(IconPainter&)> paint;
        std::function<float(Vec2)> distance;
    };
    const Vec2 c{150.3f, 141.7f};
    const Rect box{37.5f, 61.25f, 201, 150};
    // Distance to a rounded box: q is measured from the box shrunk by the corner radius of 24, and
    // the radius is taken off at the end. In the middle of the right edge, q.x = 100.5 - 76.5 = 24
    // and q.y = -51, so the result is 24 + 0 - 24 = 0.
    auto boxDistance = [box](Vec2 p) {
        const float r = 24;
        Vec2 q{std::fabs(p.x - box.Center().x) - (box.width * 0.5f - r),
               std::fabs(p.y - box.Center().y) - (box.height * 0.5f - r)};
        return Vec2{std::max(q.x, 0.f), std::max(q.y, 0.f)}.Length() +
               std::min(std::max(q.x, q.y), 0.f) - r;
    };
    const std::vector<Case> cases = {
        {"disc", [&](IconPainter& p) { p.FillCircle(c, 117.4f, Color::White()); },
         [&](Vec2 p) { return Vec2::Distance(p, c) - 117.4f; }},
        {"ring", [&](IconPainter& p) { p.StrokeCircle(c, 90, 13, Color::White()); },
         [&](Vec2 p) { return std::fabs(Vec2::Distance(p, c) - 90) - 6.5f; }},
        {"rounded box", [&](IconPainter& p) { p.FillRoundedRect(box, 24, Color::White()); },
         boxDistance},
        {"square as polygon",
         [&](IconPainter& p) {
             p.FillPolygon({{40.2f, 40.2f}, {260.6f, 40.2f}, {260.6f, 250.9f}, {40.2f, 250.9f}},
                           Color::White());
         },
         [](Vec2 p) {
             // The same box formula with sharp corners. The corners 40.2 and 260.6 give a centre
             // of 150.4 and a half width of 110.2; 40.2 and 250.9 give 145.55 and 105.35.
             Vec2 q{std::fabs(p.x - 150.4f) - 110.2f, std::fabs(p.y - 145.55f) - 105.35f};
             return Vec2{std::max(q.x, 0.f), std::max(q.y, 0.f)}.Length() +
                    std::min(std::max(q.x, q.y), 0.f);
         }},
    };
    for (const Case& k : cases) {
        IconPainter p(300, 290);
        k.paint(p);
        int wrong = 0, partial = 0, full = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                // A pixel whose centre lies on the outline gets 0.5; half a pixel inside it
                // reaches 1, half a pixel outside 0.
                const float want = Mathf::Clamp01(0.5f - k.distance({x + 0.5f, y + 0.5f}));
                const float got = p.GetPixel(x, y).a;
                // These distances are not calculated with the painter's own steps, so a small
                // tolerance is needed. Misses are counted and reported once per shape instead of
                // once per pixel.
                if (std::fabs(got - want) > 1e-4f) ++wrong;
                if (want > 0 && want < 1) ++partial;
                if (want == 1) ++full;
            }
        EXPECT_EQ(wrong, 0) << k.name;
        EXPECT_GT(partial, 100) << k.name;  // the cases do have long soft edges
        EXPECT_GT(full, 1000) << k.name;
    }
}

namespace {
// The distance of a shape of many segments the plain way: every segment, every point, taken
// from each segment's first point to its last as the painter takes them.
float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
    // Returns the squared distance, which leaves the square root to the caller. The projection t
    // is clamped to the segment: for (0,0) to (10,0) and the point (13,4), t = 1.3 becomes 1 and
    // the result is 9 + 16 = 25. A segment of no length takes t = 0, which avoids dividing by zero
    // and measures to the point.
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.LengthSquared();
    float t = len2 > 0 ? Mathf::Clamp01(Vec2::Dot(ap, ab) / len2) : 0.f;
    return (ap - ab * t).LengthSquared();
}

// Signed distance to a closed polygon, negative inside. j trails i by one and starts at the last
// point, so the closing edge is measured first.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    float d2 = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d2 = std::min(d2, SegmentDistance2(p, v[j], v[i]));
        // Even-odd rule: each edge crossed to the right of p flips the answer. The strict
        // comparison at both ends counts a shared corner once and skips level edges, so the
        // division below it never has a zero divisor.
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            inside = !inside;
    }
    return inside ? -std::sqrt(d2) : std::sqrt(d2);
}

float PolylineDistance(Vec2 p, const std::vector<Vec2>& v, float width, bool closed) {
    float d2 = 1e30f;
    // An open line has one segment fewer than points; a closed one wraps round to the first point
    // through the modulo. v must not be empty, since size() - 1 would wrap.
    for (size_t i = 0; i < (closed ? v.size() : v.size() - 1); ++i)
        d2 = std::min(d2, SegmentDistance2(p, v[i], v[(i + 1) % v.size()]));
    return std::sqrt(d2) - width * 0.5f;
}

// Corners alternate between the outer and the inner radius, 180 / points degrees apart: 16 points
// make 32 corners, 11.25 degrees from one to the next.
std::vector<Vec2> Star(Vec2 c, int points, float outer, float inner, float turnDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = (turnDeg + i * 180.f / points) * Mathf::Deg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}
}  // namespace

// Polygons and polylines of many segments only measure the segments near each block; every
// pixel must still get exactly the coverage of its distance to all of them, to the last bit.
TEST(IconPainterTest, ManySidedShapesCoverEachPixelExactlyAsEverySegmentSays) {
    // kind selects both the painter call and the matching reference distance; width matters only
    // to the two stroked kinds.
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        enum { Fill, Open, Closed } kind;
        float width = 0;
    };
    std::vector<Vec2> comb;  // long upright teeth: edges spanning many blocks on either side
    for (int i = 0; i < 12; ++i) {
        comb.push_back({20.3f + i * 46.f, 500.7f});
        comb.push_back({31.1f + i * 46.f, 18.4f});
        comb.push_back({42.9f + i * 46.f, 500.7f});
    }
    // These two corners lie below the feet of the teeth, 540.2 against 500.7, and join them into
    // one solid comb.
    comb.push_back({571.f, 540.2f});
    comb.push_back({12.5f, 540.2f});
    std::vector<Vec2> spiral;
    for (int i = 0; i < 90; ++i) {
        // The radius grows from 20 to 278, so the line stays within the 600 by 560 picture. One
        // turn takes about 20 points and adds some 59 px, so neighbouring arms of the 7.5 px line
        // do not touch.
        const float a = i * 0.31f, r = 20 + i * 2.9f;
        spiral.push_back({300 + std::cos(a) * r, 280 + std::sin(a) * r});
    }
    const std::vector<Case> cases = {
        {"burst", Star({256, 256}, 16, 250, 150, 0), Case::Fill},
        {"thin star, turned", Star({300.4f, 281.9f}, 23, 270.2f, 40.6f, 7.3f), Case::Fill},
        {"comb", comb, Case::Fill},
        // Crossing itself, with level edges and a repeated point.
        {"bow tie", {{30, 40}, {560, 520}, {560, 40}, {560, 40}, {30, 520}, {30, 300}}, Case::Fill},
        {"spiral", spiral, Case::Open, 7.5f},
        {"closed star outline", Star({290, 270}, 9, 240, 120, 3), Case::Closed, 11},
        {"back and forth", {{40, 50}, {550, 510}}, Case::Closed, 5},
    };
    for (const Case& k : cases) {
        IconPainter p(600, 560);
        if (k.kind == Case::Fill)
            p.FillPolygon(k.points, Color::White());
        else
            p.StrokePolyline(k.points, k.width, Color::White(), k.kind == Case::Closed);
        int wrong = 0, partial = 0, full = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const Vec2 at{x + 0.5f, y + 0.5f};
                const float d = k.kind == Case::Fill ? PolygonDistance(at, k.points)
                                                     : PolylineDistance(at, k.points, k.width,
                                                                        k.kind == Case::Closed);
                const float want = Mathf::Clamp01(0.5f - d);
                // No tolerance here: the reference takes the segments with the same end points in
                // the same order. Swapping a segment's ends could change the last bit.
                if (p.GetPixel(x, y).a != want) ++wrong;
                if (want > 0 && want < 1) ++partial;
                if (want == 1) ++full;
            }
        EXPECT_EQ(wrong, 0) << k.name;
        EXPECT_GT(partial, 500) << k.name;
        // The lower bounds make sure that the shape was really drawn with both edge and interior,
        // since an empty picture would otherwise prove little.
        EXPECT_GT(full, 2000) << k.name;
    }
}

// The bytes each pixel becomes, worked out pixel by pixel: a visible pixel its own straight
// colour; a transparent one the mean colour of the visible pixels of its 3 x 3 block with alpha
// 0, or transparent white when none is visible.
TEST(IconPainterTest, BytesAreEachPixelsOwnColourOrItsVisibleNeighboursMean) {
    // Rounds to the nearest byte, so 0.5 * 255 = 127.5 becomes 128. The half is added in double
    // because in float a value just under a half step can round up to the next whole number.
    auto byte = [](float v) {
        return static_cast<uint8_t>(
            static_cast<int>(static_cast<double>(Mathf::Clamp01(v) * 255.f) + 0.5));
    };
    struct Case {
        const char* name;
        int w, h;
        std::function<void(IconPainter&)> paint;
    };
    const std::vector<Case> cases = {
        {"overlapping shapes over the borders", 64, 48,
         [](IconPainter& p) {
             // The rectangle starts 6 px left of the picture and the circle reaches past its right
             // and bottom borders, so clipping is covered along with blending.
             p.FillRoundedRect(
                 {-6, 5, 50, 30}, 8,
                 Paint::Linear({0, 0}, {64, 48}, Color{1, 0.2f, 0, 1}, Color{0, 0.4f, 1, 0.3f}));
             p.FillCircle({60, 44}, 9, Color{0.3f, 1, 0.5f, 0.6f});
             p.StrokeCircle({30, 24}, 12, 2.5f, Color{1, 1, 0, 0.8f});
         }},
        {"a solid block", 40, 40,
         [](IconPainter& p) {
             p.FillRect({8, 8, 24, 24}, Color{0.2f, 0.4f, 0.6f, 1});
         }},
        // A flat ellipse's rim reaches the first column its painting starts at.
        {"flat ellipse", 40, 20,
         [](IconPainter& p) {
             p.FillEllipse({20, 10}, {16, 3}, Color{0.9f, 0.3f, 0.1f, 1});
         }},
        {"one column", 1, 9,
         [](IconPainter& p) {
             // Only rows 3 to 5 are within reach of the circle; rows 2 and 6 are transparent and
             // take their colour from them.
             p.FillCircle({0.5f, 4.5f}, 1.2f, Color{});
         }},
        {"one row, one pixel", 7, 1,
         [](IconPainter& p) {
             p.FillRect({3, 0, 1, 1}, Color{0, 1, 0, 1});
         }},
        {"nothing", 5, 4, [](IconPainter&) {}},
    };
    for (const Case& k : cases) {
        IconPainter p(k.w, k.h);
        k.paint(p);
        const std::vector<uint32_t> got = p.ToRGBA();
        ASSERT_EQ(got.size(), static_cast<size_t>(k.w) * k.h) << k.name;
        int wrong = 0, borrowed = 0;
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                Color c = p.GetPixel(x, y);
                if (c.a <= 0) {
                    float r = 0, g = 0, b = 0, n = 0;
                    // The block is cut off at the picture's borders, so a corner pixel looks at
                    // four pixels and the one-column picture at three or fewer.
                    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, k.h - 1); ++ny)
                        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, k.w - 1); ++nx) {
                            const Color o = p.GetPixel(nx, ny);
                            if (o.a > 0) {
                                // Each visible neighbour counts once, however faint it is; the
                                // mean is not weighted by alpha.
                                r += o.r;
                                g += o.g;
                                b += o.b;
                                n += 1;
                            }
                        }
                    c = n > 0 ? Color{r / n, g / n, b / n, 0} : Color{1, 1, 1, 0};
                    if (n > 0) ++borrowed;
                }
                if (got[static_cast<size_t>(y) * k.w + x] !=
                    PackPixel(byte(c.r), byte(c.g), byte(c.b), byte(c.a)))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << k.name;
        // The empty picture has no visible pixel to borrow from. Each other case must have some,
        // or the neighbour rule would go untested.
        if (std::string(k.name) != "nothing") {
            EXPECT_GT(borrowed, 0) << k.name;
        }
    }
}

// The soft glow is painted a quarter at a time and mirrored: every pixel, on odd and even sizes
// and through the middle row and column, must be what its own distance from the centre gives.
TEST(IconPainterTest, SoftCircleEveryPixelByItsOwnDistance) {
    for (int d : {1, 2, 7, 64, 255}) {
        // Sprites are cached by their parameters, so the second argument is made unusual, 100.064
        // for d = 64, to avoid sharing one made for another use.
        SpriteRef glow = Shapes::SoftCircle(d, 100 + d / 1000.f);
        const AtlasPage& page = *glow->page();
        const PixelRect& at = glow->rect();
        ASSERT_EQ(at.w, d);
        ASSERT_EQ(at.h, d);
        const float r = d * 0.5f;
        int wrong = 0;
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) {
                // Falls in a straight line from 1 at the centre to 0 at the radius. For d = 1 the
                // only pixel's centre is the middle itself, so it is fully opaque.
                float a = Mathf::Clamp01(1 - Vec2::Distance({x + 0.5f, y + 0.5f}, {r, r}) / r);
                // Smooths both ends of the fall: 0.25 becomes 0.156, 0.5 stays 0.5.
                a = a * a * (3 - 2 * a);
                const uint32_t want =
                    PackPixel(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255)));
                // The sprite is a rectangle within a larger atlas page, so its corner is added to
                // both coordinates and rows are a page width apart.
                if (page.pixels()[static_cast<size_t>(at.y + y) * page.width() + at.x + x] != want)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << d;
    }
}

namespace {
// Both callbacks write to one list, so the order between focus and pause calls can be checked as
// well as their number.
class LifecycleRecorder : public Behaviour {
public:
    std::vector<std::string> log;
    void OnApplicationPause(bool p) override { log.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { log.push_back(f ? "focus" : "blur"); }
};
}  // namespace

TEST(WindowSystemTest, PlatformEventsBecomeInputAndLifecycleCalls) {
    TestApp app;
    WindowSystem& ws = app.engine().AddSystem(std::make_unique<WindowSystem>(nullptr));
    auto& rec = GameObject::Create("Rec").AddComponent<LifecycleRecorder>();
    SDL_Event e{};
    // The phone's back key is Escape.
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    // HandleEvent only takes the event in; the input queries are read after the next Step.
    ws.HandleEvent(e);
    app.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // Two fingers get their own small ids; the mouse is pointer 0.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 987654321;
    ws.HandleEvent(f);
    f.tfinger.fingerId = 42;
    ws.HandleEvent(f);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 10;
    m.button.y = 20;
    ws.HandleEvent(m);
    app.Step();
    const auto& ev = Input::PointerEvents();
    ASSERT_EQ(ev.size(), 3u);
    // The platform's finger ids can be any number, so they are replaced in order of touching:
    // 987654321 becomes 1 and 42 becomes 2, leaving 0 to the mouse.
    EXPECT_EQ(ev[0].id, 1);
    EXPECT_EQ(ev[1].id, 2);
    EXPECT_EQ(ev[2].id, 0);
    EXPECT_EQ(ev[2].position, (Vec2{10, 20}));
    // Focus loss pauses (once), focus regained resumes; minimise pauses too.
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ws.HandleEvent(w);
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    ws.HandleEvent(w);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    ws.HandleEvent(w);
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    ws.HandleEvent(bg);
    // Losing focus gives blur and pause; the minimise adds nothing because the game is already
    // paused. Regaining focus gives focus and resume, and going to the background then pauses
    // again without a blur.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"blur", "pause", "focus", "resume", "pause"}));
    // Closing the window asks the loop to stop.
    w.window.event = SDL_WINDOWEVENT_CLOSE;
    // w still has the window event type from above. The call only raises a flag, which the loop
    // has to look at.
    ws.HandleEvent(w);
    EXPECT_TRUE(app.engine().quitRequested());
}

namespace {
// Reads the whole output row by row, so two frames compare equal only if each pixel does. Reading
// must follow a Step, since nothing is drawn here.
std::vector<std::optional<Color>> Frame(Renderer& r) {
    std::vector<std::optional<Color>> pixels;
    const Vec2 size = r.outputSize();
    for (int y = 0; y < static_cast<int>(size.y); ++y)
        for (int x = 0; x < static_cast<int>(size.x); ++x)
            pixels.push_back(r.ReadPixel(x, y));
    return pixels;
}
}  // namespace

// A phone that comes back from the background may have lost its GL textures; SDL says so with
// one of two events, and the next frame must look as the last one did.
TEST_F(RenderFixture, TexturesAreMadeAgainAfterARenderDeviceOrTargetsReset) {
    // The resets below are posted to SDL's own event queue rather than passed to HandleEvent, so
    // the event subsystem must be running. It is counted by SDL and given back at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Install(PresentationMode::Offscreen);
    app.engine().AddSystem(std::make_unique<WindowSystem>(nullptr));
    MakeCamera(Color{0.1f, 0.2f, 0.3f, 1});
    GameObject& square = GameObject::Create("Square");
    square.AddComponent<SpriteRenderer>(Solid(Color{1, 0.5f, 0, 1}));
    square.transform().SetLocalScale({3, 3});
    GameObject& canvas = GameObject::Create<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    Text& label = UiFactory::CreateText(canvas, "Label", "Back again", 24, Color::White());
    UiFactory::RectOf(label.gameObject()).Place({0, 1}, {200, 40}, {10, -10}, {0, 1});
    app.Step(2);
    auto* sdl = dynamic_cast<SdlRenderer*>(&render->renderer());
    ASSERT_NE(sdl, nullptr);
    const auto before = Frame(*sdl);
    // A running total, so this is the number of textures the scene needed so far. Each reset must
    // add the same number again: with one page the total goes 1, 2, 3.
    const int made = sdl->texturesMade();
    ASSERT_GE(made, 1) << "the atlas page the square and the letters are on";
    for (Uint32 type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        const int madeBefore = sdl->texturesMade();
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        app.Step();
        EXPECT_EQ(sdl->texturesMade(), madeBefore + made) << "every page made again, once";
        EXPECT_TRUE(Frame(*sdl) == before) << "the frame after the reset looks as before it";
        // A second frame without a reset must make nothing; otherwise textures would be rebuilt on
        // every frame.
        app.Step();
        EXPECT_EQ(sdl->texturesMade(), madeBefore + made);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The phone's activity asks Android for the orientations the hint names; the manifest must ask
// for the same two landscapes, or the game turns to portrait on some phones.
TEST(WindowOrientation, TheWindowAndTheManifestAgreeOnLandscapeOnly) {
    // Cleared first so that the value read below comes from ApplyWindowHints and not from
    // something that ran earlier in the process.
    SDL_ResetHint(SDL_HINT_ORIENTATIONS);
    SdlRenderer::ApplyWindowHints();  // what CreateWindowed sets before the window opens
    const char* hint = SDL_GetHint(SDL_HINT_ORIENTATIONS);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint, "LandscapeLeft LandscapeRight");
    // Hints belong to the whole process, so they are put back for the tests that follow. The
    // string from SDL_GetHint must not be used after this.
    for (const char* h :
         {SDL_HINT_ORIENTATIONS, SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_HINT_MOUSE_TOUCH_EVENTS})
        SDL_ResetHint(h);
    std::ifstream manifest(std::filesystem::path(TW_SOURCE_ASSETS).parent_path() /
                           "android/app/src/main/AndroidManifest.xml");
    ASSERT_TRUE(manifest.good());
    // The extra parentheses keep this from being parsed as a function declaration; the empty
    // braces stand for the end-of-stream iterator.
    const std::string text((std::istreambuf_iterator<char>(manifest)), {});
    EXPECT_NE(text.find("android:screenOrientation=\"sensorLandscape\""), std::string::npos);
    // This searches the raw text, so the lowercase word fails the test anywhere in the manifest,
    // even inside an XML comment.
    EXPECT_EQ(text.find("portrait"), std::string::npos);
}
