#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestApp.h"
#include "engine/testing/UiTestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiWarmUp.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace tw;

namespace {

// Records the pointer events an object receives.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
};

// Shows an object when pressed.
class Opener : public Behaviour, public IPointerDownHandler {
public:
    GameObject* target = nullptr;
    void OnPointerDown(PointerEventData&) override { target->SetActive(true); }
};

struct UiFixture : ::testing::Test {
    TestApp app;
    std::unique_ptr<UiTestDriver> ui;
    void SetUp() override { Install(1280, 720); }
    void Install(int w, int h) {
        PresentationSettings s;
        s.mode = PresentationMode::Null;
        s.width = w;
        s.height = h;
        ASSERT_TRUE(InstallPresentation(app.engine(), s));
        ui = std::make_unique<UiTestDriver>(app);
    }
    void Resize(Vec2 size) {
        auto& r = static_cast<NullRenderer&>(app.engine().GetSystem<RenderSystem>()->renderer());
        r.SetOutputSize(size);
    }
    GameObject& Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size,
                    Vec2 pos = {}, Color c = Color::White()) {
        Image& img = UiFactory::CreateImage(parent, name, c);
        UiFactory::RectOf(img.gameObject()).Place(anchor, size, pos);
        return img.gameObject();
    }
};

Rect ScreenRect(GameObject& g) {
    return RectTransformUtility::ScreenBounds(static_cast<RectTransform&>(g.transform()));
}

void ExpectRect(Rect got, Rect want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
    EXPECT_NEAR(got.width, want.width, 0.05f) << what;
    EXPECT_NEAR(got.height, want.height, 0.05f) << what;
}

}  // namespace

TEST_F(UiFixture, RectTransformsFollowAnchorsAndPivotsAtEveryAspect) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1920, 1080}, 1.f);  // match height
    GameObject& stretch = Box(canvas, "Stretch", {0.5f, 0.5f}, {10, 10});
    UiFactory::RectOf(stretch).Stretch(100, 50, 100, 150);
    GameObject& topRight = Box(canvas, "TopRight", {1, 1}, {200, 100}, {-20, -30});
    GameObject& bottom = Box(canvas, "Bottom", {0.5f, 0}, {300, 80}, {0, 40}, Color::White());
    UiFactory::RectOf(bottom).SetPivot({0.5f, 0});
    GameObject& child = Box(topRight, "Child", {0, 0}, {50, 50}, {10, 10});
    UiFactory::RectOf(child).SetPivot({0, 0});
    UiFactory::RectOf(child).SetAnchoredPosition({10, 10});

    struct Screen {
        float w, h;
    };
    for (Screen s :
         {Screen{1920, 1080}, Screen{2340, 1080}, Screen{2520, 1080}, Screen{1280, 720}}) {
        Resize({s.w, s.h});
        Canvas::UpdateAllLayouts({s.w, s.h});
        const float k = s.h / 1080;  // matching height: UI units per pixel follow the height
        const std::string at =
            std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h));
        ExpectRect(ScreenRect(stretch), {100 * k, 150 * k, s.w - 200 * k, s.h - 200 * k},
                   "stretch " + at);
        ExpectRect(ScreenRect(topRight), {s.w - 220 * k, 30 * k, 200 * k, 100 * k},
                   "top right " + at);
        ExpectRect(ScreenRect(bottom), {s.w / 2 - 150 * k, s.h - 120 * k, 300 * k, 80 * k},
                   "bottom " + at);
        // Child anchored at its parent's bottom-left corner, 10 units in.
        ExpectRect(ScreenRect(child), {s.w - 210 * k, 70 * k, 50 * k, 50 * k}, "child " + at);
    }
    // Moving the local position moves the anchored position; resizing keeps it.
    auto& tr = UiFactory::RectOf(topRight);
    tr.SetLocalPosition(tr.localPosition() + Vec2{-5, 0});
    EXPECT_NEAR(tr.anchoredPosition().x, -25, 1e-3);
    Resize({1920, 1080});
    Canvas::UpdateAllLayouts({1920, 1080});
    EXPECT_NEAR(tr.anchoredPosition().x, -25, 1e-3);
    EXPECT_NEAR(ScreenRect(topRight).x, 1920 - 225, 0.05f);
    // Offsets read back what Stretch set.
    auto& st = UiFactory::RectOf(stretch);
    EXPECT_NEAR(st.offsetMin().x, 100, 1e-3);
    EXPECT_NEAR(st.offsetMax().y, -150, 1e-3);
}

