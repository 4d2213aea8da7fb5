/*
 * Two timers form a cycle of ready, holding and recovering: held_ counts up during a hold,
 * recovering_ counts down after it, and both at zero means ready. hold_breath() and
 * release_breath() change the state and pass the sway target to the holder. update() advances
 * whichever timer is running and ends a hold that has lasted too long. show_recovery() copies the
 * state to the button and veil, so it must follow each change to recovering_.
 */
#include "game/player/breath_control.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/gun_handdle.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kHeldSway = 0.f;  // the breath target while held: no sway
constexpr float kFreeSway = 1.f;
// holding() tests held_ > 0, so a hold starts from this tiny value to count as held before the
// first update() adds any time.
constexpr float kStartedHolding = 1e-4f;
}  // namespace

void breath_control::start() {
    if (!holder) {
        holder = tagged_component<GunHanddle>(tags::Player);
    }
    show_recovery();
}

void breath_control::hold_breath() {
    // A press during recovery is ignored, so the full recovery has to run out before the next
    // hold.
    if (holding() || recovering()) return;
    held_ = kStartedHolding;
    if (holder) holder->HoldBreath(static_cast<int>(kHeldSway));
    if (audio && hold_sound) audio->play_one_shot(hold_sound);
    engine::world().emit("breath", {{"state", "held"}});
}

void breath_control::release_breath() {
    // When the time limit has already ended the hold, letting go of the button arrives here with
    // held_ at 0 and must not restart the recovery.
    if (!holding()) return;
    held_ = 0.f;
    recovering_ = recover_seconds;
    if (holder) holder->HoldBreath(static_cast<int>(kFreeSway));
    if (audio && release_sound) audio->play_one_shot(release_sound);
    engine::world().emit("breath", {{"state", "released"}});
    show_recovery();
}

void breath_control::update() {
    const float dt = engine::time().delta_time;
    if (holding()) {
        held_ += dt;
        if (held_ >= hold_seconds) release_breath();  // out of breath
        return;
    }
    if (!recovering()) return;
    recovering_ = std::max(0.f, recovering_ - dt);
    // Sent once per recovery: on later frames the check above returns first.
    if (!recovering()) engine::world().emit("breath", {{"state", "recovered"}});
    show_recovery();
}

void breath_control::show_recovery() {
    if (auto* b = get_component<engine::Button>()) b->interactable = !recovering();
    if (recovery_veil) {
        recovery_veil->game_object().set_active(recovering());
        // With 1.5 s left of 3 s the veil is half filled. The test avoids dividing by zero when no
        // recovery time is set.
        recovery_veil->fill_amount = recover_seconds > 0.f ? recovering_ / recover_seconds : 0.f;
    }
}

VARNOK_REGISTER(breath_control) {
    reg.field("hold_seconds", &breath_control::hold_seconds)
        .field("recover_seconds", &breath_control::recover_seconds)
        .field("holder", &breath_control::holder)
        .field("recovery_veil", &breath_control::recovery_veil)
        .field("audio", &breath_control::audio)
        .field("hold_sound", &breath_control::hold_sound)
        .field("release_sound", &breath_control::release_sound)
        .handler("hold_breath", &breath_control::hold_breath)
        .handler("release_breath", &breath_control::release_breath);
}

}  // namespace game
