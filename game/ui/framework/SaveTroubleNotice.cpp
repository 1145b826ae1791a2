#include "game/ui/framework/SaveTroubleNotice.h"

#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/art/Palette.h"
#include "game/ui/framework/UiRoots.h"

namespace UI {

namespace {

// Clear of the banner strip at the bottom, in the corner that the menus and the HUD leave free
// (the offset is of its bottom-left corner).
constexpr tw::Vec2 kNoteSize{430, 110};
constexpr tw::Vec2 kNoteOffset{24, 150};

std::string NoticeText(const tw::KeyValueStore::SaveTrouble& trouble) {
    if (trouble.storageFull) return SaveTroubleNotice::kFullText;
    return "Progress can't be saved: " + trouble.error;
}

}  // namespace

SaveTroubleNotice& SaveTroubleNotice::Create() {
    tw::GameObject& go = tw::GameObject::Create("SaveTroubleNotice");
    tw::DontDestroyOnLoad(go);
    return go.AddComponent<SaveTroubleNotice>();
}

void SaveTroubleNotice::Start() {
    // Its own canvas, made once the start-up scene is built and running (as the ad overlay's),
    // so that it is laid out and drawn like every other canvas from then on.
    tw::GameObject& canvas =
        tw::UiFactory::CreateCanvas("SaveTroubleNoticeCanvas", kSortOrder, kReference);
    tw::DontDestroyOnLoad(canvas);
    canvas_ = &canvas;
    tw::Image& panel =
        tw::UiFactory::CreatePanel(canvas, "Note", Palette::FromHex(Palette::kInk, 0.88f), 18);
    panel.SetRaycastTarget(false);
    tw::UiFactory::RectOf(panel.gameObject()).Place({0, 0}, kNoteSize, kNoteOffset);
    tw::Text& text = tw::UiFactory::CreateText(panel.gameObject(), "Text", "", 30,
                                               Palette::FromHex(Palette::kGold));
    text.SetRaycastTarget(false);
    text.SetWrap(true);
    text.SetBestFit(true, 18, 30);
    tw::UiFactory::RectOf(text.gameObject()).Stretch(20, 8, 20, 8);
    note_ = &panel.gameObject();
    text_ = &text;
    panel.gameObject().SetActive(false);
}

void SaveTroubleNotice::OnDestroy() {
    if (tw::GameObject* canvas = canvas_.Get()) tw::Destroy(*canvas);
}

void SaveTroubleNotice::LateUpdate() {
    tw::GameObject* note = note_.Get();
    tw::Text* text = text_.Get();
    if (!note || !text) return;
    const std::optional<tw::KeyValueStore::SaveTrouble> trouble =
        tw::PlayerPrefs::Store().CurrentSaveTrouble();
    if (!trouble) {
        if (note->activeSelf()) note->SetActive(false);
        return;
    }
    std::string wanted = NoticeText(*trouble);
    if (text->text() != wanted) text->SetText(std::move(wanted));
    if (!note->activeSelf()) note->SetActive(true);
}

std::string SaveTroubleNotice::shownText() const {
    const tw::GameObject* note = note_.Get();
    const tw::Text* text = text_.Get();
    if (!note || !text || !note->activeInHierarchy()) return {};
    return text->text();
}

}  // namespace UI
