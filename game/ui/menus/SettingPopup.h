#pragma once
#include "engine/core/Object.h"
#include "game/ui/framework/PopupDefinition.h"

namespace tw {
class GameObject;
class Image;
class Text;
}  // namespace tw

namespace UI {

// Music and sound switches and the control layout (joystick on the left or on the right), written
// to the store at every tap and read at every opening. The audio manager reads the first two, the
// match HUD the layout when a match starts or continues.
class SettingPopup : public PopupDefinition {
public:
    struct SettingKey {
        static constexpr const char* ST_MUSIC = "ST_MUSIC";
        static constexpr const char* ST_SOUND = "ST_SOUND";
        static constexpr const char* ST_CONTROL = "ST_CONTROL";
    };
    static constexpr int kLeftHanded = 0;
    static constexpr int kRightHanded = 1;

    // An on/off switch: a track that turns green and a knob that slides to the side of its state.
    struct Switch {
        tw::Ref<tw::Image> track;
        tw::Ref<tw::GameObject> knob;
        tw::Ref<tw::Text> label;
        bool IsOn = false;
        void SetValueNow(bool on);
    };

    Switch musicToggle;
    Switch soundToggle;
    // The two layout choices, and their look while chosen.
    tw::Ref<tw::GameObject> btnLeftHanded, btnRightHanded, btnOffLeftHanded, btnOffRightHanded;

    void OnCompleted() override;

    void OnClickMusicToggle();
    void OnClickSoundToggle();
    void OnClickLeftHanded();
    void OnClickRightHanded();
    void OnClickClosePopup();

    // Builds the template registered under this label.
    static void BuildTemplate(tw::GameObject& root);

private:
    void ShowLayout(int choice);
};

}  // namespace UI
