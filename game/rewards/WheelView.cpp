/*
 * Builds the node tree of a wheel and wires it into the SpinEngine component that runs it. Each
 * slot becomes an ItemNewSpin that holds references to its own images and text, and is appended to
 * the wheel's itemList in clockwise order. Siblings are created from back to front, so the order
 * of the Create calls decides what covers what. Prizes are not set here: icons start without a
 * picture and values as "+0".
 */
#include "game/rewards/WheelView.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"

namespace WheelView {

namespace {

constexpr float kSlotSize = 150;
// Leaves room for the lights, which reach 10 beyond their slot: 225 + 75 + 10 = 310, exactly the
// wheel's radius. Neighbouring slot centres are about 172 apart, so two lights, each 170 wide,
// just miss each other. Changing the slot size, the radius or kSlots means checking both sums.
constexpr float kRingRadius = 225;

tw::RectTransform& Rect(tw::GameObject& g) {
    return tw::UiFactory::RectOf(g);
}

}  // namespace

SpinEngine& Build(tw::GameObject& parent, SpinEngine::Type type, tw::Vec2 position) {
    const bool lucky = type == SpinEngine::Type::Lucky;
    tw::GameObject& root = tw::UiFactory::CreateNode(parent, lucky ? "LuckyWheel" : "SpecialWheel");
    Rect(root).Place({0.5f, 0.5f}, {kDiameter, kDiameter}, position);

    const uint32_t rim = lucky ? Palette::kGold : Palette::kHot;
    // A corner radius of half the side makes the panel a disc; the slot layers below do the same.
    tw::Image& rimImage =
        tw::UiFactory::CreatePanel(root, "Rim", Palette::FromHex(rim), kDiameter / 2);
    Rect(rimImage.gameObject()).Stretch();
    tw::Image& board =
        tw::UiFactory::CreatePanel(root, "Board", Palette::FromHex(Palette::kDusk), kDiameter / 2);
    // The inset of 16 on each side leaves the rim visible as a ring around the board.
    Rect(board.gameObject()).Stretch(16, 16, 16, 16);

    SpinEngine& wheel = root.AddComponent<SpinEngine>();
    wheel.spinType = type;
    wheel.spritesHolder = SpritesHolder::Create();

    for (int i = 0; i < kSlots; ++i) {
        // Clockwise from the top.
        const float a = static_cast<float>(i) * 6.2831853f / kSlots;
        // Sine goes to x and cosine to y, so slot 0 is at (0, 225), the top, and slot 2 at (225,
        // 0), the right.
        const tw::Vec2 at{kRingRadius * std::sin(a), kRingRadius * std::cos(a)};
        tw::GameObject& slot = tw::UiFactory::CreateNode(root, "Slot" + std::to_string(i));
        Rect(slot).Place({0.5f, 0.5f}, {kSlotSize, kSlotSize}, at);

        tw::Image& light =
            tw::UiFactory::CreatePanel(slot, "Light", Palette::FromHex(0xFFF6B0), kSlotSize / 2);
        // Negative insets make the light larger than the slot. As the face is drawn over it, only
        // a band 10 wide shows around the edge when it is lit.
        Rect(light.gameObject()).Stretch(-10, -10, -10, -10);
        light.gameObject().SetActive(false);
        tw::Image& face = tw::UiFactory::CreatePanel(
            slot, "Face", Palette::FromHex(Palette::kNight), kSlotSize / 2);
        Rect(face.gameObject()).Stretch();
        tw::Image& highlight = tw::UiFactory::CreatePanel(
            slot, "HighLight", Palette::FromHex(Palette::kGreen, 0.6f), kSlotSize / 2);
        Rect(highlight.gameObject()).Stretch(4, 4, 4, 4);
        highlight.gameObject().SetActive(false);

        tw::Image& icon = tw::UiFactory::CreateImage(slot, "Icon", tw::Color::White());
        // Raised by 18 to leave the lower part of the slot to the value text.
        Rect(icon.gameObject()).Place({0.5f, 0.5f}, {80, 80}, {0, 18});
        icon.SetPreserveAspect(true);
        tw::Text& value = tw::UiFactory::CreateText(slot, "Value", "+0", 28);
        // One line that shrinks to fit: a hero prize's "+1500 GOLD" wrapped up over its portrait.
        value.SetWrap(false);
        value.SetBestFit(true, 20, 28);
        Rect(value.gameObject()).Place({0.5f, 0.f}, {kSlotSize - 12, 44}, {0, 26});

        // Created last in the slot so that it dims the icon and value beneath it. The "TAKEN" text
        // is its child, so switching the lock object shows or hides both.
        tw::Image& lock = tw::UiFactory::CreatePanel(
            slot, "Lock", Palette::FromHex(Palette::kInk, 0.75f), kSlotSize / 2);
        Rect(lock.gameObject()).Stretch();
        tw::Text& taken = tw::UiFactory::CreateText(lock.gameObject(), "Taken", "TAKEN", 30,
                                                    Palette::FromHex(Palette::kEnemyRing));
        Rect(taken.gameObject()).Stretch();
        lock.gameObject().SetActive(false);

        ItemNewSpin& item = slot.AddComponent<ItemNewSpin>();
        item.imgIcon = icon;
        item.txtValue = value;
        item.objLight = light.gameObject();
        item.objLock = lock.gameObject();
        item.objHighLight = highlight.gameObject();
        item.thresholdSize = {90, 80};
        // The position in itemList equals the slot's number around the ring, so a light stepping
        // through the list moves clockwise.
        wheel.itemList.emplace_back(item);
    }
    // The wheel reads its slots when it first shows, at the end of a match: room made now.
    wheel.rdList.reserve(kSlots);
    wheel.datas.reserve(kSlots);

    tw::Text& title = tw::UiFactory::CreateText(
        root, "Title", lucky ? "LUCKY\nSPIN" : "SPECIAL\nSPIN", 50, Palette::FromHex(rim));
    Rect(title.gameObject()).Place({0.5f, 0.5f}, {260, 120}, {0, 20});
    if (!lucky) {
        // A light ticket under the countdown: its time is set in green, which reads on white
        // and on nothing darker. Drawn first on the same object, so it shows and hides with it.
        tw::GameObject& ticket = tw::UiFactory::CreateNode(root, "ResetTimer");
        tw::Image& face =
            ticket.AddComponent<tw::Image>(tw::Color::White(), tw::Shapes::RoundedBox(48, 48, 16));
        face.SetType(tw::Image::Type::Sliced);
        // Keeps the ticket from catching taps meant for what lies under it.
        face.SetRaycastTarget(false);
        tw::Text& timer = ticket.AddComponent<tw::Text>("", 28, Palette::FromHex(Palette::kInk));
        timer.SetBold(true);
        timer.SetRichText(true);
        Rect(timer.gameObject()).Place({0.5f, 0.5f}, {260, 80}, {0, -70});
        timer.gameObject().SetActive(false);
        // Set for the special wheel only; code that uses specialTimer must allow for a lucky wheel
        // without one.
        wheel.specialTimer = timer;
    }
    return wheel;
}

}  // namespace WheelView
