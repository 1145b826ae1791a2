#pragma once
// Test screens and popups for the UI framework tests: each registers its own template under the
// game's template folders and records which hooks ran.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/framework/PopupDefinition.h"
#include "game/ui/framework/PopupManager.h"
#include "game/ui/framework/ScreenDefinition.h"
#include "game/ui/framework/ScreenManager.h"
#include "game/ui/framework/UiRoots.h"

namespace uitest {

using ScreenLabel = UI::ScreenManager::labels;
using PopupLabel = UI::PopupManager::labels;

// What happened, in order, across all test screens and popups of one test.
struct Journal {
    std::vector<std::string> events;
    std::map<std::string, int> builds;  // template name -> instances made
};

// Hooks note what ran into the journal their template was registered with.
struct Noting {
    Journal* journal = nullptr;
    void Note(const std::string& e) const {
        if (journal) journal->events.push_back(e);
    }
};

class TestScreen : public UI::ScreenDefinition, public Noting {
public:
    void StartUp() override { Note("StartUp " + Name()); }
    void OnActive() override {
        UI::ScreenDefinition::OnActive();
        Note("OnActive " + Name());
    }
    void OnDeactive() override {
        UI::ScreenDefinition::OnDeactive();
        Note("OnDeactive " + Name());
    }
    void OnCompleted() override {
        UI::ScreenDefinition::OnCompleted();
        Note("OnCompleted " + Name());
    }
    std::string Name() const { return std::string(UI::ScreenManager::LabelName(ID)); }
};

class TestPopup : public UI::PopupDefinition, public Noting {
public:
    std::vector<std::any> data;
    std::vector<std::any> dataAtCompletion;
    void LoadData(const std::vector<std::any>& datas) override { data = datas; }
    void OnDeactivate() override {
        UI::PopupDefinition::OnDeactivate();
        Note("OnDeactivate " + Name());
    }
    void OnCompleted() override {
        UI::PopupDefinition::OnCompleted();
        dataAtCompletion = data;
        Note("OnCompleted " + Name());
    }
    std::string Name() const { return std::string(UI::PopupManager::LabelName(ID)); }
};

inline void RegisterScreen(Journal& journal, ScreenLabel id) {
    Journal* j = &journal;
    tw::Resources::Register(UI::ScreenManager::TemplatePath(id), [id, j](tw::GameObject& root) {
        ++j->builds[root.name()];
        TestScreen& s = root.AddComponent<TestScreen>();
        s.ID = id;
        s.journal = j;
        tw::GameObject& bg = root.CreateChild<tw::RectTransform>("Background");
        static_cast<tw::RectTransform&>(bg.transform()).Stretch();
        bg.AddComponent<tw::Image>(tw::Color::RGBA(40, 30, 90));
    });
}

// A popup as the game builds them: a full-screen dimmer, then the panel in the middle.
inline void RegisterPopup(Journal& journal, PopupLabel id, int layer, float timeDelay = 0.35f) {
    Journal* j = &journal;
    tw::Resources::Register(UI::PopupManager::TemplatePath(id), [=](tw::GameObject& root) {
        ++j->builds[root.name()];
        tw::GameObject& dim = root.CreateChild<tw::RectTransform>("Background");
        static_cast<tw::RectTransform&>(dim.transform()).Stretch();
        tw::Image& dimmer = dim.AddComponent<tw::Image>(tw::Color::Clear());
        tw::GameObject& panel = root.CreateChild<tw::RectTransform>("Panel");
        static_cast<tw::RectTransform&>(panel.transform()).Place({0.5f, 0.5f}, {800, 500});
        panel.AddComponent<tw::Image>(tw::Color::RGBA(60, 40, 120));
        TestPopup& p = root.AddComponent<TestPopup>();
        p.ID = id;
        p.layer = layer;
        p.timeDelay = timeDelay;
        p.Popup = panel;
        p.background = dimmer;
        p.journal = j;
    });
}

inline void RegisterAllScreens(Journal& journal) {
    for (ScreenLabel id : UI::ScreenManager::kAllLabels)
        RegisterScreen(journal, id);
}

// "MainMenu" and "MainGameplay" as the game sets them up, with an object the scene placed under
// each parent (the managers clear those), and an empty "LoadingScene" in between.
inline void RegisterScenes() {
    for (const char* name : {"MainMenu", "MainGameplay"}) {
        tw::SceneManager::Register(name, [](tw::Scene& scene) {
            UI::UiRoots roots = UI::BuildUiRoots(scene);
            roots.screenParent->CreateChild<tw::RectTransform>("Placeholder");
            roots.popupParent->CreateChild<tw::RectTransform>("Placeholder");
        });
    }
    tw::SceneManager::Register("LoadingScene", [](tw::Scene&) {});
}

inline tw::Vec2 ScaleOf(const tw::Component& c) {
    return c.gameObject().transform().localScale();
}
inline bool Visible(const tw::Component& c) {
    return c.gameObject().activeInHierarchy() && ScaleOf(c) == tw::Vec2{1, 1};
}

// Every wait of 0.02 s is one frame at this frame time, so frames count waits.
inline tw::TestAppOptions WaitPerFrame() {
    tw::TestAppOptions o;
    o.frameTime = 0.02;
    return o;
}

}  // namespace uitest
