#include <charconv>
#include <filesystem>

#include "app/shell.h"
#include "app/systems.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/analytics.h"
#include "engine/platform/application.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "engine/render/texture.h"

namespace app {

struct Run::Impl {
    Options options;
    RunHooks* hooks = nullptr;
    std::unique_ptr<EngineSystems> systems;
    long long frame = 0;
    bool unsaved = false;  // the profile did not take every write by the end
    bool safe_area_set = false;
};

Run::Run(const Options& options, RunHooks* hooks) : impl_(new Impl) {
    impl_->options = options;
    impl_->hooks = hooks;
}

Run::~Run() { delete impl_; }

namespace {
// Settings the shells read from the command line themselves, not from the file.
bool is_shell_setting(const std::string& key) { return key == "window_size"; }

std::string first_scene(const Options& o) {
    if (!o.scene.empty()) return o.scene;
    // The boot scene opens a normal run; the gameplay scene stands in until it exists.
    for (const char* s : {"boot", "1"})
        if (engine::Assets::instance().scene_exists(s)) return s;
    // Returned though neither scene exists, so that begin() reports the boot scene as missing.
    return "boot";
}
}  // namespace

std::optional<engine::ScreenInsets> parse_safe_area(const std::string& text, std::string& error) {
    int v[4] = {0, 0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find(',', at) : text.size();
        const std::string part = end == std::string::npos ? std::string() : text.substr(at, end - at);
        int n = -1;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || n < 0 || (i < 3 && end == std::string::npos)) {
            error = "settings: safe_area '" + text + "' is not left,top,right,bottom in pixels (0 or more each)";
            return std::nullopt;
        }
        v[i] = n;
        at = end + 1;
    }
    return engine::ScreenInsets{v[0], v[1], v[2], v[3]};
}

bool Run::safe_area_from_settings() const { return impl_->safe_area_set; }

bool Run::begin(engine::World& world, std::string& error) {
    auto& o = impl_->options;
    RunHooks* hooks = impl_->hooks;
    if (hooks) hooks->prepare(o);
    if (o.seed) engine::random::seed(*o.seed);
    // A headless run repeats exactly for a seed, so it does not reach for the
    // network unless told to (--set network_reachable=true).
    if (o.headless) engine::settings().set_override("network_reachable", "false");
    for (auto& [k, v] : o.settings) {
        // A typo must not pass for a setting: the override would change nothing.
        if (!engine::settings().has(k) && !is_shell_setting(k)) {
            error = "--set " + k + ": no such setting (see content/settings.json)";
            return false;
        }
        engine::settings().set_override(k, v);
    }
    // The phone's block-compressed pictures (tools/texpack), in place of the models' own.
    engine::set_compressed_texture_folder(engine::settings().get_text("compressed_textures", ""));
    // A notch the platform cannot report (the desktop, SDL 2.26) is told by a setting.
    if (const std::string safe = engine::settings().get_text("safe_area", ""); !safe.empty()) {
        auto insets = parse_safe_area(safe, error);
        if (!insets) return false;
        engine::Input::instance().set_safe_insets(*insets);
        impl_->safe_area_set = true;
    }
    engine::application().set_platform_kind(o.android ? engine::PlatformKind::Android
                                            : o.headless ? engine::PlatformKind::Headless
                                                         : engine::PlatformKind::Desktop);
    // A device that can vibrate (the phone's vibrator, a pad); none when headless.
    engine::haptics().open();
    if (hooks && !hooks->open(world, o, error)) return false;
    // Headless frames outrun real time: parse scenes in step with them so runs repeat.
    world.set_background_loading(!o.headless);
    std::filesystem::path profile = o.profile.empty() ? engine::default_profile_path() : std::filesystem::path(o.profile);
    engine::set_prefs(engine::open_pref_store(profile));
    engine::analytics().set_file(profile.parent_path() / "analytics.jsonl");
    impl_->systems = std::make_unique<EngineSystems>(world, o);
    if (o.level) set_session_level(*o.level);
    std::string scene = first_scene(o);
    if (!engine::is_content_name(scene)) {
        error = "scene '" + scene + "' refused: a scene name stays inside the content folder";
        return false;
    }
    if (!engine::Assets::instance().scene_exists(scene)) {
        error = "scene '" + scene + "' not found under " + (engine::content_dir() / "scenes").string();
        return false;
    }
    std::string load_error;
    if (!world.load_scene(scene, &load_error)) {
        error = load_error;
        return false;
    }
    if (hooks) hooks->loaded(world);
    return true;
}

engine::AudioMixer* Run::audio() { return impl_->systems ? &impl_->systems->audio() : nullptr; }

void Run::before_frame(engine::World& world) {
    ++impl_->frame;
    if (impl_->hooks) impl_->hooks->before_frame(world, impl_->frame);
}

bool Run::finished() const { return impl_->hooks && impl_->hooks->finished(); }

int Run::exit_code() const {
    RunHooks* hooks = impl_->hooks;
    // A test reads the event log: one that could not be written fails the run.
    if (hooks && hooks->log_failed()) return 2;
    // Progress the profile did not keep is a failed run, whatever else went well.
    if (impl_->unsaved) return 1;
    return hooks && hooks->bot_lost() ? 1 : 0;
}

void Run::end(engine::World& world) {
    engine::prefs().flush();
    impl_->unsaved = !engine::prefs().all_saved();
    if (impl_->hooks) impl_->hooks->end(world, impl_->frame);
}

}  // namespace app
