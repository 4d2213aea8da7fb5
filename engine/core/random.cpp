#include "engine/core/random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine::random {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(0x5eed);
    return g;
}
// 24 random bits mapped onto [0, 1] so both ends are reachable.
float unit() { return static_cast<float>(gen()() >> 40) / static_cast<float>((1u << 24) - 1); }
}  // namespace

void seed(std::uint64_t s) { gen().seed(s); }

int range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<long long> d(a, static_cast<long long>(b) - 1);
    return static_cast<int>(d(gen()));
}

float range(float a, float b) {
    // a + (b - a) * 1 can round one step past b: the ends hold it inside.
    float lo = std::min(a, b), hi = std::max(a, b);
    return std::clamp(a + (b - a) * unit(), lo, hi);
}

float value() { return unit(); }

glm::quat rotation() {
    // Shoemake's uniform quaternion.
    float u1 = unit(), u2 = unit() * 6.2831853f, u3 = unit() * 6.2831853f;
    float s1 = std::sqrt(1.f - u1), s2 = std::sqrt(u1);
    return glm::normalize(glm::quat(s2 * std::cos(u3), s1 * std::sin(u2), s1 * std::cos(u2), s2 * std::sin(u3)));
}

}  // namespace engine::random
