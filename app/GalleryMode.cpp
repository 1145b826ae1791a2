/*
 * Builds a demo scene out of world sprites and a canvas of widgets, then keeps it moving. The
 * scene callback adds one GalleryAnimator and hands it to BuildWorld and BuildHud, which create
 * the objects and store in it references to those that must change later. From then on its Update
 * sets bars, rings, read-outs, camera and player from the clock and the sticks, while tweens
 * started during building run on their own. Button clicks go through listeners that share the
 * animator's counter and one particle system.
 */
#include "app/GalleryMode.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/art/GameIcons.h"
#include "game/art/EnemyRoster.h"
#include "game/art/HeroRoster.h"

using namespace tw;

namespace {

// The game's palette, plus the gallery's own panel shades and orange.
const Color kBackground = Palette::FromHex(Palette::kNight);
// Alpha 235 of 255 lets a little of the moving world show through the panels.
const Color kPanel = Color::RGBA(48, 36, 96, 235);
const Color kPanelLight = Color::RGBA(72, 56, 140);
const Color kGreen = Palette::FromHex(Palette::kGreen);
const Color kOrange = Color::RGBA(255, 150, 40);
const Color kRed = Palette::FromHex(Palette::kEnemyRing);
const Color kCyan = Palette::FromHex(Palette::kHeroRing);
const Color kGold = Palette::FromHex(Palette::kGold);
const Color kOutline = Palette::FromHex(Palette::kInk);

// Drives the gallery's animations and read-outs every frame.
class GalleryAnimator : public Behaviour {
public:
    // bars and barTexts run in parallel, as do rings and ringTexts: Update walks the first and
    // uses the same index in the second, so an entry must be added to both or to neither.
    std::vector<Ref<Image>> bars;
    std::vector<Ref<Text>> barTexts;
    std::vector<Ref<Image>> rings;
    std::vector<Ref<Text>> ringTexts;
    // These references stay empty until BuildWorld and BuildHud fill them, so each use tests them
    // first.
    Ref<Transform> camera;
    Ref<FloatingJoystick> left, right;
    Ref<Text> leftText, rightText, clickText;
    Ref<Transform> player;
    // One count for both live buttons, raised by the click handler made in BuildHud.
    int clicks = 0;

    void Start() override {
        // Show both sticks at rest so a still frame shows them.
        for (auto* j : {left.Get(), right.Get()})
            if (j)
                if (Transform* bg = j->transform().Find("Background")) {
                    bg->gameObject().SetActive(true);
                    // The cast is unchecked: it relies on the stick's "Background" child having a
                    // RectTransform. The left stick's goes 250 to the left and the right stick's
                    // 250 to the right.
                    static_cast<RectTransform&>(*bg).SetAnchoredPosition(
                        {j == left.Get() ? -250.f : 250.f, -20});
                }
    }

