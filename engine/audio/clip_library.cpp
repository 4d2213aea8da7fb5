/*
 * Finds sound clips by name, decoding a file on the first request and answering later ones from a
 * map. Reading a ClipRef from scene data goes through the same look-up, so components naming one
 * sound share one clip. Clips made in memory enter the same map, and a set of their names marks
 * them as having no file to reload from. One mutex guards both containers.
 */
#include "engine/audio/clip_library.h"

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Decodes content/sounds/NAME.wav or NAME.ogg; null with `error` set, and
// `missing` when there is no such file to read.
AudioClipPtr load_clip(const std::string& name, std::string& error, bool& missing) {
    missing = false;
    // Keeps names inside the sounds folder. The test for ".." is broad: "a..b" is refused too.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        error = "not a sound name";
        missing = true;
        return nullptr;
    }
    // The .wav wins when both files exist. A file that fails to read or decode ends the search, so
    // the .ogg is not tried in its place.
    for (const char* ext : {".wav", ".ogg"}) {
        std::string file = "sounds/" + name + ext, text;
        ContentRead read = read_content(file, text);
        if (read == ContentRead::missing) continue;
        if (read == ContentRead::failed) {
            error = "cannot read " + content_path(file);
            return nullptr;
        }
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        auto clip = ext[1] == 'w' ? decode_wav(name, bytes, error) : decode_ogg(name, bytes, error);
        if (!clip) error = content_path(file) + ": " + error;
        return clip;
    }
    missing = true;
    error = "no " + content_path("sounds/" + name + ".wav") + " or .ogg";
    return nullptr;
}

}  // namespace

ClipLibrary& ClipLibrary::instance() {
    static ClipLibrary library;
    return library;
}

AudioClipPtr ClipLibrary::get(std::string_view name) {
    // Held while decoding too, so two threads asking for one name do not decode it twice.
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::string error;
    bool missing = false;
    auto clip = load_clip(std::string(name), error, missing);
    // A file that is there but cannot be read is a damaged install: an error line,
    // and the clip stays silent.
    if (!clip) (missing ? log : log_error)("sound '" + std::string(name) + "' not loaded: " + error);
    // Stores null as well, so a failed name is neither read nor logged again until clear() or an
    // add() under that name.
    clips_.emplace(std::string(name), clip);
    return clip;
}

AudioClipPtr ClipLibrary::add(std::string name, std::vector<std::int16_t> samples, int channels, int sample_rate) {
    std::string error;
    auto clip = make_audio_clip(name, std::move(samples), channels, sample_rate, error);
    if (!clip) {
        log("sound '" + name + "' not made: " + error);
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    // Copies the name before the next line moves it away.
    made_.insert(name);
    clips_[std::move(name)] = clip;
    return clip;
}

void ClipLibrary::clear() {
    std::lock_guard lock(mutex_);
    clips_.clear();
    made_.clear();
}

int ClipLibrary::release_unused() {
    std::lock_guard lock(mutex_);
    int released = 0;
    for (auto it = clips_.begin(); it != clips_.end();) {
        // A count of 1 is the map's own reference. Null entries stay, which keeps failed look-ups
        // remembered.
        if (it->second && it->second.use_count() == 1 && !made_.count(it->first)) {
            it = clips_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

bool FieldTraits<ClipRef>::from_json(const nlohmann::json& j, ClipRef& out, LoadContext&, std::string& err) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        out = {};
        return true;
    }
    if (!j.is_string()) {
        err = "expected a sound name, found " + detail::kind_name(j);
        return false;
    }
    // A missing sound is logged by the library and leaves the field empty; the
    // object still loads.
    out = ClipRef::load(j.get_ref<const std::string&>());
    return true;
}

}  // namespace engine
