#include "app/bot.h"

#include <cmath>
#include <cstdio>

#include "app/systems.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/gun.h"
#include "game/player/player_damage_controller.h"
#include "game/player/store_item_controller.h"

namespace app {
namespace {

constexpr const char* kStart = "StartCanvas/StartPanel/StartButton";
constexpr const char* kFire = "HudCanvas/FireButton";
constexpr const char* kSwitch = "HudCanvas/SwitchButton";
constexpr const char* kReload = "HudCanvas/ReloadButton";
constexpr const char* kZoom = "HudCanvas/ZoomButton";
constexpr const char* kAirStrike = "HudCanvas/Items/AirStrikeButton";
constexpr const char* kMedicKit = "HudCanvas/Items/MedicKitButton";
constexpr const char* kNext = "PanelCanvas/LevelSuccessPanel/Box/NextButton";
constexpr const char* kRetry = "PanelCanvas/LevelFailPanel/Box/RestartButton";
constexpr const char* kGrid = "MenuCanvas/LevelSelection/Grid/View/Content/Level_";
// Whatever stands between the player and the game: tutorial steps and pop-ups.
const char* const kDismiss[] = {
    "Tutorial/CameraMove/Ok",          "Tutorial/Zoom/Ok",
    "Tutorial/AirStrike/Ok",           "Tutorial/Medic/Ok",
    "PanelCanvas/WantToRate/Box/NoButton", "PanelCanvas/DoubledPanel/Box/OkButton",
    "PanelCanvas/ShareAddedCoins/Box/OkButton",
};
// The menus' way into a level, in the order they come up.
const char* const kMenuSteps[] = {"MenuCanvas/Languages/List/Lang1", "MenuCanvas/MainPanel/Play"};
constexpr const char* kPlay = "MenuCanvas/Weapon_Selection/PlayButton";

// Frames between two presses of a hand, and before a result panel is read.
constexpr long long kPressGap = 6;
constexpr long long kPanelWait = 90;
// A level not open in the grid after this long in the menus is loaded directly.
constexpr long long kMenuPatience = 60 * 20;
// A lost level is played again this many times before the bot moves on.
constexpr int kAttempts = 3;
// Damage taken before a medic kit is worth it (death at 100).
constexpr float kMedicAt = 55.f;
// Beyond this a target is small enough to zoom in for.
constexpr float kZoomFrom = 45.f;

bool named(engine::GameObject& o, const char* what) { return o.name().find(what) != std::string::npos; }
bool vehicle(engine::GameObject& o) { return named(o, "helicopter") || named(o, "humvee"); }
bool drone(engine::GameObject& o) { return named(o, "drone"); }

}  // namespace

Bot::Bot(int first_level, int last_level) : level_(first_level), last_(last_level) {}

void Bot::observe(std::string_view kind, const nlohmann::json& f) {
    if (kind == "shot") {
        ++shots_;
        if (f.value("damage", 0.0) > 0 || f.value("golden", false)) ++hits_;
        if (f.value("head", false)) ++heads_;
    } else if (kind == "coins") {
        coins_ += f.value("credited", 0LL);
    } else if (kind == "scene") {
        scene_loaded_ = true;
    } else if (kind == "level_end" && phase_ == Phase::Playing) {
        level_over_ = true;
        level_won_ = f.value("won", false);
        ended_ = now_;
    }
}

bool Bot::can_press(engine::World& world, const std::string& path) const {
    auto* o = world.find(path);
    auto* b = o ? o->get_component<engine::Button>() : nullptr;
    return b && o->active_in_hierarchy() && b->enabled() && b->interactable;
}

bool Bot::press(engine::World& world, const std::string& path) {
    if (frame_ < next_press_ || !can_press(world, path)) return false;
    next_press_ = frame_ + kPressGap;
    return world.find(path)->get_component<engine::Button>()->press();
}

void Bot::hold_fire(engine::World& world, bool on) {
    if (on == firing_) return;
    auto* o = world.find(kFire);
    auto* b = o ? o->get_component<engine::Button>() : nullptr;
    if (!b) return;
    if (on) {
        if (!can_press(world, kFire)) return;
        firing_ = b->hold();
    } else {
        b->release();
        firing_ = false;
    }
}

void Bot::finish_level_line(bool won) {
    ++played_;
    std::printf("autoplay: level %d %s in %.1f s, %lld shots, %lld hits, %lld head shots, %lld coins\n", level_,
                won ? "won" : "lost", ended_ - started_, shots_, hits_, heads_, coins_);
    std::fflush(stdout);
}

void Bot::before_frame(engine::World& world) {
    ++frame_;
    now_ = world.time().time;
    if (phase_ == Phase::Done) return;
    if (scene_loaded_) {
        // A new scene: a level starts afresh, or the menus lead to the next one.
        scene_loaded_ = false;
        hold_fire(world, false);
        aim_.lift();
        target_.clear();
        phase_frame_ = frame_;
        phase_ = world.active_scene() == "1" ? Phase::Playing : Phase::Menu;
        shots_ = hits_ = heads_ = coins_ = 0;
        level_over_ = level_won_ = false;
        started_ = now_;
    }
    if (phase_ == Phase::Menu) {
        if (world.active_scene() != "1") menus(world);
        return;
    }
    for (const char* p : kDismiss)
        if (press(world, p)) return;
    if (phase_ == Phase::Playing) {
        if (press(world, kStart)) {
            started_ = now_;
            return;
        }
        if (level_over_) {
            hold_fire(world, false);
            aim_.lift();
            phase_ = Phase::Ended;
            phase_frame_ = frame_;
            return;
        }
        play(world);
    } else if (phase_ == Phase::Ended) {
        after_level(world);
    }
}

void Bot::menus(engine::World& world) {
    for (const char* p : kMenuSteps)
        if (press(world, p)) return;
    if (press(world, kGrid + std::to_string(level_) + "/Open")) return;
    if (press(world, kPlay)) return;
    if (world.active_scene() == "main_menu" && frame_ - phase_frame_ > kMenuPatience) {
        engine::log("autoplay: level " + std::to_string(level_) + " is not open in the level grid; loading it directly");
        set_session_level(level_);
        world.request_load_scene("1");
        phase_frame_ = frame_;
    }
}

void Bot::after_level(engine::World& world) {
    if (frame_ - phase_frame_ < kPanelWait) return;
    finish_level_line(level_won_);
    if (!level_won_ && ++attempts_ < kAttempts && press(world, kRetry)) {
        phase_ = Phase::Menu;  // the same level again, counted afresh once it loads
        return;
    }
    if (!level_won_) ++lost_;
    attempts_ = 0;
    if (level_ >= last_) {
        phase_ = Phase::Done;
        engine::application().quit();
        return;
    }
    ++level_;
    phase_ = Phase::Menu;
    phase_frame_ = frame_;
    // Won: the result panel's next button leads through the menus. A level that
    // stayed lost offers no next button; the bot moves on by itself.
    if (level_won_ && press(world, kNext)) return;
    if (level_won_) engine::log("autoplay: no next button after level " + std::to_string(level_ - 1));
    set_session_level(level_);
    world.request_load_scene("1");
}

void Bot::play(engine::World& world) {
    auto* player = world.find_with_tag("Player");
    auto* cam = engine::Camera::main();
    if (!player || !cam) return;
    game::Gun* gun = nullptr;
    game::Gun* launcher = nullptr;
    for (auto* g : player->get_components_in_children<game::Gun>(true)) {
        if (g->game_object().active_in_hierarchy() && g->Active && !gun) gun = g;
        if (g->is_rocket_launcher) launcher = g;
    }
    if (!gun) return;
    auto* items_obj = world.find_with_tag("store_item_controller");
    auto* items = items_obj ? items_obj->get_component<game::store_item_controller>() : nullptr;
    auto* health = player->get_component_in_children<game::player_damage_controller>();

    // The HUD's kit: a medic kit when badly hurt, an air strike on vehicles the
    // rockets cannot take.
    if (health && items && items->medic_pack_count > 0 && health->overall_damage >= kMedicAt && frame_ >= medic_ready_ &&
        press(world, kMedicKit))
        medic_ready_ = frame_ + 120;
    engine::GameObject* car = AimTouch::pick(world, "Enemy", vehicle);
    const int rockets = launcher ? launcher->rocket_count : 0;
    if (car && items && items->air_strike_count > 0 && (rockets < 1 || named(*car, "humvee")) &&
        frame_ >= strike_ready_ && press(world, kAirStrike))
        strike_ready_ = frame_ + 60 * 6;

    const bool want_rocket = car && rockets > 0;
    engine::GameObject* target = want_rocket ? car : AimTouch::pick(world, "enemy_soldier");
    if (!target) target = AimTouch::pick(world, "Enemy", drone);
    if (!target) target = car;
    if (gun->is_rocket_launcher != want_rocket && launcher && frame_ >= switch_ready_) {
        hold_fire(world, false);
        if (press(world, kSwitch)) switch_ready_ = frame_ + 40;
        return;
    }
    if (!target) {
        hold_fire(world, false);
        aim_.lift();
        return;
    }
    if (target->path() != target_) {
        target_ = target->path();
        hold_fire(world, false);
    }
    const float distance = glm::distance(target->transform().position(), cam->transform().position());
    if (!gun->is_rocket_launcher && gun->AmmoIn < 1 && frame_ >= reload_ready_) {
        hold_fire(world, false);
        if (press(world, kReload)) reload_ready_ = frame_ + 60;
        return;
    }
    const float off = aim_.follow(world, *target);
    // Zoom in on a far target once the view is near it; out again to look for the next.
    const bool want_zoom = !gun->is_rocket_launcher && distance > kZoomFrom && off >= 0.f && off < 3.f;
    const bool drop_zoom = off < 0.f || off > 8.f || gun->is_rocket_launcher;
    if (((want_zoom && !game::Gun::Zooming) || (drop_zoom && game::Gun::Zooming)) && frame_ >= zoom_ready_ &&
        press(world, kZoom))
        zoom_ready_ = frame_ + 30;
    // Fire while the crosshair shows a foe under it (it turns red), as a player does.
    const engine::Image* cross = gun->crosshair ? gun->crosshair.get() : gun->Small_crosshair.get();
    const bool on_foe = cross && cross->color.r > 0.5f && cross->color.g < 0.5f;
    hold_fire(world, on_foe);
}

}  // namespace app
