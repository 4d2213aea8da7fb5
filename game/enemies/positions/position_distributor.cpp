/*
 * Keeps one held flag per wandering point and per attack point, and hands out a point by calling
 * the soldier back with the point and its index. start sizes both flag lists, so it has to run
 * before a request. A soldier passes the index it holds as recieve, which is freed when a new
 * point is given, so it must remember the index it was last told. First-kind soldiers and random
 * attack requests get a point that is already checked and held; second-kind soldiers get an
 * unchecked draw and claim it themselves; get_fixed neither checks nor holds.
 */
#include "game/enemies/positions/position_distributor.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/enemies/positions/attacking_soldier.h"
#include "game/enemies/positions/dest_positions.h"
#include "game/enemies/positions/first_kind_soldier.h"
#include "game/enemies/positions/point_holds.h"
#include "game/enemies/positions/second_kind_soldier.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

namespace {
// Only the first few random attack-point draws of a level are answered at once.
constexpr int kImmediateAttackDraws = 4;
}

void position_distributor::start() {
    pos_free_lock_wand.assign(wandering_pos.size(), false);
    auto* firing = tagged_component<dest_positions>(tags::dest_pos);
    if (firing) {
        // A copy of the list with its own held flags: a point held through dest_positions does not
        // count as held here, nor the other way round.
        attacking_positions = firing->dest_pos;
    } else {
        engine::log("position_distributor: no dest_pos object, so no attack points");
        attacking_positions.clear();
    }
    attacking_free_poses.assign(attacking_positions.size(), false);
}

bool position_distributor::wand_is_free(int i) const { return point_is_free(pos_free_lock_wand, i); }

void position_distributor::hold_wand(int i) { set_point_held(pos_free_lock_wand, i, true); }

void position_distributor::get_random_position(FirstKindSoldier& move_script, int recieve) {
    const int i = move_to_new_point(pos_free_lock_wand, recieve);
    if (i < 0) {
        engine::log("position_distributor: every wandering point is held, '" + move_script.name() +
                    "' keeps its point");
        return;
    }
    counter_wand = i;
    move_script.set_next_firing_pos(wandering_pos[static_cast<std::size_t>(i)], i);
}

void position_distributor::get_random_pos_2(SecondKindSoldier& soldier, int recieve) {
    if (wandering_pos.empty() || (recieve == -1 && !any_point_free(pos_free_lock_wand))) {
        // Holding nothing and nothing free: asking again would never end.
        engine::log("position_distributor: every wandering point is held, '" + soldier.name() +
                    "' stays where it is");
        return;
    }
    // Drawn over all points, held or not. The soldier's claim_wandering_point then holds the
    // point, or asks again with recieve -1.
    const int i = engine::random::range(0, static_cast<int>(wandering_pos.size()));
    counter_wand = i;
    // Freed before the callback, so that this point at least can be claimed when all the others
    // are held. The draw may give the same point back.
    if (recieve != -1) release_wand_pos(recieve);
    soldier.next_pos_is(wandering_pos[static_cast<std::size_t>(i)], i);
}

void position_distributor::get_fixed(AttackingSoldier& attack_script, int recieve) {
    if (recieve < 0 || recieve >= static_cast<int>(attacking_positions.size())) {
        engine::log("position_distributor: no attack point " + std::to_string(recieve) + " for '" +
                    attack_script.name() + "'");
        return;
    }
    attack_script.next_pos_is(attacking_positions[static_cast<std::size_t>(recieve)], recieve);
}

void position_distributor::get_random_attacking_pos_2(AttackingSoldier& attack_script, int recieve) {
    const int n = static_cast<int>(attacking_positions.size());
    if (n == 0) {
        engine::log("position_distributor: no attack points for '" + attack_script.name() + "'");
        return;
    }
    int i = engine::random::range(0, n);
    counter_attack_pos = i;
    counter += 1;
    for (;;) {
        // The counter runs over the whole level, not per call. With 3 on entry, the first draw
        // makes it 4 and is still tested below; if that point is held, the next draw makes it 5
        // and the routine takes over. From then on each request goes to the routine, even when a
        // point is free.
        if (counter > kImmediateAttackDraws) {
            start_routine(give_position(engine::Ref<AttackingSoldier>(&attack_script), recieve));
            return;
        }
        if (point_is_free(attacking_free_poses, i)) {
            hand_attack_point(attack_script, recieve, i);
            return;
        }
        counter += 1;
        i = engine::random::range(0, n);
        counter_attack_pos = i;
    }
}

// The soldier may be gone before a point comes free, so it is kept as a Ref that the loop tests
// after each wait. Its old point stays held until the new one is handed over. The list cannot be
// empty here, since the caller returns on that.
engine::Routine position_distributor::give_position(engine::Ref<AttackingSoldier> attack_script, int recieve) {
    const int n = static_cast<int>(attacking_positions.size());
    co_await engine::next_frame();
    int i = engine::random::range(0, n);
    counter_attack_pos = i;
    // Waits, a frame at a time, for a point to come free.
    while (attack_script) {
        if (point_is_free(attacking_free_poses, i)) {
            hand_attack_point(*attack_script, recieve, i);
            co_return;
        }
        i = engine::random::range(0, n);
        counter_attack_pos = i;
        co_await engine::next_frame();
    }
}

void position_distributor::hand_attack_point(AttackingSoldier& attack_script, int recieve, int i) {
    // Freed first and held second, so a point that is both old and new ends up held.
    if (recieve != -1) release_attacking_pos(recieve);
    set_point_held(attacking_free_poses, i, true);
    attack_script.next_pos_is(attacking_positions[static_cast<std::size_t>(i)], i);
}

// An index outside the list, such as -1, changes nothing.
void position_distributor::release_wand_pos(int no) { set_point_held(pos_free_lock_wand, no, false); }

void position_distributor::release_attacking_pos(int no) { set_point_held(attacking_free_poses, no, false); }

VARNOK_REGISTER(position_distributor) {
    reg.field("wandering_pos", &position_distributor::wandering_pos)
        .handler("release_wand_pos", &position_distributor::release_wand_pos)
        .handler("release_attacking_pos", &position_distributor::release_attacking_pos);
}

}  // namespace game
