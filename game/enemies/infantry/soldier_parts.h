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

}  // namespace game
