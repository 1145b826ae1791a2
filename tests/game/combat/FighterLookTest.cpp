// The fighters as the arena draws them, read back from the offscreen renderer: every limb of the
// game's own templates is a stroke in the fighter's colour inside one ink outline, and only the
// player's hero wears its colour round that outline and at its feet.
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Presentation.h"
#include "game/combat/FighterArt.h"
#include "game/combat/FighterDefinition.h"
#include "game/combat/FighterLook.h"
#include "game/combat/FighterSorting.h"
#include "game/combat/FighterTemplates.h"
#include "game/combat/LimbStrokes.h"
#include "game/data/DataGameManager.h"
#include "tests/game/combat/FighterArena.h"

using tw::Color;
using tw::Vec2;

namespace {

constexpr Color kBackground{0, 0.5f, 0, 1};  // a colour no fighter wears

class FighterLookTest : public FighterArena {
protected:
    void SetUp() override {
        tw::PresentationSettings s;
        s.mode = tw::PresentationMode::Offscreen;
        s.width = 1920;
        s.height = 1080;
        ASSERT_TRUE(tw::InstallPresentation(app.engine(), s));
        FighterArena::SetUp();
        tw::Camera::main()->SetBackgroundColor(kBackground);
    }

    // The frame's pixel under the world point `local` of `limb`'s own frame.
    Color PixelAt(const tw::GameObject& limb, Vec2 local) {
        const Vec2 world = limb.transform().TransformPoint(local);
        const Vec2 screen = tw::Camera::main()->WorldToScreenPoint(world);
        const std::optional<Color> c =
            app.engine().GetSystem<tw::RenderSystem>()->renderer().ReadPixel(
                static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
        EXPECT_TRUE(c.has_value());
        return c.value_or(Color::Clear());
    }

    // Where to look on a limb in its standing pose: the middle of its first stroke (the head's
    // centre), and the way out of the figure from there.
    struct Probe {
        Vec2 at, out;
        float halfWidth;
    };
    static Probe ProbeOf(const LimbLayout& limb, float scale) {
        const LimbStrokes s = LimbStrokes::Of(limb, scale);
        if (s.headRadius > 0) return {{}, {0, 1}, s.headRadius};
        const LimbStrokes::Segment& seg = s.segments.front();
        return {(seg.a + seg.b) * 0.5f, {limb.center.x < 0 ? -1.f : 1.f, 0}, s.width * 0.5f};
    }
};

::testing::AssertionResult Near(Color got, Color want) {
    const float d =
        std::fabs(got.r - want.r) + std::fabs(got.g - want.g) + std::fabs(got.b - want.b);
    if (d < 0.12f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

TEST_F(FighterLookTest, EveryLimbIsAStrokeInsideTheInkAndOnlyTheHeroWearsItsColourRound) {
    const HeroRosterEntry& heroEntry = kHeroRoster[0];
    const EnemyRosterEntry& enemyEntry = kEnemyRoster[0];
    const FighterLook heroLook = FighterLooks::ForHero(heroEntry);
    const FighterLook enemyLook = FighterLooks::ForEnemy(enemyEntry);
    // The hero in white and the level-1 enemy in light grey, side by side.
    tw::GameObject& hero = SpawnHero({-1.5f, 1.5f}, heroEntry.id);
    tw::GameObject& enemy = SpawnEnemy({3, 1.5f}, enemyEntry.id);
    app.Step();

    struct Side {
        const char* name;
        tw::GameObject& root;
        const FighterLook& look;
        bool isPlayer;
    };
    for (const Side& side :
         {Side{"hero", hero, heroLook, true}, Side{"enemy", enemy, enemyLook, false}}) {
        const float k = side.isPlayer ? 1.f : enemyLook.scale;
        for (const LimbLayout& limb : FighterDefinition::kLimbs) {
            SCOPED_TRACE(std::string(side.name) + " " + std::string(limb.name));
            const tw::GameObject& g = Limb(side.root, limb.name);
            const Probe p = ProbeOf(limb, k);
            const Color fill = limb.name.back() == 'L' ? side.look.farFill : side.look.fill;
            EXPECT_TRUE(Near(PixelAt(g, p.at), fill)) << "the stroke's fill";
            // The arms hang beside the spine and hide its sides.
            if (limb.type == BodyType::Body) continue;
            const float ink = p.halfWidth + FighterArt::kOutline * 0.5f;
            EXPECT_TRUE(Near(PixelAt(g, p.at + p.out * ink), side.look.rim)) << "the outline";
            const float band = p.halfWidth + FighterArt::kOutline + FighterArt::kHalo * 0.5f;
            EXPECT_TRUE(
                Near(PixelAt(g, p.at + p.out * band), side.isPlayer ? side.look.mark : kBackground))
                << "beyond the outline";
        }
    }

    // The ring at the hero's feet, in the hero's colour; none under the enemy.
    const tw::GameObject* mark = nullptr;
    for (const auto& child : hero.children())
        if (child->name() == FighterTemplates::kHeroMarkName) mark = child.get();
    ASSERT_NE(mark, nullptr);
    const auto* ring = mark->GetComponent<tw::SpriteRenderer>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->color(), FighterLooks::MarkOf(heroEntry));
    const float rimX = FighterArt::kFeetMarkWidth * 0.5f * 0.91f;
    EXPECT_TRUE(Near(PixelAt(*mark, {rimX, 0}), heroLook.mark));
    EXPECT_TRUE(Near(PixelAt(*mark, {-rimX, 0}), heroLook.mark));
    for (const auto& child : enemy.children())
        EXPECT_NE(child->name(), FighterTemplates::kHeroMarkName);
    const Vec2 enemyFeet = {0, -FighterDefinition::kFeetBelowPelvis * enemyLook.scale};
    EXPECT_TRUE(Near(PixelAt(enemy, enemyFeet + Vec2{rimX, 0}), kBackground));
}

TEST_F(FighterLookTest, AStruckLimbFlashesWhileItsOutlineStays) {
    tw::GameObject& hero = SpawnHero({0.5f, 1.5f});
    const FighterLook look = FighterLooks::ForHero(kHeroRoster[0]);
    const LimbLayout& arm = FighterDefinition::kLimbs[FighterDefinition::IndexOf("UpperArmL")];
    DamageDetetor& struck = Detector(hero, arm.name);
    CharacterManager& fighter = Fighter(hero);
    ASSERT_TRUE(fighter.DetectCollision(false, {}, struck.spriteRenderer.Get(), 0));
    app.Step();

    const tw::GameObject& g = Limb(hero, arm.name);
    const Probe p = ProbeOf(arm, 1);
    EXPECT_TRUE(Near(PixelAt(g, p.at), Times(look.farFill, fighter.victimColor)));
    EXPECT_TRUE(
        Near(PixelAt(g, p.at + p.out * (p.halfWidth + FighterArt::kOutline * 0.5f)), look.rim));
    // The other arm keeps its colour.
    const LimbLayout& other = FighterDefinition::kLimbs[FighterDefinition::IndexOf("UpperArmR")];
    EXPECT_TRUE(Near(PixelAt(Limb(hero, other.name), ProbeOf(other, 1).at), look.fill));
}

// Hero 1 starts with a knife in its near hand: the knife lies over that hand's stroke, not
// under it or under the figure's outline.
TEST_F(FighterLookTest, AHeldWeaponIsDrawnOverTheHandThatHoldsIt) {
    DataGameManager::Instance().UserData().CurrentHeroID = 1;
    tw::GameObject& hero = SpawnHero({0.5f, 1.5f}, 1);
    tw::Transform& hand = Limb(hero, "LowerArmR").transform();
    ASSERT_GT(hand.childCount(), 0);
    const auto* fill = hand.gameObject().GetComponent<tw::SpriteRenderer>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->sortingOrder(), FighterSorting::kNearLimb);
    const auto art = hand.GetChild(0)->gameObject().GetComponentsInChildren<tw::SpriteRenderer>();
    ASSERT_FALSE(art.empty());
    for (const tw::SpriteRenderer* r : art) {
        EXPECT_EQ(r->sortingLayer(), fill->sortingLayer());
        EXPECT_GT(r->sortingOrder(), fill->sortingOrder());
    }
}

}  // namespace
