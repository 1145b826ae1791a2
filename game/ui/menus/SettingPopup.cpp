/*
 * Lets the player switch music and sound and choose a side for the joystick, with PlayerPrefs as
 * the stored state. OnCompleted reads the three settings and draws them; a tap on a switch or a
 * side redraws it and saves the new value at once, so closing has nothing to store. SetValueNow
 * and ShowLayout only draw: a caller that changes a setting has to write it as well.
 */
#include "game/ui/menus/SettingPopup.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/PopupLayout.h"

namespace UI {

namespace {

// The knob sits 60 to either side of the centre: 150 wide on a 300 button, it reaches 60 + 75 =
// 135 of the 150 available.
constexpr float kKnobTravel = 60;

void SetShown(const tw::Ref<tw::GameObject>& g, bool shown) {
    if (g) g->SetActive(shown);
}

}  // namespace

void SettingPopup::Switch::SetValueNow(bool on) {
    IsOn = on;
    if (track) track->SetColor(on ? PopupLayout::GoColor() : PopupLayout::PlainColor());
    if (knob)
        if (tw::RectTransform* rt = dynamic_cast<tw::RectTransform*>(&knob->transform()))
            rt->SetAnchoredPosition({on ? kKnobTravel : -kKnobTravel, 0});
    if (label) label->SetText(on ? "ON" : "OFF");
}

void SettingPopup::OnCompleted() {
    PopupDefinition::OnCompleted();
    // An unset switch counts as on, and a stored value other than 1 as off.
    musicToggle.SetValueNow(tw::PlayerPrefs::GetInt(SettingKey::ST_MUSIC, 1) == 1);
    soundToggle.SetValueNow(tw::PlayerPrefs::GetInt(SettingKey::ST_SOUND, 1) == 1);
    ShowLayout(tw::PlayerPrefs::GetInt(SettingKey::ST_CONTROL, kLeftHanded));
}

// Each side has two buttons in one place, a plain one to tap and a lit one for the current choice.
// With kLeftHanded, the lit left and the plain right are shown; a value other than kLeftHanded
// shows the right side as chosen.
void SettingPopup::ShowLayout(int choice) {
    const bool left = choice == kLeftHanded;
    SetShown(btnLeftHanded, !left);
    SetShown(btnOffLeftHanded, left);
    SetShown(btnRightHanded, left);
    SetShown(btnOffRightHanded, !left);
}

void SettingPopup::OnClickMusicToggle() {
    AudioManager* audio = AudioManager::InstanceIfExists();
    if (audio) audio->PlayClickButtonSound();
    // v is the value before the tap: 1 becomes 0, and anything else becomes 1.
    const int v = tw::PlayerPrefs::GetInt(SettingKey::ST_MUSIC, 1);
    musicToggle.SetValueNow(v != 1);
    tw::PlayerPrefs::SetInt(SettingKey::ST_MUSIC, v != 1 ? 1 : 0);
    if (audio) {
        // Called after the save, so the music check runs with the new value in place.
        audio->CheckBgMusic();
        if (v != 1)
            audio->PlayToggleOnSound();
        else
            audio->PlayToggleOffSound();
    }
}

void SettingPopup::OnClickSoundToggle() {
    // Heard even when this tap turns the sound off.
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayClickButtonSoundNow();
    const int v = tw::PlayerPrefs::GetInt(SettingKey::ST_SOUND, 1);
    soundToggle.SetValueNow(v != 1);
    // The switch's own sound: "off" while sound is still on, "on" once it is on again.
    AudioManager* audio = AudioManager::InstanceIfExists();
    if (audio && v == 1) audio->PlayToggleOffSound();
    // Saved between the two calls, so both switch sounds play while the stored value is 1.
    tw::PlayerPrefs::SetInt(SettingKey::ST_SOUND, v != 1 ? 1 : 0);
    if (audio && v != 1) audio->PlayToggleOnSound();
}

void SettingPopup::OnClickLeftHanded() {
    ShowLayout(kLeftHanded);
    tw::PlayerPrefs::SetInt(SettingKey::ST_CONTROL, kLeftHanded);
}

void SettingPopup::OnClickRightHanded() {
    ShowLayout(kRightHanded);
    tw::PlayerPrefs::SetInt(SettingKey::ST_CONTROL, kRightHanded);
}

void SettingPopup::OnClickClosePopup() {
    if (AudioManager* audio = AudioManager::InstanceIfExists()) audio->PlayClickButtonSound();
    // Hides the top popup rather than closing all, so the pause popup stays when the settings were
    // opened from it.
    PopupManager::Instance().HiddenTopPopup();
}

void SettingPopup::BuildTemplate(tw::GameObject& root) {
    SettingPopup& p = root.AddComponent<SettingPopup>();
    p.ID = PopupManager::labels::SettingPopup;
    p.layer = 5;
    tw::GameObject& panel = PopupLayout::BuildFrame(root, p, {1200, 800}, "SETTINGS");
    tw::Ref<SettingPopup> self(p);
    using namespace PopupLayout;
    ClicksInHandler(AddButton(panel, "CloseButton", "X", StopColor(), {kMinTouch, kMinTouch},
                              {520, 320}, [self] {
                                  if (self) self->OnClickClosePopup();
                              }));

    // Builds one row and points sw at its parts. sw belongs to the component, so those refs are
    // there for SetValueNow after the build; the click handler keeps the member function and
    // checks self before calling it.
    auto addSwitch = [&](const char* name, const char* caption, float y, Switch& sw,
                         void (SettingPopup::*handler)()) {
        AddText(panel, std::string(name) + "Caption", caption, 52, {420, 100}, {-260, y});
        tw::Button& b = ClicksInHandler(
            AddButton(panel, name, "", PlainColor(), {300, kMinTouch}, {220, y}, [self, handler] {
                if (self) ((*self).*handler)();
            }));
        // The button's own image is the track, so SetValueNow recolours the whole face.
        sw.track = b.GetComponent<tw::Image>();
        tw::Image& knob =
            tw::UiFactory::CreatePanel(b.gameObject(), "Knob", tw::Color::RGBA(245, 240, 255), 50);
        tw::UiFactory::RectOf(knob.gameObject()).Place({0.5f, 0.5f}, {150, 120});
        sw.knob = knob.gameObject();
        // A child of the knob, so ON or OFF moves along with it.
        tw::Text& t = tw::UiFactory::CreateText(knob.gameObject(), "State", "ON", 40,
                                                Palette::FromHex(Palette::kInk));
        tw::UiFactory::RectOf(t.gameObject()).Stretch();
        sw.label = t;
    };
    addSwitch("MusicToggle", "MUSIC", 190, p.musicToggle, &SettingPopup::OnClickMusicToggle);
    addSwitch("SoundToggle", "SOUND", 30, p.soundToggle, &SettingPopup::OnClickSoundToggle);

    AddText(panel, "ControlCaption", "JOYSTICK", 48, {600, 80}, {0, -110});
    auto addChoice = [&](const char* name, const char* label, tw::Color color, float x,
                         void (SettingPopup::*handler)()) -> tw::GameObject& {
        return AddButton(panel, name, label, color, {460, kMinTouch}, {x, -250},
                         [self, handler] {
                             if (self && handler) ((*self).*handler)();
                         })
            .gameObject();
    };
    p.btnLeftHanded =
        addChoice("LeftHanded", "LEFT", PlainColor(), -260, &SettingPopup::OnClickLeftHanded);
    // Lit and without a handler, so tapping the side already chosen changes nothing.
    p.btnOffLeftHanded = addChoice("LeftHandedOn", "LEFT", GoColor(), -260, nullptr);
    p.btnRightHanded =
        addChoice("RightHanded", "RIGHT", PlainColor(), 260, &SettingPopup::OnClickRightHanded);
    p.btnOffRightHanded = addChoice("RightHandedOn", "RIGHT", GoColor(), 260, nullptr);
}

}  // namespace UI
