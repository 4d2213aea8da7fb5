/*
 * Finds contacts between small boxes and a height field by testing the box's eight corners against
 * the triangles beneath them. BoxTerrainContacts registers a create function for each order of the
 * pair. For each new pair the create function compares the box with a cell and makes either the
 * corner algorithm or Bullet's general one. The corner algorithm works in the field's frame,
 * gathers nearby triangles, and adds at most one contact per corner to a manifold it owns.
 */
#include "engine/physics/box_terrain_contact.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <new>

namespace engine::detail {

namespace {

// The triangles of the field under a box, in the field's frame. A box no larger
// than a cell spans at most two cells a side.
class Triangles : public btTriangleCallback {
public:
    // Two triangles a cell over three by three cells, 18 in all; triangles past that are ignored.
    static constexpr int kMost = 2 * 3 * 3;
    btVector3 v[kMost][3];
    int count = 0;
    void processTriangle(btVector3* t, int, int) override {
        if (count == kMost) return;
        for (int i = 0; i < 3; ++i) v[count][i] = t[i];
        ++count;
    }
};

// Whether (x, z) lies over triangle t, seen from above.
bool over(const btVector3 t[3], btScalar x, btScalar z) {
    // The sign tells on which side of edge a-b the point lies. For corners (0, 0), (1, 0), (0, 1)
    // in x and z, the point (0.25, 0.25) gives 0.25, 0.5 and 0.25: all one sign, so it is inside.
    auto side = [&](const btVector3& a, const btVector3& b) {
        return (b.x() - a.x()) * (z - a.z()) - (b.z() - a.z()) * (x - a.x());
    };
    // Lets a point on an edge shared by two triangles count as over them despite rounding. Both
    // signs are accepted below because the winding may run either way.
    constexpr btScalar kSlack = 1e-6f;
    const btScalar s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
    return (s0 >= -kSlack && s1 >= -kSlack && s2 >= -kSlack) || (s0 <= kSlack && s1 <= kSlack && s2 <= kSlack);
}

class BoxTerrainAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BoxTerrainAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                        const btCollisionObjectWrapper* b, bool field_first)
        : btActivatingCollisionAlgorithm(info, a, b), field_first_(field_first) {}
    BoxTerrainAlgorithm(const BoxTerrainAlgorithm&) = delete;
    BoxTerrainAlgorithm& operator=(const BoxTerrainAlgorithm&) = delete;
    ~BoxTerrainAlgorithm() override {
        // The manifold belongs to the dispatcher's pool and has to go back there.
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        const btCollisionObjectWrapper* box_w = field_first_ ? w1 : w0;
        const btCollisionObjectWrapper* field_w = field_first_ ? w0 : w1;
        // Made once and kept between steps so that contact points persist. The box is always its
        // first body, whichever order the pair came in.
        if (!manifold_) manifold_ = m_dispatcher->getNewManifold(box_w->getCollisionObject(), field_w->getCollisionObject());
        out->setPersistentManifold(manifold_);

        const auto& box = *static_cast<const btBoxShape*>(box_w->getCollisionShape());
        const auto& field = *static_cast<const btHeightfieldTerrainShape*>(field_w->getCollisionShape());
        const btTransform& field_pose = field_w->getWorldTransform();
        // In the field's frame height is y, so finding the triangle under a corner needs only x
        // and z.
        const btTransform box_in_field = field_pose.inverseTimes(box_w->getWorldTransform());
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btScalar reach = manifold_->getContactBreakingThreshold();
        const btScalar surface = field.getMargin();

        btVector3 corners[8];
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (int i = 0; i < 8; ++i) {
            // The low three bits of i choose the signs: i = 5 gives +x, -y, +z.
            const btVector3 local((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                                  (i & 4) ? half.z() : -half.z());
            corners[i] = box_in_field * local;
            lo.setMin(corners[i]);
            hi.setMax(corners[i]);
        }
        // Widens the search so that a corner still hovering within reach of the surface finds its
        // triangle.
        const btVector3 pad(reach + surface, reach + surface, reach + surface);
        Triangles under;
        field.processAllTriangles(&under, lo - pad, hi + pad);

        for (const btVector3& c : corners) {
            for (int t = 0; t < under.count; ++t) {
                const btVector3* tri = under.v[t];
                if (!over(tri, c.x(), c.z())) continue;
                btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
                // Turned upward so that a corner under the surface gets a negative depth and is
                // pushed up, not down.
                if (n.y() < 0) n = -n;
                const btScalar len = n.length();
                if (!(len > SIMD_EPSILON)) break;
                n /= len;
                // Measured from the surface raised by the field's margin. Over flat ground at 0
                // with margin 0.04, a corner at 0.03 has depth -0.01, and the contact point below
                // comes out at 0.04.
                const btScalar depth = n.dot(c - tri[0]) - surface;
                if (depth < reach) {
                    // In the manifold's order (box, field): the normal from the field toward
                    // the box and the point on the field, whichever order the pair came in.
                    const btVector3 normal = field_pose.getBasis() * n;
                    out->addContactPoint(normal, field_pose * c - normal * depth, depth);
                }
                // The first triangle under a corner settles it, so a corner on a shared edge does
                // not add two contacts.
                break;
            }
        }
        // Moves the kept points along with the bodies and drops those that have drifted past the
        // breaking threshold.
        out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // The full step: this algorithm reports no earlier time of impact.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
    bool field_first_;
};

}  // namespace

btCollisionAlgorithm* BoxTerrainCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                      const btCollisionObjectWrapper* a,
                                                                      const btCollisionObjectWrapper* b) {
    const btCollisionObjectWrapper* box_w = m_swapped ? b : a;
    const btCollisionObjectWrapper* field_w = m_swapped ? a : b;
    const auto& box = *static_cast<const btBoxShape*>(box_w->getCollisionShape());
    // The field's local scaling serves as its cell size, which holds when its samples lie one unit
    // apart before scaling.
    const btVector3 cell = field_w->getCollisionShape()->getLocalScaling();
    const btVector3 size = box.getHalfExtentsWithMargin() * 2;
    // The longest side is compared with the shorter cell side. On cells of 1 by 2, a box 0.8 long
    // gets the corner test and one 1.2 long the general path.
    if (std::max({size.x(), size.y(), size.z()}) > std::min(cell.x(), cell.z()))
        return m_swapped ? general_swapped_.CreateCollisionAlgorithm(info, a, b)
                         : general_.CreateCollisionAlgorithm(info, a, b);
    // Built in the dispatcher's memory because the dispatcher destroys the algorithm and frees it
    // there.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTerrainAlgorithm));
    return new (memory) BoxTerrainAlgorithm(info, a, b, m_swapped);
}

void BoxTerrainContacts::register_with(btCollisionDispatcher& dispatcher) {
    // Set before registering so that the first pair already reads its wrappers in the right order.
    // The dispatcher stores the addresses of both members, so this object must stay where it is.
    field_first.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, &box_first);
    dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &field_first);
}

}  // namespace engine::detail
