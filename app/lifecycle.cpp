/*
 * Gates the world's frames behind a paused flag and passes platform events on to the mixer, the
 * prefs, the caches and the game's menus. pause() and resume() move the flag and step() reads it,
 * so a shell may go on calling step() while paused and just gets false back.
 */
#include "app/lifecycle.h"

#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_library.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "game/menus/main_menu_1.h"
#include "game/session/in_game_gui.h"

namespace app {

namespace {
constexpr float kNominalFrame = 1.f / 60.f;
}

Lifecycle::Lifecycle(engine::World& world, engine::AudioMixer* audio) : world_(world), audio_(audio) {}

void Lifecycle::pause() {
    // A repeated pause stops here, so the flush runs once per pause.
    if (paused_) return;
    paused_ = true;
    if (audio_) audio_->set_paused(true);
    // The process may be killed in the background without another word.
    engine::prefs().flush();
    engine::log("app: paused, profile committed");
}

void Lifecycle::resume() {
    if (!paused_) return;
    paused_ = false;
    just_resumed_ = true;
    if (audio_) audio_->set_paused(false);
    engine::log("app: resumed");
}

bool Lifecycle::step(float real_dt) {
    if (paused_) return false;
    if (just_resumed_) {
        // The caller's dt may span the whole absence: ten minutes away still move the world by
        // only 1/60 s.
        real_dt = kNominalFrame;
        just_resumed_ = false;
    }
    world_.step(real_dt);
    return true;
}

void Lifecycle::low_memory() {
    int sounds = engine::ClipLibrary::instance().release_unused();
    int templates = engine::Assets::instance().release_unused();
    engine::log("app: low memory: released " + std::to_string(sounds) + " sounds and " + std::to_string(templates) +
                " templates");
}

void Lifecycle::back_key() {
    // What the key means is the game's: the HUD's in a level, the main menu's elsewhere.
    if (engine::GameObject* hud = world_.find_with_tag("ingamegui")) {
        if (auto* gui = hud->get_component<game::InGameGUI>()) gui->back_key();
        // Returns even if the tagged object lacks the component, so the main menu gets no key
        // while a HUD exists.
        return;
    }
    if (auto* menu = world_.find_object_of_type<game::main_menu_1>()) menu->back_key();
}

}  // namespace app
