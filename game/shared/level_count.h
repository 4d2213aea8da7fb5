#pragma once
// Written by tools/gen_levels.py from its level table (tools/contentgen/levels.py):
// change the table and run the generator again rather than editing this.
namespace game {

// The levels the game ships: content/levels/level_01 to level_30.
inline constexpr int shipped_levels = 30;

}  // namespace game
