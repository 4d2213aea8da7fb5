/*
 * Runs the guided play as a chain of panels: a step hides its own panel, shows the next and, at
 * some points, saves how far the player has got. The steps are registered as message handlers,
 * while update() also starts the aiming step itself when a ray from the centre of the view meets a
 * soldier. start() decides from the level and the saved progress whether the chain runs at all.
 * The aiming step freezes the look, which stays frozen until shoot_btn_complte() or
 * make_mouse_look_true() frees it.
 */
#include "game/session/tutorial.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/session/game_manager.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

// Both flags are static, so they outlive any one tutorial object and keep their last value until a
// step or start() changes them.
bool tutorial::is_tut_running = false;
bool tutorial::tut_heli = false;

namespace {

constexpr float kAimRayLength = 1500.f;
constexpr int kAimIgnoredLayer = 8;
constexpr float kEndDelay = 2.f;
constexpr int kLevel = 1;

// These numbers are stored in the profile, so changing one changes the meaning of existing saves.
// start() relies on their order: whatever is above first_hint counts as past the point of teaching
// again.
enum Progress { not_started = 0, first_hint = 1, fired = 2, finished = 3, finished_by_medic = 9 };

// A panel left unset is skipped, so the chain goes on without it.
void show_hint(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* obj = o.get()) obj->set_active(on);
}

void save(Progress p) { profile::set(profile::tut, p); }

}  // namespace

// Level 1 with 0 or 1 saved runs the tutorial, and level 1 with 2 saved switches it off. Level 2
// with 0 saved takes neither branch: the object stays active and the flags keep their values.
void tutorial::start() {
    int progress = profile::get(profile::tut);
    // A first play of level 1 left before its first shot ("tut" still 1) teaches
    // again from the start; anywhere else a begun tutorial stays off. Left to its
    // aiming step alone, such a profile froze the look on every level with "TAP
    // FIRE!" up for good, since only the tutorial's own shot step frees it.
    if (GameManager::level_no == kLevel && progress <= first_hint) {
        is_tut_running = true;
        tut_heli = true;
    } else if (progress >= first_hint) {
        is_tut_running = false;
        game_object().set_active(false);
    }
}

void tutorial::update() {
    if (testing) {
        testing = false;
        zoom_slider_tut_complete();
    }
    // Aiming is watched only while the saved progress is exactly 1: camera_move_tut() saves that
    // value, and shoot_btn_complte() ends the watch by saving 2.
    if (!is_tut_running || profile::get(profile::tut) != first_hint || _once) return;
    auto* cam = main_camera.get();
    if (!cam) return;
    engine::CameraRay ray = cam->viewport_point_to_ray({0.5f, 0.5f});
    // The mask has every bit set but bit 8, so objects on that layer cannot block the ray.
    auto hit = engine::physics::raycast(ray.origin, ray.direction, kAimRayLength, ~(1 << kAimIgnoredLayer));
    if (!hit || !hit->game_object) return;
    // The tag is checked on the root, so a hit on a child part of a soldier counts as well.
    if (!hit->game_object->transform().root().compare_tag(tags::enemy_soldier)) return;
    // Without this the next frame would freeze the look and show the fire card again, as the
    // progress is still 1 until the shot.
    _once = true;
    off_mouse_look_script();
    aim_tut_complete();
}

void tutorial::set_look_enabled(bool enabled) {
    auto* obj = mouse_look_script.get();
    auto* look = obj ? obj->get_component("MouseLook") : nullptr;
    if (look) look->set_enabled(enabled);
}

void tutorial::camera_move_tut() {
    show_hint(camera_move, true);
    save(first_hint);
}

void tutorial::off_Move_Tut() {
    // The drag the card asks for is the step done: its card goes and the zoom card
    // comes (hidden by the drag, the card's OK could never be pressed).
    if (camera_move && camera_move->active_self()) camera_move_tut_complete();
    show_hint(camera_move, false);
}

void tutorial::camera_move_tut_complete() {
    show_hint(camera_move, false);
    show_hint(zoom_btn_tut, true);
}

void tutorial::zoom_slider_tut_complete() {
    show_hint(zoom_slider_tut, false);
    show_hint(aim_to_soldier, true);
}

