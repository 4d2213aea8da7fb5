#pragma once
// Queries on the current world's colliders, and the physics settings (gravity,
// which layers collide). Queries see every collider as its transform is now.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// Bit i stands for layer i (0-31).
inline constexpr int kAllLayers = -1;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* game_object = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;     // the body the collider moves with; null when static
    vec3 point{0.f};
    vec3 normal{0.f, 1.f, 0.f};         // unit, facing the ray's origin
    float distance = 0.f;

    Transform& transform() const;
};

namespace physics {

// The nearest collider on a layer in `layer_mask` along the ray, within
// max_distance. The direction need not be unit length; a zero direction, a
// max_distance <= 0 or a non-finite input finds nothing. Triggers are passed
// through unless hit_triggers. The pointers hold until the frame's destructions.
std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction, float max_distance,
                                  int layer_mask = kAllLayers, bool hit_triggers = false);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> raycast_all(const vec3& origin, const vec3& direction, float max_distance,
                                    int layer_mask = kAllLayers, bool hit_triggers = false);
// Every collider touching or inside the sphere, each once, in no particular order.
std::vector<Collider*> overlap_sphere(const vec3& center, float radius, int layer_mask = kAllLayers,
                                      bool hit_triggers = true);

// Layers whose colliders pass through each other (no contacts, no callbacks).
// Settings of the whole program; queries are not affected. The solid parts of
// a body meet others as its own object's layer.
void ignore_layer_collision(int layer_a, int layer_b, bool ignore = true);
bool get_ignore_layer_collision(int layer_a, int layer_b);
// Whether colliders on these layers meet.
bool layers_collide(int layer_a, int layer_b);

vec3 gravity();
void set_gravity(const vec3& g);

}  // namespace physics
}  // namespace engine
