#pragma once
// Moves its object along paths on the navigation mesh, steered with the other
// agents of the world's crowd.
#include <cstdint>

#include "engine/core/object.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace engine {

class NavSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // units per second
    float angular_speed = 120.f;  // degrees per second
    float acceleration = 8.f;
    float stopping_distance = 0.f;  // arrival this far (along the path) from the destination
    float radius = 0.4f;
    float height = 1.8f;
    bool auto_braking = true;  // slow down before the destination; else keep full speed to it
    bool update_rotation = true;
    float base_offset = 0.f;  // the object sits this far above the mesh

    // Plans a path at once and follows it. False (logged once, no path, the agent
    // stays) when the agent is off any mesh, or the destination is beyond the search
    // box around the mesh or cannot be reached. Without a mesh the request is kept
    // and tried again when a mesh is baked.
    bool set_destination(const vec3& target);
    const vec3& destination() const { return destination_; }
    // A stopped agent stands still at once and keeps its path; resuming continues it.
    bool is_stopped() const { return stopped_; }
    void set_stopped(bool stopped);
    void reset_path();
    // True while a path is being followed; false once arrived or reset.
    bool has_path() const { return has_path_; }
    // Paths are planned inside set_destination, so never pending.
    bool path_pending() const { return false; }
    // Distance along the path to the destination; 0 without a path.
    float remaining_distance() const;
    vec3 velocity() const;
    // Overrides the velocity for this frame (zero halts the agent until it steers again).
    void set_velocity(const vec3& v);
    // Moves to the mesh point nearest `position`, keeping the path; false when none is near.
    bool warp(const vec3& position);
    bool is_on_nav_mesh() const { return crowd_index_ >= 0; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class NavSystem;
    // ---- called by the system ----
    bool join(const vec3& position);  // into the crowd at the nearest mesh point
    void leave();
    void rejoin();                    // the crowd was remade
    void before_step();
    void after_step(float dt);

    bool plan(const vec3& target, bool follow);
    void arrive();
    void halt();
    void fill_params(dtCrowdAgentParams& p) const;
    const dtCrowdAgent* crowd_agent() const;
    void log_once(unsigned kind, const std::string& what);

    NavSystem* system_ = nullptr;
    int crowd_index_ = -1;
    vec3 destination_{0.f};
    vec3 target_pos_{0.f};     // the destination's point on the mesh
    std::uint64_t target_ref_ = 0;
    vec3 placed_{0.f};         // where the agent last put its object
    bool has_path_ = false;
    bool wants_path_ = false;  // a destination to plan again when the crowd is remade
    bool stopped_ = false;
    bool coasting_ = false;    // the last stretch without braking
    unsigned logged_ = 0;      // failures already logged since the last success
    float sent_[4] = {};       // speed, acceleration, radius and height last given to the crowd
};

}  // namespace engine