    void Update() override {
        const float t = static_cast<float>(Time::time());
        for (size_t i = 0; i < bars.size(); ++i) {
            // The sine keeps v between 0.05 and 0.95, so a bar is never quite empty or full. Speed
            // and phase depend on i, which keeps the bars out of step: at t = 0 bar 0 shows 50%
            // and bar 1, with sin(1.7) = 0.99, shows 95%.
            float v = 0.5f + 0.45f * std::sin(t * (0.9f + 0.4f * i) + i * 1.7f);
            if (bars[i]) bars[i]->SetFillAmount(v);
            if (barTexts[i])
                barTexts[i]->SetText(std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
        }
        for (size_t i = 0; i < rings.size(); ++i) {
            float period = 3.f + i;
            // Seconds left in a countdown that starts again every 3, 4 or 5 s. The remainder is
            // below period, so left stays above 0 and its rounded-up label runs from period down
            // to 1, never 0. Ring 1 at t = 10: 10.8 mod 4 = 2.8, left = 1.2, fill 0.3, label "2".
            float left = period - std::fmod(t + i * 0.8f, period);
            if (rings[i]) rings[i]->SetFillAmount(left / period);
            if (ringTexts[i])
                ringTexts[i]->SetText(std::to_string(static_cast<int>(std::ceil(left))));
        }
        // The two axes swing at different rates, so the path wanders instead of repeating one
        // ellipse. The position is set outright each frame, so any other move of the camera is
        // overwritten here.
        if (camera) camera->SetPosition({std::sin(t * 0.5f) * 1.5f, std::cos(t * 0.4f) * 0.4f});
        auto show = [](const Ref<FloatingJoystick>& j, const Ref<Text>& text, const char* name) {
            if (!j || !text) return;
            char buf[96];
            // The forced sign and two decimals keep the read-out's width steady. With "RIGHT" and
            // one digit before the point the text takes 69 characters, tags included; a longer
            // name or more markup must still fit buf, or the closing tag is cut off.
            std::snprintf(buf, sizeof buf,
                          "%s  H <color=#3CC8FF>%+.2f</color>  V <color=#3CC8FF>%+.2f</color>",
                          name, j->Horizontal(), j->Vertical());
            text->SetText(buf);
        };
        show(left, leftText, "LEFT");
        show(right, rightText, "RIGHT");
        // Scaling by the frame's duration makes the speed independent of the frame rate: a
        // direction of length 1 moves the player 4 units a second. The right stick feeds only its
        // read-out.
        if (player && left) player->Translate(left->Direction() * (4 * Time::deltaTime()));
    }
};

// Creates a UI child and places it in one step. The anchor is a fraction of the parent with y
// pointing up, so {0, 1} is the top left corner and a negative y in pos moves the node down.
GameObject& Node(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject& g = UiFactory::CreateNode(parent, name);
    UiFactory::RectOf(g).Place(anchor, size, pos);
    return g;
}

// Fills anim.camera and anim.player; everything else made here is either still or moved by its own
// tween or particle system.
void BuildWorld(GalleryAnimator& anim) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& c = cam.AddComponent<Camera>();
    c.SetOrthographicSize(6);
    c.SetBackgroundColor(kBackground);
    anim.camera = &cam.transform();

