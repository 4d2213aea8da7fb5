#pragma once
// Conversions between the engine's GLM types and Bullet's (physics module only).
#include <LinearMath/btTransform.h>

#include <cstring>

#include "engine/core/math.h"

namespace engine::detail {

// Built in one register and stored whole: Bullet copies vectors 16 bytes at a time,
// and a copy of one written in pieces stalls until the pieces reach the cache.
inline btVector3 bt(const vec3& v) {
    typedef btScalar Lanes __attribute__((vector_size(4 * sizeof(btScalar))));
    static_assert(sizeof(Lanes) == sizeof(btVector3));
    const Lanes lanes{v.x, v.y, v.z, 0};
    btVector3 out;
    std::memcpy(static_cast<void*>(&out), &lanes, sizeof out);
    return out;
}
inline vec3 gv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const quat& q) {
    quat n = glm::normalize(q);
    return {n.x, n.y, n.z, n.w};
}
inline quat gq(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform bt(const vec3& p, const quat& q) { return btTransform(bt(q), bt(p)); }

}  // namespace engine::detail
