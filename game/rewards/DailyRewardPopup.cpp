/*
 * Shows and pays the daily reward from two saved day numbers, which this code reads but does not
 * write: while they are equal the claim is open, otherwise the wait box shows the time left.
 * OnCompleted and a paid claim both run CheckRewardDay, which sorts the tiles, fills them from the
 * daily table and restarts the ring. A click goes through ClaimCountdown to GetReward, which pays,
 * has TimeRewardCore stamp the day and redraws. The hero portrait on day 7 is borrowed from
 * ObjectPool and parked there again when the popup is disabled.
 */
#include "game/rewards/DailyRewardPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/core/ObjectPool.h"
#include "game/core/Show.h"
#include "game/core/Ultility.h"
#include "game/data/DataGameManager.h"
#include "game/rewards/ClaimCountdown.h"
#include "game/rewards/KeySaveTime.h"
#include "game/rewards/TimeRewardCore.h"
#include "game/services/AudioManager.h"
#include "game/services/BehaviourLog.h"
#include "game/services/QuillManager.h"
#include "game/ui/framework/PopupLayout.h"
#include "game/ui/framework/Toast.h"

namespace UI {

namespace {

int Current() {
    return tw::PlayerPrefs::GetInt(KeySaveTime::DR_CURRENT_DAILYREWARD, 0);
}
// The day the tiles turn on: due today while it equals Current(), already taken once the two
// differ.
int Opened() {
    return tw::PlayerPrefs::GetInt(KeySaveTime::DR_CLAIMED, 0);
}
std::string TwoDigits(int v) {
    return (v <= 9 ? "0" : "") + std::to_string(v);
}
std::optional<DailyRewardSave> Day(int d) {
    return DataGameManager::Instance().GetDailyRewardData(d);
}

}  // namespace

std::optional<DailyRewardPopup::TileReward> DailyRewardPopup::TileRewardOf(
    const DailyRewardSave& row, const SpritesHolder& s) {
    // The order of the tests is the priority: a row with both gold and gems shows only its gold
    // here, though GetReward pays both.
    if (row.gold != 0) return TileReward{s.Gold, row.gold};
    if (row.gem != 0) return TileReward{s.Gem, row.gem};
    if (row.energy != 0) return TileReward{s.Energy, row.energy};
    if (row.booster1 != 0) return TileReward{s.Booster1, row.booster1};
    if (row.booster2 != 0) return TileReward{s.Booster2, row.booster2};
    if (row.booster3 != 0) return TileReward{s.Booster3, row.booster3};
    return std::nullopt;
}

std::string DailyRewardPopup::Day7Text(const DailyRewardSave& row) {
    std::string text;
    if (row.gold != 0) text += std::to_string(row.gold) + " GOLD ";
    // The plus sign needs gold before it: gems alone give "10 GEM ", and a row with neither gives
    // an empty caption.
    if (row.gem != 0) text += (text.empty() ? "" : "+ ") + std::to_string(row.gem) + " GEM ";
    return text;
}

std::string DailyRewardPopup::ComeBackText(const tw::TimeSpan& left) {
    // Whole hours: a wait longer than a day shows all of it.
    const int hours = static_cast<int>(left.Ticks() / tw::TimeSpan::TicksPerHour);
    // A wait of 26 hours, 5 minutes and 9 seconds reads 26:05:09.
    return "COME BACK IN:\n<color=green>" + TwoDigits(hours) + ":" + TwoDigits(left.Minutes()) +
           ":" + TwoDigits(left.Seconds()) + "</color>";
}

void DailyRewardPopup::OnEnable() {
    // The callback holds a Ref, not `this`, so a call that comes after the popup is gone does
    // nothing. The token is kept for OnDisable to remove.
    tw::Ref<DailyRewardPopup> self(*this);
    dayToken_ = DelegateManager::OnUpdateRemainingDayCallback.Add([self](tw::TimeSpan left) {
        if (self) self->LoadRemainingTime(left);
    });
}

void DailyRewardPopup::OnDisable() {
    DelegateManager::OnUpdateRemainingDayCallback.Remove(dayToken_);
    OnUnloadHero();
}

void DailyRewardPopup::OnCompleted() {
    PopupDefinition::OnCompleted();
    CheckRewardDay();
    CheckParical();
}

void DailyRewardPopup::CheckRewardDay() {
    const int c = Current();
    const int o = Opened();
    // Same test as in GetReward, so the claim row is on screen just when a claim would be
    // accepted.
    const bool ready = c == o;
    Show(claimBtn, ready);
    Show(waitBtn, !ready);
    // Each check that finds the day still due starts the ring over and hides the plain claim
    // again.
    if (ready) LoadButtons();
    for (int i = 0; i < kDays; ++i) {
        const int d = i + 1;
        const DailyItem& tile = days[static_cast<size_t>(i)];
        // With both numbers at 3, days 1 and 2 are taken, 3 is due and 4 to 7 are still to come.
        // Once they differ with Opened() at 3, days 1 to 3 are taken and none is due. Due and
        // taken exclude each other, so each tile shows exactly one of its three looks.
        const bool now = d == o && ready;
        const bool taken = (d == o && !ready) || d < o;
        Show(tile.nowObj, now);
        Show(tile.claimedObj, taken);
        Show(tile.notClaimObj, !now && !taken);
        // A taken tile says TAKEN where its amount was: the two never share the spot.
        if (tile.amount) tile.amount->gameObject().SetActive(!taken);
        LoadDay(i);
    }
}

void DailyRewardPopup::CheckParical() {
    tw::ParticleSystem* fx = day7Partical.Get();
    if (!fx) return;
    // The sparkle runs only while day 7 is due and unclaimed.
    if (Opened() == kDays && Current() == Opened())
        fx->Play();
    else
        fx->Stop();
}

void DailyRewardPopup::LoadDay(int i) {
    // Tiles count from 0 and table days from 1. A day without a row leaves its tile as it was.
    const std::optional<DailyRewardSave> r = Day(i + 1);
    if (!r) return;
    DailyItem& tile = days[static_cast<size_t>(i)];
    if (i < kDays - 1) {
        const std::optional<TileReward> shown = TileRewardOf(*r, spriteHolder);
        if (!shown) return;
        if (tile.amount) tile.amount->SetText(std::to_string(shown->amount));
        if (tile.icon) Ultility::FixedIconSize(*tile.icon, shown->sprite, tile.thresHold);
        return;
    }
    if (tile.amount) tile.amount->SetText(Day7Text(*r));
    // An id of -1 means the day brings no hero, and the tile keeps its own icon.
    if (r->id_hero != -1) LoadHeroInDay7(r->id_hero);
}

void DailyRewardPopup::LoadHeroInDay7(int heroId) {
    // CheckRewardDay comes through here on every refresh; a portrait already in place is kept, not
    // fetched a second time.
    if (currentHero) return;
    tw::Image* icon = days[kDays - 1].icon.Get();
    if (!icon) return;
    DataGameManager& data = DataGameManager::Instance();
    // An owned hero is not advertised: the tile goes back to its own icon, which an earlier call
    // may have made invisible.
    if (data.UserData().CheckHeroUnlocked(heroId)) {
        icon->SetColor(tw::Color::White());
        return;
    }
    // Only the tile's icon turns invisible; the portrait is a child image with a colour of its own
    // and takes its place.
    icon->SetColor(tw::Color::Clear());
    // Without a heroes holder the list is an empty temporary, kept alive by the const reference,
    // and the range test below then falls back to the tile's icon. decltype does not evaluate its
    // operand, so the missing holder is not touched.
    const auto& heroes = data.heroesHolder ? data.heroesHolder->ListHeroes
                                           : decltype(data.heroesHolder->ListHeroes){};
    if (heroId < 0 || heroId >= static_cast<int>(heroes.size())) {
        icon->SetColor(tw::Color::White());
        return;
    }
    // The id is part of the key, so a parked portrait is only reused for the same hero.
    const std::string key = std::string(kHeroPoolKey) + std::to_string(heroId);
    tw::Image* portrait = ObjectPool::Get<tw::Image>(key);
    if (!portrait) {
        portrait =
            &tw::UiFactory::CreateImage(icon->gameObject(), "HeroPortrait", tw::Color::White(),
                                        heroes[static_cast<size_t>(heroId)].HeroIcon);
        // The rect is 1 by 1, so the scale of 220 set below makes the portrait 220 by 220.
        tw::UiFactory::RectOf(portrait->gameObject()).Place({0.5f, 0.5f}, {1, 1});
    }
    tw::GameObject& g = portrait->gameObject();
    g.SetActive(true);
    // The parent comes before scale and position, which are local to it; a portrait from the pool
    // may still carry values from its last use.
    g.transform().SetParent(&icon->transform(), false);
    g.transform().SetLocalScale({220, 220});
    g.transform().SetLocalPosition({-33, 20});
    currentHero = *portrait;
}

void DailyRewardPopup::OnUnloadHero() {
    tw::Image* portrait = currentHero.Get();
    // Cleared before anything else, so a second call finds no portrait and cannot park the same
    // one twice.
    currentHero = nullptr;
    if (!portrait) return;
    const std::optional<DailyRewardSave> r = Day(kDays);
    if (!r || r->id_hero == -1) return;
    // The key is rebuilt from day 7's row and has to match the one LoadHeroInDay7 fetches with.
    ObjectPool::Set(std::string(kHeroPoolKey) + std::to_string(r->id_hero), *portrait);
    portrait->gameObject().SetActive(false);
}

void DailyRewardPopup::LoadButtons() {
    // Two countdowns at once would both write the ring's fill, so the running one is stopped
    // first.
    if (outlineWait_) StopRoutine(outlineWait_);
    outlineWait_ = StartRoutine(WaitForOutline(kPlainClaimDelay));
}

tw::Routine DailyRewardPopup::WaitForOutline(float delay) {
    // popIn_ is passed by reference and used after the wait, so this has to run as a routine of
    // the popup that holds it.
    co_await ClaimCountdown::RevealPlainClaim(normalClaimBtn, outline, delay, kPopInSeconds,
                                              popIn_);
    // An empty handle tells LoadButtons there is no countdown left to stop.
    outlineWait_ = {};
}

void DailyRewardPopup::OnClickClaim(bool x2) {
    ClaimCountdown::Claim(x2, "x2_daily", [self = tw::Ref<DailyRewardPopup>(*this)](bool doubled) {
        // The answer to a doubled claim can come after the popup is destroyed, in which case no
        // prize is paid.
        if (self) self->GetReward(doubled);
    });
}

void DailyRewardPopup::GetReward(bool x2) {
    const int d = Current();
    // Checked again at payout, because a video's end or a second click may arrive when the day is
    // no longer due; that pays nothing.
    if (d == Opened()) {
        if (const std::optional<DailyRewardSave> r = Day(d)) {
            // Doubling covers gold, gems and boosters: 200 gold pays 400. A hero is granted once
            // either way.
            const int f = x2 ? 2 : 1;
            DataGameManager& data = DataGameManager::Instance();
            const int boosters[3] = {r->booster1, r->booster2, r->booster3};
            // Read before the commit, since GetHero unlocks the hero inside it and the toast could
            // no longer tell that it was new.
            const bool newHero = r->id_hero != -1 && !data.UserData().CheckHeroUnlocked(r->id_hero);
            // The prize and the day's claim stamp: one commit, so a kill never keeps one
            // without the other.
            data.wallet().Commit({.gold = f * r->gold, .gem = f * r->gem, .apply = [&] {
                             for (size_t k = 0; k < 3; ++k)
                                 data.UserData().Boosters[k] += f * boosters[k];
                             // Energy is shown on its tile only: the record holds none.
                             if (r->id_hero != -1) GetHero(r->id_hero);
                             if (TimeRewardCore* clock = TimeRewardCore::InstanceIfExists())
                                 clock->SetDailyReward();
                         }});
            std::string said =
                Toast::Describe({.gold = f * r->gold,
                                 .gems = f * r->gem,
                                 .boosters = {f * boosters[0], f * boosters[1], f * boosters[2]}});
            // With 200 gold doubled and a new hero on day 7, the toast reads "Day 7 claimed: +400
            // gold, a new hero"; the comma is left out when the hero is the whole prize.
            if (newHero) said += (said.empty() ? "" : ", ") + std::string("a new hero");
            Toast::Show("Day " + std::to_string(d) + " claimed: " + said);
            // The logs carry the amounts really paid, after doubling, and skip whatever the day
            // did not hold.
            if (r->gold != 0) LogBehaviour("event_gold_gem", "gold_in_upgrade_daily", f * r->gold);
            if (r->gem != 0) LogBehaviour("event_gold_gem", "gem_in_daily", f * r->gem);
            for (size_t k = 0; k < 3; ++k) {
                if (boosters[k] == 0) continue;
                LogBehaviour("event_booster_collect", "in_booster_" + std::to_string(k + 1),
                             f * boosters[k]);
            }
            if (r->id_hero != -1) {
                // The portrait has to go first, as LoadHeroInDay7 returns early while one is set.
                // With the hero now owned, the second call brings the tile's own icon back.
                OnUnloadHero();
                LoadHeroInDay7(r->id_hero);
            }
            // Reads the day numbers anew, so the tiles and the choice between claim row and wait
            // box follow the stamp just made.
            CheckRewardDay();
        } else {
            tw::Log::Error("ERROR DATA DAILY REWARD");
        }
    }
    CheckParical();
}

void DailyRewardPopup::GetHero(int heroId) {
    DataGameManager& data = DataGameManager::Instance();
    const std::optional<HeroesDataSave> row = data.GetHeroDataWithID(heroId);
    // An unknown id or a hero already owned adds nothing, which keeps the unlocked list free of
    // duplicates, and plays no sound.
    if (!row || data.UserData().CheckHeroUnlocked(heroId)) return;
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayUnlockHeroSound();
    data.UserData().UnlockedHeroes.push_back({row->id, row->level, row->attack, row->health});
    data.SaveUserData();
}

void DailyRewardPopup::LoadRemainingTime(tw::TimeSpan timeSpan) {
    // The clock's calls also arrive while the claim row is up; the text is only written when its
    // box is showing.
    if (!waitBtn || !waitBtn->activeSelf() || !waitText) return;
    waitText->SetText(ComeBackText(timeSpan));
}

void DailyRewardPopup::OnClickClosePopup() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayClickButtonSound();
    PopupManager::Instance().CloseAllPopup();
}

