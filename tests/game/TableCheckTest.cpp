/*
 * Checks the validator of the balance tables by feeding it the shipped tables and copies broken on
 * purpose, then comparing the exact problem lines it returns. Most tests make a TableFolder,
 * change one or more tables in it through Edit, Write or Remove, and run CheckTables on its
 * directory. The same rules are also run on texts in memory with CheckTableTexts, and through
 * RunTableCheckCommand, where the printed output and the exit code count. The expected lines rely
 * on the shipped tables passing without a problem, so a change to those tables can require changes
 * here.
 */
#include "game/data/TableCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/data/TableNames.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Lt;
using ::testing::Matcher;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The path comes from the build as TW_SOURCE_ASSETS. Tests only read from here; edits go to a
// TableFolder.
const fs::path kShipped = fs::path(TW_SOURCE_ASSETS) / "tables";

// Puts each problem on its own line for failure messages, so a failed match shows the full report.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

// A copy of the shipped tables in a folder of its own, to be broken on purpose.
class TableFolder {
public:
    // Needs a running test, since current_test_info() is null outside one. The process id keeps
    // parallel runs apart, but two folders alive in the same test would share one path, and the
    // second would wipe the first. Leftovers of an earlier folder are removed before the copy.
    TableFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) /
               ("tw_tables_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (std::string_view name : kTableNames) {
            const std::string file = std::string(name) + ".json";
            // Throws when a shipped table is absent, so the test fails here rather than later with
            // a misleading problem line.
            fs::copy_file(kShipped / file, dir_ / file);
        }
    }
    ~TableFolder() {
        std::error_code ec;
        // The overload with an error code does not throw for file system errors, which would end
        // the process if it happened in a destructor.
        fs::remove_all(dir_, ec);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    TableFolder(const TableFolder&) = delete;
    TableFolder& operator=(const TableFolder&) = delete;

    const fs::path& Dir() const { return dir_; }

    // Parses the table, lets the caller change it in place and writes it back. The file must still
    // hold valid JSON, because parse throws otherwise; text that is meant to be malformed goes
    // through Write instead. Objects come back with their keys sorted, while rows keep their
    // order, which the row numbers in the problems depend on.
    void Edit(const std::string& name, const std::function<void(json&)>& change) {
        std::ifstream in(dir_ / (name + ".json"));
        json table = json::parse(in);
        change(table);
        Write(name, table.dump(1));
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the check opens the file.
        std::ofstream(dir_ / (name + ".json"), std::ios::trunc) << text;
    }
    void Remove(const std::string& name) { fs::remove(dir_ / (name + ".json")); }

private:
    fs::path dir_;
};

// Gives the index of the first row with this level, or the size of the table when there is none.
// Callers index with the result and take the row after it as the level's second enemy, so they
// must ask for a level that exists and has at least two rows next to each other.
size_t FirstRowOfLevel(const json& chapter, int level) {
    for (size_t i = 0; i < chapter.size(); ++i) {
        if (chapter[i]["level"] == level) return i;
    }
    return chapter.size();
}

// The baseline for the broken copies below: a problem in the shipped tables would add a line to
// each of their reports.
TEST(TableCheck, ShippedTablesPass) {
    const auto problems = CheckTables(kShipped);
    EXPECT_THAT(problems, IsEmpty()) << Joined(problems);
}

// One way to break a table and the report it must cause. A plain string as the matcher demands the
// whole line; HasSubstr or StartsWith is used where the line also holds a row number or a sum
// taken from the shipped data.
struct BrokenCase {
    const char* what;
    std::function<void(TableFolder&)> breakIt;
    Matcher<std::string> problem;  // the one line the check must print
};

