#pragma once
// Animation for one world: after update each frame, animators evaluate their
// controllers, then clip players advance and pose their children. It lives as
// long as a clip player or animator of that world holds it.
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Animation;
class Animator;

class AnimSystem : public System {
public:
    // The world's system, made on first use.
    static std::shared_ptr<AnimSystem> of(World& world);
    ~AnimSystem() override;

    void add(Animation& a);
    void remove(Animation& a);
    void add(Animator& a);
    void remove(Animator& a);

    // Readers see, all frame long, the controller states as the last frame left them.
    void begin_frame() override;
    // Scaled time: a time scale of 0 freezes every clip and controller.
    void post_update(float dt) override;

private:
    explicit AnimSystem(World& world);
    World* world_;
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
};

}  // namespace engine
