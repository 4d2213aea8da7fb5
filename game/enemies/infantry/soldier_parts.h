#pragma once
// Small steps the infantry movement components share.
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/shared/lookup.h"

namespace game {

// Turns `t` about the vertical axis toward `point`.
void face_horizontally(engine::Transform& t, const engine::vec3& point);
// Clears the agent's path and stops it where it stands.
void halt_agent(engine::NavMeshAgent* agent);
// Sends the agent to `point` and lets it go.
void send_agent(engine::NavMeshAgent* agent, const engine::vec3& point);
bool state_has_tag(const engine::Animator* anim, std::string_view tag);
bool within(const engine::Transform& t, const engine::vec3& point, float distance);

// Whether a run has stalled: an agent that gains no ground for a while has ended
// where it stands. Another soldier standing on the point (attack points are firing
// points too) keeps the agent a metre short of it for good.
class RunProgress {
public:
    static constexpr float kStalledFor = 1.5f;  // seconds of running without progress
    static constexpr float kGain = 0.25f;       // metres nearer that count as progress

    // A new run starts.
    void start(const engine::NavMeshAgent* agent);
    // Every frame of the run: the time under way counts (a stopped agent, a hit's
    // pause, does not).
    void tick(const engine::NavMeshAgent* agent, float dt);
    // On the arrival checks only (it measures the path left).
    bool stalled(const engine::NavMeshAgent* agent);

private:
    float closest_ = 0.f;
    float stalled_for_ = 0.f;
};

}  // namespace game
