/*
 * Drives the cartridge icons and the written count separately: set_bullet_active() touches only
 * the icons, show_count() only the text. start() fills the icons from game_data unless the gun has
 * already reported its count.
 */
#include "game/player/clip_size_manager.h"

#include <string>

#include "engine/ui/text.h"
#include "game/shared/game_data.h"
#include "game/shared/local_number.h"

namespace game {

void clip_size_manager::start() {
    if (counted_) return;
    auto* data = game_data::Instance();
    const int loaded = data ? data->ist_clip_size : 1;
    // Called while last_time_bullets is still at its initial 0, so filling the icons does not set
    // off the fired-cartridge animation.
    set_bullet_active(loaded);
    last_time_bullets = loaded;
}

void clip_size_manager::set_bullet_active(int numbers) {
    if (numbers < last_time_bullets && fired_bullet_anim) fired_bullet_anim->set_active(true);
    // Icon numbers match cartridge counts: 3 shows icons 1 to 3 and hides the rest.
    for (std::size_t i = 1; i < bullets.size(); ++i)
        if (bullets[i]) bullets[i]->set_active(numbers >= static_cast<int>(i));
}

void clip_size_manager::show_count(int ready, int reserve) {
    counted_ = true;
    if (count_text) count_text->text = local::number(ready) + " | " + (reserve < 0 ? "\u221e" : local::number(reserve));
}

VARNOK_REGISTER(clip_size_manager) {
    reg.field("bullets", &clip_size_manager::bullets)
        .field("fired_bullet_anim", &clip_size_manager::fired_bullet_anim)
        .field("count_text", &clip_size_manager::count_text)
        .handler("set_bullet_active", &clip_size_manager::set_bullet_active);
}

}  // namespace game
