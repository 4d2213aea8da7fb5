/*
 * Turns button presses and reports from the fight into panel switches, messages to other objects
 * and profile writes. Pausing changes Mode and the time scale together, and leave_level() and
 * start_play() put the scale back to 1 before they ask for a scene. The end of a level runs once,
 * from game_is_ended() through calculate_scores() to a result panel, with the change of Mode
 * following on a timer. The level number, kill counts and rate counter are statics of GameManager;
 * this component keeps its own copies of some of them, taken in start() and calculate_scores().
 */
#include "game/session/in_game_gui.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/session/game_manager.h"
#include "game/session/game_manager1.h"
#include "game/session/tutorial.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"
#include "game/shared/play_state.h"
#include "game/shared/profile_keys.h"

namespace game {

namespace {
constexpr float kFirePermitDelay = 0.3f;
constexpr float kEndModeDelay = 1.f;
constexpr int kShareCoins = 100;
constexpr int kRateEvery = 3;
// While this is the highest unlocked level, the win that moves the unlock on also grants
// kBonusAirStrikes.
constexpr int kBonusLevel = 9;
constexpr int kBonusAirStrikes = 3;

// Panels are optional in a scene, so an unset reference is skipped and callers need no test of
// their own.
void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->set_active(on);
}

void set_text(const engine::Ref<engine::Text>& t, int value) {
    if (t) t->text = local::number(value);
}

}  // namespace

// Mode is set here and not in start(), so a wait_for_start() call made after awake() is not undone
// when start() runs.
void InGameGUI::awake() {
    Mode = PlayMode::playing;
    player_health = 100;
    engine::application().set_keep_awake(true);
    engine::application().set_orientation(engine::ScreenOrientation::LandscapeLeft);
}

// Takes this level's copies from GameManager and the play state, then brings the HUD texts into
// line with them. can_fire begins false and stays so until permit_to_fire() has run its delay.
void InGameGUI::start() {
    engine::application().set_target_frame_rate(60);
    level_no = GameManager::level_no;
    total_level_rockets = play::max_rockets;
    store_controller = engine::find_with_tag(tags::store_item_controller);
    player = engine::find_with_tag(tags::Player);
    last_saved_missile_count = profile::create(profile::saved_missiles, 0);
    // An ads object assigned in the editor wins; the tag lookup only fills an empty reference.
    if (!ads_obj) ads_obj = engine::find_with_tag(tags::ads_obj);
    can_fire = false;
    red_cross_hair = false;
    profile::create(profile::video_watched, 0);
    update_soldier_killed();
    // Zero damage means full health, so this sets player_health to 100 and writes the bar and the
    // number.
    health_changes(0);
    profile::set(profile::yes_no_rate_us, 1);
}

void InGameGUI::click_sound() {
    if (auto* cam = engine::find_with_tag(tags::MainCamera)) cam->send_message(msg::play_click_sound, {}, false);
}

// Banners, interstitials, links and the share sheet belong to the ads object:
// the HUD asks it by message, and a scene without one only skips the step.
void InGameGUI::send_to_ads(std::string_view message, const engine::Value& value) {
    // Looked up again on each call while the reference is empty, so an ads object that appears
    // after start() is still found.
    if (!ads_obj) ads_obj = engine::find_with_tag(tags::ads_obj);
    if (!ads_obj) {
        engine::log("InGameGUI: no ads object for " + std::string(message));
        return;
    }
    ads_obj->send_message(message, value, false);
}

void InGameGUI::Show_Banner() { send_to_ads("Show_Banner"); }

void InGameGUI::Hide_Banner() { send_to_ads("Hide_Banner"); }

void InGameGUI::show_ad_without_date_checker(std::string ad_is) {
    send_to_ads("show_ad_without_date_checker", std::move(ad_is));
}

void InGameGUI::show_ad_with_date_checker(std::string ad_is) { send_to_ads("show_ad_with_date_checker", std::move(ad_is)); }

