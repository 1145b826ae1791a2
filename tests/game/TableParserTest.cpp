/*
 * Checks how JSON text becomes typed table rows, from single values up to whole documents. The
 * value tests splice raw JSON text into otherwise valid rows and compare the result under three
 * fallback rules, while the table tests feed complete arrays and look at the kept rows together
 * with the error string. Failures fall into two groups: a bad row keeps what was read before it,
 * whereas malformed or too deeply nested text yields no rows at all. The tests share no mutable
 * state, so they can run in any order.
 */
#include "game/data/TableParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/BalanceTables.h"

namespace {

using ::testing::HasSubstr;

// A valid row of each table with one value replaced by raw JSON text.
std::string HeroRow(std::string_view key, std::string_view raw) {
    // The search below depends on this exact spelling, with one space after each colon, and on
    // values that hold no comma or brace themselves.
    std::string row = R"({"id": 1, "level_unlock": 2, "buy_gold": 3, "buy_gem": 4,
                          "buy_video": 5, "id_weapons": 6})";
    // The key must occur in the template: a failed find returns npos, and adding the needle size
    // to that wraps round to a meaningless offset. The quotes around the key keep "id" from
    // matching inside "id_weapons".
    const std::string needle = "\"" + std::string(key) + "\": ";
    const size_t at = row.find(needle) + needle.size();
    // The old value ends at a comma, or at the closing brace for the last key. Only the template
    // is searched, so the raw text may hold commas and braces: HeroRow("id_weapons", "[1,2]")
    // gives "id_weapons": [1,2]}.
    const size_t end = row.find_first_of(",}", at);
    return row.replace(at, end - at, raw);
}

// One input with its expected result under each fallback rule. The three numbers agree whenever
// the text parses. An empty string gives 0, -1, -1, and text that does not parse gives 0, 0, -1,
// so an empty weapon means none while a garbled one becomes 0.
struct ValueCase {
    const char* raw;  // JSON text of the value
    int32_t number;   // plain keys
    int32_t weapon;   // "id_weapons"
    int32_t hero;     // "hero" / "id_hero"
};

// Every value is read through its text form as a 32-bit decimal; the three rules differ only
// for texts that are empty or do not parse.
const ValueCase kValueCases[] = {
    {"5", 5, 5, 5},
    {"\"5\"", 5, 5, 5},
    {"\" -7 \"", -7, -7, -7},
    {"\"+3\"", 3, 3, 3},
    {"\"\\t12\\r\\n\"", 12, 12, 12},
    {"\"007\"", 7, 7, 7},
    {"0", 0, 0, 0},
    {"-1", -1, -1, -1},
    {"2147483647", 2147483647, 2147483647, 2147483647},
    {"-2147483648", INT32_MIN, INT32_MIN, INT32_MIN},
    {"\"-2147483648\"", INT32_MIN, INT32_MIN, INT32_MIN},
    {"2147483648", 0, 0, -1},
    {"\"2147483648\"", 0, 0, -1},
    {"-2147483649", 0, 0, -1},
    {"99999999999999999999", 0, 0, -1},
    {"\"abc\"", 0, 0, -1},
    {"\"\"", 0, -1, -1},
    {"\" \"", 0, 0, -1},
    {"\"1 2\"", 0, 0, -1},
    {"\"- 5\"", 0, 0, -1},
    {"\"+\"", 0, 0, -1},
    {"\"+-3\"", 0, 0, -1},
    {"\"0x10\"", 0, 0, -1},
    {"\"1e2\"", 0, 0, -1},
    {"1e2", 0, 0, -1},
    {"1.5", 0, 0, -1},
    {"5.0", 0, 0, -1},
    {"\"5.0\"", 0, 0, -1},
    {"true", 0, 0, -1},
    {"false", 0, 0, -1},
    {"[]", 0, 0, -1},
    {"[5]", 0, 0, -1},
    {"{}", 0, 0, -1},
    {"\"\\u0663\"", 0, 0, -1},  // a digit of another script
};

