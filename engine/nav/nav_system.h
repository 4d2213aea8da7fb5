#pragma once
// Navigation for one world: the mesh in use, a query on it and the crowd that
// moves the agents. It lives while any surface or agent is enabled in that world.
#include <memory>
#include <vector>

#include "engine/core/world.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class NavMeshSurface;
class NavMeshAgent;

class NavSystem : public System {
public:
    // An enabled surface or agent joins its world's system (made on first use)
    // and leaves it when disabled; the last to leave ends the system.
    static NavSystem& enter(NavMeshSurface& surface);
    static NavSystem& enter(NavMeshAgent& agent);
    void leave(NavMeshSurface& surface);
    void leave(NavMeshAgent& agent);
    // The world's system if one exists.
    static NavSystem* find(const World& world);

    // The mesh in use is the latest baked one among the enabled surfaces.
    void surface_changed(NavMeshSurface& surface);  // baked again or cleared

    bool has_mesh() const { return mesh_ != nullptr; }
    const dtNavMesh* mesh() const { return mesh_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }
    dtCrowd* crowd() const { return crowd_.get(); }
    const dtQueryFilter& filter() const;
    // Half extents of the box searched for the mesh point nearest a position.
    static const float* search_extents();

    // Moves the agents by the frame's scaled time (none when it is 0).
    void pre_update(float dt) override;

private:
    static NavSystem& acquire(World& world);
    void release();
    explicit NavSystem(World& world);
    ~NavSystem() override;
    struct QueryDeleter { void operator()(dtNavMeshQuery* q) const; };
    struct CrowdDeleter { void operator()(dtCrowd* c) const; };
    // Remakes the query and the crowd on the mesh in use and puts every agent back.
    void rebuild();
    std::shared_ptr<dtNavMesh> active_mesh() const;

    World* world_;
    int users_ = 0;
    std::vector<NavMeshSurface*> surfaces_;  // latest bake last
    std::vector<NavMeshAgent*> agents_;
    std::shared_ptr<dtNavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 0;
    float max_radius_ = 0;
};

}  // namespace engine
