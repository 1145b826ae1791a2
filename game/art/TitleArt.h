#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "game/art/CanvasReference.h"

namespace tw {
class GameObject;
class Text;
}  // namespace tw

// The pieces of the game's title art, shared by the start-up screen and the scenes' stand-ins:
// the dark blue-violet backdrop with its glows, the bold outlined title, and the tumbling
// ragdoll. Sizes are in UI units of the kReference canvas.
namespace TitleArt {

using UI::kReference;

// A root object with a screen canvas scaled from kReference.
tw::GameObject& MakeCanvas(const std::string& name);
void Backdrop(tw::GameObject& canvas);
// The title in gold with an ink outline and a pink drop shadow, `offset` below the top edge.
tw::Text& Title(tw::GameObject& parent, const std::string& text, tw::Vec2 offset, float fontSize);
// A bold label placed at `anchor` of the parent.
tw::Text& Label(tw::GameObject& parent, const std::string& name, const std::string& text,
                tw::Vec2 anchor, tw::Vec2 position, tw::Vec2 size, float fontSize, tw::Color color);
// The tumbling stick figure at `offset` from the centre, turning head over heels when `spin`.
void Ragdoll(tw::GameObject& parent, tw::Vec2 offset, float size, uint32_t tint, bool spin);

}  // namespace TitleArt
