/*
 * Steps a small world at sixty frames a second, emits from a seeded particle emitter and reads its
 * live particles back to check them. The tests share one configuration and override the fields
 * their expectation depends on, so a change to a shared number such as the burst of 12 shifts
 * counts asserted further down. Emission starts with a call to play, or with emit for a given
 * number. The budget scale is static and outlives a test, so it has to be put back.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/render/particle_emitter.h"

namespace engine {
namespace {

constexpr float kDt = 1.f / 60.f;

ParticleEmitter* make_emitter(World& w, int seed) {
    GameObject* o = w.create_object("Sparks");
    auto* e = o->add_component<ParticleEmitter>();
    e->play_on_awake = false;
    e->seed = seed;
    e->rate = 30.f;
    e->burst = 12;
    e->lifetime = {0.5f, 1.5f};
    e->speed = {2.f, 6.f};
    e->cone = 40.f;
    e->radius = 0.2f;
    e->gravity = 1.f;
    return e;
}

// Returns the particles by value, because the world and its emitter end with this call.
std::vector<Particle> run(int seed, int frames) {
    World w;
    ParticleEmitter* e = make_emitter(w, seed);
    e->play();
    for (int i = 0; i < frames; ++i) w.step(kDt);
    return e->particles();
}

TEST(ParticleEmitter, a_seed_repeats_a_run_exactly_and_another_seed_differs) {
    // 45 frames are 0.75 s, longer than the shortest lifetime of 0.5 s, so the comparison can take
    // in deaths as well as the burst and the steady emission.
    auto a = run(7, 45), b = run(7, 45), c = run(8, 45);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].velocity, b[i].velocity) << i;
        EXPECT_EQ(a[i].lifetime, b[i].lifetime) << i;
    }
    bool differs = a.size() != c.size();
    for (std::size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].position != c[i].position;
    EXPECT_TRUE(differs);
}

// A following emitter carries its live particles as it moves (a flash on a gun that
// kicks); an ordinary one leaves them where they were made.
TEST(ParticleEmitter, a_following_emitter_carries_its_particles_and_another_leaves_them) {
    for (bool follow : {true, false}) {
        World w;
        ParticleEmitter* e = make_emitter(w, 5);
        // With rate, speed, gravity and radius at zero, the burst lies at the origin and moving
        // the emitter is all that can displace it.
        e->rate = 0.f;
        e->speed = {0.f, 0.f};
        e->gravity = 0.f;
        e->radius = 0.f;
        e->lifetime = {10.f, 10.f};
        e->follow = follow;
        e->play();
        w.step(kDt);
        const vec3 moved{0.5f, 1.f, -2.f};
        e->transform().set_position(moved);
        w.step(kDt);
        w.step(kDt);
        ASSERT_FALSE(e->particles().empty());
        for (const Particle& p : e->particles())
            EXPECT_LT(glm::distance(p.position, follow ? moved : vec3{0.f}), 1e-4f) << (follow ? "following" : "left");
    }
}

TEST(ParticleEmitter, bursts_emits_at_its_rate_for_its_duration_and_particles_die_at_their_age) {
    World w;
    ParticleEmitter* e = make_emitter(w, 3);
    e->lifetime = {10.f, 10.f};
    e->rate = 20.f;
    e->duration = 0.5f;
    e->play();
    EXPECT_EQ(e->particles().size(), 12u);  // the burst, at once
    for (int i = 0; i < 60; ++i) w.step(kDt);
    // Twenty a second for half a second, then no more.
    EXPECT_EQ(e->particles().size(), 22u);
    EXPECT_FALSE(e->is_playing());
    // Lifetime is fixed at emission: the 22 older particles keep their ten seconds, and the three
    // new ones die within the 12 steps, which make 0.2 s.
    e->lifetime = {0.1f, 0.1f};
    e->emit(3);
    for (int i = 0; i < 12; ++i) w.step(kDt);
    EXPECT_EQ(e->particles().size(), 22u);  // the three short-lived ones are gone
}

TEST(ParticleEmitter, particles_leave_in_the_cone_fall_with_gravity_and_change_over_life) {
    World w;
    ParticleEmitter* e = make_emitter(w, 5);
    e->radius = 0.f;
    e->gravity = 0.f;
    e->cone = 10.f;
    e->transform().set_rotation(glm::angleAxis(glm::radians(90.f), vec3{0.f, 1.f, 0.f}));  // forward is +X
    e->emit(50);
    for (const Particle& p : e->particles()) {
        vec3 d = glm::normalize(p.velocity);
        // x is the cosine of the angle to +X, so within 10 degrees it is at least 0.985.
        EXPECT_GE(d.x, std::cos(glm::radians(10.f)) - 1e-4f);
    }
    e->gravity = 1.f;
    float vy = e->particles()[0].velocity.y;
    // Gravity acts on particles already in flight: 0.1 s x 9.81 takes 0.981 off the vertical
    // speed.
    e->step(0.1f);
    EXPECT_NEAR(e->particles()[0].velocity.y, vy - 0.981f, 1e-4f);

    Particle p;
    p.lifetime = 2.f;
    p.age = 1.f;
    e->start_size = 1.f;
    e->end_size = 3.f;
    e->start_color = {1.f, 0.f, 0.f, 1.f};
    e->end_color = {0.f, 0.f, 1.f, 0.f};
    e->atlas_columns = 4;
    e->atlas_rows = 2;
    e->frames = 8;
    EXPECT_FLOAT_EQ(e->size_of(p), 2.f);
    EXPECT_EQ(e->color_of(p), (vec4{0.5f, 0.f, 0.5f, 0.5f}));
    EXPECT_EQ(e->frame_of(p), 4);
    // 1.99 / 2 of 8 frames is 7.96, cut down to 7, the last index.
    p.age = 1.99f;
    EXPECT_EQ(e->frame_of(p), 7);
}

// Once playing, an emitter's particles stay where they were put in memory for its
// whole life: what it can hold at once is taken when it starts (a shot's new flash
// then allocates once, not in each of its first frames).
TEST(ParticleEmitter, a_playing_emitter_has_room_for_every_particle_from_its_start) {
    struct Case {
        const char* what;
        float rate;
        int burst;
        float duration;
        vec2 lifetime;
    };
    // The second row's lifetime range has its larger end first, so room reckoned from its second
    // value alone would be too small.
    const Case cases[] = {
        {"steady rate", 30.f, 12, 0.f, {0.5f, 1.5f}},
        {"longer life drawn first", 40.f, 1, 0.f, {2.f, 0.5f}},
        {"short emission", 200.f, 5, 0.1f, {1.f, 1.f}},
        {"burst only", 0.f, 50, 0.f, {1.f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        ParticleEmitter* e = make_emitter(w, 3);
        e->rate = c.rate;
        e->burst = c.burst;
        e->duration = c.duration;
        e->lifetime = c.lifetime;
        e->play();
        w.step(kDt);
        ASSERT_FALSE(e->particles().empty());
        const Particle* at = e->particles().data();
        std::size_t most = 0;
        for (int i = 0; i < 240; ++i) {
            w.step(kDt);
            most = std::max(most, e->particles().size());
            // An emptied list is skipped: with a one-second life the burst is gone long before the
            // 240 frames (4 s) end.
            if (!e->particles().empty()) {
                EXPECT_EQ(e->particles().data(), at) << "frame " << i;
            }
        }
        EXPECT_GT(most, 1u);
    }
}

TEST(ParticleEmitter, the_budget_scale_caps_live_particles) {
    World w;
    ParticleEmitter* e = make_emitter(w, 9);
    e->max_particles = 40;
    // 40 x 0.5 leaves room for 20 of the 100 asked for.
    ParticleEmitter::set_budget_scale(0.5f);
    e->emit(100);
    EXPECT_EQ(e->particles().size(), 20u);
    ParticleEmitter::set_budget_scale(1.f);
}

}  // namespace
}  // namespace engine
