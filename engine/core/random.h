#pragma once
// The one shared random generator of the game; seedable for repeatable runs.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

namespace engine::random {

void seed(std::uint64_t s);
// Uniform integer from a to b - 1; a when b <= a.
int range(int a, int b);
// Uniform float in [a, b], both ends included.
float range(float a, float b);
// Uniform float in [0, 1].
float value();
// Uniformly distributed rotation.
glm::quat rotation();

}  // namespace engine::random
