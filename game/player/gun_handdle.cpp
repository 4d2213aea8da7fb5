/*
 * Holds the player's weapons and brings out one at a time. start() gives each gun the shared
 * camera and selects the chosen rifle. SwitchGun(int) is where GunIndex and CurrentGun change, and
 * the other requests go to CurrentGun. temp keeps the rifle last chosen, which lets the toggle
 * tell whether that rifle or slot 0 is out.
 */
#include "game/player/gun_handdle.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/player/fps_controller.h"
#include "game/player/gun.h"
#include "game/shared/game_data.h"
#include "game/shared/names.h"

namespace game {

int GunHanddle::chosen_weapon() {
    auto* data = game_data::Instance();
    // Slot 0 is the second weapon family; the chosen rifle is one of the others.
    return data ? data->chosen_weapon_of(static_cast<int>(Guns.size()) - 1) : 1;
}

void GunHanddle::start() {
    if (Guns.empty()) {
        for (auto* g : game_object().get_components_in_children<Gun>()) Guns.emplace_back(g);
    }
    for (auto& g : Guns) {
        if (!g || !FPScamera) continue;
        g->NormalCamera = FPScamera;
        // Must be set before SwitchGun() runs: SetActive() writes fovTemp back to the camera, and
        // the default of 60 would replace the camera's own value.
        g->fovTemp = FPScamera->field_of_view;
    }
    temp = chosen_weapon();
    SwitchGun(temp);
}

void GunHanddle::Shoot() {
    if (!CurrentGun) return;
    // A slot whose gun is switched off holds another weapon family: the press goes
    // to it, and only to it.
    if (CurrentGun->enabled()) {
        CurrentGun->Shoot();
    } else {
        CurrentGun->game_object().send_message(msg::LaunchWeapon, {}, false);
    }
}

void GunHanddle::Zoom() {
    if (CurrentGun && CurrentGun->enabled()) CurrentGun->Zoom();
}

void GunHanddle::Reload() {
    if (CurrentGun && CurrentGun->gunState == Gun::Ready) CurrentGun->gunState = Gun::ReloadStart;
}

void GunHanddle::HoldBreath(int noiseMult) {
    if (CurrentGun && CurrentGun->FPSmotor) CurrentGun->FPSmotor->Holdbreath(static_cast<float>(noiseMult));
}

void GunHanddle::SwitchGun() {
    // With rifle 3 chosen, a press goes from 3 to 0; the next one reads the choice again, so a
    // rifle picked in the meantime comes up.
    if (temp == GunIndex) {
        SwitchGun(0);
    } else {
        temp = chosen_weapon();
        SwitchGun(temp);
    }
}

void GunHanddle::SwitchGun(int index) {
    if (!FPScamera || !FPScamera->is_active_and_enabled()) return;
    // The guns are put away before one comes out, so the launcher has restored the cartridge
    // display by the time a rifle refreshes it.
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    if (Guns.empty() || index < 0 || index >= static_cast<int>(Guns.size()) || !Guns[static_cast<std::size_t>(index)])
        return;
    GunIndex = index;
    CurrentGun = Guns[static_cast<std::size_t>(index)];
    CurrentGun->SetActive(true);
    if (auto* hud = engine::find_with_tag(tags::ingamegui)) hud->send_message(msg::set_weapon_number, GunIndex);
    engine::world().emit_with("weapon_switch", [&]() -> nlohmann::json {
        return {{"index", GunIndex}, {"weapon", CurrentGun->name()}};
    });
}

void GunHanddle::hide_gun() {
    Gun::Zooming = false;
    // Active and CurrentGun stay as they are; SwitchGun(int) with the same index shows the gun
    // again.
    if (CurrentGun) CurrentGun->game_object().set_active(false);
}

VARNOK_REGISTER(GunHanddle) {
    reg.field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .handler("Shoot", &GunHanddle::Shoot)
        .handler("Zoom", &GunHanddle::Zoom)
        .handler("Reload", &GunHanddle::Reload)
        .handler("HoldBreath", &GunHanddle::HoldBreath)
        .handler("SwitchGun", static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun))
        .handler("hide_gun", &GunHanddle::hide_gun);
}

}  // namespace game
