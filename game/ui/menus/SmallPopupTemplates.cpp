/*
 * Pairs six popup labels with the static functions that build them: PopupManager::TemplatePath
 * turns the label into the key, and the class's BuildTemplate is stored under it.
 */
#include "game/ui/menus/SmallPopupTemplates.h"

#include "engine/core/Resources.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/menus/ExitGameConfirmPopup.h"
#include "game/ui/menus/GoHomeConfirmPopup.h"
#include "game/ui/menus/MissingGoldPopup.h"
#include "game/ui/menus/PausePopup.h"
#include "game/ui/menus/SettingPopup.h"
#include "game/ui/menus/UnlockHeroPopup.h"

namespace UI {

void RegisterSmallPopupTemplates() {
    using L = PopupManager::labels;
    // Label and class must match in each pair. The builder also writes a label into the popup's
    // own ID, as UnlockHeroPopup::BuildTemplate does, and the two have to agree.
    tw::Resources::Register(PopupManager::TemplatePath(L::PausePopup), &PausePopup::BuildTemplate);
    tw::Resources::Register(PopupManager::TemplatePath(L::SettingPopup),
                            &SettingPopup::BuildTemplate);
    tw::Resources::Register(PopupManager::TemplatePath(L::UnlockHeroPopup),
                            &UnlockHeroPopup::BuildTemplate);
    tw::Resources::Register(PopupManager::TemplatePath(L::MissingGoldPopup),
                            &MissingGoldPopup::BuildTemplate);
    tw::Resources::Register(PopupManager::TemplatePath(L::GoHomeConfirmPopup),
                            &GoHomeConfirmPopup::BuildTemplate);
    tw::Resources::Register(PopupManager::TemplatePath(L::ExitGameConfirmPopup),
                            &ExitGameConfirmPopup::BuildTemplate);
}

}  // namespace UI
