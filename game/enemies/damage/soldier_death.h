#pragma once
// What every infantry death does to the session: the count and the HUD.
namespace game {

// One more soldier killed in this level, shown on the HUD.
void count_soldier_kill();

}  // namespace game
