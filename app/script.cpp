#include "app/script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/fps_controller.h"
#include "game/player/mouse_look.h"

namespace app {
namespace {

const char* const kVerbs[] = {"press",    "hold",     "release", "time_scale", "send",       "touch_down",
                              "drag",     "touch_up", "key_down", "key_up",    "destroy_tag", "aim_tag",
                              "aim_at"};

// The aim touch is the runner's own finger, apart from the script's touch 0.
constexpr int kAimTouch = 1;
// Part of the remaining turn dragged each frame: a frame without a physics step
// drops its drag, and the next frame's measure makes up for it.
constexpr float kAimGain = 0.5f;
// How far a shot reaches (the gun's ray).
constexpr float kShotRange = 1500.f;
// About how many frames the look's smoothing trails the drags.
constexpr float kLookLagFrames = 10.f;
// The look turns fov / 700 degrees per dragged pixel (times the sensitivity).
constexpr float kLookPixels = 700.f;

// Where to aim at an object: the middle of what is drawn of it, or higher up
// when only its top shows over what lies between; its position when nothing of
// it is drawn. `seen` tells whether the shot's ray would meet it there.
engine::vec3 aim_point(engine::GameObject& o, const engine::vec3& eye, bool* seen = nullptr) {
    bool any = false;
    engine::Bounds all;
    for (auto* r : o.get_components_in_children<engine::MeshRenderer>()) {
        auto b = r->world_bounds();
        if (!any) {
            all = b;
            any = true;
        } else {
            all.min = glm::min(all.min, b.min);
            all.max = glm::max(all.max, b.max);
        }
    }
    if (seen) *seen = false;
    if (!any) return o.transform().position();
    for (float height : {0.5f, 0.7f, 0.85f}) {
        engine::vec3 p = all.center();
        p.y = all.min.y + (all.max.y - all.min.y) * height;
        const engine::vec3 to = p - eye;
        auto hit = engine::physics::raycast(eye, to, glm::length(to) + 1.f, ~(1 << 8));
        if (hit && hit->game_object && &hit->game_object->transform().root() == &o.transform().root()) {
            if (seen) *seen = true;
            return p;
        }
    }
    return all.center();
}

float heading_of(const engine::vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }
float pitch_of(const engine::vec3& d) { return glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))); }

bool read_point(const nlohmann::json& j, engine::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

}  // namespace

