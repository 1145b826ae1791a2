#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/time/TimeSpan.h"
#include "game/core/DelegateManager.h"
#include "game/data/DailyRewardSave.h"
#include "game/data/SpritesHolder.h"
#include "game/ui/framework/PopupDefinition.h"

namespace tw {
class Image;
class ParticleSystem;
class Text;
}  // namespace tw

namespace UI {

// The seven-day daily reward: seven tiles (taken, due today, still to come), the day's claim
// (doubled for a video, the plain claim 3 s later) and, once today's is taken, the time to local
// midnight. The reward clock keeps the day state; the rewards come from the daily table. Energy
// is shown on its tile but there is no energy to grant, so a claim pays none.
class DailyRewardPopup : public PopupDefinition {
public:
    static constexpr int kDays = 7;
    static constexpr float kPlainClaimDelay = 3;
    static constexpr float kPopInSeconds = 0.4f;
    // Its own key: the menus park whole hero models under HeroesHolder::HERO_UI_OBJECTPOOL.
    static constexpr std::string_view kHeroPoolKey = "DAILY_HERO_PORTRAIT";

    struct DailyItem {
        tw::Ref<tw::GameObject> claimedObj, nowObj, notClaimObj;
        tw::Ref<tw::Image> icon;
        tw::Ref<tw::Text> amount;
        tw::Vec2 thresHold{260.5f, 226.4f};
    };

    std::array<DailyItem, kDays> days;
    SpritesHolder spriteHolder;
    tw::Ref<tw::GameObject> claimBtn, waitBtn, normalClaimBtn;
    tw::Ref<tw::Image> outline;
    tw::Ref<tw::Text> waitText;
    tw::Ref<tw::ParticleSystem> day7Partical;

    tw::Ref<tw::Image> currentHero;
    int lastSortOrder = 0;

    // What a tile of days 1 to 6 shows: the first non-zero of gold, gem, energy, booster 1 to 3.
    struct TileReward {
        tw::SpriteRef sprite;
        int amount = 0;
    };
    static std::optional<TileReward> TileRewardOf(const DailyRewardSave& row,
                                                  const SpritesHolder& sprites);
    // Day 7's caption: "500 GOLD + 10 GEM ".
    static std::string Day7Text(const DailyRewardSave& row);
    static std::string ComeBackText(const tw::TimeSpan& left);

    void OnEnable() override;
    void OnDisable() override;
    void OnCompleted() override;

    void CheckRewardDay();
    void CheckParical();
    void LoadDay(int i);
    void LoadHeroInDay7(int heroId);
    void OnUnloadHero();
    void OnClickClaim(bool x2);
    void OnClickClosePopup();
    void LoadButtons();
    void LoadRemainingTime(tw::TimeSpan timeSpan);

    static void BuildTemplate(tw::GameObject& root);

private:
    void GetReward(bool x2);
    void GetHero(int heroId);
    tw::Routine WaitForOutline(float delay);

    DelegateManager::OnUpdateRemainingDay::Token dayToken_;
    tw::RoutineHandle outlineWait_;
    tw::Tween popIn_;
};

}  // namespace UI
