#pragma once
#include <string>

#include "engine/core/Object.h"

namespace tw {
class GameObject;
class Text;
}  // namespace tw

namespace UI {

// A short message on a dark rounded pill in gold letters that fit themselves to it: what the
// toast and the gate map's labels show. It takes no touches and is built hidden; the owner places
// it and shows it.
struct MessagePill {
    tw::Ref<tw::GameObject> pill;
    tw::Ref<tw::Text> text;

    // `radius` rounds the pill's corners; `padding` keeps the letters off its ends (x) and edges
    // (y).
    static MessagePill Build(tw::GameObject& parent, const std::string& name, float radius,
                             float paddingX, float paddingY);
    // The message while the pill shows; empty when it is hidden or gone.
    std::string shownText() const;
};

}  // namespace UI