// The zero time scale stops whatever runs on game time, while Mode tells the components that
// consult it to hold. resume_pressed() has to undo each of these steps, so a step added here needs
// its counterpart there.
void InGameGUI::paused_btn_pressed() {
    Show_Banner();
    show_ad_without_date_checker("");
    show(ingame_penel, false);
    show(pause_panel, true);
    engine::world().set_time_scale(0.f);
    Mode = PlayMode::paused;
    click_sound();
}

void InGameGUI::resume_pressed() {
    Hide_Banner();
    engine::world().set_time_scale(1.f);
    Mode = PlayMode::playing;
    show(ingame_penel, true);
    show(pause_panel, false);
    click_sound();
}

void InGameGUI::leave_level(std::string_view message, const std::string& scene) {
    // A level can be left from the pause panel, where the scale is 0; without this the next scene
    // would begin frozen.
    engine::world().set_time_scale(1.f);
    if (loading_obj) {
        loading_obj->set_active(true);
        // Only "start_loading" carries the scene name. "start_loading_loaded" goes without one,
        // because its handler in loading_text reads the active scene itself.
        if (message == "start_loading") {
            loading_obj->send_message(message, scene);
        } else {
            loading_obj->send_message(message);
        }
    } else {
        // No loading screen in this scene: go straight to the scene it would load.
        engine::log("InGameGUI: no loading screen, loading '" + scene + "' directly");
        engine::world().request_load_scene(scene);
    }
    click_sound();
}

void InGameGUI::restart_btn_pressed() { leave_level("start_loading_loaded", engine::world().active_scene()); }

void InGameGUI::home_btn_pressed() { leave_level("start_loading", "main_menu"); }

// Both the local copy and the static move on, and the static is the one that the next scene's
// start() reads. make_weapon_selection is set before the main menu is requested, so it is already
// true when that scene loads.
void InGameGUI::next_button_pressed() {
    level_no += 1;
    GameManager::level_no += 1;
    GameManager1::make_weapon_selection = true;
    leave_level("start_loading", "main_menu");
}

void InGameGUI::buy_button_pressed() {
    if (store_panel) {
        store_panel->set_active(true);
        // The store is told which panel it was opened from, here the fail panel, which is then
        // hidden beneath it.
        store_panel->send_message(msg::set_prev_panel, engine::Value(level_fail_panel.get()));
    }
    show(level_fail_panel, false);
    click_sound();
}

void InGameGUI::open_store_from(engine::GameObject* previous) {
    Show_Banner();
    if (store_panel) {
        store_panel->set_active(true);
        store_panel->send_message(msg::set_prev_panel, engine::Value(previous));
    } else {
        engine::log("InGameGUI: no store panel in this scene");
    }
    show(ingame_penel, false);
}

// The count is only tested here, not lowered: the item controller is asked to act, and new totals
// come back through set_items_gui_values(). With none left, the same button opens the store.
void InGameGUI::air_strike_pressed() {
    if (total_air_strikes > 0) {
        if (store_controller) store_controller->send_message(msg::bombard_enemies);
        if (auto* cam = engine::find_with_tag(tags::MainCamera)) cam->send_message(msg::play_request_air_strike, {}, false);
    } else {
        open_store_from(ingame_penel.get());
    }
}

// Works like air_strike_pressed(): a kit in stock is used by way of the item controller, whose
// totals this HUD merely mirrors, and an empty stock leads to the store.
void InGameGUI::medi_kit_pressed() {
    if (total_medic_packs > 0) {
        if (store_controller) store_controller->send_message(msg::use_medic_kit);
    } else {
        open_store_from(ingame_penel.get());
    }
}

