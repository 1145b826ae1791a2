#include <array>
#include <string>
#include <vector>

#include <algorithm>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/render/TextMesh.h"
#include "engine/testing/AudioTestUtil.h"
#include "game/combat/DamageText.h"
#include "game/combat/FighterDefinition.h"
#include "game/combat/WeaponPlayer.h"
#include "game/combat/WeaponTemplates.h"
#include "tests/game/combat/FighterArena.h"

using namespace tw;

namespace {

constexpr BodyType kAllTypes[] = {BodyType::Head,    BodyType::Body,  BodyType::UpArm,
                                  BodyType::DownArm, BodyType::UpLeg, BodyType::DownLeg,
                                  BodyType::Weapon};

// The names are looked up by the enumerator's numeric value, so they must stay in the order of
// BodyType's values, as must the rows and columns of the victim table below. Reordering kAllTypes
// alone changes only the order in which pairs are tried.
const char* Name(BodyType t) {
    static const char* names[] = {"Head", "Body", "UpArm", "DownArm", "UpLeg", "DownLeg", "Weapon"};
    return names[static_cast<int>(t)];
}

// The limb that carries each part (the weapon is the one held in the left hand).
const char* LimbFor(BodyType t) {
    // With no default case, a compiler that warns about switches can point out a newly added
    // BodyType. Weapon falls through to the end because Piece handles it before calling here.
    switch (t) {
        case BodyType::Head:
            return "Head";
        case BodyType::Body:
            return "Torso";
        case BodyType::UpArm:
            return "UpperArmR";
        case BodyType::DownArm:
            return "LowerArmR";
        case BodyType::UpLeg:
            return "UpperLegR";
        case BodyType::DownLeg:
            return "LowerLegR";
        case BodyType::Weapon:
            break;
    }
    return "";
}

class DamageDetetorTest : public FighterArena {
protected:
    // The base SetUp has to come first: it registers the templates and loads the scene the
    // fighters are spawned into. The player stands at x = -2 and the enemy at x = 2, and the push
    // tests rely on that for the signs they expect.
    void SetUp() override {
        FighterArena::SetUp();
        audio = &UseNullAudio(app.engine());
        player = &SpawnHero({-2, 0});
        enemy = &SpawnEnemy({2, 0});
    }

    // Gives the object to touch with for a part. The weapon is made on the first request and
    // handed to the left hand, which leaves the right forearm bare for DownArm; later requests
    // find it as the hand's first child, so a fighter gets one weapon however often it is asked
    // for.
    GameObject& Piece(GameObject& fighter, BodyType t) {
        if (t != BodyType::Weapon) return Limb(fighter, LimbFor(t));
        GameObject& hand = Limb(fighter, "LowerArmL");
        if (hand.transform().childCount() == 0) {
            WeaponDetail& w = MakeWeapon(0, hand.transform().position());
            w.SetIsFreeWeapon(false, hand.GetComponent<Rigidbody2D>(), false,
                              &fighter == player ? "Player" : "Enemy", true);
        }
        return hand.transform().GetChild(0)->gameObject();
    }

    // The damage-text labels on show.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (DamageText* t : FindGameObject("Effects")->GetComponentsInChildren<DamageText>())
            out.push_back(t->damageText->text());
        return out;
    }

    int HitSounds() const {
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        // The total runs from the start of the test and is not reset between contacts: a silent
        // second contact shows as an unchanged count.
        int n = 0;
        for (const PlayRecord& r : audio->played())
            n += r.clip.rfind("punchAtk", 0) == 0 || r.clip.rfind("kickAtk", 0) == 0 ||
                 r.clip.rfind("bodyAtk", 0) == 0;
        return n;
    }

    NullAudioMixer* audio = nullptr;
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;
};

}  // namespace

