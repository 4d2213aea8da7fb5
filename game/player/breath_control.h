#pragma once
// Holding the breath: while the HUD's breath button is held, the scope's sway
// is steadied through the weapon holder's HoldBreath, for at most
// `hold_seconds`; then (or on letting go) the breath comes back with the sway,
// and the button stays disabled, its veil sweeping away, for `recover_seconds`.
// On the button's object, bound to its press and release.
#include "engine/audio/clip_library.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Button;
class Image;
}  // namespace engine

namespace game {

class GunHanddle;

class breath_control : public engine::Component {
public:
    float hold_seconds = 4.f;
    float recover_seconds = 3.f;
    engine::Ref<GunHanddle> holder;
    engine::Ref<engine::Image> recovery_veil;  // radial fill: what is left of the recovery
    engine::Ref<engine::AudioSource> audio;
    engine::ClipRef hold_sound, release_sound;

    void start() override;
    void update() override;
    void hold_breath();
    void release_breath();

    bool holding() const { return held_ > 0.f; }
    bool recovering() const { return recovering_ > 0.f; }

private:
    void show_recovery();
    float held_ = 0.f;        // seconds held so far (0: not holding)
    float recovering_ = 0.f;  // seconds of recovery left
};

}  // namespace game
