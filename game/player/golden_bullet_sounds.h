#pragma once
// The golden bullet's sounds; the player is detached so the hit outlives the bullet.
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

class golden_bullet_sounds : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audio_player;
    engine::ClipRef bullet_fire_sound;
    engine::ClipRef bullet_moving_sound;
    engine::ClipRef bullet_hit_sound;

    void start() override;
    void play_fire_sound();
    void play_moving_sound();
    void play_hit_sound();
};

}  // namespace game
