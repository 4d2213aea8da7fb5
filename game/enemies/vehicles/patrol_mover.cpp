/*
 * Moves an aircraft between random points while it keeps turning to the player. next_point waits,
 * picks a target and sets is_moving; update then moves until arrival, clears is_moving and starts
 * next_point again.
 */
#include "game/enemies/vehicles/patrol_mover.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/enemies/positions/point_draw.h"
#include "game/enemies/vehicles/vehicle_common.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kWait = 1.f;
constexpr int kPatrolCheckEveryFrames = 5;
constexpr float kPatrolArrivalDistance = 3.3f;

// Depth first with the container itself at index 0, the order draw_next_point expects. Positions
// are copied, so points that move later are not followed.
void collect(engine::GameObject& o, std::vector<engine::vec3>& out) {
    out.push_back(o.transform().position());
    for (auto* child : o.transform().children()) collect(*child, out);
}
}  // namespace

patrol_mover::patrol_mover(const char* container_tag, const char* missing_message, float speed_)
    : container_tag_(container_tag), missing_message_(missing_message) {
    speed = speed_;
}

void patrol_mover::start() {
    player = engine::find_with_tag(tags::Player);
    way_points.clear();
    if (auto* container = engine::find_with_tag(container_tag_)) collect(*container, way_points);
    else engine::log(missing_message_);
    start_routine(next_point());
}

engine::Routine patrol_mover::next_point() {
    co_await engine::wait_seconds(kWait);
    const int i = draw_next_point(static_cast<int>(way_points.size()), current_pt);
    // Nothing starts the routine again after this, so the patrol ends. A container with one child
    // gives two points, and from point 1 the draw returns -1.
    if (i < 0) co_return;  // no other point to go to: stay put
    current_pt = i;
    current_target = way_points[static_cast<std::size_t>(i)];
    is_moving = true;
}

void patrol_mover::update() {
    if (!is_moving) return;
    auto& t = transform();
    const float dt = engine::time().delta_time;
    if (player) turn_toward(t, player->transform().position(), dt * damping);
    t.set_position(engine::move_towards(t.position(), current_target, speed * dt));
    bool arrived;
    // Every fifth frame coming within 3.3 units is enough; on the others only the exact target
    // counts. At speed 8 and 60 frames a second a step is about 0.13 units, so the wider test
    // normally ends the leg first.
    if (++frame_counter >= kPatrolCheckEveryFrames) {
        frame_counter = 0;
        arrived = glm::distance(t.position(), current_target) < kPatrolArrivalDistance;
    } else {
        arrived = t.position() == current_target;
    }
    if (!arrived) return;
    // Cleared before the wait, or each frame of it would start another routine.
    is_moving = false;
    start_routine(next_point());
}

}  // namespace game
