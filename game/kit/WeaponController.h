#pragma once
// Switches between two weapon models and fires the current launcher while a
// touch rests on the fire button or the F key is held; G switches.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace game {

class InGameGUI;

class WeaponController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> weapon_models;
    std::vector<engine::Ref<engine::GameObject>> WeaponLists;
    std::vector<std::string> change_btn_texs;
    bool play_anim = false;

    int CurrentWeapon = 0;
    engine::Ref<engine::GameObject> fire_btn;
    engine::Ref<engine::GameObject> change_weapon;
    engine::Ref<InGameGUI> gui_script;
    bool delay_in_start = false;
    float screen_width_mid = 0.f, screen_height_mid = 0.f;
    engine::vec3 raycasting_screen_vector{0.f};

    void start() override;
    void update() override;

    void LaunchWeapon();
    void LaunchWeaponAt(int index);
    void finish_delay() { delay_in_start = false; }

private:
    void show_current();
};

}  // namespace game
