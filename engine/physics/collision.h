#pragma once
// What on_collision_enter is told: the other side of a contact that has just begun.
// The pointers hold for the call; keep a Ref to hold on to the other side longer.
#include "engine/core/object.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* game_object = nullptr; // its object
    Rigidbody* rigidbody = nullptr;    // the body it moves with; null when static
    vec3 point{0.f};                   // where the two touch (world)
    vec3 normal{0.f, 1.f, 0.f};        // unit, from the other collider toward this one
    vec3 relative_velocity{0.f};       // this side's velocity minus the other's, just before the contact

    Transform& transform() const { return game_object->transform(); }
};

}  // namespace engine