void InGameGUI::switch_gun() {
    if (tutorial::is_tut_running && Tutorial) Tutorial->send_message(msg::switch_Weapon_Cmplt);
    auto* picture = but ? but->get_component<engine::Image>() : nullptr;
    // The button's current sprite serves as the state of the toggle; no separate flag is kept.
    // Both sprite names must therefore differ, and other code that changes this image also changes
    // which branch the next press takes.
    if (picture && picture->sprite == rocket_sprite) {
        show(out_of_rockets, false);
        show(rocket_count_left, false);
        picture->sprite = gunner_sprite;
    } else {
        show(rocket_count_left, true);
        if (picture) picture->sprite = rocket_sprite;
    }
    if (player) player->send_message(msg::SwitchGun);
    // Has to come last, since the branch above may just have shown the count; on level 1 it stays
    // hidden after either switch.
    if (GameManager::level_no == 1) show(rocket_count_left, false);
}

void InGameGUI::rate_us_pressed() {
    send_to_ads("open_link", "rate");
    click_sound();
}

// Answer 1 is stored and goes straight on to the rate panel check. Answer 0 is stored too, and
// oprn_rate_check() then does nothing while that value stands. Other values change nothing and
// leave the question open.
void InGameGUI::yes_or_no(int answer) {
    if (answer == 1) {
        show(want_to_rate, false);
        profile::set(profile::yes_no_rate_us, 1);
        check_is_heyzap_avail();
    } else if (answer == 0) {
        show(want_to_rate, false);
        profile::set(profile::yes_no_rate_us, 0);
    }
}

void InGameGUI::show_coins() {
    set_text(game_end_total_coins, total_coins);
}

void InGameGUI::reward_video_add_coins() {
    // Credited before total_coins is doubled, because the win has already paid the first half.
    // With 75 coins won, the profile gains 75 more and the panel shows 150; crediting after the
    // doubling would add 150.
    profile::add(profile::total_coins, total_coins);
    engine::world().emit_with("coins", [&]() -> nlohmann::json {
        return {{"credited", total_coins}, {"reason", "double_coins"}};
    });
    show(doubled_panel, true);
    total_coins = profile::saturating_add(total_coins, total_coins);
    set_text(double_coins_text, total_coins);
    show_coins();
}

// The share reward is credited as soon as the request has been sent, without waiting for an
// answer. simple_share() sends the same request with no reward.
void InGameGUI::share_game() {
    profile::set(profile::share_us_propmt, 1);
    send_to_ads("share_game");
    share_add_coins();
    show(share_added_coins, true);
}

void InGameGUI::simple_share() { send_to_ads("share_game"); }

void InGameGUI::share_add_coins() {
    // The profile gets the fixed reward alone, while total_coins grows by the same amount so that
    // the result panel includes it: 75 shown becomes 175.
    profile::add(profile::total_coins, kShareCoins);
    engine::world().emit_with("coins", [&]() -> nlohmann::json {
        return {{"credited", kShareCoins}, {"reason", "share"}};
    });
    total_coins = profile::saturating_add(total_coins, kShareCoins);
    show_coins();
}

void InGameGUI::ok_pressed_doubled() { show(doubled_panel, false); }

void InGameGUI::ok_pressed_share_added_coins() { show(share_added_coins, false); }

void InGameGUI::open_more_games() { send_to_ads("open_link", "more_games_2"); }

void InGameGUI::open_more_games_1() { send_to_ads("open_link", "more_games_2"); }

void InGameGUI::fb_link() { send_to_ads("open_link", "social"); }

void InGameGUI::remove_ads() {
    if (!ads_obj) ads_obj = engine::find_with_tag(tags::ads_obj);
    if (ads_obj) ads_obj->send_message(msg::buy_remove_ads);
}

void InGameGUI::open_nec_panel() { show(nec_panel, true); }

// Reloads the current scene directly, without the loading screen that restart_btn_pressed() goes
// through.
void InGameGUI::start_play() {
    engine::world().set_time_scale(1.f);
    engine::world().request_load_scene(engine::world().active_scene());
}

void InGameGUI::refresh_values() {
    if (store_controller) store_controller->send_message(msg::calculate_variable_values);
}

