/*
 * Moves the voices of the current world's sources along in real time, then describes them for an
 * output to render. The start of a frame advances the voices and retires sources that report it is
 * due; the end collects the listener and voices from the components' present values and submits
 * them. Without an output the voices still advance. The source and listener lists span worlds, so
 * each pass filters them.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_output.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Inverse-distance roll-off: full volume up to min_distance, quieter as
// min / distance beyond it, and no quieter past max_distance.
float distance_gain(const AudioSource& s, float distance) {
    // The floor keeps the gain from falling to 0 / 0 at zero distance, and the next line keeps the
    // clamp's bounds in order.
    float full_until = std::max(s.min_distance, 1e-3f);
    float quiet_from = std::max(s.max_distance, full_until);
    // With min 2 and max 10, distance 1 gives 1, distance 4 gives 0.5 and distance 50 stays at
    // 0.2.
    return full_until / std::clamp(distance, full_until, quiet_from);
}

}  // namespace

AudioMixer::AudioMixer(AudioDevice device) {
    if (device == AudioDevice::None) return;
    std::string error;
    output_ = open_openal_output(error);
    if (!output_) log("audio: no sound device (" + error + "); mixing silently");
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::set_output(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    // An output attached during a pause has to be told here, since set_paused ignores a repeated
    // value.
    if (output_ && paused_) output_->set_paused(true);
}

void AudioMixer::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (output_) output_->set_paused(paused);
}

void AudioMixer::begin_frame() {
    World& w = World::current();
    const Time& t = w.time();
    // Real time, unclamped, like the device plays it; the first frame in a
    // world has only its own frame time to go by.
    double dt = t.unscaled_delta_time;
    // A new world may reuse the old one's address; a clock that has gone backwards gives it away.
    if (world_ == &w && t.realtime_since_startup >= last_realtime_) dt = t.realtime_since_startup - last_realtime_;
    world_ = &w;
    last_realtime_ = t.realtime_since_startup;
    for (AudioSource* s : detail::audio_sources()) {
        if (s->voice_count() == 0 || &s->game_object().world() != &w) continue;
        if (s->advance(dt)) s->retire();
    }
}

void AudioMixer::end_frame() {
    if (!output_ || paused_) return;
    collect(listener_, feed_);
    output_->submit(listener_, feed_);
}

void AudioMixer::collect(ListenerFeed& listener, std::vector<VoiceFeed>& voices) const {
    const World* w = World::exists() ? &World::current() : nullptr;
    // With no usable listener, sounds are heard from the origin, unrotated.
    listener = {};
    for (AudioListener* l : detail::audio_listeners()) {
        if (!l->is_active_and_enabled() || &l->game_object().world() != w) continue;
        listener.position = l->transform().position();
        listener.rotation = l->transform().rotation();
        break;
    }
    voices.clear();
    for (AudioSource* s : detail::audio_sources()) {
        if (s->voice_count() == 0 || &s->game_object().world() != w) continue;
        vec3 at = s->transform().position();
        float blend = clamp01(s->spatial_blend);
        float gain = s->mute ? 0.f : std::clamp(s->volume, 0.f, 1.f) * bus_gain(s->bus);
        // The blend fades the roll-off in: at 0.5, a distance gain of 0.2 gives a factor of 0.6.
        if (blend > 0.f) gain *= lerp(1.f, distance_gain(*s, glm::distance(at, listener.position)), blend);
        for (const AudioVoice& v : s->voices()) {
            VoiceFeed f;
            f.id = v.id;
            f.clip = v.clip;
            f.time = v.time;
            f.seeks = v.seeks;
            f.gain = gain * v.volume_scale;
            f.pitch = s->pitch > 0.f ? s->pitch : 0.f;
            f.loop = s->loop && !v.one_shot;
            f.paused = v.paused;
            // Placement switches at one half while the roll-off is gradual, so a blend of 0.3 is
            // heard head-on yet still weakens with distance.
            f.spatial = blend >= 0.5f;
            f.position = at;
            f.bus = s->bus;
            voices.push_back(std::move(f));
        }
    }
}

}  // namespace engine
