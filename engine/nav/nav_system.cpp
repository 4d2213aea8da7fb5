/*
 * Keeps one reference-counted navigation system per world and chooses which surface's mesh its
 * agents move on. Surfaces and agents enter through acquire, which creates the system on first
 * use, and leave through release, which destroys it with the last user. When the chosen mesh
 * changes, or the crowd is too small for a new agent, rebuild takes the agents out, remakes query
 * and crowd, and puts them back. Each frame pre_update steps the crowd between two passes over the
 * agents.
 */
#include "engine/nav/nav_system.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace engine {

namespace {
// Keyed by the world's address; release erases the entry, so a later world at the same address
// does not find a dead system.
std::unordered_map<const World*, NavSystem*>& systems() {
    static std::unordered_map<const World*, NavSystem*> s;
    return s;
}
constexpr int kQueryNodes = 2048;
constexpr int kFirstCapacity = 64;
// The crowd's placement box grows with this; agents wider than it remake the crowd.
constexpr float kMinCrowdRadius = 1.f;
}  // namespace

// Counts one user on each call, so each acquire needs exactly one matching release.
NavSystem& NavSystem::acquire(World& world) {
    auto& all = systems();
    auto it = all.find(&world);
    NavSystem* s = it != all.end() ? it->second : nullptr;
    if (!s) {
        s = new NavSystem(world);
        all[&world] = s;
        world.add_system(s);
    }
    ++s->users_;
    return *s;
}

// May delete this object, so a caller must not touch any member afterwards.
void NavSystem::release() {
    if (--users_ > 0) return;
    world_->remove_system(this);
    systems().erase(world_);
    delete this;
}

NavSystem* NavSystem::find(const World& world) {
    auto it = systems().find(&world);
    return it == systems().end() ? nullptr : it->second;
}

NavSystem::NavSystem(World& world) : world_(&world) {}
NavSystem::~NavSystem() = default;

void NavSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

const dtQueryFilter& NavSystem::filter() const {
    static const dtQueryFilter all_walkable;
    return crowd_ ? *crowd_->getFilter(0) : all_walkable;
}

const float* NavSystem::search_extents() {
    static const float extents[3] = {2.f, 4.f, 2.f};
    return extents;
}

// ---- surfaces ----

std::shared_ptr<dtNavMesh> NavSystem::active_mesh() const {
    // Walks from the back, since the latest bake is last; surfaces without a mesh are passed over.
    for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it)
        if ((*it)->has_mesh()) return (*it)->mesh();
    return nullptr;
}

NavSystem& NavSystem::enter(NavMeshSurface& surface) {
    NavSystem& s = acquire(surface.game_object().world());
    s.surfaces_.push_back(&surface);
    // A surface that has not baked yet leaves the choice unchanged, and the running crowd is not
    // disturbed.
    if (s.active_mesh() != s.mesh_) s.rebuild();
    return s;
}

void NavSystem::leave(NavMeshSurface& surface) {
    // The surface goes first so that active_mesh cannot pick it again; release comes last because
    // it may delete this system.
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), &surface), surfaces_.end());
    if (active_mesh() != mesh_) rebuild();
    release();
}

void NavSystem::surface_changed(NavMeshSurface& surface) {
    // The latest bake wins: move it last.
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), &surface), surfaces_.end());
    surfaces_.push_back(&surface);
    rebuild();
}

// ---- agents ----

NavSystem& NavSystem::enter(NavMeshAgent& agent) {
    NavSystem& s = acquire(agent.game_object().world());
    s.agents_.push_back(&agent);
    agent.system_ = &s;
    // With capacity 64, the 65th agent makes this true, and the rebuild then sets room for 130.
    const bool full = static_cast<int>(s.agents_.size()) > s.capacity_;
    if (s.mesh_ && (full || agent.radius > s.max_radius_)) {
        s.rebuild();  // puts the new agent in too
    } else {
        agent.rejoin();
    }
    return s;
}

void NavSystem::leave(NavMeshAgent& agent) {
    agent.leave();
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
    release();
}

void NavSystem::rebuild() {
    // Agents leave while the old crowd still exists. Crowd and query are then freed before mesh_
    // is replaced, because both hold plain pointers into that mesh.
    for (auto* a : agents_) a->leave();
    crowd_.reset();
    query_.reset();
    mesh_ = active_mesh();
    if (mesh_) {
        query_.reset(dtAllocNavMeshQuery());
        crowd_.reset(dtAllocCrowd());
        capacity_ = std::max(kFirstCapacity, static_cast<int>(agents_.size()) * 2);
        max_radius_ = kMinCrowdRadius;
        for (auto* a : agents_) max_radius_ = std::max(max_radius_, a->radius);
        if (!query_ || !crowd_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes)) ||
            !crowd_->init(capacity_, max_radius_, mesh_.get())) {
            // After a failure all three are empty, so has_mesh is false and pre_update does
            // nothing. As mesh_ then differs from active_mesh, the next surface to enter or leave
            // tries again.
            log_error("navigation: could not set up the crowd on the new mesh");
            crowd_.reset();
            query_.reset();
            mesh_.reset();
        }
    }
    for (auto* a : agents_) a->rejoin();
}

void NavSystem::pre_update(float dt) {
    if (!crowd_ || dt <= 0.f) return;
    // Every agent finishes before_step before the crowd moves, and after_step runs only once the
    // whole crowd has moved.
    for (auto* a : agents_) a->before_step();
    crowd_->update(dt, nullptr);
    for (auto* a : agents_) a->after_step(dt);
}

}  // namespace engine
