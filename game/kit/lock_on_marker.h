#pragma once
// The seeker's lock, drawn over its target: while the launcher waits on something
// in its cone the lock-on picture closes in on it, and once the lock takes the
// locked picture sits on it. The marker follows the target on screen and goes
// when the lock and the aim are lost, the launcher is put away, its rockets are
// spent, the playing HUD is hidden or play stops.
#include "engine/core/object.h"

namespace game {

class InGameGUI;
class WeaponLauncher;

class lock_on_marker : public engine::Component {
public:
    enum class State { hidden, waiting, locked };

    engine::Ref<engine::GameObject> launcher;   // the object carrying the seeking WeaponLauncher
    engine::Ref<engine::GameObject> marker;     // the picture moved onto the target (a rect with an Image)
    engine::Ref<engine::GameObject> hud_panel;  // the playing HUD: no marker while it is hidden
    float wait_scale = 2.f;                     // the lock-on picture's size when the wait begins, closing to 1

    State state() const { return state_; }
    engine::GameObject* marked() const { return marked_.get(); }

    void start() override;
    void late_update() override;

private:
    WeaponLauncher* seeking_launcher() const;
    void hide();
    void set_state(State s, engine::GameObject* on);

    engine::Ref<InGameGUI> gui_;
    State state_ = State::hidden;
    engine::Ref<engine::GameObject> marked_;
};

}  // namespace game
