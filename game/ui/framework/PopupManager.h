#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/core/Singleton.h"
#include "game/ui/framework/SceneLoadedSubscription.h"

namespace UI {

class PopupDefinition;

// Opens modal popups by label over the menu or the match. Each popup is made from its template
// the first time it is asked for and kept for the life of the scene; the labels of the open
// popups are kept on a stack (top: the most recently shown), and the created popups are drawn in
// the order of their layer.
//
// Lives for the whole run and serves "MainMenu" and "MainGameplay": when either loads, it binds
// to that scene's popup parent and loading indicator and starts with no popups.
class PopupManager : public Singleton<PopupManager> {
public:
    // The popups. A label's name is also the name of its template.
    enum class labels {
        DailyRewardPopup = 0,
        TimeRewardPopup = 1,
        PausePopup = 2,
        EndGamePopup = 3,
        SpinNewPopup = 4,
        SettingPopup = 5,
        MissingGoldPopup = 6,
        UnlockHeroPopup = 7,
        GoHomeConfirmPopup = 8,
        ExitGameConfirmPopup = 9,
        None = -1
    };
    static constexpr labels kAllLabels[] = {
        labels::DailyRewardPopup,    labels::TimeRewardPopup, labels::PausePopup,
        labels::EndGamePopup,        labels::SpinNewPopup,    labels::SettingPopup,
        labels::MissingGoldPopup,    labels::UnlockHeroPopup, labels::GoHomeConfirmPopup,
        labels::ExitGameConfirmPopup};
    static std::string_view LabelName(labels id);
    static constexpr std::string_view kTemplateFolder = "Prefabs/UI/Popups/";
    static std::string TemplatePath(labels id);
    static constexpr std::string_view kMenuSceneName = "MainMenu";
    static constexpr std::string_view kMatchSceneName = "MainGameplay";

    // --- settings ---
    // Longest wait for a popup's content, counted in 0.02 s real-time waits.
    float TimeWait = 2;
    std::string ParentTag = "PopupParent";
    std::string LoadingPopupTag = "LoadingPopup";

    // Opens the popup: none, and nothing changes, when its label is already open (or it has no
    // usable template). Callers then hand it data and set IsCompleted in the same frame.
    PopupDefinition* SetPopup(labels _id);
    // Builds the popup ahead of its opening, switched off and unseen (nothing in it wakes until
    // SetPopup opens it), so the frame that opens it does no building. It waits under the manager,
    // through scene loads, until SetPopup moves it into the bound scene's popups. Nothing when it
    // exists already or has no template. The loading scene prepares the match's end popup so, in
    // a frame where a long build shows only as a step of its bar, and lays out its labels.
    void Prepare(labels _id);
    // Popups prepared and not opened yet.
    size_t heldCount() const;
    void ClosePopup() { HiddenTopPopup(); }
    // Closes the top popup; the one below stays as it is.
    void HiddenTopPopup();
    // Closes every open popup, top first.
    void CloseAllPopup();
    // Pushes a label that has just been shown; called by PopupDefinition::ShowPopup.
    void OnCompleted(labels _id);
    // Sets the content flag of the created popup with that label; false when there is none.
    bool SetPopupComplete(labels _id, bool _value);
    PopupDefinition* GetPopupDefinition(labels _id);

    // Open labels, bottom first (back() is the top).
    const std::vector<labels>& PopupIdStack() const { return popupIdStack_; }
    bool IsOpen(labels id) const;
    tw::GameObject* LoadingPopupOb() const { return loadingPopupOb_.Get(); }
    // Bound to a scene; false again once the manager is disabled.
    bool ready() const { return ready_; }
    // The live popups of the current scene, in creation order.
    std::vector<PopupDefinition*> PopupList() const;
    tw::Transform* parentTransform() const { return parentTransform_.Get(); }

    // Binds to "MainMenu" or "MainGameplay" and empties list and stack; other scenes are ignored.
    void OnSceneLoadedFunc(tw::Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Stable sort by layer into sibling order: higher layers on top, later-made on top of equals.
    void SortPopup();
    PopupDefinition* PopLabel();
    // The popup made from its template and listed; none (logged) without a usable template.
    PopupDefinition* Create(labels _id);
    // A prepared popup of the label moved into the bound scene's popups; none without one.
    PopupDefinition* TakeHeld(labels _id);

    std::vector<tw::Ref<PopupDefinition>> popupList_;
    std::vector<tw::Ref<PopupDefinition>> held_;  // prepared, waiting to be opened
    std::vector<labels> popupIdStack_;
    std::vector<PopupDefinition*> sortOrder_;  // SortPopup's working list, its room kept
    tw::Ref<tw::GameObject> loadingPopupOb_;
    tw::Ref<tw::Transform> parentTransform_;
    bool ready_ = false;
    SceneLoadedSubscription sceneLoaded_;
};

}  // namespace UI