void tutorial::off_mouse_look_script() { set_look_enabled(false); }

// The drag card is hidden here too, because a soldier can be in the crosshair before the drag step
// is done.
void tutorial::aim_tut_complete() {
    show_hint(camera_move, false);
    // The aiming card is done with once the soldier is in the crosshair.
    show_hint(aim_to_soldier, false);
    show_hint(shoot_btn_tut, true);
}

void tutorial::shoot_btn_complte() {
    save(fired);
    set_look_enabled(true);
    show_hint(shoot_btn_tut, false);
}

void tutorial::switch_Weapo_TUT() {
    show_hint(switch_Weapon_tut, true);
    show_hint(shoot_Heli_Panel, true);
}

// Clears tut_heli at once, but is_tut_running stays true for the two seconds end_tut() waits
// before cmplt_Tut() saves the result and switches the object off.
void tutorial::switch_Weapon_Cmplt() {
    tut_heli = false;
    show_hint(switch_Weapon_tut, false);
    start_routine(end_tut());
}

engine::Routine tutorial::end_tut() {
    co_await engine::wait_seconds(kEndDelay);
    cmplt_Tut();
}

void tutorial::cmplt_Tut() {
    save(finished);
    is_tut_running = false;
    game_object().set_active(false);
}

void tutorial::airstirke_tut() { show_hint(airstrike_tut, true); }
void tutorial::airstrike_tut_complete() { show_hint(airstrike_tut, false); }
void tutorial::medic_tut_() { show_hint(medic_tut, true); }

// Ends the tutorial without the wait, saving 9 instead of 3; start() treats both as done. The
// destroy_tank panel is left showing.
void tutorial::medic_btn_complte() {
    save(finished_by_medic);
    show_hint(medic_tut, false);
    is_tut_running = false;
    show_hint(destroy_tank, true);
    game_object().set_active(false);
}

void tutorial::make_mouse_look_true() { set_look_enabled(true); }

VARNOK_REGISTER(tutorial) {
    reg.field("camera_move", &tutorial::camera_move)
        .field("zoom_btn_tut", &tutorial::zoom_btn_tut)
        .field("zoom_slider_tut", &tutorial::zoom_slider_tut)
        .field("aim_to_soldier", &tutorial::aim_to_soldier)
        .field("shoot_btn_tut", &tutorial::shoot_btn_tut)
        .field("switch_Weapon_tut", &tutorial::switch_Weapon_tut)
        .field("shoot_Heli_Panel", &tutorial::shoot_Heli_Panel)
        .field("airstrike_tut", &tutorial::airstrike_tut)
        .field("medic_tut", &tutorial::medic_tut)
        .field("destroy_tank", &tutorial::destroy_tank)
        .field("main_camera", &tutorial::main_camera)
        .field("mouse_look_script", &tutorial::mouse_look_script)
        .field("testing", &tutorial::testing)
        .handler("camera_move_tut", &tutorial::camera_move_tut)
        .handler("off_Move_Tut", &tutorial::off_Move_Tut)
        .handler("camera_move_tut_complete", &tutorial::camera_move_tut_complete)
        .handler("zoom_slider_tut_complete", &tutorial::zoom_slider_tut_complete)
        .handler("off_mouse_look_script", &tutorial::off_mouse_look_script)
        .handler("aim_tut_complete", &tutorial::aim_tut_complete)
        .handler("shoot_btn_complte", &tutorial::shoot_btn_complte)
        .handler("switch_Weapo_TUT", &tutorial::switch_Weapo_TUT)
        .handler("switch_Weapon_Cmplt", &tutorial::switch_Weapon_Cmplt)
        .handler("cmplt_Tut", &tutorial::cmplt_Tut)
        .handler("airstirke_tut", &tutorial::airstirke_tut)
        .handler("airstrike_tut_complete", &tutorial::airstrike_tut_complete)
        .handler("medic_tut_", &tutorial::medic_tut_)
        .handler("medic_btn_complte", &tutorial::medic_btn_complte)
        .handler("make_mouse_look_true", &tutorial::make_mouse_look_true);
}

}  // namespace game
