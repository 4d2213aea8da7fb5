#pragma once
// Feeds the mixer's voices to OpenAL: one buffer per clip, one source per voice.
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"

namespace engine {

// Opens the default device; null with `error` set when there is none.
std::unique_ptr<AudioOutput> open_openal_output(std::string& error);

}  // namespace engine
