/*
 * Drives a soldier through a cycle of running, firing a burst and crouching. A position request
 * leads through next_pos_is() to move_to_next_pos(); update() then watches the run and calls
 * start_attack() on arrival. From there check_end_state() steps the awaited animation state: a
 * shooting state fires a round as it starts and is counted as it ends, and the end of the crouch
 * makes the next request. `is_running` separates the run from the attack, and `states` holds the
 * animation state being waited for.
 */
#include "game/enemies/infantry/enemy_attacking_1.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/enemies/fire/infantry_shot.h"
#include "game/enemies/infantry/soldier_parts.h"
#include "game/enemies/positions/position_distributor.h"
#include "game/session/in_game_gui.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/play_state.h"

namespace game {

namespace {
constexpr int kAttackCheckEvery = 5;
constexpr float kAttackArrivedWithin = 0.5f;
constexpr float kHitRecovery = 0.2f;
constexpr int kBurstMin = 5;
constexpr int kBurstMax = 15;
}  // namespace

void enemy_attacking_1::awake() {
    if (!anim_controller) anim_controller = game_object().get_component_in_children<engine::Animator>(true);
    // Fetched here and not in start(), whose position request may already send the agent off.
    agent = get_component<engine::NavMeshAgent>();
}

void enemy_attacking_1::start() {
    pos_distributor = tagged_component<position_distributor>(tags::dest_wand);
    request_for_next_attacking_pos();
    player_transform = engine::find_with_tag(tags::Player);
    if (auto* cam = engine::Camera::main()) cam_transform = cam->game_object().ref();
    gui_script = tagged_component<InGameGUI>(tags::ingamegui);
    sound_player = engine::find_with_tag(tags::interactive_sound);
}

// Has to arrive before start(), which makes its first request with `my_id`.
void enemy_attacking_1::my_spawn_id(int id) { my_id = id; }

void enemy_attacking_1::request_for_next_attacking_pos() {
    // The same number is asked for on every request, and release_position() later gives back this
    // number.
    mover_pos_number = my_id;
    if (pos_distributor) pos_distributor->get_fixed(*this, mover_pos_number);
}

void enemy_attacking_1::next_pos_is(engine::Ref<engine::GameObject> next_position, int) {
    target_transform = next_position;
    move_to_next_pos();
}

void enemy_attacking_1::move_to_next_pos() {
    if (!target_transform) return;
    send_agent(agent.get(), target_transform->transform().position());
    is_running = true;
    if (anim_controller) {
        anim_controller->set_bool("running", true);
        anim_controller->set_float("rand_running", 0.f);
    }
    if (agent) agent->speed = engine::random::range(3.5f, 4.5f);
    // Begins progress tracking for the new run, which update() ticks and asks whether the soldier
    // has stalled.
    run.start(agent.get());
}

void enemy_attacking_1::face_player() {
    if (!player_transform) return;
    const engine::vec3 at = player_transform->transform().position();
    face_horizontally(transform(), at);
    // The visible model can be a separate object and is then turned as well; when it is this
    // object, it has been turned already.
    if (animtor_obj && animtor_obj.get() != &game_object()) face_horizontally(animtor_obj->transform(), at);
}

void enemy_attacking_1::update() {
    if (play::golden_bullet_active) return;
    // First update after the golden bullet has ended: sets the agent going again after
    // stop_movement() halted it.
    if (golden_bullet_start) {
        golden_bullet_start = false;
        if (agent) agent->set_stopped(false);
    }
    if (gui_script && gui_script->Mode != PlayMode::playing) return;
    if (is_running) run.tick(agent.get(), engine::time().delta_time);
    // `counter` advances only during a run, so arrival is tested on every fifth running frame,
    // about 12 times a second at 60 frames per second.
    if (is_running && ++counter >= kAttackCheckEvery) {
        counter = 0;
        const bool at_point =
            target_transform && within(transform(), target_transform->transform().position(), kAttackArrivedWithin);
        // The agent ends its path where the walkable ground lets it: beside an
        // obstacle that may be short of the point, where waiting would be for good;
        // or it is held short of the point by a soldier standing there.
        const bool path_done = agent && !agent->has_path() && !agent->is_stopped();
        // A stopped agent does not count as `path_done`, so a halt after a hit is not by itself
        // taken for the end of the path.
        if (at_point || path_done || run.stalled(agent.get())) {
            // Drops what is left of the path, or the agent would go on walking during the attack.
            if (agent) agent->reset_path();
            is_running = false;
            start_attack();
        }
    }
    check_end_state();
}

void enemy_attacking_1::start_attack() {
    if (sound_player) sound_player->send_message(msg::play_take_cover, {}, false);
    is_running = false;
    // Draws 5 to 14. check_end_state() moves on when the count exceeds this, so a limit of 5 gives
    // 6 shots and the burst is 6 to 15 shots long.
    max_shooting_allowed = engine::random::range(kBurstMin, kBurstMax);
    if (anim_controller) {
        anim_controller->set_bool("hide", true);
        anim_controller->set_bool("attack", true);
        anim_controller->set_bool("shoot", true);
    }
    states.wait_for("shooting_state");
    face_player();
}

void enemy_attacking_1::fire() {
    face_player();
    if (play::golden_bullet_active) return;
    const engine::vec3 player = player_transform ? player_transform->transform().position() : engine::vec3(0.f);
    const engine::vec3 camera = cam_transform ? cam_transform->transform().position() : player;
    infantry_shot(bullet_prefab, bullet_fire_pos.get(), camera, bullet_count, player);
}

// Acts on changes of the awaited state, not on its duration. Each ending that continues the cycle
// must name the next state to wait for, or the soldier stays as he is.
void enemy_attacking_1::check_end_state() {
    const auto seen = states.step(anim_controller.get());
    if (seen == named_state_wait::Seen::started) {
        if (states.current_state_name == "shooting_state") fire();
        return;
    }
    if (seen != named_state_wait::Seen::ended) return;
    const std::string ended = states.current_state_name;
    if (ended == "shooting_state") {
        // The attack sound goes with the first shot of a burst; the flag is set again once the
        // crouch has ended.
        if (play_attack) {
            if (sound_player) sound_player->send_message(msg::play_attack, {}, false);
            play_attack = false;
        }
        shoot_counter += 1;
        if (shoot_counter > max_shooting_allowed) {
            shoot_counter = 0;
            if (anim_controller) {
                anim_controller->set_bool("shoot", false);
                anim_controller->set_bool("hide", false);
                anim_controller->set_bool("attack", false);
            }
            states.wait_for("crouch_state");
        } else {
            // Waiting for the same state again makes its next run count as a new start, which
            // fires the next round.
            states.wait_for("shooting_state");
        }
    } else if (ended == "crouch_state") {
        play_attack = true;
        // The request sets off a new run even though the point is the same; the arrival check then
        // starts the next burst.
        request_for_next_attacking_pos();
    } else if (ended == "hit_state") {
        if (agent) agent->set_stopped(false);
        if (anim_controller) anim_controller->set_bool("being_hit", false);
    }
}

// A hit on a standing soldier just shows the flag for 0.2 s and leaves the awaited state alone, so
// the burst continues. A running soldier is halted until the end of `hit_state` is seen in
// check_end_state(), which lets the agent go on.
void enemy_attacking_1::play_hit_2() {
    if (!anim_controller) return;
    anim_controller->set_bool("being_hit", true);
    if (!is_running) {
        // Called by name, so it has to match the handler registered below.
        invoke("make_hit_false", kHitRecovery);
        return;
    }
    if (agent) agent->set_stopped(true);
    states.wait_for("hit_state");
}

void enemy_attacking_1::make_hit_false() {
    if (anim_controller) anim_controller->set_bool("being_hit", false);
}

void enemy_attacking_1::stop_movement() {
    if (agent) {
        // Cleared as well as stopped, so no leftover speed carries the soldier on.
        agent->set_velocity(engine::vec3(0.f));
        agent->set_stopped(true);
    }
    golden_bullet_start = true;
}

void enemy_attacking_1::release_position() {
    if (pos_distributor) pos_distributor->release_attacking_pos(mover_pos_number);
}

void enemy_attacking_1::start_movement() {
    if (agent) agent->set_stopped(false);
}

VARNOK_REGISTER(enemy_attacking_1) {
    reg.field("animtor_obj", &enemy_attacking_1::animtor_obj)
        .field("anim_controller", &enemy_attacking_1::anim_controller)
        .field("bullet_prefab", &enemy_attacking_1::bullet_prefab)
        .field("bullet_fire_pos", &enemy_attacking_1::bullet_fire_pos)
        .handler("my_spawn_id", &enemy_attacking_1::my_spawn_id)
        .handler("request_for_next_attacking_pos", &enemy_attacking_1::request_for_next_attacking_pos)
        .handler("move_to_next_pos", &enemy_attacking_1::move_to_next_pos)
        .handler("start_attack", &enemy_attacking_1::start_attack)
        .handler("check_end_state", &enemy_attacking_1::check_end_state)
        .handler("make_hit_false", &enemy_attacking_1::make_hit_false)
        .handler("start_movement", &enemy_attacking_1::start_movement);
}

}  // namespace game
