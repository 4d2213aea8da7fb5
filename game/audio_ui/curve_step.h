#pragma once
// The curve step shared by the panel effects (pop-in, slide, fade): a step
// runs from 0 to 1 and a curve maps it to the fraction of the way still to go
// that the element moves this frame. While the game is paused (or nearly) the
// step gains a fixed amount per frame, so panels shown behind a pause still
// finish. Each effect restarts when its object is enabled again.
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

// The house ad's full-screen interstitial is up; effects that freeze wait.
bool house_interstitial_up();

class curve_step : public engine::Component {
public:
    engine::AnimationCurve curve;
    float speed = 1.f;
    float incrementStep = 0.f;
    engine::vec3 targetToReach{0.f};
    bool QuickSlideOnEnable = true;
    engine::vec3 quickSlideDistance{-200.f, 0.f, 0.f};
    bool first_time = true;
    std::vector<engine::Ref<engine::GameObject>> next_obj;
    bool once = false;

    void start() override;
    void on_enable() override;
    void update() override;

protected:
    // How a member differs from the pop-in.
    struct Rules {
        float paused_time_scale = 0.1f;  // at or below: paused
        float paused_step = 0.03f;
        bool paused_by_curve = false;    // paused fraction: curve(step) rather than the step
        float reveal_at = 1.f;           // next_obj shown once the step reaches it
        bool freezes = false;            // waits while the house interstitial is up
    };
    virtual Rules rules() const = 0;
    // The element in its start state.
    virtual void reset() = 0;
    // Moves the element toward its end state by the fraction `f`.
    virtual void move_toward(float f) = 0;
    // After the reset, when an effect begins.
    virtual void began() {}
    // Once at the end (step 1 or more).
    virtual void ended() {}
    // A frame in play: the default moves by curve(step) and adds speed x frame time.
    virtual void play_step();

    void show_next(bool on);

private:
    void begin();
};

template <class T>
void describe_curve_step(engine::TypeBuilder<T>& reg) {
    reg.field("curve", static_cast<engine::AnimationCurve T::*>(&curve_step::curve))
        .field("speed", static_cast<float T::*>(&curve_step::speed))
        .field("targetToReach", static_cast<engine::vec3 T::*>(&curve_step::targetToReach))
        .field("QuickSlideOnEnable", static_cast<bool T::*>(&curve_step::QuickSlideOnEnable))
        .field("quickSlideDistance", static_cast<engine::vec3 T::*>(&curve_step::quickSlideDistance))
        .field("next_obj", static_cast<std::vector<engine::Ref<engine::GameObject>> T::*>(&curve_step::next_obj));
}

// Moves `from` toward `to` by the fraction `f` of what is left.
inline engine::vec3 toward(const engine::vec3& from, const engine::vec3& to, float f) { return from + (to - from) * f; }
inline engine::vec4 toward(const engine::vec4& from, const engine::vec4& to, float f) { return from + (to - from) * f; }

}  // namespace game