// Lowers the saved missiles to what is left and never raises them. With 5 saved and 3 remaining, 3
// are stored; with 2 saved and 6 remaining, it stays at 2, so rockets that came with the level are
// not carried over.
void InGameGUI::check_for_rockets() {
    const int saved = profile::get(profile::saved_missiles);
    profile::set(profile::saved_missiles, std::min(saved, rocket_remaining));
}

// The wait is a coroutine suspension, so the caller must start this as a routine; calling it like
// a plain function is not enough to rely on can_fire afterwards.
engine::Routine InGameGUI::permit_to_fire() {
    co_await engine::wait_seconds(kFirePermitDelay);
    can_fire = true;
}

void InGameGUI::update_soldier_killed() {
    set_text(enemies_killed_count, GameManager::soldier_killed);
    // The result panels copy the finished HUD text, so they show the same digits; without the HUD
    // text they keep what they had.
    for (auto& t : game_end_enimies_killed_count)
        if (t && enemies_killed_count) t->text = enemies_killed_count->text;
}

// The argument is the total damage taken so far, not the latest hit: 30 gives health 70, and a
// following 45 gives 55, not 25. The clamp keeps 130 at 0 and -20 at 100, so fill_amount stays
// within 0 to 1.
void InGameGUI::health_changes(int damage) {
    int h = 100 - damage;
    if (h > 100) h = 100;
    if (h < 0) h = 0;
    player_health = h;
    if (health_img) health_img->fill_amount = static_cast<float>(h) / 100.f;
    set_text(health_value_count, h);
}

// The totals stored here decide whether the item buttons act or open the store, so they must be
// sent again after each use or purchase. Shields are kept without a text of their own.
void InGameGUI::set_items_gui_values(int air_strikes, int medic_packs, int shields) {
    total_air_strikes = air_strikes;
    total_medic_packs = medic_packs;
    total_shields = shields;
    set_text(air_strike_count, air_strikes);
    set_text(medi_kit_count, medic_packs);
}

void InGameGUI::update_rocket_count_left(int rockets) {
    rocket_remaining = rockets;
    // The text is searched for among the children, with true passed so that an inactive one should
    // count as well, since switch_gun() hides this object.
    auto* t = rocket_count_left ? rocket_count_left->get_component_in_children<engine::Text>(true) : nullptr;
    if (t) t->text = local::number(rockets);
}

void InGameGUI::set_weapon_number(int number) { weapon_number_is = number; }

void InGameGUI::game_is_ended(bool result) {
    // The first report decides the result. A later one, such as a death just after a win, is
    // dropped, so coins and unlocks are not granted twice.
    if (is_game_ended) return;
    is_game_ended = true;
    game_status = result;
    calculate_scores();
    // The result is worked out at once, but Mode changes only after this delay, so components that
    // consult it see the old mode until then.
    invoke("make_game_end_mode", kEndModeDelay);
}

void InGameGUI::make_game_end_mode() { Mode = PlayMode::level_over; }

// Sent under the names registered below, so renaming either handler breaks the back key as well.
// In the other modes the key does nothing.
void InGameGUI::back_key() {
    if (Mode == PlayMode::playing) game_object().send_message(msg::paused_btn_pressed);
    else if (Mode == PlayMode::paused) game_object().send_message(msg::resume_pressed);
}

void InGameGUI::wait_for_start() { Mode = PlayMode::not_started; }

void InGameGUI::begin_play() { Mode = PlayMode::playing; }

