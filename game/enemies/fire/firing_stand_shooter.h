#pragma once
// The first-kind soldier's rifle: its movement component fires nothing, so the
// shots come from here, one each time a firing stand begins and then one per
// interval while it lasts.
#include "engine/anim/animator.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class InGameGUI;

class firing_stand_shooter : public engine::Component {
public:
    engine::TemplateRef bullet_prefab;
    engine::Ref<engine::GameObject> bullet_fire_pos;
    engine::Ref<engine::Animator> anim;
    float interval = 0.3f;      // seconds of game time between shots of one stand
    std::string stand_tag = "firing_stand_tag";

    int bullet_count = 0;

    void start() override;
    void update() override;

private:
    engine::Ref<engine::GameObject> player_;
    engine::Ref<engine::GameObject> camera_;
    engine::Ref<InGameGUI> gui_;
    bool in_stand_ = false;
    double next_shot_ = 0;
};

}  // namespace game
