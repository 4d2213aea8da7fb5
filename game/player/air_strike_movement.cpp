/*
 * A straight fly-past that sets off the strike as it begins to move. start() fixes both ends of
 * the run from the player's position and starts begin_run(), which opens the can_move gate after
 * the set-up wait. From then on update() moves the jet each frame, and the first such frame starts
 * strike(), which works through the targets on its own timeline. With no tagged player nothing
 * moves or strikes, but the object is still removed after kLife seconds.
 */
#include "game/player/air_strike_movement.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kRunBehind = 50.f, kRunAhead = 150.f;
constexpr float kSetUp = 1.5f;
constexpr float kLife = 8.f;
constexpr float kSpeed = 120.f;
constexpr int kVehicleDamage = 20000;
constexpr float kBetweenSoldiers = 0.05f;
}  // namespace

void air_strike_movement::start() {
    auto* player = engine::find_with_tag(tags::Player);
    if (!player) {
        engine::log("Player not found");
    } else {
        player_trans = player;
        auto& t = transform();
        const engine::vec3 p = player->transform().position();
        // The world's forward in the jet's own axes, used as a world offset: the
        // run crosses the post side-on.
        const engine::vec3 d = t.inverse_transform_direction(engine::kForward);
        // The run is 50 + 150 = 200 units, about 1.7 s at 120 units per second. With the 1.5 s
        // set-up it ends roughly 3.2 s in, well inside the 8 s life.
        start_pos = p - kRunBehind * d;
        final_pos = p + kRunAhead * d;
        t.set_position(start_pos);
        t.look_at(p);
        if (auto* sound = engine::find_with_tag(tags::interactive_sound)) sound->send_message(msg::play_request_air_support);
        start_routine(begin_run());
    }
    engine::destroy(&game_object(), kLife);
}

engine::Routine air_strike_movement::begin_run() {
    co_await engine::wait_seconds(kSetUp);
    can_move = true;
}

void air_strike_movement::update() {
    if (!can_move || !player_trans) return;
    auto& t = transform();
    t.set_position(engine::move_towards(t.position(), final_pos, kSpeed * engine::time().delta_time));
    if (call_destruction) return;
    // Latched before the routine starts, so later frames of the run cannot start a second strike.
    call_destruction = true;
    start_routine(strike());
}

engine::Routine air_strike_movement::strike() {
    engine::world().broadcast(tags::Enemy, msg::damage_is, kVehicleDamage, false);
    // Gathered once as Refs and tested on each turn, because frames pass during the waits and a
    // soldier may be gone by the time its turn comes.
    std::vector<engine::Ref<engine::GameObject>> soldiers;
    for (auto* s : engine::world().find_all_with_tag(tags::enemy_soldier)) soldiers.emplace_back(s);
    for (auto& soldier : soldiers) {
        if (soldier) soldier->send_message(msg::die_with_air_strike, {}, false);
        co_await engine::wait_seconds(kBetweenSoldiers);
    }
}

VARNOK_REGISTER(air_strike_movement) {}

}  // namespace game