void DailyRewardPopup::BuildTemplate(tw::GameObject& root) {
    DailyRewardPopup& p = root.AddComponent<DailyRewardPopup>();
    p.ID = PopupManager::labels::DailyRewardPopup;
    p.layer = 1;
    p.spriteHolder = SpritesHolder::Create();
    tw::GameObject& panel = PopupLayout::BuildFrame(root, p, {1600, 800}, "DAILY REWARD");
    using namespace PopupLayout;
    tw::Ref<DailyRewardPopup> self(p);
    ClicksInHandler(AddButton(panel, "CloseButton", "X", StopColor(), {kMinTouch, kMinTouch},
                              {720, 320}, [self] {
                                  if (self) self->OnClickClosePopup();
                              }));
    // Days 1 to 6 in a row of small tiles, day 7 a wide tile below.
    for (int i = 0; i < kDays; ++i) {
        const bool last = i == kDays - 1;
        const tw::Vec2 size = last ? tw::Vec2{700, 230} : tw::Vec2{230, 250};
        // The small tiles stand at x = -625, -375, -125, 125, 375 and 625: steps of 250 for a
        // width of 230 leave gaps of 20.
        const tw::Vec2 at = last ? tw::Vec2{-330, -200} : tw::Vec2{-625.f + 250.f * i, 120};
        tw::Image& tile =
            tw::UiFactory::CreatePanel(panel, "Day" + std::to_string(i + 1), PlainColor(), 24);
        tw::UiFactory::RectOf(tile.gameObject()).Place({0.5f, 0.5f}, size, at);
        tw::GameObject& t = tile.gameObject();
        DailyItem& item = p.days[static_cast<size_t>(i)];
        // Adds one full-size plate to the tile; CheckRewardDay later shows one of the three and
        // hides the others.
        auto look = [&](const char* name, tw::Color c) -> tw::GameObject& {
            tw::Image& l = tw::UiFactory::CreatePanel(t, name, c, 24);
            tw::UiFactory::RectOf(l.gameObject()).Stretch();
            return l.gameObject();
        };
        item.notClaimObj = look("NotClaim", PlainColor());
        item.nowObj = look("Now", Palette::FromHex(Palette::kAmber, 0.85f));
        item.claimedObj = look("Claimed", Palette::FromHex(Palette::kInk, 0.9f));
        tw::Text& label = tw::UiFactory::CreateText(t, "Label", "DAY " + std::to_string(i + 1), 36);
        tw::UiFactory::RectOf(label.gameObject()).Place({0.5f, 1}, {220, 50}, {0, -8});
        // Only day 7 gets its sprite here; LoadDay picks the others from the table.
        tw::Image& icon = tw::UiFactory::CreateImage(t, "Icon", tw::Color::White(),
                                                     last ? p.spriteHolder.Day7Reaward : nullptr);
        tw::UiFactory::RectOf(icon.gameObject())
            .Place({0.5f, 0.5f}, last ? tw::Vec2{150, 150} : tw::Vec2{110, 110},
                   last ? tw::Vec2{-230, -10} : tw::Vec2{0, 0});
        icon.SetPreserveAspect(true);
        item.icon = icon;
        // The same size as the icon's rect above, handed to FixedIconSize when LoadDay swaps the
        // sprite.
        item.thresHold = last ? tw::Vec2{150, 150} : tw::Vec2{110, 110};
        tw::Text& amount =
            AddText(t, "Amount", "", last ? 44 : 44, last ? tw::Vec2{440, 100} : tw::Vec2{220, 60},
                    last ? tw::Vec2{90, -10} : tw::Vec2{0, -90});
        item.amount = amount;
        // A child of the claimed plate, so it appears and disappears with it; the plate must
        // therefore exist by now.
        tw::Text& tick = tw::UiFactory::CreateText(*item.claimedObj, "Tick", "TAKEN", 36,
                                                   Palette::FromHex(Palette::kGreen));
        tw::UiFactory::RectOf(tick.gameObject()).Place({0.5f, 0}, {220, 50}, {0, 10});
    }

    // The ring reaches 20 past the doubled button on each side (380 against 340) and ends at x =
    // 10, while the plain button starts at x = 50, so the two stay apart.
    const ClaimCountdown::Row claim = ClaimCountdown::BuildRow(
        panel,
        {.size = {760, 230},
         .pos = {380, -200},
         .ringSize = {380, 190},
         .x2Width = 340,
         .x2X = -180,
         .plainWidth = 300,
         .plainX = 200},
        [self] {
            if (self) self->OnClickClaim(true);
        },
        [self] {
            if (self) self->OnClickClaim(false);
        });
    p.claimBtn = claim.root;
    p.outline = claim.ring;
    p.normalClaimBtn = claim.plain.gameObject();

    // Shares the claim row's centre, which works because CheckRewardDay shows only one of them at
    // a time.
    const ClaimCountdown::WaitBox wait =
        ClaimCountdown::BuildWaitBox(panel, "WaitBtn", {700, 200}, {380, -200}, "WaitText", 50);
    p.waitText = wait.text;
    p.waitBtn = wait.root;

    // Placed after the loop because it hangs on day 7's icon, which the loop creates.
    tw::GameObject& fx = p.days[kDays - 1].icon->gameObject().CreateChild("Day7Partical");
    tw::ParticleSettings ps;
    ps.rateOverTime = 12;
    ps.startLifetime = {0.6f, 1.2f};
    ps.startSpeed = {0.5f, 1.5f};
    ps.startSize = {0.1f, 0.3f};
    // CheckParical decides when it plays, so it must not start by itself.
    ps.playOnAwake = false;
    ps.startColor = Palette::FromHex(Palette::kGold);
    ps.startColor2 = Palette::FromHex(Palette::kHot);
    p.day7Partical = fx.AddComponent<tw::ParticleSystem>(ps);
}

}  // namespace UI
