/*
 * Runs the menu by switching panels: a handler hides the one on show and opens the next, often
 * with a click sound and a banner change. start() creates the profile keys it needs and then picks
 * the first panel: languages, main, or level selection when GameManager1 has asked for it. A level
 * press works out the level number, leaves it in GameManager::level_no and opens weapon selection.
 * Mute state lives here, in GameManager1 and in the profile, and toggle_mute writes all three
 * together. Ads and links go through ad_layer, while purchases are messages to the ads object.
 */
#include "game/menus/main_menu_1.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/menus/menu_common.h"
#include "game/menus/preloadingscene.h"
#include "game/session/game_manager.h"
#include "game/session/game_manager1.h"
#include "game/shared/ad_layer.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

// Counts from 0. Being static, it can be read by level_selection_locking without a reference to
// the menu.
int main_menu_1::mission_no = 0;
// Level numbers run 40 apart from one mission to the next, more than a mission
// holds (shipped_levels): a numbering, not a count. Nothing changes mission_no.
int main_menu_1::levels_in_mission = 40;

namespace {
constexpr int kMenuFrameRate = 60;
constexpr int kMenuMedicFirstRun = 2;
constexpr const char* kExcludedCountry = "Pakistan";

// Sends a message to the first object carrying a component of this type.
void send_to_component(std::string_view type, std::string_view message) {
    engine::GameObject* found = nullptr;
    engine::world().for_each_object([&](engine::GameObject* o) {
        // The walk goes on after a match, so the test of found keeps the first one. Objects
        // inactive in the hierarchy are passed over, and if nothing is left the failure is logged
        // and no message goes out.
        if (!found && o->active_in_hierarchy() && o->get_component(type)) found = o;
    });
    if (found) found->send_message(message);
    else engine::log("main_menu: no " + std::string(type) + " to " + std::string(message));
}
}  // namespace

void main_menu_1::awake() { engine::application().set_target_frame_rate(kMenuFrameRate); }

// The order matters: which_country is created before the country test reads it, and the value
// displays are refreshed at the end, when the counts they may show exist.
void main_menu_1::start() {
    using namespace profile;
    create(which_country, "");
    create(total_coins, *total_coins.first_run);
    create(air_strike_count, *air_strike_count.first_run);
    create(medic_pack_count, kMenuMedicFirstRun);
    create(armour_selected, *armour_selected.first_run);
    create(armour_equipped, *armour_equipped.first_run);
    create(rate_us_propmt, *rate_us_propmt.first_run);
    Hide_Banner();
    // A stored country equal to kExcludedCountry skips the language question, unless the boot
    // scene has set ignore_country.
    bool country_allows = get(which_country) != kExcludedCountry || preloadingscene::ignore_country;
    // The language panel opens by itself only while language_selected has no saved value. The
    // default is saved at once, so the next start goes to the main panel even if the player picks
    // nothing. When the country rules the panel out, nothing is saved here and the question stays
    // open for a later start.
    if (country_allows && !has(language_selected.name)) {
        set(language_selected, *language_selected.first_run);
        menu::set_active(languages_panel, true);
        menu::set_active(main_menu_panel, false);
    } else {
        menu::set_active(languages_panel, false);
        menu::set_active(main_menu_panel, true);
    }
    create(yes_no_rate_us, *yes_no_rate_us.first_run);
    isMusicMute = get(Music) == muted;
    isSoundMute = get(Sound) == muted;
    // The key is written with its namespace because the member levels_unlocked hides it inside
    // this method, in spite of the using directive.
    levels_unlocked = create(profile::levels_unlocked, *profile::levels_unlocked.first_run);
    // A one-time request kept in a static, so it survives the change of scene. It is cleared as it
    // is read, or each later start would skip the main panel too. It comes after the language
    // choice because it replaces the main panel that choice may have opened.
    if (GameManager1::make_weapon_selection) {
        GameManager1::make_weapon_selection = false;
        menu::set_active(main_menu_panel, false);
        menu::set_active(level_selection_panel, true);
    }
    // A reference set in the scene wins; the tag lookup only fills an empty one. remove_ads
    // repeats the lookup in case there was no ads object yet.
    if (!ads_obj) ads_obj = engine::find_with_tag(tags::ads_obj);
    if (auto* env = env_obj.get()) env->set_active(true);
    else engine::log("main_menu env_obj is missing");
    engine::application().set_keep_awake(true);
    engine::application().set_orientation(engine::ScreenOrientation::LandscapeLeft);
    menu::refresh_value_displays();
}

