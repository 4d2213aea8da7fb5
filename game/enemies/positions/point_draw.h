#pragma once
// The next-point draw of patrols and birds over a container's points (the
// container itself first): a random index in [1, count), 0 when that reaches
// the count, drawn again until it differs from the current point.
namespace game {

// The drawn index, or -1 when no draw could ever differ from `current` (fewer
// than two child points), where the draw would otherwise never end.
int draw_next_point(int count, int current);

}  // namespace game
