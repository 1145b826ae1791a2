/*
 * Answers questions about the screen by walking the live scene tree on each call, keeping no state
 * between calls. "Shown" means active together with all its ancestors. The lookups pass absence
 * along: a finder returns null, FindShown accepts null, TextOf turns it into "" and NumberIn into
 * no value, so callers can chain them without checks between. The returned pointers don't own
 * their objects; look them up again rather than keep them.
 */
#include "app/autoplay/ScreenReader.h"

#include <cctype>
#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLocator.h"

namespace ScreenReader {
namespace {
// The last shown child: popups are kept in drawing order, the top one last.
tw::GameObject* LastShownChild(tw::GameObject* parent) {
    if (!parent || !parent->activeInHierarchy()) return nullptr;
    tw::GameObject* top = nullptr;
    for (const auto& child : parent->children())
        if (child->activeInHierarchy()) top = child.get();
    return top;
}
}  // namespace

std::string ActiveScene() {
    return tw::SceneManager::GetActiveScene().name();
}

tw::GameObject* TopPopup() {
    return LastShownChild(tw::UiLocator::Find("PopupCanvas/PopupParent"));
}

tw::GameObject* ShownScreen() {
    return LastShownChild(tw::UiLocator::Find("ScreenCanvas/ScreenParent"));
}

tw::GameObject* ShownAd() {
    tw::GameObject* ad = tw::UiLocator::Find("ServiceOverlay/Ad");
    return ad && ad->activeInHierarchy() ? ad : nullptr;
}

tw::GameObject* MatchControls() {
    tw::GameObject* controls = tw::UiLocator::Find("GameplayUI/PlayerUI");
    return controls && controls->activeInHierarchy() ? controls : nullptr;
}

// A hidden object is not queued, so its whole subtree is skipped. Of several objects with the same
// name the one nearest to `under` wins, and `under` itself may be the match.
tw::GameObject* FindShown(tw::GameObject* under, std::string_view name) {
    if (!under || !under->activeInHierarchy()) return nullptr;
    std::deque<tw::GameObject*> queue{under};
    while (!queue.empty()) {
        tw::GameObject* g = queue.front();
        queue.pop_front();
        if (g->name() == name) return g;
        for (const auto& child : g->children())
            if (child->activeInHierarchy()) queue.push_back(child.get());
    }
    return nullptr;
}

bool Tappable(const tw::GameObject* g) {
    return g && tw::UiLocator::IsTappable(*g);
}

// The object's own Text wins, even when it is empty; children are searched only without one, and
// hidden children are passed over.
std::string TextOf(const tw::GameObject* g) {
    if (!g) return "";
    if (const auto* t = g->GetComponent<tw::Text>()) return t->text();
    for (const tw::Text* t : g->GetComponentsInChildren<tw::Text>())
        if (t->gameObject().activeInHierarchy()) return t->text();
    return "";
}

// Reads one unbroken run of digits and ignores any sign before it: "1,250" gives 1 and "-5" gives
// 5.
std::optional<int> NumberIn(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // Checked after each digit, so v can't overflow, and what is returned fits an int, whose
        // limit is 2,147,483,647.
        if (v > 2'000'000'000) return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<int> ShownBalance(std::string_view pill) {
    tw::GameObject* screen = ShownScreen();
    tw::GameObject* top = FindShown(screen, "TopBar");
    return NumberIn(TextOf(FindShown(FindShown(top, pill), "Value")));
}

std::string ShownTree(const tw::GameObject* root) {
    std::string out;
    if (!root || !root->activeInHierarchy()) return out;
    std::vector<std::pair<const tw::GameObject*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        auto [g, depth] = stack.back();
        stack.pop_back();
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + g->name();
        if (g->GetComponent<tw::Button>()) out += Tappable(g) ? " [button]" : " [button, covered]";
        if (const auto* t = g->GetComponent<tw::Text>(); t && !t->text().empty())
            out += " \"" + t->text() + "\"";
        out += "\n";
        const auto& children = g->children();
        // Children are pushed last to first because the stack hands back the newest entry, so the
        // lines come out in the tree's own order, each parent directly above its children.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->activeInHierarchy()) stack.push_back({it->get(), depth + 1});
    }
    return out;
}

// Without countdowns the result stays the same while an ad counts down, so two results can be
// compared to tell whether the player has moved on.
std::string Where(bool withCountdowns) {
    std::string w = ActiveScene();
    if (tw::GameObject* s = ShownScreen(); s && w == "MainMenu") w += ": " + s->name();
    if (MatchControls()) w += ": the match";
    if (tw::GameObject* p = TopPopup()) w += ", popup " + p->name();
    if (tw::GameObject* ad = ShownAd()) {
        w += ", an ad";
        if (withCountdowns) w += " (" + TextOf(FindShown(ad, "Status")) + ")";
    }
    return w;
}

}  // namespace ScreenReader
