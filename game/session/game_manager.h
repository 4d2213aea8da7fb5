#pragma once
// Session state of the level being played, and the decision that it is over.
#include "engine/core/object.h"

namespace game {

class GameManager : public engine::Component {
public:
    // Session state: lives across scene changes. level_no is set before the
    // gameplay scene loads (menus, the next button, the headless runner).
    static int level_no;
    static int rate_iterator;
    static int humvee_destroyed;
    static int headshots;
    static int heli_destroyed;
    static int drone_destroyed;
    static int soldier_killed;
    static bool waves_completed;
    static int level_start_count;

    int counter = 0;
    bool is_game_end = false;
    int max_humvee = 0;
    int max_heli = 0;
    int max_drone = 0;
    bool game_end_called = false;
    bool is_game_status = false;  // true = won

    void awake() override;
    void start() override;
    void update() override;

    // The vehicles the level owes before it is won, from the level's spawner.
    void set_level_vehicles(int humvees, int helis, int drones);
    void player_dead();
    // Starts the end of the level once; the result goes out 0.4 s of game time later.
    void call_game_end();
    void send_msg_for_game_end();
    bool is_game_ended() const { return game_end_called; }
};

}  // namespace game
