/*
 * Builds the chosen level in awake, holds the world at time scale 0 from on_enable, and releases
 * it in start_the_game. Awake settles the level number, spawns the layout, shows the matching
 * terrain and places the first enemies. The layout's array_start_pos supplies the terrain choice,
 * spawn points and enemy list. The HUD is told to wait until the start button is pressed, after
 * which this component disables itself.
 */
#include "game/session/game_starter.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/ads_mediation.h"
#include "engine/ui/text.h"
#include "game/session/array_start_pos.h"
#include "game/session/game_manager.h"
#include "game/session/in_game_gui.h"
#include "game/session/tutorial.h"
#include "game/shared/level_table.h"
#include "game/shared/local_number.h"
#include "game/shared/lookup.h"
#include "game/shared/names.h"

namespace game {

int game_starter::enemy_position = 0;
bool game_starter::toggle = true;

namespace {

void set_all_active(const std::vector<engine::Ref<engine::GameObject>>& objs, bool active) {
    for (auto& o : objs)
        if (o) o->set_active(active);
}

InGameGUI* find_gui() {
    return tagged_component<InGameGUI>(tags::ingamegui);
}

// The house interstitial, asked of the ads layer directly: no gate, no remove-ads test.
void request_custom_interstitial() { engine::ads().show_custom_interstitial(); }

}  // namespace

void game_starter::awake() {
    if (auto* ads = engine::find_with_tag(tags::ads_obj)) ads_obj = ads;
    GameManager::level_start_count += 1;
    // Every second gameplay start sends this message: the 2nd, the 4th and so on. It comes before
    // the play_it_is exit, so scenes played as built count too.
    if (GameManager::level_start_count % 2 == 0 && ads_obj) ads_obj->send_message(msg::check_more_inst_images);
    if (play_it_is) return;

    enemy_position = 0;
    level_no = GameManager::level_no;
    if (level_no == 0) level_no = 1;
    // Slot 0 is never chosen, because level 0 becomes 1. With 31 entries the playable levels are 1
    // to 30, and 31 falls back to 1.
    if (level_no >= static_cast<int>(env_array.size())) {
        engine::log("level number is greater than what we have made");
        level_no = 1;
    }
    // Writes the corrected number back, because env_start_meta and start_the_game read it from
    // GameManager.
    GameManager::level_no = level_no;

    const engine::TemplateRef layout = table_entry(env_array, level_no);
    if (!layout) return;
    engine::vec3 pos{0.f};
    engine::quat rot = engine::identity_rotation();
    if (auto at = table_entry(env_array_pos, level_no)) {
        pos = at->transform().position();
        rot = at->transform().rotation();
    } else {
        engine::log("game_starter: no env_array_pos for level " + std::to_string(level_no) + ", placing it at the origin");
    }
    // Spawning the layout also moves the player, through array_start_pos::awake.
    auto* copy = engine::world().instantiate(layout, pos, rot);
    auto* environment = copy ? copy->get_component<array_start_pos>() : nullptr;
    if (!environment) {
        engine::log("game_starter: level layout '" + layout.name + "' has no array_start_pos");
        return;
    }

    // All variants are hidden first, so at most the one the layout names is visible.
    set_all_active(env, false);
    if (auto terrain = table_entry(env, static_cast<int>(environment->env))) terrain->set_active(true);

    // A tutorial level gets at most this one enemy; its level_elements list is not used.
    if (environment->_is_Tut_Level) {
        if (Tut_Enemy && environment->tut_Enemy_Pos) {
            auto& at = environment->tut_Enemy_Pos->transform();
            engine::world().instantiate(Tut_Enemy, at.position(), at.rotation());
        }
        return;
    }
    place_starting_enemies(*environment);
}

// Starts at a random spawn point and walks the points in order, wrapping at the end. With 5 points
// and a start at 3, three enemies take points 3, 4 and 0, and the cursor is left at 1 for whoever
// spawns next.
void game_starter::place_starting_enemies(array_start_pos& environment) {
    const int points = static_cast<int>(environment.array_enemy_pos.size());
    enemy_position = engine::random::range(0, points);
    for (int e : environment.level_elements) {
        // An invalid enemy index is skipped before the cursor moves, so it uses up no spawn point.
        if (e < 0 || e >= static_cast<int>(prefabs_enemy_objs.size())) {
            engine::log("see your input regarding generation of the enemies");
            continue;
        }
        int i = enemy_position;
        // The cursor moves on before the point is checked, so a missing point or template is
        // passed over and not tried again for the next enemy.
        enemy_position += 1;
        if (enemy_position >= points) enemy_position = 0;
        auto point = table_entry(environment.array_enemy_pos, i);
        const engine::TemplateRef& prefab = prefabs_enemy_objs[static_cast<std::size_t>(e)];
        if (!point || !prefab) {
            engine::log("game_starter: no spawn point " + std::to_string(i) + " or no template " + std::to_string(e) +
                        " for a starting enemy");
            continue;
        }
        auto* enemy = engine::world().instantiate(prefab, point->transform().position(), engine::identity_rotation());
        // Only template 0, the infantry soldier, is told which spawn point it stands on.
        if (enemy && e == 0) enemy->send_message(msg::my_spawn_id, i);
    }
}

void game_starter::on_enable() {
    gui_script = find_gui();
    if (gui_script) gui_script->wait_for_start();
    // Freezes the world only the first time; enabling the component again later must not stop a
    // game in progress.
    if (!is_game_started) {
        is_game_started = true;
        engine::world().set_time_scale(0.f);
    }
}

void game_starter::start() {
    if (gui_script) gui_script->wait_for_start();
    // These objects stay hidden behind the start panel until start_the_game shows them.
    set_all_active(start_objs, false);
    if (level_show_text) level_show_text->text = local::number(level_no);
    // toggle is static and begins true, so the first start of a run only flips it and the second
    // requests the interstitial, alternating from there.
    if (toggle) {
        toggle = false;
    } else {
        toggle = true;
        request_custom_interstitial();
    }
}

void game_starter::start_the_game() {
    // A second press would otherwise restart the firing routine and repeat the sounds and tutorial
    // messages.
    if (once_called) return;
    once_called = true;
    if (gui_script) gui_script->Hide_Banner();
    // Undoes the freeze from on_enable; without it, game time would stay stopped.
    engine::world().set_time_scale(1.f);
    if (gui_script) gui_script->begin_play();
    if (auto* tut_manager = engine::find_with_tag(tags::tut_manager)) {
        tut_manager->send_message(msg::custom_start);
    } else {
        engine::log("tut_manager not found");
    }
    if (gui_script) gui_script->start_routine(gui_script->permit_to_fire());
    if (auto* sound = engine::find_with_tag(tags::interactive_sound)) {
        // Level 1 always plays the line and other levels do so half the time. The draw comes first
        // in the test, so level 1 uses up a random number as well.
        if (engine::random::range(0, 2) == 0 || level_no == 1) sound->send_message(msg::play_kill_them_all);
    }
    set_all_active(start_objs, true);
    if (start_panel) start_panel->set_active(false);
    set_enabled(false);
    if (auto* cam = engine::find_with_tag(tags::MainCamera)) cam->send_message(msg::play_click_sound);
    // The camera part of the tutorial starts only on level 1, and only while the tutorial is
    // marked as running.
    if (GameManager::level_no == 1 && tutorial::is_tut_running && Tutorial) Tutorial->send_message(msg::camera_move_tut);
}

VARNOK_REGISTER(game_starter) {
    reg.field("env", &game_starter::env)
        .field("env_array", &game_starter::env_array)
        .field("env_array_pos", &game_starter::env_array_pos)
        .field("prefabs_enemy_objs", &game_starter::prefabs_enemy_objs)
        .field("Tut_Enemy", &game_starter::Tut_Enemy)
        .field("level_show_text", &game_starter::level_show_text)
        .field("start_panel", &game_starter::start_panel)
        .field("start_objs", &game_starter::start_objs)
        .field("Tutorial", &game_starter::Tutorial)
        .field("play_it_is", &game_starter::play_it_is)
        .handler("start_the_game", &game_starter::start_the_game);
}

}  // namespace game