// Each fault is named once, with its file, row and key.
TEST(TableCheck, EachBrokenCopyNamesItsFault) {
    // Rows are counted from 1 in the problems but from 0 in the edits, so t[3] is reported as row
    // 4. Each edit is chosen to break a single rule, since a second line would fail the case.
    const BrokenCase cases[] = {
        {"missing key",
         [](TableFolder& f) { f.Edit("hero", [](json& t) { t[3].erase("buy_gem"); }); },
         R"(hero.json: row 4: key "buy_gem" is missing)"},
        {"null value",
         [](TableFolder& f) { f.Edit("chapter1", [](json& t) { t[0]["atk"] = nullptr; }); },
         R"(chapter1.json: row 1: key "atk" is null)"},
        {"value that is no number, and not named again as a zero",
         [](TableFolder& f) { f.Edit("chapter2", [](json& t) { t[0]["hp"] = "abc"; }); },
         R"(chapter2.json: row 1: key "hp" holds "abc", which is not a whole number (it loads as 0))"},
        {"negative price",
         [](TableFolder& f) { f.Edit("hero", [](json& t) { t[1]["buy_gold"] = "-5"; }); },
         R"(hero.json: row 2: key "buy_gold" is -5; it must not be negative)"},
        {"hero weapon that does not exist",
         [](TableFolder& f) { f.Edit("hero", [](json& t) { t[1]["id_weapons"] = 42; }); },
         R"(hero.json: row 2: key "id_weapons" names weapon 42, which is not in weapons.json)"},
        {"row that is not an object",
         [](TableFolder& f) { f.Edit("hero", [](json& t) { t.push_back(5); }); },
         "hero.json: row 11: is not an object"},
        {"enemy without asset",
         [](TableFolder& f) { f.Edit("chapter1", [](json& t) { t[0]["id_enemy"] = 8; }); },
         R"(chapter1.json: row 1: key "id_enemy" names enemy 8, which has no asset (enemy ids are 0 to 7))"},
        {"enemy weapon that does not exist",
         [](TableFolder& f) { f.Edit("chapter2", [](json& t) { t[2]["id_weapons"] = "99"; }); },
         R"(chapter2.json: row 3: key "id_weapons" names weapon 99, which is not in weapons.json)"},
        {"level without enemies",
         [](TableFolder& f) {
             f.Edit("chapter2", [](json& t) {
                 // Builds a new array without level 20, which keeps the other rows in order and
                 // avoids erasing while iterating.
                 json kept = json::array();
                 for (auto& row : t) {
                     if (row["level"] != 20) kept.push_back(row);
                 }
                 t = kept;
             });
         },
         R"(chapter2.json: key "level": game level 20 has no enemies)"},
        {"two-at-once level with three enemies",
         [](TableFolder& f) {
             f.Edit("chapter1", [](json& t) {
                 const size_t first = FirstRowOfLevel(t, 7);
                 // Confirms that level 7 is still a two-at-once level. If it is not, ASSERT leaves
                 // this lambda only, and the check then runs on the unchanged table.
                 ASSERT_EQ(t[first]["time_show"], 1);
                 // Repeats the level's second row right after its first. The copy has the same
                 // weapon and marks as a valid row, so the number of enemies, now 3, is the one
                 // rule it breaks.
                 t.insert(t.begin() + first + 1, t[first + 1]);
             });
         },
         HasSubstr(R"(key "time_show" makes level 7 two at a time, but it has 3 enemies)")},
        {"second enemy of a two-at-once level with its own weapon",
         [](TableFolder& f) {
             // Works as long as the level's first row holds a weapon other than 3. Weapon 3 itself
             // has to exist, or the unknown weapon would be reported instead.
             f.Edit("chapter1", [](json& t) { t[FirstRowOfLevel(t, 7) + 1]["id_weapons"] = 3; });
         },
         HasSubstr("both enemies hold the first row's weapon")},
        {"crown mark on a later row",
         [](TableFolder& f) {
             f.Edit("chapter1", [](json& t) { t[FirstRowOfLevel(t, 3) + 1]["point"] = 1; });
         },
         HasSubstr(R"(key "point" is 1, but only the first row of level 3 counts)")},
        {"lucky wheel over a hundred",
         [](TableFolder& f) {
             // Adds to the present value instead of setting one, so the case needs no more than a
             // shipped sum above 50. The sum appears in the message, which is why only the text
             // around it is matched.
             f.Edit("spin", [](json& t) { t[0]["percent"] = t[0]["percent"].get<int>() + 50; });
         },
         AllOf(StartsWith(R"(spin.json: key "percent": the lucky wheel's percents add up to )"),
               HasSubstr("more than 100"))},
        {"special wheel short of a slot",
         [](TableFolder& f) { f.Edit("spin", [](json& t) { t.erase(t.size() - 1); }); },
         R"(spin.json: key "type": the special wheel (type 2) has 7 slots; it needs exactly 8, one per saved slot)"},
        {"hero prize without gold",
         [](TableFolder& f) {
             f.Edit("spin", [](json& t) {
                 for (auto& row : t) {
                     if (row["type"] == 2 && row["hero"] != "") {
                         row["gold"] = 0;
                         // Stops after the first hero prize; zeroing more of them would give a
                         // line for each.
                         return;
                     }
                 }
                 // Reached when no row has a hero, so the case cannot go on unnoticed with an
                 // unchanged table.
                 FAIL() << "no hero prize";
             });
         },
         HasSubstr(R"(key "gold" is 0, but a hero prize is only given on a slot that pays gold)")},
        {"free gem gift missing",
         [](TableFolder& f) {
             f.Edit("shop", [](json& t) {
                 for (size_t i = 0; i < t.size(); ++i) {
                     if (t[i]["id"] == 9) t.erase(i);
                 }
             });
         },
         R"(shop.json: key "id": offer 9 (the free gem gift) is missing)"},
        {"store pack missing", [](TableFolder& f) { f.Edit("shop", [](json& t) { t.erase(2); }); },
         R"(shop.json: key "id": offer 3 (store pack "com.velquin.Tumbleweld.gem3") is missing)"},
        {"free gem gift without a waiting time",
         [](TableFolder& f) {
             f.Edit("shop", [](json& t) {
                 for (auto& row : t) {
                     // Zero lies just below the allowed 1 to 59 minutes.
                     if (row["id"] == 9) row["timer"] = 0;
                 }
             });
         },
         HasSubstr(R"(key "timer" is 0; the free gem gift needs 1 to 59 minutes)")},
        {"daily hero that does not exist",
         [](TableFolder& f) { f.Edit("daily_rewad", [](json& t) { t[6]["id_hero"] = 77; }); },
         R"(daily_rewad.json: row 7: key "id_hero" names hero 77, which is not in hero.json)"},
        {"daily day missing",
         [](TableFolder& f) { f.Edit("daily_rewad", [](json& t) { t.erase(3); }); },
         R"(daily_rewad.json: key "day": day 4 has no row)"},
        {"zero experience", [](TableFolder& f) { f.Edit("exp", [](json& t) { t[4]["exp"] = 0; }); },
         R"(exp.json: row 5: key "exp" is 0; it must be above 0 (the level-up divides by it))"},
        {"gap in the player levels",
         [](TableFolder& f) { f.Edit("exp", [](json& t) { t.erase(9); }); },
         R"(exp.json: key "level": level 10 is missing, so it would fall back to level 1's experience)"},
        {"player level far past the rest (one line for the whole gap)",
         [](TableFolder& f) { f.Edit("exp", [](json& t) { t.back()["level"] = 1000000; }); },
         R"(exp.json: key "level": levels 100 to 999999 are missing, so they would fall back to level 1's experience)"},
        {"first hero row is not the starter",
         [](TableFolder& f) { f.Edit("hero_detail", [](json& t) { std::swap(t[0], t[1]); }); },
         "hero_detail.json: row 1: must be hero 0 at level 1 (a new player starts with a copy of "
         "it)"},
        {"a hero stronger than the strongest",
         [](TableFolder& f) {
             f.Edit("hero_detail", [](json& t) {
                 for (auto& row : t) {
                     // 100000 is still under the general limit of 1000000, so the comparison with
                     // the strongest hero answers here and not the rule for absurd numbers.
                     if (row["id"] == 8 && row["level"] == 5) row["hp"] = 100000;
                 }
             });
         },
         HasSubstr(R"(key "hp" is 100000, above the strongest hero's)")},
        {"an upgrade that weakens",
         [](TableFolder& f) {
             f.Edit("hero_detail", [](json& t) {
                 for (auto& row : t) {
                     // Each level is compared with the one before it. Only the step from level 2
                     // to level 3 goes down; the step to the next level goes up from 1, so a
                     // single line results.
                     if (row["id"] == 3 && row["level"] == 3) row["atk"] = 1;
                 }
             });
         },
         HasSubstr(R"(key "atk" is 1, below level 2's)")},
        {"weapons not an array", [](TableFolder& f) { f.Write("weapons", R"({"id": 0})"); },
         "weapons.json: the top level is not an array of rows"},
        {"malformed JSON", [](TableFolder& f) { f.Write("daily_rewad", "[{\"day\": 1,"); },
         StartsWith("daily_rewad.json: invalid JSON: [json.exception.parse_error")},
        {"table missing", [](TableFolder& f) { f.Remove("exp"); }, "exp.json: is missing"},
        {"negative hero stat",
         [](TableFolder& f) { f.Edit("hero_detail", [](json& t) { t[0]["hp"] = -100; }); },
         R"(hero_detail.json: row 1: key "hp" is -100; it must not be negative)"},
        {"hero without health",
         [](TableFolder& f) { f.Edit("hero_detail", [](json& t) { t[0]["hp"] = 0; }); },
         R"(hero_detail.json: row 1: key "hp" is 0; a hero without health falls at the first hit)"},
        {"negative gems of a pack",
         [](TableFolder& f) { f.Edit("shop", [](json& t) { t[1]["gem"] = "-500"; }); },
         R"(shop.json: row 2: key "gem" is -500; it must not be negative)"},
        {"absurd number",
         [](TableFolder& f) { f.Edit("spin", [](json& t) { t[0]["gold"] = 2000000000; }); },
         R"(spin.json: row 1: key "gold" is 2000000000, far above any balance value (at most 1000000))"},
        {"absurd id",
         [](TableFolder& f) { f.Edit("daily_rewad", [](json& t) { t[6]["id_hero"] = 1000001; }); },
         R"(daily_rewad.json: row 7: key "id_hero" is 1000001, far above any balance value (at most 1000000))"},
        {"a long value is shown cut short",
         [](TableFolder& f) {
             // The trailing x makes the value text that is no number. The report must quote only
             // the start of its 100001 characters, hence the limit of 200 for the whole line.
             f.Edit("hero", [](json& t) { t[1]["buy_gold"] = std::string(100000, '9') + "x"; });
         },
         AllOf(StartsWith(R"(hero.json: row 2: key "buy_gold" holds "999)"),
               HasSubstr(R"(...", which is not a whole number (it loads as 0))"),
               SizeIs(Lt(200u)))},
        {"a value nested 60 000 levels deep",
         [](TableFolder& f) {
             // Works on the raw text instead of through Edit, so the test itself never has to
             // build or write out a JSON value 60000 levels deep.
             std::ifstream in(f.Dir() / "hero.json");
             std::string text((std::istreambuf_iterator<char>(in)), {});
             // The later of two equal keys wins: the first row's price becomes the deep value.
             text.insert(text.find('}'),
                         ", \"buy_gold\": " + std::string(60000, '[') + std::string(60000, ']'));
             f.Write("hero", text);
         },
         AllOf(StartsWith("hero.json: nested deeper than 64 levels (at byte "), SizeIs(Lt(200u)))},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Made inside the loop so that each case starts from whole tables and the folder is gone
        // before the next one takes the same path.
        TableFolder folder;
        c.breakIt(folder);
        const auto problems = CheckTables(folder.Dir());
        // ElementsAre with one matcher demands exactly one line. A follow-up problem caused by the
        // same edit fails the case just as a missing one does.
        EXPECT_THAT(problems, ElementsAre(c.problem)) << Joined(problems);
    }
}