TEST_F(UiFixture, CanvasScalerBlendsWidthAndHeight) {
    CanvasScaler s({1920, 1080}, 0.5f);
    EXPECT_NEAR(s.ScaleFactor({1920, 1080}), 1, 1e-5);
    EXPECT_NEAR(s.ScaleFactor({960, 540}), 0.5f, 1e-5);
    // 2340 x 1080: geometric mean of 2340/1920 and 1.
    EXPECT_NEAR(s.ScaleFactor({2340, 1080}), std::sqrt(2340.f / 1920.f), 1e-4);
    CanvasScaler w({1920, 1080}, 0);
    EXPECT_NEAR(w.ScaleFactor({2520, 1080}), 2520.f / 1920.f, 1e-4);
}

TEST_F(UiFixture, RaycastPicksTopMostAndSkipsInactiveAndPassThroughGroups) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    GameObject& back = Box(canvas, "Back", {0.5f, 0.5f}, {400, 400});
    GameObject& front = Box(canvas, "Front", {0.5f, 0.5f}, {200, 200});
    GameObject& hidden = Box(canvas, "Hidden", {0.5f, 0.5f}, {100, 100});
    hidden.SetActive(false);
    GameObject& glass = Box(canvas, "Glass", {0.5f, 0.5f}, {300, 300});
    glass.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    GameObject& label = Box(canvas, "Label", {0.5f, 0.5f}, {50, 50});
    label.GetComponent<Image>()->SetRaycastTarget(false);
    EventSystem& es = *EventSystem::current();
    Canvas::UpdateAllLayouts(Screen::size());
    const Vec2 centre{640, 360};
    EXPECT_EQ(es.Raycast(centre), &front);
    EXPECT_EQ(es.Raycast({640 + 150, 360}), &back);  // outside Front, inside Back
    EXPECT_EQ(es.Raycast({5, 5}), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(es.Raycast(centre), &hidden);
    // A later canvas with a higher sort order covers the first; a lower one does not.
    GameObject& low = UiFactory::CreateCanvas("Low", -1, {1280, 720});
    Box(low, "LowBox", {0.5f, 0.5f}, {800, 800});
    GameObject& high = UiFactory::CreateCanvas("High", 5, {1280, 720});
    GameObject& top = Box(high, "Top", {0.5f, 0.5f}, {20, 20});
    Canvas::UpdateAllLayouts(Screen::size());
    EXPECT_EQ(es.Raycast(centre), &top);
    EXPECT_EQ(es.Raycast({640 + 150, 360}), &back);
    EXPECT_TRUE(ui->IsTappable("High/Top"));
    EXPECT_FALSE(ui->IsTappable("Canvas/Front"));  // Hidden and Top lie over its centre
    EXPECT_FALSE(ui->Tap("Canvas/Front"));
    EXPECT_EQ(ui->lastError(), "Canvas/Front: covered by High/Top");
}

TEST_F(UiFixture, EventsReachNearestHandlerAndPressKeepsItsPointer) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    GameObject& panel = Box(canvas, "Panel", {0.5f, 0.5f}, {600, 400});
    Recorder& panelRec = panel.AddComponent<Recorder>();
    GameObject& row = UiFactory::CreateNode(panel, "Row");  // no graphic, no handler
    GameObject& icon = Box(row, "Icon", {0.5f, 0.5f}, {100, 100});
    // The icon has no handler: its events go up to the panel.
    ASSERT_TRUE(ui->Tap("Canvas/Panel/Row/Icon"));
    EXPECT_EQ(panelRec.log, (std::vector<std::string>{"enter", "down", "up", "click"}));
    // A handler on the row itself is nearer.
    Recorder& rowRec = row.AddComponent<Recorder>();
    panelRec.log.clear();
    ui->Tap("Canvas/Panel/Row/Icon");
    // The mouse still hovers the icon, so no new enter.
    EXPECT_EQ(rowRec.log, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(panelRec.log.empty()) << panelRec.log.size();
    // Pressing, leaving the widget and releasing elsewhere: the press owner gets the up, no click.
    rowRec.log.clear();
    Vec2 c = ui->ScreenPoint("Canvas/Panel/Row/Icon");
    ui->PointerDown(0, c);
    ui->PointerMove(0, {5, 5});
    ui->PointerUp(0, {5, 5});
    EXPECT_EQ(rowRec.log, (std::vector<std::string>{"down", "exit", "up"}));
    // A disabled handler does not take events; the next one up does.
    rowRec.SetEnabled(false);
    panelRec.log.clear();
    ui->Tap("Canvas/Panel/Row/Icon");
    EXPECT_EQ(panelRec.log, (std::vector<std::string>{"enter", "down", "up", "click"}));
    (void)icon;
}

