/*
 * Gives the movement components null-tolerant agent and animator helpers, plus a measure of
 * whether a run still gains ground. For that measure, start records the path length, tick adds
 * time and stalled compares the two.
 */
#include "game/enemies/infantry/soldier_parts.h"

#include "engine/core/world.h"

namespace game {

void face_horizontally(engine::Transform& t, const engine::vec3& point) {
    engine::vec3 d = point - t.position();
    d.y = 0.f;
    // A point straight above or below leaves no direction, and normalizing a zero vector would
    // give NaN.
    if (glm::dot(d, d) < 1e-8f) return;
    t.set_rotation(engine::look_rotation(glm::normalize(d)));
}

void halt_agent(engine::NavMeshAgent* agent) {
    if (!agent) return;
    agent->reset_path();
    agent->set_stopped(true);
}

void send_agent(engine::NavMeshAgent* agent, const engine::vec3& point) {
    if (!agent) return;
    agent->set_destination(point);
    agent->set_stopped(false);
}

bool state_has_tag(const engine::Animator* anim, std::string_view tag) {
    return anim && anim->current_state().is_tag(tag);
}

bool within(const engine::Transform& t, const engine::vec3& point, float distance) {
    // Height counts too, and the limit itself is within.
    return glm::distance(t.position(), point) <= distance;
}

void RunProgress::start(const engine::NavMeshAgent* agent) {
    closest_ = agent && agent->has_path() ? agent->remaining_distance() : 0.f;
    stalled_for_ = 0.f;
}

void RunProgress::tick(const engine::NavMeshAgent* agent, float dt) {
    if (agent && agent->has_path() && !agent->is_stopped()) stalled_for_ += dt;
}

bool RunProgress::stalled(const engine::NavMeshAgent* agent) {
    if (!agent || !agent->has_path() || agent->is_stopped()) return false;
    const float left = agent->remaining_distance();
    // With closest_ at 10, 9.8 left changes nothing, but 9.7 becomes the new mark and restarts the
    // clock.
    if (left < closest_ - kGain) {
        closest_ = left;
        stalled_for_ = 0.f;
    }
    return stalled_for_ >= kStalledFor;
}

}  // namespace game
