#pragma once
#include <array>

namespace UI {

// The hero screen's table of upgrade prices, shared with the main menu: the gold price of the
// next level, indexed by the hero's current level - 1. Level 5 is the top.
class HeroScreen {
public:
    static constexpr std::array<int, 4> priceUpdate{1000, 3000, 5000, 7000};
};

}  // namespace UI