TEST_F(UiFixture, AnOverlayOpenedByAnEventTakesTheRestOfThatFramesEvents) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    GameObject& open = Box(canvas, "Open", {0.5f, 0.5f}, {100, 100}, {-300, 0});
    GameObject& under = Box(canvas, "Under", {0.5f, 0.5f}, {100, 100}, {300, 0});
    auto& underLog = under.AddComponent<Recorder>();
    GameObject& overlay = UiFactory::CreateOverlay("Overlay");
    auto& overlayLog = overlay.children()[0]->AddComponent<Recorder>();
    open.AddComponent<Opener>().target = &overlay;
    ui->Step();  // laid out once, then hidden
    overlay.SetActive(false);
    ui->Step();
    // Two fingers land in one frame: the first opens the overlay, which covers the second.
    ui->PostPointer(1, PointerPhase::Down, ui->ScreenPoint("Canvas/Open"));
    ui->PostPointer(2, PointerPhase::Down, ui->ScreenPoint("Canvas/Under"));
    ui->Step();
    EXPECT_TRUE(underLog.log.empty());
    EXPECT_EQ(overlayLog.log, (std::vector<std::string>{"enter", "down"}));
}

// More fingers than the event system keeps room for up front, each pressing its own box: every
// finger keeps its own press while others come and go.
TEST_F(UiFixture, EachFingerKeepsItsOwnPressWhileOthersLandAndLift) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    constexpr int kFingers = 16;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < kFingers; ++i) {
        GameObject& b = Box(canvas, "B" + std::to_string(i), {0.5f, 0.5f}, {60, 60},
                            {-600.f + 76.f * static_cast<float>(i), 0});
        b.AddComponent<Recorder>();
        boxes.push_back(&b);
    }
    ui->Step();
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    for (int i = 0; i < kFingers; ++i)
        ui->PointerDown(i + 1, ui->ScreenPoint("Canvas/B" + std::to_string(i)));
    for (int i = 0; i < kFingers; ++i)
        EXPECT_EQ(events->PressedObject(i + 1), boxes[static_cast<size_t>(i)])
            << "finger " << i + 1;
    // Lift every other finger; the rest hold on.
    for (int i = 0; i < kFingers; i += 2)
        ui->PointerUp(i + 1, ui->ScreenPoint("Canvas/B" + std::to_string(i)));
    for (int i = 0; i < kFingers; ++i)
        EXPECT_EQ(events->PressedObject(i + 1),
                  i % 2 == 0 ? nullptr : boxes[static_cast<size_t>(i)])
            << "finger " << i + 1;
    // A lifted finger's id lands again on another box.
    ui->PointerDown(1, ui->ScreenPoint("Canvas/B4"));
    EXPECT_EQ(events->PressedObject(1), boxes[4]);
    EXPECT_EQ(events->PressedObject(2), boxes[1]);
}