// The sheet's empty cell means none (0, or -1 for a hero or weapon), as the loader reads it.
TEST(TableCheck, AnEmptyCellReadsAsNone) {
    TableFolder folder;
    // An empty string is the exception among texts: "abc" in a number column is reported, while ""
    // counts as a value. The edits cover a price, a weapon id and a hero id, the last two standing
    // for -1.
    folder.Edit("shop", [](json& t) { t[0]["price_video"] = ""; });
    folder.Edit("hero", [](json& t) {
        t[1]["buy_video"] = "";
        t[3]["id_weapons"] = "";
    });
    folder.Edit("spin", [](json& t) { t[0]["hero"] = ""; });
    const auto problems = CheckTables(folder.Dir());
    EXPECT_THAT(problems, IsEmpty()) << Joined(problems);
}

// An empty table is named first, whatever the other tables then miss.
TEST(TableCheck, ATableWithoutRowsIsNamed) {
    for (std::string_view name : kTableNames) {
        SCOPED_TRACE(name);
        TableFolder folder;
        folder.Write(std::string(name), "[]");
        const auto problems = CheckTables(folder.Dir());
        // Emptying one table can also cause problems in tables that refer to it, so only the lines
        // that start with this file's name are collected.
        const std::string file = std::string(name) + ".json: ";
        std::vector<std::string> own;
        for (const std::string& p : problems)
            if (p.rfind(file, 0) == 0) own.push_back(p);
        // Must be an ASSERT, because front() on an empty vector is undefined.
        ASSERT_THAT(own, Not(IsEmpty())) << Joined(problems);
        EXPECT_EQ(own.front(), file + "has no rows");
    }
}

