/*
 * Walks a soldier between wandering points with an idle pause at each, until a hit or an alert
 * ends the patrol. Animations are sequenced by one named_state_wait: a method sets animator values
 * and names the state to wait for, and check_end_state picks the next step when that state ends.
 * Each path out of the patrol finishes in hand_over, which disables this component and enables
 * enemy_attacking_1. The mover_speed value doubles as state, since idle() reads it back to tell a
 * pausing soldier from a walking one.
 */
#include "game/enemies/infantry/enemy_movement2.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/enemies/damage/enemy_damage.h"
#include "game/enemies/infantry/enemy_attacking_1.h"
#include "game/enemies/infantry/soldier_parts.h"
#include "game/enemies/positions/position_distributor.h"
#include "game/shared/names.h"
#include "game/shared/play_state.h"

namespace game {

namespace {
constexpr int kMove2CheckEvery = 5;
constexpr float kMove2ArrivedWithin = 0.2f;
constexpr float kIdleSpeed = 0.1f;
constexpr float kMovingSpeed = 0.2f;
// Lies between the two speeds, so 0.1 reads as idle and 0.2 does not; changing either speed must
// keep it between them.
constexpr float kIdleBelow = 0.11f;
}  // namespace

// Wave soldiers are alerted before their first frame, so the parts are found at once.
void enemy_movement2::awake() {
    if (!anim_controller) anim_controller = game_object().get_component_in_children<engine::Animator>(true);
    agent = get_component<engine::NavMeshAgent>();
}

void enemy_movement2::start() {
    normal_pos_distributor = tagged_component<position_distributor>(tags::dest_wand);
    // The random delay of 0.01 to 0.3 seconds spreads out the first requests of soldiers that
    // start together.
    invoke("request_for_next_pos", engine::random::range(0.01f, 0.3f));
}

void enemy_movement2::request_for_next_pos() {
    if (normal_pos_distributor) normal_pos_distributor->get_random_pos_2(*this, mover_pos_number);
}

void enemy_movement2::next_pos_is(engine::Ref<engine::GameObject> next_position, int next_point_index) {
    // If the claim fails, the old target and path stay as they were.
    if (!normal_pos_distributor || !claim_wandering_point(*normal_pos_distributor, next_point_index)) return;
    target_transform = next_position;
    move_to_next_pos();
}

void enemy_movement2::move_to_next_pos() {
    if (!target_transform || !agent) return;
    send_agent(agent.get(), target_transform->transform().position());
    agent->speed = engine::random::range(1.1f, 1.9f);
    if (anim_controller) anim_controller->set_float("mover_speed", kMovingSpeed);
    // Turns on the arrival check in update and makes a hit or an alert take the walking branch.
    is_normal_moving = true;
}

bool enemy_movement2::idle() const {
    return anim_controller && anim_controller->get_float("mover_speed") < kIdleBelow;
}

void enemy_movement2::stop_agent() {
    // Keeps the path, unlike halt_agent, so clearing the stop lets the agent walk on.
    if (agent && agent->has_path()) agent->set_stopped(true);
}

void enemy_movement2::update() {
    // Everything here freezes during the golden bullet, including the animation waits.
    if (play::golden_bullet_active) return;
    // A dead soldier's parts fall as a ragdoll; nothing walks it on.
    if (auto* damage = get_component<enemy_damage>(); damage && damage->is_dead) {
        stop_agent();
        return;
    }
    // Undoes stop_movement on the first update after the golden bullet is over. It comes after the
    // death check, so a dead soldier is not set walking again.
    if (golden_bullet_start) {
        golden_bullet_start = false;
        if (agent) agent->set_stopped(false);
    }
    if (is_normal_moving && ++counter >= kMove2CheckEvery) {
        counter = 0;
        if (target_transform && within(transform(), target_transform->transform().position(), kMove2ArrivedWithin)) {
            // The path goes before the pause, and clearing is_normal_moving keeps the arrival from
            // being handled twice.
            if (agent) agent->reset_path();
            is_normal_moving = false;
            play_idle_anim();
        }
    }
    check_end_state();
}

void enemy_movement2::play_idle_anim() {
    if (anim_controller) {
        anim_controller->set_float("rand_idle", static_cast<float>(engine::random::range(0, 3)));
        anim_controller->set_float("mover_speed", kIdleSpeed);
    }
    states.wait_for("idle_state");
}

void enemy_movement2::check_end_state() {
    // The start of a state is ignored; only the single update that sees it end goes further.
    if (states.step(anim_controller.get()) != named_state_wait::Seen::ended) return;
    const std::string ended = states.current_state_name;
    // Closes the patrol loop: the end of the pause asks for a point, and next_pos_is starts the
    // walk.
    if (ended == "idle_state") {
        if (anim_controller) anim_controller->set_float("mover_speed", kMovingSpeed);
        request_for_next_pos();
    } else if (ended == "hit_state") {
        if (anim_controller) anim_controller->set_bool("being_hit", false);
        // The flag is already set if a reaction was started earlier, so the reaction is not played
        // twice.
        if (!is_chukanna) play_reaction();
    } else if (ended == "first_reaction_state") {
        if (anim_controller) anim_controller->set_bool("being_react", false);
        hand_over();
    } else if (ended == "hit_state_2") {
        // This hit came during a pause and leads straight to the attack, without the reaction that
        // follows a hit taken while walking.
        if (anim_controller) {
            anim_controller->set_float("mover_speed", kMovingSpeed);
            anim_controller->set_bool("being_hit", false);
        }
        hand_over();
    }
}

void enemy_movement2::play_reaction() {
    is_chukanna = true;
    if (anim_controller) {
        anim_controller->set_bool("being_react", true);
        anim_controller->set_float("rand_reaction", engine::random::range(0, 3) == 1 ? 1.f : 0.f);
    }
    states.wait_for("first_reaction_state");
}

void enemy_movement2::hand_over() {
    // Disabling comes first, so the patrol no longer steers the soldier once the attack component
    // is on.
    set_enabled(false);
    if (auto* attack = get_component<enemy_attacking_1>()) attack->set_enabled(true);
}

void enemy_movement2::hit_play_2() {
    // Recorded even when neither branch applies; from then on start_action does nothing, so an
    // alert cannot cut into the hit sequence.
    is_hitted = true;
    if (is_normal_moving) {
        stop_agent();
        is_normal_moving = false;
        if (anim_controller) anim_controller->set_bool("being_hit", true);
        states.wait_for("hit_state");
    } else if (idle()) {
        // The idle_state wait is replaced here, so the end of the pause no longer requests a new
        // point.
        if (anim_controller) anim_controller->set_bool("being_hit", true);
        states.wait_for("hit_state_2");
    }
}

// Alerts a soldier that has not been hit. A walking one stops and reacts first, handing over when
// the reaction ends, while a pausing one hands over at once.
void enemy_movement2::start_action() {
    if (is_hitted) return;
    if (is_normal_moving) {
        stop_agent();
        if (!is_chukanna) play_reaction();
    } else if (idle()) {
        if (anim_controller) {
            // Raises the speed to 0.2, after which idle() is false and a second alert does not
            // take this branch again.
            anim_controller->set_float("mover_speed", kMovingSpeed);
            anim_controller->set_bool("running", true);
            anim_controller->set_bool("being_hit", false);
        }
        hand_over();
    }
}

void enemy_movement2::stop_movement() {
    if (agent) agent->set_stopped(true);
    golden_bullet_start = true;
}

void enemy_movement2::release_position() {
    if (normal_pos_distributor) normal_pos_distributor->release_wand_pos(mover_pos_number);
}

void enemy_movement2::start_movement() {
    if (agent) agent->set_stopped(false);
}

// Handler names are strings, and start's delayed call uses one of them, so renaming
// request_for_next_pos means changing both places.
VARNOK_REGISTER(enemy_movement2) {
    reg.field("anim_controller", &enemy_movement2::anim_controller)
        .handler("request_for_next_pos", &enemy_movement2::request_for_next_pos)
        .handler("move_to_next_pos", &enemy_movement2::move_to_next_pos)
        .handler("play_idle_anim", &enemy_movement2::play_idle_anim)
        .handler("check_end_state", &enemy_movement2::check_end_state)
        .handler("start_movement", &enemy_movement2::start_movement);
}

}  // namespace game
