#pragma once
// Second movement kind: patrols wandering points with idle pauses; a hit or an
// alert plays a reaction, then control passes to its attacking component.
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/infantry/named_state_wait.h"
#include "game/enemies/positions/second_kind_soldier.h"

namespace game {

class enemy_movement2 : public SecondKindSoldier {
public:
    engine::Ref<engine::Animator> anim_controller;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<position_distributor> normal_pos_distributor;
    engine::Ref<engine::GameObject> target_transform;
    bool is_normal_moving = false;
    named_state_wait states;  // "idle_state", "hit_state", "first_reaction_state", "hit_state_2"
    bool is_chukanna = false;
    bool is_hitted = false;
    int counter = 0;
    bool golden_bullet_start = false;

    void awake() override;
    void start() override;
    void update() override;

    void start_action();
    void hit_play_2();
    void stop_movement();
    void release_position();
    void next_pos_is(engine::Ref<engine::GameObject> next_position, int next_point_index) override;
    void request_for_next_pos();
    void move_to_next_pos();
    void play_idle_anim();
    void check_end_state();
    void start_movement();

private:
    void play_reaction();
    void hand_over();
    bool idle() const;
    void stop_agent();
};

}  // namespace game
