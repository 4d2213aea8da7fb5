#pragma once
// Clip data for the clip player: name, length, wrap mode, speed and optional pose
// keys that move child transforms (the game's articulated models).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/math.h"

namespace engine {

// The pose of one child at one time of the clip; absent parts are not animated.
struct PoseKey {
    std::string path;  // child path below the clip player's object ("" or "." is the object itself)
    float time = 0.f;  // seconds into the clip
    std::optional<vec3> position;
    std::optional<quat> rotation;  // scene data gives Euler degrees
    std::optional<vec3> scale;
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds at speed 1
    bool loop = false;   // wrap around; else stop at the end
    float speed = 1.f;
    std::vector<PoseKey> keys;
};

// One child's sampled pose; parts the clip does not key stay empty.
struct SampledPose {
    std::optional<vec3> position;
    std::optional<quat> rotation;
    std::optional<vec3> scale;
};

// A clip's keys grouped by child path and sorted by time, for sampling.
class ClipTracks {
public:
    explicit ClipTracks(const AnimationClip& clip);
    const std::vector<std::string>& paths() const { return paths_; }
    // The pose of paths()[i] at `time` seconds: linear between keys, held before the first and after the last.
    SampledPose sample(std::size_t i, float time) const;

private:
    template <class V>
    using Track = std::vector<std::pair<float, V>>;
    std::vector<std::string> paths_;
    std::vector<Track<vec3>> positions_;
    std::vector<Track<quat>> rotations_;
    std::vector<Track<vec3>> scales_;
};

template <>
struct FieldTraits<AnimationClip> {
    // {"name": "walk", "length": 1, "loop": true, "speed": 1,
    //  "keys": [{"path": "Arm", "time": 0, "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z]}]}
    static bool from_json(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx, std::string& err);
    static nlohmann::json to_json(const AnimationClip& c);
};

// A clip list is read once per template: each later copy of the template takes a
// copy of the list as first read.
template <>
struct FieldTraits<std::vector<AnimationClip>> {
    static bool from_json(const nlohmann::json& j, std::vector<AnimationClip>& out, LoadContext& ctx, std::string& err);
    static nlohmann::json to_json(const std::vector<AnimationClip>& clips);
};

}  // namespace engine
