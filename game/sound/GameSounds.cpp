#include "game/sound/GameSounds.h"

#include <string>
#include <utility>

#include "game/sound/GameMusic.h"

using namespace tw::Synth;

namespace GameSounds {

GameSoundSet MakeAll() {
    GameSoundSet s = MakeEffects();
    s.BgMenu = MusicClip(MenuSong(), "BgMenu");
    int i = 0;
    for (Song& song : MatchSongs())
        s.BgMap.push_back(MusicClip(std::move(song), "BgMap" + std::to_string(i++)));
    return s;
}

// The first call pays for rendering all effects. Initialization of a local static is guarded by
// the language, so simultaneous first calls still build one set, and the reference stays valid
// until the program shuts down.
const GameSoundSet& Shared() {
    // Immutable once made; the clips are the game's sound assets.
    static const GameSoundSet set = MakeAll();
    return set;
}

}  // namespace GameSounds
