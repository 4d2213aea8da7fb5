/*
 * Prepares the profile and the ad layer, then hands over to the main menu. awake() chooses the
 * starting coins and the country flag by build type, and start() publishes the flag, creates the
 * profile keys and loads main_menu in the background. The loaded scene is held back until
 * now_start() lets it in. A consent answer passes through yes_consent to the ad layer, which is
 * initialized before the loading panel appears.
 */
#include "game/menus/preloadingscene.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/menus/menu_common.h"
#include "game/session/game_manager1.h"
#include "game/shared/ad_layer.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

// Static copy of can_ignour_country, so that main_menu_1 can read it once this scene is gone.
bool preloadingscene::ignore_country = false;

namespace {

constexpr int kTestingReleaseYear = 2010;
constexpr float kFirstRunVolume = 0.5f;

// Sets an editor field of a component the boot scene only knows by type name
// (the release gate belongs to the ad layer).
class NoObjects final : public engine::LoadContext {
public:
    engine::GameObject* resolve(std::string_view) override { return nullptr; }
    std::shared_ptr<const engine::Template> find_template(std::string_view, std::string& error) override {
        error = "no templates here";
        return nullptr;
    }
};

// Returns false when the component has no such field or the value does not load; the error text is
// dropped. NoObjects resolves no object and no template, so this suits plain values such as a
// year, not references.
bool set_field(engine::Component& c, std::string_view field, const nlohmann::json& value) {
    const engine::FieldInfo* f = c.type().find_field(field);
    if (!f) return false;
    NoObjects ctx;
    std::string err;
    return f->load(c, value, ctx, err);
}

}  // namespace

// Both branches overwrite default_coins and can_ignour_country, so values set for them in the
// scene do not last. This has to happen in awake because start() uses both.
void preloadingscene::awake() {
    if (engine::application().is_debug_build()) {
        MakeTestingModeEnable();
    } else {
        default_coins = *profile::total_coins.first_run;
        can_ignour_country = false;
    }
}

void preloadingscene::MakeTestingModeEnable() {
    // With no date_checker, or with doNotAlterDateChecker set, the gate is left alone and nothing
    // is logged. The country flag and the coins below are set either way.
    if (auto* checker = date_checker.get(); checker && !doNotAlterDateChecker) {
        // Testing builds open the release gate: the expected year moves back and the check runs again.
        auto* gate = checker->get_component("read_date");
        if (gate && set_field(*gate, "expected_year", kTestingReleaseYear)) checker->send_message(msg::Check_For_Release);
        else engine::log("preloadingscene: date_checker carries no release gate to open");
    }
    can_ignour_country = true;
    default_coins = doNotIncreaseCoins ? profile::total_coins_testing_first_run : profile::total_coins_debug_first_run;
}

void preloadingscene::start() {
    yes_consent(1);
    ignore_country = can_ignour_country;
    ad_layer::set_ignore_country(ignore_country);
    set_player_prefs();
    asyncOperation = engine::world().load_scene_async("main_menu");
    // Cleared right after the load begins, so that main_menu cannot take over before now_start()
    // is called.
    asyncOperation->allow_activation = false;
    if (ad_layer::consent_was_set()) {
        menu::set_active(dialog, false);
        consent_taken();
    } else {
        menu::set_active(dialog, true);
    }
}

// The answer reaches the ad layer before consent_taken initializes it. A value other than 1 is
// passed on as false.
void preloadingscene::yes_consent(int temp) {
    ad_layer::set_user_consent(temp == 1);
    menu::set_active(dialog, false);
    consent_taken();
}

void preloadingscene::consent_taken() {
    ad_layer::initialize();
    start_loading();
}

void preloadingscene::start_loading() { menu::set_active(loading_panel, true); }

// Has no effect before start() has created the load operation.
void preloadingscene::now_start() {
    if (asyncOperation) asyncOperation->allow_activation = true;
}

void preloadingscene::set_player_prefs() {
    using namespace profile;
    for (int level = 1; level <= fail_counted_levels; ++level) {
        ComposedIntKey k = level_fail_count(level);
        create(k, *k.first_run);
    }
    for (const IntKey* k : {&Admob_ad_count, &Unity_ad_count, &Home_ad_count, &Reward_ad_count, &level_start_count,
                            &consent})
        create(*k, *k->first_run);
    create(which_country, *which_country.first_run);
    create(fake_loading_time_factor, *fake_loading_time_factor.first_run);
    // Uses the amount awake() chose for this build type, not the key's own first_run, so awake()
    // must have run first.
    create(total_coins, default_coins);
    create(level_end_total_fps, *level_end_total_fps.first_run);
    create(sen_value, *sen_value.first_run);
    create(air_strike_count, *air_strike_count.first_run);
    create(medic_pack_count, *medic_pack_count.first_run);
    // main_menu_1::exit_rate acts on this answer, so can_show_direct_rate_us changes what leaving
    // the menu does in a new profile.
    create(yes_no_rate_us, can_show_direct_rate_us ? yes_no_rate_us_direct_first_run : *yes_no_rate_us.first_run);
    // The live volume is set together with the saved one only when the key is missing; a volume
    // saved earlier is not copied to GameManager1 here. Music below follows the same rule.
    if (!has(sound_value.name)) {
        set(sound_value, kFirstRunVolume);
        GameManager1::sound_volume = kFirstRunVolume;
    }
    if (!has(profile::music_value.name)) {
        set(profile::music_value, kFirstRunVolume);
        GameManager1::music_volume = kFirstRunVolume;
    }
    create(grenade_count, *grenade_count.first_run);
    create(tut, *tut.first_run);
    create(rate_us_pressed, *rate_us_pressed.first_run);
    menu::refresh_value_displays();
}

VARNOK_REGISTER(preloadingscene) {
    reg.field("can_show_direct_rate_us", &preloadingscene::can_show_direct_rate_us)
        .field("can_ignour_country", &preloadingscene::can_ignour_country)
        .field("doNotIncreaseCoins", &preloadingscene::doNotIncreaseCoins)
        .field("doNotAlterDateChecker", &preloadingscene::doNotAlterDateChecker)
        .field("loading_panel", &preloadingscene::loading_panel)
        .field("dialog", &preloadingscene::dialog)
        .field("date_checker", &preloadingscene::date_checker)
        .field("default_coins", &preloadingscene::default_coins)
        .handler("yes_consent", &preloadingscene::yes_consent)
        .handler("consent_taken", &preloadingscene::consent_taken)
        .handler("start_loading", &preloadingscene::start_loading)
        .handler("now_start", &preloadingscene::now_start)
        .handler("set_player_prefs", &preloadingscene::set_player_prefs)
        .handler("MakeTestingModeEnable", &preloadingscene::MakeTestingModeEnable);
}

}  // namespace game
