#include "app/systems.h"

#include "app/shell.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs_system.h"
#include "engine/platform/purchases.h"
#include "engine/ui/ui_system.h"
#include "game/session/game_manager.h"

namespace app {

// Physics, navigation and animation join a world on their own when their first
// component appears; these are the systems every run needs from its first frame.
struct EngineSystems::Impl {
    engine::World& world;
    engine::InputSystem input;
    engine::PrefsFrameSystem prefs;
    engine::PurchaseFrameSystem purchases;
    engine::AudioMixer audio;
    engine::UiSystem ui;

    Impl(engine::World& w, const Options& o)
        : world(w), audio(o.headless ? engine::AudioDevice::None : engine::AudioDevice::Open), ui(w) {
        world.add_system(&input, -100);
        world.add_system(&audio, 50);
        world.add_system(&purchases, 90);
        world.add_system(&prefs, 100);
    }
    ~Impl() {
        world.remove_system(&input);
        world.remove_system(&audio);
        world.remove_system(&purchases);
        world.remove_system(&prefs);
    }
};

EngineSystems::EngineSystems(engine::World& world, const Options& options)
    : impl_(std::make_unique<Impl>(world, options)) {}

EngineSystems::~EngineSystems() = default;

engine::AudioMixer& EngineSystems::audio() { return impl_->audio; }

void set_session_level(int level) { game::GameManager::level_no = level; }

}  // namespace app
