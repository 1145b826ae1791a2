#pragma once
// A small arena for fighter tests: the match's layers, a floor, a camera, the effect manager and
// the free-weapon registry, and the game's own fighter and weapon templates. No match controller
// runs, so nothing spawns or ends on its own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Collision2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestApp.h"
#include "game/combat/CharacterManager.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/CombatTemplates.h"
#include "game/combat/DamageDetetor.h"
#include "game/combat/EffectManager.h"
#include "game/combat/EffectTemplates.h"
#include "game/combat/FreeWeaponManager.h"
#include "game/combat/GameplayManager.h"
#include "game/combat/WeaponDetail.h"
#include "game/combat/WeaponManager.h"
#include "game/core/ObjectPool.h"
#include "game/data/HeroesHolder.h"
#include "game/ui/menus/RunStatics.h"

class FighterArena : public ::testing::Test {
protected:
    static constexpr float kFloorY = -6.f;

    void SetUp() override {
        // Pools and match flags live for the process; the effects parked by earlier tests died
        // with their app.
        ResetRunStatics();
        RegisterCombatTemplates();
        tw::SceneManager::Register("FighterArena", [](tw::Scene&) { BuildArena(); });
        app.LoadScene("FighterArena");
    }

    void TearDown() override { ResetRunStatics(); }

    static void BuildArena() {
        CombatLayers::Define();
        tw::GameObject& cam = tw::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.5f, 1.5f});
        cam.AddComponent<tw::Camera>().SetOrthographicSize(5.3f);
        tw::GameObject& floor = tw::GameObject::Create("Floor");
        floor.transform().SetPosition({0, kFloorY});
        floor.AddComponent<tw::BoxCollider2D>(tw::Vec2{60, 1});
        floor.SetLayer(CombatLayers::kWall);
        tw::GameObject& effects = tw::GameObject::Create("Effects");
        EffectTemplates::Configure(effects.AddComponent<EffectManager>());
        tw::GameObject::Create("FreeWeapons").AddComponent<FreeWeaponManager>();
    }

    // A fighter from the game's templates, woken and through its first frame.
    tw::GameObject& Spawn(const std::string& path, tw::Vec2 at) {
        const tw::Template* t = tw::Resources::Load(path);
        EXPECT_NE(t, nullptr) << path;
        tw::GameObject& g = tw::Instantiate(*t, at, 0);
        app.Step();
        return g;
    }
    tw::GameObject& SpawnHero(tw::Vec2 at, int id = 0) {
        return Spawn(HeroesHolder::HeroInGamePath(id), at);
    }
    tw::GameObject& SpawnEnemy(tw::Vec2 at, int id = 0) {
        return Spawn(HeroesHolder::EnemyInGamePath(id), at);
    }
    // A weapon made on its own, as the weapon holders and the weapon skill make them.
    WeaponDetail& MakeWeapon(int id, tw::Vec2 at) {
        tw::GameObject& g =
            tw::Instantiate(*tw::Resources::Load(HeroesHolder::WeaponPath(id)), at, 0);
        return *g.GetComponent<WeaponDetail>();
    }

    static CharacterManager& Fighter(tw::GameObject& g) {
        return *g.GetComponent<CharacterManager>();
    }
    // The limb object called `name` anywhere below the fighter.
    static tw::GameObject& Limb(tw::GameObject& fighter, std::string_view name) {
        tw::GameObject* found = FindBelow(fighter, name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static DamageDetetor& Detector(tw::GameObject& fighter, std::string_view limb) {
        return *Limb(fighter, limb).GetComponent<DamageDetetor>();
    }
    static WeaponManager& Weapons(tw::GameObject& fighter) {
        return *fighter.GetComponent<WeaponManager>();
    }

    // A contact between two colliders' objects, delivered to both sides as the physics step does.
    static void Touch(tw::GameObject& a, tw::GameObject& b) {
        auto side = [](tw::GameObject& self, tw::GameObject& other) {
            tw::Collision2D c;
            c.gameObject = tw::Ref<tw::GameObject>(other);
            c.collider = tw::Ref<tw::Collider2D>(other.GetComponent<tw::Collider2D>());
            c.otherCollider = tw::Ref<tw::Collider2D>(self.GetComponent<tw::Collider2D>());
            c.rigidbody = tw::Ref<tw::Rigidbody2D>(other.GetComponent<tw::Rigidbody2D>());
            c.point = (self.transform().position() + other.transform().position()) * 0.5f;
            return c;
        };
        const tw::Collision2D ab = side(a, b), ba = side(b, a);
        a.SendCollisionEnter(ab);
        b.SendCollisionEnter(ba);
    }

    // Runs until both fighters' collision windows are over (scaled time).
    void WaitOutWindows(CharacterManager& a, CharacterManager& b) {
        ASSERT_TRUE(app.RunUntil([&] { return !a.HasCollision() && !b.HasCollision(); }, 2000));
    }

    tw::TestApp app;

private:
    static tw::GameObject* FindBelow(tw::GameObject& g, std::string_view name) {
        for (const auto& child : g.children()) {
            if (child->name() == name) return child.get();
            if (tw::GameObject* found = FindBelow(*child, name)) return found;
        }
        return nullptr;
    }
};