TEST_F(UiFixture, ButtonClicksTintsAndRespectsInteractableGroups) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    Button& b = UiFactory::CreateButton(canvas, "Play", "PLAY", Color::White());
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    ASSERT_TRUE(ui->Tap("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
    // Held down: pressed tint after the fade.
    ui->PointerDown(0, ui->ScreenPoint("Canvas/Play"));
    ui->Step(10);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.targetGraphic()->tint(), b.colors().pressed);
    ui->PointerUp(0, ui->ScreenPoint("Canvas/Play"));
    EXPECT_EQ(clicks, 2);
    b.SetInteractable(false);
    ui->Tap("Canvas/Play");
    EXPECT_EQ(clicks, 2);
    b.SetInteractable(true);
    CanvasGroup& g = canvas.AddComponent<CanvasGroup>();
    g.SetInteractable(false);
    ui->Tap("Canvas/Play");
    EXPECT_EQ(clicks, 2);
    ui->Step(10);
    EXPECT_EQ(b.targetGraphic()->tint(), b.colors().disabled);
    g.SetInteractable(true);
    ui->Tap("Canvas/Play");
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiFixture, ScrollViewTakesOverADragThatBeganOnAButton) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    GameObject& view = Box(canvas, "View", {0.5f, 0.5f}, {400, 300});
    GameObject& content = UiFactory::CreateNode(view, "Content");
    RectTransform& crt = UiFactory::RectOf(content);
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    crt.SetAnchoredPosition({});
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.childControlWidth = layout.childForceExpandWidth = true;
    content.AddComponent<ContentSizeFitter>();
    int clicks = 0;
    for (int i = 0; i < 30; ++i) {
        Button& b = UiFactory::CreateButton(content, "Item" + std::to_string(i), "Item",
                                            Color::White(), {380, 80});
        b.onClick.AddListener([&] { ++clicks; });
    }
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&crt);
    ui->Step();
    EXPECT_NEAR(crt.size().y, 30 * 80 + 29 * 10, 0.01f);
    // Rows are stacked from the top, 90 apart.
    EXPECT_NEAR(ui->ScreenPoint("Canvas/View/Content/Item1").y -
                    ui->ScreenPoint("Canvas/View/Content/Item0").y,
                90, 0.01f);
    // A tap on a row clicks it.
    ASSERT_TRUE(ui->Tap("Canvas/View/Content/Item1"));
    EXPECT_EQ(clicks, 1);
    // A drag upwards that starts on a row scrolls instead of clicking.
    ASSERT_TRUE(ui->Drag("Canvas/View/Content/Item1", {0, -200}, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(crt.anchoredPosition().y, 150);
    // Pulled past the top, it springs back inside.
    ui->Drag("Canvas/View/Content/Item5", {0, 900}, 10);
    ui->Step(120);
    EXPECT_NEAR(crt.anchoredPosition().y, 0, 0.6f);
}

TEST_F(UiFixture, TheMouseWheelOverAListOrItsRowsScrollsItBetweenItsEnds) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    GameObject& view = Box(canvas, "View", {0.5f, 0.5f}, {400, 300});
    GameObject& content = UiFactory::CreateNode(view, "Content");
    RectTransform& crt = UiFactory::RectOf(content);
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 1000});
    crt.SetAnchoredPosition({});
    Button& row = UiFactory::CreateButton(content, "Row", "Row", Color::White(), {380, 80});
    UiFactory::RectOf(row.gameObject()).Place({0.5f, 1}, {380, 80}, {0, -50});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&crt);
    scroll.scrollSensitivity = 100;
    ui->Step();
    const Vec2 onRow = ui->ScreenPoint("Canvas/View/Content/Row");
    Input::PostScroll({onRow, {0, -2}});
    ui->Step();
    EXPECT_NEAR(crt.anchoredPosition().y, 200, 0.01f) << "two notches down, over a row";
    Input::PostScroll({ui->ScreenPoint("Canvas/View"), {0, -50}});
    ui->Step();
    EXPECT_NEAR(crt.anchoredPosition().y, 700, 0.01f) << "no further than the last row";
    ui->Step(30);
    EXPECT_NEAR(crt.anchoredPosition().y, 700, 0.01f) << "and no spring past it";
    Input::PostScroll({ui->ScreenPoint("Canvas/View"), {0, 1}});
    ui->Step();
    EXPECT_NEAR(crt.anchoredPosition().y, 600, 0.01f);
    // Outside the list the wheel does nothing to it.
    Input::PostScroll({{5, 5}, {0, -3}});
    ui->Step();
    EXPECT_NEAR(crt.anchoredPosition().y, 600, 0.01f);

    // A list that runs sideways takes the vertical wheel: down the wheel, along the row.
    scroll.vertical = false;
    scroll.horizontal = true;
    crt.SetSizeDelta({600, 1000});
    crt.SetAnchoredPosition({0, 0});
    ui->Step();
    const float x = crt.anchoredPosition().x;
    Input::PostScroll({ui->ScreenPoint("Canvas/View"), {0, -1}});
    ui->Step();
    EXPECT_NEAR(crt.anchoredPosition().x, x - 100, 0.01f);
}

