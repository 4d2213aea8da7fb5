#pragma once
// Carries the chosen weapon's upgrade levels from the weapon selection into the
// gameplay scene. One per run of the program, reached through Instance().
#include "engine/core/object.h"

namespace game {

class game_data : public engine::Component {
public:
    int ist_clip_size = 1;
    int ist_damage = 1;
    int zoom = 1;
    int stability = 1;

    // The single game_data: the one in the scene, or a fresh persistent one.
    static game_data* Instance();
    static void Instance(game_data* replacement);

    // The chosen weapon number lives in the profile ("weapon_sel_1").
    int get_ist_weapon_no();
    // The chosen weapon among weapons 1 to `weapons`; a stored choice outside
    // them reads as the first-run choice, with one line.
    int chosen_weapon_of(int weapons);
    void set_ist_weapon_no(int weapon_number);
};

}  // namespace game
