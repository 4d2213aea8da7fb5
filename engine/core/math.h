#pragma once
// Math conventions: Y up, Z forward, X right (left-handed, as the game's numbers
// assume). Euler angles are degrees applied about Z, then X, then Y.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using quat = glm::quat;
using mat4 = glm::mat4;

inline constexpr vec3 kForward{0.f, 0.f, 1.f};
inline constexpr vec3 kUp{0.f, 1.f, 0.f};
inline constexpr vec3 kRight{1.f, 0.f, 0.f};

// Rotation from Euler degrees (about Z, then X, then Y).
quat euler(const vec3& degrees);
inline quat euler(float x, float y, float z) { return euler(vec3{x, y, z}); }
// Euler degrees of a rotation, each in [0, 360).
vec3 to_euler(const quat& q);

quat identity_rotation();
quat angle_axis(float degrees, const vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
quat look_rotation(const vec3& forward, const vec3& up = kUp);
// Spherical interpolation; t clamped to [0, 1].
quat slerp(const quat& a, const quat& b, float t);
// Rotates a towards b by at most max_degrees.
quat rotate_towards(const quat& a, const quat& b, float max_degrees);
float angle_between(const quat& a, const quat& b);
float angle_between(const vec3& a, const vec3& b);

float lerp(float a, float b, float t);
vec3 lerp(const vec3& a, const vec3& b, float t);
vec4 lerp(const vec4& a, const vec4& b, float t);
float inverse_lerp(float a, float b, float v);
float clamp01(float v);
float move_towards(float current, float target, float max_delta);
// Returns the target exactly when it is within reach.
vec3 move_towards(const vec3& current, const vec3& target, float max_delta);
float move_towards_angle(float current, float target, float max_delta);
// Signed difference target - current wrapped to (-180, 180].
float delta_angle(float current, float target);
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt);
// Repeats t in [0, length).
float repeat(float t, float length);
float ping_pong(float t, float length);

// Inverse trigonometry and tangent that round alike on every processor: the C
// library's float versions differ in the last bit between x86-64 and arm64, enough
// to make a seeded run drift apart; its double versions round to the same float.
// (Its float sin, cos, exp, exp2, log2, pow and hypot already agree.)
namespace portable {
inline float atan2(float y, float x) { return static_cast<float>(std::atan2(double(y), double(x))); }
inline float asin(float x) { return static_cast<float>(std::asin(double(x))); }
inline float acos(float x) { return static_cast<float>(std::acos(double(x))); }
inline float tan(float x) { return static_cast<float>(std::tan(double(x))); }
}  // namespace portable

}  // namespace engine
