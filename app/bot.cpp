#include "app/bot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/systems.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/enemies/bird/bird_movement_1.h"
#include "game/kit/WeaponLauncher.h"
#include "game/kit/lock_on_marker.h"
#include "game/player/fps_controller.h"
#include "game/player/breath_control.h"
#include "game/player/gun.h"
#include "game/player/player_damage_controller.h"
#include "game/player/store_item_controller.h"
#include "game/player/target_rules.h"

namespace app {
namespace {

constexpr const char* kStart = "StartCanvas/StartPanel/StartButton";
constexpr const char* kFire = "HudCanvas/FireButton";
constexpr const char* kSwitch = "HudCanvas/SwitchButton";
constexpr const char* kReload = "HudCanvas/ReloadButton";
constexpr const char* kZoom = "HudCanvas/ZoomButton";
constexpr const char* kBreath = "HudCanvas/BreathButton";
constexpr const char* kRocketCount = "HudCanvas/RocketCount";
constexpr const char* kLockMarker = "LockCanvas";
constexpr const char* kAirStrike = "HudCanvas/Items/AirStrikeButton";
constexpr const char* kMedicKit = "HudCanvas/Items/MedicKitButton";
constexpr const char* kNext = "PanelCanvas/LevelSuccessPanel/Box/NextButton";
constexpr const char* kRetry = "PanelCanvas/LevelFailPanel/Box/RestartButton";
constexpr const char* kPause = "HudCanvas/PauseButton";
constexpr const char* kPauseRestart = "PanelCanvas/PausePanel/Box/RestartButton";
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
// Game seconds after which a level still going is given up and started again.
constexpr double kGiveUpSeconds = 150.0;
// A lost level is played again this many times before the bot moves on.
constexpr int kAttempts = 3;
// Damage taken before a medic kit is worth it (death at 100).
constexpr float kMedicAt = 55.f;
// Damage, and soldiers left, at which an air strike is called on them.
constexpr float kStrikeHurt = 50.f;
constexpr int kStrikeCrowd = 3;
// A barrel's blast kills within 6 units and hurts within 15.
constexpr float kBarrelReach = 15.f;
// Frames a soldier may stay out of sight, with no barrel beside him, before the
// air strike is called.
constexpr long long kHiddenStrike = 60 * 8;
// How long a shot's flash marks its shooter, and how near him it leaves.
constexpr double kFlashSeconds = 2.5;
constexpr float kFlashNear = 2.5f;
// Target cost, in degrees of turn: a shooter comes first, the present target
// is kept unless another is much easier.
constexpr float kShooterBonus = 40.f;
constexpr float kKeepBonus = 25.f;
constexpr float kCostPerMetre = 0.05f;
// Frames the crosshair may rest on a body while waiting for the head to come
// under it, before a body shot is taken.
constexpr int kHeadPatience = 24;
// Soldiers farther than this (metres) are shot zoomed.
constexpr float kZoomBeyond = 60.f;
// How far the gun's shot reaches.
constexpr float kShotReach = 1500.f;
// Frames between two missiles at the least; a player also watches the one on
// its way (a missile lives 4 s) before he sends the next.
constexpr long long kMissileGap = 30;
// Frames of aiming within the seeker's reach after which a missile goes without
// the lock the bot wants.
constexpr int kLockPatience = 60 * 4;

}  // namespace

// The HUD's item buttons, with the store offers and saved counts of their items.
const Bot::Item Bot::kMedic{kMedicKit, "buy_medic_pack", "medic_pack_count"};
const Bot::Item Bot::kStrike{kAirStrike, "buy_air_strike_pack", "air_strike_count"};

namespace {

bool named(engine::GameObject& o, const char* what) { return o.name().find(what) != std::string::npos; }
bool drone(engine::GameObject& o) { return named(o, "drone"); }
// A bird on its dive: shot down in time, or it kills the player at close range.
bool diving(engine::GameObject& o) {
    auto* b = o.get_component<game::bird_movement_1>();
    return b && b->attack_mode && !b->shot_down;
}

}  // namespace

Bot::Bot(int first_level, int last_level) : level_(first_level), last_(last_level), retry_(kRetry) {}

void Bot::observe(std::string_view kind, const nlohmann::json& f) {
    if (kind == "shot") {
        ++shots_;
        if (f.value("damage", 0.0) > 0 || f.value("golden", false)) ++hits_;
        if (f.value("head", false)) ++heads_;
    } else if (kind == "coins") {
        coins_ += f.value("credited", 0LL);
    } else if (kind == "spawn" && f.value("template", "") == "enemy_bullet") {
        const auto& at = f["position"];
        if (at.is_array() && at.size() == 3) flashes_.push_back({{at[0].get<float>(), at[1].get<float>(), at[2].get<float>()}, now_});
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

void Bot::hold_breath(engine::World& world, bool on) {
    auto* o = world.find(kBreath);
    auto* b = o ? o->get_component<engine::Button>() : nullptr;
    auto* breath = o ? o->get_component<game::breath_control>() : nullptr;
    if (!b || !breath) return;
    // Out of breath, the button lets go by itself; the finger comes up too.
    if (breathing_ && (!on || !breath->holding())) {
        b->release();
        breathing_ = false;
        return;
    }
    if (on && !breathing_ && can_press(world, kBreath)) breathing_ = b->hold();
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
        target_.reset();
        rockets_seen_ = -1;
        restocking_ = nullptr;
        restock_bought_ = false;
        restock_failed_.clear();
        launcher_frames_ = 0;
        missile_ready_ = 0;
        lock_frames_ = 0;
        hidden_frames_ = 0;
        phase_frame_ = frame_;
        phase_ = world.active_scene() == "1" ? Phase::Playing : Phase::Menu;
        store_.scene_loaded(world);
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
        if (now_ - started_ > kGiveUpSeconds) {
            // A level that drags on with no end in sight (a soldier out of reach for
            // good): the player pauses it and starts it again, a lost attempt.
            hold_fire(world, false);
            aim_.lift();
            if (can_press(world, kPauseRestart)) {
                level_over_ = true;
                level_won_ = false;
                ended_ = now_;
                retry_ = kPauseRestart;
                phase_ = Phase::Ended;
                phase_frame_ = frame_ - kPanelWait + kPressGap;  // the hand just pressed pause
            } else {
                press(world, kPause);
            }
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
    if (store_.shop(world, [&](const std::string& path) { return press(world, path); })) return;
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
    // Another try: kits from the fail panel's store first, and a free hand for restart.
    if (!level_won_ && attempts_ + 1 < kAttempts &&
        (store_.shop(world, [&](const std::string& p) { return press(world, p); }) || frame_ < next_press_))
        return;
    finish_level_line(level_won_);
    const char* retry = retry_;
    retry_ = kRetry;
    if (!level_won_ && ++attempts_ < kAttempts && press(world, retry)) {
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
    // The level's store, opened by an item button with none of the item left:
    // one pack of it, then back to the fight.
    if (restocking_) {
        if (store_.restock(world, [&](const std::string& p) { return press(world, p); }, restocking_->method,
                           restocking_->key, restock_bought_))
            return;
        if (!restock_bought_) restock_failed_.push_back(restocking_);
        restocking_ = nullptr;
        restock_bought_ = false;
    }
    auto* player = world.find_with_tag("Player");
    auto* cam = engine::Camera::main();
    if (!player || !cam) return;
    game::Gun* gun = nullptr;
    bool has_launcher = false;
    player->for_each_component_in_children<game::Gun>(true, [&](game::Gun* g) {
        if (g->game_object().active_in_hierarchy() && g->Active && !gun) gun = g;
        if (g->is_rocket_launcher) has_launcher = true;
    });
    if (!gun) return;
    // In the levels that play the kit, the launcher slot's own gun is switched off
    // and the kit's seeker launcher answers FIRE.
    game::WeaponLauncher* kit = nullptr;
    if (gun->is_rocket_launcher && !gun->enabled())
        for (auto* l : gun->game_object().get_components_in_children<game::WeaponLauncher>())
            if (l->is_rocket_launcher) kit = l;
    auto* items_obj = world.find_with_tag("store_item_controller");
    auto* items = items_obj ? items_obj->get_component<game::store_item_controller>() : nullptr;
    auto* health = player->get_component_in_children<game::player_damage_controller>();

    // The HUD's kit: a medic kit when badly hurt, an air strike on vehicles the
    // rockets cannot take.
    if (health && items && health->overall_damage >= kMedicAt && frame_ >= medic_ready_ &&
        use_item(world, kMedic, items->medic_pack_count))
        medic_ready_ = frame_ + 120;
    launcher_frames_ = gun->is_rocket_launcher ? launcher_frames_ + 1 : 0;
    const int rockets = !has_launcher ? 0 : rockets_left(world);
    // A rocket destroys any vehicle at once. The level's rockets go where the rifle
    // would need longest: helicopters (117 hits) and drones (24); the rifle takes
    // humvees (4 hits) and soldiers.
    engine::GameObject* heli = AimTouch::pick(world, "Enemy", [](engine::GameObject& o) { return named(o, "helicopter"); });
    engine::GameObject* car = AimTouch::pick(world, "Enemy", [](engine::GameObject& o) { return named(o, "humvee"); });
    engine::GameObject* flyer = AimTouch::pick(world, "Enemy", drone);
    engine::GameObject* vehicle = heli ? heli : flyer ? flyer : car;
    const engine::vec3 eye = cam->transform().position();
    // The air strike: on vehicles the rockets cannot take, or when the fight is
    // going badly with many soldiers left.
    const int soldiers = static_cast<int>(world.find_all_with_tag("enemy_soldier").size());
    const float damage = health ? health->overall_damage : 0.f;
    const bool strike = (heli && rockets < 1) || (vehicle && damage >= kStrikeHurt) ||
                        (damage >= kStrikeHurt && soldiers >= kStrikeCrowd);
    if (strike && items && frame_ >= strike_ready_ && use_item(world, kStrike, items->air_strike_count))
        strike_ready_ = frame_ + 60 * 6;

    // A humvee's gun fires fastest of all and its body is light: the rifle takes
    // it first while it is in sight (with it gone the seeker locks on the others).
    const bool humvee_first = car && AimTouch::in_sight(*car, eye);
    // The rockets' target: a helicopter before a drone, one in sight before one behind cover.
    engine::GameObject* rocket_at = nullptr;
    if (rockets > 0 && !humvee_first) {
        const bool heli_seen = heli && AimTouch::in_sight(*heli, eye);
        const bool flyer_seen = flyer && AimTouch::in_sight(*flyer, eye);
        rocket_at = heli_seen ? heli : flyer_seen ? flyer : heli ? heli : flyer;
        // Without the kit the gun's launcher takes helicopters only: its rockets
        // are about one per helicopter.
        if (rocket_at && !kit && gun->is_rocket_launcher && rocket_at != heli) rocket_at = heli;
    }
    // A diving bird comes before everything: the rifle brings it down.
    engine::GameObject* diver = AimTouch::pick(world, "bird", diving);
    const bool want_rocket = !diver && rocket_at != nullptr;
    engine::GameObject* target = diver ? diver : want_rocket ? rocket_at : humvee_first ? car : choose_soldier(world);
    // A soldier out of sight behind cover: a barrel in sight beside him blows
    // him out of it; when none is and he stays hidden, the air strike finds him.
    const bool hidden = target && !diver && !want_rocket && !humvee_first && !AimTouch::in_sight(*target, eye);
    hidden_frames_ = hidden ? hidden_frames_ + 1 : 0;
    if (hidden) {
        // With no barrel by him, a vehicle in sight is worth the rifle's time
        // while he stays behind his cover.
        engine::GameObject* seen_vehicle = nullptr;
        for (auto* v : {heli, flyer, car})
            if (v && !seen_vehicle && AimTouch::in_sight(*v, eye)) seen_vehicle = v;
        if (auto* barrel = barrel_beside(world, *target)) {
            target = barrel;
        } else {
            if (seen_vehicle) target = seen_vehicle;
            if (hidden_frames_ > kHiddenStrike && items && frame_ >= strike_ready_ &&
                use_item(world, kStrike, items->air_strike_count))
                strike_ready_ = frame_ + 60 * 6;
        }
    }
    if (!target) target = car ? car : flyer ? flyer : heli;
    if (gun->is_rocket_launcher != want_rocket && has_launcher && frame_ >= switch_ready_) {
        hold_fire(world, false);
        if (press(world, kSwitch)) switch_ready_ = frame_ + 40;
        return;
    }
    if (!target) {
        hold_fire(world, false);
        aim_.lift();
        return;
    }
    // A new vehicle may carry the name of one destroyed before it: the
    // object itself tells them apart.
    if (!(target_ == target)) {
        target_ = target;
        aimed_frames_ = 0;
        lock_frames_ = 0;
        hold_fire(world, false);
    }
    if (!gun->is_rocket_launcher && gun->AmmoIn < 1 && frame_ >= reload_ready_) {
        hold_fire(world, false);
        if (press(world, kReload)) reload_ready_ = frame_ + 60;
        return;
    }
    const bool soldier = target->compare_tag("enemy_soldier");
    aim_.follow(world, *target, soldier && !gun->is_rocket_launcher ? AimTouch::Part::Head : AimTouch::Part::Body);
    // Far soldiers are taken through the scope; its sway moves the view like any
    // other offset, and the aim measures it on the camera. Nearer soldiers,
    // vehicles and the launcher are played unzoomed (this also leaves a zoom
    // that a tutorial step left on).
    const bool want_zoom = soldier && !gun->is_rocket_launcher && glm::distance(target->transform().position(), eye) > kZoomBeyond;
    if (game::Gun::Zooming != want_zoom && frame_ >= zoom_ready_ && press(world, kZoom)) zoom_ready_ = frame_ + 30;
    // A far shot through the scope is taken with the breath held, as a player steadies it.
    hold_breath(world, want_zoom && game::Gun::Zooming);
    if (kit) {
        launch_missile(world, *kit);
        return;
    }
    hold_fire(world, want_fire(*gun, target->compare_tag("explosion_barrel")));
}

bool Bot::use_item(engine::World& world, const Item& item, int left) {
    if (left > 0) return press(world, item.button);
    // None left: the button opens the level's store, unless a visit there this
    // level found the coins short.
    if (std::find(restock_failed_.begin(), restock_failed_.end(), &item) != restock_failed_.end()) return false;
    if (press(world, item.button)) restocking_ = &item;
    return false;
}

int Bot::rockets_left(engine::World& world) {
    // The HUD shows the count while the launcher is in hand; it is read once the
    // launcher has settled in the hand, and remembered when it is put away.
    // Until it has shown this level the bot takes it that there are rockets.
    auto* o = world.find(kRocketCount);
    auto* count = o && o->active_in_hierarchy() ? o->get_component<engine::Text>() : nullptr;
    if (count && launcher_frames_ > kPressGap) {
        int n = 0;
        const auto& t = count->text;
        if (std::from_chars(t.data(), t.data() + t.size(), n).ec == std::errc{}) rockets_seen_ = n;
    }
    return rockets_seen_ < 0 ? 1 : rockets_seen_;
}

void Bot::launch_missile(engine::World& world, game::WeaponLauncher& kit) {
    // FIRE is a tap: a held button would send a missile every half second.
    if (firing_) {
        hold_fire(world, false);
        return;
    }
    if (frame_ < missile_ready_ || !world.find_all_with_tag("Missile").empty()) return;
    // The seeker needs a second of aim to lock; its missile then homes on the
    // locked vehicle. A lock (the HUD's marker shows it) on a helicopter or a drone
    // will do: the rockets are for those. With none, or one on another vehicle,
    // the missile goes straight at the target after a while of aiming, but only
    // within the seeker's reach: farther out it would burn out on its way.
    auto* marker_obj = world.find(kLockMarker);
    auto* marker = marker_obj ? marker_obj->get_component<game::lock_on_marker>() : nullptr;
    engine::GameObject* locked =
        marker && marker->state() == game::lock_on_marker::State::locked ? marker->marked() : nullptr;
    const bool worth = locked && (named(*locked, "helicopter") || drone(*locked));
    const bool near = target_ && glm::distance(target_->transform().position(), kit.transform().position()) <= kit.DistanceLock;
    lock_frames_ = near && aim_.target_seen() ? lock_frames_ + 1 : 0;
    const bool patient = lock_frames_ > kLockPatience;
    if (!worth && !patient) return;
    hold_fire(world, true);
    missile_ready_ = frame_ + kMissileGap;
    lock_frames_ = 0;
}

engine::GameObject* Bot::choose_soldier(engine::World& world) {
    auto* cam = engine::Camera::main();
    if (!cam) return AimTouch::pick(world, "enemy_soldier");
    std::erase_if(flashes_, [&](const Flash& f) { return now_ - f.time > kFlashSeconds; });
    const engine::vec3 eye = cam->transform().position();
    const engine::vec3 view = cam->transform().forward();
    engine::GameObject* best = nullptr;
    float best_cost = 0.f;
    for (auto* o : world.find_all_with_tag("enemy_soldier")) {
        const engine::vec3 at = o->transform().position();
        const engine::vec3 to = at - eye;
        const float distance = glm::length(to);
        const float turn = distance > 0.f ? glm::degrees(engine::portable::acos(std::clamp(glm::dot(view, to / distance), -1.f, 1.f))) : 0.f;
        float cost = turn + kCostPerMetre * distance;
        for (const auto& f : flashes_) {
            const engine::vec2 apart{f.at.x - at.x, f.at.z - at.z};
            if (glm::length(apart) < kFlashNear) {
                cost -= kShooterBonus;
                break;
            }
        }
        if (target_ == o) cost -= kKeepBonus;
        if (!AimTouch::in_sight(*o, eye)) cost += 1000.f;
        if (!best || cost < best_cost) {
            best = o;
            best_cost = cost;
        }
    }
    return best;
}

// Fire while the crosshair shows a foe under it (it turns red), as a player does;
// on a soldier whose head shows, wait a little for the head to come under it.
engine::GameObject* Bot::barrel_beside(engine::World& world, engine::GameObject& soldier) {
    auto* cam = engine::Camera::main();
    if (!cam) return nullptr;
    engine::GameObject* best = nullptr;
    float nearest = kBarrelReach;
    for (auto* b : world.find_all_with_tag("explosion_barrel")) {
        const float d = glm::distance(b->transform().position(), soldier.transform().position());
        if (d < nearest && AimTouch::in_sight(*b, cam->transform().position())) {
            best = b;
            nearest = d;
        }
    }
    return best;
}

bool Bot::want_fire(const game::Gun& gun, bool barrel) {
    const engine::Image* cross = gun.crosshair ? gun.crosshair.get() : gun.Small_crosshair.get();
    const bool on_foe = cross && cross->color.r > 0.5f && cross->color.g < 0.5f;
    auto* cam = engine::Camera::main();
    if (!on_foe || !cam) {
        aimed_frames_ = 0;
        return false;
    }
    // The tint stays as it was when the centre points at the empty sky: the bot
    // looks whether a foe is under the centre now.
    const auto under = engine::physics::raycast(cam->transform().position(), cam->transform().forward(), kShotReach, ~(1 << 8));
    if (!under || !under->game_object) return false;
    if (barrel) return under->game_object->compare_tag("explosion_barrel");
    if (!game::is_enemy(*under->game_object)) return false;
    if (!aim_.on_head()) return true;
    // The head must stay under the crosshair while the last shot's kick settles
    // by what a frame takes off it (the view sinks by that much in a frame in
    // which the look does not turn).
    const engine::vec3 eye = cam->transform().position();
    const engine::vec3 view = cam->transform().forward();
    float sink = 0.f;
    if (auto* player = engine::find_with_tag("Player"))
        if (auto* motor = player->get_component_in_children<game::FPSController>()) sink = glm::radians(motor->stunY / 40.f);
    const engine::vec3 flat = glm::normalize(engine::vec3(view.x, 0.f, view.z));
    const float pitch = engine::portable::asin(std::clamp(view.y, -1.f, 1.f)) - sink;
    const engine::vec3 sunk = flat * std::cos(pitch) + engine::vec3(0.f, std::sin(pitch), 0.f);
    auto head_at = [&](const engine::vec3& dir) {
        const auto hit = engine::physics::raycast(eye, dir, kShotReach, ~(1 << 8));
        return hit && hit->game_object && hit->game_object->compare_tag("head");
    };
    if (head_at(view) && head_at(sunk)) return true;
    return ++aimed_frames_ > kHeadPatience;
}

}  // namespace app