TEST(TableCheck, HeroAndWeaponIdsStopWhereTheArtDoes) {
    // With a count of 9 the last allowed id is 8, so the tenth row, id 9, is the first one out of
    // range in both tables. Limits not named here keep their defaults. The weapon line is expected
    // first, as ElementsAre also checks the order.
    const auto problems = CheckTables(kShipped, TableCheckLimits{.heroCount = 9, .weaponCount = 9});
    EXPECT_THAT(
        problems,
        ElementsAre(
            R"(weapons.json: row 10: key "id" is 9, but the game has art for weapon ids 0 to 8 only)",
            R"(hero.json: row 10: key "id" is 9, but the game has art for hero ids 0 to 8 only)"));
}

// The same check on texts in memory, each problem with the table it is reported on.
TEST(TableCheck, TextsInMemoryAreCheckedAlikeAndProblemsNameTheirTable) {
    // One optional text for each table, in the order of kTableNames. An entry without a value
    // stands for a missing file.
    TableTexts texts;
    for (size_t i = 0; i < kTableNames.size(); ++i) {
        std::ifstream in(kShipped / (std::string(kTableNames[i]) + ".json"));
        texts[i] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    EXPECT_THAT(CheckTableTexts(texts), IsEmpty());

    // The fixed indexes 4 for the shop and 8 for the experience table follow kTableNames and have
    // to change along with its order.
    json shop = json::parse(*texts[4]);
    shop[1]["gem"] = -500;
    texts[4] = shop.dump();
    texts[8].reset();
    // Each problem carries the index of its table besides the text, so a caller can assign it
    // without parsing the file name.
    const auto problems = CheckTableTexts(texts);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].table, 4u);
    EXPECT_EQ(problems[0].text, R"(shop.json: row 2: key "gem" is -500; it must not be negative)");
    EXPECT_EQ(problems[1].table, 8u);
    EXPECT_EQ(problems[1].text, "exp.json: is missing");
}