// Expects game_status to be set already, and should run once per level, because a win writes to
// the profile. The counts are copied from GameManager first, then the panels are cleared, and only
// then does the result choose between the fail and success paths.
void InGameGUI::calculate_scores() {
    Show_Banner();
    show_ad_without_date_checker("");
    soldier_killed = GameManager::soldier_killed;
    infantry_units_killed = GameManager::humvee_destroyed;
    heli_destroyed = GameManager::heli_destroyed;
    const int r = engine::random::range(3, 6);
    // The random factor applies to soldiers only. With r = 4, 10 soldiers, 1 helicopter, 2 humvees
    // and 3 headshots this gives 40 + 10 + 5 * 5 = 75.
    total_coins = r * soldier_killed + 10 * heli_destroyed + 5 * (infantry_units_killed + GameManager::headshots);
    update_soldier_killed();
    show(ingame_penel, false);
    show(pause_panel, false);
    show(scrath_panel, false);
    // A lost level ends here: the coins worked out above are not credited, no level is unlocked
    // and the rate prompt is not considered.
    if (!game_status) {
        show(level_fail_panel, true);
        return;
    }
    profile::add(profile::total_coins, total_coins);
    engine::world().emit_with("coins", [&]() -> nlohmann::json {
        return {{"credited", total_coins}, {"reason", "level_won"}, {"level", level_no}};
    });
    const int unlocked = profile::get(profile::levels_unlocked, *profile::levels_unlocked.first_run);
    // Must be taken before the unlock below is written, since the comparison is with the old
    // value.
    const bool first_win_of_highest = level_no == unlocked;
    // With 5 unlocked, winning level 5 stores 6, while replaying level 3 changes nothing. Because
    // the stored value moves past kBonusLevel in the same step, replays of that level do not grant
    // the air strikes again.
    if (level_no >= unlocked) {
        if (unlocked == kBonusLevel) profile::add(profile::air_strike_count, kBonusAirStrikes);
        profile::set(profile::levels_unlocked, profile::saturating_add(unlocked, 1));
    }
    if (GameManager::level_no != 1) oprn_rate_check();
    show(level_success_panel, true);
    // The success panel's completion report compares the level with "levels_unlocked"
    // when it starts, a frame from now, after the unlock above; a first win of the
    // highest unlocked level has moved past it by then, so it is reported here, once.
    if (first_win_of_highest && level_success_panel)
        level_success_panel->send_message(msg::push_level_complete_data, level_no, false);
    show_coins();
    set_text(game_end_total_headshots, GameManager::headshots);
}

// The stored answer picks the path: -1 asks the question first, 1 goes on to the rate panel check,
// and 0 shows nothing.
void InGameGUI::oprn_rate_check() {
    const int answer = profile::get(profile::yes_no_rate_us, *profile::yes_no_rate_us.first_run);
    if (answer == -1) {
        show(want_to_rate, true);
    } else if (answer == 1) {
        check_is_heyzap_avail();
    }
}

void InGameGUI::check_is_heyzap_avail() {
    // Counts every call, even when the panel cannot show. The counter is a static, so it carries
    // on from level to level: calls 1 and 2 hide the panel, call 3 shows it, unless the rate
    // button was pressed before.
    GameManager::rate_iterator += 1;
    const bool pressed = profile::get(profile::rate_us_pressed, 0) != 0;
    show(rate_us_panel, !pressed && GameManager::rate_iterator % kRateEvery == 0);
}