// Every pair of parts meets once, both sides' detectors running on one contact, and the outcomes
// follow the fight's rules: heads always lose, weapons always win, fists and feet beat heads,
// bodies and upper limbs, like meeting like hurts both, and otherwise exactly one side is hit.
TEST_F(DamageDetetorTest, EveryPairOfPartsDecidesWhoIsHit) {
    CharacterManager& p = Fighter(*player);
    CharacterManager& e = Fighter(*enemy);
    for (CharacterManager* f : {&p, &e}) {
        f->health = f->maxHealth = 100000;
        f->collisionTime = 0.05f;
    }
    // hit[mine][theirs]: the player's piece `mine` took the hit when it met the enemy's `theirs`.
    std::array<std::array<bool, 7>, 7> hit{};
    std::array<std::array<bool, 7>, 7> enemyHit{};
    for (BodyType mine : kAllTypes) {
        for (BodyType theirs : kAllTypes) {
            SCOPED_TRACE(std::string("player's ") + Name(mine) + " meets enemy's " + Name(theirs));
            const int playerBefore = p.health, enemyBefore = e.health;
            Touch(Piece(*player, mine), Piece(*enemy, theirs));
            hit[static_cast<size_t>(mine)][static_cast<size_t>(theirs)] = p.health < playerBefore;
            enemyHit[static_cast<size_t>(theirs)][static_cast<size_t>(mine)] =
                e.health < enemyBefore;
            // Victim or attacker, both sides open a window.
            EXPECT_TRUE(p.HasCollision());
            EXPECT_TRUE(e.HasCollision());
            WaitOutWindows(p, e);
        }
    }
    EXPECT_EQ(hit, enemyHit) << "the enemy's pieces follow the same rules as the player's";

    auto wasHit = [&](BodyType a, BodyType b) {
        return hit[static_cast<size_t>(a)][static_cast<size_t>(b)];
    };
    auto level = [](BodyType t) {  // like meets like within one level
        switch (t) {
            case BodyType::UpArm:
            case BodyType::UpLeg:
                return 2;
            case BodyType::DownArm:
            case BodyType::DownLeg:
                return 3;
            default:
                return static_cast<int>(t) * 10;
        }
    };
    const auto isEnd = [](BodyType t) { return t == BodyType::DownArm || t == BodyType::DownLeg; };
    for (BodyType a : kAllTypes) {
        for (BodyType b : kAllTypes) {
            SCOPED_TRACE(std::string(Name(a)) + " meets " + Name(b));
            const bool aHit = wasHit(a, b), bHit = wasHit(b, a);
            if (a == BodyType::Head) {
                EXPECT_TRUE(aHit) << "heads always lose";
            }
            if (a == BodyType::Weapon) {
                EXPECT_FALSE(aHit) << "weapons always win";
            }
            if (isEnd(a) && !isEnd(b) && b != BodyType::Weapon) {
                EXPECT_FALSE(aHit) << "a fist or foot beats heads, bodies and upper limbs";
                EXPECT_TRUE(bHit);
            }
            if (a == BodyType::Weapon && b == BodyType::Weapon) {
                EXPECT_FALSE(aHit || bHit) << "weapons clash without harm";
            } else if (level(a) == level(b)) {
                EXPECT_TRUE(aHit && bHit) << "like meets like: both are hit";
            } else {
                EXPECT_NE(aHit, bHit) << "exactly one side is hit";
            }
        }
    }
    // A shoulder or a thigh into a torso hurts the torso.
    EXPECT_TRUE(wasHit(BodyType::Body, BodyType::UpArm));
    EXPECT_TRUE(wasHit(BodyType::Body, BodyType::UpLeg));
}

