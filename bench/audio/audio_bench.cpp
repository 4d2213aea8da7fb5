// The mixer's share of a frame, beside the same frame without it.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

using namespace engine;

namespace {

// A level's worth of sources: `sources` objects with a source each, a quarter
// of them sounding a long loop with a one-shot on top, all placed in the world,
// and an output that takes the feed (the work the device path adds).
struct Sink : AudioOutput {
    std::size_t voices = 0;
    void submit(const ListenerFeed&, const std::vector<VoiceFeed>& v) override { voices += v.size(); }
};

void populate(World& world, int sources) {
    ClipRef loop = ClipLibrary::instance().add("bench_loop", std::vector<std::int16_t>(22050 * 4), 1, 22050);
    ClipRef shot = ClipLibrary::instance().add("bench_shot", std::vector<std::int16_t>(22050 * 60), 1, 22050);
    world.create_object("Ears")->add_component<AudioListener>();
    for (int i = 0; i < sources; ++i) {
        GameObject* o = world.create_object("Source");
        o->transform().set_position(vec3(static_cast<float>(i % 20), 0.f, static_cast<float>(i / 20) * 5.f));
        auto* s = o->add_component<AudioSource>();
        s->clip = loop;
        s->loop = true;
        s->spatial_blend = 1.f;
        if (i % 4 == 0) {
            s->play();
            s->play_one_shot(shot);
        }
    }
}

void BM_frame_without_mixer(benchmark::State& state) {
    World world;
    populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) world.step(1.f / 60);
}

void BM_frame_with_mixer(benchmark::State& state) {
    World world;
    AudioMixer mixer;
    auto sink = std::make_unique<Sink>();
    Sink* seen = sink.get();
    mixer.set_output(std::move(sink));
    world.add_system(&mixer, 100);
    populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) world.step(1.f / 60);
    benchmark::DoNotOptimize(seen->voices);
    world.remove_system(&mixer);
}

}  // namespace

BENCHMARK(BM_frame_without_mixer)->Arg(40)->Arg(200);
BENCHMARK(BM_frame_with_mixer)->Arg(40)->Arg(200);
BENCHMARK_MAIN();
