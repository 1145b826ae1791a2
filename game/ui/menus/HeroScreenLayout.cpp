/*
 * Builds two templates in code: the hero screen's object tree and one slot of its hero list. Each
 * builder adds its component first, then creates the children and stores references to the ones
 * that change later in the component's fields, so these widgets can be reached without searching
 * the tree by name. Button clicks travel back into HeroScreen methods through a reference that is
 * looked up at click time. The texts and icons set here are mostly starting values, and panels
 * that depend on the selected hero start hidden.
 */
#include "game/ui/menus/HeroScreenLayout.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/art/TitleArt.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/UIButton.h"
#include "game/ui/menus/BalanceText.h"
#include "game/ui/menus/HeroScreen.h"
#include "game/ui/menus/HeroSlot.h"
#include "game/ui/menus/MenuArt.h"

namespace UI {

namespace {

using MenuArt::Label;
using MenuArt::Node;
using Palette::FromHex;

using MenuArt::kButtonBlue;
using MenuArt::kPanelColor;
using MenuArt::kVideoPurple;

// Wraps a HeroScreen method as a click handler. The lambda keeps a tw::Ref and asks it for the
// screen at each click, so a click that finds no screen does nothing; capturing the reference
// `screen` itself would leave it dangling once the screen is destroyed.
std::function<void()> Call(HeroScreen& screen, void (HeroScreen::*handler)()) {
    const tw::Ref<HeroScreen> self(screen);
    return [self, handler] {
        if (HeroScreen* s = self.Get()) (s->*handler)();
    };
}

// Nests three objects: the list panel, the viewport that clips, and the content that moves inside
// it. The scroll bar's track is a child of the list, not of the viewport, so the mask does not cut
// it off and it does not scroll away with the heroes.
void HeroList(tw::GameObject& safe, HeroScreen& screen) {
    tw::Image& frame = MenuArt::Panel(safe, "HeroList", tw::Color::RGBA(20, 12, 50, 200), {0, 0.5f},
                                      {880, 1}, {440, 0});
    tw::GameObject& list = frame.gameObject();
    // These anchors replace the panel's fixed height with the parent's height less 160. With a
    // centred pivot, the offset of -70 splits that into 80 + 70 = 150 free at the top and 80 - 70
    // = 10 at the bottom. The x offset 440 is half the width, which puts the left edge on the
    // parent's edge.
    tw::UiFactory::RectOf(list).SetAnchors({0, 0}, {0, 1});
    tw::UiFactory::RectOf(list).SetSizeDelta({880, -160});
    tw::UiFactory::RectOf(list).SetAnchoredPosition({440, -70});
    tw::GameObject& viewport = list.CreateChild<tw::RectTransform>("Viewport");
    tw::UiFactory::RectOf(viewport).Stretch(16, 16, 16, 16);
    // An alpha of 1 out of 255 is practically invisible, yet it gives the viewport a graphic over
    // its whole area.
    viewport.AddComponent<tw::Image>(tw::Color::RGBA(0, 0, 0, 1));
    viewport.AddComponent<tw::RectMask2D>();
    tw::GameObject& content = viewport.CreateChild<tw::RectTransform>("Content");
    // The content takes the viewport's width and hangs from its top edge. With the pivot at the
    // top, added height extends downwards and the first row stays where it is.
    tw::UiFactory::RectOf(content).SetAnchors({0, 1}, {1, 1});
    tw::UiFactory::RectOf(content).SetPivot({0.5f, 1});
    tw::UiFactory::RectOf(content).SetSizeDelta({0, 800});
    tw::UiFactory::RectOf(content).SetAnchoredPosition({0, 0});
    tw::GridLayoutGroup& grid = content.AddComponent<tw::GridLayoutGroup>();
    // Cells have the size of a selected slot, so a frame growing from 176 to 190 neither overlaps
    // its neighbours nor shifts the grid. Four columns need 4 * 190 + 3 * 16 + 2 * 14 = 836 units,
    // and the viewport offers 880 - 2 * 16 = 848. A larger slot, gap or padding has only 12 units
    // to use up.
    grid.cellSize = {HeroSlot::kSelectedSize, HeroSlot::kSelectedSize};
    grid.spacing = {16, 16};
    grid.constraint = tw::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 4;
    grid.padding = {14, 14, 14, 14};
    content.AddComponent<tw::ContentSizeFitter>();
    tw::ScrollRect& scroll = viewport.AddComponent<tw::ScrollRect>();
    scroll.SetContent(&tw::UiFactory::RectOf(content));
    scroll.SetViewport(&tw::UiFactory::RectOf(viewport));
    // A bar in the frame's right margin shows that more heroes are further down, whatever the
    // screen's height leaves in view.
    tw::Image& track =
        tw::UiFactory::CreatePanel(list, "ScrollBar", tw::Color::RGBA(0, 0, 0, 110), 5);
    tw::UiFactory::RectOf(track.gameObject()).SetAnchors({1, 0}, {1, 1});
    // With the pivot on its right edge, the 10 units wide track covers 3 to 13 units from the
    // frame's edge, inside the 16 unit margin that the viewport leaves free.
    tw::UiFactory::RectOf(track.gameObject()).SetPivot({1, 0.5f});
    tw::UiFactory::RectOf(track.gameObject()).SetSizeDelta({10, -40});
    tw::UiFactory::RectOf(track.gameObject()).SetAnchoredPosition({-3, 0});
    track.SetRaycastTarget(false);
    tw::Image& thumb =
        tw::UiFactory::CreatePanel(track.gameObject(), "Thumb", FromHex(Palette::kHeroRing), 5);
    tw::ScrollBar& bar = track.gameObject().AddComponent<tw::ScrollBar>();
    bar.SetScrollRect(&scroll);
    bar.SetThumb(&thumb);
    // Slots belong directly under the object that carries the grid, since a layout group arranges
    // its own children.
    screen.slotParenTf = content.transform();
}

// The upgrade panel, the unlock panel and the message are all centred on the same point, {220,
// -165}, and all start inactive. Showing two of them together would draw one over the other.
void SelectedHero(tw::GameObject& safe, HeroScreen& screen) {
    // Between the top bar and the bottom edge, whatever the screen's height.
    tw::GameObject& right = Node(safe, "Selected", {1, 0.5f}, {900, 1}, {});
    // The column is as tall as its parent less 150. With a centred pivot, moving it down by 75,
    // half of that, leaves the whole gap at the top and none at the bottom.
    tw::UiFactory::RectOf(right).SetAnchors({1, 0}, {1, 1});
    tw::UiFactory::RectOf(right).SetSizeDelta({900, -150});
    tw::UiFactory::RectOf(right).SetAnchoredPosition({-450, -75});
    tw::Text& name =
        Label(right, "HeroName", "", 60, {0.5f, 1}, {860, 70}, {0, -30}, FromHex(Palette::kGold));
    name.SetShadow(FromHex(Palette::kHot), {3, -4});
    screen.heroNameText = name;
    screen.lvText = Label(right, "Level", "LEVEL 1", 40, {0.5f, 1}, {860, 50}, {0, -92},
                          FromHex(Palette::kHeroRing));

    // The order of creation is the drawing order here: the pedestal lies at the back, the upgrade
    // effect over it, and the hero model in front of both.
    tw::GameObject& stage = Node(right, "HeroStage", {0.5f, 0.5f}, {380, 420}, {-230, 10});
    tw::Image& pedestal =
        MenuArt::Icon(stage, "Pedestal", tw::Shapes::Circle(256), {380, 76}, {0, -200});
    pedestal.SetColor(FromHex(Palette::kHeroRing, 0.35f));
    // Without this the round sprite would keep its shape and shrink to the height of 76; stretched
    // to 380 x 76 it becomes a flat ellipse.
    pedestal.SetPreserveAspect(false);
    tw::GameObject& effect = Node(stage, "UpgradeEffect", {0.5f, 0.5f}, {420, 420}, {});
    screen.upgradeEffect = effect.AddComponent<UpgradeEffect>();
    tw::GameObject& models = Node(stage, "Hero", {0.5f, 0.5f}, {380, 420}, {});
    // A hero model measures 420 x 460, so at 0.9 it takes 378 x 414 and fits the 380 x 420 stage.
    // Models placed under this node inherit the scale.
    models.transform().SetLocalScale({0.9f, 0.9f});
    screen.heroAvatarTf = models.transform();

    tw::Image& stats =
        MenuArt::Panel(right, "Stats", kPanelColor, {0.5f, 0.5f}, {440, 200}, {220, 100});
    MenuArt::StatRow(stats.gameObject(), "Attack", MenuArt::Sword(), FromHex(Palette::kHot), 420,
                     44, screen.attackFill, screen.attackText);
    MenuArt::StatRow(stats.gameObject(), "Health", MenuArt::Heart(), FromHex(Palette::kGreen), 420,
                     -44, screen.hpFill, screen.healthText);

    // What can be done with the hero: upgrade (owned), unlock (locked, level high enough), or
    // a message (top level, or level too low).
    tw::GameObject& upgrade = Node(right, "UpgradePanel", {0.5f, 0.5f}, {440, 280}, {220, -165});
    // Two buttons of 130 in a panel of 280 leave a gap of 20. Each is anchored to its own edge and
    // moved inwards by 65, half its height.
    UIButton& gold = MenuArt::Button(upgrade, "GoldUpgradeButton", "", FromHex(Palette::kGold),
                                     {0.5f, 1}, {440, 130}, {0, -65});
    tw::Text& goldCaption = Label(gold.gameObject(), "Caption", "UPGRADE LV2", 40, {0.5f, 0.5f},
                                  {400, 50}, {0, 28}, FromHex(Palette::kLightFaceInk));
    goldCaption.SetOutline(tw::Color::Clear(), 0);
    screen.upgradeText = goldCaption;
    MenuArt::Icon(gold.gameObject(), "Coin", GameIcons::GoldCoin(), {50, 50}, {-80, -28});
    tw::Text& goldPrice = Label(gold.gameObject(), "Price", "1000", 40, {0.5f, 0.5f}, {220, 50},
                                {50, -28}, FromHex(Palette::kLightFaceInk));
    goldPrice.SetOutline(tw::Color::Clear(), 0);
    // The text box starts at 50 - 220 / 2 = -60, right beside the coin centred at -80. Aligned
    // left, the price stays next to the coin however many digits it has.
    goldPrice.SetAlignment(tw::TextAnchor::MiddleLeft);
    screen.upgradePriceText = goldPrice;
    gold.onClick.AddListener(Call(screen, &HeroScreen::OnClickUpgradeHero));
    UIButton& video = MenuArt::Button(upgrade, "VideoUpgradeButton", "", kVideoPurple, {0.5f, 0},
                                      {440, 130}, {0, 65});
    MenuArt::Icon(video.gameObject(), "Video", GameIcons::Video(), {80, 80}, {-130, 0});
    tw::Text& videoPrice =
        Label(video.gameObject(), "Price", "0/5", 48, {0.5f, 0.5f}, {240, 60}, {50, 0});
    screen.upgradeVideoPriceText = videoPrice;
    video.onClick.AddListener(Call(screen, &HeroScreen::OnClickVideoUpgrade));
    upgrade.SetActive(false);
    // The field is named after the state of the hero, not the action: unlockStateBtn holds the
    // upgrade panel of an owned hero, while lockStateBtn below holds the panel with the unlock
    // button.
    screen.unlockStateBtn = upgrade;

    tw::GameObject& lock = Node(right, "UnlockPanel", {0.5f, 0.5f}, {440, 280}, {220, -165});
    UIButton& unlock = MenuArt::Button(lock, "UnlockButton", "", FromHex(Palette::kGo),
                                       {0.5f, 0.5f}, {440, 150}, {0, 40});
    Label(unlock.gameObject(), "Caption", "UNLOCK", 44, {0.5f, 0.5f}, {400, 56}, {0, 32});
    tw::Image& kind =
        MenuArt::Icon(unlock.gameObject(), "Kind", GameIcons::GoldCoin(), {54, 54}, {-80, -32});
    // The coin is only the starting sprite. The icon is kept in a field because the kind of price
    // differs from hero to hero.
    screen.lockPriceIcon = kind;
    tw::Text& lockPrice =
        Label(unlock.gameObject(), "Price", "0", 44, {0.5f, 0.5f}, {220, 56}, {50, -32});
    lockPrice.SetAlignment(tw::TextAnchor::MiddleLeft);
    screen.lockPriceText = lockPrice;
    unlock.onClick.AddListener(Call(screen, &HeroScreen::OnClickUnlockHero));
    screen.btnUnlock = unlock;
    lock.SetActive(false);
    screen.lockStateBtn = lock;

    tw::Text& message = Label(right, "Message", "", 40, {0.5f, 0.5f}, {440, 200}, {220, -165});
    message.SetWrap(true);
    message.gameObject().SetActive(false);
    screen.maxLevelText = message;

    // The x offset of -230 is that of the hero stage, which centres the button under the model.
    // Unlike the panels above, it is left active here.
    UIButton& tryOut = MenuArt::Button(right, "TryButton", "", kVideoPurple, {0.5f, 0},
                                       {300, MenuArt::kMinTouch}, {-230, 63});
    MenuArt::Icon(tryOut.gameObject(), "Video", GameIcons::Video(), {70, 70}, {-90, 0});
    Label(tryOut.gameObject(), "Caption", "TRY", 48, {0.5f, 0.5f}, {160, 60}, {40, 0});
    tryOut.onClick.AddListener(Call(screen, &HeroScreen::OnClickTryHero));
    screen.tryBtn = tryOut.gameObject();
}

}  // namespace

// The screen component has to exist before the rest, because the helpers below write into its
// fields and the click handlers refer to it. The backdrop is attached to the root before the safe
// area is made, so it lies behind the widgets and is not confined to the safe area.
void BuildHeroScreen(tw::GameObject& root) {
    HeroScreen& screen = root.AddComponent<HeroScreen>();
    screen.ID = ScreenManager::labels::HeroScreen;
    screen.spritesHolder = SpritesHolder::Create();
    TitleArt::Backdrop(root);
    tw::GameObject& safe = MenuArt::SafeArea(root);

    tw::GameObject& top = MenuArt::TopBar(safe, "HEROES", {500, 100}, {420, -70}, kButtonBlue,
                                          Call(screen, &HeroScreen::OnClickBack));
    // The x offset is -63 - 720 = -783 from the right corner, which keeps the right end of the bar
    // free.
    UIButton& shop = MenuArt::Button(top, "ShopButton", "", kButtonBlue, {1, 1},
                                     {MenuArt::kMinTouch, MenuArt::kMinTouch}, {-63 - 720, -70});
    MenuArt::Icon(shop.gameObject(), "Icon", MenuArt::ShopIcon(), {92, 92}, {});
    shop.onClick.AddListener(Call(screen, &HeroScreen::OnClickShop));

    HeroList(safe, screen);
    SelectedHero(safe, screen);
}

// The children are stacked from back to front: face, portrait, frame, then the lock's shade, the
// level or price mark, and the badge.
void BuildHeroSlot(tw::GameObject& root) {
    // The cast is unchecked, so the root must already carry a RectTransform.
    static_cast<tw::RectTransform&>(root.transform())
        .Place({0.5f, 0.5f}, {HeroSlot::kSelectedSize, HeroSlot::kSelectedSize});
    HeroSlot& slot = root.AddComponent<HeroSlot>();
    // Both fields hold sprites that HeroSlot swaps on the border. Their size and corners match, so
    // only the last argument, 12 against 6, sets the two states apart besides the frame's size.
    slot.selectedColor = tw::Shapes::RoundedFrame(96, 96, 28, 12);
    slot.deselectedColor = tw::Shapes::RoundedFrame(96, 96, 28, 6);

    tw::Image& face =
        MenuArt::Icon(root, "Face", tw::Shapes::RoundedBox(96, 96, 28),
                      {HeroSlot::kDeselectedSize - 8, HeroSlot::kDeselectedSize - 8}, {});
    face.SetColor(tw::Color::RGBA(60, 46, 130));
    // Slicing keeps the corners of the 96 x 96 sprite undistorted while its middle stretches to
    // 168. The border needs it even more, as its size changes with the selection.
    face.SetType(tw::Image::Type::Sliced);
    face.SetPreserveAspect(false);
    face.SetRaycastTarget(true);
    tw::Image& icon =
        MenuArt::Icon(root, "Icon", nullptr, {HeroSlot::kIconSize, HeroSlot::kIconSize}, {0, 6});
    slot.Icon = icon;
    tw::Image& border = MenuArt::Icon(root, "Border", slot.deselectedColor,
                                      {HeroSlot::kDeselectedSize, HeroSlot::kDeselectedSize}, {});
    border.SetColor(FromHex(Palette::kGold));
    border.SetType(tw::Image::Type::Sliced);
    border.SetPreserveAspect(false);
    slot.border = border;

    // The shade is 168 units, the same as the face (176 - 8), so it darkens exactly the face.
    // Change both together.
    tw::GameObject& lock = Node(root, "Lock", {0.5f, 0.5f}, {168, 168}, {});
    tw::Image& shade = lock.AddComponent<tw::Image>(tw::Color::RGBA(10, 6, 30, 150),
                                                    tw::Shapes::RoundedBox(96, 96, 28));
    shade.SetType(tw::Image::Type::Sliced);
    // Touches pass through to the face underneath, so a locked hero can be selected as well.
    shade.SetRaycastTarget(false);
    MenuArt::Icon(lock, "Padlock", MenuArt::Padlock(), {64, 64}, {0, 20});
    slot.lockObj = lock;

    tw::GameObject& level = Node(root, "LevelBadge", {0.5f, 0}, {120, 44}, {0, 22});
    tw::Image& levelBack =
        level.AddComponent<tw::Image>(FromHex(Palette::kInk), tw::Shapes::RoundedBox(48, 48, 18));
    levelBack.SetType(tw::Image::Type::Sliced);
    levelBack.SetRaycastTarget(false);
    slot.LevelText = Label(level, "Level", "1", 32, {0.5f, 0.5f}, {110, 40}, {});
    slot.levelObj = level;

    // The three price icons share one spot at the bottom edge, about where the level badge sits.
    // They are active until HeroSlot::Setup picks what is shown.
    slot.goldObj = MenuArt::Icon(root, "Gold", GameIcons::GoldCoin(), {56, 56}, {0, 26}, {0.5f, 0})
                       .gameObject();
    slot.gemObj =
        MenuArt::Icon(root, "Gem", GameIcons::Gem(), {56, 56}, {0, 26}, {0.5f, 0}).gameObject();
    slot.videoObj =
        MenuArt::Icon(root, "Video", GameIcons::Video(), {56, 56}, {0, 26}, {0.5f, 0}).gameObject();
    tw::Image& badge = MenuArt::Badge(root, "Notify");
    slot.notify = badge.gameObject();

    UIButton& button = root.AddComponent<UIButton>();
    button.SetTargetGraphic(&face);
    const tw::Ref<HeroSlot> self(slot);
    button.onClick.AddListener([self] {
        if (HeroSlot* s = self.Get()) {
            // The sound is optional: without an audio manager the tap still selects the hero.
            if (AudioManager* audio = AudioManager::InstanceIfExists())
                audio->PlaySelectHeroSound();
            s->OnSelected();
        }
    });
}

}  // namespace UI