    GameObject& world = GameObject::Create("World");
    // Backdrop: a soft gradient and floating shapes.
    GameObject& sky = world.CreateChild("Sky");
    // Layer -10 puts the sky behind the shapes on layer -5, and both behind the sprites that keep
    // the default layer.
    sky.AddComponent<SpriteRenderer>(Shapes::Gradient(8, 256, Color::RGBA(40, 30, 90), kBackground))
        .SetSortingLayer(-10);
    sky.transform().SetLocalScale({60, 0.08f});
    sky.transform().SetLocalPosition({0, 2});
    const Color shapeColors[] = {kCyan, kOrange, kGreen, kRed, kGold};
    for (int i = 0; i < 14; ++i) {
        GameObject& s = world.CreateChild("Shape" + std::to_string(i));
        // Three kinds of shape take turns, and the polygons alternate between 5 sides (i = 0, 6,
        // 12) and 6 (i = 3, 9). Kinds repeat every 3 and colours every 5, so a pairing would
        // return only after 15 shapes and all 14 differ.
        SpriteRef sprite = i % 3 == 0   ? Shapes::RegularPolygon(5 + i % 2, 96)
                           : i % 3 == 1 ? Shapes::Circle(96)
                                        : Shapes::RoundedBox(96, 96, 24);
        s.AddComponent<SpriteRenderer>(sprite, shapeColors[i % 5].WithAlpha(0.35f))
            .SetSortingLayer(-5);
        // Spreads the shapes evenly from x = -13 to x = 13, at heights that wave between 1.9 and
        // 4.5.
        s.transform().SetLocalPosition({-13.f + i * 2.f, 3.2f + 1.3f * std::sin(i * 1.3f)});
        s.transform().SetLocalScale(Vec2{1, 1} * (0.5f + 0.1f * (i % 4)));
        // A whole turn ends in the pose it began with, and the linear ease keeps the speed
        // constant, so the endless loop shows no seam. Neighbours turn in opposite directions,
        // taking 6 to 10 s.
        Tweens::RotateBy(s.transform(), i % 2 ? 360.f : -360.f, 6 + i % 5)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
    }
    // Ground made of capsules.
    for (int i = 0; i < 9; ++i) {
        GameObject& g = world.CreateChild("Ground" + std::to_string(i));
        g.AddComponent<SpriteRenderer>(Shapes::Capsule(256, 48),
                                       i % 2 ? kPanelLight : Color::RGBA(90, 70, 170));
        // Nine pieces, 3 units apart, run from x = -12 to x = 12.
        g.transform().SetLocalPosition({-12.f + i * 3.f, -4.6f});
    }
    // The fighters.
    GameObject& player = world.CreateChild("Player");
    // Sorting orders in this scene climb from smoke (2) through coins (3), fighters (5) and the
    // damage label (20) to the click burst (50); a new sprite needs a place in that order.
    player.AddComponent<SpriteRenderer>(GameIcons::HeroPortrait(kHeroRoster[0])).SetSortingOrder(5);
    player.transform().SetLocalPosition({-3, -2.6f});
    player.transform().SetLocalScale({2.2f, 2.2f});
    // Update pushes this transform with the left stick, so it must not also get a position tween.
    anim.player = &player.transform();
    GameObject& enemy = world.CreateChild("Enemy");
    enemy.AddComponent<SpriteRenderer>(GameIcons::EnemyPortrait(kEnemyRoster[1]))
        .SetSortingOrder(5);
    enemy.transform().SetLocalPosition({3, -2.6f});
    enemy.transform().SetLocalScale({2.2f, 2.2f});
    enemy.GetComponent<SpriteRenderer>()->SetFlipX(true);
    // The target is an absolute height: the enemy bobs between -2.6 and -2.2, and Yoyo brings it
    // back down smoothly.
    Tweens::MoveY(enemy.transform(), -2.2f, 0.6f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
    // Coins bobbing.
    for (int i = 0; i < 5; ++i) {
        GameObject& coin = world.CreateChild("Coin" + std::to_string(i));
        coin.AddComponent<SpriteRenderer>(GameIcons::GoldCoin()).SetSortingOrder(3);
        coin.transform().SetLocalPosition({-1.2f + i * 0.6f, 0.6f + 0.2f * (i % 2)});
        coin.transform().SetLocalScale({0.42f, 0.42f});
        // Relative, because the coins start at two heights, 0.6 and 0.8, and each must rise 0.25
        // from its own; as an absolute target, 0.25 would pull them all down to one line. The
        // durations, 0.5 to 0.78 s, let them drift out of step.
        Tweens::MoveY(coin.transform(), 0.25f, 0.5f + 0.07f * i)
            .SetRelative()
            .SetLoops(-1, LoopType::Yoyo);
    }
    // A damage label rising over the enemy, looping.
    GameObject& label = world.CreateChild("DamageText");
    TextMesh& tm = label.AddComponent<TextMesh>("HEAD PUNCH -25", 0.55f, kGold);
    tm.style().bold = true;
    tm.SetOutline(kOutline, 0.05f);
    tm.SetSortingOrder(20);
    label.transform().SetLocalPosition({3, -1.5f});
    // Restart jumps back to -1.5 after each rise to -1.1, so the label only ever floats upwards;
    // Yoyo would make it sink again.
    Tweens::MoveY(label.transform(), -1.1f, 1.2f).SetLoops(-1, LoopType::Restart);
    // A gentle smoke emitter.
    GameObject& smoke = world.CreateChild("Smoke");
    ParticleSettings ps;
    // At 18 a second, living 2 s at most, about 36 smoke particles exist at a time.
    ps.rateOverTime = 18;
    ps.startLifetime = {1.2f, 2.f};
    ps.startSpeed = {0.6f, 1.4f};
    ps.startSize = {0.4f, 0.8f};
    ps.shapeArc = 50;
    ps.startColor = kCyan.WithAlpha(0.6f);
    ps.startColor2 = Color::RGBA(200, 120, 255, 150);
    ps.sizeOverLifeEnd = 2;
    smoke.AddComponent<ParticleSystem>(ps).SetSortingOrder(2);
    smoke.transform().SetLocalPosition({-8, -4});
}

// Builds the whole canvas and fills the rest of the animator's references. Positions are worked
// out by hand for a 1920 by 1080 layout: the left panel spans x = 30 to 630, the centre one 680 to
// 1240 and the list 1330 to 1890, so widening one means checking its neighbour.
void BuildHud(GalleryAnimator& anim) {
    GameObject& canvas = UiFactory::CreateCanvas("Canvas", 0, {1920, 1080}, 0.5f);

    // Title.
    Text& title =
        UiFactory::CreateText(canvas, "Title", "TUMBLEWELD  WIDGET GALLERY", 58, Color::White());
    UiFactory::RectOf(title.gameObject()).Place({0.5f, 1}, {1400, 90}, {0, -16});
    title.SetShadow(Color::RGBA(0, 0, 0, 120), {0, -5});

    // --- left panel: bars, rings, rich text ---
    Image& left = UiFactory::CreatePanel(canvas, "BarsPanel", kPanel, 28);
    UiFactory::RectOf(left.gameObject()).Place({0, 1}, {600, 730}, {30, -110});
    Text& lt = UiFactory::CreateText(left.gameObject(), "Header", "BARS & RINGS", 36, kGold);
    UiFactory::RectOf(lt.gameObject()).Place({0.5f, 1}, {560, 56}, {0, -14});
    const Color barColors[3] = {kGreen, kRed, kCyan};
    const SpriteRef barIcons[3] = {GameIcons::BoosterHealth(),
                                   GameIcons::EnemyPortrait(kEnemyRoster[1]), GameIcons::Gem()};
    for (int i = 0; i < 3; ++i) {
        // Rows start 90, 174 and 258 below the panel's top. The last ends at 322, just above the
        // rings at 330.
        GameObject& row = Node(left.gameObject(), "Bar" + std::to_string(i), {0, 1}, {560, 64},
                               {20, -90.f - i * 84});
        Image& icon = UiFactory::CreateImage(row, "Icon", Color::White(), barIcons[i]);
        UiFactory::RectOf(icon.gameObject()).Place({0, 0.5f}, {64, 64});
        Image& back = UiFactory::CreatePanel(row, "Back", Color::RGBA(15, 10, 35, 220), 18);
        UiFactory::RectOf(back.gameObject()).Place({0, 0.5f}, {470, 40}, {80, 0});
        Image& fill = UiFactory::CreateImage(back.gameObject(), "Fill", barColors[i],
                                             Shapes::RoundedBox(40, 40, 14));
        // The margin of 4 leaves the dark track visible as a rim around the fill.
        UiFactory::RectOf(fill.gameObject()).Stretch(4, 4, 4, 4);
        // Sets the image up for the fill amount that Update changes each frame.
        fill.MakeHorizontalFill();
        Text& pct = UiFactory::CreateText(back.gameObject(), "Percent", "50%", 28);
        UiFactory::RectOf(pct.gameObject()).Stretch();
        anim.bars.push_back(&fill);
        anim.barTexts.push_back(&pct);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& slot = Node(left.gameObject(), "Ring" + std::to_string(i), {0, 1}, {150, 150},
                                {40.f + i * 180, -330});
        Image& bg =
            UiFactory::CreateImage(slot, "Back", Color::RGBA(15, 10, 35, 200), Shapes::Circle(256));
        UiFactory::RectOf(bg.gameObject()).Stretch();
        // The colours are shifted by two against the bars: cyan, green, red.
        Image& ring =
            UiFactory::CreateImage(slot, "Fill", barColors[(i + 2) % 3], Shapes::Ring(256, 26));
        UiFactory::RectOf(ring.gameObject()).Stretch();
        ring.MakeRadialFill(FillOrigin::Top, true);
        Text& n = UiFactory::CreateText(slot, "Count", "3", 56);
        UiFactory::RectOf(n.gameObject()).Stretch();
        anim.rings.push_back(&ring);
        anim.ringTexts.push_back(&n);
    }
    // Samples for the rich text parser: named and hex colours, a line break, a colour nested in
    // another, where closing the inner one must bring back cyan, and a tag it does not know.
    const char* rich[] = {
        "You need level <color=red>10</color> to unlock!",
        "TOTAL PLAYTIME: <color=red>02:05:07</color>",
        "<color=green>00:12:34</color>\nRemaining",
        "<color=#FF8800>Orange</color>, <color=#3CC8FF>cyan <color=yellow>nested</color> "
        "back</color>, "
        "<b>bold</b> and <wave>unknown</wave> tags",
    };
    float y = -492;
    for (int i = 0; i < 4; ++i) {
        Text& t = UiFactory::CreateText(left.gameObject(), "Rich" + std::to_string(i), rich[i], 28,
                                        Color::White(), TextAnchor::MiddleLeft);
        t.SetBold(false);
        // The last two samples need room for two lines. The tops fall at -492, -538, -584 and
        // -656, and the last text ends at -722, inside the panel's 730.
        float h = i >= 2 ? 66.f : 40.f;
        UiFactory::RectOf(t.gameObject()).Place({0, 1}, {560, h}, {24, y});
        y -= h + 6;
    }

    // --- centre: buttons and a fading group ---
    GameObject& centre = Node(canvas, "Buttons", {0.5f, 1}, {560, 520}, {0, -120});
    // Sliced drawing stretches the middle of the 64-pixel box and keeps its corners round at 560
    // by 520.
    centre.AddComponent<Image>(kPanel, Shapes::RoundedBox(64, 64, 28), Image::Type::Sliced);
    Text& ct = UiFactory::CreateText(centre, "Header", "BUTTONS", 36, kGold);
    UiFactory::RectOf(ct.gameObject()).Place({0.5f, 1}, {500, 56}, {0, -14});
    Button& play = UiFactory::CreateButton(centre, "PlayButton", "PLAY", kGreen, {400, 110});
    UiFactory::RectOf(play.gameObject()).Place({0.5f, 1}, {400, 110}, {0, -90});
    Button& shop = UiFactory::CreateButton(centre, "ShopButton", "SHOP", kOrange, {400, 110});
    UiFactory::RectOf(shop.gameObject()).Place({0.5f, 1}, {400, 110}, {0, -220});
    Button& off = UiFactory::CreateButton(centre, "LockedButton", "LOCKED",
                                          Color::RGBA(130, 120, 160), {400, 110});
    UiFactory::RectOf(off.gameObject()).Place({0.5f, 1}, {400, 110}, {0, -350});
    // Shows the disabled look; this button gets no click listener either.
    off.SetInteractable(false);
    Text& clicks = UiFactory::CreateText(centre, "Clicks", "Tap a button for a burst", 26,
                                         Color::RGBA(220, 210, 255));
    UiFactory::RectOf(clicks.gameObject()).Place({0.5f, 0}, {500, 40}, {0, 10});
    anim.clickText = &clicks;

    // Particle burst on click, in the world under the button.
    GameObject& burst = GameObject::Create("Burst");
    ParticleSettings bs;
    // Nothing is emitted until Play() is called: no looping, no start on awake and no steady rate,
    // just a single burst of 60 at time 0.
    bs.looping = false;
    bs.playOnAwake = false;
    bs.rateOverTime = 0;
    bs.bursts = {{0, 60}};
    bs.startLifetime = {0.5f, 0.9f};
    bs.startSpeed = {3, 8};
    bs.startSize = {0.2f, 0.45f};
    bs.gravityModifier = 0.6f;
    bs.startColor = kGold;
    bs.startColor2 = kOrange;
    bs.colorOverLifeEnd = Color{1, 0.4f, 0.2f, 0};
    bs.sizeOverLifeEnd = 0.3f;
    ParticleSystem& bp = burst.AddComponent<ParticleSystem>(bs);
    bp.SetSortingOrder(50);
    // The listeners hold Refs instead of the plain references bp and anim, so that a click can
    // test whether both objects are still there and do nothing otherwise.
    Ref<ParticleSystem> bref(bp);
    Ref<GalleryAnimator> aref(anim);
    // Makes one listener per button label. Only the pointer is captured, so what must outlive the
    // button; string literals do.
    auto onClick = [bref, aref](const char* what) {
        return [bref, aref, what] {
            if (!bref || !aref) return;
            Camera* cam = Camera::main();
            // Worked out at the click, because Update keeps the camera drifting. Either button
            // bursts at the same spot, one unit above the centre of the view.
            if (cam) bref->transform().SetPosition(cam->transform().position() + Vec2{0, 1});
            bref->Play();
            // The count is shared: PLAY and then SHOP reads "SHOP clicked 2x".
            aref->clicks++;
            if (aref->clickText)
                aref->clickText->SetText(std::string(what) + " clicked " +
                                         std::to_string(aref->clicks) + "x");
        };
    };
    play.onClick.AddListener(onClick("PLAY"));
    shop.onClick.AddListener(onClick("SHOP"));

    GameObject& fade = Node(canvas, "FadingGroup", {0.5f, 1}, {560, 150}, {0, -660});
    fade.AddComponent<Image>(Color::RGBA(255, 90, 160), Shapes::RoundedBox(64, 64, 28),
                             Image::Type::Sliced);
    CanvasGroup& group = fade.AddComponent<CanvasGroup>(1.f);
    Text& ft = UiFactory::CreateText(fade, "Label", "FADING GROUP", 40);
    UiFactory::RectOf(ft.gameObject()).Stretch();
    // Fading the group takes the background and the label together, down to 0.15 and back, 1.6 s
    // each way.
    UiTweens::Fade(group, 0.15f, 1.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);

    // --- right: scrolling list of 30 items ---
    Image& listPanel = UiFactory::CreatePanel(canvas, "ListPanel", kPanel, 28);
    UiFactory::RectOf(listPanel.gameObject()).Place({1, 1}, {560, 720}, {-30, -120});
    Text& lh = UiFactory::CreateText(listPanel.gameObject(), "Header", "SCROLL LIST", 36, kGold);
    UiFactory::RectOf(lh.gameObject()).Place({0.5f, 1}, {500, 56}, {0, -14});
    GameObject& view = UiFactory::CreateNode(listPanel.gameObject(), "Viewport");
    // The margins are left, bottom, right, top: 84 at the top clears the header, which ends at 70.
    UiFactory::RectOf(view).Stretch(16, 16, 16, 84);
    view.AddComponent<Image>(Color::RGBA(15, 10, 35, 160), Shapes::RoundedBox(48, 48, 18),
                             Image::Type::Sliced);
    // Cuts off the rows that lie outside the viewport; without it the long list would be drawn
    // across the rest of the canvas.
    view.AddComponent<RectMask2D>();
    GameObject& content = UiFactory::CreateNode(view, "Content");
    RectTransform& crt = UiFactory::RectOf(content);
    // Anchored along the viewport's top edge with the pivot at the top, the content takes the
    // viewport's width and grows downwards, so the list starts at item 1.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    crt.SetAnchoredPosition({0, 0});
    auto& vl = content.AddComponent<VerticalLayoutGroup>();
    vl.padding = {10, 10, 10, 10};
    vl.spacing = 10;
    vl.childControlWidth = true;
    vl.childForceExpandWidth = true;
    // Gives the content its height from its rows. Thirty rows of 84, 29 gaps of 10 and the padding
    // make 2830, against a viewport of 620, which is what leaves something to scroll.
    content.AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 30; ++i) {
        Image& row = UiFactory::CreatePanel(content, "Item" + std::to_string(i + 1),
                                            i % 2 ? kPanelLight : Color::RGBA(86, 66, 160), 18);
        // The height of 84 matters here; the width is replaced by the layout group, which controls
        // it.
        UiFactory::RectOf(row.gameObject()).SetSizeDelta({500, 84});
        // Every third row is priced in gems, and its value below must use the same test to get the
        // matching colour: Item 3 shows a gem and a cyan 450.
        Image& icon = UiFactory::CreateImage(row.gameObject(), "Icon", Color::White(),
                                             i % 3 == 2 ? GameIcons::Gem() : GameIcons::GoldCoin());
        UiFactory::RectOf(icon.gameObject()).Place({0, 0.5f}, {60, 60}, {14, 0});
        Text& name =
            UiFactory::CreateText(row.gameObject(), "Name", "Item " + std::to_string(i + 1), 32,
                                  Color::White(), TextAnchor::MiddleLeft);
        UiFactory::RectOf(name.gameObject()).Stretch(90, 0, 150, 0);
        Text& value =
            UiFactory::CreateText(row.gameObject(), "Value", std::to_string((i + 1) * 150), 30,
                                  i % 3 == 2 ? kCyan : kGold, TextAnchor::MiddleRight);
        UiFactory::RectOf(value.gameObject()).Stretch(300, 0, 20, 0);
        // Each row is a button without a listener, so that drags of the list can be tried on top
        // of clickable widgets.
        Button& b = row.gameObject().AddComponent<Button>();
        b.SetTargetGraphic(&row);
    }
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&crt);