// Handler strings are what messages and invoke() refer to, so they must match the names used by
// senders, including "make_game_end_mode" above. Methods left out, such as back_key(),
// begin_play() and set_items_gui_values(), are meant for direct calls.
VARNOK_REGISTER(InGameGUI) {
    reg.field("ingame_penel", &InGameGUI::ingame_penel)
        .field("pause_panel", &InGameGUI::pause_panel)
        .field("level_success_panel", &InGameGUI::level_success_panel)
        .field("level_fail_panel", &InGameGUI::level_fail_panel)
        .field("rate_us_panel", &InGameGUI::rate_us_panel)
        .field("want_to_rate", &InGameGUI::want_to_rate)
        .field("scrath_panel", &InGameGUI::scrath_panel)
        .field("doubled_panel", &InGameGUI::doubled_panel)
        .field("share_added_coins", &InGameGUI::share_added_coins)
        .field("store_panel", &InGameGUI::store_panel)
        .field("nec_panel", &InGameGUI::nec_panel)
        .field("loading_obj", &InGameGUI::loading_obj)
        .field("Tutorial", &InGameGUI::Tutorial)
        .field("rocket_launcher_obj", &InGameGUI::rocket_launcher_obj)
        .field("double_coins_text", &InGameGUI::double_coins_text)
        .field("air_strike_count", &InGameGUI::air_strike_count)
        .field("medi_kit_count", &InGameGUI::medi_kit_count)
        .field("health_value_count", &InGameGUI::health_value_count)
        .field("enemies_killed_count", &InGameGUI::enemies_killed_count)
        .field("game_end_total_coins", &InGameGUI::game_end_total_coins)
        .field("game_end_enimies_killed_count", &InGameGUI::game_end_enimies_killed_count)
        .field("game_end_total_headshots", &InGameGUI::game_end_total_headshots)
        .field("health_img", &InGameGUI::health_img)
        .field("out_of_rockets", &InGameGUI::out_of_rockets)
        .field("rocket_count_left", &InGameGUI::rocket_count_left)
        .field("but", &InGameGUI::but)
        .field("gunner_sprite", &InGameGUI::gunner_sprite)
        .field("rocket_sprite", &InGameGUI::rocket_sprite)
        .field("ads_obj", &InGameGUI::ads_obj)
        .handler("paused_btn_pressed", &InGameGUI::paused_btn_pressed)
        .handler("coins_increased", &InGameGUI::coins_increased)
        .handler("resume_pressed", &InGameGUI::resume_pressed)
        .handler("restart_btn_pressed", &InGameGUI::restart_btn_pressed)
        .handler("home_btn_pressed", &InGameGUI::home_btn_pressed)
        .handler("next_button_pressed", &InGameGUI::next_button_pressed)
        .handler("buy_button_pressed", &InGameGUI::buy_button_pressed)
        .handler("air_strike_pressed", &InGameGUI::air_strike_pressed)
        .handler("medi_kit_pressed", &InGameGUI::medi_kit_pressed)
        .handler("switch_gun", &InGameGUI::switch_gun)
        .handler("rate_us_pressed", &InGameGUI::rate_us_pressed)
        .handler("yes_or_no", &InGameGUI::yes_or_no)
        .handler("reward_video_add_coins", &InGameGUI::reward_video_add_coins)
        .handler("share_game", &InGameGUI::share_game)
        .handler("simple_share", &InGameGUI::simple_share)
        .handler("share_add_coins", &InGameGUI::share_add_coins)
        .handler("ok_pressed_doubled", &InGameGUI::ok_pressed_doubled)
        .handler("ok_pressed_share_added_coins", &InGameGUI::ok_pressed_share_added_coins)
        .handler("open_more_games", &InGameGUI::open_more_games)
        .handler("open_more_games_1", &InGameGUI::open_more_games_1)
        .handler("fb_link", &InGameGUI::fb_link)
        .handler("remove_ads", &InGameGUI::remove_ads)
        .handler("open_nec_panel", &InGameGUI::open_nec_panel)
        .handler("Show_Banner", &InGameGUI::Show_Banner)
        .handler("Hide_Banner", &InGameGUI::Hide_Banner)
        .handler("show_ad_without_date_checker", &InGameGUI::show_ad_without_date_checker)
        .handler("show_ad_with_date_checker", &InGameGUI::show_ad_with_date_checker)
        .handler("start_play", &InGameGUI::start_play)
        .handler("refresh_values", &InGameGUI::refresh_values)
        .handler("check_for_rockets", &InGameGUI::check_for_rockets)
        .handler("game_is_ended", &InGameGUI::game_is_ended)
        .handler("health_changes", &InGameGUI::health_changes)
        .handler("update_rocket_count_left", &InGameGUI::update_rocket_count_left)
        .handler("set_weapon_number", &InGameGUI::set_weapon_number)
        .handler("update_soldier_killed", &InGameGUI::update_soldier_killed)
        .handler("make_game_end_mode", &InGameGUI::make_game_end_mode);
}

}  // namespace game