TEST(TableValueRules, EveryKeyRuleOverTheValueCases) {
    for (const ValueCase& c : kValueCases) {
        // Names the raw value in a failure message, since one loop covers the whole table.
        SCOPED_TRACE(c.raw);
        // The splice happens inside an otherwise valid row, so a bad value has to fall back
        // without turning the row into an error; that is why Ok() is asserted even for inputs such
        // as true or {}.
        const auto plain = ParseTable<HeroShopDataSave>("[" + HeroRow("buy_gem", c.raw) + "]");
        ASSERT_TRUE(plain.Ok()) << plain.error;
        ASSERT_EQ(plain.rows.size(), 1u);
        EXPECT_EQ(plain.rows[0].buy_gem, c.number);

        const auto weapon = ParseTable<HeroShopDataSave>("[" + HeroRow("id_weapons", c.raw) + "]");
        ASSERT_TRUE(weapon.Ok()) << weapon.error;
        EXPECT_EQ(weapon.rows[0].id_weapon, c.weapon);

        // The hero rule is tried through two record types, because each one wires its key to the
        // rule separately: "hero" here and "id_hero" in the daily table.
        const std::string spin = std::string(R"([{"slot":1,"type":2,"gold":3,"gem":4,"hero":)") +
                                 c.raw + R"(,"percent":5,"level_up":6}])";
        const auto spinRows = ParseTable<SpinDataSave>(spin);
        ASSERT_TRUE(spinRows.Ok()) << spinRows.error;
        EXPECT_EQ(spinRows.rows[0].hero, c.hero);

        const std::string daily =
            std::string(R"([{"day":1,"gold":0,"gem":0,"energy":0,"booster1":0,"booster2":0,)") +
            R"("booster3":0,"id_hero":)" + c.raw + "}]";
        const auto dailyRows = ParseTable<DailyRewardSave>(daily);
        ASSERT_TRUE(dailyRows.Ok()) << dailyRows.error;
        EXPECT_EQ(dailyRows.rows[0].id_hero, c.hero);
    }
}

// Calls the integer parser directly, where failure shows as nullopt; through a table the same
// failure would already be replaced by 0 or -1.
TEST(TableValueRules, ParseTableIntAcceptsOnlySignedDecimalsWithBlanksAround) {
    EXPECT_EQ(ParseTableInt("\v\f 42 \r"), 42);
    EXPECT_EQ(ParseTableInt("-0"), 0);
    EXPECT_EQ(ParseTableInt("+2147483647"), 2147483647);
    // The explicit length keeps the zero byte in the view. Built from the bare literal, the view
    // would end before it and read as a valid 12.
    EXPECT_EQ(ParseTableInt(std::string_view("12\0", 3)), std::nullopt);
    EXPECT_EQ(ParseTableInt("12a"), std::nullopt);
    // The literal is split because a hex escape takes in every hex digit that follows, so the 5
    // would otherwise become part of \xA0.
    EXPECT_EQ(ParseTableInt("\xC2\xA0"
                            "5"),
              std::nullopt);  // no-break space is no blank
    // Overflow is judged by value and not by digit count: 23 digits with leading zeros still give
    // 1.
    EXPECT_EQ(ParseTableInt("00000000000000000000001"), 1);
}

TEST(TableRecords, DefaultsAreZeroAndMinusOneForNoHeroOrWeapon) {
    EXPECT_EQ(HeroShopDataSave{}.id_weapon, -1);
    EXPECT_EQ(EnemySpawnChapter{}.id_weapon, -1);
    EXPECT_EQ(SpinDataSave{}.hero, -1);
    EXPECT_EQ(DailyRewardSave{}.id_hero, -1);
    EXPECT_EQ(HeroShopDataSave{}.buy_gold, 0);
    EXPECT_EQ(ShopDataSave{}.price_video, 0);
}

