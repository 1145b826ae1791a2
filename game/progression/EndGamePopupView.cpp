/*
 * Builds the end-of-match popup's whole object tree in code and registers it as the template the
 * popup manager's path names. When the template's builder runs, it makes a background and a panel,
 * adds the EndGamePopup component to the root, then fills the panel with a win side and a loss
 * side. Along the way it stores references to the created objects in the popup's parts, which is
 * how the popup later reaches its wheels, rows, rings and buttons. Clicks travel the other way,
 * from button listeners to the popup's handlers. The component and its sprites must therefore
 * exist before either side is built.
 */
#include "game/progression/EndGamePopupView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/progression/EndGamePopup.h"
#include "game/progression/GateMapView.h"
#include "game/rewards/WheelView.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/UIButton.h"

namespace {

using UI::EndGamePopup;

// The bottom rows are placed from the bottom edge, above the banner (about 120 high on the
// widest screens), so they stay clear of it from 16:9 to 21:9.
constexpr tw::Vec2 kBottom{0.5f, 0.f};
constexpr float kNavY = 215;    // the way on: 130 high, 150 above the edge
// The offer groups are 150 high and centred here, so they span 290 to 440 above the edge, 10 units
// over the navigation row's top at 280.
constexpr float kOfferY = 365;  // the video offer above it

tw::RectTransform& Rect(tw::GameObject& g) {
    return tw::UiFactory::RectOf(g);
}

// Makes a child that either fills its parent or sits at an offset from the parent's centre.
// Leaving the size out means fill, and `at` is then ignored. Objects that hang from the bottom
// edge can't use this, since the anchor is fixed to the centre; they call CreateNode and Place
// themselves.
tw::GameObject& Node(tw::GameObject& parent, const std::string& name, tw::Vec2 size = {},
                     tw::Vec2 at = {}) {
    tw::GameObject& g = tw::UiFactory::CreateNode(parent, name);
    // Only the width decides: a size with zero width stretches even if its height is set.
    if (size.x <= 0)
        Rect(g).Stretch();
    else
        Rect(g).Place({0.5f, 0.5f}, size, at);
    return g;
}

tw::Text& Label(tw::GameObject& parent, const std::string& name, const std::string& text,
                float size, tw::Vec2 box, tw::Vec2 at, tw::Color color = tw::Color::White()) {
    tw::Text& t = tw::UiFactory::CreateText(parent, name, text, size, color);
    Rect(t.gameObject()).Place({0.5f, 0.5f}, box, at);
    return t;
}

// A button that calls `handler` on the popup.
tw::Button& Press(tw::GameObject& parent, const std::string& name, const std::string& label,
                  uint32_t color, tw::Vec2 size, tw::Vec2 at, EndGamePopup& popup,
                  void (EndGamePopup::*handler)(), tw::Vec2 anchor = {0.5f, 0.5f}) {
    tw::Button& b = UI::CreateUIButton(parent, name, label, Palette::FromHex(color), size);
    Rect(b.gameObject()).Place(anchor, size, at);
    tw::Ref<EndGamePopup> target(popup);
    // The listener keeps a Ref and a member pointer and resolves the Ref on each click, so a click
    // that finds no popup behind it does nothing.
    b.onClick.AddListener([target, handler] {
        if (EndGamePopup* p = target.Get()) (p->*handler)();
    });
    return b;
}

// A countdown ring drawn round a button.
tw::Image& Ring(tw::GameObject& parent, tw::Vec2 size, tw::Vec2 at) {
    // A corner radius of half the height turns a square panel into a disc: both callers pass 150
    // by 150, giving a radius of 75.
    tw::Image& ring =
        tw::UiFactory::CreatePanel(parent, "Ring", Palette::FromHex(Palette::kGold), size.y / 2);
    Rect(ring.gameObject()).Place({0.5f, 0.5f}, size, at);
    ring.MakeRadialFill();
    // Starts full, so an offer shows a whole ring until something lowers the fill.
    ring.SetFillAmount(1);
    return ring;
}

// A payout line: its icon and "+amount"; the returned text's parent is the row.
tw::Text& PayoutRow(tw::GameObject& parent, const std::string& name, const tw::SpriteRef& icon,
                    const std::string& badge, float y) {
    // The row is the unit that is shown and hidden, so the plate, the icon or badge and the amount
    // must all be its direct children.
    tw::GameObject& row = Node(parent, name, {620, 84}, {0, y});
    tw::Image& plate =
        tw::UiFactory::CreatePanel(row, "Plate", Palette::FromHex(Palette::kNight), 40);
    Rect(plate.gameObject()).Stretch();
    // Without a sprite the badge text takes the icon's place, which is how the experience row is
    // drawn.
    if (icon) {
        tw::Image& img = tw::UiFactory::CreateImage(row, "Icon", tw::Color::White(), icon);
        img.SetPreserveAspect(true);
        Rect(img.gameObject()).Place({0.f, 0.5f}, {96, 96}, {70, 0});
    } else {
        Label(row, "Badge", badge, 44, {140, 90}, {-230, 0}, Palette::FromHex(Palette::kHeroRing));
    }
    tw::Text& amount = tw::UiFactory::CreateText(
        row, "Amount", "+0", 60, Palette::FromHex(Palette::kGold), tw::TextAnchor::MiddleLeft);
    // Measured from the row's left edge, the amount's box runs from 170 to 570 (310 + 60 - 200
    // onwards). That clears both the icon, which ends at 118, and the badge box, which ends at
    // 150.
    Rect(amount.gameObject()).Place({0.5f, 0.5f}, {400, 100}, {60, 0});
    return amount;
}

// The card the layout sits on: as tall as the screen allows, clear of the banner at the bottom
// (128 units on a 16:9 screen, less on a wider one) and of the top edge. A fixed height ran off
// the top and under the banner of a 21:9 screen, whose canvas is only about 940 units high.
void Card(tw::GameObject& layout) {
    tw::Image& card =
        tw::UiFactory::CreatePanel(layout, "Card", Palette::FromHex(Palette::kPanel), 36);
    tw::RectTransform& r = Rect(card.gameObject());
    // Both anchors share the middle in x but span bottom to top in y, so the offsets give a fixed
    // width of 1640 and a height of the canvas less 150. A 940 high canvas gets a card 790 high.
    r.SetAnchors({0.5f, 0}, {0.5f, 1});
    r.SetOffsetMin({-820, 130});
    r.SetOffsetMax({820, -20});
}

// Builds the stages of a win as overlapping siblings: lucky wheel, special wheel, reward panel and
// prize screen. Only the lucky wheel is left active, so it is what a fresh popup shows. Sibling
// order matters, because later ones draw over earlier ones and the prize screen has to stay last.
void BuildWin(tw::GameObject& panel, EndGamePopup& p) {
    tw::GameObject& win = Node(panel, "Win");
    p.parts.winObj = win;
    Card(win);
    Label(win, "Title", "VICTORY!", 96, {1200, 130}, {0, 400}, Palette::FromHex(Palette::kGold));

    // The free lucky wheel.
    tw::GameObject& lucky = Node(win, "LuckyWheelPanel", {1700, 820}, {0, -40});
    p.parts.luckyWheelObj = lucky;
    p.parts.luckyWheelScript = WheelView::Build(lucky, SpinEngine::Type::Lucky, {-260, 0});
    Label(lucky, "Hint", "FREE SPIN!", 56, {600, 90}, {470, 150});
    p.parts.spinLuckyBtn = Press(lucky, "SpinLuckyButton", "SPIN", Palette::kGo, {400, 150},
                                 {470, -20}, p, &EndGamePopup::OnClickSpinLuckyWheel)
                               .gameObject();

    // The special wheel for a video.
    tw::GameObject& special = Node(win, "SpecialWheelPanel", {1700, 820}, {0, -40});
    p.parts.SpecialWheelObj = special;
    // The wheel sits left of centre and its hint and buttons right of it, in the same arrangement
    // as the lucky wheel's panel.
    p.parts.specialWheelScript = WheelView::Build(special, SpinEngine::Type::Special, {-260, 0});
    Label(special, "Hint", "SPECIAL SPIN\nprizes stay taken", 46, {640, 140}, {470, 210});
    tw::Button& spin = Press(special, "SpinSpecialButton", "SPIN", Palette::kVideo, {400, 150},
                             {470, 30}, p, &EndGamePopup::OnClickSpinSpecialWheel);
    tw::Image& video = tw::UiFactory::CreateImage(spin.gameObject(), "Video", tw::Color::White(),
                                                  GameIcons::Video());
    video.SetPreserveAspect(true);
    // The icon covers 25 to 115 units from the button's left edge; the label's inset of 130 below
    // depends on this.
    Rect(video.gameObject()).Place({0.f, 0.5f}, {90, 90}, {70, 0});
    // The label clears the video icon.
    Rect(spin.gameObject().transform().Find("Text")->gameObject()).Stretch(130, 6, 12, 6);
    p.parts.spinSpecialBtn = spin.gameObject();
    // Declining the video runs the same handler as tapping the prize screen away, so both routes
    // meet at the reward panel.
    p.parts.CloseSpecialWheelBtn =
        Press(special, "NoThanksButton", "NO THANKS", Palette::kPlain, {360, 130}, {470, -170}, p,
              &EndGamePopup::OnClickGoToReward)
            .gameObject();
    special.SetActive(false);

    // The reward panel.
    tw::GameObject& reward = Node(win, "RewardPanel");
    p.parts.rewardObj = reward;
    // Placed at titleRestY, so the layout and the popup share one resting height. The text is a
    // child and moves with the node.
    tw::GameObject& title = Node(reward, "RewardTitle", {900, 130}, {0, p.parts.titleRestY});
    Label(title, "Text", "REWARD", 76, {900, 110}, {}, Palette::FromHex(Palette::kHeroRing));
    p.parts.TitleRewardPopupWin = title;
    p.parts.goldText = PayoutRow(reward, "GoldRow", p.parts.spritesHolder.Gold, "", 200);
    p.parts.expText = PayoutRow(reward, "ExpRow", nullptr, "EXP", 108);
    p.parts.gemText = PayoutRow(reward, "GemRow", p.parts.spritesHolder.Gem, "", 16);

    tw::GameObject& x2 = tw::UiFactory::CreateNode(reward, "X2Group");
    Rect(x2).Place(kBottom, {560, 150}, {0, kOfferY});
    // Created before the video icon so it lies beneath it. Both are centred at -230, and the 110
    // wide icon leaves a rim of 20 units of the ring visible.
    p.parts.outline = Ring(x2, {150, 150}, {-230, 0});
    tw::Button& on = Press(x2, "X2On", "x2 REWARD", Palette::kVideo, {420, 140}, {40, 0}, p,
                           &EndGamePopup::OnClickX2Reward);
    tw::Image& x2Video =
        tw::UiFactory::CreateImage(x2, "Video", tw::Color::White(), GameIcons::Video());
    x2Video.SetPreserveAspect(true);
    Rect(x2Video.gameObject()).Place({0.5f, 0.5f}, {110, 110}, {-230, 0});
    p.parts.x2RewardOnBtn = on.gameObject();
    // Has the size and place of the button above, so showing one and hiding the other swaps them
    // without a shift. It is a bare panel with no listener, so it can't be pressed.
    tw::Image& off = tw::UiFactory::CreatePanel(x2, "X2Off", Palette::FromHex(Palette::kPlain), 40);
    Rect(off.gameObject()).Place({0.5f, 0.5f}, {420, 140}, {40, 0});
    Label(off.gameObject(), "Text", "DOUBLED!", 52, {400, 120}, {},
          Palette::FromHex(Palette::kGreen));
    off.gameObject().SetActive(false);
    p.parts.x2RewardOffBtn = off.gameObject();
    p.parts.PopupWinBtns[0] = x2;
    // The slot numbers are a contract with the popup. Home and hero screen are 2 and 3 in both
    // button arrays, while slot 1 is the main way on.
    p.parts.PopupWinBtns[1] =
        Press(reward, "NextLevelButton", "NEXT LEVEL", Palette::kGo, {480, 130}, {0, kNavY}, p,
              &EndGamePopup::OnClickNextLevel, kBottom)
            .gameObject();
    p.parts.PopupWinBtns[2] = Press(reward, "HomeButton", "HOME", Palette::kPlain, {340, 130},
                                    {-560, kNavY}, p, &EndGamePopup::OnClickReturnHome, kBottom)
                                  .gameObject();
    p.parts.PopupWinBtns[3] =
        Press(reward, "HeroesButton", "HEROES", Palette::kPlain, {340, 130}, {560, kNavY}, p,
              &EndGamePopup::OnClickReturnHeroScreen, kBottom)
            .gameObject();
    reward.SetActive(false);

    // The special prize, over everything of the win; a tap anywhere goes on.
    tw::GameObject& congrats = Node(win, "Congratulation");
    p.parts.CongratulationObj = congrats;
    tw::Image& shade =
        tw::UiFactory::CreateImage(congrats, "Shade", Palette::FromHex(Palette::kInk, 0.85f));
    Rect(shade.gameObject()).Stretch();
    p.parts.CongratulationTitleText = Label(congrats, "Title", "CONGRATULATIONS!", 96, {1400, 140},
                                            {0, 330}, Palette::FromHex(Palette::kGold));
    tw::Image& glow =
        tw::UiFactory::CreatePanel(congrats, "Glow", Palette::FromHex(Palette::kDusk), 170);
    Rect(glow.gameObject()).Place({0.5f, 0.5f}, {340, 340}, {0, 40});
    tw::Image& icon = tw::UiFactory::CreateImage(congrats, "PrizeIcon", tw::Color::White());
    icon.SetPreserveAspect(true);
    // The 220 square equals the default thresholdSize in the parts; keep the two in step when
    // resizing.
    Rect(icon.gameObject()).Place({0.5f, 0.5f}, {220, 220}, {0, 40});
    p.parts.specialRewardIcon = icon;
    p.parts.CongratulationCountText = Label(congrats, "Count", "0", 90, {1000, 130}, {0, -210});
    Label(congrats, "TapHint", "tap to go on", 40, {800, 70}, {0, -300},
          Palette::FromHex(Palette::kHeroRing));
    // Over the whole panel, so a tap anywhere on it goes on.
    tw::Image& tapArea = tw::UiFactory::CreateImage(congrats, "TapArea", tw::Color::Clear());
    Rect(tapArea.gameObject()).Stretch();
    // Clicks like every button, without shrinking the whole panel under the finger.
    UI::UIButton& tap = tapArea.gameObject().AddComponent<UI::UIButton>();
    tap.isScale = false;
    tw::Ref<EndGamePopup> target(p);
    // Wired by hand rather than through Press, which would add a visible, labelled button.
    tap.onClick.AddListener([target] {
        if (EndGamePopup* popup = target.Get()) popup->OnClickGoToReward();
    });
    congrats.SetActive(false);
}

// Mirrors the win side's bottom rows, with the gate map where the payout would be. It ends
// inactive while the win side stays active, so a loss has to switch the two.
void BuildLoss(tw::GameObject& panel, EndGamePopup& p) {
    tw::GameObject& lose = Node(panel, "Lose");
    p.parts.loseObj = lose;
    Card(lose);
    Label(lose, "Title", "DEFEAT", 100, {1200, 120}, {0, 400},
          Palette::FromHex(Palette::kEnemyRing));
    p.parts.gateManager = GateMapView::Build(lose, {0, 160});

    tw::GameObject& keep = tw::UiFactory::CreateNode(lose, "KeepLevel");
    Rect(keep).Place(kBottom, {640, 150}, {0, kOfferY});
    // The ring ends at -175 and the button starts at -170, so they sit side by side without
    // touching.
    p.parts.loseVideoOutline = Ring(keep, {150, 150}, {-250, 0});
    tw::Image& video =
        tw::UiFactory::CreateImage(keep, "Video", tw::Color::White(), GameIcons::Video());
    video.SetPreserveAspect(true);
    Rect(video.gameObject()).Place({0.5f, 0.5f}, {110, 110}, {-250, 0});
    tw::Button& keepBtn = Press(keep, "KeepLevelButton", "KEEP LEVEL 1", Palette::kVideo, {460, 140},
                                {60, 0}, p, &EndGamePopup::OnClickKeepLevel);
    // Relies on the button's label being a child named "Text" that carries a tw::Text. The
    // reference is kept so the level number in the caption can be changed from its initial 1.
    p.parts.keepLevelText =
        *keepBtn.gameObject().transform().Find("Text")->gameObject().GetComponent<tw::Text>();
    p.parts.PopupLoseBtns[0] = keep;
    p.parts.PopupLoseBtns[1] = Press(lose, "ReplayButton", "REPLAY", Palette::kGo, {480, 130},
                                     {0, kNavY}, p, &EndGamePopup::OnClickReplay, kBottom)
                                   .gameObject();
    p.parts.PopupLoseBtns[2] = Press(lose, "HomeButton", "HOME", Palette::kPlain, {340, 130},
                                     {-560, kNavY}, p, &EndGamePopup::OnClickReturnHome, kBottom)
                                   .gameObject();
    p.parts.PopupLoseBtns[3] =
        Press(lose, "HeroesButton", "HEROES", Palette::kPlain, {340, 130}, {560, kNavY}, p,
              &EndGamePopup::OnClickReturnHeroScreen, kBottom)
            .gameObject();
    lose.SetActive(false);
}

}  // namespace

void RegisterEndGamePopupTemplate() {
    const std::string path = UI::PopupManager::TemplatePath(UI::PopupManager::labels::EndGamePopup);
    // Anything already loadable at this path wins, so a repeated call registers nothing new.
    if (tw::Resources::Load(path)) return;
    tw::Resources::Register(path, [](tw::GameObject& root) {
        // Made before the panel so that it draws behind it.
        tw::GameObject& dim = Node(root, "Background");
        tw::Image& dimmer = dim.AddComponent<tw::Image>(tw::Color::Clear());
        tw::GameObject& panel = Node(root, "Panel");
        // Added before the sides are built, since they write into its parts and bind their buttons
        // to it.
        EndGamePopup& p = root.AddComponent<EndGamePopup>();
        p.ID = UI::PopupManager::labels::EndGamePopup;
        p.layer = 1;
        // A stray tap outside the panel must not skip the payout or the choice of where to go
        // next.
        p.closesOnBackgroundTap = false;
        p.Popup = panel;
        p.background = dimmer;
        // Must come before BuildWin, which reads the gold and gem sprites while making the payout
        // rows.
        p.parts.spritesHolder = SpritesHolder::Create();
        BuildWin(panel, p);
        BuildLoss(panel, p);
    });
}