// The banner is hidden on the main panel and shown on level selection and settings, so a handler
// that leaves the main panel for one of these shows it and the matching back handler hides it. A
// new panel reached this way needs the same pair.
void main_menu_1::play_btn_presssed() {
    menu::click();
    Show_Banner();
    menu::set_active(main_menu_panel, false);
    menu::set_active(level_selection_panel, true);
}

// Button 5 gives 5 + 40 * 0 = 5 in mission 0 and would give 5 + 40 * 1 = 45 in mission 1. The
// static copy in GameManager is what code outside this menu can read without a reference to it.
void main_menu_1::level_btn_pressed(int level_no_pressed) {
    menu::click();
    int level = level_no_pressed + levels_in_mission * mission_no;
    level_no = level;
    GameManager::level_no = level;
    menu::set_active(level_selection_panel, false);
    menu::set_active(Weapon_Selection, true);
}

void main_menu_1::back_of_level_selection_pressed() {
    menu::click();
    Hide_Banner();
    menu::set_active(level_selection_panel, false);
    menu::set_active(main_menu_panel, true);
}

void main_menu_1::setting_btn_pressed() {
    menu::click();
    Show_Banner();
    show_ad_with_date_checker("");
    menu::set_active(main_menu_panel, false);
    menu::set_active(setting_menu_panel, true);
}

void main_menu_1::back_of_setting_pressed() {
    menu::click();
    Hide_Banner();
    menu::set_active(setting_menu_panel, false);
    menu::set_active(main_menu_panel, true);
}

// mute is this menu's flag and shared_mute the copy in GameManager1. If mute is false on entry,
// both end up true and the key holds profile::muted. The setting is saved before the button is
// looked up, so a wrong path costs only the picture swap and a log line.
void main_menu_1::toggle_mute(bool& mute, bool& shared_mute, const std::string& key, const std::string& button,
                              const char* swap_message) {
    menu::click();
    mute = !mute;
    profile::set(profile::TextKey{key}, mute ? profile::muted : profile::unmuted);
    shared_mute = mute;
    if (auto* b = menu::object_at(button, "main_menu")) b->send_message(swap_message);
}

// Music and sound differ in the flags, the key and the swap message; the message must match the
// one the pressed button's component handles.
void main_menu_1::music_clicked(std::string button_clicked) {
    toggle_mute(isMusicMute, GameManager1::isMusicMute, std::string(profile::Music.name), button_clicked, "sprite_swap");
}

void main_menu_1::sound_clicked(std::string sound_btnClicked) {
    toggle_mute(isSoundMute, GameManager1::isSoundMute, std::string(profile::Sound.name), sound_btnClicked,
                "sprite_swap2");
}

void main_menu_1::language_change() {
    menu::click();
    menu::set_active(languages_panel, true);
    menu::set_active(main_menu_panel, false);
}

// The choice is saved and last_language_ set before any message goes out, so a receiver that reads
// the profile or calls language_has_been_changed in reply finds the new language.
void main_menu_1::language_selection_panel(int lang_id) {
    menu::click();
    profile::set(profile::language_selected, lang_id);
    last_language_ = lang_id;
    send_to_component("Language_Changer_Manager", "language_has_been_changed");
    // What stays on show through the change (the header, the offers button)
    // follows the new language at once, as the panels shown afterwards do.
    std::vector<engine::Ref<engine::GameObject>> shown;
    engine::world().for_each_object([&](engine::GameObject* o) {
        if (o->active_in_hierarchy()) shown.push_back(o->ref());
    });
    // Messages are sent after the walk, since a handler may create, destroy or switch objects
    // while the world is being iterated. Each reference is tested again because an earlier handler
    // may have removed its object. The last argument differs from the other sends in this menu.
    for (auto& o : shown)
        if (auto* obj = o.get()) obj->send_message(msg::refresh_language, {}, false);
    menu::set_active(languages_panel, false);
    menu::set_active(main_menu_panel, true);
}

