#include "game/audio_ui/AudioPause1.h"

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_source.h"
#include "game/session/game_manager1.h"
#include "game/shared/profile_keys.h"

namespace game {

void AudioPause1::awake() { apply(); }
void AudioPause1::start() { apply(); }
void AudioPause1::update() { apply(); }

void AudioPause1::apply() {
    // A profile the boot scene has not filled yet plays at the first-run volume.
    const profile::FloatKey& key = isMusic ? profile::music_value : profile::sound_value;
    float v = profile::get(key, key.first_run.value_or(0.f));
    (isMusic ? GameManager1::music_volume : GameManager1::sound_volume) = v;
    engine::AudioBus bus = isMusic ? engine::AudioBus::music : engine::AudioBus::sound;
    // The volume rides on the bus, so every source of the kind follows it,
    // one-shots at a point included; this source joins that bus.
    engine::set_bus_volume(bus, v);
    // "Sound" = "yes" mutes the effects as "Music" = "yes" mutes the music: every
    // gunshot, blast and cue rides on the bus, whoever plays it.
    const profile::TextKey& mute = isMusic ? profile::Music : profile::Sound;
    engine::set_bus_muted(bus, profile::get(mute, profile::unmuted) == profile::muted);
    if (auto* source = get_component<engine::AudioSource>()) source->bus = bus;
}

VARNOK_REGISTER(AudioPause1) { reg.field("isMusic", &AudioPause1::isMusic); }

}  // namespace game
