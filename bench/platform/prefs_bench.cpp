// A profile write on the game thread against a plain hash-map insert of the
// same keys. Paced frames are as in play: the rest of the frame (untimed, the
// same for both) gives the writer time to commit, so the game thread pays only
// for the table update and the hand-off. Unpaced frames come faster than
// commits, so end_frame waits for the disk: that is the commit cost, not a
// game figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/platform/prefs.h"

namespace {

// Profile-like keys, taken in turn.
class Keys {
public:
    Keys() {
        for (int i = 0; i < 256; ++i) keys_.push_back("weapon_" + std::to_string(i % 12) + "_stat_" + std::to_string(i));
    }
    const std::string& next() {
        const std::string& k = keys_[i_];
        i_ = (i_ + 1) % keys_.size();
        return k;
    }

private:
    std::vector<std::string> keys_;
    std::size_t i_ = 0;
};

// The rest of a frame: the thread sleeps as it would waiting for the next one,
// so both runs start their writes with caches as cold as in play.
void rest_of_frame() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

struct ProfileFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("varnok_bench_" + std::to_string(::getpid())) / "profile.db";
    ~ProfileFile() { std::filesystem::remove_all(path.parent_path()); }
};

// range(0): writes per frame; range(1): 1 = paced frames.
void BM_ProfileSetInt(benchmark::State& state) {
    ProfileFile file;
    auto store = engine::open_pref_store(file.path);
    const auto per_frame = state.range(0);
    const bool paced = state.range(1) != 0;
    Keys keys;
    int value = 0;
    for (auto _ : state) {
        for (auto i = per_frame; i > 0; --i) store->set_int(keys.next(), ++value);
        store->end_frame();
        if (paced) {
            // Not timed: the writer commits meanwhile; flush only checks that it has.
            state.PauseTiming();
            rest_of_frame();
            store->flush();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * per_frame);
}

void BM_MapInsert(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    const auto per_frame = state.range(0);
    Keys keys;
    int value = 0;
    for (auto _ : state) {
        for (auto i = per_frame; i > 0; --i) map.insert_or_assign(keys.next(), ++value);
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        rest_of_frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * per_frame);
}

}  // namespace

// Paced runs sleep a millisecond per frame, so their frame count is fixed.
BENCHMARK(BM_MapInsert)->ArgsProduct({{8, 64, 256}, {1}})->Iterations(3000);
BENCHMARK(BM_ProfileSetInt)->ArgsProduct({{8, 64, 256}, {1}})->Iterations(3000);
BENCHMARK(BM_ProfileSetInt)->ArgsProduct({{8, 64, 256}, {0}});
BENCHMARK_MAIN();
