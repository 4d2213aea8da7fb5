/*
 * Keeps one shared system per World, which drives that world's animators and clip players each
 * frame. The map holds weak pointers, so a system lives while some player holds it; its destructor
 * then takes it off the world and clears the map entry. Within post_update, animators run before
 * clip players, so a clip started by an animator already advances and poses its children in that
 * same frame.
 */
#include "engine/anim/anim_system.h"

#include <algorithm>
#include <unordered_map>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"

namespace engine {

namespace {
std::unordered_map<const World*, std::weak_ptr<AnimSystem>>& by_world() {
    static std::unordered_map<const World*, std::weak_ptr<AnimSystem>> m;
    return m;
}

template <class T>
void erase(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

std::shared_ptr<AnimSystem> AnimSystem::of(World& world) {
    std::weak_ptr<AnimSystem>& slot = by_world()[&world];
    std::shared_ptr<AnimSystem> s = slot.lock();
    if (!s) {
        s.reset(new AnimSystem(world));
        slot = s;
        world.add_system(s.get());
    }
    return s;
}

AnimSystem::AnimSystem(World& world) : world_(&world) {}

AnimSystem::~AnimSystem() {
    // The world must still exist here: it is called through world_, which does not own it.
    world_->remove_system(this);
    by_world().erase(world_);
}

void AnimSystem::add(Animation& a) { animations_.push_back(&a); }
void AnimSystem::remove(Animation& a) { erase(animations_, &a); }
void AnimSystem::add(Animator& a) { animators_.push_back(&a); }
void AnimSystem::remove(Animator& a) { erase(animators_, &a); }

void AnimSystem::begin_frame() {
    for (auto* a : animators_) a->publish();
}

void AnimSystem::post_update(float dt) {
    if (dt <= 0.f) return;
    // By index: an animator may start clips, never add or remove players.
    for (std::size_t i = 0; i < animators_.size(); ++i)
        if (animators_[i]->is_active_and_enabled()) animators_[i]->evaluate(dt);
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        Animation* a = animations_[i];
        if (!a->is_active_and_enabled()) continue;
        a->step(dt);
    }
}

}  // namespace engine
