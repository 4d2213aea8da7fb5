#pragma once
// Contacts of a box with a height field, found at the box's corners: each corner
// over a triangle of the field that lies below the surface, or within the contact
// threshold above it, touches that triangle. Bullet's general path runs a
// separating-axis search against every triangle near every box each step, which
// is most of a step once a blast has thrown debris and toppled a few soldiers.
// Boxes larger than a cell of the field keep the general path: a crest between
// two corners could poke into their faces unseen.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

class btCollisionDispatcher;

namespace engine::detail {

class BoxTerrainCreateFunc : public btCollisionAlgorithmCreateFunc {
public:
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;

private:
    btConvexConcaveCollisionAlgorithm::CreateFunc general_;
    btConvexConcaveCollisionAlgorithm::SwappedCreateFunc general_swapped_;
};

// Both orders of the pair, for the dispatcher to keep for as long as it lives.
struct BoxTerrainContacts {
    BoxTerrainCreateFunc box_first;
    BoxTerrainCreateFunc field_first;
    void register_with(btCollisionDispatcher& dispatcher);
};

}  // namespace engine::detail
