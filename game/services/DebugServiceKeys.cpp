/*
 * Polls three keys every frame and passes a press on to the ad or purchase manager, so the log
 * shows how far the service got. F5 and F6 do nothing while there is no live ad manager; F7 does
 * not depend on it.
 */
#include "game/services/DebugServiceKeys.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/services/IAPManager.h"
#include "game/services/QuillManager.h"

void DebugServiceKeys::Start() {
    tw::Log::Info("Developer keys: F5 rewarded video, F6 interstitial, F7 buys the first gem pack");
}

void DebugServiceKeys::Update() {
    QuillManager* quill = QuillManager::Instance();
    if (quill && tw::Input::GetKeyDown(tw::KeyCode::F5)) {
        tw::Log::Info("Debug: showing a rewarded video");
        quill->ShowRewardInGame([] { tw::Log::Info("Debug: rewarded video watched to the end"); });
    }
    if (quill && tw::Input::GetKeyDown(tw::KeyCode::F6)) {
        tw::Log::Info("Debug: showing an interstitial");
        // With no interstitial loaded the callback runs at once, so its line is logged although
        // nothing was shown.
        quill->ShowPopupInGame([] { tw::Log::Info("Debug: interstitial closed"); });
    }
    if (tw::Input::GetKeyDown(tw::KeyCode::F7)) {
        IAPManager& iap = IAPManager::Instance();
        // Checked before buying because BuyProductID overwrites the waiting callback, even if the
        // new purchase cannot start.
        if (iap.HasPendingCallback()) {
            tw::Log::Info("Debug: a purchase is waiting for its callback; F7 buys nothing");
            return;
        }
        tw::Log::Info("Debug: buying the first gem pack");
        // No callback: the purchase is paid from the pack's shop row, as one made outside the
        // shop.
        iap.BuyProductID(IAPManager::GEM_1, {});
    }
}
