#pragma once
// State of the run that one subsystem sets and others read. It lives here so a
// reader does not include the writer's room; each value keeps one writer, and the
// component that owns it names it under its own field name as well.
namespace game {

// The HUD's play mode (InGameGUI::Mode), which every fighting component consults:
// only the HUD sets it.
enum class PlayMode { not_started = -1, playing = 0, paused = 1, level_over = 2 };

}  // namespace game

namespace game::play {

// A golden bullet or its kill-cam is active: the gun refuses shots and the
// enemies hold still and hold fire. Written by the player's golden bullet.
inline bool golden_bullet_active = false;
// Rockets the player may fire in this level. Written by the enemy spawner.
inline int max_rockets = 0;
// The house interstitial is on screen. Written by the ads' custom interstitial.
inline bool house_interstitial_up = false;
// The look's touch sensitivity. Written by the settings slider, read by the look.
inline float look_sensitivity = 1.f;
// The look's sensitivity while the scope is up. Written by its settings slider.
inline float scope_sensitivity = 1.f;

}  // namespace game::play