TEST(TableCheck, EveryProblemIsReportedNotOnlyTheFirst) {
    TableFolder folder;
    folder.Edit("hero", [](json& t) {
        t[2].erase("level_unlock");
        t[4]["buy_gem"] = nullptr;
    });
    // The text "x" would load as 0, which the experience rule forbids, but the value is reported
    // once and not a second time as a zero.
    folder.Edit("exp", [](json& t) { t[0]["exp"] = "x"; });
    // Problems are expected by table and, within a table, by row.
    const auto problems = CheckTables(folder.Dir());
    EXPECT_THAT(
        problems,
        ElementsAre(
            R"(hero.json: row 3: key "level_unlock" is missing)",
            R"(hero.json: row 5: key "buy_gem" is null)",
            R"(exp.json: row 1: key "exp" holds "x", which is not a whole number (it loads as 0))"));
}

TEST(TableCheck, RenamingAHeroIdCascadesToItsStatRows) {
    TableFolder folder;
    // The third row gets id 12, which breaks three rules at once: the id no longer matches its
    // place in the list, the stat rows still name hero 2, and hero 12 has no stats. Contains is
    // used because the report holds more lines than the one each matcher looks for.
    folder.Edit("hero", [](json& t) { t[2]["id"] = 12; });
    const auto problems = CheckTables(folder.Dir());
    EXPECT_THAT(
        problems,
        Contains(
            R"(hero.json: row 3: key "id" is 12 but should be 2 (a hero's id is its place in the list))"));
    EXPECT_THAT(problems,
                Contains(HasSubstr(R"(key "id" names hero 2, which is not in hero.json)")));
    EXPECT_THAT(problems,
                Contains(R"(hero_detail.json: key "level": hero 12 has no row for level 1)"));
}