std::optional<Script> Script::parse(const std::string& text, float frame_time, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("actions") || !j["actions"].is_array()) {
        error = "script: expected {\"actions\": [...]} in valid JSON";
        return std::nullopt;
    }
    Script s;
    int index = 0;
    for (auto& a : j["actions"]) {
        std::string where = "script: action " + std::to_string(index++);
        if (!a.is_object()) {
            error = where + " is not an object";
            return std::nullopt;
        }
        ScriptAction act;
        if (a.contains("frame")) {
            if (!a["frame"].is_number_integer() || a["frame"].get<long long>() < 1) {
                error = where + ": \"frame\" must be a whole number from 1";
                return std::nullopt;
            }
            act.frame = a["frame"].get<long long>();
        } else if (a.contains("time")) {
            if (!a["time"].is_number() || a["time"].get<double>() < 0) {
                error = where + ": \"time\" must be a number of seconds";
                return std::nullopt;
            }
            act.frame = std::max(1LL, static_cast<long long>(std::ceil(a["time"].get<double>() / frame_time - 1e-9)));
        } else {
            error = where + ": needs \"frame\" or \"time\"";
            return std::nullopt;
        }
        if (a.contains("every")) {
            if (!a["every"].is_number_integer() || a["every"].get<long long>() < 1) {
                error = where + ": \"every\" must be a whole number of frames from 1";
                return std::nullopt;
            }
            act.every = a["every"].get<long long>();
        }
        for (const char* v : kVerbs)
            if (a.contains(v)) {
                if (!act.verb.empty()) {
                    error = where + ": has both \"" + act.verb + "\" and \"" + v + "\"";
                    return std::nullopt;
                }
                act.verb = v;
            }
        for (auto& [k, v] : a.items()) {
            bool known = k == "frame" || k == "time" || k == "every" || k == "to" || k == "tag" || k == "value";
            for (const char* verb : kVerbs) known = known || k == verb;
            if (!known) {
                error = where + ": unknown key \"" + k + "\"";
                return std::nullopt;
            }
        }
        const auto& v = act.verb.empty() ? nlohmann::json() : a[act.verb];
        if (act.verb.empty()) {
            error = where + ": says nothing to do";
            return std::nullopt;
        } else if (act.verb == "press" || act.verb == "hold" || act.verb == "release" || act.verb == "destroy_tag") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                error = where + ": \"" + act.verb + "\" takes " + (act.verb == "destroy_tag" ? "a tag" : "an object path");
                return std::nullopt;
            }
            act.target = v.get<std::string>();
        } else if (act.verb == "time_scale") {
            if (!v.is_number() || v.get<float>() < 0) {
                error = where + ": \"time_scale\" takes a number from 0";
                return std::nullopt;
            }
            act.number = v.get<float>();
        } else if (act.verb == "send") {
            if (!v.is_string()) {
                error = where + ": \"send\" takes a message name";
                return std::nullopt;
            }
            act.name = v.get<std::string>();
            if (a.contains("to") == a.contains("tag") || !(a.contains("to") ? a["to"] : a["tag"]).is_string()) {
                error = where + ": \"send\" needs exactly one of \"to\" (object path) or \"tag\"";
                return std::nullopt;
            }
            act.by_tag = a.contains("tag");
            act.target = (act.by_tag ? a["tag"] : a["to"]).get<std::string>();
            act.value = a.value("value", nlohmann::json());
            engine::Value probe;
            if (!engine::value_from_json(act.value, probe)) {
                error = where + ": \"value\" must be a boolean, number, text or [x, y, z]";
                return std::nullopt;
            }
        } else if (act.verb == "touch_down" || act.verb == "drag") {
            if (!read_point(v, act.point)) {
                error = where + ": \"" + act.verb + "\" takes [x, y] pixels";
                return std::nullopt;
            }
        } else if (act.verb == "aim_tag" || act.verb == "aim_at") {
            if (!v.is_null() && (!v.is_string() || v.get<std::string>().empty())) {
                error = where + ": \"" + act.verb + "\" takes " + (act.verb == "aim_tag" ? "a tag" : "an object path") +
                        " or null";
                return std::nullopt;
            }
            if (v.is_string()) act.target = v.get<std::string>();
        } else if (act.verb == "touch_up") {
            // any value
        } else if (act.verb == "key_down" || act.verb == "key_up") {
            if (!v.is_string()) {
                error = where + ": \"" + act.verb + "\" takes a key name";
                return std::nullopt;
            }
            act.name = v.get<std::string>();
        }
        s.actions_.push_back(std::move(act));
    }
    return s;
}

std::optional<Script> Script::load(const std::string& path, float frame_time, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "script: cannot read '" + path + "'";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    auto s = parse(ss.str(), frame_time, error);
    if (!s) error = path + ": " + error;
    return s;
}

void Script::run_due(engine::World& world, long long frame) {
    for (auto& a : actions_) {
        bool due = a.every > 0 ? frame >= a.frame && (frame - a.frame) % a.every == 0 : frame == a.frame;
        if (due) perform(world, a);
    }
    if (!aim_target_.empty()) aim(world);
}

void Script::stop_aiming(engine::World& world, const char* why) {
    if (aim_touching_) engine::Input::instance().touch_up(kAimTouch, aim_touch_);
    aim_touching_ = false;
    if (!aim_target_.empty()) world.emit("harness", {{"action", "aim_end"}, {"target", aim_target_}, {"why", why}});
    aim_target_.clear();
    aimed_at_.clear();
}

