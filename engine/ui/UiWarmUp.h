#pragma once
#include <string_view>

namespace tw {

class GameObject;

// Readies everything drawn under `root` (switched-off parts too) for its first draw at
// `canvasScale`, in a frame that may take the time (a scene load): meshes get their room, labels
// are laid out as they will be drawn and `chars` (digits of amounts filled in later) are
// rasterised at each label's sizes. Nothing drawn changes: a warmed label lays out exactly as a
// cold one.
void PrepareToDraw(GameObject& root, float canvasScale, std::string_view chars = {});

}  // namespace tw
