/*
 * Binds each reward popup's label path to the function that builds it, not to a built popup, so
 * this must run before one of them is asked for by label.
 */
#include "game/rewards/RewardPopupTemplates.h"

#include "engine/core/Resources.h"
#include "game/rewards/DailyRewardPopup.h"
#include "game/rewards/SpinPopup.h"
#include "game/rewards/TimeRewardPopup.h"
#include "game/ui/framework/PopupManager.h"

namespace UI {

void RegisterRewardPopupTemplates() {
    tw::Resources::Register(PopupManager::TemplatePath(PopupManager::labels::SpinNewPopup),
                            &SpinPopup::BuildTemplate);
    tw::Resources::Register(PopupManager::TemplatePath(PopupManager::labels::TimeRewardPopup),
                            &TimeRewardPopup::BuildTemplate);
    tw::Resources::Register(PopupManager::TemplatePath(PopupManager::labels::DailyRewardPopup),
                            &DailyRewardPopup::BuildTemplate);
}

}  // namespace UI
