/*
 * Builds the templates of the hit effects and registers them under the paths EffectManager loads.
 * The particle effects combine one-shot bursts on separate child objects, and the damage text
 * pairs a label with a number below it. Register makes the templates loadable and Configure hands
 * the manager their paths; both must come before EffectManager::Start, which loads templates by
 * those paths to fill the pools.
 */
#include "game/combat/EffectTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextMesh.h"
#include "game/art/GameIcons.h"
#include "game/art/Palette.h"
#include "game/combat/DamageText.h"
#include "game/combat/EffectManager.h"
#include "game/combat/EffectObject.h"

using tw::Color;
using tw::ParticleBurst;
using tw::ParticleSettings;

namespace {

// One burst at the start, played once.
ParticleSettings Burst(int count) {
    ParticleSettings s;
    s.duration = 1;
    s.looping = false;
    s.playOnAwake = true;
    // No steady emission: the burst at time 0 is the only source, so `count` is the whole number
    // of particles.
    s.rateOverTime = 0;
    s.bursts = {ParticleBurst{0, count}};
    return s;
}

// Gives each emitter its own child, so one effect can hold several with different settings and
// draw orders. EffectObject finds them through the children when it replays the effect.
tw::ParticleSystem& AddParticles(tw::GameObject& parent, const char* name, ParticleSettings s,
                                 int order) {
    tw::GameObject& g = parent.CreateChild(name);
    auto& particles = g.AddComponent<tw::ParticleSystem>(std::move(s));
    particles.SetSortingLayer(EffectTemplates::kSortingLayer);
    particles.SetSortingOrder(order);
    return particles;
}

// Short, fast specks that drag slows and that fade out within 0.3 s. Order 3 draws them over the
// ring (2) and the main burst (1).
void Sparks(tw::GameObject& root, Color a, Color b, int count) {
    ParticleSettings s = Burst(count);
    s.startLifetime = {0.14f, 0.3f};
    s.startSpeed = {4.f, 8.f};
    s.startSize = {0.08f, 0.16f};
    s.startColor = a;
    s.startColor2 = b;
    s.drag = 3;
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Color::White().WithAlpha(0);
    s.sizeOverLifeEnd = 0.3f;
    s.sprite = tw::Shapes::Circle(32);
    AddParticles(root, "Sparks", s, 3);
}

// A ring that swells and fades where the blow landed.
void ImpactRing(tw::GameObject& root, Color c, float size) {
    // A single particle with no speed stays on the spot, so only its size and alpha change.
    ParticleSettings s = Burst(1);
    s.startLifetime = 0.22f;
    s.startSpeed = 0;
    s.startSize = size;
    s.startColor = c;
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Color::White().WithAlpha(0);
    s.sizeOverLifeStart = 0.35f;
    s.sizeOverLifeEnd = 1.f;
    s.sprite = tw::Shapes::Ring(96, 10);
    AddParticles(root, "Ring", s, 2);
}

// The longest drop lives 0.9 s, well within the 3 s of EffectManager::kEffectLifetime; a lifetime
// beyond that would be cut off when the object is parked. The same limit holds for the smoke and
// the explosion.
void BuildBlood(tw::GameObject& root) {
    ParticleSettings s = Burst(22);
    s.startLifetime = {0.45f, 0.9f};
    s.startSpeed = {2.5f, 6.f};
    s.startSize = {0.1f, 0.24f};
    s.startColor = Color::RGBA(220, 20, 40);
    s.startColor2 = Color::RGBA(140, 0, 24);
    // Pulls the drops down as they spray, unlike the smoke and fire, which leave gravity at its
    // default.
    s.gravityModifier = 1.2f;
    s.drag = 0.6f;
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Color::White().WithAlpha(0.2f);
    s.sizeOverLifeEnd = 0.5f;
    s.sprite = tw::Shapes::Circle(32);
    AddParticles(root, "Drops", s, 1);
    ImpactRing(root, Color::RGBA(255, 60, 80), 1.2f);
    root.AddComponent<EffectObject>();
}

void BuildSmoke(tw::GameObject& root) {
    ParticleSettings s = Burst(10);
    s.startLifetime = {0.45f, 0.8f};
    s.startSpeed = {0.6f, 1.8f};
    s.startSize = {0.35f, 0.7f};
    s.startColor = Color::RGBA(240, 236, 255, 220);
    s.startColor2 = Color::RGBA(180, 170, 210, 200);
    s.drag = 2;
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Color::White().WithAlpha(0);
    s.sizeOverLifeStart = 0.6f;
    // Ends above its starting 0.6, so the puffs spread as they fade, while blood and sparks
    // shrink.
    s.sizeOverLifeEnd = 1.7f;
    AddParticles(root, "Puff", s, 1);
    Sparks(root, Palette::FromHex(Palette::kGold), Color::White(), 9);
    ImpactRing(root, Color::White(), 1.4f);
    root.AddComponent<EffectObject>();
}

// The biggest effect: 30 fire particles, 16 sparks and a ring, 47 in all, against 20 for smoke and
// 23 for blood.
void BuildExplosion(tw::GameObject& root) {
    ParticleSettings s = Burst(30);
    s.startLifetime = {0.4f, 0.9f};
    s.startSpeed = {2.f, 7.f};
    s.startSize = {0.4f, 0.9f};
    s.startColor = Color::RGBA(255, 200, 60);
    s.startColor2 = Color::RGBA(255, 90, 30);
    s.drag = 2.5f;
    s.colorOverLifeStart = Color::White();
    s.colorOverLifeEnd = Color::RGBA(80, 60, 90, 0);
    s.sizeOverLifeEnd = 1.8f;
    AddParticles(root, "Fire", s, 1);
    Sparks(root, Color::RGBA(255, 240, 160), Color::RGBA(255, 140, 40), 16);
    ImpactRing(root, Color::RGBA(255, 210, 90), 3.f);
    root.AddComponent<EffectObject>();
}

void BuildDamageText(tw::GameObject& root) {
    // Laid out 33 times larger than shown: DamageText pops the object's scale to 0.03.
    auto& text = root.AddComponent<tw::TextMesh>("", 34.f, Color::White());
    text.style().bold = true;
    text.SetOutline(Palette::FromHex(Palette::kInk), 3.f);
    text.SetSortingLayer(EffectTemplates::kSortingLayer);
    text.SetSortingOrder(10);
    auto& label = root.AddComponent<DamageText>();
    // DamageText writes through these references and skips a null one, so without this link the
    // label would stay empty.
    label.damageText = tw::Ref<tw::TextMesh>(text);
    // The damage dealt, under the call-out: what the hit was worth at a glance.
    tw::GameObject& numberObject = root.CreateChild("Number");
    // As a child, the number grows with the label's pop. The offset is in the label's own scale:
    // at the final 0.03, -44 puts it 44 * 0.03 = 1.32 units below.
    numberObject.transform().SetLocalPosition({0, -44});
    auto& number = numberObject.AddComponent<tw::TextMesh>("", 44.f, Color::White());
    number.style().bold = true;
    number.SetOutline(Palette::FromHex(Palette::kInk), 4.f);
    number.SetSortingLayer(EffectTemplates::kSortingLayer);
    number.SetSortingOrder(10);
    label.damageNumber = tw::Ref<tw::TextMesh>(number);
    root.AddComponent<EffectObject>();
}

// Skips a path that already loads, so Register can run again without replacing a template.
void RegisterOnce(std::string_view path, tw::TemplateBuilder build) {
    if (!tw::Resources::Load(path)) tw::Resources::Register(std::string(path), std::move(build));
}

}  // namespace

namespace EffectTemplates {

void Register() {
    RegisterOnce(kBloodEffectPath, BuildBlood);
    RegisterOnce(kSmokeEffectPath, BuildSmoke);
    RegisterOnce(kExplosionEffectPath, BuildExplosion);
    RegisterOnce(kDamageTextPath, BuildDamageText);
}

// Stores paths, not templates: the manager looks them up when it needs an effect, so each must
// match the path used in Register.
void Configure(EffectManager& manager) {
    manager.bloodEffect = std::string(kBloodEffectPath);
    manager.smokeEffect = std::string(kSmokeEffectPath);
    manager.explosionEffect = std::string(kExplosionEffectPath);
    manager.damageText = std::string(kDamageTextPath);
}

}  // namespace EffectTemplates
