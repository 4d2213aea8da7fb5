/*
 * Puts the autoplay bot, the input script and the event log around a run. prepare() comes first,
 * as it fills in options and lets the bot listen to events; open() then ties the log to the world,
 * and before_frame() drives script and bot. end() prints the summary and unties the log.
 */
#include "app/harness.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "app/bot.h"
#include "app/event_log.h"
#include "app/script.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/model_data.h"

namespace app {

// The event log exists in every run and counts events even without a file; script and bot stay
// empty unless asked for.
struct Harness::Impl {
    EventLog events;
    bool events_file = false;
    bool texture_memory = false;  // --texture-memory: the models' pictures on the GPU, at the end
    std::optional<Script> script;
    std::optional<Bot> bot;
    int log_listener = -1;
    long long errors = 0;
};

Harness::Harness() : impl_(std::make_unique<Impl>()) {}

// The listener holds this object and a reference to the world, so it must go before either does:
// the world has to outlive the Harness.
Harness::~Harness() {
    if (impl_->log_listener >= 0) engine::remove_log_listener(impl_->log_listener);
}

void Harness::prepare(Options& o) {
    if (!o.autoplay) return;
    // Without a range, the single level is both ends: level 5 gives 5 to 5, no level gives 1 to 1.
    // A given level is kept even beside a range.
    const auto levels = o.levels ? *o.levels : std::pair{o.level.value_or(1), o.level.value_or(1)};
    if (!o.level) o.level = levels.first;
    if (o.scene.empty()) o.scene = std::string(1, '1');  // not = "1": GCC 12 -O3 warns falsely on it
    impl_->bot.emplace(levels.first, levels.second);
    impl_->events.set_tap([this](std::string_view kind, const nlohmann::json& f) { impl_->bot->observe(kind, f); });
}

bool Harness::open(engine::World& world, const Options& o, std::string& error) {
    impl_->texture_memory = o.texture_memory;
    if (!o.events.empty()) {
        if (!impl_->events.open(o.events, error)) return false;
        impl_->events_file = true;
    }
    impl_->events.set_world(&world);
    world.set_event_sink(&impl_->events);
    // A failed event-log write also logs an error that arrives here. EventLog has dropped its file
    // by then, so the line is not written again.
    impl_->log_listener = engine::add_log_listener([this, &world](std::string_view text, bool is_error) {
        if (is_error) ++impl_->errors;
        nlohmann::json f = {{"text", std::string(text)}};
        if (is_error) f["error"] = true;
        world.emit("log", std::move(f));
    });
    if (!o.script.empty()) {
        impl_->script = Script::load(o.script, o.frame_time, error);
        if (!impl_->script) return false;
    }
    return true;
}

void Harness::loaded(engine::World& world) {
    // Just ahead of the prefs' frame system (100); taken out again by end().
    if (impl_->events_file) world.add_system(&impl_->events, 99);
}

void Harness::before_frame(engine::World& world, long long frame) {
    if (impl_->script) impl_->script->run_due(world, frame);
    if (impl_->bot) impl_->bot->before_frame(world);
}

// Without a bot this stays false, and the run ends by other means.
bool Harness::finished() const { return impl_->bot && impl_->bot->done(); }

bool Harness::log_failed() const { return impl_->events.failed(); }

bool Harness::bot_lost() const { return impl_->bot && !impl_->bot->all_won(); }

void Harness::end(engine::World& world, long long frames) {
    std::cout << "varnok: " << frames << " frames of scene '" << world.active_scene() << "', " << world.object_count()
              << " objects alive";
    for (auto& [kind, n] : impl_->events.counts()) std::cout << ", " << n << " " << kind;
    std::cout << ", " << impl_->errors << " error lines\n";
    if (impl_->texture_memory) {
        const engine::TextureMemory t = engine::loaded_model_texture_memory();
        std::printf("varnok: model textures: %d pictures (%d block-compressed), %zu bytes (%.2f MB) on the GPU with "
                    "mipmaps\n",
                    t.pictures, t.compressed, t.bytes, static_cast<double>(t.bytes) / (1024.0 * 1024.0));
    }
    // The world may outlive this object, so it must not keep a pointer to the log.
    world.set_event_sink(nullptr);
    if (impl_->events_file) world.remove_system(&impl_->events);
}

}  // namespace app
