#include "app/aim.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/player/fps_controller.h"
#include "game/player/mouse_look.h"

namespace app {
namespace {

// The aim touch is the runner's own finger, apart from the script's touch 0.
constexpr int kAimTouch = 1;
// The look's body follows its heading and pitch by this many times the physics
// step's length each step; the heading follows the dragged heading by a third.
constexpr float kBodyTurn = 9.f;
constexpr float kHeadingFollows = 1.f / 3.f;
// How far the look may swing past the target to hurry the body on.
constexpr float kMaxLead = 6.f;
// Share of the kick that fades in a frame.
constexpr float kKickFade = 1.f / 40.f;
// A thumb that can drag no farther than this toward the edge it needs is lifted.
constexpr float kStuckPixels = 20.f;
// A settled thumb farther than this from where it went down is put down there again.
constexpr float kRegripPixels = 120.f;
// The look turns fov / 700 degrees per dragged pixel (times the sensitivity).
constexpr float kLookPixels = 700.f;

// Whether `hit` is `o` or one of its parts (a barrel's root is the level it stands in).
bool part_of(const engine::GameObject* hit, const engine::GameObject& o) {
    for (; hit; hit = hit->transform().parent())
        if (hit == &o) return true;
    return false;
}

// Where to aim at an object: the middle of what is drawn of it, or higher up
// when only its top shows over what lies between; its position when nothing of
// it is drawn. `seen` tells whether the shot's ray would meet it there.
// The renderers drawn of `o` and below it (the order and set of
// get_components_in_children), each with its object's local_to_world(), made on
// the way down instead of from each renderer up to the root.
template <class F>
void for_each_renderer(const engine::GameObject& o, const engine::mat4& to_world, F&& f) {
    if (!o.active_in_hierarchy()) return;
    for (auto& c : o.components())
        if (auto* r = dynamic_cast<engine::Renderer*>(c.get()); r && !c->is_being_destroyed()) f(*r, to_world);
    for (auto* ch : o.transform().children()) for_each_renderer(*ch, to_world * ch->transform().local_matrix(), f);
}

engine::vec3 aim_point(engine::GameObject& o, const engine::vec3& eye, bool* seen = nullptr) {
    bool any = false;
    engine::Bounds all;
    for_each_renderer(o, o.transform().local_to_world(), [&](const engine::Renderer& r, const engine::mat4& to_world) {
        auto b = r.world_bounds(to_world);
        if (!any) {
            all = b;
            any = true;
        } else {
            all.min = glm::min(all.min, b.min);
            all.max = glm::max(all.max, b.max);
        }
    });
    if (seen) *seen = false;
    if (!any) return o.transform().position();
    for (float height : {0.5f, 0.7f, 0.85f}) {
        engine::vec3 p = all.center();
        p.y = all.min.y + (all.max.y - all.min.y) * height;
        const engine::vec3 to = p - eye;
        auto hit = engine::physics::raycast(eye, to, glm::length(to) + 1.f, ~(1 << 8));
        if (hit && part_of(hit->game_object, o)) {
            if (seen) *seen = true;
            return p;
        }
    }
    return all.center();
}

// One axis of the look over a frame's physics steps, each of which applies the
// frame's dragged angle `a` once: the dragged angle grows by it, the look's angle
// follows the dragged one by a third (times the time scale), and the body follows
// the look's angle by `f`.
struct Chain {
    float dragged, look, body;
};

Chain after(Chain c, float a, int steps, float f, float scale) {
    for (int i = 0; i < steps; ++i) {
        c.dragged += a;
        c.look += kHeadingFollows * scale * (c.dragged - c.look);
        c.body += f * (c.look - c.body);
    }
    return c;
}

// The dragged angle to reach in a frame of `steps` physics steps so that the body
// lands on `aim` by the frame's end: the look's angle leads the body by what the
// body's fraction needs (a flick far beyond the target at first, then ever
// finer), never more than kMaxLead past it. One step, in closed form; more by the
// chain, which is linear in the drag, so two trial runs of it give the answer.
float lead(const Chain& now, float aim, int steps, float f, float scale) {
    scale = std::max(scale, 0.05f);
    if (steps == 1) {
        const float want = std::clamp(now.body + (aim - now.body) / f, aim - kMaxLead, aim + kMaxLead);
        return now.look + (want - now.look) / (kHeadingFollows * scale);
    }
    const Chain still = after(now, 0.f, steps, f, scale), unit = after(now, 1.f, steps, f, scale);
    float a = (aim - still.body) / (unit.body - still.body);
    const float look = still.look + a * (unit.look - still.look);
    const float bound = std::clamp(look, aim - kMaxLead, aim + kMaxLead);
    if (bound != look) a = (bound - still.look) / (unit.look - still.look);
    return now.dragged + a * static_cast<float>(steps);
}

// The look's own limit rule: below the minimum it is the minimum, otherwise above
// the maximum the maximum (a minimum above the maximum pins it there).
float within(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// The middle of the target's head collider, when the ray from the eye meets it
// there first.
std::optional<engine::vec3> head_point(engine::GameObject& o, const engine::vec3& eye) {
    for (auto* c : o.get_components_in_children<engine::Collider>()) {
        if (c->game_object().tag() != "head") continue;
        const engine::vec3 p = c->bounds().center();
        const engine::vec3 to = p - eye;
        auto hit = engine::physics::raycast(eye, to, glm::length(to) + 1.f, ~(1 << 8));
        if (hit && hit->collider == c) return p;
    }
    return std::nullopt;
}

float heading_of(const engine::vec3& d) { return glm::degrees(engine::portable::atan2(d.x, d.z)); }
float pitch_of(const engine::vec3& d) { return glm::degrees(engine::portable::atan2(d.y, std::hypot(d.x, d.z))); }

}  // namespace

engine::GameObject* AimTouch::pick(engine::World& world, const std::string& tag,
                                   const std::function<bool(engine::GameObject&)>& keep) {
    engine::GameObject* target = nullptr;
    auto* cam = engine::Camera::main();
    float best = 0.f;
    bool best_seen = false;
    for (auto* o : world.find_all_with_tag(tag)) {
        if (keep && !keep(*o)) continue;
        const float d = cam ? glm::distance(o->transform().position(), cam->transform().position()) : 0.f;
        bool seen = false;
        if (cam) aim_point(*o, cam->transform().position(), &seen);
        if (!target || (seen && !best_seen) || (seen == best_seen && d < best)) {
            target = o;
            best = d;
            best_seen = seen;
        }
    }
    return target;
}

bool AimTouch::in_sight(engine::GameObject& o, const engine::vec3& eye) {
    bool seen = false;
    aim_point(o, eye, &seen);
    // A soldier behind low cover may show only his head.
    return seen || head_point(o, eye).has_value();
}

void AimTouch::lift() {
    if (touching_) engine::Input::instance().touch_up(kAimTouch, touch_);
    touching_ = false;
    seen_ = false;
    head_ = false;
}

float AimTouch::follow(engine::World& world, engine::GameObject& target, Part part) {
    auto* cam = engine::Camera::main();
    auto* player = world.find_with_tag("Player");
    auto* look = player ? player->get_component<game::MouseLook>() : nullptr;
    if (!cam || !look) return -1.f;
    auto& input = engine::Input::instance();
    const engine::vec2 screen = engine::Camera::screen_size();
    if (!touching_) {
        // Down away from the controls: left of the middle, where the HUD has nothing.
        touch_ = screen * engine::vec2(0.35f, 0.5f);
        input.touch_down(kAimTouch, touch_);
        touching_ = true;
        return -1.f;
    }
    // Where the drags should aim: the player's present heading and pitch plus
    // what the view is off by. Measured on the real camera, so the kick and the
    // scope's sway are allowed for; taken from the present pose, so the look's
    // smoothing does not wind the drags up.
    const engine::vec3 view = cam->transform().forward();
    const engine::vec3 eye = cam->transform().position();
    const auto head = part == Part::Head ? head_point(target, eye) : std::nullopt;
    head_ = head.has_value();
    const engine::vec3 to_target = (head ? (seen_ = true, *head) : aim_point(target, eye, &seen_)) - eye;
    const engine::vec3 body = player->transform().forward();
    const float off_x = engine::delta_angle(heading_of(view), heading_of(to_target));
    const float off_y = pitch_of(to_target) - pitch_of(view);
    const float f = std::min(1.f, kBodyTurn * world.time().fixed_delta_time);
    const float scale = world.time().time_scale;
    // The shot's kick (pitch) fades by a fortieth each frame while the body turns:
    // aim for what will be left of it after this frame.
    float fade = 0.f;
    if (auto* motor = player->get_component_in_children<game::FPSController>()) fade = motor->stunY * kKickFade;
    const float heading = look->rotationX + engine::delta_angle(look->rotationX, heading_of(body));
    const float off = std::hypot(off_x, off_y);
    // The look reads the frame's drag in every physics step of the frame: at a
    // low frame rate twice, at a high one sometimes not at all (that drag is
    // lost, and the next frame measures again). Frames keep the length of the last one.
    const int steps = std::max(1, world.fixed_steps_for(world.time().unscaled_delta_time));
    const float k = cam->field_of_view / kLookPixels * (game::MouseLook::sensitivity > 0.f ? game::MouseLook::sensitivity : 1.f);
    // Each step adds the drag to the dragged angle, which stays within the look's limits.
    const auto per_step = [&](float dragged_to, float dragged, float lo, float hi) {
        return (within(dragged_to, lo, hi) - dragged) / static_cast<float>(steps) / k;
    };
    const float temp_x = lead({look->rotationXtemp, look->rotationX, heading}, heading + off_x, steps, f, scale);
    const float temp_y = lead({look->rotationYtemp, look->rotationY, pitch_of(body)}, pitch_of(body) + off_y + fade,
                              steps, f, scale);
    engine::vec2 drag{per_step(temp_x, look->rotationXtemp, look->x_min_limit, look->x_max_limit),
                      per_step(temp_y, look->rotationYtemp, look->y_min_limit, look->y_max_limit)};
    // The look turns the body only in steps in which the finger moved: on target,
    // the finger still trembles a little so the body settles where the look is.
    if (glm::length(drag) < 0.01f) {
        drag = {jiggle_, 0.f};
        jiggle_ = -jiggle_;
    }
    // The thumb stays on the screen: it drags as far as the edge lets it, and one
    // stuck at an edge is lifted and put down again where it started.
    float room = 1.f;
    for (int axis = 0; axis < 2; ++axis) {
        const float edge = drag[axis] < 0.f ? 1.f : screen[axis] - 1.f;
        if (std::abs(drag[axis]) > 1e-4f) room = std::min(room, std::max(0.f, (edge - touch_[axis]) / drag[axis]));
    }
    if (room * glm::length(drag) < std::min(kStuckPixels, 0.5f * glm::length(drag))) {
        lift();
        return off;
    }
    touch_ += room * drag;
    input.touch_move(kAimTouch, touch_);
    // Settled on the target with the thumb far from where it started: lift it
    // now, while nothing needs turning, so the next turn has room.
    const engine::vec2 home = screen * engine::vec2(0.35f, 0.5f);
    const bool settled = off < 0.05f && std::abs(look->rotationX - heading) < 0.05f &&
                         std::abs(look->rotationXtemp - look->rotationX) < 0.05f &&
                         std::abs(look->rotationYtemp - look->rotationY) < 0.05f;
    if (settled && glm::length(touch_ - home) > kRegripPixels) lift();
    return off;
}

}  // namespace app
