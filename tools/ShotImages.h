#pragma once
#include <string>
#include <vector>

// Image work on the screenshots the tool has saved: making them small enough for the repo and
// laying them out on a contact sheet.
namespace ShotImages {

// Rewrites a saved screenshot as an opaque PNG (the frame has no transparency to keep).
bool Compact(const std::string& path);

// Rewrites a saved image `shrink` times smaller, box-filtered (a picture drawn large comes out
// with smooth edges), as Compact does.
bool Shrink(const std::string& path, int shrink);

struct Thumbnail {
    std::string file;     // a saved screenshot
    std::string caption;  // printed under it
};

// One sheet of every shot as a labelled thumbnail, `columns` to a row, each a `shrink`-th of its
// size (box-filtered, so text stays legible), captions in the game's bold font.
bool ComposeContactSheet(const std::vector<Thumbnail>& shots, const std::string& title, int columns,
                         int shrink, const std::string& out);

}  // namespace ShotImages