TEST_F(DamageDetetorTest, DamageAddsWeaponAndHalfAgainOnTheHeadRoundedToEven) {
    struct Case {
        int attack;
        const char* attackerLimb;  // empty: a knife picked up into the right hand
        BodyType struck;
        int weaponAttack;
        int expected;
        const char* label;
        bool bothHit = false;  // like meets like: the striker is hit too
    };
    // The head bonus is half the attack, rounded by itself and then added; rounding the total
    // would give other numbers. Attack 5 gives 5 + 2 = 7, where 7.5 to even would be 8; attack 7
    // gives 7 + 4 = 11, where 10.5 would be 10.
    const std::vector<Case> cases = {
        {10, "LowerArmR", BodyType::Head, 0, 15, "HEAD PUNCH"},
        {5, "LowerArmR", BodyType::Head, 0, 7, "HEAD PUNCH"},   // 2.5 goes to 2
        {7, "LowerArmR", BodyType::Head, 0, 11, "HEAD PUNCH"},  // 3.5 goes to 4
        {10, "LowerArmR", BodyType::Body, 0, 10, "BODY PUNCH"},
        {10, "LowerLegR", BodyType::Body, 0, 10, "BODY KICK"},
        {9, "Head", BodyType::Head, 0, 13, "HEAD GORE", true},  // 4.5 goes to 4
        {10, "Torso", BodyType::Head, 0, 15, "HEAD PUSH"},
        {10, "LowerLegR", BodyType::UpArm, 0, 10, "ARM KICK"},
        {10, "UpperArmR", BodyType::UpLeg, 0, 10, "LEG PUNCH", true},
        // A weapon handed to a fighter adds its attack and gets no head bonus.
        {10, "", BodyType::Head, 20, 30, "HEAD KNIFE"},
        {10, "", BodyType::DownLeg, 20, 30, "LEG KNIFE"},
    };
    CharacterManager& p = Fighter(*player);
    CharacterManager& e = Fighter(*enemy);
    p.collisionTime = e.collisionTime = 0.05f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        p.attack = c.attack;
        // Refilled for each case, so 1000 minus what is left is the damage of this one hit. The
        // player's health isn't refilled, which is why it is read again before each contact.
        e.health = e.maxHealth = 1000;
        GameObject* striker = nullptr;
        if (*c.attackerLimb) {
            striker = &Limb(*player, c.attackerLimb);
        } else {
            GameObject& hand = Limb(*player, "LowerArmR");
            // The first knife case arms the hand and the second reuses that knife. Setting Attack
            // afterwards replaces the weapon's own value, so the expected 10 + 20 doesn't depend
            // on the weapon data.
            if (hand.transform().childCount() == 0)
                MakeWeapon(0, hand.transform().position())
                    .SetIsFreeWeapon(false, hand.GetComponent<Rigidbody2D>(), true, "Player", true);
            striker = &hand.transform().GetChild(0)->gameObject();
            striker->GetComponent<WeaponDetail>()->Attack = c.weaponAttack;
        }
        const int playerBefore = p.health;
        Touch(*striker, Piece(*enemy, c.struck));
        EXPECT_EQ(1000 - e.health, c.expected);
        if (!c.bothHit) {
            EXPECT_EQ(p.health, playerBefore) << "the attacker takes nothing";
        }
        // One label is expected even in the bothHit cases, because the hit on the player shows no
        // text.
        EXPECT_EQ(Labels(), std::vector<std::string>{c.label});
        // The window is only 0.05 s but a label stays up for 0.3 s, so waiting for the windows
        // alone would leave this label in the next case's list.
        WaitOutWindows(p, e);
        app.RunFor(0.5);  // the label goes back to its pool
    }
}

// A weapon built into a fighter's own hierarchy counts as a limb with a weapon: the owner's
// attack, the weapon's, and the head bonus on top. Its joint is not a limb's, so a knock-out
// frees it instead of scattering it.
TEST_F(DamageDetetorTest, AWeaponBuiltIntoTheFighterGetsTheHeadBonus) {
    const Template* hero = Resources::Load(HeroesHolder::HeroInGamePath(0));
    // The knife joins the hierarchy while the template is being built, not through SetIsFreeWeapon
    // as elsewhere. That difference is what the test is about: the same 10 + 20 on a head gives 45
    // here and 30 for a knife handed over.
    Resources::Register("Tests/ArmedHero", [hero](GameObject& root) {
        hero->build(root);
        GameObject& hand = root.transform().Find("Torso/UpperArmR/LowerArmR")->gameObject();
        GameObject& knife = hand.CreateChild("Knife");
        WeaponTemplates::BuildWeapon(knife, kWeaponRoster[0]);
        auto* joint = knife.GetComponent<FixedJoint2D>();
        joint->SetConnectedBody(hand.GetComponent<Rigidbody2D>());
        joint->SetEnabled(true);
    });
    GameObject& armed = Spawn("Tests/ArmedHero", {0, 3});
    // The spawned fighter no longer needs the template, and removing it keeps the name from
    // staying registered for later tests.
    Resources::Unregister("Tests/ArmedHero");
    GameObject& knife = Limb(armed, "Knife");
    knife.GetComponent<WeaponDetail>()->Attack = 20;
    Fighter(armed).attack = 10;
    CharacterManager& e = Fighter(*enemy);
    e.health = e.maxHealth = 1000;

    Touch(knife, Limb(*enemy, "Head"));
    EXPECT_EQ(1000 - e.health, 45);  // (10 + 20) x 1.5

    const auto& joints = Weapons(armed).joint2ds;
    const Joint2D* knifeJoint = knife.GetComponent<FixedJoint2D>();
    // The two checks belong together: the knife's joint is absent by identity, and the size shows
    // that there is still one joint for each limb.
    EXPECT_EQ(std::count_if(joints.begin(), joints.end(),
                            [&](const Ref<Joint2D>& j) { return j.Get() == knifeJoint; }),
              0);
    EXPECT_EQ(joints.size(), FighterDefinition::kLimbs.size());
}

