#include "game/enemies/bird/enemy_effect_controller.h"

#include "engine/core/world.h"
#include "game/enemies/bird/bird_movement_1.h"
#include "game/shared/names.h"
#include "game/shared/screen_fade.h"

namespace game {

namespace {
constexpr float kSlowMotion = 0.2f;

// The look control sits on the player or below it.
engine::Component* look_control(engine::GameObject& o) {
    if (auto* c = o.get_component("MouseLook")) return c;
    for (auto* child : o.transform().children())
        if (auto* c = look_control(*child)) return c;
    return nullptr;
}
}  // namespace

void enemy_effect_controller::start() {
    player_obj = engine::find_with_tag(tags::Player);
    if (player_obj) touch_script = look_control(*player_obj);
    if (fade_in_object)
        fade_inout_script = dynamic_cast<engine::Component*>(fade_in_object->get_component<screen_fade>());
}

void enemy_effect_controller::start_the_effect(engine::Ref<engine::Component> bird_clips) {
    enemy_anim = bird_clips;
    if (fade_in_object) fade_in_object->set_active(true);
    if (player_obj && bird_clips) player_obj->transform().look_at(bird_clips->transform().position());
    if (touch_script) touch_script->set_enabled(false);
    engine::world().set_time_scale(kSlowMotion);
    start_routine(wait_for_fade());
}

engine::Routine enemy_effect_controller::wait_for_fade() {
    co_await engine::wait_until([this] {
        const auto* fade = dynamic_cast<const screen_fade*>(fade_inout_script.get());
        return !fade || fade->fade_progress() >= 1.f;
    });
    // The bird is the object above its clip player that carries the bird's mover (a
    // level layout may hold its birds, so the hierarchy's top is not always the bird).
    if (enemy_anim) {
        auto& clips = enemy_anim->game_object();
        auto* bird = clips.get_component_in_parent<bird_movement_1>();
        (bird ? bird->game_object() : clips.transform().root()).send_message(msg::start_killing_player);
    }
    if (player_obj) player_obj->send_message(msg::hide_gun);
}

VARNOK_REGISTER(enemy_effect_controller) {
    reg.field("fade_in_object", &enemy_effect_controller::fade_in_object)
        .handler("start_the_effect", &enemy_effect_controller::start_the_effect);
}

}  // namespace game
