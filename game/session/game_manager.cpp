/*
 * Decides when the level is won or lost and sends out the result once. Static tallies are compared
 * each few frames with the vehicle numbers the spawner set, after the waves are complete. A win
 * and a death both go through call_game_end, which delays the final message.
 */
#include "game/session/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shared/names.h"

namespace game {

int GameManager::level_no = 0;
int GameManager::rate_iterator = 0;
int GameManager::humvee_destroyed = 0;
int GameManager::headshots = 0;
int GameManager::heli_destroyed = 0;
int GameManager::drone_destroyed = 0;
int GameManager::soldier_killed = 0;
bool GameManager::waves_completed = false;
int GameManager::level_start_count = 0;

namespace {
constexpr int kCheckEveryFrames = 6;
constexpr float kResultDelay = 0.4f;
}  // namespace

void GameManager::awake() {
    // The level's spawner hands over its vehicle counts (set_level_vehicles) at its
    // own awake; without one the level owes no vehicles.
    if (!engine::find_with_tag(tags::enemy_spawner)) engine::log("GameManager: no enemy_spawner found");
}

// Has to run before update can judge a win: with the limits at their initial 0, the vehicle test
// passes at once.
void GameManager::set_level_vehicles(int humvees, int helis, int drones) {
    max_humvee = humvees;
    max_heli = helis;
    max_drone = drones;
}

// The tallies are static and outlive the scene, so each level must clear them. The vehicle limits
// are not reset here, since the spawner has already set them in its awake.
void GameManager::start() {
    humvee_destroyed = 0;
    headshots = 0;
    heli_destroyed = 0;
    drone_destroyed = 0;
    soldier_killed = 0;
    waves_completed = false;
    is_game_end = false;
}

void GameManager::update() {
    if (is_game_end || !waves_completed) return;
    // Once the waves are complete, the tag search runs on every sixth frame only.
    if (++counter < kCheckEveryFrames) return;
    counter = 0;
    // A single soldier still in the field holds back the win, whatever the vehicle tallies say.
    if (engine::find_with_tag(tags::enemy_soldier)) return;
    if (humvee_destroyed >= max_humvee && heli_destroyed >= max_heli && drone_destroyed >= max_drone) {
        is_game_status = true;
        is_game_end = true;
        call_game_end();
    }
}

// is_game_end stays false here, so update keeps checking during the delay.
void GameManager::player_dead() {
    is_game_status = false;
    call_game_end();
}

void GameManager::call_game_end() {
    // Later calls neither restart the delay nor play a second sound.
    if (game_end_called) return;
    game_end_called = true;
    invoke("send_msg_for_game_end", kResultDelay);
    // The sound follows the result as it is now; the result sent later may differ.
    if (auto* sound = engine::find_with_tag(tags::interactive_sound))
        sound->send_message(is_game_status ? "play_mission_accomplished" : "play_generic_mission_fail");
}

void GameManager::send_msg_for_game_end() {
    if (auto* enemy = engine::find_with_tag(tags::Enemy)) engine::destroy(enemy);
    engine::world().emit_with("level_end", [&]() -> nlohmann::json {
        return {{"level", level_no}, {"won", is_game_status}};
    });
    send_message(msg::game_is_ended, is_game_status);
}

// call_game_end refers to send_msg_for_game_end by its string name, so rename both together.
VARNOK_REGISTER(GameManager) {
    reg.handler("player_dead", &GameManager::player_dead)
        .handler("call_game_end", &GameManager::call_game_end)
        .handler("send_msg_for_game_end", &GameManager::send_msg_for_game_end);
}

}  // namespace game
