/*
 * Drives a level's enemies from per-level tables, one step per frame. awake settles the level
 * number and the rocket allowance, and start uses that number to read the wave limits and collect
 * the spawn points. update then alternates between waiting for the field to clear, releasing
 * soldiers, and closing the wave, with can_gen_enemies telling the waiting state from the
 * releasing one. The vehicle counters run on across waves, so the last close knows how many
 * vehicles are still owed. The soldier position cursor and the completion flag live in other
 * classes as shared state.
 */
#include "game/enemies/waves/enemy_spawner.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/enemies/positions/class_of_trans.h"
#include "game/session/array_start_pos.h"
#include "game/session/game_manager.h"
#include "game/session/game_starter.h"
#include "game/session/in_game_gui.h"
#include "game/session/tutorial.h"
#include "game/shared/level_table.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {

constexpr int kIdleFramesBeforeFirstWave = 5;
constexpr int kMinWave = 2;
constexpr int kMaxWave = 10;
constexpr int kFallbackRockets = 3;
constexpr float kHumveeInterval = 10.f;
constexpr float kAirInterval = 12.f;
constexpr float kTutorialSwitchDelay = 2.f;

// Spawns `prefab` at the point under `cursor` of `points`, tells it the point's
// index, and moves the cursor on. Nothing happens without a template or points.
void release_vehicle(const engine::TemplateRef& prefab, class_of_trans* points, int& cursor, const char* message,
                     const char* kind) {
    if (!prefab) return;
    const int count = points ? points->count() : 0;
    if (count == 0) {
        engine::log(std::string("enemy_spawner: no ") + kind + " spawn points");
        return;
    }
    // The cursor was drawn earlier, so it is checked against the set's present count before it
    // indexes the points.
    if (cursor < 0 || cursor >= count) cursor = 0;
    auto point = points->trasn[static_cast<std::size_t>(cursor)];
    if (point) {
        auto* copy =
            engine::world().instantiate(prefab, point->transform().position(), engine::identity_rotation());
        // The vehicle gets the index of the point it came from, so this must run before the cursor
        // moves on.
        if (copy) copy->send_message(message, cursor);
    }
    // Advances even when the point was missing, so one gap does not block later releases. The
    // cursor is the caller's own field: with 3 points and a start at 2, the vehicles use 2, 0, 1,
    // 2.
    cursor += 1;
    if (cursor >= count) cursor = 0;
}

}  // namespace

void enemy_spawner::awake() {
    // The session's manager counts the vehicles the level owes from the tables of
    // the spawner it finds by tag, this one when it is that one.
    if (engine::find_with_tag(tags::enemy_spawner) == &game_object()) {
        if (auto* manager = engine::world().find_object_of_type<GameManager>()) {
            const int n = GameManager::level_no;
            manager->set_level_vehicles(table_entry(number_of_humvees, n), table_entry(number_of_helis, n),
                                        table_entry(number_of_drone, n));
        }
    }
    // Level 0 is played with the tables of level 1. The rest of this class reads its tables
    // through this copy, so it must be set before start runs.
    level_no = GameManager::level_no == 0 ? 1 : GameManager::level_no;
    if (has_entry(number_of_helis, level_no) && has_entry(number_of_humvees, level_no)) {
        // One rocket per helicopter and humvee; drones add none. With 2 helicopters, 3 humvees and
        // 4 saved missiles the allowance ends at 2 + 3 + 4 = 9.
        max_rockets = number_of_helis[static_cast<std::size_t>(level_no)] +
                      number_of_humvees[static_cast<std::size_t>(level_no)];
    } else {
        max_rockets = kFallbackRockets;
        engine::log("problem is with the level number and array in enemy_spawner");
    }
    profile::create(profile::saved_missiles, *profile::saved_missiles.first_run);
    // The HUD takes the level's allowance (saved missiles included) at its start.
    gui_script = tagged_component<InGameGUI>(tags::ingamegui);
    if (!gui_script) engine::log("enemy spawner::: issue in finding ingamegui script");
    // max_rockets is shared beyond this object. Both branches above assign it afresh, so this
    // addition does not pile up on an earlier level's value.
    max_rockets += profile::get(profile::saved_missiles);
}

