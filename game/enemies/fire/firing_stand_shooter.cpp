/*
 * Turns the animator's tagged firing stand into rifle shots. start() looks up the player, camera
 * and GUI once; update() checks the animation state, then the reasons to hold fire (golden bullet,
 * play not in progress, a dead soldier), then the timer, and passes the shot to infantry_shot(),
 * which advances `bullet_count`.
 */
#include "game/enemies/fire/firing_stand_shooter.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/enemies/damage/enemy_damage.h"
#include "game/enemies/fire/infantry_shot.h"
#include "game/session/in_game_gui.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"
#include "game/shared/play_state.h"

namespace game {

void firing_stand_shooter::start() {
    if (!anim) anim = game_object().get_component_in_children<engine::Animator>(true);
    player_ = engine::find_with_tag(tags::Player);
    if (auto* cam = engine::Camera::main()) camera_ = cam->game_object().ref();
    gui_ = tagged_component<InGameGUI>(tags::ingamegui);
}

void firing_stand_shooter::update() {
    const bool stand = anim && anim->current_state().is_tag(stand_tag);
    const bool began = stand && !in_stand_;
    // Updated before the checks below can return, so a stand that began while shots were held back
    // does not count as new afterwards.
    in_stand_ = stand;
    if (!stand || play::golden_bullet_active || (gui_ && gui_->Mode != PlayMode::playing)) return;
    if (auto* damage = get_component<enemy_damage>(); damage && damage->is_dead) return;
    const double now = engine::time().time;
    if (!began && now < next_shot_) return;
    // Counted from the shot just fired: with 0.3 s, a shot at 10.35 puts the next at 10.65, so a
    // slow frame is not followed by extra shots to catch up.
    next_shot_ = now + interval;
    const engine::vec3 player = player_ ? player_->transform().position() : engine::vec3(0.f);
    const engine::vec3 camera = camera_ ? camera_->transform().position() : player;
    infantry_shot(bullet_prefab, bullet_fire_pos.get(), camera, bullet_count, player);
}

VARNOK_REGISTER(firing_stand_shooter) {
    reg.field("bullet_prefab", &firing_stand_shooter::bullet_prefab)
        .field("bullet_fire_pos", &firing_stand_shooter::bullet_fire_pos)
        .field("anim", &firing_stand_shooter::anim)
        .field("interval", &firing_stand_shooter::interval)
        .field("stand_tag", &firing_stand_shooter::stand_tag);
}

}  // namespace game
