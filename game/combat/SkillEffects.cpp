/*
 * Builds the three skill effects in code and hooks them to a new SkillManager. AddTo is the entry:
 * it adds the manager, takes a ParticleSettings from one recipe function per skill and passes it
 * to Effect, which hangs a silent particle system on the player's root. The manager then starts
 * and stops them through its SkillDetail members.
 */
#include "game/combat/SkillEffects.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/combat/EffectTemplates.h"
#include "game/combat/SkillManager.h"

namespace SkillEffects {
namespace {

using tw::Color;
using tw::ParticleSettings;
using tw::Vec2;

// Around the torso, a little above the root (the hip).
constexpr Vec2 kAuraCentre{0, 0.7f};

Color Hex(uint32_t rgb, float a = 1) {
    return Palette::FromHex(rgb, a);
}

tw::SpriteRef Plus() {
    // Twelve corners walk round a plus whose arms are 20 wide on a 64 square: 22 + 20 + 22 = 64,
    // so it is centred.
    const std::vector<Vec2> cross = {{22, 0},  {42, 0},  {42, 22}, {64, 22}, {64, 42}, {42, 42},
                                     {42, 64}, {22, 64}, {22, 42}, {0, 42},  {0, 22},  {22, 22}};
    return tw::Shapes::Polygon("SkillPlus", 64, 64, cross);
}

tw::Ref<tw::ParticleSystem> Effect(tw::GameObject& root, const char* name, ParticleSettings s,
                                   int order) {
    // Set before the component is added, or the effect could show at spawn, before a skill is
    // used.
    s.playOnAwake = false;
    tw::GameObject& g = root.CreateChild(name);
    g.transform().SetLocalPosition(kAuraCentre);
    auto& particles = g.AddComponent<tw::ParticleSystem>(std::move(s));
    particles.SetSortingLayer(EffectTemplates::kSortingLayer);
    particles.SetSortingOrder(order);
    return tw::Ref<tw::ParticleSystem>(particles);
}

// Green crosses drift up round the body while the heal's block runs.
ParticleSettings Healing() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    // With lifetimes of 0.7 to 1.1 seconds, 28 a second keeps roughly 25 crosses alive at once.
    s.rateOverTime = 28;
    s.startLifetime = {0.7f, 1.1f};
    s.startSpeed = {0.8f, 1.8f};
    s.startSize = {0.22f, 0.4f};
    s.shapeRadius = 1.2f;
    s.shapeArc = 50;
    s.shapeDirection = 90;
    // Negative gravity makes the crosses gain a little upward speed instead of falling.
    s.gravityModifier = -0.05f;
    s.startColor = Hex(Palette::kGreen);
    s.startColor2 = Hex(0xB8FFD0);
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Color::White().WithAlpha(0);
    s.sizeOverLifeEnd = 0.5f;
    s.sprite = Plus();
    return s;
}

// A blaze of orange embers licking upwards while the attack is raised.
ParticleSettings Blaze() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    // Short lives need a higher rate: 60 a second at about 0.43 seconds is again some 25 embers.
    s.rateOverTime = 60;
    s.startLifetime = {0.3f, 0.55f};
    s.startSpeed = {2.f, 4.f};
    s.startSize = {0.3f, 0.55f};
    s.shapeRadius = 0.9f;
    s.shapeArc = 70;
    s.shapeDirection = 90;
    s.drag = 1.5f;
    s.startColor = Hex(0xFFB14D);
    s.startColor2 = Hex(0xFF4F1F);
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Hex(0xFF2A00, 0);
    s.sizeOverLifeEnd = 0.15f;
    s.sprite = tw::Shapes::SoftCircle(64);
    return s;
}

// One gold and blue burst: the call for a weapon went out. It ends by itself.
ParticleSettings Call() {
    ParticleSettings s;
    s.duration = 1;
    // Not looping and with no steady rate, it emits just the two bursts: 45 + 20 = 65 particles.
    s.looping = false;
    s.rateOverTime = 0;
    s.bursts = {tw::ParticleBurst{0, 45}, tw::ParticleBurst{0.15f, 20}};
    s.startLifetime = {0.45f, 0.85f};
    s.startSpeed = {3.f, 7.f};
    s.startSize = {0.12f, 0.26f};
    s.shapeRadius = 0.4f;
    s.drag = 2.5f;
    s.startColor = Hex(Palette::kGold);
    s.startColor2 = Hex(0x5C95FF);
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Color::White().WithAlpha(0);
    s.sizeOverLifeEnd = 0.3f;
    s.sprite = tw::Shapes::Circle(32);
    return s;
}

}  // namespace

SkillManager& AddTo(tw::GameObject& playerRoot) {
    auto& skills = playerRoot.AddComponent<SkillManager>();
    skills.healthUp.idSkill = 0;
    // The last argument stacks the effects when skills overlap: blaze at 0, crosses at 1 above it,
    // burst at 2 on top.
    skills.healthUp.effect = Effect(playerRoot, "HealthUpEffect", Healing(), 1);
    skills.powerUp.idSkill = 1;
    skills.powerUp.effect = Effect(playerRoot, "PowerUpEffect", Blaze(), 0);
    skills.getWeapon.idSkill = 2;
    skills.getWeapon.effect = Effect(playerRoot, "GetWeaponEffect", Call(), 2);
    return skills;
}

}  // namespace SkillEffects
