#pragma once
// A sound emitter on an object: its assigned clip played with play(), and any
// number of one-shots on top. Voices advance in the mixer (AudioMixer) by real
// frame time x pitch, with or without a sound device.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/audio/clip_library.h"
#include "engine/core/object.h"

namespace engine {

// Plays `clip` once at `position` from a temporary object that goes when the
// clip has finished. Returns that object (null without a clip); it is valid until
// then. A finished one is kept inactive and renewed for the next call in its
// world (World::renew), so shots and blasts make no objects in steady play;
// one a caller re-parented, renamed, re-tagged or gave more components is
// destroyed instead.
GameObject* play_clip_at_point(const ClipRef& clip, const vec3& position, float volume = 1.f);

// One clip sounding on a source.
struct AudioVoice {
    std::uint64_t id = 0;       // unique for the run
    AudioClipPtr clip;
    double time = 0;            // seconds into the clip
    float volume_scale = 1.f;
    bool one_shot = false;      // one-shots never loop and leave the source's clip alone
    bool paused = false;
    std::uint32_t seeks = 0;    // bumped when `time` jumps, so an output resynchronises
};

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.f;
    float pitch = 1.f;          // 0 holds the sound where it is
    bool loop = false;
    bool play_on_awake = false;
    float spatial_blend = 0.f;  // 0: heard the same everywhere; 1: placed in the world
    float min_distance = 1.f;   // full volume up to here
    float max_distance = 500.f; // no quieter beyond here
    bool mute = false;          // keeps playing, silently
    AudioBus bus = AudioBus::sound;

    AudioSource();
    ~AudioSource() override;

    // Starts `clip` from its beginning (restarting it if it plays); one-shots go on.
    void play();
    // Stops every voice of the source, one-shots too.
    void stop();
    // Holds every voice where it is; unpause() (or play()) goes on.
    void pause();
    void unpause();
    // True while any voice, one-shots included, sounds and is not paused.
    bool is_playing() const;
    // Plays `one` once at volume x volume_scale over whatever plays; `clip` is not changed.
    void play_one_shot(const ClipRef& one, float volume_scale = 1.f);
    // Playback position of the assigned clip, in seconds (0 when it does not play).
    float time() const;
    void set_time(float seconds);
    int voice_count() const { return static_cast<int>(voices_.size()); }
    const std::vector<AudioVoice>& voices() const { return voices_; }

    void on_enable() override;
    void on_disable() override;

    // The mixer's step: every unpaused voice moves on by seconds x pitch;
    // finished voices go, loops wrap. Returns true once when a source made by
    // play_clip_at_point has finished and its object should go (retire()).
    bool advance(double seconds);
    // Puts away the finished object of play_clip_at_point: kept for the next one
    // when it is as that function made it, destroyed otherwise.
    void retire();

    void on_destroy() override;

private:
    friend GameObject* play_clip_at_point(const ClipRef& clip, const vec3& position, float volume);
    bool start_voice(const ClipRef& what, float volume_scale, bool one_shot);
    void reset_settings();

    std::vector<AudioVoice> voices_;
    bool destroy_when_done_ = false;
};

namespace detail {
// Every live source, in creation order (the mixer walks it).
const std::vector<AudioSource*>& audio_sources();
}  // namespace detail

}  // namespace engine
