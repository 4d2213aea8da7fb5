#pragma once
// The HUD mirrored for left-handed play: with the profile's left-handed setting
// on, every rect under this object is mirrored left for right (fire and zoom
// move to the left edge, the items to the right). It follows the setting as
// it changes, behind the pause panel too.
#include "engine/core/object.h"

namespace game {

class hud_mirror : public engine::Component {
public:
    void start() override { follow_setting(); }
    void update() override { follow_setting(); }
    bool mirrored() const { return mirrored_; }

private:
    void follow_setting();
    void mirror(engine::GameObject& o);
    bool mirrored_ = false;
};

}  // namespace game
