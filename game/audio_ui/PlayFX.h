#pragma once
// Button-click and menu sounds on a scene's main camera; silent while the
// game's sound is muted.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

class PlayFX : public engine::Component {
public:
    engine::ClipRef gamestart;
    engine::ClipRef click;
    engine::ClipRef air_strike_sound;
    engine::ClipRef request_air_strike;
    engine::ClipRef open_fire;
    engine::ClipRef mission_accomplish;
    engine::ClipRef under_heavy_fire;
    std::vector<engine::ClipRef> player_killed;
    engine::ClipRef play_sound;

    void GameStart();
    void Click();
    // Coins credited by a purchase in the menus: the click's cue, so the credit is heard.
    void coins_increased() { Click(); }
    void play_btn_pressed();
    void play_air_strike_sound();
    void play_request_air_strike();
    void play_open_fire_sound();
    void play_mission_accomplish_sound();
    void play_under_heavy_fire();
    void play_player_killed_sound();

private:
    void one_shot(const engine::ClipRef& c, float volume);
};

}  // namespace game
