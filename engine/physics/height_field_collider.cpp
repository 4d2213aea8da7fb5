#include "engine/physics/height_field_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>

#include "engine/core/height_field.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"

namespace engine {

namespace {

// Bullet's shape only points at its samples; this one keeps a copy.
struct SampleStore {
    std::vector<float> samples;
};
// SampleStore comes first among the bases so that the copy exists before Bullet's constructor
// takes its address, and outlives Bullet's part on destruction.
class OwnedHeightShape : private SampleStore, public btHeightfieldTerrainShape {
public:
    OwnedHeightShape(const HeightField& f)
        : SampleStore{f.heights},
          // Flipped edges split each cell along the same diagonal as the field's triangles.
          btHeightfieldTerrainShape(f.columns, f.rows, samples.data(), f.min_height(), f.max_height(), 1, true) {}
};

}  // namespace

Collider::ShapeKey HeightFieldCollider::shape_key() const {
    // Looked at every physics step: what tells an edit costs nothing per sample.
    const HeightField* f = get_component<HeightField>();
    if (!f) return {};
    const std::uint64_t at = reinterpret_cast<std::uintptr_t>(f->heights.data());  // 32 bits on 32-bit processors
    const std::uint64_t revision = f->revision();
    return {f->size.x, f->size.y, static_cast<float>(f->columns), static_cast<float>(f->rows),
            static_cast<float>(f->heights.size()), static_cast<float>(at & 0xffffffu),
            static_cast<float>(at >> 24 & 0xffffffu), static_cast<float>(revision & 0xffffffu)};
}

vec3 HeightFieldCollider::shape_center() const {
    // Bullet centres the shape between the lowest and the highest sample.
    const HeightField* f = get_component<HeightField>();
    // Heights from 2 to 6 give an offset of 4, before the object's scale.
    return f ? vec3(0.f, (f->min_height() + f->max_height()) * 0.5f, 0.f) : vec3(0.f);
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::make_shape(const vec3& scale) const {
    const std::string who = "HeightFieldCollider on '" + game_object().name() + "': ";
    const HeightField* f = get_component<HeightField>();
    if (!f) {
        log_error(who + "no HeightField on the object");
        return nullptr;
    }
    if (std::string why = f->problem(); !why.empty()) {
        log_error(who + "the HeightField " + why);
        return nullptr;
    }
    auto shape = std::make_unique<OwnedHeightShape>(*f);
    const vec3 step{f->size.x / static_cast<float>(f->columns - 1), 1.f, f->size.y / static_cast<float>(f->rows - 1)};
    shape->setLocalScaling(detail::bt(step * scale));
    // Rays then skip the chunks of the grid whose heights they pass above or below,
    // instead of walking every cell under them (the crosshair's ray is 5 km long).
    shape->buildAccelerator();
    return shape;
}

// Nothing to register here, since the shape comes wholly from the HeightField.
VARNOK_REGISTER(HeightFieldCollider) {}

}  // namespace engine
