/*
 * Checks how the balance tables are filled from JSON text and how rows are found in them again.
 * Each test builds its own tables, loads small hand-written rows and then queries them, so no
 * state passes between tests. The loaders return an optional error, which is why ASSERT_FALSE
 * around a load means it succeeded. Lookups for a single row return an optional, and lookups for
 * several rows return a list that may be empty. Rows are appended in reading order, and that order
 * decides which row a lookup finds first.
 */
#include "game/data/BalanceTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

// Builds one enemy row as JSON in which only level, id and health vary. The other keys are written
// out because a missing key is a load error, as the malformed chapter test shows; the empty
// id_weapons text is read as -1.
std::string Enemy(int level, int id, int hp) {
    return "{\"level\":" + std::to_string(level) + ",\"id_enemy\":" + std::to_string(id) +
           ",\"atk\":1,\"hp\":" + std::to_string(hp) +
           ",\"id_weapons\":\"\",\"time_show\":0,\"point\":0}";
}

// The rows are deliberately out of level order and hold a duplicate. Asking for hero 2 without a
// level means level 1, so the scan passes over the level-3 row and stops at attack 10, not 11.
TEST(BalanceTablesLookup, HeroLookupsTakeTheFirstMatchingRow) {
    BalanceTables tables;
    ASSERT_FALSE(tables.LoadHeroesData(R"([
        {"id":2,"level":3,"atk":30,"hp":300},
        {"id":2,"level":1,"atk":10,"hp":100},
        {"id":2,"level":1,"atk":11,"hp":111},
        {"id":1,"level":5,"atk":50,"hp":500}
    ])"));
    const auto levelOne = tables.GetHeroDataWithID(2);
    ASSERT_TRUE(levelOne);
    EXPECT_EQ(levelOne->level, 1);
    EXPECT_EQ(levelOne->attack, 10);  // the first of the two level-1 rows
    EXPECT_EQ(tables.GetHeroDataWithID(2, 3)->health, 300);
    // Hero 2 has levels 1 and 3 only. A missing level gives no row; there is no fallback to a
    // neighbouring level.
    EXPECT_FALSE(tables.GetHeroDataWithID(2, 2));
    EXPECT_FALSE(tables.GetHeroDataWithID(1));  // hero 1 has no level-1 row
    EXPECT_FALSE(tables.GetHeroDataWithID(7, 1));
}

// Unlike the hero lookup, a level that is not in the table yields the level-1 row. It is found by
// its level and not by its position, since here it comes second.
TEST(BalanceTablesLookup, LevelDataFallsBackToLevelOne) {
    BalanceTables tables;
    ASSERT_FALSE(tables.LoadLevelData(R"([{"level":2,"exp":120},{"level":1,"exp":100}])"));
    EXPECT_EQ(tables.GetLevelDataWithLevel(2)->exp, 120);
    EXPECT_EQ(tables.GetLevelDataWithLevel(999)->exp, 100);
    EXPECT_EQ(tables.GetLevelDataWithLevel(999)->level, 1);

    BalanceTables noLevelOne;
    ASSERT_FALSE(noLevelOne.LoadLevelData(R"([{"level":2,"exp":120}])"));
    // The fallback needs a level-1 row to exist; without one, or with an empty table, the caller
    // gets nothing and must check before dereferencing.
    EXPECT_FALSE(noLevelOne.GetLevelDataWithLevel(999));
    EXPECT_FALSE(BalanceTables{}.GetLevelDataWithLevel(1));
}

