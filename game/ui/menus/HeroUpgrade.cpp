/*
 * Raises an owned hero by one level, paid either through a gold commit or through the missing-gold
 * popup. Both ways look the hero up and check its level before calling Raise, which changes the
 * player's record in place and checks nothing itself.
 */
#include "game/ui/menus/HeroUpgrade.h"

#include <string>
#include <utility>

#include "game/art/HeroRoster.h"
#include "game/data/DataGameManager.h"
#include "game/services/BehaviourLog.h"
#include "game/ui/framework/Toast.h"

namespace HeroUpgrade {

std::optional<int> GoldPrice(int level) {
    // The check also keeps the index in range: level 1 reads entry 0, and the top level has no
    // entry.
    if (!CanRaise(level)) return std::nullopt;
    return kGoldPrices[static_cast<size_t>(level - 1)];
}

void Raise(HeroesDataSave& hero) {
    DataGameManager& data = DataGameManager::Instance();
    hero.level += 1;
    // The row is looked up by the level already raised. Without a row the level still rises and
    // attack and health keep their values.
    if (const std::optional<HeroesDataSave> row = data.GetCurrentHeroData(hero.level)) {
        hero.attack = row->attack;
        hero.health = row->health;
    }
    data.SaveUserData();
    const int id = hero.id;
    UI::Toast::Show((id >= 0 && id < kHeroRosterSize
                         ? std::string(kHeroRoster[static_cast<size_t>(id)].name)
                         : std::string("Hero")) +
                    " is now level " + std::to_string(hero.level) + "!");
}

bool BuyWithGold(int heroId, const std::function<void()>& raised,
                 UI::MissingGoldPopup::DelegateCallbackFuntion answer) {
    DataGameManager& data = DataGameManager::Instance();
    HeroesDataSave* hero = data.UserData().GetUnlockedHeroInfo(heroId);
    if (!hero) return false;
    const std::optional<int> price = GoldPrice(hero->level);
    if (!price) return false;
    // Checked against the committed gold: a second tap before the count ends finds it spent.
    if (data.wallet().Commit({.gold = -*price, .apply = [&] {
                         Raise(*hero);
                         if (raised) raised();
                     }})) {
        LogBehaviour("event_gold_gem", "gold_out_upgrade_hero", *price);
        return true;
    }
    UI::MissingGoldPopup::Open(*price, std::move(answer));
    return false;
}

bool RaiseAfterCovered(bool covered, int heroId) {
    if (!covered) return false;
    HeroesDataSave* hero = DataGameManager::Instance().UserData().GetUnlockedHeroInfo(heroId);
    // The level is checked again because it may have changed while the popup was open.
    if (!hero || !CanRaise(hero->level)) return false;
    Raise(*hero);
    return true;
}

}  // namespace HeroUpgrade