TEST_F(DamageDetetorTest, HitsOnThePlayerShowNoTextAndWeaponsClashWithoutHarm) {
    CharacterManager& p = Fighter(*player);
    CharacterManager& e = Fighter(*enemy);
    p.collisionTime = e.collisionTime = 0.05f;
    const int before = p.health;
    Touch(Limb(*enemy, "LowerArmR"), Limb(*player, "Head"));
    EXPECT_LT(p.health, before);
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(HitSounds(), 1);
    WaitOutWindows(p, e);

    // Read again after the first hit, which has already cost the player health.
    const int playerHealth = p.health, enemyHealth = e.health;
    Touch(Piece(*player, BodyType::Weapon), Piece(*enemy, BodyType::Weapon));
    // The open windows prove that the clash was processed, so the unchanged health below can't
    // come from a contact that was merely ignored.
    EXPECT_TRUE(p.HasCollision());
    EXPECT_TRUE(e.HasCollision());
    EXPECT_EQ(p.health, playerHealth);
    EXPECT_EQ(e.health, enemyHealth);
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(HitSounds(), 1) << "weapons clash in silence";
}

// The weapon is given no body to hang on and no fighter's side. Unlike a clash of held weapons,
// the contact doesn't even open a window on the enemy.
TEST_F(DamageDetetorTest, AFreeWeaponHurtsNobodyAndIsNotHurt) {
    WeaponDetail& loose = MakeWeapon(3, {2, 3});
    loose.SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);
    CharacterManager& e = Fighter(*enemy);
    const int before = e.health;
    Touch(loose.gameObject(), Limb(*enemy, "Head"));
    EXPECT_EQ(e.health, before);
    EXPECT_FALSE(e.HasCollision());
}

TEST_F(DamageDetetorTest, AHitPushesBothAwayAlongXOnlyAndNotAtAllWhenLevel) {
    CharacterManager& p = Fighter(*player);
    CharacterManager& e = Fighter(*enemy);
    Touch(Limb(*player, "LowerArmR"), Limb(*enemy, "Head"));
    // Velocities are read before the app runs another step, so gravity and the joints have not
    // altered them and they can be compared with collisionForce exactly.
    const Vec2 pushedEnemy = e.rootBody->velocity(), pushedPlayer = p.rootBody->velocity();
    EXPECT_FLOAT_EQ(pushedEnemy.x, e.collisionForce);  // the enemy stands to the right
    EXPECT_FLOAT_EQ(pushedPlayer.x, -p.collisionForce);
    EXPECT_FLOAT_EQ(pushedEnemy.y, 0);
    EXPECT_EQ(p.forceDir, (Vec2{-1, 0}));

    GameObject& twin = SpawnEnemy({-2, 4});  // exactly above the player
    p.collisionTime = 0.05f;
    // Passing the player twice waits for its window alone; the first enemy has no part in the next
    // contact.
    WaitOutWindows(p, p);
    const int before = Fighter(twin).health;
    // The player has drifted from its push during the wait, so the twin is lined up again right
    // before the contact. Any difference in x would give the push a direction.
    twin.transform().SetPosition({player->transform().position().x, 4});
    Touch(Limb(*player, "LowerArmR"), Limb(twin, "Head"));
    EXPECT_LT(Fighter(twin).health, before) << "the hit is taken";
    EXPECT_EQ(Fighter(twin).rootBody->velocity(), (Vec2{0, 0})) << "but nobody is moved";
}

TEST_F(DamageDetetorTest, ContactsAfterTheEndAndWithinOneFighterAreIgnored) {
    CharacterManager& e = Fighter(*enemy);
    const int before = e.health;
    Touch(Limb(*enemy, "LowerArmR"), Limb(*enemy, "Head"));
    EXPECT_FALSE(e.HasCollision());
    // Set only after the contact within one fighter has been checked; set earlier, it would
    // suppress that contact too and hide the rule being tested. The flag is static, and the
    // arena's TearDown clears it.
    GameplayManager::EndGame = true;
    Touch(Limb(*player, "LowerArmR"), Limb(*enemy, "Head"));
    EXPECT_EQ(e.health, before);
    EXPECT_FALSE(e.HasCollision());
}