TEST_F(UiFixture, LaidOutLabelsAreMeasuredAtTheirDrawingScaleAndOnlyWhenTheyChange) {
    // 1280x720 under a 1920x1080 reference: labels are drawn at two thirds of their UI size.
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1920, 1080});
    GameObject& row = UiFactory::CreateNode(canvas, "Row");
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 8;
    h.childControlWidth = h.childControlHeight = true;
    row.AddComponent<ContentSizeFitter>().fitWidth = true;
    const char* words[] = {"Wallet <color=yellow>1234</color> coins", "Tumbleweed Arena",
                           "Level 17 of 40, WAVE"};
    std::vector<Text*> labels;
    for (int i = 0; i < 3; ++i)
        labels.push_back(&UiFactory::CreateText(row, "Label" + std::to_string(i), words[i], 37));
    // The first frame measures heights at the labels' old widths; the second settles them.
    ui->Step(2);
    const float scale = Canvas::RootOf(row)->scaleFactor();
    ASSERT_NEAR(scale, 2.f / 3, 1e-3);
    std::vector<int> runs;
    for (Text* t : labels) {
        // The label is sized to the width its drawn glyphs take: it fits on one line exactly.
        const float width = t->rectTransform()->rect().width;
        EXPECT_FLOAT_EQ(width, t->preferredWidth()) << t->text();
        const TextLayoutResult& drawn = t->CurrentLayout(scale);
        EXPECT_EQ(drawn.lineCount, 1) << t->text();
        EXPECT_FLOAT_EQ(drawn.size.x, width) << t->text();
        runs.push_back(t->layoutRuns());
    }
    // Steady frames, with pointer events laying the canvas out again, lay no text out.
    ui->Step(5);
    ui->PointerMove(0, {640, 360});
    ui->PointerMove(0, {100, 100});
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->layoutRuns(), runs[i]) << labels[i]->text();
    // New text is measured again and the row follows it.
    const float before = labels[1]->rectTransform()->rect().width;
    labels[1]->SetText("Tumbleweed Arena Finals");
    ui->Step();
    EXPECT_GT(labels[1]->layoutRuns(), runs[1]);
    EXPECT_GT(labels[1]->rectTransform()->rect().width, before + 20);
    EXPECT_FLOAT_EQ(labels[1]->CurrentLayout(scale).size.x,
                    labels[1]->rectTransform()->rect().width);
    EXPECT_EQ(labels[0]->layoutRuns(), runs[0]);
}

// What a scene load readies ahead (a popup, the HUD) draws exactly what a label never readied
// draws, and the amounts filled in later draw from glyphs already rasterised.
TEST_F(UiFixture, APreparedLabelDrawsWhatAColdOneDoesFromGlyphsAlreadyRasterised) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1920, 1080});
    GameObject& readied = UiFactory::CreateNode(canvas, "Readied");
    GameObject& cold = UiFactory::CreateNode(canvas, "Cold");
    // Sizes no other test draws at, so the glyphs counted are this test's own.
    const struct {
        const char* before;
        const char* after;
        float size;
        bool bold, bestFit, wrap;
        Vec2 box;
    } cases[] = {
        {"0", "+1234", 47, false, false, false, {400, 80}},
        {"Gold", "<color=yellow>98765</color>-10", 53, true, false, false, {600, 90}},
        {"A caption that has to shrink to fit", "+42", 61, true, true, false, {300, 70}},
        {"Reward me", "Reward 1 2 3 4 5 6 7 8 9 0", 43, false, false, true, {220, 300}},
    };
    std::vector<Text*> warm, fresh;
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (GameObject* parent : {&readied, &cold}) {
            Text& t = UiFactory::CreateText(*parent, "Label" + std::to_string(i), cases[i].before,
                                            cases[i].size);
            t.SetBold(cases[i].bold);
            t.SetWrap(cases[i].wrap);
            if (cases[i].bestFit) t.SetBestFit(true, cases[i].size - 20, cases[i].size);
            UiFactory::RectOf(t.gameObject()).Place({0.5f, 0.5f}, cases[i].box);
            (parent == &readied ? warm : fresh).push_back(&t);
        }
    }
    // Switched off while readied, as a prepared popup waits.
    readied.SetActive(false);
    cold.SetActive(false);
    Canvas& root = *Canvas::RootOf(canvas);
    root.UpdateLayout(Screen::size());
    const float scale = root.scaleFactor();
    PrepareToDraw(readied, scale, "+-0123456789");
    const size_t regular = Font::Regular().glyphCount(), bold = Font::Bold().glyphCount();

    readied.SetActive(true);
    for (size_t i = 0; i < warm.size(); ++i)
        warm[i]->SetText(cases[i].after);
    ui->Step(2);
    EXPECT_EQ(Font::Regular().glyphCount(), regular);
    EXPECT_EQ(Font::Bold().glyphCount(), bold);

    readied.SetActive(false);
    cold.SetActive(true);
    for (size_t i = 0; i < fresh.size(); ++i)
        fresh[i]->SetText(cases[i].after);
    ui->Step(2);
    for (size_t i = 0; i < warm.size(); ++i) {
        SCOPED_TRACE(cases[i].after);
        const TextLayoutResult& a = warm[i]->CurrentLayout(scale);
        const TextLayoutResult& b = fresh[i]->CurrentLayout(scale);
        EXPECT_EQ(a.fontSize, b.fontSize);
        EXPECT_EQ(a.lineCount, b.lineCount);
        EXPECT_EQ(a.size, b.size);
        ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
        ASSERT_FALSE(a.glyphs.empty());
        for (size_t g = 0; g < a.glyphs.size(); ++g) {
            EXPECT_EQ(a.glyphs[g].rect, b.glyphs[g].rect) << "glyph " << g;
            EXPECT_EQ(a.glyphs[g].page, b.glyphs[g].page) << "glyph " << g;
            EXPECT_EQ(a.glyphs[g].u0, b.glyphs[g].u0) << "glyph " << g;
            EXPECT_EQ(a.glyphs[g].v1, b.glyphs[g].v1) << "glyph " << g;
            EXPECT_EQ(a.glyphs[g].color, b.glyphs[g].color) << "glyph " << g;
        }
    }
}

