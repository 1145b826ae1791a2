/*
 * Maps the JSON keys of the tables to the int32_t fields of their record types at compile time.
 * Each TableSchema specialization pairs key names with a pointer to member and a rule; ParseTable
 * loops over that list and hands the field and rule to ReadTableField. A new column is therefore
 * one more entry and a larger array size, with no change to the parser. Key names belong to the
 * table text and may differ from the field names.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "game/data/DailyRewardSave.h"
#include "game/data/EnemySpawnChapter.h"
#include "game/data/HeroShopDataSave.h"
#include "game/data/HeroesDataSave.h"
#include "game/data/LevelDataSave.h"
#include "game/data/ShopDataSave.h"
#include "game/data/SpinDataSave.h"
#include "game/data/WeaponDataSave.h"

// How the text of a table value becomes its field.
enum class TableKeyRule {
    Number,      // a text that is no 32-bit integer gives 0
    // Only a text of length zero counts as empty: " " goes to the integer parser, fails there and
    // gives 0, not -1.
    OptionalId,  // an empty text keeps the field's default (-1); anything else as Number
    // Numbers out of range take the fallback too: 3000000000 gives -1 here and 0 under Number.
    HeroId,      // a text that is no 32-bit integer gives -1 (no hero)
};

template <typename Record>
struct TableKey {
    std::string_view key;
    // Applied as record.*key.field. It can point to int32_t fields only, so a column of another
    // type needs a new kind of entry.
    int32_t Record::*field;
    TableKeyRule rule;
};

// The keys of each table, in the order they are read. Every key must be in every row.
template <typename Record>
struct TableSchema;

template <>
struct TableSchema<HeroShopDataSave> {
    using R = HeroShopDataSave;
    // The size must match the list. Too many entries fail to compile, but too few leave trailing
    // ones with an empty key and a null member pointer, which ParseTable would still look up.
    static constexpr std::array<TableKey<R>, 6> keys{{
        {"id", &R::id, TableKeyRule::Number},
        {"level_unlock", &R::level_unlock, TableKeyRule::Number},
        {"buy_gold", &R::buy_gold, TableKeyRule::Number},
        {"buy_gem", &R::buy_gem, TableKeyRule::Number},
        {"buy_video", &R::buy_video, TableKeyRule::Number},
        {"id_weapons", &R::id_weapon, TableKeyRule::OptionalId},
    }};
};

template <>
struct TableSchema<HeroesDataSave> {
    using R = HeroesDataSave;
    // "atk" and "hp" are the table's names; the saved player record writes the same fields as
    // "attack" and "health".
    static constexpr std::array<TableKey<R>, 4> keys{{
        {"id", &R::id, TableKeyRule::Number},
        {"level", &R::level, TableKeyRule::Number},
        {"atk", &R::attack, TableKeyRule::Number},
        {"hp", &R::health, TableKeyRule::Number},
    }};
};

template <>
struct TableSchema<SpinDataSave> {
    using R = SpinDataSave;
    // An empty "hero" text gives -1, so it cannot be mistaken for hero 0.
    static constexpr std::array<TableKey<R>, 7> keys{{
        {"slot", &R::slot, TableKeyRule::Number},
        {"type", &R::type, TableKeyRule::Number},
        {"gold", &R::gold, TableKeyRule::Number},
        {"gem", &R::gem, TableKeyRule::Number},
        {"hero", &R::hero, TableKeyRule::HeroId},
        {"percent", &R::percent, TableKeyRule::Number},
        {"level_up", &R::level_up, TableKeyRule::Number},
    }};
};

template <>
struct TableSchema<DailyRewardSave> {
    using R = DailyRewardSave;
    static constexpr std::array<TableKey<R>, 8> keys{{
        {"day", &R::day, TableKeyRule::Number},
        {"gold", &R::gold, TableKeyRule::Number},
        {"gem", &R::gem, TableKeyRule::Number},
        {"energy", &R::energy, TableKeyRule::Number},
        {"booster1", &R::booster1, TableKeyRule::Number},
        {"booster2", &R::booster2, TableKeyRule::Number},
        {"booster3", &R::booster3, TableKeyRule::Number},
        {"id_hero", &R::id_hero, TableKeyRule::HeroId},
    }};
};

template <>
struct TableSchema<ShopDataSave> {
    using R = ShopDataSave;
    static constexpr std::array<TableKey<R>, 11> keys{{
        {"id", &R::id, TableKeyRule::Number},
        {"type", &R::type, TableKeyRule::Number},
        {"gem", &R::gem, TableKeyRule::Number},
        {"booster1", &R::booster1, TableKeyRule::Number},
        {"booster2", &R::booster2, TableKeyRule::Number},
        {"booster3", &R::booster3, TableKeyRule::Number},
        {"timer", &R::timer, TableKeyRule::Number},
        {"price_usd", &R::price_usd, TableKeyRule::Number},
        {"price_gold", &R::price_gold, TableKeyRule::Number},
        {"price_gem", &R::price_gem, TableKeyRule::Number},
        {"price_video", &R::price_video, TableKeyRule::Number},
    }};
};

template <>
struct TableSchema<WeaponDataSave> {
    using R = WeaponDataSave;
    // "name" is read as an integer like the rest, so a name in words is stored as 0.
    static constexpr std::array<TableKey<R>, 4> keys{{
        {"id", &R::id, TableKeyRule::Number},
        {"name", &R::name, TableKeyRule::Number},
        {"atk", &R::attack, TableKeyRule::Number},
        {"num", &R::num, TableKeyRule::Number},
    }};
};

template <>
struct TableSchema<EnemySpawnChapter> {
    using R = EnemySpawnChapter;
    // "id_weapons" fills id_weapon: an empty text keeps the default, "7" stores 7 and "abc" stores
    // 0.
    static constexpr std::array<TableKey<R>, 7> keys{{
        {"level", &R::level, TableKeyRule::Number},
        {"id_enemy", &R::id_enemy, TableKeyRule::Number},
        {"atk", &R::attack, TableKeyRule::Number},
        {"hp", &R::hp, TableKeyRule::Number},
        {"id_weapons", &R::id_weapon, TableKeyRule::OptionalId},
        {"time_show", &R::time_show, TableKeyRule::Number},
        {"point", &R::point, TableKeyRule::Number},
    }};
};

template <>
struct TableSchema<LevelDataSave> {
    using R = LevelDataSave;
    static constexpr std::array<TableKey<R>, 2> keys{{
        {"level", &R::level, TableKeyRule::Number},
        {"exp", &R::exp, TableKeyRule::Number},
    }};
};