// Arena obstacles cost the player 35 wherever they touch, never hurt an enemy, and push (without
// damage) a player whose weapon touches them.
TEST_F(DamageDetetorTest, ObstaclesHurtOnlyThePlayer) {
    // The tag is what marks this as an obstacle, as it has no fighter or weapon component. It
    // stands to the right of the player, so a push away from it has negative x.
    GameObject& saw = GameObject::Create("Saw");
    saw.SetTag(DamageDetetor::kObstacleTag);
    saw.transform().SetPosition({0, -1});
    saw.AddComponent<CircleCollider2D>(0.5f);
    CharacterManager& p = Fighter(*player);
    CharacterManager& e = Fighter(*enemy);
    p.health = p.maxHealth = 100;
    p.collisionTime = 0.05f;

    Touch(Limb(*enemy, "LowerLegR"), saw);
    EXPECT_EQ(e.health, e.maxHealth);
    EXPECT_FALSE(e.HasCollision());

    Touch(Limb(*player, "LowerLegL"), saw);
    EXPECT_EQ(p.health, 65);
    EXPECT_LT(p.rootBody->velocity().x, 0) << "flung away from the saw";
    // Needed for the last check as well: with the leg's window still open, HasCollision would be
    // true whether or not the weapon's contact did anything.
    WaitOutWindows(p, p);

    Touch(Piece(*player, BodyType::Weapon), saw);
    EXPECT_EQ(p.health, 65);
    EXPECT_TRUE(p.HasCollision()) << "a push and slow motion, no damage";
}

// The damage text names the enemy's struck part and the player's striking one.
TEST_F(DamageDetetorTest, LabelsJoinTheStruckPartAndTheStrikingOne) {
    struct Case {
        BodyType striking;  // the player's
        BodyType struck;    // the enemy's
        const char* label;
    };
    const Case cases[] = {
        {BodyType::DownArm, BodyType::Head, "HEAD PUNCH"},
        {BodyType::Head, BodyType::Head, "HEAD GORE"},
        {BodyType::Body, BodyType::Body, "BODY PUSH"},
        {BodyType::DownLeg, BodyType::Body, "BODY KICK"},
        {BodyType::UpArm, BodyType::UpLeg, "LEG PUNCH"},
        {BodyType::DownArm, BodyType::DownArm, "ARM PUNCH"},
    };
    CharacterManager& p = Fighter(*player);
    CharacterManager& e = Fighter(*enemy);
    for (CharacterManager* f : {&p, &e}) {
        f->health = f->maxHealth = 100000;
        f->collisionTime = 0.05f;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Touch(Piece(*player, c.striking), Piece(*enemy, c.struck));
        EXPECT_EQ(Labels(), std::vector<std::string>{c.label});
        WaitOutWindows(p, e);
        app.RunFor(0.5);  // the label goes back to its pool
    }
    // A weapon is never struck, so nothing is shown when two meet.
    Touch(Piece(*player, BodyType::Weapon), Piece(*enemy, BodyType::Weapon));
    EXPECT_TRUE(Labels().empty());
}

// A weapon knocked out of the player's hand belongs to nobody: when it tumbles onto a hazard far
// from the player, nobody is pushed and the game does not slow down.
TEST_F(DamageDetetorTest, ALooseWeaponOnAHazardPushesAndSlowsNobody) {
    GameObject& saw = GameObject::Create("Saw");
    saw.SetTag(DamageDetetor::kObstacleTag);
    saw.transform().SetPosition({20, -1});
    saw.AddComponent<CircleCollider2D>(0.5f);
    CharacterManager& p = Fighter(*player);
    GameObject& weapon = Piece(*player, BodyType::Weapon);
    auto* detail = weapon.GetComponent<WeaponDetail>();
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->Character(), &p) << "the player held it";
    detail->SetIsFreeWeapon(true, nullptr, true, "FreeWeapon", false);  // the drop
    weapon.transform().SetPosition({20, 0});
    const Vec2 before = p.rootBody->velocity();

    Touch(weapon, saw);
    EXPECT_FALSE(p.HasCollision());
    EXPECT_EQ(p.rootBody->velocity(), before);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}