TEST(BalanceTablesLookup, ListsKeepTableOrderAndAreEmptyWhenNothingMatches) {
    BalanceTables tables;
    ASSERT_FALSE(tables.LoadSpinData(R"([
        {"slot":1,"type":2,"gold":1,"gem":0,"hero":"","percent":10,"level_up":0},
        {"slot":1,"type":1,"gold":2,"gem":0,"hero":"","percent":10,"level_up":0},
        {"slot":2,"type":2,"gold":3,"gem":0,"hero":4,"percent":10,"level_up":0}
    ])"));
    // Two of the three rows have type 2. They come back in table order, gold 1 before gold 3, with
    // the type-1 row between them left out.
    const auto special = tables.GetSpinDataWithType(2);
    ASSERT_EQ(special.size(), 2u);
    EXPECT_EQ(special[0].gold, 1);
    EXPECT_EQ(special[1].gold, 3);
    // The hero column may hold empty text or a number: empty text becomes -1 for no hero, while 4
    // stays 4.
    EXPECT_EQ(special[0].hero, -1);
    EXPECT_EQ(special[1].hero, 4);
    EXPECT_TRUE(tables.GetSpinDataWithType(3).empty());
}

TEST(BalanceTablesLookup, IdLookupsReturnNoneForAbsentIds) {
    BalanceTables tables;
    ASSERT_FALSE(tables.LoadHeroShopData(
        R"([{"id":0,"level_unlock":1,"buy_gold":0,"buy_gem":0,"buy_video":0,"id_weapons":""},
            {"id":1,"level_unlock":2,"buy_gold":100,"buy_gem":0,"buy_video":0,"id_weapons":3}])"));
    ASSERT_FALSE(tables.LoadWeaponData(R"([{"id":3,"name":1,"atk":9,"num":2}])"));
    ASSERT_FALSE(tables.LoadShopData(
        R"([{"id":9,"type":5,"gem":5,"booster1":0,"booster2":0,"booster3":0,"timer":30,)"
        R"("price_usd":0,"price_gold":0,"price_gem":0,"price_video":""}])"));
    ASSERT_FALSE(tables.LoadDailyRewardData(
        R"([{"day":7,"gold":1,"gem":2,"energy":0,"booster1":0,"booster2":0,"booster3":0,"id_hero":""}])"));

    // Id 0 is a real hero here, so absence is expressed by an empty optional and not by a zero id.
    // A missing weapon is -1 for the same reason.
    EXPECT_EQ(tables.GetHeroShopDataWithID(0)->id_weapon, -1);
    EXPECT_EQ(tables.GetHeroShopDataWithID(1)->id_weapon, 3);
    EXPECT_FALSE(tables.GetHeroShopDataWithID(2));
    EXPECT_EQ(tables.SelectWeaponDataWithId(3)->num, 2);
    // The weapon table holds only id 3, so id 0 finds nothing even though the hero shop accepts 0
    // as an id.
    EXPECT_FALSE(tables.SelectWeaponDataWithId(0));
    EXPECT_EQ(tables.GetShopDataWithID(9)->timer, 30);
    EXPECT_EQ(tables.GetShopDataWithID(9)->price_video, 0);  // empty text is not a video price
    EXPECT_FALSE(tables.GetShopDataWithID(1));
    EXPECT_EQ(tables.GetDailyRewardData(7)->id_hero, -1);
    EXPECT_FALSE(tables.GetDailyRewardData(1));
}

// Two tables work together: the shop list supplies the hero id and the hero table supplies the
// stats. Hero 1 ends the shop list, and its level-5 row with attack 50 is expected, not the
// level-4 row with attack 40.
TEST(BalanceTablesLookup, StrongestHeroIsTheLastShopHeroAtLevelFive) {
    BalanceTables tables;
    ASSERT_FALSE(tables.LoadHeroShopData(
        R"([{"id":0,"level_unlock":1,"buy_gold":0,"buy_gem":0,"buy_video":0,"id_weapons":""},
            {"id":1,"level_unlock":2,"buy_gold":100,"buy_gem":0,"buy_video":0,"id_weapons":""}])"));
    // The shop is loaded but there are no hero rows yet, so the id leads to no stats and the
    // result is empty.
    EXPECT_FALSE(tables.GetStrongestHeroInfo());
    ASSERT_FALSE(tables.LoadHeroesData(
        R"([{"id":1,"level":4,"atk":40,"hp":400},{"id":1,"level":5,"atk":50,"hp":500}])"));
    ASSERT_TRUE(tables.GetStrongestHeroInfo());
    EXPECT_EQ(tables.GetStrongestHeroInfo()->attack, 50);
    EXPECT_FALSE(BalanceTables{}.GetStrongestHeroInfo());
}