// Distinct values per key catch a key wired to the wrong field.
TEST(TableParser, EveryKeyLandsInItsOwnField) {
    // JSON names and field names differ in places: "id_weapons" fills id_weapon and "atk" fills
    // attack, while "hp" fills health in HeroesDataSave but hp in EnemySpawnChapter.
    const auto hero = ParseTable<HeroShopDataSave>(
        R"([{"id":1,"level_unlock":2,"buy_gold":3,"buy_gem":4,"buy_video":5,"id_weapons":6}])");
    ASSERT_TRUE(hero.Ok());
    const HeroShopDataSave& h = hero.rows[0];
    EXPECT_EQ(std::vector<int32_t>(
                  {h.id, h.level_unlock, h.buy_gold, h.buy_gem, h.buy_video, h.id_weapon}),
              std::vector<int32_t>({1, 2, 3, 4, 5, 6}));

    const auto detail = ParseTable<HeroesDataSave>(R"([{"id":1,"level":2,"atk":3,"hp":4}])");
    // at(0) throws when the parse gave no row, so a failed read ends the test instead of indexing
    // past the end.
    const HeroesDataSave& d = detail.rows.at(0);
    EXPECT_EQ(std::vector<int32_t>({d.id, d.level, d.attack, d.health}),
              std::vector<int32_t>({1, 2, 3, 4}));

    const auto spin = ParseTable<SpinDataSave>(
        R"([{"slot":1,"type":2,"gold":3,"gem":4,"hero":5,"percent":6,"level_up":7}])");
    const SpinDataSave& s = spin.rows.at(0);
    EXPECT_EQ(std::vector<int32_t>({s.slot, s.type, s.gold, s.gem, s.hero, s.percent, s.level_up}),
              std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7}));

    const auto daily = ParseTable<DailyRewardSave>(
        R"([{"day":1,"gold":2,"gem":3,"energy":4,"booster1":5,"booster2":6,"booster3":7,"id_hero":8}])");
    const DailyRewardSave& r = daily.rows.at(0);
    EXPECT_EQ(std::vector<int32_t>(
                  {r.day, r.gold, r.gem, r.energy, r.booster1, r.booster2, r.booster3, r.id_hero}),
              std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7, 8}));

    const auto shop = ParseTable<ShopDataSave>(
        R"([{"id":1,"type":2,"gem":3,"booster1":4,"booster2":5,"booster3":6,"timer":7,)"
        R"("price_usd":8,"price_gold":9,"price_gem":10,"price_video":11}])");
    const ShopDataSave& o = shop.rows.at(0);
    EXPECT_EQ(
        std::vector<int32_t>({o.id, o.type, o.gem, o.booster1, o.booster2, o.booster3, o.timer,
                              o.price_usd, o.price_gold, o.price_gem, o.price_video}),
        std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    const auto weapon = ParseTable<WeaponDataSave>(R"([{"id":1,"name":2,"atk":3,"num":4}])");
    const WeaponDataSave& w = weapon.rows.at(0);
    EXPECT_EQ(std::vector<int32_t>({w.id, w.name, w.attack, w.num}),
              std::vector<int32_t>({1, 2, 3, 4}));

    const auto enemy = ParseTable<EnemySpawnChapter>(
        R"([{"level":1,"id_enemy":2,"atk":3,"hp":4,"id_weapons":5,"time_show":6,"point":7}])");
    const EnemySpawnChapter& e = enemy.rows.at(0);
    EXPECT_EQ(std::vector<int32_t>(
                  {e.level, e.id_enemy, e.attack, e.hp, e.id_weapon, e.time_show, e.point}),
              std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7}));

    const auto exp = ParseTable<LevelDataSave>(R"([{"level":1,"exp":2}])");
    EXPECT_EQ(exp.rows.at(0).level, 1);
    EXPECT_EQ(exp.rows.at(0).exp, 2);
}

TEST(TableParser, KeepsTextOrderAndIgnoresUnknownKeys) {
    // The second row swaps its keys and carries a nested unknown value. The third has "level "
    // with a trailing space, which is a different key and must not overwrite the 2.
    const auto result = ParseTable<LevelDataSave>(R"([
        {"level": 3, "exp": 30, "note": "third"},
        {"exp": 10, "level": 1, "extra": {"nested": [1, 2]}},
        {"level": 2, "exp": 20, "level ": 99}
    ])");
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[0].level, 3);
    EXPECT_EQ(result.rows[1].level, 1);
    EXPECT_EQ(result.rows[1].exp, 10);
    EXPECT_EQ(result.rows[2].level, 2);
    // An empty array is a valid table with no rows, not an error.
    EXPECT_TRUE(ParseTable<LevelDataSave>("[]").Ok());
}

