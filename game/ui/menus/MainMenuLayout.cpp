/*
 * Builds the main menu's object tree under a given root and ties it to the MainMenuScreen
 * component that it adds there. Nodes whose content changes later are stored in the screen's
 * handles, and clicks are routed to the screen's methods through Call(). Hero figures and prices
 * start as placeholders that the screen overwrites from the saved data, while balances, the level
 * and the notification badges are left to components attached here. The screen component has to
 * exist before the buttons, because their listeners capture a handle to it.
 */
#include "game/ui/menus/MainMenuLayout.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/art/TitleArt.h"
#include "game/progression/GateMapView.h"
#include "game/progression/MainLevelBar.h"
#include "game/ui/framework/UIButton.h"
#include "game/ui/menus/BalanceText.h"
#include "game/ui/menus/MainMenuScreen.h"
#include "game/ui/menus/MenuArt.h"
#include "game/ui/menus/NotifyIcon.h"

namespace UI {

namespace {

using MenuArt::Label;
using MenuArt::Node;
using Palette::FromHex;

using MenuArt::kButtonBlue;
using MenuArt::kPanelColor;
// A distance of 100 units inside the gate map covers 60 units of the menu.
constexpr float kGateMapScale = 0.6f;

// A button action that reaches the screen through a handle.
std::function<void()> Call(MainMenuScreen& screen, void (MainMenuScreen::*handler)()) {
    // The listener is stored in a button, so it captures a handle instead of a bare reference. If
    // the screen is gone by the time of the click, Get() gives null and the click does nothing.
    const tw::Ref<MainMenuScreen> self(screen);
    return [self, handler] {
        if (MainMenuScreen* s = self.Get()) (s->*handler)();
    };
}

// The player level in a ring that fills with the experience towards the next level.
void LevelBadge(tw::GameObject& parent) {
    // The node's pivot is its centre, so a 130-unit square at {65, -65} from the top-left corner
    // touches both edges of the bar.
    tw::GameObject& g = Node(parent, "LevelBadge", {0, 1}, {130, 130}, {65, -65});
    tw::Image& back = g.AddComponent<tw::Image>(FromHex(Palette::kInk), tw::Shapes::Circle(256));
    back.SetRaycastTarget(false);
    // At 124 units inside the 130-unit disc, the ring leaves a 3-unit rim of ink around it.
    tw::Image& ring = MenuArt::Icon(g, "Exp", tw::Shapes::Ring(256, 30), {124, 124}, {});
    ring.SetColor(FromHex(Palette::kHeroRing));
    ring.SetPreserveAspect(false);
    ring.MakeRadialFill();
    Label(g, "Caption", "LV", 26, {0.5f, 0.5f}, {100, 30}, {0, 30}, FromHex(Palette::kHeroRing));
    tw::Text& level = Label(g, "Level", "1", 50, {0.5f, 0.5f}, {110, 60}, {0, -10});
    // The same label is tagged for BalanceText here and handed to MainLevelBar below, so replacing
    // it means updating both.
    level.gameObject().AddComponent<BalanceText>().type = BalanceType::LEVEL;
    MainLevelBar& bar = g.AddComponent<MainLevelBar>();
    bar.Level = level;
    bar.FillAmount = ring;
}

// A reward button that switches between its idle and ready looks (children 0 and 1 of "Look"),
// with its badge beside them.
UIButton& RewardButton(tw::GameObject& parent, const std::string& name, const std::string& caption,
                       tw::SpriteRef icon, NotifyType type, tw::Vec2 position) {
    // The empty caption keeps Button() from adding its centred "Text" child. The caption is added
    // at the end as a separate label near the bottom edge, which leaves the middle to the icon.
    UIButton& button =
        MenuArt::Button(parent, name, "", kButtonBlue, {1, 0.5f}, {170, 170}, position);
    tw::GameObject& look = Node(button.gameObject(), "Look", {0.5f, 0.5f}, {170, 170}, {});
    tw::GameObject& idle = Node(look, "Idle", {0.5f, 0.5f}, {170, 170}, {});
    MenuArt::Icon(idle, "Icon", icon, {104, 104}, {0, 18});
    tw::GameObject& ready = Node(look, "Ready", {0.5f, 0.5f}, {170, 170}, {});
    tw::Image& glow =
        MenuArt::Icon(ready, "Glow", tw::Shapes::SoftCircle(256), {190, 190}, {0, 18});
    glow.SetColor(FromHex(Palette::kGold, 0.8f));
    MenuArt::Icon(ready, "Icon", icon, {124, 124}, {0, 18});
    // Both looks are built up front and the button starts out idle.
    ready.SetActive(false);
    // The badge is added to "Look" after the two looks, so they keep the child indices 0 and 1.
    // Creating it earlier would shift them.
    tw::Image& badge = MenuArt::Badge(look);
    // Only the image is switched off. The game object stays active, so the NotifyIcon added to it
    // next is not deactivated along with the picture.
    badge.SetEnabled(false);
    badge.gameObject().AddComponent<NotifyIcon>().type = type;
    Label(button.gameObject(), "Caption", caption, 30, {0.5f, 0}, {190, 44}, {0, 26});
    return button;
}

void GatePath(tw::GameObject& parent, MainMenuScreen& screen) {
    // Centred 250 units left of the middle, the 760-unit strip runs from -630 to 130, which keeps
    // the right side of the bottom edge for the fight button.
    tw::GameObject& g = Node(parent, "GatePath", {0.5f, 0}, {760, 180}, {-250, 85});
    // The progression's gate map, scaled down to fit the menu's strip.
    ::GateManager& map = GateMapView::Build(g, {0, 0});
    map.gameObject().transform().SetLocalScale({kGateMapScale, kGateMapScale});
    // Without this handle LoadGate() returns before it touches the map, and the path would stay as
    // it was built.
    screen.gateManager = map;
}

}  // namespace

// Adds the screen component first, then fills its handles while the nodes are created, so the
// screen should not be shown before this returns. The screen's methods test a handle before using
// it: a node dropped from this layout makes its part of the menu stop updating instead of
// crashing.
void BuildMainMenuScreen(tw::GameObject& root) {
    MainMenuScreen& screen = root.AddComponent<MainMenuScreen>();
    screen.ID = ScreenManager::labels::MainMenuScreen;
    TitleArt::Backdrop(root);
    tw::GameObject& safe = MenuArt::SafeArea(root);

    // --- along the top ---
    tw::GameObject& top = Node(safe, "TopBar", {0.5f, 1}, {1, 140}, {0, -70});
    // Node() anchors to a single point, so the bar is re-anchored to the whole top edge. With
    // anchors at 0 and 1 horizontally, a size delta of 0 means the full width of the parent, and
    // the width of 1 passed above no longer counts.
    tw::UiFactory::RectOf(top).SetAnchors({0, 1}, {1, 1});
    tw::UiFactory::RectOf(top).SetSizeDelta({0, 140});
    LevelBadge(top);
    // Pills are 320 units wide, so centres at 330 and 670 leave a gap of 20 between them.
    MenuArt::BalancePill(top, "Gold", GameIcons::GoldCoin(), static_cast<int>(BalanceType::GOLD),
                         {330, -70});
    tw::GameObject& gem = MenuArt::BalancePill(top, "Gem", GameIcons::Gem(),
                                               static_cast<int>(BalanceType::GEM), {670, -70});
    // The gem pill doubles as a shortcut to the shop. Its own image, the panel's edge, serves as
    // the button's graphic, since the icon and labels inside it ignore raycasts.
    UIButton& gemButton = gem.AddComponent<UIButton>();
    gemButton.SetTargetGraphic(gem.GetComponent<tw::Image>());
    Label(gem, "Plus", "+", 56, {1, 0.5f}, {60, 60}, {-36, 4}, FromHex(Palette::kGreen));
    gemButton.onClick.AddListener(Call(screen, &MainMenuScreen::OnClickShop));
    UIButton& settings = MenuArt::Button(top, "SettingsButton", "", kButtonBlue, {1, 1},
                                         {MenuArt::kMinTouch, MenuArt::kMinTouch}, {-63, -70});
    MenuArt::Icon(settings.gameObject(), "Icon", MenuArt::Gear(), {92, 92}, {});
    settings.onClick.AddListener(Call(screen, &MainMenuScreen::OnSpinClick));

    // --- left: heroes and shop ---
    UIButton& heroes = MenuArt::IconButton(safe, "HeroesButton", "HEROES", MenuArt::HeroesIcon(),
                                           kButtonBlue, {0, 0.5f}, {85, 100});
    heroes.onClick.AddListener(Call(screen, &MainMenuScreen::OnClickChangeHero));
    tw::Image& heroBadge = MenuArt::Badge(heroes.gameObject());
    heroBadge.SetEnabled(false);
    heroBadge.gameObject().AddComponent<NotifyIcon>().type = NotifyType::ChangeHero;
    UIButton& shop = MenuArt::IconButton(safe, "ShopButton", "SHOP", MenuArt::ShopIcon(),
                                         kButtonBlue, {0, 0.5f}, {85, -100});
    shop.onClick.AddListener(Call(screen, &MainMenuScreen::OnClickShop));

    // --- right: the rewards ---
    RewardButton(safe, "DailyRewardButton", "DAILY", MenuArt::GiftIcon(), NotifyType::DailyReward,
                 {-85, 100})
        .onClick.AddListener(Call(screen, &MainMenuScreen::OnClickDailyReward));
    RewardButton(safe, "FreeGemButton", "FREE GEMS", GameIcons::Gem(), NotifyType::TimeReward,
                 {-85, -100})
        .onClick.AddListener(Call(screen, &MainMenuScreen::OnClickTimeReward));

    // --- the hero ---
    tw::GameObject& stage = Node(safe, "HeroStage", {0.5f, 0.5f}, {420, 460}, {-330, 0});
    tw::Image& pedestal =
        MenuArt::Icon(stage, "Pedestal", tw::Shapes::Circle(256), {400, 80}, {0, -220});
    pedestal.SetColor(FromHex(Palette::kHeroRing, 0.35f));
    // Icon() keeps a sprite's proportions, which would shrink this circle to 80 by 80. With that
    // turned off it is squashed into a flat 400 by 80 ellipse for the hero to stand on.
    pedestal.SetPreserveAspect(false);
    tw::GameObject& effect = Node(stage, "UpgradeEffect", {0.5f, 0.5f}, {420, 420}, {});
    screen.upgradeEffect = effect.AddComponent<UpgradeEffect>();
    // This node stays empty here; OnLoadHero() passes it to HeroModel::SlideIn() as the model's
    // parent.
    tw::GameObject& models = Node(stage, "Hero", {0.5f, 0.5f}, {420, 460}, {});
    screen.heroeParentTf = models.transform();

    // --- the hero's name, stats and upgrade ---
    tw::Image& stats =
        MenuArt::Panel(safe, "Stats", kPanelColor, {0.5f, 0.5f}, {560, 290}, {300, 110});
    tw::Text& name = Label(stats.gameObject(), "HeroName", "", 56, {0.5f, 1}, {520, 70}, {0, -46},
                           FromHex(Palette::kGold));
    name.SetShadow(FromHex(Palette::kHot), {3, -4});
    screen.heroNameText = name;
    // StatRow() writes the bar's fill and the number's text into the two handles passed by
    // reference. Rows are 80 units high and their centres lie 94 apart, which leaves 14 units
    // between them.
    MenuArt::StatRow(stats.gameObject(), "Attack", MenuArt::Sword(), FromHex(Palette::kHot), 520,
                     10, screen.attackFillAmount, screen.attackText);
    MenuArt::StatRow(stats.gameObject(), "Health", MenuArt::Heart(), FromHex(Palette::kGreen), 520,
                     -84, screen.healthFillAmount, screen.healthText);

    // Built without a caption because it carries two lines of its own: the next level above, and
    // the coin with the price below.
    UIButton& upgrade = MenuArt::Button(safe, "UpgradeButton", "", FromHex(Palette::kGold),
                                        {0.5f, 0.5f}, {480, 140}, {300, -110});
    tw::Text& caption = Label(upgrade.gameObject(), "Caption", "UPGRADE LV2", 44, {0.5f, 0.5f},
                              {440, 56}, {0, 30}, FromHex(Palette::kLightFaceInk));
    // Label() has already given the text an ink outline; a clear colour and zero width take it off
    // again.
    caption.SetOutline(tw::Color::Clear(), 0);
    screen.upgradeText = caption;
    MenuArt::Icon(upgrade.gameObject(), "Coin", GameIcons::GoldCoin(), {54, 54}, {-84, -30});
    tw::Text& price = Label(upgrade.gameObject(), "Price", "1000", 44, {0.5f, 0.5f}, {220, 56},
                            {56, -30}, FromHex(Palette::kLightFaceInk));
    price.SetOutline(tw::Color::Clear(), 0);
    price.SetAlignment(tw::TextAnchor::MiddleLeft);
    screen.upgradePrice = price;
    tw::Image& upgradeBadge = MenuArt::Badge(upgrade.gameObject());
    upgradeBadge.SetEnabled(false);
    upgradeBadge.gameObject().AddComponent<NotifyIcon>().type = NotifyType::Upgrade;
    upgrade.onClick.AddListener(Call(screen, &MainMenuScreen::OnClickUpgrade));
    screen.upgradeBtn = upgrade.gameObject();

    // Has the same place and size as the upgrade button and starts hidden. LoadUpgradeData()
    // activates exactly one of the two, so a change to one rectangle has to be made to the other
    // as well. No click listener is attached.
    UIButton& maxLevel =
        MenuArt::Button(safe, "MaxLevelButton", "MAX LEVEL", tw::Color::RGBA(120, 110, 150),
                        {0.5f, 0.5f}, {480, 140}, {300, -110});
    maxLevel.gameObject().SetActive(false);
    screen.maxLevelBtn = maxLevel.gameObject();

    // --- along the bottom: the gates and the fight ---
    GatePath(safe, screen);
    // The breathing tween scales this wrapper and not the button, so the button's own scale is
    // left alone. The wrapper swings between its normal size and 1.05 times that, taking 0.7
    // seconds each way.
    tw::GameObject& pulse = Node(safe, "FightPulse", {1, 0}, {460, 160}, {-240, 85});
    UIButton& fight = MenuArt::Button(pulse, "FightButton", "FIGHT", FromHex(Palette::kGo),
                                      {0.5f, 0.5f}, {460, 160}, {});
    // Button() names its caption child "Text" and sizes it from the height, here 160 * 0.36 =
    // 57.6. The lookup replaces that with 84; if the child were renamed, the caption would
    // silently keep the smaller size.
    if (tw::Transform* text = fight.transform().Find("Text"))
        if (auto* label = text->gameObject().GetComponent<tw::Text>()) {
            label->SetFontSize(84);
            label->SetShadow(FromHex(Palette::kInk), {0, -6});
        }
    fight.onClick.AddListener(Call(screen, &MainMenuScreen::OnClickFight));
    // The fight is the first thing to do: its button breathes.
    tw::Tweens::Scale(pulse.transform(), 1.05f, 0.7f)
        .SetEase(tw::Ease::InOutSine)
        .SetLoops(-1, tw::LoopType::Yoyo)
        .SetUpdate(true);
}

}  // namespace UI
