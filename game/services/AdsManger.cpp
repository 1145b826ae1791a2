/*
 * Answers whether an ad is due from two counts: videos watched and matches ended. The video count
 * is written to PlayerPrefs at each change, while countEndGame lives in memory only and begins at
 * 1 again with a new instance. Each check also changes a count, so call it once per event and keep
 * the answer.
 */
#include "game/services/AdsManger.h"

#include "engine/core/Random.h"
#include "engine/platform/PlayerPrefs.h"

void AdsManger::Awake() {
    Singleton<AdsManger>::Awake();
    if (!IsRegisteredInstance()) return;
    countClickVideo = tw::PlayerPrefs::GetInt(KEY_WATCH_VIDEO, 0);
}

void AdsManger::SetCountClickVideo(int value) {
    countClickVideo = value;
    tw::PlayerPrefs::SetInt(KEY_WATCH_VIDEO, countClickVideo);
}

void AdsManger::AddCountClickVideo() {
    SetCountClickVideo(countClickVideo + 1);
}

void AdsManger::RevertCountClickVideo() {
    SetCountClickVideo(countClickVideo - 1);
}

bool AdsManger::Chance() {
    if (chance_) return chance_();
    return tw::Random::Shared().Range(1, 100) < 50;
}

// With three or more videos the answer is always no. The count is cleared only after the answer
// has been worked out from it.
bool AdsManger::isCheckStartGame() {
    const bool watchedFew = countClickVideo == 1 || countClickVideo == 2;
    const bool result = countClickVideo == 0 || (watchedFew && Chance());
    SetCountClickVideo(0);
    return result;
}

bool AdsManger::isCheckVideoWin() {
    bool result = false;
    // The count starts at 1 and is tested before it grows, so the first two match ends bring no ad
    // and the third is the first that can.
    if (countEndGame > 2) {
        if (countClickVideo == 0) {
            result = true;
        } else if ((countClickVideo == 1 || countClickVideo == 2) && Chance()) {
            SetCountClickVideo(0);
            result = true;
        }
    }
    ++countEndGame;
    return result;
}

bool AdsManger::isCheckVideoLose() {
    const bool result = countEndGame >= 3 && countClickVideo == 0;
    ++countEndGame;
    return result;
}
