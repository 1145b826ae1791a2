// Every screen, every popup and the match's HUD at the three landscape shapes phones come in,
// measured against the usual phone guidelines: each visible word has at least 4.5 : 1 contrast
// against what is drawn behind it (3 : 1 for large text: 18 pt, or 14 pt bold, at the phone's
// density; WCAG 2.x relative luminance), and each button is at least 48 dp in both directions.
//
// The phone is 1080 pixels high at 420 dpi, so 1 dp is 2.625 pixels at every shape, and the
// canvases' own scaling decides how many UI units that is. What is behind a letter is read from
// the offscreen renderer's pixels in a frame drawn with every text hidden, under each glyph's
// box; the letter's colour is its span's colour at its opacity, blended over those pixels. An
// outline is not counted in the letter's favour: the fill alone must read.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/NullAudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RichText.h"
#include "engine/render/SdlRenderer.h"
#include "engine/testing/AudioTestUtil.h"
#include "engine/testing/ServiceControls.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataGameManager.h"
#include "game/progression/EndGamePopup.h"
#include "game/content/GameContent.h"
#include "game/progression/GameScenes.h"
#include "game/rewards/DailyRewardPopup.h"
#include "game/rewards/SpinEngine.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/menus/RunStatics.h"

namespace {

using Popup = UI::PopupManager::labels;

// 420 dpi: 420 / 160 pixels to a dp.
constexpr float kPixelsPerDp = 420.f / 160.f;
constexpr float kMinTouchPx = 48 * kPixelsPerDp;
// WCAG's large text: 18 pt (24 CSS pixels, a dp on a phone) or 14 pt bold (18.67 dp).
constexpr float kLargePx = 24 * kPixelsPerDp;
constexpr float kLargeBoldPx = 18.6667f * kPixelsPerDp;
// A letter reads when nine tenths of what lies under it give the ratio: the odd pixel of a panel's
// anti-aliased edge under a glyph's corner does not fail a label.
constexpr float kShareThatMustPass = 0.9f;

struct Shape {
    const char* name;
    int width, height;
};
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}
const Shape kShapes[] = {{"16x9", 1920, 1080}, {"19_5x9", 2400, 1080}, {"21x9", 2520, 1080}};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(tw::Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(tw::Color a, tw::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string Hex(tw::Color c) {
    char buf[8];
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string PathOf(const tw::GameObject& g) {
    std::string path = g.name();
    for (const tw::GameObject* p = g.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

tw::Rect ScreenRect(const tw::Transform& t, const tw::Rect& local) {
    const tw::Vec2 corners[4] = {t.TransformPoint({local.x, local.y}),
                                 t.TransformPoint({local.x, local.y + local.height}),
                                 t.TransformPoint({local.x + local.width, local.y + local.height}),
                                 t.TransformPoint({local.x + local.width, local.y})};
    return tw::Rect::Enclosing(corners);
}

std::optional<tw::Rect> Intersect(const tw::Rect& a, const tw::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return tw::Rect{x0, y0, x1 - x0, y1 - y0};
}

// The groups' opacity over `g`, and the part of the screen its masks let through.
float GroupAlpha(const tw::GameObject& g) {
    float alpha = 1;
    for (const tw::GameObject* p = &g; p; p = p->parent())
        if (const auto* group = p->GetComponent<tw::CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha();
    return alpha;
}
std::optional<tw::Rect> VisibleArea(const tw::GameObject& g, tw::Rect screen) {
    std::optional<tw::Rect> area = screen;
    for (const tw::GameObject* p = &g; p && area; p = p->parent()) {
        const auto* mask = p->GetComponent<tw::RectMask2D>();
        const auto* rt = dynamic_cast<const tw::RectTransform*>(&p->transform());
        if (mask && mask->enabled() && rt) area = Intersect(*area, ScreenRect(*rt, rt->rect()));
    }
    return area;
}

void Walk(tw::GameObject& g, const std::function<void(tw::GameObject&)>& visit) {
    if (!g.activeInHierarchy()) return;
    visit(g);
    for (size_t i = 0; i < g.children().size(); ++i)
        Walk(*g.children()[i], visit);
}

// Measures what a player sees under `roots` in the current frame; one line per failure.
class Walker {
public:
    explicit Walker(const Shape& shape)
        : shape_(shape),
          screen_{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)} {}

    std::vector<std::string> Check(const std::vector<tw::GameObject*>& roots) {
        std::vector<std::string> failures;
        DrawWithoutText();
        for (tw::GameObject* root : roots) {
            if (!root) continue;
            Walk(*root, [&](tw::GameObject& g) {
                if (auto* text = g.GetComponent<tw::Text>(); text && text->enabled())
                    CheckText(*text, failures);
                if (auto* button = g.GetComponent<tw::Button>(); button && button->enabled())
                    CheckButton(*button, failures);
            });
        }
        return failures;
    }

    int textsMeasured() const { return texts_; }
    int buttonsMeasured() const { return buttons_; }

private:
    // A frame of everything but the words: what each letter is drawn over.
    void DrawWithoutText() {
        std::vector<std::pair<tw::Ref<tw::Text>, tw::Color>> hidden;
        tw::ForEachLoadedRoot([&](tw::GameObject& root) {
            Walk(root, [&](tw::GameObject& g) {
                for (const auto& c : g.components())
                    if (auto* t = dynamic_cast<tw::Text*>(c.get())) {
                        hidden.emplace_back(tw::Ref<tw::Text>(t), t->tint());
                        t->SetTint(tw::Color::Clear());
                    }
            });
            return true;
        });
        // A renderer of its own for each view: its textures are made from the atlas as it is now.
        render_ = std::make_unique<tw::RenderSystem>(
            tw::SdlRenderer::CreateOffscreen(shape_.width, shape_.height));
        render_->Render();
        for (auto& [text, tint] : hidden)
            if (tw::Text* t = text.Get()) t->SetTint(tint);
    }

    void CheckText(tw::Text& text, std::vector<std::string>& failures) {
        if (tw::RichText::StripTags(text.text()).find_first_not_of(" \n") == std::string::npos)
            return;
        tw::GameObject& g = text.gameObject();
        const float alpha = text.color().a * text.tint().a * GroupAlpha(g);
        if (alpha < 0.05f) return;
        const tw::Canvas* canvas = tw::Canvas::RootOf(g);
        const std::optional<tw::Rect> area = VisibleArea(g, screen_);
        if (!canvas || !area) return;
        const tw::TextLayoutResult& layout = text.CurrentLayout(canvas->scaleFactor());
        const tw::Transform& t = g.transform();
        const float pxPerUnit = (t.TransformPoint({0, 1}) - t.TransformPoint({0, 0})).Length();
        const float fontPx = layout.fontSize * pxPerUnit;
        const bool large = fontPx >= kLargePx || (text.bold() && fontPx >= kLargeBoldPx);
        const float needed = large ? 3.f : 4.5f;

        std::vector<std::pair<float, tw::Color>> samples;  // ratio, what was under the letter
        tw::Color worstLetter;
        for (const tw::LaidGlyph& glyph : layout.glyphs) {
            const std::optional<tw::Rect> box = Intersect(ScreenRect(t, glyph.rect), *area);
            if (!box) continue;
            const tw::Color letter = glyph.color;
            const float a = std::clamp(letter.a * alpha, 0.f, 1.f);
            const float step = std::max(1.f, std::min(box->width, box->height) / 6);
            for (float y = box->y + step / 2; y < box->y + box->height; y += step)
                for (float x = box->x + step / 2; x < box->x + box->width; x += step) {
                    const std::optional<tw::Color> under =
                        render_->renderer().ReadPixel(static_cast<int>(x), static_cast<int>(y));
                    if (!under) continue;
                    const tw::Color drawn{letter.r * a + under->r * (1 - a),
                                          letter.g * a + under->g * (1 - a),
                                          letter.b * a + under->b * (1 - a), 1};
                    samples.emplace_back(Contrast(drawn, *under), *under);
                    if (samples.size() == 1) worstLetter = letter;
                }
        }
        if (samples.empty()) return;  // clipped away or off the screen
        ++texts_;
        std::sort(samples.begin(), samples.end(),
                  [](const auto& l, const auto& r) { return l.first < r.first; });
        const auto& at = samples[static_cast<size_t>((1 - kShareThatMustPass) * samples.size())];
        if (at.first >= needed) return;
        // The letter colour named is the span's of the worst sample: find it again.
        tw::Color letterColor = text.color();
        std::vector<tw::TextSpan> spans = tw::RichText::Parse(text.text(), text.color());
        float worst = 1e9f;
        for (const tw::TextSpan& span : spans) {
            const float r = Contrast(span.color, at.second);
            if (r < worst) {
                worst = r;
                letterColor = span.color;
            }
        }
        (void)worstLetter;
        char ratio[64];
        std::snprintf(ratio, sizeof ratio, "%.2f : 1 (needs %.1f, %.0f px%s)", at.first, needed,
                      fontPx, text.bold() ? " bold" : "");
        std::string words = tw::RichText::StripTags(text.text());
        if (words.size() > 40) words = words.substr(0, 40) + "...";
        for (char& c : words)
            if (c == '\n') c = ' ';
        failures.push_back("text " + PathOf(g) + " \"" + words + "\": " + Hex(letterColor) +
                           " on " + Hex(at.second) + " = " + ratio);
    }

    void CheckButton(tw::Button& button, std::vector<std::string>& failures) {
        auto* rt = dynamic_cast<tw::RectTransform*>(&button.transform());
        if (!rt) return;
        const tw::Rect r = ScreenRect(*rt, rt->rect());
        if (r.width < 1 || r.height < 1 || !Intersect(r, screen_)) return;  // not shown
        // The dimmers behind popups take a tap anywhere: not a target one aims at.
        if (r.width >= screen_.width * 0.9f && r.height >= screen_.height * 0.9f) return;
        if (GroupAlpha(button.gameObject()) < 0.05f) return;
        ++buttons_;
        if (r.width + 0.5f >= kMinTouchPx && r.height + 0.5f >= kMinTouchPx) return;
        char size[96];
        std::snprintf(size, sizeof size, "%.0f x %.0f px = %.1f x %.1f dp (needs 48 x 48)", r.width,
                      r.height, r.width / kPixelsPerDp, r.height / kPixelsPerDp);
        failures.push_back("button " + PathOf(button.gameObject()) + ": " + size);
    }

    Shape shape_;
    std::unique_ptr<tw::RenderSystem> render_;
    tw::Rect screen_;
    int texts_ = 0, buttons_ = 0;
};

class ReadabilityWalk : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        const Shape& shape = GetParam();
        tw::RenderSystem* render = app.engine().GetSystem<tw::RenderSystem>();
        ASSERT_NE(render, nullptr);
        static_cast<tw::NullRenderer&>(render->renderer())
            .SetOutputSize({static_cast<float>(shape.width), static_cast<float>(shape.height)});
        tw::UseNullAudio(app.engine());
        ResetRunStatics();
        RegisterGameContent(GameStartSettings{});
        app.LoadScene(std::string(kStartupSceneName));
        walker = std::make_unique<Walker>(shape);
    }

    tw::GameObject* Find(const std::string& path) { return tw::UiTestDriver(app).Find(path); }

    // Measures `view` with the local ad network's banner over it.
    void Expect(const std::string& view, tw::GameObject* root) {
        ASSERT_NE(root, nullptr) << view;
        for (const std::string& line : walker->Check({root, Find("ServiceOverlay")}))
            ADD_FAILURE() << GetParam().name << " " << view << ": " << line;
        views.push_back(view);
    }

    void ExpectPopup(const std::string& view, Popup id) {
        UI::PopupDefinition* popup = UI::PopupManager::Instance().GetPopupDefinition(id);
        Expect(view, popup ? &popup->gameObject() : nullptr);
    }

    UI::PopupDefinition* Open(Popup id, std::vector<std::any> data = {}) {
        UI::PopupDefinition* popup = UI::PopupManager::Instance().SetPopup(id);
        EXPECT_NE(popup, nullptr) << UI::PopupManager::LabelName(id);
        if (!popup) return nullptr;
        if (!data.empty()) popup->LoadData(data);
        popup->SetIsCompleted(true);
        app.RunFor(1.5);  // past the bounce and the buttons that come a moment later
        return popup;
    }

    tw::TestApp app;
    std::unique_ptr<Walker> walker;
    std::vector<std::string> views;
};

TEST_P(ReadabilityWalk, EveryTextReadsAndEveryButtonIsBigEnough) {
    tw::ServiceControls controls(app.engine());
    ASSERT_TRUE(app.RunUntil(
        [] {
            auto* screens = UI::ScreenManager::InstanceIfExists();
            return tw::SceneManager::GetActiveScene().name() == "MainMenu" && screens &&
                   screens->currentScreen();
        },
        1200));
    controls.FinishAdLoads();
    app.Step(2);
    ASSERT_NE(Find("ServiceOverlay"), nullptr) << "the banner is measured with every view";

    UI::ScreenManager& screens = UI::ScreenManager::Instance();
    for (UI::ScreenManager::labels id : UI::ScreenManager::kAllLabels) {
        screens.SetScreen(id);
        UI::ScreenDefinition* screen = screens.GetScreenDefinition(id);
        ASSERT_NE(screen, nullptr);
        screen->SetIsCompleted(true);
        app.RunFor(1.5);  // past the fade-in
        Expect(std::string(UI::ScreenManager::LabelName(id)), &screen->gameObject());
    }
    screens.SetScreen(UI::ScreenManager::labels::MainMenuScreen);
    screens.GetScreenDefinition(UI::ScreenManager::labels::MainMenuScreen)->SetIsCompleted(true);
    app.RunFor(1.5);

    UI::PopupManager& popups = UI::PopupManager::Instance();
    for (Popup id : UI::PopupManager::kAllLabels) {
        if (id == Popup::EndGamePopup || id == Popup::UnlockHeroPopup || id == Popup::PausePopup)
            continue;  // the match's own, measured in the match below
        std::vector<std::any> data;
        if (id == Popup::MissingGoldPopup) data.emplace_back(3000);
        if (!Open(id, data)) continue;
        ExpectPopup(std::string(UI::PopupManager::LabelName(id)), id);
        if (id == Popup::DailyRewardPopup) {
            // Claimed: the countdown to tomorrow's prize takes the buttons' place.
            auto* daily = dynamic_cast<UI::DailyRewardPopup*>(popups.GetPopupDefinition(id));
            ASSERT_NE(daily, nullptr);
            daily->OnClickClaim(false);
            app.RunFor(3);
            ASSERT_TRUE(daily->waitBtn && daily->waitBtn->activeInHierarchy());
            ExpectPopup("DailyRewardPopup-claimed", id);
        }
        popups.CloseAllPopup();
        app.Step(2);
    }

    // The match: the HUD, each stage of the end-of-match popup, the pause popup and the offer of a
    // tried hero.
    DataGameManager& data = DataGameManager::Instance();
    data.RuntimeData().runtimeEnemysLevel =
        data.GetEnemysWithLevel(data.UserData().CurrentGameLevel);
    app.LoadScene(std::string(kMainGameplaySceneName));
    app.RunFor(2);
    Expect("MatchHud", Find("GameplayUI"));

    for (const char* stage : {"lucky", "special", "reward", "loss"}) {
        const bool win = std::string(stage) != "loss";
        auto* end = dynamic_cast<UI::EndGamePopup*>(Open(Popup::EndGamePopup, {std::any(win)}));
        ASSERT_NE(end, nullptr) << stage;
        if (win && std::string(stage) != "lucky") {
            end->OnClickSpinLuckyWheel();
            app.RunUntil([&] { return !end->parts.luckyWheelObj->activeSelf(); }, 60 * 30);
            app.RunFor(3.1);
            if (std::string(stage) == "reward") {
                end->OnClickGoToReward();
                app.RunFor(4.5);
            }
        } else {
            app.RunFor(3);
        }
        if (std::string(stage) == "special") {
            // The countdown a spin of the special wheel starts, as the reward clock ticks it.
            SpinEngine* engine = end->parts.specialWheelScript.Get();
            ASSERT_NE(engine, nullptr);
            engine->OnUpdateSpecialSpinTimeFunc(false, 0, 59, 59);
            ASSERT_TRUE(engine->specialTimer->gameObject().activeInHierarchy());
        }
        ExpectPopup(std::string("EndGamePopup-") + stage, Popup::EndGamePopup);
        popups.CloseAllPopup();
        app.Step(2);
    }

    // Last: the pause popup holds the match's clock until it is continued.
    if (Open(Popup::PausePopup)) ExpectPopup("PausePopup", Popup::PausePopup);
    popups.CloseAllPopup();
    app.Step(2);

    data.RuntimeData().IsTryGame = true;
    data.RuntimeData().tryHeroID = 1;
    if (Open(Popup::UnlockHeroPopup)) ExpectPopup("UnlockHeroPopup", Popup::UnlockHeroPopup);

    EXPECT_EQ(views.size(), 3u + 7u + 1u + 1u + 1u + 4u + 1u);
    EXPECT_GT(walker->textsMeasured(), 150) << "the walk reached the words it measures";
    EXPECT_GT(walker->buttonsMeasured(), 60) << "the walk reached the buttons it measures";
}

INSTANTIATE_TEST_SUITE_P(Phones, ReadabilityWalk, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