void Script::aim(engine::World& world) {
    engine::GameObject* target = nullptr;
    auto* cam = engine::Camera::main();
    if (aim_by_tag_) {
        // The nearest one in sight, else the nearest: a player picks a target he can see.
        float best = 0.f;
        bool best_seen = false;
        for (auto* o : world.find_all_with_tag(aim_target_)) {
            const float d = cam ? glm::distance(o->transform().position(), cam->transform().position()) : 0.f;
            bool seen = false;
            if (cam) aim_point(*o, cam->transform().position(), &seen);
            if (!target || (seen && !best_seen) || (seen == best_seen && d < best)) {
                target = o;
                best = d;
                best_seen = seen;
            }
        }
    } else {
        target = world.find(aim_target_);
    }
    if (!target) {
        stop_aiming(world, "target gone");
        return;
    }
    if (target->path() != aimed_at_) {
        aimed_at_ = target->path();
        world.emit("harness", {{"action", "aim"}, {"target", aimed_at_}});
    }
    auto* player = world.find_with_tag("Player");
    auto* look = player ? player->get_component<game::MouseLook>() : nullptr;
    if (!cam || !look) return;
    auto& input = engine::Input::instance();
    const engine::vec2 screen = engine::Camera::screen_size();
    if (!aim_touching_) {
        // Down away from the controls: left of the middle, where the HUD has nothing.
        aim_touch_ = {screen.x * 0.35f, screen.y * 0.5f};
        input.touch_down(kAimTouch, aim_touch_);
        aim_touching_ = true;
        return;
    }
    // Where the drags should aim: the player's present heading and pitch plus
    // what the view is off by. Measured on the real camera, so the shot's kick
    // is allowed for; taken from the present pose, so the look's smoothing does
    // not wind the drags up.
    const engine::vec3 view = cam->transform().forward();
    const engine::vec3 to_target = aim_point(*target, cam->transform().position()) - cam->transform().position();
    const engine::vec3 body = player->transform().forward();
    const float heading = look->rotationX + engine::delta_angle(look->rotationX, heading_of(body));
    const float aim_x = heading + engine::delta_angle(heading_of(view), heading_of(to_target));
    float aim_y = pitch_of(body) + pitch_of(to_target) - pitch_of(view);
    // A shot's kick fades while the look catches up; aim for the kick that will be
    // left by then. While the view points at the sky every held frame fires and
    // kicks again, so the kick stays whole: allow for all of it.
    if (auto* motor = player->get_component_in_children<game::FPSController>()) {
        const bool sky = !engine::physics::raycast(cam->transform().position(), view, kShotRange, ~(1 << 8));
        if (!sky) aim_y += motor->stunY * (1.f - std::pow(1.f - 1.f / 40.f, kLookLagFrames));
    }
    const float k = cam->field_of_view / kLookPixels * (game::MouseLook::sensitivity > 0.f ? game::MouseLook::sensitivity : 1.f);
    engine::vec2 drag{(aim_x - look->rotationXtemp) / k, (aim_y - look->rotationYtemp) / k};
    drag *= kAimGain;
    if (glm::length(drag) < 0.01f) return;
    aim_touch_ += drag;
    input.touch_move(kAimTouch, aim_touch_);
}

void Script::perform(engine::World& world, const ScriptAction& a) {
    auto& input = engine::Input::instance();
    if (a.verb == "press" || a.verb == "hold" || a.verb == "release") {
        engine::GameObject* o = world.find(a.target);
        if (!o) {
            engine::log("script: no active object at '" + a.target + "' to " + a.verb);
            return;
        }
        engine::Binding b;
        b.target = o;
        b.method = a.verb;
        b.invoke();
    } else if (a.verb == "time_scale") {
        world.set_time_scale(a.number);
    } else if (a.verb == "send") {
        engine::Value v;
        engine::value_from_json(a.value, v);
        if (a.by_tag) {
            world.broadcast(a.target, a.name, v);
        } else if (auto* o = world.find(a.target)) {
            o->send_message(a.name, v);
        } else {
            engine::log("script: no active object at '" + a.target + "' to send " + a.name);
        }
    } else if (a.verb == "touch_down") {
        touch_ = a.point;
        touching_ = true;
        input.touch_down(0, touch_);
    } else if (a.verb == "drag") {
        if (!touching_) {
            engine::log("script: drag without a touch down");
            return;
        }
        touch_ += a.point;
        input.touch_move(0, touch_);
    } else if (a.verb == "touch_up") {
        if (touching_) input.touch_up(0, touch_);
        touching_ = false;
    } else if (a.verb == "key_down") {
        input.key_down(a.name);
    } else if (a.verb == "key_up") {
        input.key_up(a.name);
    } else if (a.verb == "aim_tag" || a.verb == "aim_at") {
        stop_aiming(world, "replaced");
        aim_target_ = a.target;
        aim_by_tag_ = a.verb == "aim_tag";
        if (!aim_target_.empty()) world.emit("harness", {{"action", a.verb}, {"target", aim_target_}});
    } else if (a.verb == "destroy_tag") {
        auto objs = world.find_all_with_tag(a.target);
        for (auto* o : objs) world.destroy(o);
        world.emit("harness", {{"action", "destroy_tag"}, {"tag", a.target}, {"count", objs.size()}});
    }
}

}  // namespace app
