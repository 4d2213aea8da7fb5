#pragma once
// Hands out wandering points and attack points so that, as far as possible, no
// two soldiers stand on the same point. One per level, on the object tagged
// "dest_wand".
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class FirstKindSoldier;
class SecondKindSoldier;
class AttackingSoldier;

class position_distributor : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> wandering_pos;
    std::vector<bool> pos_free_lock_wand;  // true while a soldier holds the point
    int counter_wand = 0;
    std::vector<engine::Ref<engine::GameObject>> attacking_positions;  // the firing points of "dest_pos"
    std::vector<bool> attacking_free_poses;
    int counter_attack_pos = 0;
    int counter = 0;  // random attack-point draws over the level; never reset

    void start() override;

    // A wandering point other than `recieve` (the one the soldier holds, -1 for none).
    void get_random_position(FirstKindSoldier& move_script, int recieve);
    // A random wandering point, freeing `recieve` first; the soldier checks it is free.
    void get_random_pos_2(SecondKindSoldier& soldier, int recieve);
    // The attack point of spawn point `recieve`, shared by every soldier from it.
    void get_fixed(AttackingSoldier& attack_script, int recieve);
    // A random free attack point; may answer frames later.
    void get_random_attacking_pos_2(AttackingSoldier& attack_script, int recieve);
    void release_wand_pos(int no);
    void release_attacking_pos(int no);

    bool wand_is_free(int i) const;
    void hold_wand(int i);

private:
    engine::Routine give_position(engine::Ref<AttackingSoldier> attack_script, int recieve);
    void hand_attack_point(AttackingSoldier& attack_script, int recieve, int i);
};

}  // namespace game
