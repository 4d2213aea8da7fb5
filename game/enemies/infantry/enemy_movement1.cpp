/*
 * Drives a soldier through two phases that share one nav agent and one animator. On patrol it
 * walks to a wandering point, plays a look-around and asks for the next point; start_firing ends
 * that for good and requests firing points instead. Points are requested from the distributors and
 * come back through the two set_next_* overrides, which store the target and send the agent. Most
 * steps are polled from update, where animator state tags tell when a pose has really begun or
 * ended, so flags set in one frame are often acted on in a later one.
 */
#include "game/enemies/infantry/enemy_movement1.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/enemies/damage/enemy_damage.h"
#include "game/enemies/infantry/soldier_parts.h"
#include "game/enemies/positions/dest_positions.h"
#include "game/enemies/positions/position_distributor.h"
#include "game/enemies/positions/target_properties.h"
#include "game/shared/names.h"

namespace game {

namespace {
// Arrival checks run on every fifth update: the counter passes 1 to 4 without effect, and 5 resets
// it and does the work.
constexpr int kMove1CheckEvery = 5;
constexpr float kMove1ArrivedWithin = 1.f;
constexpr float kPillarSpotWithin = 2.f;
constexpr float kFiringPointDelay = 0.1f;

// The index 0 or 1 picks a matching pair, the animator flag that starts a look and the state tag
// that shows it playing, so both functions must use the same order.
const char* look_flag(int which) { return which == 0 ? "look_here_there" : "idle_look"; }
const char* look_tag(int which) { return which == 0 ? "look_here_there_tag" : "idle_look_tag"; }
}  // namespace

// An alert may come before the first frame, so the parts are found at once.
void enemy_movement1::awake() {
    if (!anim) anim = game_object().get_component_in_children<engine::Animator>(true);
    navmesh = get_component<engine::NavMeshAgent>();
    en_dam = get_component<enemy_damage>();
}

void enemy_movement1::start() {
    get_destination_position_script();
    player_look_pos = engine::find_with_tag(tags::Player);
    request_wandering_point();
}

void enemy_movement1::get_destination_position_script() {
    pos_dest = tagged_component<position_distributor>(tags::dest_wand);
    dest_positions_script = tagged_component<dest_positions>(tags::dest_pos);
}

bool enemy_movement1::state_tag(const char* tag) const { return state_has_tag(anim.get(), tag); }

void enemy_movement1::request_wandering_point() {
    // Passes the index held now; set_next_firing_pos stores the new one.
    if (pos_dest) pos_dest->get_random_position(*this, recieve_pos_wand);
}

void enemy_movement1::request_firing_point() {
    if (dest_positions_script) dest_positions_script->get_random_position_for_firing(*this, recieve_pos_firing);
}

void enemy_movement1::halt() { halt_agent(navmesh.get()); }

void enemy_movement1::face_player() {
    if (player_look_pos) face_horizontally(transform(), player_look_pos->transform().position());
}

void enemy_movement1::update() {
    // The is_soldier_dead flag makes the agent shutdown run once, and from then on update does
    // nothing else.
    if (!is_soldier_dead && en_dam && en_dam->is_dead) {
        is_soldier_dead = true;
        stop_nav_mesh();
    }
    if (is_soldier_dead) return;
    check_wandering_arrival();
    check_look_end();
    pillar_firing();
    check_firing_arrival();
    pillar_step_out();
    // The counter and the hold flag are cleared before moving on, because check_firing_arrival
    // ignores arrivals while pillar_bool is set.
    if (fifteen_times_pillar >= kPopUpsBeforeMove) {
        pillar_bool = false;
        fifteen_times_pillar = 0;
        move_on();
    }
    blocker_firing();
    if (fifteen_times >= kPopUpsBeforeMove) {
        crouching = false;
        fifteen_times = 0;
        move_on();
    }
}

void enemy_movement1::check_wandering_arrival() {
    if (++counter < kMove1CheckEvery) return;
    counter = 0;
    // The firing flag keeps this check from halting an alerted soldier that runs past its old
    // wandering point.
    if (seeing_around || firing_mode_activated || !within(transform(), target_point_wand, kMove1ArrivedWithin)) return;
    halt();
    if (!anim) return;
    anim->set_bool(look_flag(altering_look_here_there), true);
    // The animator may need some frames to enter the look state, so seeing_around waits for the
    // tag. Until then each check repeats the halt and the flag; setting it earlier would make
    // check_look_end take the look as finished already.
    if (state_tag(look_tag(altering_look_here_there))) seeing_around = true;
}

void enemy_movement1::check_look_end() {
    if (!seeing_around || state_tag(look_tag(altering_look_here_there))) return;
    seeing_around = false;
    if (anim) anim->set_bool(look_flag(altering_look_here_there), false);
    // Alternates 0, 1, 0, so the two looks take turns. The flag must be cleared before this, while
    // the index still names the look that ended.
    altering_look_here_there = 1 - altering_look_here_there;
    request_wandering_point();
}

void enemy_movement1::set_next_firing_pos(engine::Ref<engine::GameObject> next_position, int next_point_index) {
    // A wandering point that arrives after the alert is dropped, so it cannot pull the soldier off
    // its firing run.
    if (firing_mode_activated) return;
    target_transform = next_position;
    recieve_pos_wand = next_point_index;
    move_next_target();
}

void enemy_movement1::move_next_target() {
    if (stop_next_pos || !target_transform) return;
    target_point_wand = target_transform->transform().position();
    send_agent(navmesh.get(), target_point_wand);
}

void enemy_movement1::start_firing() {
    if (anim) {
        anim->set_bool("after_fire_simple_run", false);
        anim->set_bool("look_here_there", false);
        anim->set_bool("idle_look", false);
        anim->set_bool("scared_run", true);
    }
    // Raising stop_next_pos also blocks move_next_target, so a patrol move called later has no
    // effect.
    firsttime_look_towards_player_bool = firing_mode_activated = stop_next_pos = true;
    if (anim && !state_tag("hit_tag")) anim->set_bool("scared_run", true);
    // Despite its name this flag starts true and is cleared by the first alert. Repeated alerts
    // refresh the animation flags but neither reset the speed nor request another point.
    if (!is_firing_mode_already_on) return;
    is_firing_mode_already_on = false;
    if (navmesh && run_speed > 0.f) navmesh->speed = run_speed;
    request_firing_point();
}

void enemy_movement1::set_next_firing_pos_for_firing(engine::Ref<engine::GameObject> next_position,
                                                     int next_point_index) {
    target_transform_for_firing = next_position;
    recieve_pos_firing = next_point_index;
    // The string must match the handler name registered at the end of the file. The target is read
    // when the call runs, so a second point given within the 0.1 seconds replaces the first.
    invoke("move_firing_positions", kFiringPointDelay);
}

void enemy_movement1::move_firing_positions() {
    if (anim) {
        if (firing_mode_activated) anim->set_bool("scared_run", true);
        anim->set_bool("crouch", false);
    }
    if (!target_transform_for_firing) return;
    target_point_firing = target_transform_for_firing->transform().position();
    send_agent(navmesh.get(), target_point_firing);
    // Must follow send_agent, since the progress measure takes its starting distance from the
    // agent's current path.
    run.start(navmesh.get());
    // Lets check_firing_arrival look for an arrival again; it returns early while crouching is
    // set.
    crouching = false;
}

void enemy_movement1::check_firing_arrival() {
    // Time is added on every update, before the every-fifth test, so the stall clock measures real
    // seconds and not checks.
    if (firing_mode_activated) run.tick(navmesh.get(), engine::time().delta_time);
    if (++counter_firing_mode < kMove1CheckEvery) return;
    counter_firing_mode = 0;
    // Once behind its pillar the soldier has arrived; stopping it again would cancel
    // the step-out before it got clear of the point. A run held short of the point
    // (by a soldier standing on it) ends where it stands, which is then the point.
    if (crouching || pillar_bool) return;
    if (!within(transform(), target_point_firing, kMove1ArrivedWithin)) {
        if (!firing_mode_activated || !run.stalled(navmesh.get())) return;
        // Moving the point to the soldier makes the next checks pass the distance test. Without it
        // they would return here, because a halted agent no longer counts as stalled, and the
        // firing stance would never be noticed.
        target_point_firing = transform().position();
    }
    halt();
    if (!anim) return;
    anim->set_bool("after_fire_simple_run", false);
    anim->set_bool("scared_run", false);
    auto* props = target_transform_for_firing ? target_transform_for_firing->get_component<target_properties>()
                                              : nullptr;
    if (props && props->is_blocker) {
        anim->set_bool("crouch", true);
        anim->set_bool("one_frame", true);
        anim->set_bool("after_fire_simple_run", false);
    } else if (props && props->is_pillar) {
        target_pro_script = props;
        anim->set_bool("crouch", false);
        anim->set_bool("idle_pillar", true);
        halt();
        // Set only once the animator shows the pillar idle, so the step-out does not start before
        // that pose. Until then the following checks come through here again.
        if (state_tag("idle_for_pillar")) pillar_bool = true;
    }
    // For a blocker this marks that the firing stance is showing; blocker_firing waits for the
    // stance to end.
    if (state_tag("firing_stand_tag")) crouching = true;
}

// Sends the soldier from behind the pillar to the spot the pillar offers. The one_time latch keeps
// the path and the run measure from being restarted on every update while the pillar is held.
void enemy_movement1::pillar_step_out() {
    if (!pillar_bool || one_time) return;
    rec_pos_pillar = target_pro_script ? target_pro_script->get_pillar_new_destination() : nullptr;
    if (rec_pos_pillar) send_agent(navmesh.get(), rec_pos_pillar->transform().position());
    run.start(navmesh.get());
    if (anim) {
        anim->set_bool("idle_pillar", false);
        anim->set_bool("after_pillar_run", true);
    }
    one_time = true;
}

void enemy_movement1::pillar_firing() {
    // Counts while no pillar is held, so the first check after reaching one comes at once.
    ++counter_pillar;
    if (pillar_bool && counter_pillar >= kMove1CheckEvery) {
        counter_pillar = 0;
        // A step-out held short of its spot (a soldier stands there) fires from where it stopped.
        if (rec_pos_pillar && (glm::distance(transform().position(), rec_pos_pillar->transform().position()) <
                                   kPillarSpotWithin ||
                               run.stalled(navmesh.get()))) {
            face_player();
            halt();
            if (anim) {
                anim->set_bool("after_pillar_run", false);
                anim->set_bool("start_fire_for_pillar", true);
                anim->set_bool("one_frame", true);
            }
        }
        // Nothing is counted below until the firing stance has been seen, so the time spent
        // stepping out does not count.
        if (state_tag("firing_stand_tag")) pillar_check = true;
    }
    if (!pillar_bool || !pillar_check || state_tag("firing_stand_tag")) return;
    engine::log("print for fire, for pillar");
    // The flag is shared with blocker_firing: whichever comes first uses the turn, and
    // start_firing arms it again.
    if (firsttime_look_towards_player_bool) {
        face_player();
        firsttime_look_towards_player_bool = false;
    }
    fifteen_times_pillar += 1;
    if (anim) anim->set_bool("crouch", false);
}

void enemy_movement1::blocker_firing() {
    // Counts a pop-up when the stance that raised crouching is over. Clearing crouching below lets
    // check_firing_arrival raise it at the next stance, so one stance counts once, and the
    // fifteenth makes update move the soldier on.
    if (!crouching || state_tag("firing_stand_tag")) return;
    if (firsttime_look_towards_player_bool) {
        face_player();
        firsttime_look_towards_player_bool = false;
    }
    engine::log("print for fire, for blocker");
    crouching = false;
    fifteen_times += 1;
    if (anim) anim->set_bool("crouch", false);
}

// Only requests the next point and sets the run animation and speed; the agent is sent later, from
// move_firing_positions.
void enemy_movement1::move_on() {
    if (anim) {
        anim->set_bool("one_frame", false);
        anim->set_bool("start_fire_for_pillar", false);
        anim->set_bool("after_fire_simple_run", true);
    }
    if (navmesh) navmesh->speed = kMoveOnSpeed;
    request_firing_point();
}

void enemy_movement1::stop_nav_mesh() {
    // An agent without a path is left in place; when update made the call, its is_soldier_dead
    // test still stops all further steps.
    if (!navmesh || !navmesh->has_path()) return;
    navmesh->set_stopped(true);
    navmesh->reset_path();
    navmesh->set_enabled(false);
    engine::destroy(navmesh.get());
    // Disables this component too, as its agent has just been destroyed.
    set_enabled(false);
}

void enemy_movement1::golden_shot_stop_navmesh_agent() { halt(); }

VARNOK_REGISTER(enemy_movement1) {
    reg.field("anim", &enemy_movement1::anim)
        .field("run_speed", &enemy_movement1::run_speed)
        .handler("start_firing", &enemy_movement1::start_firing)
        .handler("move_next_target", &enemy_movement1::move_next_target)
        .handler("move_firing_positions", &enemy_movement1::move_firing_positions)
        .handler("stop_nav_mesh", &enemy_movement1::stop_nav_mesh)
        .handler("get_destination_position_script", &enemy_movement1::get_destination_position_script)
        .handler("golden_shot_stop_navmesh_agent", &enemy_movement1::golden_shot_stop_navmesh_agent);
}

}  // namespace game
