/*
 * Rotation, interpolation and angle helpers built on glm. Callers work in degrees, which are
 * turned into radians and back right at the trigonometric calls, and inverse functions go through
 * the portable wrappers so that seeded runs agree across processors. The functions keep no state
 * between calls; smooth_damp instead carries its speed in a reference that the caller holds from
 * step to step. Degenerate input such as a zero axis or equal bounds mostly takes an early return
 * before a division.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Degrees per radian: divide to get radians, multiply to get degrees.
constexpr float kDeg = 57.29577951308232f;
// fmod keeps the sign, so -30 stays -30 and becomes 330 here. The second test catches a tiny
// negative such as -1e-9, where adding 360 rounds to exactly 360.
float wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0.f) a += 360.f;
    if (a >= 360.f) a -= 360.f;
    return a;
}
}  // namespace

quat identity_rotation() { return quat(1.f, 0.f, 0.f, 0.f); }

quat angle_axis(float degrees, const vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return identity_rotation();
    return glm::angleAxis(degrees / kDeg, axis / len);
}

quat euler(const vec3& d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    quat qx = glm::angleAxis(d.x / kDeg, kRight);
    quat qy = glm::angleAxis(d.y / kDeg, kUp);
    quat qz = glm::angleAxis(d.z / kDeg, kForward);
    return qy * qx * qz;
}

vec3 to_euler(const quat& qin) {
    quat q = glm::normalize(qin);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    float sx = -m[2][1];              // row 1, col 2
    // Rounding can push the entry just past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = portable::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = portable::atan2(m[2][0], m[2][2]);
        z = portable::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into Y.
        y = portable::atan2(-m[0][2], m[0][0]);
        // With z at 0 the first matrix column is (cos y, 0, -sin y), which is what the atan2 above
        // reads.
        z = 0.f;
    }
    return {wrap360(x * kDeg), wrap360(y * kDeg), wrap360(z * kDeg)};
}

quat look_rotation(const vec3& forward, const vec3& up) {
    float flen = glm::length(forward);
    if (flen < 1e-9f) return identity_rotation();
    vec3 z = forward / flen;
    // Up cross forward gives right in these axes: Y cross Z is X.
    vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right vector.
        x = glm::cross(std::fabs(z.y) < 0.99f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

namespace {
// glm::slerp's steps, with an arc cosine that rounds alike on every processor.
quat slerp_unclamped(const quat& a, const quat& b, float t) {
    quat z = b;
    float cos_theta = glm::dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (cos_theta < 0.f) {
        z = -b;
        cos_theta = -cos_theta;
    }
    // Nearly equal rotations would divide by a sine close to 0, so they are mixed linearly.
    if (cos_theta > 1.f - glm::epsilon<float>())
        return quat(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t), glm::mix(a.z, z.z, t));
    const float angle = portable::acos(cos_theta);
    return (std::sin((1.f - t) * angle) * a + std::sin(t * angle) * z) / std::sin(angle);
}
}  // namespace

quat slerp(const quat& a, const quat& b, float t) { return slerp_unclamped(a, b, clamp01(t)); }

float angle_between(const quat& a, const quat& b) {
    // The dot is the cosine of half the angle, hence the doubling below; fabs treats q and -q
    // alike, so the result lies in 0 to 180.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * portable::acos(d) * kDeg;
}

float angle_between(const vec3& a, const vec3& b) {
    float den = glm::length(a) * glm::length(b);
    if (den < 1e-12f) return 0.f;
    return portable::acos(std::clamp(glm::dot(a, b) / den, -1.f, 1.f)) * kDeg;
}

quat rotate_towards(const quat& a, const quat& b, float max_degrees) {
    float angle = angle_between(a, b);
    if (angle <= max_degrees || angle < 1e-6f) return b;
    // The share of the whole turn: 30 degrees allowed out of 120 gives t = 0.25.
    float t = std::min(1.f, max_degrees / angle);
    return slerp_unclamped(a, b, t);
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
vec3 lerp(const vec3& a, const vec3& b, float t) { return a + (b - a) * clamp01(t); }
vec4 lerp(const vec4& a, const vec4& b, float t) { return a + (b - a) * clamp01(t); }

float inverse_lerp(float a, float b, float v) {
    if (a == b) return 0.f;
    return clamp01((v - a) / (b - a));
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

vec3 move_towards(const vec3& current, const vec3& target, float max_delta) {
    vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters for a negative max_delta, which the first test lets through to the
    // division.
    if (dist <= max_delta || dist == 0.f) return target;
    return current + d / dist * max_delta;
}

float repeat(float t, float length) {
    if (length <= 0.f) return 0.f;
    // floor wraps negatives upward: repeat(-30, 360) is -30 + 360 = 330.
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float ping_pong(float t, float length) {
    t = repeat(t, length * 2.f);
    // ping_pong(5, 3): t stays 5 within 6, and 3 - |5 - 3| = 1.
    return length - std::fabs(t - length);
}

float delta_angle(float current, float target) {
    // From 350 to 10: -340 repeats to 20. From 10 to 350: 340 becomes -20.
    float d = repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

float move_towards_angle(float current, float target, float max_delta) {
    float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) return target;
    // The result is not wrapped: from 350 towards 10 by 15 gives 365.
    return move_towards(current, current + d, max_delta);
}

float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.f / smooth_time;
    float x = omega * dt;
    // Approximates exp(-omega * dt), the decay of a critically damped spring, without calling exp.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Both sides agree when the step has passed the target, from below or above; it then stops
    // there with zero velocity.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0.f ? (out - target) / dt : 0.f;
    }
    return out;
}

}  // namespace engine