void main_menu_1::language_has_been_changed() {
    menu::click();
    // The language buttons are the children of one list, in language order.
    auto* list = languages_panel ? languages_panel->transform().find("List") : nullptr;
    // last_language_ stays -1 until a language is picked in this menu, and until then the marks
    // are left as they are. With id 2 the third child gets its animation enabled and its Selected
    // mark shown, and the other children lose theirs. The child order must therefore match the
    // language ids.
    if (list && last_language_ >= 0) {
        auto& t = list->transform();
        for (int i = 0; i < t.child_count(); ++i) {
            if (auto* anim = t.child(i)->get_component("Animation")) anim->set_enabled(i == last_language_);
            if (auto* mark = t.child(i)->transform().find("Selected")) mark->set_active(i == last_language_);
        }
    }
    menu::set_active(languages_panel, false);
    menu::set_active(main_menu_panel, true);
}

// Opens the rate panel whatever the saved answer is; exit_rate is the handler that decides by it.
void main_menu_1::exit() {
    menu::click();
    show_ad_with_date_checker("");
    menu::set_active(rate_us_panel, true);
}

void main_menu_1::quit() { engine::application().quit(); }

// An answer of -1 means the question is still open: the first call asks it and sets once, and a
// second call with no answer given quits. A saved 1 opens the rate panel instead, and a saved 0
// quits without asking.
void main_menu_1::exit_rate() {
    int answer = profile::get(profile::yes_no_rate_us);
    if (!once && answer == -1) {
        menu::set_active(want_to_rate, true);
        once = true;
    } else if (answer == 1) {
        menu::set_active(rate_us_panel, true);
    } else {
        quit();
    }
}

// The answer is saved before quit(), so that exit_rate finds it in the next run. A value other
// than 0 or 1 changes nothing and leaves the prompt up.
void main_menu_1::yes_or_no(int answer) {
    if (answer == 1) {
        menu::set_active(want_to_rate, false);
        profile::set(profile::yes_no_rate_us, 1);
        menu::set_active(rate_us_panel, true);
    } else if (answer == 0) {
        menu::set_active(want_to_rate, false);
        profile::set(profile::yes_no_rate_us, 0);
        quit();
    }
}

void main_menu_1::show_pop_up() { menu::set_active(rate_us_panel, true); }

void main_menu_1::back_of_rate_pressed() {
    menu::click();
    Hide_Banner();
    menu::set_active(rate_us_panel, false);
    menu::set_active(main_menu_panel, true);
}

void main_menu_1::rate_us_btn_pressed() {
    menu::click();
    ad_layer::open_link("rate");
    profile::set(profile::rate_us_propmt, 1);
}

void main_menu_1::more_game_pressed() {
    menu::click();
    ad_layer::open_link("more_games_1");
}

// Two handler names for one link; both are registered below, so a button may be bound to either.
void main_menu_1::open_more_games1() { ad_layer::open_link("more_games_2"); }
void main_menu_1::open_more_games_1() { ad_layer::open_link("more_games_2"); }
void main_menu_1::privacy_btn() { ad_layer::open_link("privacy"); }
void main_menu_1::fb_link() { ad_layer::open_link("social"); }
void main_menu_1::share_game() { send_to_component("Share", "share_game"); }
void main_menu_1::close_main_menu_pressed() { quit(); }

void main_menu_1::back_key() {
    // With a prompt up the key leaves, as the prompt's quit does (the question
    // stays unanswered); otherwise it is EXIT: asked first, as exit_rate says.
    for (auto* prompt : {rate_us_panel.get(), want_to_rate.get()}) {
        // Tests the whole hierarchy, so a prompt left switched on under a hidden parent does not
        // count as up.
        if (prompt && prompt->active_in_hierarchy()) {
            quit();
            return;
        }
    }
    exit_rate();
}
void main_menu_1::open_nec_panel() { menu::set_active(nec_panel, true); }

// Tells the store which panel it was opened from. One message goes out for each of the four panels
// that is switched on, in list order, so with two of them on the receiver gets Weapon_Selection
// after main_menu_panel, for example.
void main_menu_1::open_store_panel() {
    menu::set_active(store, true);
    auto* target = engine::find_with_tag(tags::store);
    for (auto* panel : {&main_menu_panel, &setting_menu_panel, &Weapon_Selection, &level_selection_panel}) {
        if (target && menu::is_active(*panel)) target->send_message(msg::prev_panel_rec, engine::Value(panel->get()));
    }
}

// store_panel is a different object from the store opened above. It and store_button take turns,
// and store_panel_back restores the button.
void main_menu_1::store_button_pressed() {
    menu::set_active(store_panel, true);
    menu::set_active(store_button, false);
}

void main_menu_1::store_panel_back() {
    menu::set_active(store_panel, false);
    menu::set_active(store_button, true);
}

