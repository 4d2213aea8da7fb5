#pragma once
// What both shells share: the command line and the start-up of a run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "game/shared/level_count.h"

namespace engine {
class World;
class AudioMixer;
}  // namespace engine

namespace app {

// The longest run a flag or script may ask for, in frames (about six months at
// 60 frames a second): longer asks are mistakes, and must not wrap to nothing.
constexpr double kMaxRunFrames = 1e9;
// The levels the game ships (game/shared/level_count.h): --level and --levels
// name one of them, or the run would play a level that is not there.
constexpr int kLevelCount = game::shipped_levels;

struct Options {
    bool headless = false;
    std::string scene;                 // empty: the boot scene
    std::optional<int> level;          // session level number before the first scene
    std::optional<std::uint64_t> seed;
    std::string profile;               // empty: the user's data folder
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string script;
    std::string events;
    std::string screenshot;
    std::string content;               // --content DIR; empty: found from the program's place
    std::string render_stats;          // window: one CSV line of the renderer's counters a frame
    bool render_baseline = false;      // window: draw without culling, batching or the state cache
    bool no_shadows = false;           // window: the sun casts no shadows
    bool no_lod = false;               // window: every mesh drawn whole, at any size
    bool no_fxaa = false;              // window: no FXAA in the last pass
    bool autoplay = false;
    bool android = false;              // the Android shell (app/android/), no command line
    std::optional<std::pair<int, int>> levels;  // --levels A-B: the bot's first and last level
    float frame_time = 1.f / 60.f;     // headless real frame time
    bool step_times = false;           // headless: print the frames' CPU times at the end
    bool texture_memory = false;       // print what the loaded models' pictures take on the GPU at the end
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
};

// The setting "safe_area": "left,top,right,bottom" in pixels, each 0 or more;
// nullopt with a one-line `error` for anything else.
std::optional<engine::ScreenInsets> parse_safe_area(const std::string& text, std::string& error);

// Parses argv; on a bad argument returns nullopt with a one-line `error`.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

// What a runner puts around a run, called at fixed points of it: the desktop and
// headless runners' bot, script and event log (app/harness.h). The phone's run
// has none, so its library holds none of them.
class RunHooks {
public:
    virtual ~RunHooks() = default;
    // Before the run reads its options.
    virtual void prepare(Options&) {}
    // Once the run's settings hold, before the profile opens. False with a one-line error.
    virtual bool open(engine::World&, const Options&, std::string&) { return true; }
    // After the first scene has loaded.
    virtual void loaded(engine::World&) {}
    // Before each frame (the run's frame number, from 1).
    virtual void before_frame(engine::World&, long long) {}
    // The run has done what it was started for.
    virtual bool finished() const { return false; }
    // What the exit code tells: the event log could not be written; a level was lost.
    virtual bool log_failed() const { return false; }
    virtual bool bot_lost() const { return false; }
    // After the profile's last flush, with the frames run.
    virtual void end(engine::World&, long long) {}
};

// The parts of a run that do not depend on the shell: seed, settings, profile,
// session level, first scene, and the hooks a runner adds. Returns false with a
// one-line error.
class Run {
public:
    explicit Run(const Options& options, RunHooks* hooks = nullptr);
    ~Run();
    bool begin(engine::World& world, std::string& error);
    // Before each frame: the hooks' turn (script actions due now, the bot).
    void before_frame(engine::World& world);
    void end(engine::World& world);
    // The autoplay bot has played its last level.
    bool finished() const;
    // 0; 1 when the autoplay bot lost a level it was given or the profile did not
    // take every write (a full disk, a profile that could not be used); 2 when the
    // event log could not be written.
    int exit_code() const;
    // The "safe_area" setting gave the screen's insets, which then win over the platform's.
    bool safe_area_from_settings() const;
    // The run's sound mixer (after begin), for pausing with the app.
    engine::AudioMixer* audio();

private:
    struct Impl;
    Impl* impl_;
};

// The content folder: `flag` (--content) when given, else the one beside the
// program or in the install's share/varnok/; nullopt with a one-line error.
std::optional<std::filesystem::path> find_content_dir(const std::string& flag, std::string& error);

int run_headless(const Options& options);
// The SDL2 window shell (app/desktop_shell.cpp).
int run_desktop(const Options& options);

}  // namespace app
