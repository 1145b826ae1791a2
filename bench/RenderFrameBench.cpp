// Cost of building and submitting one frame: a UI frame (200 images, 100 texts), a laid-out UI
// frame (a scroll-list-like column of rows of labels sized by layout groups) and a world frame
// (500 sprites, two particle systems) at 1280x720. "Null" runs the engine side only (collecting,
// sorting, layout, meshes, batching); "Offscreen" adds SDL's software rasteriser.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace tw;

namespace {

// Installs the presentation first, then looks up the RenderSystem and dereferences it directly, so
// the order matters. The reference is to the engine's own system and is good only while the engine
// lives.
RenderSystem& Install(Engine& engine, PresentationMode mode) {
    PresentationSettings s;
    s.mode = mode;
    s.width = 1280;
    s.height = 720;
    InstallPresentation(engine, s);
    return *engine.GetSystem<RenderSystem>();
}

void BuildUi() {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1920, 1080});
    // The null third entry leaves images 2, 5, 8 and so on without a sprite, so the frame mixes
    // two shapes with images that have none.
    const SpriteRef sprites[3] = {Shapes::RoundedBox(64, 64, 20), Shapes::Circle(64), nullptr};
    for (int i = 0; i < 200; ++i) {
        // i % 150 keeps red between 60 and 209, inside a byte, while neighbouring images still
        // differ in colour.
        Image& img = UiFactory::CreateImage(canvas, "Image" + std::to_string(i),
                                            Color::RGBA(60 + i % 150, 80, 200), sprites[i % 3]);
        // Fourteen columns 130 apart, rows 70 apart: image 15 is column 1 of row 1 and lands at
        // (150, -90).
        UiFactory::RectOf(img.gameObject())
            .Place({0, 1}, {120, 60}, {20.f + (i % 14) * 130, -20.f - (i / 14) * 70});
        // Twenty of the 200 images (0, 10, up to 190) get the radial fill; the fill amount is set
        // on all of them.
        if (i % 10 == 0) img.MakeRadialFill();
        img.SetFillAmount(0.7f);
    }
    for (int i = 0; i < 100; ++i) {
        Text& t = UiFactory::CreateText(canvas, "Text" + std::to_string(i),
                                        "Label <color=red>" + std::to_string(i) + "</color>", 28);
        // Nine columns: the last text, 99, is column 0 of row 11 at (20, -1020). This grid covers
        // the same area as the images, so the two overlap.
        UiFactory::RectOf(t.gameObject())
            .Place({0, 1}, {200, 40}, {20.f + (i % 9) * 210, -30.f - (i / 9) * 90});
    }
}

// 30 rows of 4 labels each; every row and the column size themselves from their labels.
void BuildLayoutUi() {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1920, 1080});
    GameObject& column = UiFactory::CreateNode(canvas, "Column");
    UiFactory::RectOf(column).Place({0, 1}, {1800, 1000}, {920, -520});
    auto& v = column.AddComponent<VerticalLayoutGroup>();
    v.spacing = 4;
    v.childControlWidth = v.childControlHeight = true;
    column.AddComponent<ContentSizeFitter>();
    for (int r = 0; r < 30; ++r) {
        GameObject& row = UiFactory::CreateNode(column, "Row" + std::to_string(r));
        auto& h = row.AddComponent<HorizontalLayoutGroup>();
        h.spacing = 12;
        h.childControlWidth = h.childControlHeight = true;
        // Item numbers run on across the rows, 0 to 119, so every label has its own text: row 2,
        // label 1 reads "Item 9 costs 115".
        for (int k = 0; k < 4; ++k)
            UiFactory::CreateText(row, "Label" + std::to_string(k),
                                  "Item <color=yellow>" + std::to_string(r * 4 + k) +
                                      "</color> costs " + std::to_string(100 + r * 7 + k),
                                  30);
    }
}

void BuildWorld() {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().SetOrthographicSize(6);
    const SpriteRef sprites[3] = {Shapes::Circle(64), Shapes::Capsule(128, 32),
                                  Shapes::RoundedBox(64, 64, 12)};
    for (int i = 0; i < 500; ++i) {
        GameObject& g = GameObject::Create("Sprite" + std::to_string(i));
        auto& sr = g.AddComponent<SpriteRenderer>(sprites[i % 3]);
        // Sorting order cycles by 5 and sprite by 3, so neighbours differ in both and the same
        // pair comes back only every 15 objects.
        sr.SetSortingOrder(i % 5);
        // 25 columns by 20 rows, with x from -10 to 9.2 and y from -5 to 4.5.
        g.transform().SetPosition({-10.f + (i % 25) * 0.8f, -5.f + (i / 25) * 0.5f});
        g.transform().SetLocalRotation(static_cast<float>(i * 7 % 360));
    }
    for (int k = 0; k < 2; ++k) {
        ParticleSettings s;
        // 300 particles a second, each living one second, settle near 300 alive, so the cap of 400
        // is not what limits them.
        s.rateOverTime = 300;
        s.startLifetime = {1};
        s.maxParticles = 400;
        GameObject& g = GameObject::Create("Particles" + std::to_string(k));
        g.transform().SetPosition({k ? 4.f : -4.f, 0});
        g.AddComponent<ParticleSystem>(s);
    }
}

// The scene builder and the mode are template arguments, so each registration below names a plain
// function that takes only the state.
template <void (*Build)(), PresentationMode Mode>
void RenderFrame(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>(1.0 / 60));
    RenderSystem& render = Install(engine, Mode);
    Build();
    // Sixty frames of 1/60 s make one simulated second, the whole lifetime of a particle.
    for (int i = 0; i < 60; ++i)
        engine.Frame();  // particles reach their steady count, glyphs are cached
    // Only Render is timed. The loop does not call engine.Frame, so whatever else a frame does
    // stays out of the figure.
    for (auto _ : state)
        render.Render();
    // Both counters describe the last rendered frame alone, not a sum over the iterations.
    state.counters["drawCalls"] = render.lastFrame().drawCalls;
    state.counters["triangles"] = render.lastFrame().triangles;
}

}  // namespace

BENCHMARK(RenderFrame<BuildUi, PresentationMode::Null>)
    ->Name("UiFrame/Null")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrame<BuildUi, PresentationMode::Offscreen>)
    ->Name("UiFrame/Offscreen")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrame<BuildLayoutUi, PresentationMode::Null>)
    ->Name("UiLayoutFrame/Null")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrame<BuildWorld, PresentationMode::Null>)
    ->Name("WorldFrame/Null")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrame<BuildWorld, PresentationMode::Offscreen>)
    ->Name("WorldFrame/Offscreen")
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