TEST(BalanceTablesLoad, ChaptersAppendInOrderAndLevelsGatherFromBoth) {
    BalanceTables tables;
    // Level 15 has a row in each chapter. The four rows end up in one list, and the level lookup
    // gathers across the chapter boundary.
    ASSERT_FALSE(tables.LoadEnemyChapters({"[" + Enemy(1, 0, 10) + "," + Enemy(15, 1, 11) + "]",
                                           "[" + Enemy(15, 2, 12) + "," + Enemy(16, 3, 13) + "]"}));
    ASSERT_EQ(tables.enemySpawns.size(), 4u);
    const auto level15 = tables.GetEnemysWithLevel(15);
    ASSERT_EQ(level15.size(), 2u);
    EXPECT_EQ(level15[0].id_enemy, 1);  // chapter1's row first
    EXPECT_EQ(level15[1].id_enemy, 2);
    EXPECT_EQ(level15[0].id_weapon, -1);
    EXPECT_TRUE(tables.GetEnemysWithLevel(17).empty());
}

TEST(BalanceTablesLoad, EmptyChapterAddsNothingAndMalformedChapterStopsTheLoad) {
    BalanceTables tables;
    // An empty chapter text counts as no rows and not as malformed JSON, so loading goes on to the
    // next chapter.
    EXPECT_FALSE(tables.LoadEnemyChapters({"", "[" + Enemy(16, 3, 13) + "]"}));
    EXPECT_EQ(tables.GetEnemysWithLevel(16).size(), 1u);

    BalanceTables broken;
    // The second row of the first chapter has only a level. The message counts rows from 1, names
    // a missing key and says which chapter failed.
    const auto error = broken.LoadEnemyChapters(
        {"[" + Enemy(1, 0, 10) + R"(,{"level":2}])", "[" + Enemy(16, 3, 13) + "]"});
    ASSERT_TRUE(error);
    EXPECT_THAT(*error, HasSubstr(R"(row 2: key "id_enemy" is missing)"));
    EXPECT_THAT(*error, HasSubstr("chapter 1"));
    ASSERT_EQ(broken.enemySpawns.size(), 1u);  // the row before the bad one stays
    // The second chapter is well formed, but it is not read once the first has failed, so its
    // level-16 enemy is absent.
    EXPECT_TRUE(broken.GetEnemysWithLevel(16).empty());
}

// Loading does not clear the table first: two rows loaded twice make four. The failing third load
// adds its good first row before stopping at the null, which makes five. A caller that wants fresh
// data needs a fresh table.
TEST(BalanceTablesLoad, LoadingAppendsSoATableLoadedTwiceHoldsItsRowsTwice) {
    BalanceTables tables;
    const char* text = R"([{"level":1,"exp":100},{"level":2,"exp":110}])";
    ASSERT_FALSE(tables.LoadLevelData(text));
    ASSERT_FALSE(tables.LoadLevelData(text));
    EXPECT_EQ(tables.levelDataSaves.size(), 4u);

    const auto error = tables.LoadLevelData(R"([{"level":3,"exp":120},{"level":4,"exp":null}])");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, R"(row 2: key "exp" is null)");
    EXPECT_EQ(tables.levelDataSaves.size(), 5u);
    EXPECT_EQ(tables.levelDataSaves.back().level, 3);

    // Here the returned optional holds an error, as text that is not JSON fails before adding a
    // row.
    EXPECT_TRUE(tables.LoadHeroesData("not json"));
    EXPECT_TRUE(tables.heroesDatas.empty());
}

}  // namespace