    // --- bottom: two joysticks ---
    GameObject& sticks = Node(canvas, "Joysticks", {0.5f, 0}, {1920, 300}, {0, 0});
    // Replaces the fixed placement from Node: the strip now stretches along the bottom edge. On a
    // stretched axis the size delta is added to the parent's width, so the 1920 given above has to
    // become 0 on the next line.
    UiFactory::RectOf(sticks).SetAnchors({0, 0}, {1, 0});
    UiFactory::RectOf(sticks).SetSizeDelta({0, 300});
    GameObject& leftArea = Node(sticks, "LeftArea", {0, 0}, {0, 0}, {});
    // The two areas split the strip at its middle, so each stick has its own half of the screen's
    // width to itself.
    UiFactory::RectOf(leftArea).SetAnchors({0, 0}, {0.5f, 1});
    UiFactory::RectOf(leftArea).SetSizeDelta({0, 0});
    UiFactory::RectOf(leftArea).SetAnchoredPosition({0, 0});
    GameObject& rightArea = Node(sticks, "RightArea", {0, 0}, {0, 0}, {});
    UiFactory::RectOf(rightArea).SetAnchors({0.5f, 0}, {1, 1});
    UiFactory::RectOf(rightArea).SetSizeDelta({0, 0});
    UiFactory::RectOf(rightArea).SetAnchoredPosition({0, 0});
    FloatingJoystick& lj = FloatingJoystick::Create(leftArea, "LeftJoystick");
    FloatingJoystick& rj = FloatingJoystick::Create(rightArea, "RightJoystick");
    // Start and Update skip a stick that is not stored here: no rest pose, no read-out and, for
    // the left one, no player movement.
    anim.left = &lj;
    anim.right = &rj;
    Text& ljt = UiFactory::CreateText(leftArea, "Readout", "LEFT", 28, Color::White(),
                                      TextAnchor::LowerLeft);
    UiFactory::RectOf(ljt.gameObject()).Place({0, 0}, {600, 50}, {30, 20});
    Text& rjt = UiFactory::CreateText(rightArea, "Readout", "RIGHT", 28, Color::White(),
                                      TextAnchor::LowerRight);
    UiFactory::RectOf(rjt.gameObject()).Place({1, 0}, {600, 50}, {-30, 20});
    anim.leftText = &ljt;
    anim.rightText = &rjt;
}

}  // namespace

// Only registers the builder under its name; nothing is created until the scene is loaded. Call it
// before loading "Gallery".
void RegisterGalleryScene() {
    SceneManager::Register("Gallery", [](Scene&) {
        GameObject& root = GameObject::Create("Gallery");
        // The animator comes first because both builders write into it.
        GalleryAnimator& anim = root.AddComponent<GalleryAnimator>();
        BuildWorld(anim);
        BuildHud(anim);
    });
}
