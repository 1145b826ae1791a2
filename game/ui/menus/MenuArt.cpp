/*
 * Supplies the widgets and painted icons that menu screens are assembled from. The builders stack
 * on one another: Node() creates a placed object, Icon(), Label(), Panel() and Bar() put graphics
 * on it, and Button(), BalancePill(), TopBar() and StatRow() combine those. New objects are
 * created as children of the parent passed in, and the returned reference lets the caller adjust
 * the result. The icon functions paint with code through Painted(), which caches the sprite, so
 * calling them repeatedly does not repaint.
 */
#include "game/ui/menus/MenuArt.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/IconPainter.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/ui/framework/UIButton.h"
#include "game/ui/menus/BalanceText.h"

namespace MenuArt {

namespace {

tw::Color Ink() {
    return Palette::FromHex(Palette::kInk);
}

// Painted once per run and kept by the atlas under `key`, like the game's other icons.
template <class Paint>
tw::SpriteRef Painted(const std::string& key, Paint paint) {
    // The key alone decides which sprite comes back: a second icon under a used name would get the
    // first one's picture and its painter would not run.
    return tw::SpriteAtlas::Shared().GetOrCreate("MenuArt/" + key, [&paint] {
        tw::IconPainter p(GameIcons::kIconSize, GameIcons::kIconSize);
        paint(p);
        return p.ToSprite();
    });
}

}  // namespace

// The anchor is a single point of the parent and the pivot is the centre, so a position says where
// the middle of the object lies. A button 170 units wide at x = 85 from the left edge spans 0 to
// 170.
tw::GameObject& Node(tw::GameObject& parent, const std::string& name, tw::Vec2 anchor,
                     tw::Vec2 size, tw::Vec2 position) {
    tw::GameObject& g = parent.CreateChild<tw::RectTransform>(name);
    tw::UiFactory::RectOf(g).Place(anchor, size, position, {0.5f, 0.5f});
    return g;
}

// Stretches over the whole root except for fixed margins, one of which is the banner's height.
// Widgets placed under this node keep clear of the banner whatever the screen size.
tw::GameObject& SafeArea(tw::GameObject& root) {
    tw::GameObject& g = root.CreateChild<tw::RectTransform>("SafeArea");
    tw::UiFactory::RectOf(g).Stretch(kSafeSide, kBannerHeight, kSafeSide, kSafeEdge);
    return g;
}

tw::Image& Icon(tw::GameObject& parent, const std::string& name, tw::SpriteRef sprite,
                tw::Vec2 size, tw::Vec2 position, tw::Vec2 anchor) {
    tw::GameObject& g = Node(parent, name, anchor, size, position);
    // A white tint leaves the sprite's painted colours unchanged, and callers can still tint plain
    // shapes with SetColor().
    tw::Image& image = g.AddComponent<tw::Image>(tw::Color::White(), std::move(sprite));
    image.SetPreserveAspect(true);
    // Icons mostly sit on buttons; ignoring raycasts lets a tap reach the button underneath.
    image.SetRaycastTarget(false);
    return image;
}

tw::Text& Label(tw::GameObject& parent, const std::string& name, const std::string& text,
                float fontSize, tw::Vec2 anchor, tw::Vec2 size, tw::Vec2 position,
                tw::Color color) {
    tw::GameObject& g = Node(parent, name, anchor, size, position);
    tw::Text& label = g.AddComponent<tw::Text>(text, fontSize, color);
    label.SetBold(true);
    // Markup is interpreted in label texts, so strings containing tags are not shown literally.
    label.SetRichText(true);
    // The outline grows with the font at 8 percent of its size but never falls below 2 units: size
    // 50 gets 4, and size 20 gets 2 instead of 1.6.
    label.SetOutline(Ink(), std::max(2.f, fontSize * 0.08f));
    label.SetRaycastTarget(false);
    return label;
}

// Nests two rounded boxes: the outer one in ink, and a coloured face inset by 6 units that leaves
// the ink visible as a border. It returns the outer image, so calling SetColor() on the result
// recolours the border and not the face.
tw::Image& Panel(tw::GameObject& parent, const std::string& name, tw::Color color, tw::Vec2 anchor,
                 tw::Vec2 size, tw::Vec2 position) {
    tw::GameObject& g = Node(parent, name, anchor, size, position);
    tw::Image& edge = g.AddComponent<tw::Image>(Ink(), tw::Shapes::RoundedBox(72, 72, 30));
    // Slicing keeps the rounded corners at their own size while the box stretches.
    edge.SetType(tw::Image::Type::Sliced);
    tw::GameObject& face = g.CreateChild<tw::RectTransform>("Face");
    tw::UiFactory::RectOf(face).Stretch(6, 6, 6, 6);
    tw::Image& fill = face.AddComponent<tw::Image>(color, tw::Shapes::RoundedBox(64, 64, 26));
    fill.SetType(tw::Image::Type::Sliced);
    // Taps are left to the outer box, which Button() uses as its target graphic.
    fill.SetRaycastTarget(false);
    return edge;
}

UI::UIButton& Button(tw::GameObject& parent, const std::string& name, const std::string& caption,
                     tw::Color color, tw::Vec2 anchor, tw::Vec2 size, tw::Vec2 position) {
    tw::Image& edge = Panel(parent, name, color, anchor, size, position);
    tw::GameObject& g = edge.gameObject();
    // A lighter top half reads as a raised face.
    tw::GameObject& shine = g.CreateChild<tw::RectTransform>("Shine");
    // The shine is anchored to the upper half of the button, 14 units in from the sides and 12
    // from the top. On a button 160 units high it is 80 - 12 = 68 high.
    tw::UiFactory::RectOf(shine).SetAnchors({0, 0.5f}, {1, 1});
    tw::UiFactory::RectOf(shine).SetOffsetMin({14, 0});
    tw::UiFactory::RectOf(shine).SetOffsetMax({-14, -12});
    tw::Image& light = shine.AddComponent<tw::Image>(tw::Color::RGBA(255, 255, 255, 24),
                                                     tw::Shapes::RoundedBox(48, 48, 20));
    light.SetType(tw::Image::Type::Sliced);
    light.SetRaycastTarget(false);
    if (!caption.empty()) {
        // The text takes 36 percent of the button's height, at most 64: a height of 140 gives
        // 50.4, and the cap applies from about 178. Other code finds this child by the name
        // "Text", and it exists only when the caption is not empty.
        tw::Text& text = Label(g, "Text", caption, std::min(size.y * 0.36f, 64.f), {0.5f, 0.5f},
                               size - tw::Vec2{24, 12}, {});
        // Margins of 12 and 6 describe the same rectangle as the size given above, but now the
        // label follows the button if that is resized.
        tw::UiFactory::RectOf(text.gameObject()).Stretch(12, 6, 12, 6);
    }
    UI::UIButton& button = g.AddComponent<UI::UIButton>();
    button.SetTargetGraphic(&edge);
    return button;
}

UI::UIButton& IconButton(tw::GameObject& parent, const std::string& name,
                         const std::string& caption, tw::SpriteRef icon, tw::Color color,
                         tw::Vec2 anchor, tw::Vec2 position) {
    const tw::Vec2 size{170, 170};
    UI::UIButton& button = Button(parent, name, "", color, anchor, size, position);
    tw::GameObject& g = button.gameObject();
    // The icon is raised by 18 to make room for the caption. Measured from the bottom of the
    // 170-unit button it covers 48 to 158 and the caption 4 to 48, so the two just meet.
    Icon(g, "Icon", std::move(icon), {110, 110}, {0, 18});
    if (!caption.empty()) Label(g, "Caption", caption, 30, {0.5f, 0}, {180, 44}, {0, 26});
    return button;
}

// Draws a bar as an ink track with a coloured fill inset by 5 units. It returns the fill, not the
// track, since the fill amount is what callers change.
tw::Image& Bar(tw::GameObject& parent, const std::string& name, tw::Color color, tw::Vec2 anchor,
               tw::Vec2 size, tw::Vec2 position) {
    tw::GameObject& g = Node(parent, name, anchor, size, position);
    // The corner radius follows the height at 45 percent, so a bar 40 units high gets 18 and looks
    // almost fully rounded at the ends.
    tw::Image& track =
        g.AddComponent<tw::Image>(Ink(), tw::Shapes::RoundedBox(40, 40, size.y * 0.45f));
    track.SetType(tw::Image::Type::Sliced);
    track.SetRaycastTarget(false);
    tw::GameObject& fillObject = g.CreateChild<tw::RectTransform>("Fill");
    tw::UiFactory::RectOf(fillObject).Stretch(5, 5, 5, 5);
    tw::Image& fill = fillObject.AddComponent<tw::Image>(color, tw::Shapes::RoundedBox(40, 40, 14));
    fill.MakeHorizontalFill();
    fill.SetRaycastTarget(false);
    return fill;
}

tw::GameObject& BalancePill(tw::GameObject& parent, const std::string& name, tw::SpriteRef icon,
                            int type, tw::Vec2 position, tw::Vec2 anchor) {
    tw::Image& pill =
        Panel(parent, name, tw::Color::RGBA(20, 12, 50, 230), anchor, {320, kMinTouch}, position);
    tw::GameObject& g = pill.gameObject();
    Icon(g, "Icon", std::move(icon), {96, 96}, {58, 0}, {0, 0.5f});
    tw::Text& value = Label(g, "Value", "0", 52, {0.5f, 0.5f}, {200, 80}, {44, 0});
    value.SetAlignment(tw::TextAnchor::MiddleLeft);
    // The balance type arrives as a plain int and is cast back without a check, so callers must
    // pass the value of a BalanceType.
    value.gameObject().AddComponent<UI::BalanceText>().type = static_cast<UI::BalanceType>(type);
    return g;
}

// Builds the strip with the back button, title and both balances, and returns it so that a screen
// can add more to it.
tw::GameObject& TopBar(tw::GameObject& safe, const std::string& title, tw::Vec2 titleSize,
                       tw::Vec2 titlePos, tw::Color backColor, std::function<void()> onBack) {
    tw::GameObject& top = Node(safe, "TopBar", {0.5f, 1}, {1, 140}, {0, -70});
    // Replaces the point anchor set by Node() with the full top edge; a width delta of 0 then
    // means as wide as the parent.
    tw::UiFactory::RectOf(top).SetAnchors({0, 1}, {1, 1});
    tw::UiFactory::RectOf(top).SetSizeDelta({0, 140});
    UI::UIButton& back =
        Button(top, "BackButton", "", backColor, {0, 1}, {kMinTouch, kMinTouch}, {63, -70});
    Icon(back.gameObject(), "Icon", BackArrow(), {84, 84}, {});
    back.onClick.AddListener(std::move(onBack));
    tw::Text& caption = Label(top, "Title", title, 72, {0, 1}, titleSize, titlePos,
                              Palette::FromHex(Palette::kGold));
    caption.SetShadow(Palette::FromHex(Palette::kHot), {3, -5});
    // These pills hang from the right corner. With a width of 320, the gem pill ends 40 units from
    // the edge, and the gold pill sits 20 units to its left.
    BalancePill(top, "Gold", GameIcons::GoldCoin(), static_cast<int>(UI::BalanceType::GOLD),
                {-540, -70}, {1, 1});
    BalancePill(top, "Gem", GameIcons::Gem(), static_cast<int>(UI::BalanceType::GEM), {-200, -70},
                {1, 1});
    return top;
}

// Lays out an icon, a bar and a number in one row and hands the last two back through the
// reference parameters, replacing whatever the handles held.
void StatRow(tw::GameObject& panel, const std::string& name, tw::SpriteRef icon, tw::Color color,
             float width, float y, tw::Ref<tw::Image>& fill, tw::Ref<tw::Text>& value) {
    tw::GameObject& row = Node(panel, name, {0.5f, 0.5f}, {width, 80}, {0, y});
    Icon(row, "Icon", std::move(icon), {76, 76}, {40, 0}, {0, 0.5f});
    // The 240 units taken off the width are shared by the icon, 80 on the left, and the number,
    // 160 on the right. For a width of 520 the bar is 280 long, its centre is at 80 + 140 = 220,
    // and it covers 80 to 360.
    fill = Bar(row, "Bar", color, {0, 0.5f}, {width - 240, 40}, {80 + (width - 240) / 2, 0});
    tw::Text& number = Label(row, "Value", "0", 44, {1, 0.5f}, {120, 60}, {-62, 0});
    number.SetAlignment(tw::TextAnchor::MiddleRight);
    value = number;
}

tw::SpriteRef BadgeDot() {
    return Painted("BadgeDot", [](tw::IconPainter& p) {
        // Later shapes cover earlier ones: the ink disc shows as a 10-unit rim around the coloured
        // one, and the white stroke and dot form an exclamation mark. In the painter y grows
        // downwards, unlike in the layout positions, so the dot at 94 lies below the stroke.
        p.FillCircle({64, 64}, 60, Ink());
        p.FillCircle({64, 64}, 50, Palette::FromHex(Palette::kEnemyRing));
        p.Line({64, 36}, {64, 74}, 16, tw::Color::White());
        p.FillCircle({64, 94}, 9, tw::Color::White());
    });
}

tw::Image& Badge(tw::GameObject& button, const std::string& name) {
    tw::GameObject& g = button.CreateChild<tw::RectTransform>(name);
    // The centre lies 6 units inside the top-right corner, so the 50-unit badge sticks out 19
    // units beyond the button on both sides.
    tw::UiFactory::RectOf(g).Place({1, 1}, {50, 50}, {-6, -6}, {0.5f, 0.5f});
    tw::Image& dot = g.AddComponent<tw::Image>(tw::Color::White(), BadgeDot());
    dot.SetRaycastTarget(false);
    return dot;
}

tw::SpriteRef Gear() {
    return Painted("Gear", [](tw::IconPainter& p) {
        const tw::Vec2 c{64, 64};
        const tw::Color fill = tw::Color::RGBA(220, 222, 240);
        // Eight teeth stand 45 degrees apart. Drawing each at width 26 in ink and then 16 in the
        // fill colour leaves a 5-unit outline along its sides.
        for (int i = 0; i < 8; ++i) {
            const float a = i * 45 * tw::Mathf::Deg2Rad;
            const tw::Vec2 d{std::cos(a), std::sin(a)};
            p.Line(c + d * 30, c + d * 50, 26, Ink());
            p.Line(c + d * 30, c + d * 47, 16, fill);
        }
        // The body is painted after the teeth to cover their inner ends, which start at radius 30.
        // The last ink disc reads as the hole in the middle.
        p.FillCircle(c, 40, Ink());
        p.FillCircle(c, 33, fill);
        p.FillCircle(c, 15, Ink());
    });
}

tw::SpriteRef HeroesIcon() {
    return Painted("HeroesIcon", [](tw::IconPainter& p) {
        const tw::Color a = Palette::FromHex(Palette::kHeroRing);
        const tw::Color b = Palette::FromHex(Palette::kHot);
        // Draws one stick figure around `at`, with its offsets and line widths multiplied by `s`.
        // Head and trunk get an ink underlay; arms and legs are drawn in colour only.
        auto figure = [&](tw::Vec2 at, float s, tw::Color c) {
            p.FillCircle(at + tw::Vec2{0, -34} * s, 16 * s, Ink());
            p.FillCircle(at + tw::Vec2{0, -34} * s, 11 * s, c);
            p.Line(at + tw::Vec2{0, -18} * s, at + tw::Vec2{0, 14} * s, 14 * s, Ink());
            p.Line(at + tw::Vec2{0, -18} * s, at + tw::Vec2{0, 14} * s, 7 * s, c);
            p.Line(at + tw::Vec2{-18, -4} * s, at + tw::Vec2{18, -4} * s, 7 * s, c);
            p.Line(at + tw::Vec2{0, 14} * s, at + tw::Vec2{-14, 40} * s, 7 * s, c);
            p.Line(at + tw::Vec2{0, 14} * s, at + tw::Vec2{14, 40} * s, 7 * s, c);
        };
        figure({40, 66}, 1.0f, b);
        // Painted second and 15 percent larger, so this figure stands in front of the other.
        figure({82, 62}, 1.15f, a);
    });
}

tw::SpriteRef Padlock() {
    return Painted("Padlock", [](tw::IconPainter& p) {
        const tw::Color bag = Palette::FromHex(Palette::kGold);
        // The shackle is a full ring reaching below y = 66. The body starts at y = 46 and is
        // painted over it, so only the upper arc remains visible.
        p.StrokeCircle({64, 44}, 22, 12, Ink());
        p.StrokeCircle({64, 44}, 22, 5, bag);
        p.FillRoundedRect({22, 46, 84, 68}, 16, Ink());
        p.FillRoundedRect({28, 52, 72, 56}, 12, bag);
        p.FillCircle({64, 80}, 13, Palette::FromHex(Palette::kHot));
    });
}

tw::SpriteRef ShopIcon() {
    return Painted("ShopIcon", [](tw::IconPainter& p) {
        const tw::Color cart = Palette::FromHex(Palette::kHeroRing);
        // The same four points serve for the fill and for the closed outline. The handle's line
        // ends at {42, 84}, the basket's lower left corner, so the two parts join there.
        const std::vector<tw::Vec2> basket{{30, 40}, {112, 40}, {100, 84}, {42, 84}};
        p.StrokePolyline({{8, 26}, {26, 26}, {42, 84}}, 16, Ink());
        p.StrokePolyline({{8, 26}, {26, 26}, {42, 84}}, 7, tw::Color::White());
        p.FillPolygon(basket, cart);
        p.StrokePolyline(basket, 8, Ink(), true);
        p.FillCircle({50, 104}, 12, Ink());
        p.FillCircle({94, 104}, 12, Ink());
        p.FillCircle({50, 104}, 6, tw::Color::White());
        p.FillCircle({94, 104}, 6, tw::Color::White());
    });
}

tw::SpriteRef GiftIcon() {
    return Painted("GiftIcon", [](tw::IconPainter& p) {
        const tw::Color box = Palette::FromHex(Palette::kHot);
        const tw::Color ribbon = Palette::FromHex(Palette::kGold);
        p.FillRoundedRect({18, 44, 92, 68}, 12, Ink());
        p.FillRoundedRect({24, 50, 80, 56}, 8, box);
        // The upright ribbon spans x = 56 to 72 and is centred on 64; the two bows at 48 and 80
        // sit evenly on either side of it.
        p.FillRect({56, 48, 16, 62}, ribbon);
        p.FillRect({22, 58, 84, 12}, ribbon);
        p.FillEllipse({48, 36}, {18, 12}, ribbon);
        p.FillEllipse({80, 36}, {18, 12}, ribbon);
    });
}

tw::SpriteRef BackArrow() {
    return Painted("BackArrow", [](tw::IconPainter& p) {
        // Seven points run from the tip at the left around the head and shaft. They mirror about y
        // = 64, so a point moved on one side needs its partner moved too.
        const std::vector<tw::Vec2> arrow{{20, 64},  {64, 22}, {64, 46}, {108, 46},
                                          {108, 82}, {64, 82}, {64, 106}};
        p.FillPolygon(arrow, tw::Color::White());
        p.StrokePolyline(arrow, 8, Ink(), true);
    });
}

tw::SpriteRef Sword() {
    return Painted("Sword", [](tw::IconPainter& p) {
        // The blade is an ink stroke with a narrower light one on top. The guard follows, so it
        // crosses over the blade at a right angle.
        p.Line({30, 98}, {100, 28}, 22, Ink());
        p.Line({34, 94}, {98, 30}, 12, tw::Color::RGBA(225, 230, 245));
        p.Line({26, 76}, {52, 102}, 18, Ink());
        p.Line({28, 78}, {50, 100}, 9, Palette::FromHex(Palette::kGold));
    });
}

// Samples a closed heart curve at 64 points and paints it as a polygon with an ink outline.
tw::SpriteRef Heart() {
    return Painted("Heart", [](tw::IconPainter& p) {
        std::vector<tw::Vec2> pts;
        // The loop stops before a full turn, since that point would repeat the first; the closing
        // flag of the outline joins the ends.
        for (int i = 0; i < 64; ++i) {
            const float t = i / 64.f * 2 * 3.14159265f;
            const float x = 16 * std::pow(std::sin(t), 3.f);
            const float y =
                13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            // The curve is scaled by 3.2 and y is flipped because the painter counts downwards. At
            // t = 0 the curve's y is 5, which puts the notch at {64, 44}; at half a turn it is
            // -17, which puts the lower tip at about {64, 114}.
            pts.push_back({64 + x * 3.2f, 60 - y * 3.2f});
        }
        p.FillPolygon(pts, Palette::FromHex(Palette::kEnemyRing));
        p.StrokePolyline(pts, 8, Ink(), true);
    });
}

}  // namespace MenuArt
