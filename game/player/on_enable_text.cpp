/*
 * The UI counterpart of on_enable_anim: enabling the object plays the clip and borrows
 * hide_after_clip to hide it again, while set_added_text writes the points.
 */
#include "game/player/on_enable_text.h"

#include "engine/anim/animation.h"
#include "engine/ui/text.h"
#include "game/player/on_enable_anim.h"
#include "game/shared/local_number.h"

namespace game {

void on_enable_text::awake() { anim = get_component<engine::Animation>(); }

void on_enable_text::on_enable() {
    // Without an Animation no timer starts either, so the pop-up stays visible until something
    // else hides it.
    if (!anim) return;
    anim->cross_fade(anim_name);
    start_routine(hide_after_clip(game_object(), anim->clip_length(anim_name)));
}

void on_enable_text::set_added_text(int text_to_show) {
    // Needs a Text on this very object, though the words go to text_field, which may be another
    // one.
    if (!get_component<engine::Text>() || !text_field) return;
    std::string shown = "+";  // piece by piece, as in on_enable_anim
    shown += local::number(text_to_show);
    text_field->text = std::move(shown);
}

VARNOK_REGISTER(on_enable_text) {
    reg.field("anim_name", &on_enable_text::anim_name)
        .field("text_field", &on_enable_text::text_field)
        .handler("set_added_text", &on_enable_text::set_added_text);
}

}  // namespace game
