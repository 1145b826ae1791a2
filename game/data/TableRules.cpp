/*
 * Checks the balance tables, once read into rows, against rules within a table, across tables and
 * against the game's limits, and records a problem for each breach. CheckRules runs one check per
 * table, with the two chapters taken together, and a check reports only on its own table. AddCell
 * marks the key as bad in its row, so a later report on the same cell is dropped and the order of
 * tests inside a check decides which problem is named. Tests that a named hero or weapon exists
 * first ask whether the other table was read. Records are never changed and rows never added or
 * removed here, so pointers to rows stay valid during a check.
 */
#include "game/data/TableRules.h"

#include <set>
#include <string>

namespace TableRows {
namespace {

using nlohmann::json;

// Messages below spell these limits out as text, such as "1 to 30", "exactly 8" and "1 to 59", so
// a changed constant needs its messages changed too.
constexpr int32_t kFirstGameLevel = 1;
constexpr int32_t kLastGameLevel = 30;
constexpr int32_t kMaxHeroLevel = 5;
constexpr int32_t kSpecialWheelSlots = 8;  // the saved record keeps eight special slots
constexpr int32_t kLuckyWheel = 1;
constexpr int32_t kSpecialWheel = 2;
constexpr int32_t kDays = 7;
constexpr int32_t kStorePacks = 5;  // shop ids 1 to 5 are the store's gem products
constexpr int32_t kFreeGemOffer = 9;
constexpr int32_t kMaxFreeGemMinutes = 59;  // the shop's countdown shows minutes and seconds

void CheckHeroes(Tables& t, const TableCheckLimits& limits) {
    CheckIdsArePositions(t.hero, "hero", limits.heroCount);
    // Ids takes every row, even one whose id was reported as out of place, so a hero that names
    // such a weapon does not draw a second report for the same slip.
    const std::set<int32_t> weaponIds = Ids(t.weapons, &WeaponDataSave::id);
    std::set<int32_t> prizeHeroes;
    // Heroes won on a wheel or as a daily reward need no price. Cells without a hero add -1 to the
    // set.
    for (const auto& row : t.spin.rows)
        prizeHeroes.insert(row.record.hero);
    for (const auto& row : t.daily.rows)
        prizeHeroes.insert(row.record.id_hero);

    for (auto& row : t.hero.rows) {
        const HeroShopDataSave& h = row.record;
        // A negative id_weapon means none and names nothing to look up. Without the test of
        // `read`, a weapons table that failed to load would leave the set empty and each armed
        // hero would be reported.
        if (Has(row, "id_weapons") && h.id_weapon >= 0 && t.weapons.read &&
            weaponIds.count(h.id_weapon) == 0) {
            t.hero.AddCell(row, "id_weapons",
                           "names weapon " + Str(h.id_weapon) + ", which is not in weapons.json");
        }
        // Hero 0 is owned from the start; any other hero needs a price or a prize to be had.
        const bool priced = h.buy_gold > 0 || h.buy_gem > 0 || h.buy_video > 0;
        // The row stays quiet when a price cell is already bad: its loaded value is only a
        // fallback, and the designer may well have meant a real price.
        if (h.id != 0 && !priced && prizeHeroes.count(h.id) == 0 && Has(row, "buy_gold") &&
            Has(row, "buy_gem") && Has(row, "buy_video")) {
            t.hero.AddRow(row, "hero " + Str(h.id) +
                                   " has no gold, gem or video price and is no prize, so it "
                                   "can never be had");
        }
    }
}

void CheckHeroDetail(Tables& t) {
    auto& detail = t.heroDetail;
    // An unread table has no rows, and going on would report all five levels of each hero as
    // missing on top of the one read error.
    if (!detail.read) return;
    const std::set<int32_t> heroIds = Ids(t.hero, &HeroShopDataSave::id);

    // Order matters for this row alone: the test looks at whichever row comes first in the table,
    // not at the row found by hero and level.
    if (!detail.rows.empty()) {
        const HeroesDataSave& first = detail.rows.front().record;
        if (first.id != 0 || first.level != 1) {
            detail.AddRow(detail.rows.front(),
                          "must be hero 0 at level 1 (a new player starts with a copy of it)");
        }
    }
    // A row is a repeat only when both hero and level match an earlier one, so hero 1 level 2 and
    // hero 2 level 2 may stand together. The report marks "level" as bad, which keeps the range
    // test below quiet for that row.
    CheckRepeats(
        detail, "level", [](const HeroesDataSave& r) { return std::make_pair(r.id, r.level); },
        "the hero and level");

    // Points into detail.rows, so rows must not be added or removed while the map is in use.
    std::map<std::pair<int32_t, int32_t>, Row<HeroesDataSave>*> byHeroLevel;
    for (auto& row : detail.rows) {
        const HeroesDataSave& h = row.record;
        if (Has(row, "id") && t.hero.read && heroIds.count(h.id) == 0) {
            detail.AddCell(row, "id", "names hero " + Str(h.id) + ", which is not in hero.json");
        }
        if (Has(row, "level") && (h.level < 1 || h.level > kMaxHeroLevel)) {
            detail.AddCell(row, "level", "is " + Str(h.level) + ", outside the hero levels 1 to 5");
        }
        if (Has(row, "hp") && h.health == 0) {
            detail.AddCell(row, "hp", "is 0; a hero without health falls at the first hit");
        }
        // emplace keeps the first row of a hero and level, the same one lookups find. Levels
        // outside 1 to 5 get in too, but the searches below never ask for them.
        byHeroLevel.emplace(std::make_pair(h.id, h.level), &row);
    }

    // Walks the heroes of hero.json, so a hero that lacks detail rows altogether is still
    // reported, once per level. When hero.json was not read the set is empty and nothing is
    // compared.
    for (const int32_t id : heroIds) {
        Row<HeroesDataSave>* previous = nullptr;
        for (int32_t level = 1; level <= kMaxHeroLevel; ++level) {
            const auto it = byHeroLevel.find({id, level});
            if (it == byHeroLevel.end()) {
                detail.AddKey("level", "hero " + Str(id) + " has no row for level " + Str(level));
                // After a gap there is no neighbour to compare with: if level 3 is missing, level
                // 4 is not measured against level 2.
                previous = nullptr;
                continue;
            }
            Row<HeroesDataSave>& row = *it->second;
            // Equal values pass; only a drop is reported. With attacks 10, 12, 11 for levels 1 to
            // 3, level 3 is named as 11, below level 2's 12.
            if (previous && row.record.attack < previous->record.attack) {
                detail.AddCell(row, "atk",
                               "is " + Str(row.record.attack) + ", below level " + Str(level - 1) +
                                   "'s " + Str(previous->record.attack) +
                                   " (an upgrade must not weaken the hero)");
            }
            if (previous && row.record.health < previous->record.health) {
                detail.AddCell(row, "hp",
                               "is " + Str(row.record.health) + ", below level " + Str(level - 1) +
                                   "'s " + Str(previous->record.health) +
                                   " (an upgrade must not weaken the hero)");
            }
            // A level just reported still becomes the base for the next, so one drop gives one
            // report: after 10, 12, 11, a level 4 of 11 passes.
            previous = &row;
        }
    }

    // The hero screen's bars are full at the last hero's level 5.
    if (!t.hero.read || t.hero.rows.empty()) return;
    // Hero ids are places in the list, so the last id is the row count less one: six rows make
    // hero 5 the strongest.
    const int32_t strongest = static_cast<int32_t>(t.hero.rows.size()) - 1;
    const auto it = byHeroLevel.find({strongest, kMaxHeroLevel});
    if (it == byHeroLevel.end()) return;  // already named as a missing level
    const HeroesDataSave top = it->second->record;
    const std::string whose = " (hero " + Str(strongest) + " at level 5 is the full stat bar)";
    // Runs over all detail rows, not only level 5. A cell already reported, say for a drop between
    // levels, is not reported again.
    for (auto& row : detail.rows) {
        if (row.record.attack > top.attack) {
            detail.AddCell(row, "atk",
                           "is " + Str(row.record.attack) + ", above the strongest hero's " +
                               Str(top.attack) + whose);
        }
        if (row.record.health > top.health) {
            detail.AddCell(row, "hp",
                           "is " + Str(row.record.health) + ", above the strongest hero's " +
                               Str(top.health) + whose);
        }
    }
}

void CheckChapters(Tables& t, const TableCheckLimits& limits) {
    // Groups the enemies of both chapter files by level. Rows keep table order with chapter1
    // first, which makes rows.front() the row whose flags count for the level.
    const std::set<int32_t> weaponIds = Ids(t.weapons, &WeaponDataSave::id);
    std::map<int32_t, std::vector<std::pair<Table<EnemySpawnChapter>*, Row<EnemySpawnChapter>*>>>
        byLevel;

    for (Table<EnemySpawnChapter>& table : t.chapters) {
        for (auto& row : table.rows) {
            const EnemySpawnChapter& e = row.record;
            if (Has(row, "level") && (e.level < kFirstGameLevel || e.level > kLastGameLevel)) {
                table.AddCell(row, "level",
                              "is " + Str(e.level) + ", outside the game levels 1 to 30");
            }
            // Unlike a weapon, an enemy cannot be none, so -1 is refused as well. With an
            // enemyCount of 10, ids 0 to 9 pass.
            if (Has(row, "id_enemy") && (e.id_enemy < 0 || e.id_enemy >= limits.enemyCount)) {
                table.AddCell(row, "id_enemy",
                              "names enemy " + Str(e.id_enemy) +
                                  ", which has no asset (enemy ids are 0 to " +
                                  Str(limits.enemyCount - 1) + ")");
            }
            if (Has(row, "id_weapons") && e.id_weapon >= 0 && t.weapons.read &&
                weaponIds.count(e.id_weapon) == 0) {
                table.AddCell(
                    row, "id_weapons",
                    "names weapon " + Str(e.id_weapon) + ", which is not in weapons.json");
            }
            if (Has(row, "hp") && e.hp == 0) {
                table.AddCell(row, "hp", "is 0; an enemy without health can never be knocked out");
            }
            // A row with a bad level is still grouped, under the value it loaded with, so its
            // other cells are checked too.
            byLevel[e.level].emplace_back(&table, &row);
        }
    }

    // A chapter that could not be read is reported once, not as fifteen empty levels.
    const bool read = t.chapters[0].read && t.chapters[1].read;
    for (int32_t level = kFirstGameLevel; level <= kLastGameLevel && read; ++level) {
        // count() and not [], because [] would add an empty group and the loop below takes the
        // front row of each group. A level found in either file counts as present.
        if (byLevel.count(level) == 0) {
            // A missing level is filed under the chapter meant to hold it: 15 goes to chapter1, 16
            // to chapter2.
            t.chapters[level <= 15 ? 0 : 1].AddKey("level",
                                                   "game level " + Str(level) + " has no enemies");
        }
    }

    for (auto& [level, rows] : byLevel) {
        auto& [firstTable, firstRow] = rows.front();
        const EnemySpawnChapter& first = firstRow->record;
        // Only the first row's time_show decides, and a level with a single enemy is never two at
        // once.
        const bool twoAtOnce = rows.size() > 1 && first.time_show == 1;
        if (twoAtOnce && rows.size() != 2) {
            firstTable->AddCell(*firstRow, "time_show",
                                "makes level " + Str(level) + " two at a time, but it has " +
                                    Str(static_cast<int64_t>(rows.size())) +
                                    " enemies; only two ever spawn, so the match could not end");
        }
        // Pairs each key with its field so that both flags go through the same tests.
        const std::pair<std::string_view, int32_t EnemySpawnChapter::*> flags[] = {
            {"time_show", &EnemySpawnChapter::time_show}, {"point", &EnemySpawnChapter::point}};
        for (const auto& [flag, field] : flags) {
            if (Has(*firstRow, flag) && first.*field != 0 && first.*field != 1) {
                firstTable->AddCell(*firstRow, flag, "is " + Str(first.*field) + "; use 0 or 1");
            }
            // Starts at the second row, since a set flag further down has no effect. With point
            // values 1, 0, 1 the third row is reported.
            for (size_t i = 1; i < rows.size(); ++i) {
                auto& [table, row] = rows[i];
                if (Has(*row, flag) && row->record.*field != 0) {
                    table->AddCell(*row, flag,
                                   "is " + Str(row->record.*field) +
                                       ", but only the first row of level " + Str(level) +
                                       " counts");
                }
            }
        }
        // Both enemies of a two-at-once level are armed from the first row.
        if (twoAtOnce && rows.size() >= 2) {
            // Compares the second row only; a larger two-at-once level has been reported above for
            // its size.
            auto& [table, row] = rows[1];
            if (Has(*row, "id_weapons") && row->record.id_weapon != first.id_weapon) {
                table->AddCell(*row, "id_weapons",
                               "is " + Str(row->record.id_weapon) +
                                   ", but in a two-at-once level both enemies hold the first "
                                   "row's weapon (" +
                                   Str(first.id_weapon) + ")");
            }
        }
    }
}

void CheckSpin(Tables& t) {
    auto& spin = t.spin;
    if (!spin.read) return;
    const std::set<int32_t> heroIds = Ids(t.hero, &HeroShopDataSave::id);
    // The sums are 64-bit, so huge percents in many rows cannot overflow them before they are
    // compared with 100.
    std::map<int32_t, int64_t> percentSum;
    std::map<int32_t, int> slots;
    for (auto& row : spin.rows) {
        const SpinDataSave& s = row.record;
        // A row without a usable type belongs to no wheel and is left out of the sums and slot
        // counts. One bad type among eight special slots therefore also shows up as a wheel of 7
        // slots.
        if (!Has(row, "type")) continue;
        if (s.type != kLuckyWheel && s.type != kSpecialWheel) {
            spin.AddCell(row, "type",
                         "is " + Str(s.type) + ", which is no wheel (1 lucky, 2 special)");
            continue;
        }
        percentSum[s.type] += s.percent;
        ++slots[s.type];
        // Comes before the lucky-wheel test, so an unknown hero on that wheel is reported as
        // unknown and not a second time as never given.
        if (Has(row, "hero") && s.hero >= 0 && t.hero.read && heroIds.count(s.hero) == 0) {
            spin.AddCell(row, "hero", "names hero " + Str(s.hero) + ", which is not in hero.json");
        }
        if (s.type == kLuckyWheel) {
            // After a match the lucky wheel pays gold and experience only.
            if (Has(row, "gem") && s.gem != 0) {
                spin.AddCell(row, "gem",
                             "is " + Str(s.gem) + ", but lucky-wheel gems are never paid");
            }
            if (Has(row, "hero") && s.hero >= 0) {
                spin.AddCell(row, "hero",
                             "is " + Str(s.hero) + ", but lucky-wheel heroes are never given");
            }
        } else if (s.hero >= 0 && Has(row, "gold") && s.gold == 0) {
            // Reached for special-wheel rows only. A slot with hero 3 and gold 0 is reported; the
            // same slot with gold 100 passes.
            spin.AddCell(row, "gold",
                         "is 0, but a hero prize is only given on a slot that pays gold");
        }
    }
    const std::pair<int32_t, const char*> wheels[] = {{kLuckyWheel, "lucky"},
                                                      {kSpecialWheel, "special"}};
    for (const auto& [type, name] : wheels) {
        // [] gives 0 for a wheel that has no rows. Percents of 40, 40 and 30 make 110 and are
        // reported, while a sum below 100 is allowed.
        if (percentSum[type] > 100) {
            spin.AddKey("percent", std::string("the ") + name + " wheel's percents add up to " +
                                       Str(percentSum[type]) + ", more than 100");
        }
    }
    if (slots[kLuckyWheel] == 0) spin.AddKey("type", "the lucky wheel (type 1) has no slots");
    if (slots[kSpecialWheel] != kSpecialWheelSlots) {
        spin.AddKey("type", "the special wheel (type 2) has " + Str(slots[kSpecialWheel]) +
                                " slots; it needs exactly 8, one per saved slot");
    }
}

void CheckDaily(Tables& t) {
    auto& daily = t.daily;
    if (!daily.read) return;
    const std::set<int32_t> heroIds = Ids(t.hero, &HeroShopDataSave::id);
    CheckRepeats(
        daily, "day", [](const DailyRewardSave& r) { return r.day; }, "the day");
    std::set<int32_t> days;
    for (auto& row : daily.rows) {
        const DailyRewardSave& d = row.record;
        if (Has(row, "day") && (d.day < 1 || d.day > kDays)) {
            daily.AddCell(row, "day", "is " + Str(d.day) + ", outside the days 1 to 7");
        }
        // Days outside 1 to 7 go in as well, but the search for missing days never asks for them.
        days.insert(d.day);
        if (Has(row, "id_hero") && d.id_hero >= 0 && t.hero.read && heroIds.count(d.id_hero) == 0) {
            daily.AddCell(row, "id_hero",
                          "names hero " + Str(d.id_hero) + ", which is not in hero.json");
        }
        // Energy is shown on a tile but the player's record has nowhere to keep it.
        const bool pays = d.gold > 0 || d.gem > 0 || d.booster1 > 0 || d.booster2 > 0 ||
                          d.booster3 > 0 || d.id_hero >= 0;
        // Hero 0 is a prize like any other, and -1 is none. A row with a reported cell is skipped,
        // since that cell may have been meant as the reward.
        if (!pays && row.badKeys.empty()) {
            daily.AddRow(row, "day " + Str(d.day) + " pays nothing (energy is not granted)");
        }
    }
    for (int32_t day = 1; day <= kDays; ++day) {
        if (days.count(day) == 0) daily.AddKey("day", "day " + Str(day) + " has no row");
    }
}

void CheckShop(Tables& t) {
    auto& shop = t.shop;
    if (!shop.read) return;
    CheckRepeats(
        shop, "id", [](const ShopDataSave& r) { return r.id; }, "the offer id");
    const std::set<int32_t> ids = Ids(shop, &ShopDataSave::id);
    for (int32_t id = 1; id <= kStorePacks; ++id) {
        if (ids.count(id) == 0) {
            shop.AddKey("id", "offer " + Str(id) + " (store pack \"com.velquin.Tumbleweld.gem" +
                                  Str(id) + "\") is missing");
        }
    }
    if (ids.count(kFreeGemOffer) == 0) shop.AddKey("id", "offer 9 (the free gem gift) is missing");

    std::set<int32_t> seen;
    for (auto& row : shop.rows) {
        const ShopDataSave& s = row.record;
        // Only the first row of an offer id is held to the offer's rules, because lookups never
        // reach a repeat. A row with a bad id cannot be matched to an offer at all.
        if (!Has(row, "id") || !seen.insert(s.id).second) continue;
        const bool storePack = s.id >= 1 && s.id <= kStorePacks;
        if ((storePack || s.id == kFreeGemOffer) && Has(row, "gem") && s.gem <= 0) {
            shop.AddCell(row, "gem", "is 0, but offer " + Str(s.id) + " is a gem offer");
        }
        if (storePack && Has(row, "price_video") && s.price_video != 0) {
            shop.AddCell(row, "price_video",
                         "is " + Str(s.price_video) + ", which hides store pack " + Str(s.id) +
                             "'s store price");
        }
        // Offers outside ids 1 to 5 that give gems need a video price. Offer 9 with 20 gems and
        // price_video 0 is reported here.
        if (!storePack && s.gem > 0 && Has(row, "price_video") && s.price_video == 0) {
            shop.AddCell(row, "price_video",
                         "is 0, so the shop would ask the store for a price of offer " + Str(s.id) +
                             ", which is no store pack");
        }
        // Both ends are allowed: 1 and 59 pass, 0 and 60 are reported.
        if (s.id == kFreeGemOffer && Has(row, "timer") &&
            (s.timer < 1 || s.timer > kMaxFreeGemMinutes)) {
            shop.AddCell(row, "timer",
                         "is " + Str(s.timer) +
                             "; the free gem gift needs 1 to 59 minutes (the shop shows minutes "
                             "and seconds only)");
        }
        // Needs a row with no reported cell, so a store pack with 0 gems gets the gem report above
        // and not this one as well.
        if (s.gem == 0 && s.booster1 == 0 && s.booster2 == 0 && s.booster3 == 0 &&
            row.badKeys.empty()) {
            shop.AddRow(row, "offer " + Str(s.id) + " grants nothing");
        }
    }
}

void CheckWeapons(Tables& t, const TableCheckLimits& limits) {
    // A repeated id is caught here too, since two rows cannot share a place: ids 0, 1, 1 report
    // the third row, which should be 2.
    CheckIdsArePositions(t.weapons, "weapon", limits.weaponCount);
}

void CheckExp(Tables& t) {
    auto& exp = t.exp;
    if (!exp.read) return;
    CheckRepeats(
        exp, "level", [](const LevelDataSave& r) { return r.level; }, "the level");
    std::set<int32_t> levels;
    for (auto& row : exp.rows) {
        if (Has(row, "level") && row.record.level < 1) {
            exp.AddCell(row, "level", "is " + Str(row.record.level) + "; player levels start at 1");
        }
        if (Has(row, "exp") && row.record.exp <= 0) {
            exp.AddCell(row, "exp", "is 0; it must be above 0 (the level-up divides by it)");
        }
        levels.insert(row.record.level);
    }
    // The gap search below starts at level 1 and steps on from there, so it must not run when the
    // set has no 1.
    if (levels.count(1) == 0) {
        exp.AddKey("level", "level 1 is missing; every level the table lacks falls back to it");
        return;
    }
    // One line per gap, not per missing level: a level far past the rest (a slip of the keyboard,
    // or a server's table) would otherwise list billions.
    for (auto it = levels.find(1); std::next(it) != levels.end(); ++it) {
        // The gap lies strictly between two neighbours in the sorted set. Levels 1, 2 and 5 give 2
        // to 1 for the first pair, which is no gap, and 3 to 4 for the second. Levels below 1 come
        // before the start and are not looked at.
        const int64_t from = int64_t{*it} + 1, to = int64_t{*std::next(it)} - 1;
        if (from == to) {
            exp.AddKey("level", "level " + std::to_string(from) +
                                    " is missing, so it would fall back to "
                                    "level 1's experience");
        } else if (from < to) {
            exp.AddKey("level", "levels " + std::to_string(from) + " to " + std::to_string(to) +
                                    " are missing, so they would fall back to "
                                    "level 1's experience");
        }
    }
}

}  // namespace

// Each check reads other tables' records but not their bad keys, so the order of these calls
// affects only the order of the problems found.
void CheckRules(Tables& t, const TableCheckLimits& limits) {
    CheckWeapons(t, limits);
    CheckHeroes(t, limits);
    CheckHeroDetail(t);
    CheckChapters(t, limits);
    CheckSpin(t);
    CheckDaily(t);
    CheckShop(t);
    CheckExp(t);
}

}  // namespace TableRows
