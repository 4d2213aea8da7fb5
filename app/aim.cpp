#include "app/aim.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/fps_controller.h"
#include "game/player/mouse_look.h"

namespace app {
namespace {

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

void AimTouch::lift() {
    if (touching_) engine::Input::instance().touch_up(kAimTouch, touch_);
    touching_ = false;
    seen_ = false;
}

float AimTouch::follow(engine::World& world, engine::GameObject& target) {
    auto* cam = engine::Camera::main();
    auto* player = world.find_with_tag("Player");
    auto* look = player ? player->get_component<game::MouseLook>() : nullptr;
    if (!cam || !look) return -1.f;
    auto& input = engine::Input::instance();
    const engine::vec2 screen = engine::Camera::screen_size();
    if (!touching_) {
        // Down away from the controls: left of the middle, where the HUD has nothing.
        touch_ = {screen.x * 0.35f, screen.y * 0.5f};
        input.touch_down(kAimTouch, touch_);
        touching_ = true;
        return -1.f;
    }
    // Where the drags should aim: the player's present heading and pitch plus
    // what the view is off by. Measured on the real camera, so the shot's kick
    // is allowed for; taken from the present pose, so the look's smoothing does
    // not wind the drags up.
    const engine::vec3 view = cam->transform().forward();
    const engine::vec3 to_target = aim_point(target, cam->transform().position(), &seen_) - cam->transform().position();
    const engine::vec3 body = player->transform().forward();
    const float off_x = engine::delta_angle(heading_of(view), heading_of(to_target));
    const float off_y = pitch_of(to_target) - pitch_of(view);
    const float heading = look->rotationX + engine::delta_angle(look->rotationX, heading_of(body));
    const float aim_x = heading + off_x;
    float aim_y = pitch_of(body) + off_y;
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
    const float off = std::hypot(off_x, off_y);
    if (glm::length(drag) < 0.01f) return off;
    touch_ += drag;
    input.touch_move(kAimTouch, touch_);
    return off;
}

}  // namespace app
