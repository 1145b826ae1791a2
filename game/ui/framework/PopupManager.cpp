#include "game/ui/framework/PopupManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiWarmUp.h"
#include "game/core/BeingDestroyed.h"
#include "game/ui/framework/PopupBackground.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/UiTemplates.h"

namespace UI {

std::string_view PopupManager::LabelName(labels id) {
    switch (id) {
        case labels::DailyRewardPopup:
            return "DailyRewardPopup";
        case labels::TimeRewardPopup:
            return "TimeRewardPopup";
        case labels::PausePopup:
            return "PausePopup";
        case labels::EndGamePopup:
            return "EndGamePopup";
        case labels::SpinNewPopup:
            return "SpinNewPopup";
        case labels::SettingPopup:
            return "SettingPopup";
        case labels::MissingGoldPopup:
            return "MissingGoldPopup";
        case labels::UnlockHeroPopup:
            return "UnlockHeroPopup";
        case labels::GoHomeConfirmPopup:
            return "GoHomeConfirmPopup";
        case labels::ExitGameConfirmPopup:
            return "ExitGameConfirmPopup";
        case labels::None:
            return "None";
    }
    // Reached only by a value that matches none of the enumerators.
    return "None";
}

std::string PopupManager::TemplatePath(labels id) {
    return std::string(kTemplateFolder) + std::string(LabelName(id));
}

void PopupManager::OnEnable() {
    // A copy on its way out must not answer scene loads as well.
    if (!IsRegisteredInstance()) return;
    // Room for every popup at once: opening the end popup mid-match allocates no list room.
    constexpr size_t kLabels = std::size(kAllLabels);
    popupList_.reserve(kLabels);
    held_.reserve(kLabels);
    popupIdStack_.reserve(kLabels);
    sortOrder_.reserve(kLabels);
    sceneLoaded_.Subscribe([this](tw::Scene& s) { OnSceneLoadedFunc(s); });
}

void PopupManager::OnDisable() {
    ready_ = false;
    sceneLoaded_.Unsubscribe();
}

void PopupManager::OnSceneLoadedFunc(tw::Scene& scene) {
    if (scene.name() != kMenuSceneName && scene.name() != kMatchSceneName) return;
    tw::GameObject* parent = FindTagged(ParentTag);
    parentTransform_ = parent ? &parent->transform() : nullptr;
    loadingPopupOb_ = FindTagged(LoadingPopupTag);
    if (parent) {
        for (const auto& child : parent->children())
            tw::Destroy(*child);
        // Room for every popup under it: one held ahead (the end of a match) moves in with no
        // list growing in that frame.
        parent->ReserveChildren(parent->children().size() + std::size(kAllLabels));
    }
    if (tw::GameObject* loading = loadingPopupOb_.Get()) loading->SetActive(false);
    popupList_.clear();
    popupIdStack_.clear();
    ready_ = true;
}

// A popup still waiting for its content is not on the stack and so counts as closed; asking for it
// again goes through SetPopup and restarts its wait.
bool PopupManager::IsOpen(labels id) const {
    return std::find(popupIdStack_.begin(), popupIdStack_.end(), id) != popupIdStack_.end();
}

PopupDefinition* PopupManager::SetPopup(labels _id) {
    if (IsOpen(_id)) return nullptr;
    PopupDefinition* popup = GetPopupDefinition(_id);
    if (!popup) popup = TakeHeld(_id);
    if (!popup) popup = Create(_id);
    if (!popup) return nullptr;
    popup->OnActive();
    return popup;
}

PopupDefinition* PopupManager::TakeHeld(labels _id) {
    tw::Transform* parent = parentTransform();
    if (!parent) return nullptr;
    EraseGone(held_);
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        PopupDefinition* popup = it->Get();
        if (popup->ID != _id) continue;
        held_.erase(it);
        popup->transform().SetParent(parent, false);
        popupList_.emplace_back(*popup);
        SortPopup();
        return popup;
    }
    return nullptr;
}

PopupDefinition* PopupManager::Create(labels _id) {
    const tw::Template* tpl =
        _id == labels::None ? nullptr : tw::Resources::Load(TemplatePath(_id));
    if (!tpl) {
        tw::Log::Error("No popup template " + TemplatePath(_id));
        return nullptr;
    }
    PopupDefinition* popup = InstantiateDefinition<PopupDefinition>(
        *tpl, parentTransform(), "Popup", TemplatePath(_id), "PopupDefinition");
    if (!popup) return nullptr;
    popupList_.emplace_back(*popup);
    SortPopup();
    return popup;
}

