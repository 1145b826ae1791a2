// The balance tables the game ships: they load without error and hold the game's design.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/data/BalanceTables.h"
#include "game/art/EnemyRoster.h"
#include "game/data/TableNames.h"

namespace {

// Reads the shipped JSON tables from the source assets and checks the numbers themselves, so a
// slip in balancing fails here and not in play. The fixture parses the tables into one
// BalanceTables before each test, and the tests read it through T(). Most checks compare rows with
// their neighbours instead of fixed values, which leaves room for rebalancing as long as order and
// shape hold. The level tests first condense the spawn rows with Shapes() and then compare the
// condensed levels.
const std::filesystem::path kShipped = std::filesystem::path(TW_SOURCE_ASSETS) / "tables";

// A file that can't be opened gives an empty string and no error here; the emptiness check in the
// first test and the loaders' own errors have to catch it.
std::string ReadShipped(std::string_view name) {
    std::ifstream in(kShipped / (std::string(name) + ".json"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loaded afresh for every test: it takes well under a millisecond.
class ShippedTables : public ::testing::Test {
protected:
    // The checks are EXPECTs, so one run names every table that fails to load instead of stopping
    // at the first.
    void SetUp() override {
        // The loaders return an error text, or nothing on success. The message that dereferences
        // it is built only when the check fails, so it isn't read while empty.
        auto expectRead = [](std::string_view name, std::optional<std::string> error) {
            EXPECT_FALSE(error) << name << ": " << *error;
        };
        expectRead("hero", tables_.LoadHeroShopData(ReadShipped("hero")));
        expectRead("hero_detail", tables_.LoadHeroesData(ReadShipped("hero_detail")));
        expectRead("spin", tables_.LoadSpinData(ReadShipped("spin")));
        expectRead("daily_rewad", tables_.LoadDailyRewardData(ReadShipped("daily_rewad")));
        expectRead("shop", tables_.LoadShopData(ReadShipped("shop")));
        expectRead("weapons", tables_.LoadWeaponData(ReadShipped("weapons")));
        // Both chapters go in with one call, so T() holds levels 1 to 30 together.
        expectRead("chapters",
                   tables_.LoadEnemyChapters({ReadShipped("chapter1"), ReadShipped("chapter2")}));
        expectRead("exp", tables_.LoadLevelData(ReadShipped("exp")));
    }
    const BalanceTables& T() const { return tables_; }

private:
    BalanceTables tables_;
};

TEST_F(ShippedTables, EveryTableHasRowsAndTheChaptersSplitAtLevelFifteen) {
    for (std::string_view name : kTableNames) {
        // ReadShipped gives an empty text for a missing file, so this also catches a table name
        // without a file.
        EXPECT_FALSE(ReadShipped(name).empty()) << name;
    }
    EXPECT_EQ(T().heroShopDatas.size(), 10u);
    // Ten heroes with five levels each.
    EXPECT_EQ(T().heroesDatas.size(), 50u);
    // Two wheels of eight slots.
    EXPECT_EQ(T().spinDatas.size(), 16u);
    EXPECT_EQ(T().dailyRewardDatas.size(), 7u);
    EXPECT_GE(T().weaponDatas.size(), 8u);
    EXPECT_GE(T().levelDataSaves.size(), 60u);

    // T() has the chapters merged, so each is loaded alone into tables of its own to see which
    // levels its file holds.
    BalanceTables chapter1;
    ASSERT_FALSE(chapter1.LoadEnemyChapter(ReadShipped("chapter1"), 0));
    for (const EnemySpawnChapter& e : chapter1.enemySpawns)
        EXPECT_LE(e.level, 15);
    BalanceTables chapter2;
    ASSERT_FALSE(chapter2.LoadEnemyChapter(ReadShipped("chapter2"), 1));
    for (const EnemySpawnChapter& e : chapter2.enemySpawns)
        EXPECT_GE(e.level, 16);
}

TEST_F(ShippedTables, HeroesAreOrderedByUnlockLevelWithHeroZeroFree) {
    const auto& heroes = T().heroShopDatas;
    EXPECT_EQ(heroes[0].level_unlock, 1);
    // One sum covers the three currencies: hero 0 has no price in any of them.
    EXPECT_EQ(heroes[0].buy_gold + heroes[0].buy_gem + heroes[0].buy_video, 0);
    std::set<std::string> kinds;
    int bareHanded = 0;
    for (size_t i = 0; i < heroes.size(); ++i) {
        // The id has to equal the row's index.
        EXPECT_EQ(heroes[i].id, static_cast<int32_t>(i));
        // Counted before hero 0 is skipped, so the starter is included; -1 means no weapon.
        if (heroes[i].id_weapon == -1) ++bareHanded;
        // Hero 0 has no row before it to compare with and no price to note.
        if (i == 0) continue;
        EXPECT_GT(heroes[i].level_unlock, heroes[i - 1].level_unlock) << "hero " << i;
        if (heroes[i].buy_gold > 0) kinds.insert("gold");
        if (heroes[i].buy_gem > 0) kinds.insert("gem");
        if (heroes[i].buy_video > 0) kinds.insert("video");
    }
    // Each currency has to sell at least one hero.
    EXPECT_EQ(kinds, (std::set<std::string>{"gold", "gem", "video"}));
    EXPECT_GE(bareHanded, 2);
    EXPECT_LT(bareHanded, 10);
}

TEST_F(ShippedTables, HeroStatsRiseWithLevelAndHeroAndTopOutAtTheStrongest) {
    const auto strongest = T().GetStrongestHeroInfo();
    ASSERT_TRUE(strongest);
    EXPECT_EQ(strongest->id, 9);
    for (int32_t id = 0; id < 10; ++id) {
        for (int32_t level = 1; level <= 5; ++level) {
            const auto row = T().GetHeroDataWithID(id, level);
            ASSERT_TRUE(row) << id << " " << level;
            // Equality is allowed because the strongest row is itself among the rows visited.
            EXPECT_LE(row->attack, strongest->attack);
            EXPECT_LE(row->health, strongest->health);
            // The lower level was asserted to exist one pass earlier, so its row can be
            // dereferenced; the same holds for the previous hero below.
            if (level > 1) {
                EXPECT_GT(row->attack, T().GetHeroDataWithID(id, level - 1)->attack);
                EXPECT_GT(row->health, T().GetHeroDataWithID(id, level - 1)->health);
            }
            if (id > 0) {
                EXPECT_GT(row->attack, T().GetHeroDataWithID(id - 1, level)->attack);
                EXPECT_GT(row->health, T().GetHeroDataWithID(id - 1, level)->health);
            }
        }
    }
    // A new player starts with a copy of the first row.
    EXPECT_EQ(T().heroesDatas.front().id, 0);
    EXPECT_EQ(T().heroesDatas.front().level, 1);
}

TEST_F(ShippedTables, WeaponsIncludeTwoHandedOnes) {
    int twoHanded = 0;
    for (size_t i = 0; i < T().weaponDatas.size(); ++i) {
        EXPECT_EQ(T().weaponDatas[i].id, static_cast<int32_t>(i));
        EXPECT_GT(T().weaponDatas[i].attack, 0);
        // A num above 1 is what counts as two-handed here.
        if (T().weaponDatas[i].num > 1) ++twoHanded;
    }
    EXPECT_GE(twoHanded, 2);
}

// What the level tests need to know of one level, condensed from its spawn rows.
struct LevelShape {
    size_t enemies = 0;
    bool twoAtOnce = false;
    bool crown = false;
    int64_t threat = 0;  // total health times the hardest hit: a rough measure of the fight
};

// Every level from 1 to 30 gets an entry, even one without rows, so at() in the tests finds its
// key and an empty level shows as enemies == 0.
std::map<int32_t, LevelShape> Shapes(const BalanceTables& t) {
    std::map<int32_t, LevelShape> shapes;
    for (int32_t level = 1; level <= 30; ++level) {
        const auto rows = t.GetEnemysWithLevel(level);
        LevelShape s;
        s.enemies = rows.size();
        if (!rows.empty()) {
            // The first row decides for the whole level. A lone enemy doesn't count, whatever its
            // time_show.
            s.twoAtOnce = rows.size() > 1 && rows[0].time_show == 1;
            s.crown = rows[0].point == 1;
            int64_t hp = 0;
            int32_t atk = 0;
            for (const auto& r : rows) {
                hp += r.hp;
                atk = std::max(atk, r.attack);
            }
            // The 64-bit hp makes the product 64-bit too. Enemies with 100 and 150 health and
            // attacks of 10 and 20 give 250 * 20 = 5000.
            s.threat = hp * atk;
        }
        shapes[level] = s;
    }
    return shapes;
}

TEST_F(ShippedTables, LevelsMixOneAtATimeTwoAtOnceAndCrownsEveryFifthLevel) {
    const auto shapes = Shapes(T());
    int multiOneAtATime = 0;
    int twoAtOnce = 0;
    for (const auto& [level, s] : shapes) {
        ASSERT_GE(s.enemies, 1u) << "level " << level;
        EXPECT_LE(s.enemies, 3u) << "level " << level;
        // Checked both ways: level 10 must have a crown and level 11 must not.
        EXPECT_EQ(s.crown, level % 5 == 0) << "level " << level;
        if (s.twoAtOnce) {
            ++twoAtOnce;
            EXPECT_EQ(s.enemies, 2u) << "level " << level;
        } else if (s.enemies > 1) {
            // Several enemies without the shared start come one after another.
            ++multiOneAtATime;
        }
    }
    EXPECT_GE(multiOneAtATime, 4);
    EXPECT_GE(twoAtOnce, 4);
    for (const EnemySpawnChapter& e : T().enemySpawns) {
        EXPECT_GE(e.id_enemy, 0);
        // The id picks an enemy from the roster, so it must stay below the roster's size.
        EXPECT_LT(e.id_enemy, kEnemyRosterSize);
        EXPECT_GT(e.hp, 0);
        EXPECT_GT(e.attack, 0);
    }
}

// Within a block of five levels the fight can dip after a crown, but every block is harder
// than the one before, each crown is the hardest of its block, and level 30 is the hardest.
TEST_F(ShippedTables, DifficultyRisesBlockByBlock) {
    const auto shapes = Shapes(T());
    int64_t previousBlock = 0;
    // Blocks start at 1, 6, 11, 16, 21 and 26, and the crown sits at first + 4, so the last one is
    // level 30.
    for (int32_t first = 1; first <= 26; first += 5) {
        int64_t block = 0;
        for (int32_t level = first; level < first + 5; ++level) {
            block += shapes.at(level).threat;
            if (level != first + 4) {
                EXPECT_LT(shapes.at(level).threat, shapes.at(first + 4).threat) << level;
            }
        }
        // previousBlock starts at 0, so the first block needs a threat above zero.
        EXPECT_GT(block, previousBlock) << "levels " << first << "-" << first + 4;
        previousBlock = block;
    }
    // The loop above compares crowns within their own block; this one sets level 30 against all
    // the levels before it.
    for (int32_t level = 1; level < 30; ++level) {
        EXPECT_LT(shapes.at(level).threat, shapes.at(30).threat) << level;
    }
}

TEST_F(ShippedTables, WheelsHoldEightSlotsEachWithPercentsOfAHundred) {
    for (int32_t type : {1, 2}) {
        const auto slots = T().GetSpinDataWithType(type);
        ASSERT_EQ(slots.size(), 8u) << "wheel " << type;
        int32_t sum = 0;
        for (const auto& s : slots)
            sum += s.percent;
        EXPECT_EQ(sum, 100) << "wheel " << type;
    }
    int heroPrizes = 0;
    for (const auto& s : T().GetSpinDataWithType(2)) {
        // A hero id of 0 or more is a prize; -1 marks a slot without one.
        if (s.hero >= 0) {
            ++heroPrizes;
            EXPECT_GT(s.gold, 0);  // the hero rides on a gold slot
        }
    }
    EXPECT_GE(heroPrizes, 1);
    for (const auto& s : T().GetSpinDataWithType(1))
        EXPECT_EQ(s.hero, -1);
}

TEST_F(ShippedTables, DailyRewardRunsSevenDaysEndingWithAHero) {
    for (int32_t day = 1; day <= 7; ++day)
        ASSERT_TRUE(T().GetDailyRewardData(day)) << day;
    // The loop above asserted that all seven days exist, so the dereferences below are sound.
    const auto day7 = T().GetDailyRewardData(7);
    EXPECT_GE(day7->id_hero, 0);
    EXPECT_LT(day7->id_hero, 10);
    for (int32_t day = 1; day <= 6; ++day) {
        EXPECT_EQ(T().GetDailyRewardData(day)->id_hero, -1);
        EXPECT_GT(day7->gold, T().GetDailyRewardData(day)->gold);
    }
}

TEST_F(ShippedTables, ShopSellsTheFivePacksBoostersAndTheFreeGift) {
    int32_t lastGems = 0;
    for (int32_t id = 1; id <= 5; ++id) {
        const auto pack = T().GetShopDataWithID(id);
        ASSERT_TRUE(pack) << id;
        // lastGems starts at 0, so the first pack must hold gems and each later one more than the
        // last.
        EXPECT_GT(pack->gem, lastGems);
        EXPECT_GT(pack->price_usd, 0);
        EXPECT_EQ(pack->price_video, 0);
        lastGems = pack->gem;
    }
    const auto gift = T().GetShopDataWithID(9);
    ASSERT_TRUE(gift);
    EXPECT_GT(gift->gem, 0);
    EXPECT_GT(gift->timer, 0);
    // The timer counts minutes, as the shop screen's test uses it, so the wait stays under an
    // hour.
    EXPECT_LT(gift->timer, 60);
    bool boosterForGems = false;
    bool boosterForVideo = false;
    for (const ShopDataSave& o : T().shopDatas) {
        // An offer that also gives gems is not taken for a booster offer.
        const bool booster = o.gem == 0 && (o.booster1 + o.booster2 + o.booster3) > 0;
        boosterForGems |= booster && o.price_gem > 0;
        boosterForVideo |= booster && o.price_video > 0;
    }
    EXPECT_TRUE(boosterForGems);
    EXPECT_TRUE(boosterForVideo);
}

TEST_F(ShippedTables, ExperienceGrowsWithEveryPlayerLevel) {
    const auto& levels = T().levelDataSaves;
    for (size_t i = 0; i < levels.size(); ++i) {
        // Levels count from 1 without gaps: row 0 is level 1.
        EXPECT_EQ(levels[i].level, static_cast<int32_t>(i + 1));
        if (i > 0) {
            EXPECT_GT(levels[i].exp, levels[i - 1].exp) << levels[i].level;
        }
    }
}

}  // namespace
