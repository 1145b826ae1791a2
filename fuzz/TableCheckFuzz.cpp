// The table check (--check-tables, and every table from the data server) sees whatever a
// designer or a server sends; it must neither crash nor throw, and never pass a table text that
// the game's own reader refuses.
//
// Input: one byte choosing which of the nine tables the rest stands in for, then that table's
// text. Bytes '0' to '8' check it among the shipped copies of the other eight ('0' is "hero", ...);
// any other byte checks it alone, the others unreadable ('a' is "hero", ...), which costs a tenth:
// most of a check with company is reading the company.
//
// The check reads its tables through tw::CanOpenFile and tw::ReadTextFile; this program serves them
// from memory instead of the disk (the check is pointed at the shipped folder only so that it finds
// nine files there; nothing is read from it or written to it), so each input costs the check and
// not nine file reads and a write.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/platform/TextFile.h"
#include "game/data/TableCheck.h"
#include "game/data/TableNames.h"
#include "game/data/TableParser.h"

namespace {

namespace fs = std::filesystem;

std::string ReadShipped(std::string_view name) {
    std::ifstream in(fs::path(TW_SOURCE_ASSETS) / "tables" / (std::string(name) + ".json"),
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) std::abort();
    return text.str();
}

// The nine tables as the check will read them.
class Tables {
public:
    Tables() {
        for (size_t i = 0; i < kTableNames.size(); ++i)
            shipped_[i] = ReadShipped(kTableNames[i]);
        texts_ = shipped_;
    }
    fs::path dir() const { return fs::path(TW_SOURCE_ASSETS) / "tables"; }
    void Replace(size_t table, std::string_view text, bool withCompany) {
        texts_ = shipped_;
        texts_[table] = text;
        table_ = table;
        withCompany_ = withCompany;
    }
    bool Read(const fs::path& path, std::string& out) const {
        out.clear();
        const std::optional<size_t> i = Served(path);
        if (i) out = texts_[*i];
        return i.has_value();
    }
    // The table a path names, when this input serves it.
    std::optional<size_t> Served(const fs::path& path) const {
        for (size_t i = 0; i < kTableNames.size(); ++i)
            if (path.filename() == std::string(kTableNames[i]) + ".json") {
                if (i != table_ && !withCompany_) return std::nullopt;
                return i;
            }
        return std::nullopt;
    }

private:
    std::array<std::string, kTableNames.size()> shipped_, texts_;
    size_t table_ = 0;
    bool withCompany_ = true;
};

Tables& TheTables() {
    static Tables tables;
    return tables;
}

// Reads the text as the table it stands in for; true when the whole text was read.
bool ParsesAs(size_t table, std::string_view text) {
    const std::string_view name = kTableNames[table];
    if (name == "hero") return ParseTable<HeroShopDataSave>(text).Ok();
    if (name == "hero_detail") return ParseTable<HeroesDataSave>(text).Ok();
    if (name == "spin") return ParseTable<SpinDataSave>(text).Ok();
    if (name == "daily_rewad") return ParseTable<DailyRewardSave>(text).Ok();
    if (name == "shop") return ParseTable<ShopDataSave>(text).Ok();
    if (name == "weapons") return ParseTable<WeaponDataSave>(text).Ok();
    if (name == "exp") return ParseTable<LevelDataSave>(text).Ok();
    return ParseTable<EnemySpawnChapter>(text).Ok();  // chapter1, chapter2
}

}  // namespace

bool tw::ReadTextFile(const std::filesystem::path& path, std::string& out) {
    return TheTables().Read(path, out);
}

bool tw::CanOpenFile(const std::filesystem::path& path) {
    return TheTables().Served(path).has_value();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool withCompany = data[0] >= '0' && data[0] <= '8';
    const size_t table =
        static_cast<uint8_t>(data[0] - (withCompany ? '0' : 'a')) % kTableNames.size();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    Tables& tables = TheTables();
    tables.Replace(table, text, withCompany);
    const std::vector<std::string> problems = CheckTables(tables.dir());
    // A text the reader refuses gets a problem under its own file name.
    if (!ParsesAs(table, text)) {
        const std::string file = std::string(kTableNames[table]) + ".json: ";
        bool named = false;
        for (const std::string& p : problems)
            named = named || p.starts_with(file);
        if (!named) std::abort();
    }
    return 0;
}
