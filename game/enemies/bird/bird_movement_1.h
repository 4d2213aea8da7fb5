#pragma once
// A bird of prey: circles between the level's bird points until alerted, then
// dives at the player's camera; close up the effect controller freezes the view
// and the bird lunges and kills the player.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Animation;
}

namespace game {

class bird_movement_1 : public engine::Component {
public:
    std::vector<std::string> animations;  // 1 flying, 2 diving, 3 lunging, 4 after the kill
    engine::Ref<engine::Animation> anim;
    float speed = 4.f;
    float chasing_speed = 4.f;
    float damping = 0.9f;
    float kill_duration = 0.5f;
    std::vector<engine::vec3> way_points;
    engine::Ref<engine::GameObject> player;
    int current_pt = -1;
    engine::vec3 current_target{0.f};
    engine::vec3 final_target{0.f};
    engine::vec3 start_killing_pos{0.f};
    int animation_number = 0;
    bool is_moving = false;
    bool attack_mode = false;
    bool is_effect_called = false;
    bool kill_the_player = false;
    bool player_killed = false;
    int frame_counter = 0;
    float killing_progress = 0.f;

    void start() override;
    void update() override;

    void start_shooting();
    void start_killing_player();
    // A shot that strikes the bird before its kill sequence has begun brings it down.
    void damage_is(float amount);
    bool shot_down = false;

private:
    void choose_next_point();
    void fly(float dt);
    void dive(float dt);
    void keep_clip();
    void lunge(float dt);
    void fall(float dt);
    float fall_speed_ = 0.f;
    const std::string* clip(int number) const;
};

}  // namespace game
