#pragma once
// A game world whose mixer advances the voices, and the sounds it started.
#include <string>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "tests/support/game_test_support.h"

namespace game_test {

// A silent mono clip of `seconds` at 1 kHz, kept in the library under `name`.
inline engine::ClipRef clip_of(const std::string& name, double seconds) {
    return engine::ClipLibrary::instance().add(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000 + 0.5)), 1, 1000);
}

class SoundWorld : public GameWorld {
protected:
    SoundWorld() {
        engine::reset_buses();
        world.add_system(&mixer, 50);
    }
    ~SoundWorld() override {
        world.remove_system(&mixer);
        engine::reset_buses();
    }
    // The clips started so far, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (auto& e : log.of_kind("sound")) out.push_back(e.fields.value("clip", ""));
        return out;
    }
    engine::AudioMixer mixer;
};

}  // namespace game_test
