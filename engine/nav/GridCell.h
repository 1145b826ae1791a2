#pragma once

namespace tw {

// A cell of a GridGraph, by column and row.
struct GridCell {
    int x = 0, y = 0;
    constexpr bool operator==(const GridCell&) const = default;
};

}  // namespace tw