namespace {
// Lays out every label of a prepared popup at the scale it will be drawn at, so its glyphs are in
// the shared atlas before the frame that opens it (digits too: amounts are filled in then), and
// gives its meshes their room. The popup canvases and the loading screen's scale from one
// reference size, so the loading screen's scale is the popup's.
void PrepareTexts(PopupDefinition& popup) {
    const std::vector<tw::Canvas*> canvases = tw::Canvas::RootCanvases();
    if (canvases.empty()) return;
    tw::Canvas& canvas = *canvases.back();
    canvas.UpdateLayout(tw::Screen::size());
    tw::PrepareToDraw(popup.gameObject(), canvas.scaleFactor(), "+-0123456789");
}
}  // namespace

void PopupManager::Prepare(labels _id) {
    if (_id == labels::None) return;
    if (GetPopupDefinition(_id)) return;
    EraseGone(held_);
    for (auto& ref : held_)
        if (ref->ID == _id) return;
    // Only a popup that has a template: one without is logged when it is asked to open.
    const tw::Template* tpl = tw::Resources::Load(TemplatePath(_id));
    if (!tpl) return;
    // Under the manager, off every canvas: a canvas refreshes its whole subtree each frame, and
    // this one may wait through a whole match.
    PopupDefinition* popup = InstantiateDefinition<PopupDefinition>(
        *tpl, &transform(), "Popup", TemplatePath(_id), "PopupDefinition", false);
    if (!popup) return;
    // The dimmer's tap handler, which a popup adds as it wakes, added now: the frame that opens
    // the popup adds no component.
    if (tw::Image* dimmer = popup->background.Get())
        if (!dimmer->gameObject().GetComponent<PopupBackground>())
            dimmer->gameObject().AddComponent<PopupBackground>();
    held_.emplace_back(*popup);
    // Where no popup scene is bound (the loading scene) there is time for its labels too.
    if (!ready_ || !parentTransform()) PrepareTexts(*popup);
}

size_t PopupManager::heldCount() const {
    return LiveOf(held_).size();
}

void PopupManager::SortPopup() {
    EraseGone(popupList_);
    std::vector<PopupDefinition*>& order = sortOrder_;
    order.clear();
    for (auto& ref : popupList_)
        order.push_back(ref.Get());
    // A stable insertion sort: a handful of popups, and no scratch buffer as std::stable_sort
    // takes one.
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t k = i; k > 0 && order[k]->layer < order[k - 1]->layer; --k)
            std::swap(order[k], order[k - 1]);
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->transform().SetSiblingIndex(static_cast<int>(i));
}

// The stack must not be empty; both callers check that. The result is null when the label's popup
// no longer exists, yet the label is removed all the same.
PopupDefinition* PopupManager::PopLabel() {
    labels top = popupIdStack_.back();
    popupIdStack_.pop_back();
    return GetPopupDefinition(top);
}

void PopupManager::HiddenTopPopup() {
    if (popupIdStack_.empty()) return;
    if (PopupDefinition* popup = PopLabel()) popup->OnDeactivate();
}

void PopupManager::CloseAllPopup() {
    // Each pass removes a label even if its popup is gone, so a missing popup cannot keep the loop
    // going.
    while (!popupIdStack_.empty())
        if (PopupDefinition* popup = PopLabel()) popup->OnDeactivate();
}

void PopupManager::OnCompleted(labels _id) {
    popupIdStack_.push_back(_id);
}

// Only sets the flag; the popup appears when its own waiting routine next checks it.
bool PopupManager::SetPopupComplete(labels _id, bool _value) {
    PopupDefinition* popup = GetPopupDefinition(_id);
    if (!popup) return false;
    popup->SetIsCompleted(_value);
    return true;
}

PopupDefinition* PopupManager::GetPopupDefinition(labels _id) {
    EraseGone(popupList_);
    for (auto& ref : popupList_)
        if (PopupDefinition* p = ref.Get(); p && p->ID == _id) return p;
    return nullptr;
}

std::vector<PopupDefinition*> PopupManager::PopupList() const {
    return LiveOf(popupList_);
}

}  // namespace UI
