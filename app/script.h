#pragma once
// The --script file: timed input and test-harness actions for headless runs.
//   {"actions": [
//     {"frame": 5, "press": "Canvas/StartPanel/StartButton"},
//     {"frame": 5, "hold": "Canvas/Hud/Fire"}, {"frame": 9, "release": "Canvas/Hud/Fire"},
//     {"time": 1.5, "time_scale": 0},
//     {"frame": 30, "send": "player_dead", "tag": "ingamegui"},
//     {"frame": 31, "send": "damage_is", "to": "Enemy_1", "value": 50.0},
//     {"frame": 40, "touch_down": [640, 360]}, {"frame": 41, "drag": [30, -10]},
//     {"frame": 42, "touch_up": true},
//     {"frame": 50, "key_down": "space"}, {"frame": 51, "key_up": "space"},
//     {"frame": 60, "every": 30, "destroy_tag": "enemy_soldier"},  // harness action
//     {"frame": 70, "aim_tag": "enemy_soldier"}, {"frame": 90, "aim_at": "Path/To/Object"},
//     {"frame": 99, "aim_tag": null},
//     {"frame": 120, "read": "Canvas/Hud/Coins"}
//   ]}
// Aiming lasts from its frame on: every frame the runner drags a touch of its
// own toward the nearest live object with the tag (or the one object), through
// the same touch input a player uses, until the target is gone or aiming is
// turned off with null.
// "read" writes a "read" event with the text at a path as it is drawn (null
// without a text) and whether it is on screen; it changes nothing.
// "frame" counts frames of this run from 1; "time" is seconds of real run time.
// "every" repeats the action every N frames from its first frame.
// Waits on what the game shows, instead of a frame the level may not keep to:
//     {"id": "heli", "when": {"shown": "helicopter"}, "delay": 2, "press": "HudCanvas/SwitchButton"},
//     {"after": "heli", "when": {"gone": "helicopter"}, "press": "HudCanvas/SwitchButton"},
//     {"frame": 10, "every": 150, "when": {"gone": "helicopter"}, "aim_tag": "enemy_soldier"}
// {"shown": path} holds while an active object is at the path, {"gone": path} while
// none is. An action with "when" or "after" (the "id" of an action that must have
// run first) starts on the first frame, from its "frame" (1 when left out), on
// which both hold; it runs "delay" frames later (0 when left out), and with
// "every" again every N frames from then, on the frames its "when" still holds.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/aim.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace app {

struct ScriptAction {
    long long frame = 1;
    long long every = 0;
    std::string verb;  // press, hold, release, time_scale, send, touch_down, drag, touch_up, key_down, key_up,
                       // destroy_tag, aim_tag, aim_at, read
    std::string target;   // object path (press/hold/release/send to) or tag
    bool by_tag = false;  // send to a tag
    std::string name;     // message or key name
    nlohmann::json value;  // message value
    float number = 0;
    engine::vec2 point{0.f};
    // Waiting on the game (see the file comment).
    std::string id, after;
    long long after_index = -1;  // the action "after" names
    std::string when_path;  // empty: no "when"
    bool when_shown = true;  // "shown" (true) or "gone"
    long long delay = 0;
    long long started = -1;  // the frame it runs first; -1 while it waits
    int runs = 0;
};

class Script {
public:
    // Parses script text; nullopt with a one-line error naming the action.
    static std::optional<Script> parse(const std::string& text, float frame_time, std::string& error);
    static std::optional<Script> load(const std::string& path, float frame_time, std::string& error);
    // Runs the actions due at this frame of the run (1-based), before the frame steps.
    void run_due(engine::World& world, long long frame);

private:
    void perform(engine::World& world, const ScriptAction& a);
    bool due(engine::World& world, ScriptAction& a, long long frame);
    static bool holds(engine::World& world, const ScriptAction& a);
    // One frame of aiming: drags the aim touch toward the target, or lifts it when the target is gone.
    void aim(engine::World& world);
    void stop_aiming(engine::World& world, const char* why);
    std::vector<ScriptAction> actions_;
    std::string aim_target_;  // tag or object path; empty: not aiming
    bool aim_by_tag_ = false;
    AimTouch aim_;
    std::string aimed_at_;  // path of the object last aimed at
    engine::vec2 touch_{0.f};
    bool touching_ = false;
};

}  // namespace app
