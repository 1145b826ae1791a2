/*
 * Draws each hero as a tree of simple shapes hung on nested joints, so turning one joint carries
 * everything below it, down to the fist and the weapon. Registration only stores a builder for
 * each roster entry; the builder assembles the figure on the root it is given, connects the weapon
 * images to CharacterUI and starts the idle tweens. Siblings are drawn in order of creation, so
 * the sequence of the building steps decides what covers what.
 */
#include "game/ui/menus/HeroUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Tween.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/art/HeroRoster.h"
#include "game/data/HeroesHolder.h"
#include "game/ui/menus/CharacterUI.h"

namespace UI {

namespace {

// Added to the full width and length of a limb segment, so half of it, 5 units, shows as outline
// on each side.
constexpr float kInkWidth = 10;

// A joint is an empty 1 x 1 node that serves as a turning point. Its position and angle are
// relative to the parent joint.
tw::GameObject& Joint(tw::GameObject& parent, const std::string& name, tw::Vec2 at, float angle) {
    tw::GameObject& g = parent.CreateChild<tw::RectTransform>(name);
    tw::UiFactory::RectOf(g).Place({0.5f, 0.5f}, {1, 1}, at, {0.5f, 0.5f});
    g.transform().SetLocalRotation(angle);
    return g;
}

tw::Image& Piece(tw::GameObject& parent, const std::string& name, tw::SpriteRef sprite,
                 tw::Vec2 size, tw::Vec2 at, tw::Color color) {
    tw::GameObject& g = parent.CreateChild<tw::RectTransform>(name);
    tw::UiFactory::RectOf(g).Place({0.5f, 0.5f}, size, at, {0.5f, 0.5f});
    tw::Image& image = g.AddComponent<tw::Image>(color, std::move(sprite));
    // The model is decoration and must not catch touches meant for the controls around it.
    image.SetRaycastTarget(false);
    return image;
}

// A limb segment hanging down from its joint, ink outline under the colour.
void Bone(tw::GameObject& joint, const std::string& name, float width, float length,
          tw::Color tint) {
    const tw::Color ink = Palette::FromHex(Palette::kInk);
    const int w = static_cast<int>(width + kInkWidth);
    const int h = static_cast<int>(length + kInkWidth);
    // Shifting the piece down by half its length puts the segment's top at the joint, so it turns
    // about its end and not its middle. The ink piece is created first to lie underneath.
    Piece(joint, name + "Ink", tw::Shapes::Capsule(w, h), {width + kInkWidth, length + kInkWidth},
          {0, -length / 2}, ink);
    Piece(joint, name, tw::Shapes::Capsule(static_cast<int>(width), static_cast<int>(length)),
          {width, length}, {0, -length / 2}, tint);
}

// Upper and lower segment; returns the end joint (hand or foot).
tw::GameObject& Limb(tw::GameObject& body, const std::string& name, tw::Vec2 root, float upper,
                     float lower, float width, float length, tw::Color tint) {
    // Angles add up along the chain: the left arm's 30 and 95 turn its forearm by 125 in total.
    // The second joint sits at the end of the upper segment, and the lower one is slightly slimmer
    // and shorter, for an arm 27.6 x 74.1 after 30 x 78.
    tw::GameObject& top = Joint(body, name, root, upper);
    Bone(top, name + "Upper", width, length, tint);
    tw::GameObject& mid = Joint(top, name + "Joint", {0, -length}, lower);
    Bone(mid, name + "Lower", width * 0.92f, length * 0.95f, tint);
    return Joint(mid, name + "End", {0, -length * 0.95f}, 0);
}

// Endless gentle rotation about the current angle.
void Sway(tw::GameObject& joint, float by, float seconds) {
    tw::Tweens::RotateBy(joint.transform(), by, seconds)
        .SetEase(tw::Ease::InOutSine)
        .SetLoops(-1, tw::LoopType::Yoyo);
}

void BuildHero(tw::GameObject& root, const HeroRosterEntry& hero) {
    const tw::Color tint = Palette::FromHex(hero.tint);
    const tw::Color accent = Palette::FromHex(hero.accent);
    const tw::Color ink = Palette::FromHex(Palette::kInk);
    tw::UiFactory::RectOf(root).Place({0.5f, 0.5f}, {420, 460}, {}, {0.5f, 0.5f});

    // The shadow hangs on the root, not on the body, so it stays still while the body bobs.
    Piece(root, "Shadow", tw::Shapes::SoftCircle(128), {300, 60}, {0, -220},
          tw::Color::RGBA(0, 0, 0, 120));
    // Everything above the feet bobs; the feet stay planted.
    tw::GameObject& body = Joint(root, "Body", {0, -20}, 0);

    // Behind the torso: the far arm and the far leg.
    tw::GameObject& handL = Limb(body, "ArmL", {-6, 110}, 30, 95, 30, 78, tint);
    Limb(body, "LegL", {-8, -20}, -18, 14, 34, 92, tint);
    Piece(handL, "FistL", tw::Shapes::Circle(64), {44, 44}, {}, accent);

    // Torso and head.
    Piece(body, "TorsoInk", tw::Shapes::Capsule(56, 170), {56, 170}, {0, 45}, ink);
    Piece(body, "Torso", tw::Shapes::Capsule(44, 160), {44, 160}, {0, 45}, tint);
    tw::GameObject& head = Joint(body, "Head", {6, 178}, -6);
    Piece(head, "HeadInk", tw::Shapes::Circle(128), {118, 118}, {}, ink);
    Piece(head, "Face", tw::Shapes::Circle(128), {104, 104}, {}, tint);
    // Every kind of headgear other than None is drawn as the same band in the accent colour.
    if (hero.headgear != Headgear::None)
        Piece(head, "Headgear", tw::Shapes::Capsule(112, 26), {112, 24}, {0, 22}, accent);
    Piece(head, "Eye", tw::Shapes::Circle(32), {14, 18}, {24, 6}, ink);

    // In front: the near leg and the near arm, with the weapon hands.
    Limb(body, "LegR", {8, -20}, 22, -30, 34, 92, tint);
    tw::GameObject& handR = Limb(body, "ArmR", {6, 110}, 55, 100, 30, 78, tint);
    Piece(handR, "FistR", tw::Shapes::Circle(64), {46, 46}, {}, accent);

    // The weapons, grip in the fist, blade up and forward; CharacterUI fills or hides them.
    tw::Image& weaponL = Piece(handL, "WeaponL", nullptr, {170, 170}, {40, 40}, tw::Color::White());
    weaponL.transform().SetLocalRotation(-150);
    weaponL.gameObject().SetActive(false);
    tw::Image& weaponR = Piece(handR, "WeaponR", nullptr, {170, 170}, {40, 40}, tw::Color::White());
    // The weapon's angle offsets that of the arm: 55 + 100 - 155 = 0, so the right weapon keeps
    // the sprite's own direction relative to the body, and the left one is tilted by 30 + 95 - 150
    // = -25. A new arm pose needs new weapon angles.
    weaponR.transform().SetLocalRotation(-155);
    weaponR.gameObject().SetActive(false);
    // The fists are drawn over the grips.
    handL.transform().GetChild(0)->SetAsLastSibling();
    // Child 0 is the fist because it was created before the weapon. Anything added to a hand ahead
    // of the fist would be brought to the front in its place.
    handR.transform().GetChild(0)->SetAsLastSibling();

    CharacterUI& character = root.AddComponent<CharacterUI>();
    character.CharacterID = hero.id;
    character.weaponSpriteRight = weaponR;
    character.weaponSpriteLeft = weaponL;

    // Idle: breathe up and down, arms and head swaying out of step.
    tw::Tweens::LocalMoveY(body.transform(), 8, 0.9f)
        .SetRelative()
        .SetEase(tw::Ease::InOutSine)
        .SetLoops(-1, tw::LoopType::Yoyo);
    // Limb returned the hand, so the shoulder joint is looked up by its name; with a different
    // name the arm would simply stop swaying. The differing durations, 0.9, 1.1 and 1.3 seconds,
    // keep the parts from moving in unison.
    if (tw::Transform* arm = body.transform().Find("ArmR")) Sway(arm->gameObject(), -8, 0.9f);
    if (tw::Transform* arm = body.transform().Find("ArmL")) Sway(arm->gameObject(), 6, 1.1f);
    Sway(head, 5, 1.3f);
}

}  // namespace

void RegisterHeroUITemplates() {
    for (const HeroRosterEntry& hero : kHeroRoster) {
        // The lambda holds its own copy of the roster entry, so it does not depend on the loop
        // variable when it runs later.
        tw::Resources::Register(HeroesHolder::HeroUIPath(hero.id),
                                [hero](tw::GameObject& root) { BuildHero(root, hero); });
    }
}

}  // namespace UI
