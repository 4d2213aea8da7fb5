/*
 * Declares a soldier component that holds its clip names, scene and prefab references, health and
 * death flags as public state. The engine drives it through the overridden callbacks, while other
 * code can reach it through public methods for its position id, damage and explosions. The private
 * steps separate taking damage, dying with a chosen clip and fade, and the actions around a death.
 */
#pragma once
// The clip soldier: plays named clips, arrives (a paratrooper descends), then
// stands and fires one shot each time its shooting clip starts over; it also
// takes its own damage.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Rigidbody;
}

namespace game {

class InGameGUI;

class enemy_controller : public engine::Component {
public:
    // Clip numbers are plain ints, the form that clip() and die() take; clip() turns one into a
    // name.
    static constexpr int kDeathClip = 4;
    static constexpr int kShootingClip = 5;
    static constexpr int kBlastDeathClip = 6;
    static constexpr int kEntryClip = 7;
    static constexpr float kRemoveAfter = 4.f;
    static constexpr float kBlastRadius = 15.f;

    std::vector<std::string> animations;
    engine::Ref<engine::Animation> anim;
    engine::TemplateRef bullet_prefab;
    engine::Ref<engine::GameObject> bullet_fire_pos;
    engine::TemplateRef blood_prefab;
    engine::Ref<engine::GameObject> blood_ins_pos;
    engine::TemplateRef air_strike_explosion;
    engine::Ref<engine::GameObject> arrow_ptr;
    engine::Ref<engine::GameObject> health_dis_contrl;
    bool is_paratrooper = false;
    engine::Ref<engine::GameObject> parachute_obj;

    engine::Ref<engine::GameObject> cam_transform;
    // Starts at -1, which no zero-based id can equal.
    int my_pos_id = -1;
    int health_value = 100;
    bool is_running = true;
    bool is_dead = false;
    bool is_soldier_dead = false;
    std::string current_animation;
    engine::vec3 target_point{0.f};
    engine::vec3 player_pos{0.f};
    int counter = 0;
    int bullet_count = 0;
    engine::Ref<InGameGUI> gui_script;
    engine::Ref<engine::Rigidbody> gameobject_rigid;

    void awake() override;
    void start() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;

    engine::Routine start_shooting_paraTrooper();
    void start_shooting();
    void my_spawn_id(int id);
    // Takes a float while health_value and take() work in ints, so a fraction such as the half in
    // 12.5 cannot be kept in the health.
    void damage_is(float amount);
    void damage();
    void die_with_air_strike();
    void explode(engine::vec3 point);

private:
    const std::string& clip(int i) const;
    void take(int amount);
    void die(int clip_index, float fade);
    void death_actions();
    void drop();
};

}  // namespace game