// Needs level_no from awake. A point set that is not found leaves its maximum at 0, and
// release_vehicle then logs instead of spawning.
void enemy_spawner::start() {
    can_gen_enemies = false;
    waves_completed = false;
    current_wave = 0;
    start_positions_script = tagged_component<array_start_pos>(tags::env);
    max_start_pos = start_positions_script ? static_cast<int>(start_positions_script->array_enemy_pos.size()) : 0;
    max_waves = table_entry(number_of_waves, level_no);

    start_pos_script = point_set_tagged("humvee_spawn_pos");
    max_humvee_start_pos = start_pos_script ? start_pos_script->count() : 0;
    // Humvees and helicopters begin at a random point and go round from there; drones begin at
    // their first point.
    humvee_rand_pos = engine::random::range(0, max_humvee_start_pos);
    heli_start_pos = point_set_tagged("heli_spawn_pos");
    max_heli_start_pos = heli_start_pos ? heli_start_pos->count() : 0;
    ran_heli_start_pos = engine::random::range(0, max_heli_start_pos);
    // Drones come in from their own points, tagged like the other sets.
    drone_start_pos = point_set_tagged("drone_spawn_pos");
    max_drone_start_pos = drone_start_pos ? drone_start_pos->count() : 0;
    ran_drone_start_pos = 0;

    if (level_no < 1 || !has_entry(max_number_of_waves, level_no)) {
        // Without a table entry the bound is drawn from 10 to 14, the upper limit of range being
        // exclusive.
        max_of_wave = engine::random::range(10, 15);
        engine::log("maximum number of waves is not defined in aray");
    } else {
        max_of_wave = max_number_of_waves[static_cast<std::size_t>(level_no)];
    }
}

// A state machine that takes one step per frame: finished, waiting to open a wave, or releasing.
// Opening a wave only sets it up; its first soldier comes on the next update.
void enemy_spawner::update() {
    if (current_wave >= max_waves) {
        // close_wave has normally raised completion already. This call covers a level whose wave
        // limit is 0, which never reaches close_wave.
        if (!waves_completed) raise_waves_completed();
        waves_completed = true;
        return;
    }
    if (!can_gen_enemies) {
        // The counter is never reset, so the delay holds back just the first wave: four updates
        // return here and the fifth goes on.
        if (++counter < kIdleFramesBeforeFirstWave) return;
        // With min_enemies at 0, a single remaining object with the soldier tag keeps the next
        // wave from opening.
        if (engine::world().count_with_tag(tags::enemy_soldier) > min_enemies) return;
        // With a bound of 15 the draw is 1 to 14 and the clamp makes it 2 to 10: a 1 becomes 2,
        // and 10 to 14 all give 10, so large waves are the likeliest.
        number_to_generate = std::clamp(engine::random::range(1, max_of_wave), kMinWave, kMaxWave);
        can_gen_enemies = true;
        if (auto* sound = engine::find_with_tag(tags::interactive_sound)) sound->send_message(msg::play_wave_sound);
        return;
    }
    // Level 1 and the tutorial bring their soldiers at set-up: waves there carry only vehicles.
    if (number_to_generate <= 0 || tutorial::is_tut_running || GameManager::level_no == 1) {
        close_wave();
    } else {
        release_soldier();
    }
}

// Ends the current wave and sends out its vehicles. Clearing can_gen_enemies puts update back to
// waiting for the soldiers to be gone.
void enemy_spawner::close_wave() {
    can_gen_enemies = false;
    // Raised before the vehicles go out, so the test below already counts this wave as done.
    current_wave += 1;
    const int helis = table_entry(number_of_helis, level_no);
    const int humvees = table_entry(number_of_humvees, level_no);
    const int drones = table_entry(number_of_drone, level_no);
    if (heli_generated < helis) {
        make_heli();
        // Counted here because the make_ methods do not count. It rises even if no vehicle could
        // be spawned, which also guarantees that the loops below end.
        heli_generated += 1;
    }
    if (humvee_generated < humvees) {
        make_humvee();
        humvee_generated += 1;
    }
    if (drone_generated < drones) {
        make_drone();
        drone_generated += 1;
    }
    if (current_wave < max_waves) return;
    raise_waves_completed();
    // With 3 waves and 5 humvees, each wave brings one and this loop releases the other 2 in the
    // same frame as the last.
    for (; humvee_generated < humvees; ++humvee_generated) make_humvee();
    for (; heli_generated < helis; ++heli_generated) make_heli();
    for (; drone_generated < drones; ++drone_generated) make_drone();
}

// Reached from close_wave and again from the next update. The shared flag is set each time, while
// waves_reported_ keeps the event to one per spawner.
void enemy_spawner::raise_waves_completed() {
    GameManager::waves_completed = true;
    if (waves_reported_) return;
    waves_reported_ = true;
    engine::world().emit_with("waves_completed", [&]() -> nlohmann::json {
        return {{"level", level_no}, {"waves", current_wave}};
    });
}

