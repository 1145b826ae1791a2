#pragma once
#include <functional>
#include <utility>

#include "game/core/Singleton.h"

// Decides whether a forced ad is shown at the start of a run or after a match, from how many
// rewarded videos the player chose to watch since the last decision that reset the count.
class AdsManger : public Singleton<AdsManger> {
public:
    // Integer key of the stored countClickVideo.
    static constexpr const char* KEY_WATCH_VIDEO = "KEY_WATCH_VIDEO_JJNS%%AA";

    void Awake() override;

    int CountEndGame() const { return countEndGame; }
    int CountClickVideo() const { return countClickVideo; }

    void AddCountClickVideo();
    // Undoes the count of a video the game forced, once its reward is collected.
    void RevertCountClickVideo();

    // Start of a run; resets the count.
    bool isCheckStartGame();
    // After a won match; advances the match-end count.
    bool isCheckVideoWin();
    // After a lost match; advances the match-end count.
    bool isCheckVideoLose();

    // The draw that still forces an ad when the player watched one or two videos of their own
    // accord: true about half the time, from the shared random source. Tests put their own.
    void SetChance(std::function<bool()> chance) { chance_ = std::move(chance); }

private:
    void SetCountClickVideo(int value);
    bool Chance();

    int countEndGame = 1;
    int countClickVideo = 0;
    std::function<bool()> chance_;  // empty: the shared random source
};
