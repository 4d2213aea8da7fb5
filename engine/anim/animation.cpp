/*
 * Plays named clips on an object and poses its children from the weighted mix of those playing.
 * The entries of clips, states_, tracks_ and track_targets_ match by index, and prepare() extends
 * the last three whenever clips has grown. Calls that play, fade or stop only change a clip's
 * State. Once per frame step() moves times and weights on, lets apply_pose() write the transforms,
 * and only then stops the clips that ended. Clips that pose the same child share one Target, whose
 * rest pose is read when the child is first bound.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// A once-clip this close to its end has ended (sums of frame times fall just short).
constexpr float kEndSlack = 1e-5f;
}  // namespace

// One entry serves every clip that names the same path, so their poses add up in one Sum. The
// object may be gone later, which apply_pose() tests for.
struct Animation::Target {
    std::string path;
    Ref<GameObject> object;
    vec3 rest_position{0.f};
    quat rest_rotation{1.f, 0.f, 0.f, 0.f};
    vec3 rest_scale{1.f};
};

// The rotation starts at all zeros, not at identity, because weighted quaternions are added to it.
// Each part has its own weight, as a clip may key a child's rotation but not its position.
struct Animation::Sum {
    vec3 position{0.f};
    quat rotation{0.f, 0.f, 0.f, 0.f};
    vec3 scale{0.f};
    float wp = 0.f, wr = 0.f, ws = 0.f;  // the weights summed into each
};

// ---- set-up ----

Animation::Animation() = default;

void Animation::awake() {
    system_ = AnimSystem::of(game_object().world());
    system_->add(*this);
}

// Without the empty test, a player that has no default clip would go on to find_or_log() and log
// it as missing.
void Animation::start() {
    if (play_automatically && !default_clip.empty()) play(default_clip);
}

// Runs again from the destructor; dropping system_ makes the second call do nothing.
void Animation::on_destroy() {
    if (system_) system_->remove(*this);
    system_.reset();
}

Animation::~Animation() { on_destroy(); }

// With duplicate names the first clip wins; -1 means there is none.
int Animation::find(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animation::find_or_log(std::string_view name) {
    // Comes first so that an index returned from here is also valid in states_, which callers use
    // without a further check.
    prepare();
    int i = find(name);
    if (i < 0 && std::find(logged_.begin(), logged_.end(), name) == logged_.end()) {
        logged_.emplace_back(name);
        log("Animation '" + this->name() + "': " + (name.empty() ? std::string("no default clip") : "no clip '" + std::string(name) + "'"));
    }
    return i;
}

// Builds the state, tracks and posed children of clips not seen yet; children
// already posed keep the rest pose taken when they were first found.
void Animation::prepare() {
    // Starting at states_.size() handles only clips appended since the last call. Removing or
    // reordering clips after that would pair states and tracks with the wrong clip.
    for (std::size_t c = states_.size(); c < clips.size(); ++c) {
        State s;
        // From here on the state's speed is the one that counts; later changes to the clip's own
        // speed do not reach it.
        s.speed = clips[c].speed;
        states_.push_back(s);
        tracks_.emplace_back();
        track_targets_.emplace_back();
        // Needs the three entries pushed above, since bind() assigns by index.
        bind(c);
    }
}

// Also runs for a clip bound before, when set_keys() replaces its keys; targets_ only grows, so
// indices held by other clips stay valid.
void Animation::bind(std::size_t c) {
    std::vector<int> targets;
    std::unique_ptr<ClipTracks> tracks;
    if (!clips[c].keys.empty()) {
        tracks = std::make_unique<ClipTracks>(clips[c]);
        for (const std::string& path : tracks->paths()) {
            auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.path == path; });
            if (it != targets_.end()) {
                targets.push_back(static_cast<int>(it - targets_.begin()));
                continue;
            }
            GameObject* o = path.empty() ? &game_object() : transform().find(path);
            if (!o) {
                log("Animation '" + name() + "': clip '" + clips[c].name + "' poses '" + path +
                    "', which is not below it");
                // The -1 holds the place, so that entry k here still belongs to path k of the
                // tracks.
                targets.push_back(-1);
                continue;
            }
            Target t;
            t.path = path;
            t.object = o;
            t.rest_position = o->transform().local_position();
            t.rest_rotation = o->transform().local_rotation();
            t.rest_scale = o->transform().local_scale();
            targets.push_back(static_cast<int>(targets_.size()));
            targets_.push_back(std::move(t));
        }
    }
    // Stays null for a clip without keys: it runs and can be queried, but poses nothing.
    tracks_[c] = std::move(tracks);
    track_targets_[c] = std::move(targets);
}

void Animation::add_clip(AnimationClip clip) {
    if (find(clip.name) >= 0) {
        log("Animation '" + name() + "': a clip '" + clip.name + "' is there already");
        return;
    }
    clips.push_back(std::move(clip));
    prepare();
}

void Animation::set_keys(std::string_view clip, std::vector<PoseKey> keys) {
    const int c = find(clip);
    // An unknown name is ignored without a log entry.
    if (c < 0) return;
    const auto i = static_cast<std::size_t>(c);
    clips[i].keys = std::move(keys);
    // A clip that prepare() has not reached yet is bound there later, with the new keys.
    if (i < tracks_.size()) bind(i);
}

// ---- playing ----

void Animation::start_state(State& s) {
    // Played backwards, a clip starts from its end.
    s.time = s.speed < 0.f ? clips[static_cast<std::size_t>(&s - states_.data())].length : 0.f;
    s.playing = true;
    s.ending = false;
}

// Leaves the speed alone, so a speed from set_speed() survives stopping and replaying.
void Animation::stop_state(State& s) {
    s.time = 0.f;
    s.weight = s.target = s.fade_rate = 0.f;
    s.playing = s.ending = false;
}

bool Animation::play(std::string_view name) {
    int i = find_or_log(name);
    if (i < 0) return false;
    for (std::size_t j = 0; j < states_.size(); ++j)
        if (static_cast<int>(j) != i) stop_state(states_[j]);
    State& s = states_[static_cast<std::size_t>(i)];
    // Only a clip that was not playing is rewound; one that is fading out keeps its time but
    // returns to full weight at once.
    if (!s.playing) start_state(s);
    s.weight = s.target = 1.f;
    s.fade_rate = 0.f;
    return true;
}

bool Animation::play() {
    if (default_clip.empty()) return find_or_log("") >= 0;  // logs the missing default once
    return play(default_clip);
}

bool Animation::cross_fade(std::string_view name, float seconds) {
    // Also keeps a zero duration out of the division below.
    if (seconds <= 0.f) return play(name);
    int i = find_or_log(name);
    if (i < 0) return false;
    // Each weight reaches its target after `seconds`, from wherever it is now.
    auto fade = [seconds](State& s, float target) {
        s.target = target;
        // A weight of 0.4 fading to 0 over 0.5 s gets a rate of 0.8 per second, while a new clip
        // going from 0 to 1 gets 2 per second.
        s.fade_rate = std::abs(target - s.weight) / seconds;
    };
    for (std::size_t j = 0; j < states_.size(); ++j) {
        State& s = states_[j];
        if (static_cast<int>(j) == i) {
            if (!s.playing) {
                start_state(s);
                // Only a newly started clip begins at 0; one already playing fades on from its
                // present weight, so the pose does not jump.
                s.weight = 0.f;
            }
            fade(s, 1.f);
        } else if (s.playing) {
            fade(s, 0.f);
        }
    }
    return true;
}

void Animation::stop() {
    for (auto& s : states_) stop_state(s);
}

void Animation::stop(std::string_view name) {
    prepare();
    if (int i = find(name); i >= 0) stop_state(states_[static_cast<std::size_t>(i)]);
}

bool Animation::is_playing(std::string_view name) const {
    // Const queries cannot call prepare(), so a clip just put into the public list may have no
    // state yet; hence the size test here and in the other getters.
    int i = find(name);
    return i >= 0 && static_cast<std::size_t>(i) < states_.size() && states_[static_cast<std::size_t>(i)].playing;
}

bool Animation::is_playing() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

float Animation::time(std::string_view name) const {
    int i = find(name);
    return i >= 0 && static_cast<std::size_t>(i) < states_.size() ? states_[static_cast<std::size_t>(i)].time : 0.f;
}

float Animation::normalized_time(std::string_view name) const {
    int i = find(name);
    return i >= 0 ? time(name) / clips[static_cast<std::size_t>(i)].length : 0.f;
}

float Animation::weight(std::string_view name) const {
    int i = find(name);
    return i >= 0 && static_cast<std::size_t>(i) < states_.size() ? states_[static_cast<std::size_t>(i)].weight : 0.f;
}

void Animation::set_speed(std::string_view name, float speed) {
    // An infinite or NaN speed would spoil the clip's time on the next step.
    if (!std::isfinite(speed)) {
        log_error("clip '" + std::string(name) + "': speed refused, not a finite number");
        return;
    }
    if (int i = find_or_log(name); i >= 0) states_[static_cast<std::size_t>(i)].speed = speed;
}

float Animation::speed(std::string_view name) const {
    int i = find(name);
    if (i < 0) return 0.f;
    auto u = static_cast<std::size_t>(i);
    // Before the state exists, the clip's own speed is what prepare() will copy.
    return u < states_.size() ? states_[u].speed : clips[u].speed;
}

float Animation::clip_length(std::string_view name) const {
    int i = find(name);
    return i >= 0 ? clips[static_cast<std::size_t>(i)].length : 0.f;
}

bool Animation::has_clip(std::string_view name) const { return find(name) >= 0; }

// ---- each frame ----

void Animation::step(float dt) {
    prepare();
    bool any_ended = false;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        if (!s.playing) continue;
        const AnimationClip& c = clips[i];
        s.time += dt * s.speed;
        // A looping clip does not end by time. A once-clip of length 1 ends from about 0.99999 s
        // on when played forwards, or at 0 when played backwards; at speed 0 neither test holds
        // and it stays on its pose.
        if (c.loop) {
            s.time = repeat(s.time, c.length);
        } else if ((s.speed > 0.f && s.time >= c.length - kEndSlack) || (s.speed < 0.f && s.time <= 0.f)) {
            // The end pose is shown this frame, then the clip stops.
            s.time = std::clamp(s.time, 0.f, c.length);
            // Only marked here: stop_state() would clear the weight and playing flag, and
            // apply_pose() would then leave out the end pose.
            s.ending = any_ended = true;
        }
        // A frame time or speed big enough to overflow starts the clip over.
        if (!std::isfinite(s.time)) s.time = 0.f;
        if (s.fade_rate > 0.f) {
            s.weight = move_towards(s.weight, s.target, s.fade_rate * dt);
            // The exact comparison relies on move_towards() returning the target itself on its
            // last step.
            if (s.weight == s.target) {
                s.fade_rate = 0.f;
                if (s.target <= 0.f) s.ending = any_ended = true;
            }
        }
    }
    apply_pose();
    if (!any_ended) return;
    for (auto& s : states_)
        if (s.ending) stop_state(s);
}

// Blends every playing clip's pose of each child by weight; below a total weight
// of 1 the child's rest pose makes up the rest.
void Animation::apply_pose() {
    if (targets_.empty()) return;
    std::vector<Sum>& sums = sums_;
    sums.assign(targets_.size(), Sum{});
    for (std::size_t c = 0; c < states_.size(); ++c) {
        const State& s = states_[c];
        // Playing clips at zero weight still advance in step() but add nothing here.
        if (!s.playing || s.weight <= 0.f || !tracks_[c]) continue;
        const auto& targets = track_targets_[c];
        for (std::size_t k = 0; k < targets.size(); ++k) {
            if (targets[k] < 0) continue;
            SampledPose p = tracks_[c]->sample(k, s.time);
            Sum& sum = sums[static_cast<std::size_t>(targets[k])];
            if (p.position) {
                sum.position += *p.position * s.weight;
                sum.wp += s.weight;
            }
            if (p.rotation) {
                // q and -q are the same rotation, but adding opposite signs would cancel out, so
                // each one is flipped to the side of the sum so far. For the first clip the dot
                // product is 0 and nothing is flipped.
                quat q = glm::dot(sum.rotation, *p.rotation) < 0.f ? -*p.rotation : *p.rotation;
                sum.rotation += q * s.weight;
                sum.wr += s.weight;
            }
            if (p.scale) {
                sum.scale += *p.scale * s.weight;
                sum.ws += s.weight;
            }
        }
    }
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        const Sum& sum = sums[t];
        const Target& target = targets_[t];
        GameObject* o = target.object.get();
        if (!o) continue;
        Transform& tr = o->transform();
        // A total weight of 0.25 on position 4 with rest 2 gives 1 + 2 * 0.75 = 2.5. From weight 1
        // up the sum is averaged instead and the rest pose plays no part.
        auto blend3 = [](vec3 total, float w, const vec3& rest) {
            return w >= 1.f ? total / w : total + rest * (1.f - w);
        };
        // A part that no playing clip keys is not written, so it keeps its last value and does not
        // return to rest.
        if (sum.wp > 0.f) tr.set_local_position(blend3(sum.position, sum.wp, target.rest_position));
        if (sum.ws > 0.f) tr.set_local_scale(blend3(sum.scale, sum.ws, target.rest_scale));
        if (sum.wr > 0.f) {
            quat q = sum.rotation;
            if (sum.wr < 1.f) {
                quat rest = glm::dot(q, target.rest_rotation) < 0.f ? -target.rest_rotation : target.rest_rotation;
                q += rest * (1.f - sum.wr);
            }
            // Normalizing also takes care of total weights above 1, so the sum needs no division
            // by wr.
            tr.set_local_rotation(glm::normalize(q));
        }
    }
}

VARNOK_REGISTER(Animation) {
    reg.field("clips", &Animation::clips)
        .field("play_automatically", &Animation::play_automatically)
        .field("default_clip", &Animation::default_clip)
        .field("animate_when_not_rendered", &Animation::animate_when_not_rendered);
}

}  // namespace engine
