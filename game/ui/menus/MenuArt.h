#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/art/Palette.h"

namespace tw {
class GameObject;
class Image;
class Text;
}  // namespace tw

namespace UI {
class UIButton;
}

// The pieces the menu screens are built from, in the game's palette. Sizes are UI units of the
// 1920 x 1080 reference canvas; every button is at least kMinTouch on each side, which stays
// above 48 dp on phones from 16:9 to 21:9.
namespace MenuArt {

// The menu screens' shared colours: panels, plain buttons and video buttons.
inline const tw::Color kPanelColor = Palette::FromHex(Palette::kPanel, 235 / 255.f);
inline const tw::Color kButtonBlue = tw::Color::RGBA(70, 92, 210);
inline const tw::Color kVideoPurple = tw::Color::RGBA(138, 63, 208);

inline constexpr float kMinTouch = 126;
// Margins that keep content clear of the corner radius and the camera cut-out of a landscape
// phone.
inline constexpr float kSafeSide = 64;
inline constexpr float kSafeEdge = 20;
// The banner ad runs along the bottom edge of the menus.
inline constexpr float kBannerHeight = 130;

tw::GameObject& Node(tw::GameObject& parent, const std::string& name, tw::Vec2 anchor,
                     tw::Vec2 size, tw::Vec2 position);
// A full-screen child inset by the safe margins, and at the bottom by the banner.
tw::GameObject& SafeArea(tw::GameObject& root);
tw::Image& Icon(tw::GameObject& parent, const std::string& name, tw::SpriteRef sprite,
                tw::Vec2 size, tw::Vec2 position, tw::Vec2 anchor = {0.5f, 0.5f});
tw::Text& Label(tw::GameObject& parent, const std::string& name, const std::string& text,
                float fontSize, tw::Vec2 anchor, tw::Vec2 size, tw::Vec2 position,
                tw::Color color = tw::Color::White());
// A rounded, ink-edged panel.
tw::Image& Panel(tw::GameObject& parent, const std::string& name, tw::Color color, tw::Vec2 anchor,
                 tw::Vec2 size, tw::Vec2 position);
// A game button (UIButton) with a rounded face; its caption, if any, is the child "Text".
UI::UIButton& Button(tw::GameObject& parent, const std::string& name, const std::string& caption,
                     tw::Color color, tw::Vec2 anchor, tw::Vec2 size, tw::Vec2 position);
// A square button with a big icon and a small caption under it.
UI::UIButton& IconButton(tw::GameObject& parent, const std::string& name,
                         const std::string& caption, tw::SpriteRef icon, tw::Color color,
                         tw::Vec2 anchor, tw::Vec2 position);
// A horizontal bar: dark track and a filled image "Fill" (returned).
tw::Image& Bar(tw::GameObject& parent, const std::string& name, tw::Color color, tw::Vec2 anchor,
               tw::Vec2 size, tw::Vec2 position);
// An icon and a balance (a BalanceText of `type`) on a dark pill, placed from the top-left.
tw::GameObject& BalancePill(tw::GameObject& parent, const std::string& name, tw::SpriteRef icon,
                            int type, tw::Vec2 position, tw::Vec2 anchor = {0, 1});
// The top bar ("TopBar") of a screen under the main menu: the back button, the title from the
// top-left (`titleSize` at `titlePos`) and the gold and gem balances at the top-right.
tw::GameObject& TopBar(tw::GameObject& safe, const std::string& title, tw::Vec2 titleSize,
                       tw::Vec2 titlePos, tw::Color backColor, std::function<void()> onBack);
// A stat row `width` wide: icon, bar, number; hands back the bar's fill and the number.
void StatRow(tw::GameObject& panel, const std::string& name, tw::SpriteRef icon, tw::Color color,
             float width, float y, tw::Ref<tw::Image>& fill, tw::Ref<tw::Text>& value);
// A red dot in the top-right corner of a button: a notification badge.
tw::Image& Badge(tw::GameObject& button, const std::string& name = "Badge");

// The icons drawn only for the menus.
tw::SpriteRef BadgeDot();
tw::SpriteRef Gear();
tw::SpriteRef HeroesIcon();
tw::SpriteRef ShopIcon();
tw::SpriteRef Padlock();
tw::SpriteRef GiftIcon();
tw::SpriteRef BackArrow();
tw::SpriteRef Sword();
tw::SpriteRef Heart();

}  // namespace MenuArt
