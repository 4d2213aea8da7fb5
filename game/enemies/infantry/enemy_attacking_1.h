/*
 * Declares the soldier's attack component, whose public calls let other components assign its
 * point, interrupt it with a hit or halt it. The working state of the run and the burst is kept
 * here between frames, while the position distributor, the GUI and the scene objects are held by
 * reference.
 */
#pragma once
// The second kind's attack: runs to the attack point of its spawn point and
// fires bursts from there, taking cover between them.
#include "engine/anim/animator.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/infantry/named_state_wait.h"
#include "game/enemies/infantry/soldier_parts.h"
#include "game/enemies/positions/attacking_soldier.h"

namespace game {

class position_distributor;
class InGameGUI;

class enemy_attacking_1 : public AttackingSoldier {
public:
    engine::Ref<engine::GameObject> animtor_obj;
    engine::Ref<engine::Animator> anim_controller;
    engine::TemplateRef bullet_prefab;
    engine::Ref<engine::GameObject> bullet_fire_pos;

    engine::Ref<engine::GameObject> cam_transform;
    int bullet_count = 0;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<position_distributor> pos_distributor;
    engine::Ref<engine::GameObject> target_transform;
    named_state_wait states;  // "shooting_state", "crouch_state", "hit_state"
    // Running frames since the last arrival check.
    int counter = 0;
    bool is_running = false;
    // Shooting states finished in this burst; set back to 0 when the burst ends.
    int shoot_counter = 0;
    // Drawn anew by start_attack(), so the 5 here serves only until the first attack.
    int max_shooting_allowed = 5;
    engine::Ref<engine::GameObject> player_transform;
    // Set by stop_movement(); update() clears it and frees the agent once the golden bullet is
    // over.
    bool golden_bullet_start = false;
    engine::Ref<engine::GameObject> sound_player;
    engine::Ref<InGameGUI> gui_script;
    // True while the next finished shot is the first of a burst and should bring the attack sound.
    bool play_attack = true;
    RunProgress run;

    void awake() override;
    void start() override;
    void update() override;

    void play_hit_2();
    void stop_movement();
    void release_position();
    void my_spawn_id(int id);
    // Takes the assigned point and sets off at once; the index is not used.
    void next_pos_is(engine::Ref<engine::GameObject> next_position, int next_point_index) override;
    void request_for_next_attacking_pos();
    void move_to_next_pos();
    void start_attack();
    void check_end_state();
    void make_hit_false();
    void start_movement();

private:
    void face_player();
    void fire();
};

}  // namespace game
