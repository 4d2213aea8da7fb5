#pragma once
// Conversions between the engine's GLM types and Bullet's (physics module only).
#include <LinearMath/btTransform.h>

#include "engine/core/math.h"

namespace engine::detail {

inline btVector3 bt(const vec3& v) { return {v.x, v.y, v.z}; }
inline vec3 gv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const quat& q) {
    quat n = glm::normalize(q);
    return {n.x, n.y, n.z, n.w};
}
inline quat gq(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform bt(const vec3& p, const quat& q) { return btTransform(bt(q), bt(p)); }

}  // namespace engine::detail