TEST_F(UiFixture, ContentSizeFitterSizesLikeALayoutGroupWould) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    Text& label = UiFactory::CreateText(canvas, "Label", "Short", 30);
    UiFactory::RectOf(label.gameObject()).Place({0.5f, 0.5f}, {400, 10});
    auto& fit = label.gameObject().AddComponent<ContentSizeFitter>();
    fit.fitWidth = true;
    Canvas::UpdateAllLayouts(Screen::size());
    const Vec2 natural = UiFactory::RectOf(label.gameObject()).size();
    EXPECT_NEAR(natural.x, label.preferredWidth(), 1e-3);
    EXPECT_GT(natural.y, 20);
    // A layout element overrides the text's own size, for the fitter as for a layout group.
    label.gameObject().AddComponent<LayoutElement>(-1.f, 90.f);
    Canvas::UpdateAllLayouts(Screen::size());
    const Vec2 fitted = UiFactory::RectOf(label.gameObject()).size();
    EXPECT_NEAR(fitted.x, natural.x, 1e-3);
    EXPECT_NEAR(fitted.y, 90, 1e-3);
}

TEST_F(UiFixture, TwoFingersDriveTwoJoysticksAtOnce) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1280, 720});
    GameObject& left = Box(canvas, "LeftArea", {0, 0}, {0, 0}, {}, Color::Clear());
    UiFactory::RectOf(left).SetAnchors({0, 0}, {0.5f, 1});
    UiFactory::RectOf(left).SetSizeDelta({0, 0});
    UiFactory::RectOf(left).SetAnchoredPosition({});
    GameObject& right = Box(canvas, "RightArea", {0, 0}, {0, 0}, {}, Color::Clear());
    UiFactory::RectOf(right).SetAnchors({0.5f, 0}, {1, 1});
    UiFactory::RectOf(right).SetSizeDelta({0, 0});
    UiFactory::RectOf(right).SetAnchoredPosition({});
    FloatingJoystick& lj = FloatingJoystick::Create(left, "Stick", 200);
    FloatingJoystick& rj = FloatingJoystick::Create(right, "Stick", 200);
    ui->Step();
    GameObject* lbg = ui->Find("Canvas/LeftArea/Stick/Background");
    ASSERT_NE(lbg, nullptr);
    EXPECT_FALSE(lbg->activeSelf());

    // Finger 1 lands on the left, finger 2 on the right, in the same frame.
    ui->PostPointer(1, PointerPhase::Down, {300, 500});
    ui->PostPointer(2, PointerPhase::Down, {1000, 400});
    ui->Step();
    EXPECT_TRUE(lbg->activeSelf());
    EXPECT_TRUE(lj.isHeld());
    EXPECT_TRUE(rj.isHeld());
    // The ring appears where the finger landed.
    Vec2 ringCentre =
        RectTransformUtility::ScreenCenter(static_cast<RectTransform&>(lbg->transform()));
    EXPECT_NEAR(ringCentre.x, 300, 0.5f);
    EXPECT_NEAR(ringCentre.y, 500, 0.5f);
    // Left finger half a radius right (50 px), right finger far up (clamped to 1), moving off
    // their areas' edge does not matter.
    ui->PostPointer(1, PointerPhase::Move, {350, 500});
    ui->PostPointer(2, PointerPhase::Move, {1000, 0});
    ui->Step();
    EXPECT_NEAR(lj.Horizontal(), 0.5f, 0.01f);
    EXPECT_NEAR(lj.Vertical(), 0, 0.01f);
    EXPECT_NEAR(rj.Horizontal(), 0, 0.01f);
    EXPECT_NEAR(rj.Vertical(), 1, 0.01f);
    // A finger sliding onto the other half still drives its own stick.
    ui->PostPointer(1, PointerPhase::Move, {300 - 30, 500 + 40});
    ui->Step();
    EXPECT_NEAR(lj.Horizontal(), -0.3f, 0.01f);
    EXPECT_NEAR(lj.Vertical(), -0.4f, 0.01f);
    EXPECT_NEAR(rj.Vertical(), 1, 0.01f);
    // Lifting one finger releases only its stick.
    ui->PostPointer(2, PointerPhase::Up, {1000, 0});
    ui->Step();
    EXPECT_FALSE(rj.isHeld());
    EXPECT_EQ(rj.Vertical(), 0);
    EXPECT_TRUE(lj.isHeld());
    ui->PointerUp(1, {270, 540});
    EXPECT_FALSE(lj.isHeld());
    EXPECT_EQ(lj.Horizontal(), 0);
    EXPECT_FALSE(lbg->activeSelf());
}

