#pragma once
// Runs a level as waves: a wave opens when no live soldier is left, releases its
// soldiers one per frame, and closes with at most one vehicle of each kind.
// After the last wave the rest of the level's vehicles come out together.
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/shared/play_state.h"

namespace game {

class InGameGUI;
class array_start_pos;
class class_of_trans;

class enemy_spawner : public engine::Component {
public:
    // Rockets the player may fire in this level.
    static inline int& max_rockets = play::max_rockets;

    // Per-level tables, indexed by the level number (index 0 unused).
    std::vector<int> number_of_waves;
    std::vector<int> max_number_of_waves;  // exclusive bound of a wave's random soldier count
    engine::TemplateRef enemy_soldier_prefab;
    std::vector<int> number_of_helis;
    engine::TemplateRef heli_prefab;
    std::vector<int> number_of_humvees;
    engine::TemplateRef humvee_prefab;
    std::vector<int> number_of_drone;
    engine::TemplateRef drone_prefab;

    int level_no = 0;
    int min_enemies = 0;
    engine::Ref<array_start_pos> start_positions_script;
    int max_start_pos = 0;
    int counter = 0;
    bool can_gen_enemies = false;
    int number_to_generate = 0;
    int current_wave = 0;
    int max_waves = 0;
    int max_of_wave = 0;
    bool waves_completed = false;
    engine::Ref<class_of_trans> start_pos_script;
    int max_humvee_start_pos = 0;
    int humvee_rand_pos = 0;
    int humvee_generated = 0;
    engine::Ref<class_of_trans> heli_start_pos;
    int max_heli_start_pos = 0;
    int ran_heli_start_pos = 0;
    int heli_generated = 0;
    engine::Ref<class_of_trans> drone_start_pos;
    int max_drone_start_pos = 0;
    int ran_drone_start_pos = 0;
    int drone_generated = 0;
    engine::Ref<InGameGUI> gui_script;

    void awake() override;
    void start() override;
    void update() override;

    // Release one vehicle (not counted; the wave loop counts).
    void make_heli();
    void make_humvee();
    void make_drone();
    // Release the level's whole allotment of one kind on a timer.
    void invoke_humvees();
    void invoke_heli();
    void invoke_drone();
    void Shuffle(std::vector<int>& values);

private:
    void close_wave();
    void raise_waves_completed();
    void release_soldier();
    engine::Routine Show_tut();

    bool waves_reported_ = false;  // the event log has heard that the last wave is out
};

}  // namespace game