void enemy_spawner::release_soldier() {
    // The cursor belongs to game_starter, so a wave goes on from the point after the last one used
    // instead of starting over. The index is kept in i because the soldier is told it below.
    int i = game_starter::enemy_position;
    game_starter::enemy_position += 1;
    // Wraps at the end of the list: with 4 points, 3 is followed by 0. Without points it stays at
    // 0.
    if (game_starter::enemy_position >= max_start_pos) game_starter::enemy_position = 0;
    number_to_generate -= 1;
    engine::Ref<engine::GameObject> point;
    if (start_positions_script) point = table_entry(start_positions_script->array_enemy_pos, i);
    if (!point || !enemy_soldier_prefab) {
        // Counted as released all the same, so the wave still closes.
        engine::log("enemy_spawner: no soldier spawn point " + std::to_string(i) + " or no soldier template");
        return;
    }
    auto* soldier =
        engine::world().instantiate(enemy_soldier_prefab, point->transform().position(), engine::identity_rotation());
    if (!soldier) return;
    soldier->send_message(msg::start_shooting, {}, false);
    soldier->send_message(msg::my_spawn_id, i);
}

void enemy_spawner::make_heli() {
    if (!heli_prefab) return;
    // Only the level 1 tutorial starts the timed lesson change. The routine runs beside the
    // release and does not delay the helicopter.
    if (tutorial::is_tut_running && GameManager::level_no == 1) start_routine(Show_tut());
    release_vehicle(heli_prefab, heli_start_pos.get(), ran_heli_start_pos, "my_spawn_id", "helicopter");
}

void enemy_spawner::make_humvee() {
    release_vehicle(humvee_prefab, start_pos_script.get(), humvee_rand_pos, "set_spawn_id", "humvee");
}

void enemy_spawner::make_drone() {
    release_vehicle(drone_prefab, drone_start_pos.get(), ran_drone_start_pos, "my_spawn_id", "drone");
}

void enemy_spawner::invoke_humvees() {
    // Draws a new starting point for the series, using the point count that start found.
    humvee_rand_pos = engine::random::range(0, max_humvee_start_pos);
    // Three humvees come at 10, 20 and 30 seconds after the call. These releases do not raise
    // humvee_generated, so the wave loop's own allotment is unaffected.
    for (int i = 1; i <= table_entry(number_of_humvees, level_no); ++i) invoke("make_humvee", kHumveeInterval * i);
}

void enemy_spawner::invoke_heli() {
    for (int i = 1; i <= table_entry(number_of_helis, level_no); ++i) invoke("make_heli", kAirInterval * i);
}

void enemy_spawner::invoke_drone() {
    // Two drones come at 12 and 24 seconds after the call, the same spacing as the helicopters.
    for (int i = 1; i <= table_entry(number_of_drone, level_no); ++i) invoke("make_drone", kAirInterval * i);
}

// Reorders the list in place, swapping each position once with one drawn from the whole list,
// possibly itself. An empty list is left alone.
void enemy_spawner::Shuffle(std::vector<int>& values) {
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        const int j = engine::random::range(0, n);
        std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
    }
}

engine::Routine enemy_spawner::Show_tut() {
    co_await engine::wait_seconds(kTutorialSwitchDelay);
    // The tutorial moves on to the weapon-switch lesson once the helicopter is up.
    if (auto* tut = engine::find_with_tag(tags::tutorial)) tut->send_message(msg::switch_Weapo_TUT);
}

// The make_ handler names are the strings the invoke_ methods pass to invoke, so both sides must
// be renamed together.
VARNOK_REGISTER(enemy_spawner) {
    // Per-level counts: bounded so the spawner's sums cannot overflow and a
    // negative count cannot end a level at once.
    reg.field("number_of_waves", &enemy_spawner::number_of_waves, 0, 1000)
        .field("max_number_of_waves", &enemy_spawner::max_number_of_waves, 0, 1000)
        .field("enemy_soldier_prefab", &enemy_spawner::enemy_soldier_prefab)
        .field("number_of_helis", &enemy_spawner::number_of_helis, 0, 1000)
        .field("heli_prefab", &enemy_spawner::heli_prefab)
        .field("number_of_humvees", &enemy_spawner::number_of_humvees, 0, 1000)
        .field("humvee_prefab", &enemy_spawner::humvee_prefab)
        .field("number_of_drone", &enemy_spawner::number_of_drone, 0, 1000)
        .field("drone_prefab", &enemy_spawner::drone_prefab)
        .handler("make_heli", &enemy_spawner::make_heli)
        .handler("make_humvee", &enemy_spawner::make_humvee)
        .handler("make_drone", &enemy_spawner::make_drone)
        .handler("invoke_humvees", &enemy_spawner::invoke_humvees)
        .handler("invoke_heli", &enemy_spawner::invoke_heli)
        .handler("invoke_drone", &enemy_spawner::invoke_drone);
}

}  // namespace game
