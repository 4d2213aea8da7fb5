#pragma once
// A vehicle's mounted weapon: once switched on it fires on a timer, drawing at
// random between bullet mode and, when it has one, rocket mode.
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class InGameGUI;

class enemy_weapon_controller : public engine::Component {
public:
    static constexpr float kRocketFireRate = 3.f;
    static constexpr int kBulletsPerDraw = 50;

    float fire_rate = 0.04f;
    float min_distance = 0.f;
    engine::TemplateRef bullet_prefab;
    engine::TemplateRef rocket_prefab;
    std::vector<engine::Ref<engine::GameObject>> bullet_pos;
    bool has_rocket = false;

    engine::Ref<engine::GameObject> player;
    engine::vec3 player_pos{0.f};
    bool can_fire = false;
    float next_fire_time = 0.f;
    float simple_fire_rate = 0.f;
    float rocket_fire_rate = kRocketFireRate;
    bool fire_rocket_on = false;
    int number_of_fire = 0;
    int counter = 0;
    engine::Ref<InGameGUI> gui_script;

    void start() override;
    void update() override;

    void start_firing();
    void shoot();
    void can_fire_change(int max);

private:
    void draw_mode();
    engine::GameObject* spawn_at_muzzle(const engine::TemplateRef& prefab);
};

}  // namespace game
