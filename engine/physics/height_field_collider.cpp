#include "engine/physics/height_field_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/height_field.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"

namespace engine {

namespace {

// Bullet's shape only points at its samples; this one keeps a copy.
struct SampleStore {
    std::vector<float> samples;
};
class OwnedHeightShape : private SampleStore, public btHeightfieldTerrainShape {
public:
    OwnedHeightShape(const HeightField& f)
        : SampleStore{f.heights},
          // Flipped edges split each cell along the same diagonal as the field's triangles.
          btHeightfieldTerrainShape(f.columns, f.rows, samples.data(), f.min_height(), f.max_height(), 1, true) {}
};

}  // namespace

Collider::ShapeKey HeightFieldCollider::shape_key() const {
    const HeightField* f = get_component<HeightField>();
    if (!f) return {};
    const std::string_view bytes(reinterpret_cast<const char*>(f->heights.data()), f->heights.size() * sizeof(float));
    const std::uint64_t h = std::hash<std::string_view>{}(bytes);  // 32 bits wide on 32-bit processors
    return {f->size.x, f->size.y, static_cast<float>(f->columns), static_cast<float>(f->rows),
            static_cast<float>(h & 0xffffu), static_cast<float>(h >> 16 & 0xffffu), static_cast<float>(h >> 32 & 0xffffu),
            static_cast<float>(h >> 48 & 0xffffu)};
}

vec3 HeightFieldCollider::shape_center() const {
    // Bullet centres the shape between the lowest and the highest sample.
    const HeightField* f = get_component<HeightField>();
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
    return shape;
}

VARNOK_REGISTER(HeightFieldCollider) {}

}  // namespace engine