// A row lacking a key, or holding null, is a data error: the read stops there and keeps the
// rows before it.
TEST(TableParser, MissingOrNullKeyStopsAtThatRowKeepingEarlierRows) {
    struct Case {
        const char* text;
        size_t rowsKept;
        const char* error;
    };
    // Row numbers in the messages count from 1. The first case stops at row 3, so two rows stay
    // and the valid fourth is never returned. In {"exp":null} the missing "level" is reported
    // first, which fixes the order in which the keys are checked.
    const Case cases[] = {
        {R"([{"level":1,"exp":1},{"level":2,"exp":2},{"level":3},{"level":4,"exp":4}])", 2,
         R"(row 3: key "exp" is missing)"},
        {R"([{"level":1,"exp":1},{"level":null,"exp":2},{"level":3,"exp":3}])", 1,
         R"(row 2: key "level" is null)"},
        {R"([{"exp":null}])", 0, R"(row 1: key "level" is missing)"},
        {R"([{"level":1,"exp":1},5,{"level":3,"exp":3}])", 1, "row 2: not an object"},
        {R"([{"level":1,"exp":1},[1,2]])", 1, "row 2: not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = ParseTable<LevelDataSave>(c.text);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error, c.error);
        ASSERT_EQ(result.rows.size(), c.rowsKept);
        // The kept rows carry levels 1, 2 and so on, which shows that they are the leading rows in
        // their text order.
        for (size_t i = 0; i < c.rowsKept; ++i)
            EXPECT_EQ(result.rows[i].level, int32_t(i + 1));
    }
}

TEST(TableParser, MalformedTextGivesAnErrorWithTheReadersMessage) {
    // The fourth text holds a complete row before its stray comma, yet no row may come back: a
    // syntax error rejects the whole document, unlike an error in one row. The last two texts are
    // not valid UTF-8.
    const char* cases[] = {"",
                           "   ",
                           "[",
                           "[{\"level\":1,\"exp\":2},]",
                           "[{\"level\":1 \"exp\":2}]",
                           "[] trailing",
                           "{\"level\": 1",
                           "\xFF\xFE[]",
                           "[\"\xC3\x28\"]"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto result = ParseTable<LevelDataSave>(text);
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.rows.empty());
        EXPECT_THAT(result.error, HasSubstr("invalid JSON: "));
        EXPECT_THAT(result.error, HasSubstr("parse error"));
    }
    // These are well-formed JSON, so the message is compared exactly and has no "invalid JSON: "
    // prefix.
    for (const char* text : {"{}", "null", "5", "\"[]\"", "{\"rows\": []}"}) {
        SCOPED_TRACE(text);
        const auto result = ParseTable<LevelDataSave>(text);
        EXPECT_EQ(result.error, "the top level is not an array of rows");
        EXPECT_TRUE(result.rows.empty());
    }
}

// Nesting is capped before the JSON reader runs, for the top level and for a value alike, and
// brackets inside strings do not count.
TEST(TableParser, NestingDeeperThanTheCapIsRefusedWithItsPlace) {
    // nested(2) gives "[[]]", so the argument is the number of levels that the text adds.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        std::string text;
        std::string error;  // empty: reads
    };
    // This prefix is 18 bytes long and already opens two levels. With 63 more brackets the depth
    // reaches 65 at byte 18 + 63 = 81, counted from 1.
    const std::string row = R"([{"level":1,"exp":)";
    // With the note key the prefix grows to 28 bytes, so the 63rd bracket falls on byte 91, while
    // 62 brackets end exactly at the cap. In the last case an escaped quote comes before the
    // braces, so the depth count must not take it for the end of the string.
    const Case cases[] = {
        {nested(60000), "nested deeper than 64 levels (at byte 65)"},
        {row + nested(60000) + "}]", "nested deeper than 64 levels (at byte 81)"},
        {row + "1, \"note\":" + nested(62) + "}]", ""},  // 64 levels in all
        {row + "1, \"note\":" + nested(63) + "}]", "nested deeper than 64 levels (at byte 91)"},
        {row + "1, \"note\": \"" + std::string(60000, '[') + "\"}]", ""},
        {row + "1, \"note\": \"\\\"" + std::string(100, '{') + "\"}]", ""},
    };
    for (const Case& c : cases) {
        // Only the start of the text goes into the trace, as some cases run to more than 100,000
        // bytes.
        SCOPED_TRACE(c.text.substr(0, 100));
        const auto result = ParseTable<LevelDataSave>(c.text);
        EXPECT_EQ(result.error, c.error);
        // A refused text gives no rows, even when the deep nesting sits inside a row.
        EXPECT_EQ(result.rows.size(), c.error.empty() ? 1u : 0u);
    }
}

TEST(TableParser, TheReadersMessageIsCutShort) {
    // The reader quotes the token it failed on: here a string of a million characters.
    const std::string text = "[\"" + std::string(1000000, 'x');
    // The string is never closed, so the reader fails with the whole token in hand. The result
    // must keep its prefix, stay within 200 bytes and end in dots to show the cut.
    const auto result = ParseTable<LevelDataSave>(text);
    EXPECT_THAT(result.error, HasSubstr("invalid JSON: "));
    EXPECT_LE(result.error.size(), 200u);
    EXPECT_THAT(result.error, ::testing::EndsWith("..."));
}

}  // namespace
