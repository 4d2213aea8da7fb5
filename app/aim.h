#pragma once
// The aim touch: a finger of the runner's own that drags the player's touch look
// toward a target, through the same touch input a player uses. Shared by the
// script's aim actions and the autoplay bot.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class AimTouch {
public:
    // The nearest live object with the tag that `keep` accepts (all when empty),
    // those the shot's ray would meet first: a player picks a target he can see.
    static engine::GameObject* pick(engine::World& world, const std::string& tag,
                                    const std::function<bool(engine::GameObject&)>& keep = {});
    // What of a soldier to aim at: the middle of what shows of him, or his head
    // when it shows (a head hit kills at once).
    enum class Part { Body, Head };
    // Whether the ray from `eye` meets something of `o` first.
    static bool in_sight(engine::GameObject& o, const engine::vec3& eye);
    // One frame of aiming at `target`. Returns how many degrees the view is still
    // off the target's aim point, or a negative number while it cannot tell
    // (the touch just went down, no camera or look).
    float follow(engine::World& world, engine::GameObject& target, Part part = Part::Body);
    // Lifts the finger.
    void lift();
    // Whether the ray from the view's centre would meet the target now.
    bool target_seen() const { return seen_; }
    // Whether the last aim point was the target's head.
    bool on_head() const { return head_; }

private:
    bool touching_ = false;
    bool seen_ = false;
    bool head_ = false;
    float jiggle_ = 0.02f;
    engine::vec2 touch_{0.f};
};

}  // namespace app
