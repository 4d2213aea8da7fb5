#pragma once
// A full-screen fade that a room other than the interface's waits on: how far
// it has come, 1 or more once it is done.
namespace game {

class screen_fade {
public:
    virtual ~screen_fade() = default;
    virtual float fade_progress() const = 0;
};

}  // namespace game
