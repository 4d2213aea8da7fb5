/*
 * Simulates particles on the CPU and works out how each looks at its age. play() seeds the
 * generator, resets the clocks and spawns the burst; update() then hands each frame's time to
 * step(), which moves and ages the living, drops the dead and spawns what the rate owes. New
 * particles go through spawn(), which enforces the budget. Constructor and destructor keep a
 * shared list of emitters, and one shared scale shrinks the budget of them all.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// A function-local static is built on first use, so an emitter constructed during static
// initialisation still finds a ready list.
std::vector<ParticleEmitter*>& emitters() {
    static std::vector<ParticleEmitter*> list;
    return list;
}
float g_budget_scale = 1.f;
}  // namespace

ParticleEmitter::ParticleEmitter() { emitters().push_back(this); }
// The pointer must leave the list before the object dies, or all() would hand out a dangling one.
ParticleEmitter::~ParticleEmitter() { std::erase(emitters(), this); }
const std::vector<ParticleEmitter*>& ParticleEmitter::all() { return emitters(); }

// Lowering the scale removes no live particles; spawn() refuses new ones until enough have died.
void ParticleEmitter::set_budget_scale(float scale) { g_budget_scale = std::clamp(scale, 0.f, 1.f); }
float ParticleEmitter::budget_scale() { return g_budget_scale; }

void ParticleEmitter::awake() {
    if (play_on_awake) play();
}

void ParticleEmitter::update() { step(time().delta_time); }

// Particles of an earlier run are kept: they live on and count against the budget.
void ParticleEmitter::play() {
    // SplitMix64 of the seed: one stream per emitter, the same for the same seed.
    std::uint64_t s = seed != 0 ? static_cast<std::uint64_t>(seed) : static_cast<std::uint64_t>(random::range(1, 1 << 30));
    rng_ = s * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    elapsed_ = 0.f;
    pending_ = 0.f;
    playing_ = true;
    // Without this, the first step with follow on would carry particles by the whole distance
    // moved since the last recorded position.
    followed_ = transform().position();
    // Room for the most that can live at once, taken now: growing one particle at a
    // time, a shot's new flash allocated again in each of its first frames.
    const float longest = std::max(lifetime.x, lifetime.y);
    // No more can be alive than one longest lifetime emits. With burst 5, rate 10, lifetime 1 to 2
    // and duration 0, that is 5 + 20 + 1 = 26.
    const float emitting = duration > 0.f ? std::min(duration, longest) : longest;
    const float most = std::max(burst, 0) + std::ceil(std::max(rate, 0.f) * std::max(emitting, 0.f)) + 1.f;
    const float budget = std::ceil(static_cast<float>(max_particles) * g_budget_scale);
    // The 4096 limits this reservation alone; the vector may still grow up to the budget.
    const auto room = static_cast<std::size_t>(std::clamp(std::min(most, budget), 0.f, 4096.f));
    if (room > particles_.capacity()) particles_.reserve(room);
    emit(burst);
}

void ParticleEmitter::stop() { playing_ = false; }

float ParticleEmitter::next_float() {
    // xorshift64*: small and the same on every platform.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

// Works while stopped too, and a zero or negative count spawns nothing.
void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleEmitter::spawn() {
    // Rounding up leaves a small emitter something to show: 1 particle at scale 0.35 still gives
    // 1, while scale 0 gives none.
    int budget = static_cast<int>(std::ceil(static_cast<float>(max_particles) * g_budget_scale));
    // Refusing before any draw from the generator leaves the random stream where it was.
    if (static_cast<int>(particles_.size()) >= budget) return;
    const Transform& t = transform();
    // A direction in the cone: uniform over the cap's area.
    float cos_max = std::cos(glm::radians(std::clamp(cone, 0.f, 180.f)));
    // Area on a sphere grows evenly with the cosine, so the cosine is drawn evenly. Cone 0 gives
    // exactly 1, straight along local +Z.
    float cos_theta = 1.f - next_float() * (1.f - cos_max);
    float sin_theta = std::sqrt(std::max(0.f, 1.f - cos_theta * cos_theta));
    float phi = next_float() * 6.2831853f;
    vec3 local{sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta};
    Particle p;
    quat rot = t.rotation();
    p.position = t.position();
    if (radius > 0.f) {
        // A point in the ball, uniform by volume.
        vec3 d{next_float() * 2.f - 1.f, next_float() * 2.f - 1.f, next_float() * 2.f - 1.f};
        // Volume grows with the cube of the radius: a draw of 0.125 lands at half the radius, so
        // one in eight falls within it.
        float r = std::cbrt(next_float()) * radius;
        // A vector this short has no usable direction, so the particle stays at the centre.
        p.position += glm::length(d) > 1e-6f ? glm::normalize(d) * r : vec3{0.f};
    }
    float s = glm::mix(speed.x, speed.y, next_float());
    p.velocity = rot * local * s;
    // The floor keeps the age / lifetime divisions below from dividing by zero.
    p.lifetime = std::max(glm::mix(lifetime.x, lifetime.y, next_float()), 1e-3f);
    particles_.push_back(p);
}

void ParticleEmitter::step(float dt) {
    // followed_ stays untouched here, so movement during a pause is carried over at the next step.
    if (dt <= 0.f) return;
    // Age and move the living, then drop the dead (order kept: draws sort anyway).
    vec3 g{0.f, -9.81f * gravity, 0.f};
    // Exponential decay makes drag independent of frame rate: two half steps multiply to the same
    // factor as one whole step.
    float keep = drag > 0.f ? std::exp(-drag * dt) : 1.f;
    vec3 carried{0.f};
    if (follow) {
        const vec3 here = transform().position();
        carried = here - followed_;
        followed_ = here;
    }
    for (Particle& p : particles_) {
        p.position += carried;
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Dying before emission frees budget for this step's spawns, which themselves first move in
    // the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    float emitting = dt;
    // The last step emits just for the time left: duration 0.1 with 0.08 elapsed and dt 0.05
    // leaves 0.02 seconds.
    if (duration > 0.f) emitting = std::clamp(duration - elapsed_, 0.f, dt);
    elapsed_ += dt;
    // The small allowance keeps frame-sized steps from losing a particle to rounding.
    pending_ += std::max(rate, 0.f) * emitting;
    while (pending_ >= 1.f - 1e-4f) {
        // The fraction carries over to later steps. A spawn refused by the budget is still paid
        // for, so no backlog bursts out later.
        pending_ -= 1.f;
        spawn();
    }
    if (duration > 0.f && elapsed_ >= duration) playing_ = false;
}

float ParticleEmitter::size_of(const Particle& p) const {
    return glm::mix(start_size, end_size, std::clamp(p.age / p.lifetime, 0.f, 1.f));
}

vec4 ParticleEmitter::color_of(const Particle& p) const {
    return glm::mix(start_color, end_color, std::clamp(p.age / p.lifetime, 0.f, 1.f));
}

int ParticleEmitter::frame_of(const Particle& p) const {
    int count = std::clamp(frames, 1, std::max(atlas_columns, 1) * std::max(atlas_rows, 1));
    // At the end of life the product equals count, one past the last frame, hence the min. With 4
    // frames, half a life gives frame 2.
    return std::min(static_cast<int>(std::clamp(p.age / p.lifetime, 0.f, 1.f) * static_cast<float>(count)), count - 1);
}

const std::shared_ptr<const TextureData>& ParticleEmitter::texture_data() const {
    // A null result is cached as well, so the lookup is repeated only when the name changes.
    if (!texture_resolved_ || resolved_texture_ != texture) {
        texture_ptr_ = texture.empty() ? nullptr : get_texture(texture);
        resolved_texture_ = texture;
        texture_resolved_ = true;
    }
    return texture_ptr_ ? texture_ptr_ : particle_dot_texture();
}

const std::shared_ptr<const TextureData>& particle_dot_texture() {
    static const std::shared_ptr<const TextureData> dot = [] {
        auto t = std::make_shared<TextureData>();
        const int n = 32;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4), 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Sampling at pixel centres keeps the dot symmetrical.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f, dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
                float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                // Only alpha is written; the colour stays white from the fill, so soft edges don't
                // darken.
                px[static_cast<std::size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(a * a * (3.f - 2.f * a) * 255.f);
            }
        t->set_pixels_top_down(n, n, px.data());
        return t;
    }();
    return dot;
}

VARNOK_REGISTER(ParticleEmitter) {
    reg.field("rate", &ParticleEmitter::rate, 0, 10000)
        .field("burst", &ParticleEmitter::burst, 0, 10000)
        .field("duration", &ParticleEmitter::duration)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("cone", &ParticleEmitter::cone, 0, 180)
        .field("radius", &ParticleEmitter::radius)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("start_size", &ParticleEmitter::start_size)
        .field("end_size", &ParticleEmitter::end_size)
        .field("start_color", &ParticleEmitter::start_color)
        .field("end_color", &ParticleEmitter::end_color)
        .field("texture", &ParticleEmitter::texture)
        .field("atlas_columns", &ParticleEmitter::atlas_columns, 1, 64)
        .field("atlas_rows", &ParticleEmitter::atlas_rows, 1, 64)
        .field("frames", &ParticleEmitter::frames, 1, 4096)
        .field("blend", &ParticleEmitter::blend)
        .field("max_particles", &ParticleEmitter::max_particles, 0, 10000)
        .field("seed", &ParticleEmitter::seed)
        .field("follow", &ParticleEmitter::follow)
        .field("play_on_awake", &ParticleEmitter::play_on_awake)
        .handler("play", &ParticleEmitter::play)
        .handler("stop", &ParticleEmitter::stop)
        .handler("emit", &ParticleEmitter::emit);
}

}  // namespace engine
