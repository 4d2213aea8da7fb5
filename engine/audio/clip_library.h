#pragma once
// Clips by name: content/sounds/NAME.wav or NAME.ogg, decoded on first use and
// kept; clips made in memory are kept under their names too, so scene data and
// template copies can name them. ClipRef is how components hold a clip.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/field_traits.h"

namespace engine {

class ClipLibrary {
public:
    static ClipLibrary& instance();

    // The clip called `name`; null, with one log line the first time, when no
    // file has that name or the file cannot be decoded.
    AudioClipPtr get(std::string_view name);
    // A clip from PCM in memory, kept under `name` (replacing one of that name);
    // null with a log line when the layout is not one we play.
    AudioClipPtr add(std::string name, std::vector<std::int16_t> samples, int channels, int sample_rate);
    // Forgets every clip, and every failed look-up.
    void clear();
    // Low memory: drops clips read from files that no source holds (they are
    // read again when asked for); clips made in memory stay. Returns how many.
    int release_unused();

private:
    std::mutex mutex_;  // scene data may be read off the game thread
    std::map<std::string, AudioClipPtr, std::less<>> clips_;  // null: looked for, not usable
    std::set<std::string, std::less<>> made_;                 // added from memory, no file behind them
};

// A clip held by name. Empty when no clip is set or the clip could not be loaded.
struct ClipRef {
    std::string name;
    AudioClipPtr ptr;

    ClipRef() = default;
    ClipRef(AudioClipPtr clip) : name(clip ? clip->name() : std::string()), ptr(std::move(clip)) {}
    // Looks the clip up in the library.
    static ClipRef load(std::string_view name) {
        ClipRef r(ClipLibrary::instance().get(name));
        r.name = std::string(name);
        return r;
    }

    explicit operator bool() const { return ptr != nullptr; }
    const AudioClip* get() const { return ptr.get(); }
    const AudioClip* operator->() const { return ptr.get(); }
    // Seconds; 0 without a clip.
    float length() const { return ptr ? ptr->length() : 0.f; }
    bool operator==(const ClipRef& o) const { return ptr == o.ptr; }
};

// Scene data names a clip: "clip": "shot" (null or "" for none).
template <>
struct FieldTraits<ClipRef> {
    static bool from_json(const nlohmann::json& j, ClipRef& out, LoadContext& ctx, std::string& err);
    static nlohmann::json to_json(const ClipRef& r) { return r.name.empty() ? nlohmann::json() : nlohmann::json(r.name); }
};

}  // namespace engine
