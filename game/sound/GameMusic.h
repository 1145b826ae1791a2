#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Sequence.h"

namespace GameSounds {

// A music loop as a deferred clip: rendered through MasterSong when it is first played.
tw::ClipRef MusicClip(tw::Synth::Song song, std::string name);

}  // namespace GameSounds
