#pragma once
// First movement kind: patrols wandering points with look-around pauses; once
// alerted it runs between firing points, crouching behind blockers or stepping
// out from pillars to fire.
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/infantry/soldier_parts.h"
#include "game/enemies/positions/first_kind_soldier.h"

namespace game {

class enemy_damage;
class position_distributor;
class dest_positions;
class target_properties;

class enemy_movement1 : public FirstKindSoldier {
public:
    static constexpr int kPopUpsBeforeMove = 15;
    static constexpr float kMoveOnSpeed = 4.f;

    engine::Ref<engine::Animator> anim;
    // The agent's speed on the run to cover after the first alert (the patrol keeps
    // the agent's own); 0 keeps the agent's speed. Later runs go at kMoveOnSpeed.
    float run_speed = 0.f;
    engine::Ref<engine::NavMeshAgent> navmesh;
    engine::Ref<enemy_damage> en_dam;
    engine::Ref<position_distributor> pos_dest;
    engine::Ref<dest_positions> dest_positions_script;
    engine::Ref<engine::GameObject> player_look_pos;
    engine::Ref<engine::GameObject> target_transform;
    engine::vec3 target_point_wand{0.f};
    engine::Ref<engine::GameObject> target_transform_for_firing;
    engine::vec3 target_point_firing{0.f};
    int counter = 0;
    int counter_firing_mode = 0;
    int counter_pillar = 0;
    int altering_look_here_there = 0;
    bool seeing_around = false;
    bool firing_mode_activated = false;
    bool stop_next_pos = false;
    bool is_firing_mode_already_on = true;
    bool crouching = false;
    int fifteen_times = 0;
    int fifteen_times_pillar = 0;
    bool pillar_bool = false;
    engine::Ref<target_properties> target_pro_script;
    engine::Ref<engine::GameObject> rec_pos_pillar;
    bool one_time = false;
    bool pillar_check = false;
    bool firsttime_look_towards_player_bool = true;
    bool is_soldier_dead = false;
    RunProgress run;

    void awake() override;
    void start() override;
    void update() override;

    void start_firing();
    void set_next_firing_pos(engine::Ref<engine::GameObject> next_position, int next_point_index) override;
    void set_next_firing_pos_for_firing(engine::Ref<engine::GameObject> next_position, int next_point_index) override;
    void move_next_target();
    void move_firing_positions();
    void stop_nav_mesh();
    void get_destination_position_script();
    void golden_shot_stop_navmesh_agent();

private:
    void request_wandering_point();
    void request_firing_point();
    void halt();
    void face_player();
    bool state_tag(const char* tag) const;
    void check_wandering_arrival();
    void check_look_end();
    void check_firing_arrival();
    void pillar_step_out();
    void pillar_firing();
    void blocker_firing();
    void move_on();
};

}  // namespace game
