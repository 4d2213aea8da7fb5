/*
 * Shows a saved mute state as a picture and a translated word. Both swap methods read the profile
 * and toggle nothing, so the new state must be saved before they are called. They share one
 * picture and caption, so the last call decides what shows.
 */
#include "game/audio_ui/sprite_switch.h"

#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {

bool saved_muted(const profile::TextKey& key) { return profile::get(key, profile::unmuted) == profile::muted; }

}  // namespace

void sprite_switch::start() {
    image_com = get_component<engine::Image>();
    text = game_object().get_component_in_children<engine::Text>();
    // Music first, then sound: the sound state is the one that shows.
    apply(saved_muted(profile::Music));
    apply(saved_muted(profile::Sound));
}

void sprite_switch::sprite_swap() { apply(saved_muted(profile::Music)); }
void sprite_switch::sprite_swap2() { apply(saved_muted(profile::Sound)); }

// The word answers whether the sound is on, so muted gives "NO". Without a language manager the
// English word is shown.
void sprite_switch::apply(bool muted) {
    if (image_com) image_com->sprite = muted ? image_2 : image_1;
    const char* word = muted ? "NO" : "YES";
    auto* m = Language_Changer_Manager::Instance();
    if (text) text->text = m ? m->GetText(word) : std::string(word);
}

VARNOK_REGISTER(sprite_switch) {
    reg.field("image_1", &sprite_switch::image_1)
        .field("image_2", &sprite_switch::image_2)
        .handler("sprite_swap", &sprite_switch::sprite_swap)
        .handler("sprite_swap2", &sprite_switch::sprite_swap2);
}

}  // namespace game
