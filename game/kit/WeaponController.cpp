/*
 * Lets the player aim, fire and switch between two weapons. start finds the buttons and the HUD,
 * and update reads touch and keys while the HUD allows firing. CurrentWeapon ties it together: it
 * indexes the models, the launchers and the button pictures, so those lists must keep the same
 * order. Firing is passed on to the launcher component of the selected entry.
 */
#include "game/kit/WeaponController.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/kit/WeaponLauncher.h"
#include "game/session/in_game_gui.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kControllerAimRange = 1500.f;
constexpr int kWeapons = 2;
}  // namespace

void WeaponController::start() {
    fire_btn = engine::world().find("fire_btn");
    change_weapon = engine::world().find("change_weapon");
    CurrentWeapon = 1;
    show_current();
    play_anim = false;
    gui_script = tagged_component<InGameGUI>(tags::ingamegui);
    if (gui_script) gui_script->should_show_crosshair = true;
    delay_in_start = true;
    auto& input = engine::Input::instance();
    // The screen centre is measured once here; the aim ray in update uses these stored values.
    screen_width_mid = static_cast<float>(input.screen_width() / 2);
    screen_height_mid = static_cast<float>(input.screen_height() / 2);
    raycasting_screen_vector = {screen_width_mid, screen_height_mid, 0.f};
}

void WeaponController::show_current() {
    // Sets each model on or off, so exactly the one matching CurrentWeapon shows; an empty slot is
    // passed over.
    for (int i = 0; i < static_cast<int>(weapon_models.size()); ++i)
        if (auto& m = weapon_models[static_cast<std::size_t>(i)]) m->set_active(i == CurrentWeapon);
}

void WeaponController::update() {
    // The fire permission lives on the HUD: without it nothing fires.
    if (!gui_script || gui_script->Mode != PlayMode::playing || !gui_script->can_fire) return;
    // Aiming is tested for weapon 1 alone, the one with the crosshair. No camera, or nothing hit
    // within 1500 units, counts as not on an enemy.
    if (CurrentWeapon == 1) {
        bool on_enemy = false;
        if (auto* cam = engine::Camera::main()) {
            const auto ray = cam->screen_point_to_ray({screen_width_mid, screen_height_mid});
            if (auto hit = engine::physics::raycast(ray.origin, ray.direction, kControllerAimRange))
                on_enemy = hit->game_object->compare_tag(tags::Enemy) || hit->game_object->compare_tag(tags::enemy_soldier);
        }
        gui_script->red_cross_hair = on_enemy;
    }
    auto& input = engine::Input::instance();
    // play_anim holds back the touch button but not the keys below.
    if (input.touch_count() > 0 && !play_anim && fire_btn) {
        const auto layout = engine::ui_layout_of(*fire_btn);
        // Each finger inside the button asks for a shot, so two fingers there make two requests in
        // one frame.
        for (auto& touch : input.touches())
            if (layout.contains(touch.position)) LaunchWeapon();
    }
    // The fire key asks for a shot on each frame it is held, while the switch key acts once per
    // press.
    if (input.get_key("f")) LaunchWeapon();
    if (input.get_key_down("g")) {
        if (CurrentWeapon < static_cast<int>(weapon_models.size()) && weapon_models[static_cast<std::size_t>(CurrentWeapon)])
            weapon_models[static_cast<std::size_t>(CurrentWeapon)]->set_active(false);
        // With two weapons the selection goes 1, 0, 1. The model, button picture and crosshair
        // below follow the new value, so this must come before them.
        CurrentWeapon = CurrentWeapon + 1 >= kWeapons ? 0 : CurrentWeapon + 1;
        show_current();
        if (CurrentWeapon < static_cast<int>(change_btn_texs.size()) && change_weapon) {
            if (auto* picture = change_weapon->get_component<engine::Image>())
                picture->sprite = change_btn_texs[static_cast<std::size_t>(CurrentWeapon)];
        }
        gui_script->should_show_crosshair = CurrentWeapon == 1;
    }
}

void WeaponController::LaunchWeapon() {
    // A weapon without an entry, with an empty one or without a launcher fires nothing.
    if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) return;
    auto& entry = WeaponLists[static_cast<std::size_t>(CurrentWeapon)];
    if (!entry) return;
    if (auto* launcher = entry->get_component<WeaponLauncher>()) launcher->Shoot();
}

// The index stays selected after the shot, so later calls of LaunchWeapon use it too.
void WeaponController::LaunchWeaponAt(int index) {
    CurrentWeapon = index;
    LaunchWeapon();
}

VARNOK_REGISTER(WeaponController) {
    reg.field("weapon_models", &WeaponController::weapon_models)
        .field("WeaponLists", &WeaponController::WeaponLists)
        .field("change_btn_texs", &WeaponController::change_btn_texs)
        .field("play_anim", &WeaponController::play_anim)
        .handler("LaunchWeapon", &WeaponController::LaunchWeapon)
        .handler("LaunchWeaponAt", &WeaponController::LaunchWeaponAt)
        .handler("finish_delay", &WeaponController::finish_delay);
}

}  // namespace game
