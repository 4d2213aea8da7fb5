#pragma once
// The patrol mover design shared by drones and helicopters: the points are a
// container object (tag per kind) and its descendants, container first; after a
// second's wait the mover picks a child point other than the current one, flies
// straight to it facing the player, and picks again on arrival.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class patrol_mover : public engine::Component {
public:
    std::vector<engine::vec3> way_points;
    engine::Ref<engine::GameObject> player;
    int current_pt = -1;
    engine::vec3 current_target{0.f};
    bool is_moving = false;
    float speed = 5.f;
    float damping = 0.9f;
    int frame_counter = 0;

    void start() override;
    void update() override;

protected:
    patrol_mover(const char* container_tag, const char* missing_message, float speed);

private:
    engine::Routine next_point();
    const char* container_tag_;
    const char* missing_message_;
};

}  // namespace game