// The log line marks the press, not a finished purchase: the ads object is asked by message to
// carry that out, and without one nothing is sent.
void main_menu_1::remove_ads() {
    engine::log("ads_removed");
    if (!ads_obj) ads_obj = engine::find_with_tag(tags::ads_obj);
    if (auto* ads = ads_obj.get()) ads->send_message(msg::buy_remove_ads);
}

void main_menu_1::Show_Banner() { ad_layer::show_banner("main_menu_1"); }
void main_menu_1::Hide_Banner() { ad_layer::hide_banner("main_menu_1"); }

void main_menu_1::show_ad_without_date_checker(std::string ad_is) {
    ad_layer::show_interstitial("main_menu_1", ad_is);
}

void main_menu_1::show_ad_with_date_checker(std::string ad_is) {
    ad_layer::show_interstitial_with_date_checker("main_menu_1", ad_is);
}

// Fields and handlers are looked up by these strings, so they must match the names used in scene
// data and button bindings letter for letter. Renaming a C++ member is harmless as long as its
// string stays.
VARNOK_REGISTER(main_menu_1) {
    reg.field("main_menu_panel", &main_menu_1::main_menu_panel)
        .field("level_selection_panel", &main_menu_1::level_selection_panel)
        .field("Weapon_Selection", &main_menu_1::Weapon_Selection)
        .field("setting_menu_panel", &main_menu_1::setting_menu_panel)
        .field("languages_panel", &main_menu_1::languages_panel)
        .field("rate_us_panel", &main_menu_1::rate_us_panel)
        .field("want_to_rate", &main_menu_1::want_to_rate)
        .field("nec_panel", &main_menu_1::nec_panel)
        .field("store", &main_menu_1::store)
        .field("store_panel", &main_menu_1::store_panel)
        .field("store_button", &main_menu_1::store_button)
        .field("header_panel", &main_menu_1::header_panel)
        .field("env_obj", &main_menu_1::env_obj)
        .field("ads_obj", &main_menu_1::ads_obj)
        .handler("play_btn_presssed", &main_menu_1::play_btn_presssed)
        .handler("level_btn_pressed", &main_menu_1::level_btn_pressed)
        .handler("back_of_level_selection_pressed", &main_menu_1::back_of_level_selection_pressed)
        .handler("setting_btn_pressed", &main_menu_1::setting_btn_pressed)
        .handler("back_of_setting_pressed", &main_menu_1::back_of_setting_pressed)
        .handler("music_clicked", &main_menu_1::music_clicked)
        .handler("sound_clicked", &main_menu_1::sound_clicked)
        .handler("language_change", &main_menu_1::language_change)
        .handler("language_selection_panel", &main_menu_1::language_selection_panel)
        .handler("language_has_been_changed", &main_menu_1::language_has_been_changed)
        .handler("exit", &main_menu_1::exit)
        .handler("exit_rate", &main_menu_1::exit_rate)
        .handler("yes_or_no", &main_menu_1::yes_or_no)
        .handler("show_pop_up", &main_menu_1::show_pop_up)
        .handler("back_of_rate_pressed", &main_menu_1::back_of_rate_pressed)
        .handler("rate_us_btn_pressed", &main_menu_1::rate_us_btn_pressed)
        .handler("more_game_pressed", &main_menu_1::more_game_pressed)
        .handler("open_more_games1", &main_menu_1::open_more_games1)
        .handler("open_more_games_1", &main_menu_1::open_more_games_1)
        .handler("privacy_btn", &main_menu_1::privacy_btn)
        .handler("fb_link", &main_menu_1::fb_link)
        .handler("share_game", &main_menu_1::share_game)
        .handler("close_main_menu_pressed", &main_menu_1::close_main_menu_pressed)
        .handler("open_nec_panel", &main_menu_1::open_nec_panel)
        .handler("open_store_panel", &main_menu_1::open_store_panel)
        .handler("store_button_pressed", &main_menu_1::store_button_pressed)
        .handler("store_panel_back", &main_menu_1::store_panel_back)
        .handler("remove_ads", &main_menu_1::remove_ads)
        .handler("Show_Banner", &main_menu_1::Show_Banner)
        .handler("Hide_Banner", &main_menu_1::Hide_Banner)
        .handler("show_ad_without_date_checker", &main_menu_1::show_ad_without_date_checker)
        .handler("show_ad_with_date_checker", &main_menu_1::show_ad_with_date_checker);
}

}  // namespace game
