// The game's arithmetic gives the same bits on every processor it ships for, so a
// seed plays the same game on a phone as on this machine. Each case folds the bit
// patterns of many results into one number, recorded on x86-64; the cross builds
// (scripts/cross-test) run this same test on arm64 and armhf.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

struct BitFold {
    std::uint64_t h = 1469598103934665603ull;
    void add(float f) {
        std::uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        h = (h ^ b) * 1099511628211ull;
    }
    void add(const vec3& v) { add(v.x), add(v.y), add(v.z); }
    void add(const quat& q) { add(q.w), add(q.x), add(q.y), add(q.z); }
};

// Inputs of our own, so the case depends on nothing but the arithmetic under test.
struct MathInputs {
    std::uint32_t s = 2463534242u;
    float unit() {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return static_cast<float>(s >> 8) / 16777216.f;
    }
    float in(float lo, float hi) { return lo + (hi - lo) * unit(); }
    vec3 angles() {
        const float x = in(-400.f, 400.f), y = in(-400.f, 400.f), z = in(-400.f, 400.f);
        return {x, y, z};
    }
    vec3 direction() {
        const float x = in(-1.f, 1.f), y = in(-1.f, 1.f), z = in(-1.f, 1.f);
        return {x, y, z};
    }
};

struct MathCase {
    const char* name;
    std::uint64_t folded;
    std::function<void(MathInputs&, BitFold&)> step;
};

}  // namespace

TEST(SameMath, every_processor_folds_the_same_bits) {
    const MathCase cases[] = {
        {"euler and back", 0x8bd0bfbd5f7ca6b8ull,
         [](MathInputs& in, BitFold& f) {
             const quat q = euler(in.angles());
             f.add(q);
             f.add(to_euler(q));
         }},
        {"slerp and rotate_towards", 0x5172fddba80afd95ull,
         [](MathInputs& in, BitFold& f) {
             const quat a = euler(in.angles()), b = euler(in.angles());
             const float t = in.unit(), most = in.in(0.f, 90.f);
             f.add(slerp(a, b, t));
             f.add(rotate_towards(a, b, most));
             f.add(angle_between(a, b));
         }},
        {"look_rotation and vector angles", 0xd467b89e975aa432ull,
         [](MathInputs& in, BitFold& f) {
             const vec3 a = in.direction(), b = in.direction();
             f.add(look_rotation(a));
             f.add(angle_between(a, b));
             f.add(portable::atan2(a.x, a.z));
             const float half_fov = in.in(-1.5f, 1.5f);
             f.add(portable::tan(half_fov));
         }},
        {"angles and damping", 0x34aa7294ad6c2a5full,
         [](MathInputs& in, BitFold& f) {
             // Named first: the order a call's arguments are worked out in differs
             // between the processors' compilers.
             const float from = in.in(-720.f, 720.f), to = in.in(-720.f, 720.f), step = in.in(0.f, 30.f);
             f.add(move_towards_angle(from, to, step));
             f.add(delta_angle(to, from));
             const float at = in.in(-10.f, 10.f), goal = in.in(-10.f, 10.f), time = in.in(0.05f, 1.f);
             float v = in.in(-3.f, 3.f);
             f.add(smooth_damp(at, goal, v, time, 0.02f));
             f.add(v);
         }},
        {"the shared generator", 0x23e1c7ac1a2d2396ull,
         [](MathInputs& in, BitFold& f) {
             (void)in;
             f.add(random::range(-5.f, 5.f));
             f.add(static_cast<float>(random::range(0, 1000)));
             f.add(random::rotation());
         }},
    };
    for (const MathCase& c : cases) {
        SCOPED_TRACE(c.name);
        MathInputs in;
        BitFold f;
        random::seed(11);
        for (int i = 0; i < 20000; ++i) c.step(in, f);
        EXPECT_EQ(f.h, c.folded) << std::hex << "0x" << f.h;
    }
}
