/*
 * Carries the golden shot from slow motion to kill. awake() stops the soldiers, slows the clock
 * and raises the shared is_golden_bullet flag; the setters supply the end point and victim;
 * start_moving() lets update() fly the bullet. On arrival kill() deals the damage, restores the
 * clock and hands the camera over to its flight back. The flag outlives this object:
 * goBack_to_player clears it when the camera arrives.
 */
#include "game/player/golden_effect_controller.h"

#include "engine/core/world.h"
#include "game/shared/names.h"

namespace game {


namespace {
constexpr float kStartScale = 0.5f;
constexpr float kDeepestScale = 0.1f;
constexpr float kScaleFallPerSecond = 0.5f;
constexpr float kFlightSeconds = 0.55f;
constexpr float kCamClipSpeed = 2.5f;
constexpr float kCamFade = 0.01f;
constexpr float kKillDamage = 10000.f;
const char* const kCamClip = "cam_anim1";

// The event log follows the slow motion, so a run shows it falling and coming back.
void set_time_scale(float scale) {
    engine::world().set_time_scale(scale);
    engine::world().emit_with("time_scale", [&]() -> nlohmann::json { return {{"value", scale}}; });
}
}  // namespace

void golden_effect_controller::awake() {
    engine::world().broadcast(tags::enemy_soldier, msg::golden_shot_stop_navmesh_agent, {}, false);
    set_time_scale(kStartScale);
    is_golden_bullet = true;
    if (auto* panel = engine::find_with_tag(tags::zoom_panel)) {
        // Kept so that kill() can show the same panel again.
        zoom_panel = panel->ref();
        panel->set_active(false);
    }
}

void golden_effect_controller::start() {
    if (auto* sound = engine::find_with_tag(tags::interactive_sound)) sound->send_message(msg::play_golden_shot);
    cam_anim = cam_object ? cam_object->get_component<engine::Animation>() : nullptr;
    time_of_lerper = kFlightSeconds;
    if (cam_anim) cam_anim->set_speed(kCamClip, kCamClipSpeed);
    start_position = transform().position();
}

void golden_effect_controller::set_final_target(engine::vec3 point) {
    final_target = point;
    // A point equal to the bullet's own position gives no direction to face, so the rotation is
    // left alone.
    if (point != transform().position()) transform().look_at(point);
}

void golden_effect_controller::set_final_gb(engine::Ref<engine::GameObject> target) {
    // An empty target is ignored and any earlier one stays.
    if (target) final_gb = target;
}

void golden_effect_controller::start_moving() {
    start_movement = true;
    send_message(msg::fade_out, {}, false);
    set_time_scale(kStartScale);
    if (cam_anim) cam_anim->cross_fade(kCamClip, kCamFade);
}

void golden_effect_controller::update() {
    const auto& t = engine::time();
    // While the clock is stopped nothing advances, so the bullet cannot arrive and kill() cannot
    // set the clock running again.
    if (t.time_scale <= 0.f || !start_movement) return;
    speed_lerper += t.delta_time / time_of_lerper;
    // Flight and slowdown share one delta_time. Over the 0.55 s flight the scale drops by 0.275,
    // from 0.5 to about 0.225, so it reaches the 0.1 floor only if the bullet has to wait for a
    // victim.
    set_time_scale(engine::move_towards(t.time_scale, kDeepestScale, kScaleFallPerSecond * t.delta_time));
    transform().set_position(engine::lerp(start_position, final_target, speed_lerper));
    // Reaching the end point is not enough: until final_gb is set, the kill is held back.
    if (speed_lerper >= 1.f && final_gb) kill();
}

void golden_effect_controller::kill() {
    auto& root = final_gb->transform().root();
    // The struck object may be a part of the soldier's body, so the tag is accepted on it or on
    // its root. The damage goes to the root either way.
    if (final_gb->compare_tag(tags::enemy_soldier) || root.compare_tag(tags::enemy_soldier))
        root.send_message(msg::damage_is, kKillDamage);
    set_time_scale(1.f);
    send_message(msg::play_hit_sound, {}, false);
    if (cam_object) {
        // Detached first, because the camera is a child and would be destroyed along with the
        // bullet at the end.
        cam_object->transform().set_parent(nullptr);
        // Stopped before the flight back, so the clip does not go on animating a camera that is
        // now moved by goBack_to_player.
        if (cam_anim) cam_anim->stop();
        cam_object->send_message(msg::start_backing, game_object().ref());
    }
    if (zoom_panel) zoom_panel->set_active(true);
    start_movement = false;
    engine::destroy(&game_object());
}

VARNOK_REGISTER(golden_effect_controller) {
    reg.field("cam_object", &golden_effect_controller::cam_object)
        .handler("set_final_target", &golden_effect_controller::set_final_target)
        .handler("set_final_gb", &golden_effect_controller::set_final_gb)
        .handler("start_moving", &golden_effect_controller::start_moving);
}

}  // namespace game
