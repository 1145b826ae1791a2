/*
 * Pins down the player's record: its JSON text, the events of its setters and its queries on
 * heroes and the special wheel. The text is checked in both directions, against a literal, against
 * a document built by the JSON library, and by reading it back. Reading yields either a record or
 * an error message, so the tests check the record before they use it. The setter tests listen on
 * static delegates, which they must leave again. The remaining tests work on plain records in
 * memory and need no app.
 */
#include "game/data/UserDataSave.h"

#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/DelegateManager.h"
#include "game/data/BalanceTables.h"
#include "game/data/UserDataStore.h"

namespace {

// The scalar values all differ, so two swapped fields would show up in the text. The current hero,
// 4, is the second entry of the list, not the first.
UserDataSave SampleRecord() {
    UserDataSave r;
    r.Level = 7;
    r.Exp = 35;
    r.Gem = -3;
    r.Gold = 123456;
    r.Video = 2;
    r.CurrentHeroID = 4;
    r.CurrentGameLevel = 12;
    r.Boosters = {0, 5, 2};
    r.SpecialLuckyWheel = {1, 0, 0, 1, 0, 0, 0, 1};
    r.UnlockedHeroes = {{0, 5, 50, 500}, {4, 2, 21, 210}};
    return r;
}

// Compares the written texts, so a field that ToJson left out would go unnoticed here; the literal
// and the document text in the other tests cover that.
void ExpectSameRecord(const UserDataSave& a, const UserDataSave& b) {
    EXPECT_EQ(a.ToJson(), b.ToJson());
}

TEST(UserDataSaveJson, KeysInFieldOrderCompact) {
    // Two table rows go in, but only the first becomes an owned hero; the row of hero 2 must not
    // appear in the text.
    UserDataSave r = UserDataStore::FirstStartRecord({{0, 1, 10, 100}, {0, 2, 12, 120}});
    EXPECT_EQ(r.ToJson(),
              R"({"Level":1,"Exp":0,"Gem":50,"Gold":200,"Video":0,"CurrentHeroID":0,)"
              R"("CurrentGameLevel":1,"Boosters":[1,1,1],"SpecialLuckyWheel":[0,0,0,0,0,0,0,0],)"
              R"("UnlockedHeroes":[{"id":0,"level":1,"attack":10,"health":100}]})");
}

TEST(UserDataSaveJson, RoundTripsEveryField) {
    const UserDataSave r = SampleRecord();
    auto back = UserDataSave::FromJson(r.ToJson());
    ASSERT_TRUE(back.record) << back.error;
    ExpectSameRecord(*back.record, r);
    // Read directly from the record, at the far end of each list, so that not everything rests on
    // comparing texts.
    EXPECT_EQ(back.record->UnlockedHeroes[1].attack, 21);
    EXPECT_EQ(back.record->SpecialLuckyWheel[7], 1);
}

// The record's text as it was made before it was written directly: a document built with the
// JSON library and dumped. Stored records must keep these bytes exactly.
std::string DocumentText(const UserDataSave& r) {
    using Json = nlohmann::ordered_json;
    // ordered_json keeps keys in the order they are assigned, where the plain json type would sort
    // them by name. Starting from an explicit array makes a record without heroes dump [] and not
    // null.
    Json heroes = Json::array();
    for (const auto& h : r.UnlockedHeroes) {
        Json e = Json::object();
        e["id"] = h.id;
        e["level"] = h.level;
        e["attack"] = h.attack;
        e["health"] = h.health;
        heroes.push_back(std::move(e));
    }
    Json j = Json::object();
    j["Level"] = r.Level;
    j["Exp"] = r.Exp;
    j["Gem"] = r.Gem;
    j["Gold"] = r.Gold;
    j["Video"] = r.Video;
    j["CurrentHeroID"] = r.CurrentHeroID;
    j["CurrentGameLevel"] = r.CurrentGameLevel;
    j["Boosters"] = r.Boosters;
    j["SpecialLuckyWheel"] = r.SpecialLuckyWheel;
    j["UnlockedHeroes"] = std::move(heroes);
    return j.dump();
}

TEST(UserDataSaveJson, WrittenTextIsTheDocumentTextByteForByte) {
    struct Case {
        const char* name;
        UserDataSave record;
    };
    // Both 32-bit limits, zero, small negatives and a ten-digit number with trailing zeros, the
    // places where hand-written number output tends to slip.
    UserDataSave extremes;
    extremes.Level = INT32_MAX;
    extremes.Exp = INT32_MIN;
    extremes.Gem = -1;
    extremes.Gold = 0;
    extremes.Video = -2147483647;
    extremes.CurrentHeroID = 1000000000;
    extremes.Boosters = {INT32_MIN, 0, INT32_MAX};
    extremes.SpecialLuckyWheel = {1, 1, 1, 1, 1, 1, 1, 1};
    extremes.UnlockedHeroes = {{INT32_MIN, INT32_MAX, -1, 0}};
    UserDataSave manyHeroes = SampleRecord();
    // Adds 40 heroes to the two of the sample. Levels cycle from 1 to 5 and health goes negative;
    // id 39, for example, gets level 5, attack 39007 and health -3899649.
    for (int id = 0; id < 40; ++id)
        manyHeroes.UnlockedHeroes.push_back({id, id % 5 + 1, id * 1000 + 7, -id * 99991});
    const std::vector<Case> cases = {
        {"defaults, no heroes", UserDataSave{}},
        {"first start", UserDataStore::FirstStartRecord({{3, 1, 10, 100}})},
        {"sample", SampleRecord()},
        {"extremes", extremes},
        {"many heroes", manyHeroes},
    };
    // One buffer serves all the cases, so each write also meets the text of the case before it.
    std::string kept = "left over from an earlier save, longer than nothing";
    for (const Case& c : cases) {
        const std::string expected = DocumentText(c.record);
        EXPECT_EQ(c.record.ToJson(), expected) << c.name;
        // Written into a kept buffer: replaced, not appended to.
        c.record.WriteJson(kept);
        EXPECT_EQ(kept, expected) << c.name;
        auto back = UserDataSave::FromJson(kept);
        ASSERT_TRUE(back.record) << c.name << ": " << back.error;
        EXPECT_EQ(DocumentText(*back.record), expected) << c.name;
    }
}

TEST(UserDataSaveJson, MissingKeysKeepDefaultsUnknownKeysAreIgnored) {
    auto r = UserDataSave::FromJson(R"({"Gold":7,"Extra":{"x":[1]},"UnlockedHeroes":[{"id":3}]})");
    ASSERT_TRUE(r.record) << r.error;
    EXPECT_EQ(r.record->Gold, 7);
    // Gem is absent from the text and keeps the record's default of 50. A hero entry has defaults
    // of its own: its missing level reads as 0, while the record's Level starts at 1.
    EXPECT_EQ(r.record->Gem, 50);
    EXPECT_EQ(r.record->Level, 1);
    EXPECT_EQ(r.record->CurrentGameLevel, 1);
    ASSERT_EQ(r.record->UnlockedHeroes.size(), 1u);
    EXPECT_EQ(r.record->UnlockedHeroes[0].id, 3);
    EXPECT_EQ(r.record->UnlockedHeroes[0].level, 0);
}

TEST(UserDataSaveJson, TextsThatAreNoRecordAreRefused) {
    // Covers broken or empty text, a top level that is no object, wrong value types, a fraction,
    // numbers one past either 32-bit limit, arrays shorter or longer than their fixed size, and
    // malformed hero entries. One bad value refuses the whole text.
    const char* bad[] = {
        "",
        "{\"Gold\":",
        "not json",
        "[1,2,3]",
        "42",
        R"({"Gold":"200"})",
        R"({"Gold":null})",
        R"({"Gold":2.5})",
        R"({"Gold":2147483648})",
        R"({"Gem":-2147483649})",
        R"({"Boosters":[1,1]})",
        R"({"Boosters":[1,1,1,1]})",
        R"({"SpecialLuckyWheel":[0,0,0,0,0,0,0,"1"]})",
        R"({"UnlockedHeroes":{"id":0}})",
        R"({"UnlockedHeroes":[7]})",
        R"({"UnlockedHeroes":[{"id":0,"level":"max"}]})",
    };
    for (const char* text : bad) {
        auto r = UserDataSave::FromJson(text);
        EXPECT_FALSE(r.record) << text;
        EXPECT_FALSE(r.error.empty()) << text;
    }
    // The limits themselves are still valid; only the next number beyond them is refused above.
    auto edge = UserDataSave::FromJson(R"({"Gold":2147483647,"Gem":-2147483648})");
    ASSERT_TRUE(edge.record) << edge.error;
    EXPECT_EQ(edge.record->Gold, 2147483647);
    // Spelled as a subtraction because 2147483648 does not fit a 32-bit int, so a negated literal
    // would have a wider type.
    EXPECT_EQ(edge.record->Gem, -2147483647 - 1);
}

struct PropertyEvents : ::testing::Test {
    int gold = 0, gem = 0, level = 0, video = 0;
    DelegateManager::OnChangeGoldDelegate::Token tg;
    DelegateManager::OnChangeGemDelegate::Token tm;
    DelegateManager::OnChangeLevelDelegate::Token tl;
    DelegateManager::OnChangeVideoDelegate::Token tv;
    void SetUp() override {
        tg = DelegateManager::OnChangeGoldCallback.Add([this] { ++gold; });
        tm = DelegateManager::OnChangeGemCallback.Add([this] { ++gem; });
        tl = DelegateManager::OnChangeLevelCallback.Add([this] { ++level; });
        tv = DelegateManager::OnChangeVideoCallback.Add([this] { ++video; });
    }
    // The delegates are static and outlive the fixture, while the listeners hold its this pointer,
    // so each token added in SetUp is removed here.
    void TearDown() override {
        DelegateManager::OnChangeGoldCallback.Remove(tg);
        DelegateManager::OnChangeGemCallback.Remove(tm);
        DelegateManager::OnChangeLevelCallback.Remove(tl);
        DelegateManager::OnChangeVideoCallback.Remove(tv);
    }
};

TEST_F(PropertyEvents, EachPropertyRaisesItsOwnEventFieldsStaySilent) {
    UserDataSave r;
    r.SetGOLD(1);
    r.SetGOLD(1);  // an unchanged value is announced as well
    r.SetGEM(2);
    r.SetLEVEL(3);
    r.SetVIDEO(4);
    EXPECT_EQ((std::vector<int>{gold, gem, level, video}), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(r.GOLD(), 1);
    EXPECT_EQ(r.GEM(), 2);
    EXPECT_EQ(r.LEVEL(), 3);
    EXPECT_EQ(r.VIDEO(), 4);
    // Writing the fields directly changes the values but tells nobody: the counts below are the
    // same as before. Code that needs listeners to hear of a change has to use the setters.
    r.Gold = 9;
    r.Gem = 9;
    r.Level = 9;
    r.Video = 9;
    EXPECT_EQ((std::vector<int>{gold, gem, level, video}), (std::vector<int>{2, 1, 1, 1}));
}

TEST(UserDataSaveHeroes, QueriesOverTheOwnedHeroes) {
    UserDataSave r;
    EXPECT_FALSE(r.CheckUpgradeForAllHero());  // no heroes
    EXPECT_FALSE(r.CheckUpgradeForCurrentHero());
    EXPECT_EQ(r.GetCurrentHeroInfo(), nullptr);

    r.UnlockedHeroes = {{0, 5, 1, 1}, {2, 5, 1, 1}, {2, 1, 9, 9}};
    // Drops the third entry again, which leaves heroes 0 and 2, both at level 5.
    r.UnlockedHeroes.pop_back();
    EXPECT_FALSE(r.CheckUpgradeForAllHero());  // every hero at level 5
    // A single hero below level 5 is enough to make the check true.
    r.UnlockedHeroes[1].level = 4;
    EXPECT_TRUE(r.CheckUpgradeForAllHero());

    r.CurrentHeroID = 2;
    EXPECT_TRUE(r.CheckHeroUnlocked(2));
    EXPECT_FALSE(r.CheckHeroUnlocked(1));
    EXPECT_TRUE(r.CheckUpgradeForCurrentHero());
    // The entry is the record's own: an upgrade changes it in place.
    HeroesDataSave* current = r.GetCurrentHeroInfo();
    ASSERT_NE(current, nullptr);
    // The pointer leads into the vector, so it is good only until the vector changes size; it is
    // not used after the push_back further down.
    current->level = 5;
    EXPECT_EQ(r.UnlockedHeroes[1].level, 5);
    EXPECT_FALSE(r.CheckUpgradeForCurrentHero());
    EXPECT_EQ(r.GetUnlockedHeroInfo(7), nullptr);

    // First match wins for a repeated id.
    r.UnlockedHeroes.push_back({2, 3, 0, 0});
    EXPECT_EQ(r.GetUnlockedHeroInfo(2)->level, 5);
}

TEST(UserDataSaveHeroes, MaxLevelRowComesFromTheTableNotTheCopy) {
    BalanceTables tables;
    // The call returns something that tests false on success. The table's own keys are atk and hp,
    // which arrive in the rows as attack and health.
    ASSERT_FALSE(tables.LoadHeroesData(R"([
        {"id":0,"level":1,"atk":10,"hp":100},{"id":1,"level":1,"atk":20,"hp":200},
        {"id":1,"level":5,"atk":60,"hp":600}])"));
    UserDataSave r = UserDataStore::FirstStartRecord(tables.heroesDatas);
    r.UnlockedHeroes[0].attack = 999;  // a copy: the table keeps its row
    EXPECT_EQ(tables.heroesDatas[0].attack, 10);
    EXPECT_FALSE(r.GetCurrentHeroWithMaxLevel(tables));  // hero 0 has no level-5 row
    r.CurrentHeroID = 1;
    // The record owns only hero 0, so the row is looked up in the table by CurrentHeroID alone and
    // the hero need not be unlocked.
    auto max = r.GetCurrentHeroWithMaxLevel(tables);
    ASSERT_TRUE(max);
    EXPECT_EQ(max->attack, 60);
}

TEST(UserDataSaveSpecialWheel, LockAndUnlockChecks) {
    UserDataSave r;
    // Zero means unlocked, so a fresh wheel counts as all unlocked. The two checks are not
    // opposites: with one slot set, both are false.
    EXPECT_TRUE(r.CheckSpecialSpinUnlockAll());
    EXPECT_FALSE(r.CheckSpecialSpinLockAll());
    r.SpecialLuckyWheel[3] = 1;
    EXPECT_FALSE(r.CheckSpecialSpinUnlockAll());
    EXPECT_FALSE(r.CheckSpecialSpinLockAll());
    r.SpecialLuckyWheel.fill(1);
    EXPECT_TRUE(r.CheckSpecialSpinLockAll());
    // From a fully locked wheel the reset clears every slot and returns true. Called again on the
    // cleared wheel it returns false.
    EXPECT_TRUE(r.ResetSpecialSpin());
    EXPECT_TRUE(r.CheckSpecialSpinUnlockAll());
    EXPECT_FALSE(r.ResetSpecialSpin());
}

}  // namespace
