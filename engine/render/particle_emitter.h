#pragma once
// Billboard particles: an emitter spawns particles at a rate and in bursts, each
// flying out in a cone around the object's forward axis, falling with gravity,
// and changing size, colour and atlas frame over its life. Simulated on game
// time with the emitter's own generator, so a seed repeats a run exactly; drawn
// by the renderer as camera-facing quads, one instanced draw per emitter.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

enum class ParticleBlend { alpha, additive };

template <>
struct EnumNames<ParticleBlend> {
    static constexpr const char* const kNames[] = {"alpha", "additive"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};

struct Particle {
    vec3 position{0.f};  // world space
    vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleEmitter : public Component {
public:
    float rate = 10.f;            // particles a second while playing
    int burst = 0;                // particles at once when it starts playing
    float duration = 0.f;         // seconds of emission at `rate`; 0: for as long as it plays
    vec2 lifetime{1.f, 1.f};      // seconds, drawn between the two
    vec2 speed{1.f, 1.f};         // metres a second, drawn between the two
    float cone = 25.f;            // half-angle in degrees around the object's forward axis
    float radius = 0.f;           // particles start within this distance of the object
    float gravity = 0.f;          // times 9.81 m/s^2 downward (negative rises: smoke)
    float drag = 0.f;             // fraction of speed lost a second
    float start_size = 0.2f, end_size = 0.2f;  // quad side in metres, over life
    vec4 start_color{1.f}, end_color{1.f, 1.f, 1.f, 0.f};
    std::string texture;          // content/textures/NAME; "": a soft round dot
    int atlas_columns = 1, atlas_rows = 1;  // the texture as a grid of frames, left to right, top row first
    int frames = 1;               // frames played over a particle's life, from the first
    ParticleBlend blend = ParticleBlend::alpha;
    int max_particles = 200;
    int seed = 0;                 // 0: drawn from the shared generator each time it starts playing
    bool follow = false;          // live particles move with the emitter (a flash at a moving muzzle)
    bool play_on_awake = true;

    ParticleEmitter();
    ~ParticleEmitter() override;
    void awake() override;
    void update() override;

    void play();        // restarts: burst, then the rate for `duration`
    void stop();        // emits no more; live particles finish their lives
    void emit(int count);
    bool is_playing() const { return playing_; }
    // Whether anything is emitting or alive.
    bool is_alive() const { return playing_ || !particles_.empty(); }
    // Advances by `dt` seconds of game time (update() does this every frame).
    void step(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    // What a particle looks like at its age.
    float size_of(const Particle& p) const;
    vec4 color_of(const Particle& p) const;
    int frame_of(const Particle& p) const;
    // The texture named by `texture`, or the soft dot.
    const std::shared_ptr<const TextureData>& texture_data() const;
    // The particle budget of every emitter, as a share of its max_particles (quality settings).
    static void set_budget_scale(float scale);
    static float budget_scale();

    static const std::vector<ParticleEmitter*>& all();

private:
    float next_float();  // [0, 1)
    void spawn();

    std::vector<Particle> particles_;
    std::uint64_t rng_ = 1;
    float elapsed_ = 0.f, pending_ = 0.f;
    vec3 followed_{0.f};  // where the emitter was at the last step (follow)
    bool playing_ = false;
    mutable std::string resolved_texture_;
    mutable std::shared_ptr<const TextureData> texture_ptr_;
    mutable bool texture_resolved_ = false;
};

// 32 x 32 white with a round, soft-edged alpha: the default particle.
const std::shared_ptr<const TextureData>& particle_dot_texture();

}  // namespace engine
