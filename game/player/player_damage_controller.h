#pragma once
// The player's health: damage taken in this level, armour, the damage overlay
// and its recovery window, death, and the level's alarm.
#include <cstdint>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Graphic;
}

namespace game {

class player_damage_controller : public engine::Component {
public:
    static constexpr float kDeathDamage = 100.f;
    static constexpr float kHeavyHit = 12.f;

    float overall_damage = 0.f;
    bool can_damage = true;
    bool is_player_dead = false;
    int level_no = 0;
    float healed_time = 1.2f;
    float r = 1.f, g = 0.f, b = 0.f;
    engine::Ref<engine::GameObject> gui_obj;
    bool flag_alarmed = false;
    engine::Ref<engine::Graphic> damage_shower_texture;  // the damage flash (a tint the renderer draws)
    engine::Ref<engine::GameObject> scraths;
    engine::Ref<engine::GameObject> ingame_panel;
    engine::TemplateRef ragdol_player;

    void start() override;
    void update() override;

    void make_damage(float current_damage);
    void kill_the_player();
    void use_medic_kit();
    void alarm_enemies();

    // The recovery window of a level: 1.15 s in level 1, shrinking to 0.3 s.
    static float healed_time_for_level(int level);

private:
    void health_report();
    void hide_overlay();
    engine::Routine recover();
    engine::Routine close_range_kill();

    std::uint64_t recovery_ = 0;
};

}  // namespace game
