/*
 * Turns the player's transform in two stages, stepped by fixed_update while the HUD's mode is
 * playing. The opening swing brings the heading to the level's start value under wide limits; once
 * there, it sets the shared flag and puts the level's limits back, and from the next step on touch
 * drags steer the view. Both stages work on a pair of angles: the Temp values hold where the view
 * should go, and rotationX and rotationY are what is shown.
 */
#include "game/player/mouse_look.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/player/fps_controller.h"
#include "game/player/gun.h"
#include "game/session/array_start_pos.h"
#include "game/session/in_game_gui.h"
#include "game/session/tutorial.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

bool MouseLook::is_flag_ignore_limit = false;

namespace {
constexpr float kSwingSpeed = 300.f;  // degrees per second
constexpr float kDragPerFov = 1.f / 700.f;
}  // namespace

void MouseLook::awake() {
    // The flag is static and outlives the component, so without this reset a newly made player
    // would skip its opening swing.
    is_flag_ignore_limit = false;
    start_x_rot_value = 35.f;
}

void MouseLook::start() {
    // In rot_x_limits, x is the maximum heading, y the minimum and z the heading to start at.
    // Without a level layout the registered limits and the 35 degree start stay in force.
    if (auto* limits = tagged_component<array_start_pos>(tags::env)) {
        maximumX = limits->rot_x_limits.x;
        minimumX = limits->rot_x_limits.y;
        start_x_rot_value = limits->rot_x_limits.z;
    }
    // The saved speeds hold from the first frame, not only once Settings has been opened.
    sensitivity = profile::get(profile::sen_value, 1.f);
    play::scope_sensitivity = profile::get(profile::scope_sen_value, 1.f);
    // The real limits are put aside before the swing's wider ones overwrite them. In the other
    // order the end of the swing would restore -360 to 360 and the level's bounds would be lost.
    x_min_limit = minimumX;
    x_max_limit = maximumX;
    y_min_limit = minimumY;
    y_max_limit = maximumY;
    minimumY = 0.f;
    maximumY = 40.f;
    minimumX = -360.f;
    maximumX = 360.f;
    gui_script = tagged_component<InGameGUI>(tags::ingamegui);
}

void MouseLook::fixed_update() {
    if (!gui_script || gui_script->Mode != PlayMode::playing) return;
    const float dt = engine::time().fixed_delta_time;
    if (!is_flag_ignore_limit) {
        opening_swing(dt);
    } else {
        // Every shell feeds touches (the desktop's mouse, the headless runner's
        // script), so the touch look runs wherever the game does.
        touch_look(dt);
    }
}

void MouseLook::opening_swing(float dt) {
    const float scale = engine::time().time_scale;
    // At a fixed step of 0.02 s this moves 6 degrees, so a swing from 0 to 35 takes six steps.
    // move_towards lands exactly on its goal, which the equality test below relies on.
    rotationXtemp = engine::move_towards(rotationXtemp, start_x_rot_value, kSwingSpeed * dt);
    rotationX = rotationXtemp;
    rotationY += scale * (rotationYtemp - rotationY) / 3.f;
    rotationY = clamp_limits(rotationY, minimumY, maximumY);
    rotationX = clamp_limits(rotationX, minimumX, maximumX);
    auto& tr = transform();
    tr.set_rotation(engine::slerp(tr.rotation(), engine::euler(rotationY, rotationX, 0.f), 100.f * dt));
    if (rotationXtemp == start_x_rot_value) {
        is_flag_ignore_limit = true;
        minimumX = x_min_limit;
        maximumX = x_max_limit;
        minimumY = y_min_limit;
        maximumY = y_max_limit;
    }
}

void MouseLook::touch_look(float dt) {
    const float scale = engine::time().time_scale;
    const float t = static_cast<float>(engine::time().time);
    const auto* ui = engine::UiSystem::current();
    const bool invert = profile::get(profile::invert_look) == 1;
    const float speed = Gun::Zooming ? play::scope_sensitivity : sensitivity;
    for (const auto& touch : engine::Input::instance().touches()) {
        // The smoothing further down runs only for a moved touch, so the view stops turning as
        // soon as the finger rests.
        if (touch.phase != engine::TouchPhase::Moved || axes != MouseXAndY) continue;
        // A finger that went down on a button or the zoom slider is that control's.
        if (ui && ui->touch_began_on_ui(touch.id)) continue;
        if (tutorial::is_tut_running) {
            if (auto* tut = engine::find_with_tag(tags::tutorial)) tut->send_message(msg::off_Move_Tut);
        }
        auto* cam = engine::Camera::main();
        // Drags scale with the field of view, so a zoomed view turns more slowly. At 60 degrees a
        // drag of 100 units at speed 1 gives 100 * 60 / 700, about 8.6 degrees; at 15 degrees it
        // gives a quarter of that.
        const float k = (cam ? cam->field_of_view : 60.f) * kDragPerFov;
        sensitivityX = sensitivityY = k;

        noisedeltaX = sway_step(noisedeltaX, noiseX, std::cos(t));
        rotationXtemp += touch.delta_position.x * k * speed + noisedeltaX;
        // At normal time scale the shown heading closes a third of its gap for each moved touch: a
        // gap of 9 degrees becomes 6, then 4. Slow motion shrinks the step.
        rotationX += scale * (rotationXtemp - rotationX) / 3.f;
        rotationX = clamp_limits(rotationX, minimumX, maximumX);

        noisedeltaY = sway_step(noisedeltaY, noiseY, std::sin(t));
        rotationYtemp += (invert ? -1.f : 1.f) * touch.delta_position.y * k * speed + noisedeltaY;
        rotationY += scale * (rotationYtemp - rotationY) / 3.f;
        rotationY = clamp_limits(rotationY, minimumY, maximumY);

        auto& tr = transform();
        tr.set_rotation(engine::slerp(tr.rotation(), engine::euler(-rotationY, rotationX, 0.f), 9.f * dt));
    }
    // The goals are held to the limits as well as the shown angles. Otherwise a drag past the edge
    // would pile up and have to be undone before the view came back.
    rotationXtemp = clamp_limits(rotationXtemp, x_min_limit, x_max_limit);
    rotationYtemp = clamp_limits(rotationYtemp, y_min_limit, y_max_limit);
}

VARNOK_REGISTER(MouseLook) {
    reg.field("axes", &MouseLook::axes)
        .field("minimumX", &MouseLook::minimumX)
        .field("maximumX", &MouseLook::maximumX)
        .field("minimumY", &MouseLook::minimumY)
        .field("maximumY", &MouseLook::maximumY)
        .field("noiseX", &MouseLook::noiseX)
        .field("noiseY", &MouseLook::noiseY);
}

}  // namespace game
