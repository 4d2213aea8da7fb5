/*
 * Keeps the voices of a sound source: play() and play_one_shot() add them through start_voice(),
 * and advance() moves them on and drops the finished ones. A source enters a shared list when
 * constructed and leaves it when destroyed. play_clip_at_point() sets up a temporary object, or
 * renews a finished one; once advance() has returned true for it, retire() puts it in a second
 * list or destroys it. Both lists hold plain pointers and own nothing, so a source has to leave
 * them before its memory goes.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Float frame times summed in double land a hair short of round numbers.
constexpr double kTimeEpsilon = 1e-6;

std::vector<AudioSource*>& sources() {
    static std::vector<AudioSource*> list;
    return list;
}

// Finished objects of play_clip_at_point, inactive, waiting for the next call.
std::vector<AudioSource*>& kept_one_shots() {
    static std::vector<AudioSource*> list;
    return list;
}

// Does nothing for a source that is not in the list, so on_destroy() and the destructor can both
// call it.
void forget_kept(AudioSource* s) {
    auto& kept = kept_one_shots();
    if (auto it = std::find(kept.begin(), kept.end(), s); it != kept.end()) kept.erase(it);
}

constexpr const char* kOneShotName = "One shot audio";

// The first id is 1, so the 0 of a fresh AudioVoice stays free.
std::uint64_t next_voice_id() {
    static std::uint64_t id = 0;
    return ++id;
}

}  // namespace

const std::vector<AudioSource*>& detail::audio_sources() { return sources(); }

AudioSource::AudioSource() { sources().push_back(this); }

AudioSource::~AudioSource() {
    auto& list = sources();
    // Relies on the constructor having added this source, since erase() on end() is undefined.
    // Erasing in place keeps the rest in creation order.
    list.erase(std::find(list.begin(), list.end(), this));
    forget_kept(this);
}

void AudioSource::on_destroy() { forget_kept(this); }

// Repeats the initial values in the class; a setting missing here would carry over from one shot
// to the next.
void AudioSource::reset_settings() {
    clip = {};
    volume = 1.f;
    pitch = 1.f;
    loop = false;
    play_on_awake = false;
    spatial_blend = 0.f;
    min_distance = 1.f;
    max_distance = 500.f;
    mute = false;
    bus = AudioBus::sound;
}

void AudioSource::retire() {
    GameObject& o = game_object();
    // Checks what a renewal would not put back. Pose and settings are left out because
    // play_clip_at_point() resets them.
    const bool as_made = !o.transform().parent() && o.transform().child_count() == 0 && o.components().size() == 1 &&
                         o.name() == kOneShotName && o.compare_tag("Untagged") && o.layer() == 0 &&
                         enabled() && !o.is_being_destroyed();
    if (!as_made) {
        o.world().destroy(&o);
        return;
    }
    o.set_active(false);
    kept_one_shots().push_back(this);
}

bool AudioSource::start_voice(const ClipRef& what, float volume_scale, bool one_shot) {
    if (!what) {
        log("AudioSource on '" + name() + "': no clip to play" + (what.name.empty() ? "" : " ('" + what.name + "')"));
        return false;
    }
    if (!is_active_and_enabled()) {
        log("AudioSource on '" + name() + "': cannot play while disabled or inactive");
        return false;
    }
    if (what->frames() == 0) return false;  // nothing to hear, nothing to wait for
    AudioVoice v;
    v.id = next_voice_id();
    v.clip = what.ptr;
    // A negative scale becomes 0, and so does NaN, because the comparison inside std::max is then
    // false and the first argument wins.
    v.volume_scale = std::max(0.f, volume_scale);
    v.one_shot = one_shot;
    voices_.push_back(std::move(v));
    // Each sound started is a notable event, so a run can be checked without a device.
    game_object().world().emit_with("sound", [&]() -> nlohmann::json {
        return {{"clip", what->name()}, {"source", name()}, {"bus", bus_name(bus)}, {"volume", volume_scale}};
    });
    return true;
}

void AudioSource::play() {
    // The old main voice goes before start_voice() makes its checks, so a refused play() still
    // ends it and still resumes paused one-shots.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const AudioVoice& v) { return !v.one_shot; }),
                  voices_.end());
    unpause();
    start_voice(clip, 1.f, false);
}

void AudioSource::stop() { voices_.clear(); }

void AudioSource::pause() {
    for (auto& v : voices_) v.paused = true;
}

void AudioSource::unpause() {
    for (auto& v : voices_) v.paused = false;
}

bool AudioSource::is_playing() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const AudioVoice& v) { return !v.paused; });
}

void AudioSource::play_one_shot(const ClipRef& one, float volume_scale) { start_voice(one, volume_scale, true); }

float AudioSource::time() const {
    // play() removes the previous main voice first, so there is at most one to find.
    for (auto& v : voices_)
        if (!v.one_shot) return static_cast<float>(v.time);
    return 0.f;
}

void AudioSource::set_time(float seconds) {
    for (auto& v : voices_) {
        if (v.one_shot) continue;
        // Seeking to 5 in a 2 second clip gives 2; the next step then ends the voice, or wraps it
        // when looping.
        v.time = std::clamp<double>(seconds, 0.0, v.clip->length_seconds());
        ++v.seeks;
    }
}

void AudioSource::on_enable() {
    if (play_on_awake && clip) play();
}

void AudioSource::on_disable() { stop(); }

bool AudioSource::advance(double seconds) {
    // NaN and negative pitch hold like 0.
    double step = seconds * (pitch > 0.f ? pitch : 0.f);
    for (auto& v : voices_) {
        if (v.paused) continue;
        v.time += step;
        double length = v.clip->length_seconds();
        // In a 1 second clip, a time of 0.9999995 already counts as the end.
        if (v.time + kTimeEpsilon < length) continue;
        if (!v.one_shot && loop) {
            // With a 2 second clip, 2.05 wraps to 0.05. A time of 1.9999995 comes out of fmod
            // unchanged, still within the tolerance of the end, so the next line sets it to 0.
            v.time = std::fmod(v.time, length);
            if (v.time + kTimeEpsilon >= length) v.time = 0;
        } else {
            v.clip.reset();  // finished
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const AudioVoice& v) { return !v.clip; }),
                  voices_.end());
    // Clearing the flag makes this true only once. A stop() that empties the voices leads here as
    // well.
    if (destroy_when_done_ && voices_.empty()) {
        destroy_when_done_ = false;
        return true;
    }
    return false;
}

GameObject* play_clip_at_point(const ClipRef& clip, const vec3& position, float volume) {
    if (!clip) {
        log("play_clip_at_point: no clip to play" + (clip.name.empty() ? "" : " ('" + clip.name + "')"));
        return nullptr;
    }
    GameObject* o = nullptr;
    AudioSource* s = nullptr;
    auto& kept = kept_one_shots();
    // Searches from the newest back. A source of another world, or one that renew() turns down,
    // stays in the list.
    for (std::size_t i = kept.size(); i-- > 0 && !s;) {
        GameObject& k = kept[i]->game_object();
        if (&k.world() != &world() || !world().renew(k)) continue;
        s = kept[i];
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        o = &k;
    }
    if (o) {
        // As create_object would leave it: the pose first, then the source's settings.
        Transform& t = o->transform();
        if (t.local_rotation() != identity_rotation()) t.set_local_rotation(identity_rotation());
        if (t.local_scale() != vec3(1.f)) t.set_local_scale(vec3(1.f));
        o->transform().set_position(position);
        // Has to come before set_active(true): a play_on_awake left on by the last user would let
        // on_enable() start the old clip.
        s->reset_settings();
        o->set_active(true);
    } else {
        o = world().create_object(kOneShotName);
        o->transform().set_position(position);
        s = o->add_component<AudioSource>();
    }
    s->clip = clip;
    s->volume = volume;
    s->spatial_blend = 1.f;
    s->play();
    if (s->voice_count() == 0) {  // an empty clip: nothing will finish it
        world().destroy(o);
        return o;
    }
    // Set only once a voice exists, because advance() takes this flag with no voices as finished.
    s->destroy_when_done_ = true;
    return o;
}

VARNOK_REGISTER(AudioSource) {
    reg.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("spatial_blend", &AudioSource::spatial_blend)
        .field("min_distance", &AudioSource::min_distance)
        .field("max_distance", &AudioSource::max_distance)
        .field("mute", &AudioSource::mute)
        .field("bus", &AudioSource::bus)
        .handler("play", &AudioSource::play)
        .handler("stop", &AudioSource::stop)
        .handler("pause", &AudioSource::pause)
        .handler("unpause", &AudioSource::unpause);
}

}  // namespace engine
