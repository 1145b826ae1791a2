/*
 * Builds the shop's two rows of cards in code and hands their parts to the ShopScreen component.
 * Card creates the shared look and fills the references of an item; the row functions then adapt
 * the card to how it is paid for, attach the handler with the row id, and store the item in the
 * screen's list. Amounts and most prices are left empty here, because ShopScreen::LoadDataShop
 * writes them from the data when the screen opens. Changing a row id here therefore changes both
 * what the card shows and what it buys.
 */
#include "game/ui/menus/ShopScreenLayout.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/art/TitleArt.h"
#include "game/ui/framework/UIButton.h"
#include "game/ui/menus/BalanceText.h"
#include "game/ui/menus/MenuArt.h"
#include "game/ui/menus/ShopScreen.h"

namespace UI {

namespace {

using MenuArt::Label;
using MenuArt::Node;
using Palette::FromHex;

const tw::Color kCard = tw::Color::RGBA(48, 36, 104, 240);
using MenuArt::kButtonBlue;
using MenuArt::kVideoPurple;
constexpr tw::Vec2 kCardSize{220, 250};
// Distance between card centres; with cards 220 wide it leaves a gap of 20.
constexpr float kPitch = 240;

// A button on the shop, reaching it through a handle.
std::function<void()> Call(ShopScreen& screen, void (ShopScreen::*handler)(int), int id) {
    // The handler runs only if the screen still exists when the tap comes; the id is fixed when
    // the card is built.
    const tw::Ref<ShopScreen> self(screen);
    return [self, handler, id] {
        if (ShopScreen* s = self.Get()) (s->*handler)(id);
    };
}

// Centres the cards around x = 0. Seven cards run from -720 to 720 with the fourth at 0; six run
// from -600 to 600 with none in the middle. The division must stay in floats, since for six cards
// an integer one would give 2 instead of 2.5 and shift the row by half a pitch.
float CardX(int index, int count) {
    return (index - (count - 1) / 2.f) * kPitch;
}

// A card that is one big button: icon, amount, and a price strip along its bottom.
UIButton& Card(tw::GameObject& row, const std::string& name, tw::Color strip, float x,
               tw::SpriteRef icon, tw::Ref<tw::Image>& iconRef, tw::Ref<tw::Text>& amount,
               tw::Ref<tw::Text>& price) {
    // The caption stays empty because the card carries its own labels. The three reference
    // parameters are outputs that the caller stores in its item.
    UIButton& card = MenuArt::Button(row, name, "", kCard, {0.5f, 0.5f}, kCardSize, {x, 0});
    tw::GameObject& g = card.gameObject();
    iconRef = MenuArt::Icon(g, "Icon", std::move(icon), {120, 120}, {0, 50});
    amount = Label(g, "Amount", "", 44, {0.5f, 0.5f}, {200, 50}, {0, -28});
    tw::Image& bar = MenuArt::Panel(g, "PriceStrip", strip, {0.5f, 0}, {200, 64}, {0, 42});
    price = Label(bar.gameObject(), "Price", "", 36, {0.5f, 0.5f}, {180, 50}, {});
    return card;
}

void GemRow(tw::GameObject& safe, ShopScreen& screen) {
    tw::GameObject& row = Node(safe, "Gems", {0.5f, 0.5f}, {1700, 260}, {0, 95});
    Label(row, "Header", "GEMS", 40, {0, 1}, {300, 50}, {150, 10}, FromHex(Palette::kHeroRing));
    // The free gift first, then gems for a video, then the packs.
    const int ids[] = {ShopScreen::kFreeGemId, 6, 1, 2, 3, 4, 5};
    // Seven cards span 6 * 240 + 220 = 1660 of the row's 1700, so one more would not fit at this
    // pitch.
    const int count = static_cast<int>(std::size(ids));
    for (int i = 0; i < count; ++i) {
        const int id = ids[i];
        ShopScreen::GemItem item;
        item.id = id;
        const bool free = id == ShopScreen::kFreeGemId;
        const bool video = id == 6;
        UIButton& card =
            Card(row, "Gem" + std::to_string(id),
                 free || video ? kVideoPurple : FromHex(Palette::kGo), CardX(i, count),
                 free ? MenuArt::GiftIcon() : GameIcons::Gem(), item.Icon, item.Value, item.Price);
        if (free || video) {
            tw::Text* price = item.Price.Get();
            // This text lasts only while the row has a video price in the data; otherwise
            // LoadDataShop overwrites it with the store price.
            price->SetText(free ? "FREE" : "WATCH");
            price->SetFontSize(30);
            // Card puts the price label inside the strip, so its parent is the place for the video
            // icon.
            tw::GameObject& strip = *price->gameObject().parent();
            tw::Image& play = MenuArt::Icon(strip, "Video", GameIcons::Video(), {46, 46}, {-70, 0});
            // Moved right to make room for the icon on the left.
            price->transform().SetLocalPosition({20, 0});
            card.onClick.AddListener(Call(screen, &ShopScreen::BuyVideoItem, id));
            // These three references are what OnUpdateFreeGemShopFuc switches as the cool-down
            // starts and ends, so they must be set for the free card alone.
            if (free) {
                screen.freeGemIcon = play.gameObject();
                screen.freeGemBtn = card;
                // Sits at the same spot as the gift icon, so the time is shown over it.
                tw::Text& time = Label(card.gameObject(), "Countdown", "00:00", 44, {0.5f, 0.5f},
                                       {200, 60}, {0, 50}, FromHex(Palette::kGold));
                // Hidden until an update reports that the cool-down is still running.
                time.gameObject().SetActive(false);
                screen.freeGemTimeText = time;
            }
        } else {
            card.onClick.AddListener(Call(screen, &ShopScreen::BuyGem, id));
        }
        // The list takes a copy, so the references must be filled before this point.
        screen.gemItems.push_back(item);
    }
}

void BoosterRow(tw::GameObject& safe, ShopScreen& screen) {
    tw::GameObject& row = Node(safe, "Boosters", {0.5f, 0.5f}, {1700, 260}, {0, -215});
    Label(row, "Header", "BOOSTERS", 40, {0, 1}, {300, 50}, {150, 10}, FromHex(Palette::kHeroRing));
    struct Offer {
        int id;
        bool video;
        tw::SpriteRef icon;
        const char* name;
    };
    // The same three boosters appear twice, first for gems and then for videos. Each offer has its
    // own row id, so the amounts can differ between the two.
    const Offer offers[] = {{7, false, GameIcons::BoosterHealth(), "HEAL"},
                            {8, false, GameIcons::BoosterPower(), "POWER"},
                            {10, false, GameIcons::BoosterWeapon(), "WEAPON"},
                            {11, true, GameIcons::BoosterHealth(), "HEAL"},
                            {12, true, GameIcons::BoosterPower(), "POWER"},
                            {13, true, GameIcons::BoosterWeapon(), "WEAPON"}};
    const int count = static_cast<int>(std::size(offers));
    for (int i = 0; i < count; ++i) {
        const Offer& offer = offers[i];
        ShopScreen::BoosterItem item;
        item.id = offer.id;
        UIButton& card = Card(row, "Booster" + std::to_string(offer.id),
                              offer.video ? kVideoPurple : kButtonBlue, CardX(i, count), offer.icon,
                              item.Icon, item.Count, item.Price);
        tw::Text& name = Label(card.gameObject(), "Name", offer.name, 28, {0.5f, 1}, {200, 36},
                               {0, -22}, FromHex(Palette::kGold));
        item.Name = name;
        // The icon shrinks from 120 to 96 and drops from 50 to 34 to leave room for the name above
        // it, which gem cards do not have.
        if (tw::Image* icon = item.Icon.Get()) {
            icon->transform().SetLocalPosition({0, 34});
            icon->rectTransform()->SetSize({96, 96});
        }
        tw::GameObject& strip = *item.Price->gameObject().parent();
        // LoadDataShop writes a gem price into this label for video offers too. Hiding the object,
        // rather than clearing its text, is what keeps that number off the card.
        if (offer.video) {
            // Paid by a video: the gem price stays hidden.
            item.Price->gameObject().SetActive(false);
            MenuArt::Icon(strip, "Video", GameIcons::Video(), {46, 46}, {-50, 0});
            Label(strip, "Watch", "FREE", 34, {0.5f, 0.5f}, {120, 50}, {30, 0});
            card.onClick.AddListener(Call(screen, &ShopScreen::BuyVideoItem, offer.id));
        } else {
            MenuArt::Icon(strip, "Gem", GameIcons::Gem(), {46, 46}, {-50, 0});
            item.Price->transform().SetLocalPosition({24, 0});
            card.onClick.AddListener(Call(screen, &ShopScreen::BuyBooster, offer.id));
        }
        screen.boosterItems.push_back(item);
    }
}

}  // namespace

void BuildShopScreen(tw::GameObject& root) {
    // The component comes first, because the rows below store references in it and bind their
    // buttons to it.
    ShopScreen& screen = root.AddComponent<ShopScreen>();
    screen.ID = ScreenManager::labels::ShopScreen;
    TitleArt::Backdrop(root);
    tw::GameObject& safe = MenuArt::SafeArea(root);

    const tw::Ref<ShopScreen> self(screen);
    MenuArt::TopBar(safe, "SHOP", {400, 100}, {380, -70}, kButtonBlue, [self] {
        if (ShopScreen* s = self.Get()) s->OnClickBack();
    });

    GemRow(safe, screen);
    BoosterRow(safe, screen);
}

}  // namespace UI
