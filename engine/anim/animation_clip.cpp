/*
 * Samples pose keys over time and converts clips to and from JSON. Reading goes from the list to
 * each clip and then to each of its keys; the first failure stops it, and each level puts its own
 * place in front of the error text. ClipTracks regroups a clip's flat key list into sorted tracks
 * per child path, which sample() relies on when it searches by time.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/core/scene_data.h"

namespace engine {

// ---- sampling ----

namespace {

// The track must be sorted by time. An empty one gives no value, which tells the caller that this
// part is not animated.
template <class V, class Mix>
std::optional<V> sample_track(const std::vector<std::pair<float, V>>& t, float time, Mix mix) {
    if (t.empty()) return std::nullopt;
    // Written so that a time that is no number holds the first key: every
    // comparison with NaN is false, and the search below would land before it.
    if (!(time > t.front().first)) return t.front().second;
    if (!(time < t.back().first)) return t.back().second;
    // Finds the first key after the time. The two returns above leave only times strictly inside
    // the track, so hi is a real key and has one before it. With keys at 0 and 2 and time 0.5, the
    // mix factor is 0.25.
    auto hi = std::upper_bound(t.begin(), t.end(), time, [](float v, const auto& k) { return v < k.first; });
    auto lo = hi - 1;
    float span = hi->first - lo->first;
    return mix(lo->second, hi->second, span > 0.f ? (time - lo->first) / span : 1.f);
}

}  // namespace

ClipTracks::ClipTracks(const AnimationClip& clip) {
    for (const PoseKey& k : clip.keys) {
        // "." and the empty path both mean the object itself and must share one track.
        std::string path = k.path == "." ? std::string() : k.path;
        auto it = std::find(paths_.begin(), paths_.end(), path);
        std::size_t i = static_cast<std::size_t>(it - paths_.begin());
        if (it == paths_.end()) {
            paths_.push_back(path);
            positions_.emplace_back();
            rotations_.emplace_back();
            scales_.emplace_back();
        }
        // Each part has its own track, so a key holding only a rotation does not interrupt the
        // position's path between its neighbours.
        if (k.position) positions_[i].emplace_back(k.time, *k.position);
        if (k.rotation) rotations_[i].emplace_back(k.time, *k.rotation);
        if (k.scale) scales_[i].emplace_back(k.time, *k.scale);
    }
    auto by_time = [](const auto& a, const auto& b) { return a.first < b.first; };
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        // Stable, so keys at equal times stay in their listed order. Two keys at one time inside a
        // track thus make a jump: the earlier one is reached just before it, the later one holds
        // from it.
        std::stable_sort(positions_[i].begin(), positions_[i].end(), by_time);
        std::stable_sort(rotations_[i].begin(), rotations_[i].end(), by_time);
        std::stable_sort(scales_[i].begin(), scales_[i].end(), by_time);
    }
}

SampledPose ClipTracks::sample(std::size_t i, float time) const {
    auto mix3 = [](const vec3& a, const vec3& b, float t) { return a + (b - a) * t; };
    SampledPose p;
    p.position = sample_track(positions_[i], time, mix3);
    p.rotation = sample_track(rotations_[i], time, [](const quat& a, const quat& b, float t) { return slerp(a, b, t); });
    p.scale = sample_track(scales_[i], time, mix3);
    return p;
}

// ---- scene data ----

namespace {

// Refusing unknown entries turns a misspelt name into an error, where read() would take it for an
// absent one and keep the default.
bool check_keys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const char* what,
                std::string& err) {
    if (!j.is_object()) {
        err = std::string("a ") + what + " must be an object, found " + detail::kind_name(j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; })) {
            err = std::string("unknown ") + what + " entry '" + it.key() + "'";
            return false;
        }
    }
    return true;
}

// An absent key counts as success and leaves out as it was, so defaults come from the caller's
// object.
template <class T>
bool read(const nlohmann::json& j, const char* key, T& out, LoadContext& ctx, std::string& err) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (FieldTraits<T>::from_json(*it, out, ctx, err)) return true;
    err = std::string("'") + key + "': " + err;
    return false;
}

// Parses into a local value first, so the optional stays empty when the key is absent or fails to
// parse.
template <class T>
bool read_optional(const nlohmann::json& j, const char* key, std::optional<T>& out, LoadContext& ctx,
                   std::string& err) {
    if (!j.contains(key)) return true;
    T v{};
    if (!read(j, key, v, ctx, err)) return false;
    out = v;
    return true;
}

bool key_from_json(const nlohmann::json& j, PoseKey& k, LoadContext& ctx, std::string& err) {
    if (!check_keys(j, {"path", "time", "position", "rotation", "scale"}, "pose key", err)) return false;
    return read(j, "path", k.path, ctx, err) && read(j, "time", k.time, ctx, err) &&
           read_optional(j, "position", k.position, ctx, err) && read_optional(j, "rotation", k.rotation, ctx, err) &&
           read_optional(j, "scale", k.scale, ctx, err);
}

}  // namespace

bool FieldTraits<AnimationClip>::from_json(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx,
                                           std::string& err) {
    if (!check_keys(j, {"name", "length", "loop", "speed", "keys"}, "clip", err)) return false;
    // Clears anything left from an earlier use, since absent entries are not written.
    out = AnimationClip{};
    if (!read(j, "name", out.name, ctx, err) || !read(j, "length", out.length, ctx, err) ||
        !read(j, "loop", out.loop, ctx, err) || !read(j, "speed", out.speed, ctx, err))
        return false;
    if (out.name.empty()) {
        err = "a clip needs a name";
        return false;
    }
    // Written as a negated test so that NaN is refused too.
    if (!(out.length > 0.f)) {
        err = "clip '" + out.name + "': length must be positive";
        return false;
    }
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_array()) {
            err = "clip '" + out.name + "': 'keys' must be a list";
            return false;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            PoseKey k;
            if (!key_from_json((*it)[i], k, ctx, err)) {
                // Errors build up from the inside, for example "clip 'walk' key 2: 'time': "
                // followed by the cause.
                err = "clip '" + out.name + "' key " + std::to_string(i) + ": " + err;
                return false;
            }
            out.keys.push_back(std::move(k));
        }
    }
    return true;
}

nlohmann::json FieldTraits<AnimationClip>::to_json(const AnimationClip& c) {
    nlohmann::json j = {{"name", c.name}, {"length", c.length}, {"loop", c.loop}, {"speed", c.speed}};
    if (c.keys.empty()) return j;
    auto keys = nlohmann::json::array();
    for (const PoseKey& k : c.keys) {
        nlohmann::json kj = {{"path", k.path}, {"time", k.time}};
        // Absent parts are left out, not written as defaults, so that reading the clip back leaves
        // them unanimated.
        if (k.position) kj["position"] = FieldTraits<vec3>::to_json(*k.position);
        if (k.rotation) kj["rotation"] = FieldTraits<quat>::to_json(*k.rotation);
        if (k.scale) kj["scale"] = FieldTraits<vec3>::to_json(*k.scale);
        keys.push_back(std::move(kj));
    }
    j["keys"] = std::move(keys);
    return j;
}

bool FieldTraits<std::vector<AnimationClip>>::from_json(const nlohmann::json& j, std::vector<AnimationClip>& out,
                                                        LoadContext& ctx, std::string& err) {
    // May be null, in which case the list is parsed on each call and nothing is kept.
    ParsedFields* kept = ctx.parsed_fields();
    if (kept) {
        if (auto clips = kept->find<std::vector<AnimationClip>>(j)) {
            out = *clips;
            return true;
        }
    }
    // Parsed into a local list, so a failure leaves out untouched and nothing half-read is kept.
    std::vector<AnimationClip> clips;
    if (!detail::list_from_json(j, clips, ctx, err)) return false;
    // Keeps its own copy, made before the list is moved out below.
    if (kept) kept->keep(j, std::make_shared<const std::vector<AnimationClip>>(clips));
    out = std::move(clips);
    return true;
}

nlohmann::json FieldTraits<std::vector<AnimationClip>>::to_json(const std::vector<AnimationClip>& clips) {
    return detail::list_to_json(clips);
}

}  // namespace engine
