#pragma once
// The clip player: named clips that play, cross-fade and stop on game time, and
// pose the object's children from the keys of the clips that play.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"

namespace engine {

class AnimSystem;

class Animation : public Component {
public:
    // Set before the first use (play, cross_fade, the first frame); add_clip afterwards.
    std::vector<AnimationClip> clips;
    bool play_automatically = true;  // the default clip plays from the first frame
    std::string default_clip;
    // Kept for scene data: clips always advance, seen or not.
    bool animate_when_not_rendered = true;

    static constexpr float kDefaultFade = 0.3f;

    // Plays the clip alone (stopping the others); a clip already playing carries on
    // from where it is. False (logged once per name) for an unknown clip.
    bool play(std::string_view name);
    // Plays the default clip.
    bool play();
    // Fades the clip in and every other clip out over `seconds` of game time; the
    // others stop when faded out.
    bool cross_fade(std::string_view name, float seconds = kDefaultFade);
    void stop();
    void stop(std::string_view name);
    bool is_playing(std::string_view name) const;
    bool is_playing() const;  // any clip
    // Time over length: wraps for looping clips; 0 for a clip that is not playing.
    float normalized_time(std::string_view name) const;
    float time(std::string_view name) const;  // seconds into the clip
    void set_speed(std::string_view name, float speed);
    float speed(std::string_view name) const;
    float clip_length(std::string_view name) const;  // 0 for an unknown clip
    bool has_clip(std::string_view name) const;
    float weight(std::string_view name) const;  // blend weight, 0 to 1
    void add_clip(AnimationClip clip);
    // Gives the named clip these keys in place of its own (a clip the content names
    // with its length and looping, whose poses a model file carries).
    void set_keys(std::string_view clip, std::vector<PoseKey> keys);

    Animation();
    ~Animation() override;
    void awake() override;
    void start() override;
    void on_destroy() override;

    // Advances the clips by `dt` seconds of game time and poses the children (the anim system, once per frame).
    void step(float dt);

private:
    struct State {
        float time = 0.f;
        float speed = 1.f;
        float weight = 0.f;
        float target = 0.f;     // weight being faded toward
        float fade_rate = 0.f;  // weight per second; 0: no fade
        bool playing = false;
        bool ending = false;    // stops once this frame's pose is applied
    };
    struct Target;  // a posed child and its rest pose
    struct Sum;     // a child's weighted pose while blending
    int find(std::string_view name) const;
    int find_or_log(std::string_view name);
    void prepare();
    void bind(std::size_t clip);  // the clip's tracks and the children they pose
    void apply_pose();
    void start_state(State& s);
    void stop_state(State& s);

    std::vector<State> states_;
    std::vector<std::unique_ptr<ClipTracks>> tracks_;  // per clip; null without keys
    std::vector<std::vector<int>> track_targets_;      // per clip, per track path: index into targets_
    std::vector<Target> targets_;
    std::vector<Sum> sums_;  // scratch, one per target
    std::vector<std::string> logged_;
    std::shared_ptr<AnimSystem> system_;
};

}  // namespace engine