TEST(FillGeometryTest, RadialFillCoversTheSweptPart) {
    const Rect sq{0, 0, 100, 100};
    auto area = [](const FillPolygon& p) {
        float a = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 u = p[i], v = p[(i + 1) % p.size()];
            a += u.x * v.y - v.x * u.y;
        }
        return std::fabs(a) * 0.5f;
    };
    // On a square every eighth of a turn is an eighth of the area.
    for (int k = 1; k <= 8; ++k)
        for (FillOrigin o :
             {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left})
            for (bool cw : {true, false})
                EXPECT_NEAR(area(FillGeometry::Radial360(sq, k / 8.f, o, cw)), 10000 * k / 8.f,
                            0.5f)
                    << k << " " << static_cast<int>(o) << " " << cw;
    EXPECT_TRUE(FillGeometry::Radial360(sq, 0, FillOrigin::Top, true).empty());
    // A quarter from the top, clockwise: centre, top middle, top-right corner, right middle.
    auto q = FillGeometry::Radial360(sq, 0.25f, FillOrigin::Top, true);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0], (Vec2{50, 50}));
    EXPECT_NEAR(q[1].x, 50, 1e-3);
    EXPECT_NEAR(q[1].y, 100, 1e-3);
    EXPECT_NEAR(q[2].x, 100, 1e-3);
    EXPECT_NEAR(q[2].y, 100, 1e-3);
    EXPECT_NEAR(q[3].x, 100, 1e-3);
    EXPECT_NEAR(q[3].y, 50, 1e-3);
    // Counter-clockwise goes to the left side instead.
    auto ccw = FillGeometry::Radial360(sq, 0.25f, FillOrigin::Top, false);
    EXPECT_NEAR(ccw.back().x, 0, 1e-3);
    EXPECT_NEAR(ccw.back().y, 50, 1e-3);
    // On a wide rectangle the sweep follows the angle: 1/8 from the top reaches the corner's
    // direction at 45 degrees, which lies on the top edge.
    auto wide = FillGeometry::Radial360({0, 0, 200, 100}, 0.125f, FillOrigin::Top, true);
    EXPECT_NEAR(wide.back().x, 150, 1e-3);
    EXPECT_NEAR(wide.back().y, 100, 1e-3);
    // Linear fills.
    Rect h = FillGeometry::Linear(sq, 0.3f, FillMethod::Horizontal, FillOrigin::Right);
    EXPECT_NEAR(h.x, 70, 1e-4);
    EXPECT_NEAR(h.width, 30, 1e-4);
    EXPECT_EQ(h.height, 100);
}