TEST(TableCheck, EnemyIdsAreCheckedAgainstTheRosterSizeGiven) {
    // The 5 sets the first limit, the number of enemies, so ids from 5 up are reported although
    // the tables themselves are unchanged.
    const auto problems = CheckTables(kShipped, TableCheckLimits{5});
    // Each also passes on an empty list, so the test first makes sure that there is something to
    // look at.
    ASSERT_THAT(problems, Not(IsEmpty()));
    EXPECT_THAT(problems, Each(AllOf(HasSubstr(R"(key "id_enemy" names enemy )"),
                                     HasSubstr("which has no asset (enemy ids are 0 to 4)"))));
}

TEST(TableCheck, UnreadableFolderNamesEveryTable) {
    const auto problems = CheckTables(fs::path(::testing::TempDir()) / "tw_no_such_folder");
    // One line for each table and no more: rules that compare tables must stay silent when there
    // is nothing to compare. The size is asserted before the loop uses it for indexing.
    ASSERT_EQ(problems.size(), kTableNames.size());
    for (size_t i = 0; i < kTableNames.size(); ++i) {
        EXPECT_EQ(problems[i], std::string(kTableNames[i]) + ".json: is missing");
    }
}

// Unlike CheckTables, which names all the tables in this situation, the command reports the folder
// itself once and returns 1.
TEST(TableCheckCommand, AMissingFolderIsOneLine) {
    const fs::path missing = fs::path(::testing::TempDir()) / "tw_no_such_folder";
    std::ostringstream out;
    EXPECT_EQ(RunTableCheckCommand(missing, out), 1);
    EXPECT_EQ(out.str(), "tumbleweld: no folder of tables at " + missing.string() + "\n");
}

TEST(TableCheckCommand, PrintsTablesOkOrTheProblemsWithExitCode) {
    std::ostringstream ok;
    EXPECT_EQ(RunTableCheckCommand(kShipped, ok), 0);
    EXPECT_EQ(ok.str(), "tables OK\n");

    TableFolder folder;
    folder.Edit("exp", [](json& t) { t[4]["exp"] = 0; });
    std::ostringstream bad;
    // A problem gives exit code 1, so a script can stop on it. The output is the problem lines
    // followed by a closing line with their number and the folder.
    EXPECT_EQ(RunTableCheckCommand(folder.Dir(), bad), 1);
    EXPECT_EQ(bad.str(),
              "exp.json: row 5: key \"exp\" is 0; it must be above 0 (the level-up divides by it)\n"
              "1 problem in " +
                  folder.Dir().string() + "\n");
}

}  // namespace
