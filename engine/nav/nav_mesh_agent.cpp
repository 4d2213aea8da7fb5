/*
 * Walks an object over the navigation mesh as one agent of a Detour crowd shared through
 * NavSystem. set_destination plans the whole path at once and writes it into the agent's crowd
 * corridor, after which the crowd does the steering. In each frame before_step must run ahead of
 * the crowd's update, to pass on moves and changed settings, and after_step behind it, to copy the
 * position back, test for arrival and turn the object. crowd_index_ says whether the agent is in
 * the crowd, has_path_ whether it has a path, and wants_path_ whether to plan again after
 * rejoining.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_system.h"

namespace engine {

// The header keeps polygon references as 64-bit integers so that it need not include Detour.
static_assert(sizeof(dtPolyRef) <= sizeof(std::uint64_t));

namespace {

// One bit each, so logged_ can remember several kinds at once.
enum LogKind : unsigned { kNoMesh = 1, kOffMesh = 2, kUnreachable = 4 };
// Closer than this to the destination counts as there (the crowd slows to a crawl near it).
constexpr float kArriveDistance = 0.05f;
// A path that needs more polygons than this ends short of its goal, and plan() then reports it as
// unreachable.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// The crowd gives each corridor room for 256 polygons, one kept spare.
constexpr int kCorridorPolys = 255;
// A moved object (a teleport by game code) is told apart from float noise by this.
constexpr float kMovedSq = 1e-6f;

vec3 to_vec(const float* p) { return {p[0], p[1], p[2]}; }

std::string text(const vec3& v) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return b;
}

// Finds the mesh point nearest to p within the search box. Use `ref` and `out` only when it
// returns true: a point refused by the distance test leaves `ref` set.
bool nearest_point(const NavSystem& s, const vec3& p, dtPolyRef& ref, vec3& out) {
    float pt[3];
    ref = 0;
    if (!s.query() || dtStatusFailed(s.query()->findNearestPoly(&p.x, NavSystem::search_extents(), &s.filter(), &ref, pt)))
        return false;
    // Detour reports success even when it finds no polygon, and leaves the reference at 0.
    if (!ref) return false;
    // Detour may answer from a polygon whose bounds merely overlap the box.
    const float* e = NavSystem::search_extents();
    for (int i = 0; i < 3; ++i)
        if (std::abs(pt[i] - p[i]) > e[i]) return false;
    out = to_vec(pt);
    return true;
}

}  // namespace

// ---- crowd membership ----

void NavMeshAgent::fill_params(dtCrowdAgentParams& p) const {
    std::memset(&p, 0, sizeof(p));
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // Both ranges grow with the agent: a radius of 0.4 looks 4.8 units around for neighbours and
    // walls and 12 units ahead for shortcuts.
    p.collisionQueryRange = radius * 12.f;
    p.pathOptimizationRange = radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
}

// Null while the agent is outside the crowd or the crowd is gone, so callers test the result
// instead of the index.
const dtCrowdAgent* NavMeshAgent::crowd_agent() const {
    if (crowd_index_ < 0 || !system_ || !system_->crowd()) return nullptr;
    return system_->crowd()->getAgent(crowd_index_);
}

// Keeps a failure that repeats from flooding the log. A successful set_destination clears the
// bits, so later failures are logged again.
void NavMeshAgent::log_once(unsigned kind, const std::string& what) {
    if (logged_ & kind) return;
    logged_ |= kind;
    log("NavMeshAgent '" + name() + "': " + what);
}

// `position` is a point at mesh height, so callers subtract base_offset first. The agent leaves
// its old slot before the search, so a failed join leaves it outside the crowd.
bool NavMeshAgent::join(const vec3& position) {
    leave();
    if (!system_ || !system_->crowd()) return false;
    dtPolyRef ref;
    vec3 on_mesh;
    if (!nearest_point(*system_, position, ref, on_mesh)) return false;
    dtCrowdAgentParams p;
    fill_params(p);
    crowd_index_ = system_->crowd()->addAgent(&on_mesh.x, &p);
    // addAgent gives -1 when the crowd is full.
    if (crowd_index_ < 0) return false;
    sent_[0] = speed;
    sent_[1] = acceleration;
    sent_[2] = radius;
    sent_[3] = height;
    // Recorded together with the move, or before_step would take it for a teleport. With an offset
    // of 0.5 and a mesh point at height 2, the object sits at 2.5.
    placed_ = on_mesh + vec3(0.f, base_offset, 0.f);
    transform().set_position(placed_);
    return true;
}

// Drops the path but leaves wants_path_ and destination_ alone, which lets rejoin() and warp()
// plan it again.
void NavMeshAgent::leave() {
    if (crowd_index_ >= 0 && system_ && system_->crowd()) system_->crowd()->removeAgent(crowd_index_);
    crowd_index_ = -1;
    has_path_ = false;
    coasting_ = false;
}

void NavMeshAgent::rejoin() {
    if (!system_ || !system_->has_mesh()) return;
    if (!join(transform().position() - vec3(0.f, base_offset, 0.f))) {
        log_once(kNoMesh, "not on the navigation mesh; staying put");
        return;
    }
    if (wants_path_) set_destination(destination_);
}

void NavMeshAgent::on_enable() { NavSystem::enter(*this); }

// Clearing wants_path_ drops the destination too, so enabling the agent again does not resume the
// old walk.
void NavMeshAgent::on_disable() {
    if (system_) system_->leave(*this);
    system_ = nullptr;
    wants_path_ = false;
}

// ---- paths ----

bool NavMeshAgent::plan(const vec3& target, bool follow) {
    const dtCrowdAgent* ag = crowd_agent();
    if (!ag) {
        log_once(kNoMesh, "no navigation mesh here; staying put");
        return false;
    }
    dtPolyRef end_ref;
    vec3 end_pos;
    if (!nearest_point(*system_, target, end_ref, end_pos)) {
        log_once(kOffMesh, "destination " + text(target) + " is off the navigation mesh");
        return false;
    }
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    // Starts from the corridor's first polygon, the one the agent stands on, which saves a search
    // for it.
    dtStatus st = system_->query()->findPath(ag->corridor.getFirstPoly(), end_ref, ag->npos, &end_pos.x,
                                             &system_->filter(), path, &count, kMaxPathPolys);
    // For a goal that cannot be reached, findPath still succeeds with a path to the closest
    // polygon it got to. Only a path ending in end_ref really arrives.
    if (dtStatusFailed(st) || count == 0 || path[count - 1] != end_ref) {
        log_once(kUnreachable, "destination " + text(target) + " cannot be reached");
        return false;
    }
    target_ref_ = end_ref;
    target_pos_ = end_pos;
    // A stopped agent only checks and stores its target; set_stopped(false) plans again and
    // follows.
    if (!follow) return true;
    // Hand the path to the crowd as its own finished request would, so the agent
    // sets off this frame and nothing is planned twice.
    dtCrowdAgent* crowd_ag = system_->crowd()->getEditableAgent(crowd_index_);
    // A path of 300 polygons hands over the first 255 and is marked partial.
    const int n = std::min(count, kCorridorPolys);
    crowd_ag->corridor.setCorridor(&end_pos.x, path, n);
    crowd_ag->boundary.reset();
    crowd_ag->partial = n < count;  // the crowd plans the rest as the agent nears the corridor's end
    crowd_ag->targetRef = end_ref;
    for (int i = 0; i < 3; ++i) crowd_ag->targetPos[i] = end_pos[i];
    // No queued request and a valid target state tell the crowd that planning is done; otherwise
    // it would wait for a result or start a request of its own.
    crowd_ag->targetPathqRef = DT_PATHQ_INVALID;
    crowd_ag->targetReplan = false;
    crowd_ag->targetReplanTime = 0.f;
    crowd_ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    coasting_ = false;
    return true;
}

// Clears the velocities as well as the target, since the crowd would otherwise brake over several
// frames within the acceleration limit. The corridor and has_path_ stay, so a stopped agent can
// still measure its path; reset_path() and arrive() clear has_path_ themselves.
void NavMeshAgent::halt() {
    if (crowd_index_ < 0) return;
    dtCrowd* crowd = system_->crowd();
    crowd->resetMoveTarget(crowd_index_);
    dtCrowdAgent* ag = crowd->getEditableAgent(crowd_index_);
    for (int i = 0; i < 3; ++i) ag->vel[i] = ag->nvel[i] = ag->dvel[i] = 0.f;
    coasting_ = false;
}

bool NavMeshAgent::set_destination(const vec3& target) {
    destination_ = target;
    // Set again only on success or while there is no mesh, so a destination that failed on an
    // existing mesh is not retried later.
    wants_path_ = false;
    if (!system_ || !system_->has_mesh()) {
        wants_path_ = is_active_and_enabled();  // planned when a mesh comes
        log_once(kNoMesh, "no navigation mesh; staying put");
        has_path_ = false;
        return false;
    }
    if (!plan(target, !stopped_)) {
        // The crowd would otherwise keep walking to the previous destination.
        if (has_path_) halt();
        has_path_ = false;
        return false;
    }
    logged_ = 0;
    has_path_ = true;
    wants_path_ = true;
    return true;
}

void NavMeshAgent::set_stopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    if (stopped_) {
        // Resuming plans afresh from where the agent now stands. If that fails the path is gone,
        // but wants_path_ stays set, so a later rejoin or warp tries again.
        halt();
    } else if (has_path_ && !plan(destination_, true)) {
        has_path_ = false;
    }
}

void NavMeshAgent::reset_path() {
    halt();
    has_path_ = false;
    wants_path_ = false;
}

void NavMeshAgent::arrive() {
    halt();
    has_path_ = false;
    wants_path_ = false;
}

// Pulls the corridor into straight legs and adds them up. From (0, 0, 0) by a corner at (3, 0, 0)
// to a target at (3, 0, 4) this gives 3 + 4 = 7; the first corner is the start itself and adds 0.
float NavMeshAgent::remaining_distance() const {
    const dtCrowdAgent* ag = crowd_agent();
    if (!has_path_ || !ag) return 0.f;
    const dtPathCorridor& c = ag->corridor;
    float corners[kMaxCorners * 3];
    int n = 0;
    system_->query()->findStraightPath(ag->npos, &target_pos_.x, c.getPath(), c.getPathCount(), corners, nullptr,
                                       nullptr, &n, kMaxCorners, 0);
    vec3 at = to_vec(ag->npos);
    float sum = 0.f;
    for (int i = 0; i < n; ++i) {
        vec3 next = to_vec(corners + 3 * i);
        sum += glm::distance(at, next);
        at = next;
    }
    // While the crowd is still planning, the corridor may end short of the destination.
    return sum + glm::distance(at, target_pos_);
}

vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = crowd_agent();
    return ag ? to_vec(ag->vel) : vec3(0.f);
}

void NavMeshAgent::set_velocity(const vec3& v) {
    if (crowd_index_ < 0) return;
    dtCrowdAgent* ag = system_->crowd()->getEditableAgent(crowd_index_);
    for (int i = 0; i < 3; ++i) ag->vel[i] = ag->nvel[i] = v[i];
}

bool NavMeshAgent::warp(const vec3& position) {
    // join() has already left the crowd and cleared the path, so a failed warp takes the agent off
    // the mesh. After a good one the path is planned anew, and the result is true even if that
    // planning fails.
    if (!system_ || !system_->has_mesh() || !join(position - vec3(0.f, base_offset, 0.f))) {
        log_once(kNoMesh, "cannot warp to " + text(position) + ": no navigation mesh there");
        return false;
    }
    if (wants_path_) set_destination(destination_);
    return true;
}

// ---- each frame ----

void NavMeshAgent::before_step() {
    if (crowd_index_ < 0) return;
    // Game code moved the object: carry on from where it was put.
    vec3 moved = transform().position() - placed_;
    // The limit is a squared length, so a shift of more than 0.001 units counts as a move.
    if (glm::dot(moved, moved) > kMovedSq) {
        warp(transform().position());
        // The warp failed and left the crowd, so the index below would be invalid.
        if (crowd_index_ < 0) return;
    }
    // Settings are plain public fields, so changes are found by comparing them with the values
    // last sent.
    if (sent_[0] != speed || sent_[1] != acceleration || sent_[2] != radius || sent_[3] != height) {
        dtCrowdAgentParams p;
        fill_params(p);
        system_->crowd()->updateAgentParameters(crowd_index_, &p);
        sent_[0] = speed;
        sent_[1] = acceleration;
        sent_[2] = radius;
        sent_[3] = height;
    }
    if (coasting_) {
        // No braking: head straight for the destination at full speed.
        vec3 to = target_pos_ - to_vec(crowd_agent()->npos);
        float d = glm::length(to);
        vec3 v = d > 1e-6f ? to * (speed / d) : vec3(0.f);
        // This switches the crowd's target state to velocity mode, which is why after_step tests
        // coasting_ before it looks for a valid target.
        system_->crowd()->requestMoveVelocity(crowd_index_, &v.x);
    }
}

void NavMeshAgent::after_step(float dt) {
    const dtCrowdAgent* ag = crowd_agent();
    if (!ag) return;
    vec3 pos = to_vec(ag->npos);
    placed_ = pos + vec3(0.f, base_offset, 0.f);
    transform().set_position(placed_);

    if (has_path_ && !stopped_) {
        if (coasting_) {
            // Within one frame's travel the next step would overshoot: at speed 3.5 and a frame of
            // 0.02 s that is 0.07 units.
            if (glm::distance(pos, target_pos_) <= std::max(stopping_distance, speed * dt)) {
                if (stopping_distance <= 0.f) {
                    // The last step lands on the destination, which lies in the corridor's last polygon.
                    dtCrowdAgent* edit = system_->crowd()->getEditableAgent(crowd_index_);
                    for (int i = 0; i < 3; ++i) edit->npos[i] = target_pos_[i];
                    pos = target_pos_;
                    placed_ = pos + vec3(0.f, base_offset, 0.f);
                    transform().set_position(placed_);
                }
                arrive();
            }
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial && ag->ncorners > 0) {
            // The crowd's next corners: exact when they reach the end of the path.
            bool end_seen = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
            float rem = 0.f;
            vec3 at = pos;
            for (int i = 0; i < ag->ncorners; ++i) {
                vec3 next = to_vec(ag->cornerVerts + 3 * i);
                rem += glm::distance(at, next);
                at = next;
            }
            // Without the end in view the sum is only a lower bound. With a stopping distance of
            // 5, a sum of 6 already rules out arrival, while a sum of 3 needs the full
            // measurement.
            if (!end_seen) rem = stopping_distance > rem ? remaining_distance() : std::numeric_limits<float>::max();
            // Failing arrival, coasting takes over once the last corner is straight ahead: a
            // radius of 0.4, speed 3.5 and a frame of 0.02 s start it at 0.87 units.
            if (rem <= std::max(stopping_distance, kArriveDistance)) {
                arrive();
            } else if (!auto_braking && end_seen && ag->ncorners == 1 && rem <= ag->params.radius * 2.f + speed * dt) {
                // The crowd slows down within two radii of the end; without braking we drive the last stretch.
                coasting_ = true;
            }
        }
    }

    if (update_rotation) {
        vec3 v = to_vec(ag->vel);
        // Only the heading follows the velocity, so slopes do not tilt the object. A nearly still
        // agent keeps its facing, as a tiny velocity has no useful direction.
        v.y = 0.f;
        if (glm::dot(v, v) > 1e-6f) {
            quat want = look_rotation(glm::normalize(v));
            // Limits the turn per frame: 120 degrees per second over 0.02 s allows 2.4 degrees.
            transform().set_rotation(rotate_towards(transform().rotation(), want, angular_speed * dt));
        }
    }
}

// Registers the settings and one handler; path state such as the destination and the stopped flag
// is left out.
VARNOK_REGISTER(NavMeshAgent) {
    reg.field("speed", &NavMeshAgent::speed)
        .field("angular_speed", &NavMeshAgent::angular_speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stopping_distance", &NavMeshAgent::stopping_distance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("auto_braking", &NavMeshAgent::auto_braking)
        .field("update_rotation", &NavMeshAgent::update_rotation)
        .field("base_offset", &NavMeshAgent::base_offset)
        .handler("reset_path", &NavMeshAgent::reset_path);
}

}  // namespace engine
