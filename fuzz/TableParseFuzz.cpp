// A balance table comes from a designer's editor or a data server; whatever its text, every
// table's reader must neither crash nor throw, and keeps only whole rows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/data/TableParser.h"

namespace {

template <typename Record>
void Read(std::string_view text) {
    const TableParseResult<Record> result = ParseTable<Record>(text);
    // A refused text says why; a read one has no more rows than its text has objects.
    if (!result.Ok() && result.error.empty()) __builtin_trap();
    if (result.rows.size() > text.size() / 2) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<HeroShopDataSave>(text);
    Read<HeroesDataSave>(text);
    Read<SpinDataSave>(text);
    Read<DailyRewardSave>(text);
    Read<ShopDataSave>(text);
    Read<WeaponDataSave>(text);
    Read<EnemySpawnChapter>(text);
    Read<LevelDataSave>(text);
    (void)ParseTableInt(text);
    return 0;
}
