/*
 * Runs one weapon as a state machine driven by the progress of its animation clips. update() steps
 * run_state(), which moves gunState through cooling, bolting and reloading, and then sets the view
 * for the zoom. Shoot() fires only from Ready: a ray through the screen centre finds what is hit,
 * and a spawned bullet carries the result on. Ammunition passes through three counters: AmmoPack
 * refills Clip, Clip feeds AmmoIn, and AmmoIn must be at least 1 to fire. start() has to run
 * before the first shot, because it derives the counters, the damage and the aim point.
 */
#include "game/player/gun.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/player/bullet_manager.h"
#include "game/player/clip_size_manager.h"
#include "game/player/fps_controller.h"
#include "game/player/golden_effect_controller.h"
#include "game/player/kill_cam_view.h"
#include "game/player/player_bullet_mover.h"
#include "game/player/target_rules.h"
#include "game/session/game_manager.h"
#include "game/session/tutorial.h"
#include "game/shared/game_data.h"
#include "game/shared/level_table.h"
#include "game/shared/names.h"
#include "game/shared/player_feedback.h"
#include "game/shared/spent_case.h"

namespace game {

bool Gun::Zooming = false;

namespace {
constexpr int kRayMask = ~(1 << 8);  // every layer but 8
// The crosshair looks farther than a shot reaches: a foe 2000 units away still tints it, while
// Shoot(), limited to 1500, finds nothing there and takes the path of a miss.
constexpr float kCrosshairRange = 5000.f;
constexpr float kShotRange = 1500.f;
constexpr float kTargetSpread = 0.35f;
constexpr float kBoltFade = 0.5f;
// Share of a bolt or reload clip that must have played before the state moves on, so the rounds
// are in a little before the clip's end.
constexpr float kBoltDone = 0.9f;
constexpr int kLevelOneRockets = 9999999;

nlohmann::json point_json(const engine::vec3& p) { return {p.x, p.y, p.z}; }
}  // namespace

engine::Animation* Gun::animation() const { return get_component<engine::Animation>(); }

// The pose the weapon is placed in becomes its rest pose. fixed_update() sways around it, so it
// must be saved before the first physics step moves the transform.
void Gun::awake() {
    rotationTemp = transform().local_rotation();
    positionTemp = transform().local_position();
}

void Gun::start() {
    const int level = GameManager::level_no;
    if (is_rocket_launcher) {
        // The session's manager holds the helicopters the level sends (its spawner's table).
        auto* manager = engine::world().find_object_of_type<GameManager>();
        if (!manager) engine::log("Gun: no GameManager, so no helicopter rockets");
        // Levels up to 3 add two rockets to the helicopters' number: a max_heli of 1 gives 3 on
        // level 2 but 1 on level 5. Without a manager that part is 0.
        rocket_count = (manager ? manager->max_heli : 0) + (level <= 3 ? 2 : 0);
        send_to_hud("update_rocket_count_left", rocket_count);
        if (level == 1) {
            rocket_count = kLevelOneRockets;
        } else if (rocket_count <= 0 && rocket_launcher) {
            rocket_launcher->set_active(false);
        }
    }
    // The cycle reads clip progress while the weapon view is hidden by the zoom.
    if (auto* anim = animation()) anim->animate_when_not_rendered = true;
    FPSmotor = transform().root().get_component_in_children<FPSController>(true);
    Zooming = false;
    if (zoom_panel) zoom_panel->set_active(false);
    audiosource = get_component<engine::AudioSource>();
    if (NormalCamera) fovTemp = NormalCamera->field_of_view;
    // Caps the launcher's load at one round; a rifle's value is replaced further down.
    if (AmmoIn > 1) AmmoIn = 1;

    auto* data = game_data::Instance();
    const int clip_level = data ? data->ist_clip_size : 1;
    const int damage_level = data ? data->ist_damage : 1;
    const int zoom_level = data ? data->zoom : 1;
    clip_size_bullets = clip_level;
    if (is_rocket_launcher) {
        Clip = 100000;
    } else {
        // Clip level 1 gives 25 rounds, level 3 gives 55. The one number sets the magazine, its
        // size, the rounds ready to fire and the amount each bolt loads.
        const int n = 15 * clip_level + 10;
        clip_size_bullets = ClipSize = AmmoIn = Clip = n;
    }
    const engine::vec2 screen = engine::Camera::screen_size();
    // The size is cut to whole pixels and halved without a remainder, so a width of 1365 aims at
    // 682.
    screen_width_mid = static_cast<float>(static_cast<int>(screen.x) / 2);
    screen_height_mid = static_cast<float>(static_cast<int>(screen.y) / 2);
    // Up to level 2 the damage upgrade does not count and a hit is worth 150; from level 3 on, a
    // damage level of 4 gives 120.
    gun_damage = level <= 2 ? 150 : 30 * damage_level;
    // How far the slider can narrow the view from 40: zoom level 1 gives 20, so a slider value of
    // 0.5 ends at 30 and a value of 1 at 20.
    zoom_threshold = 5.f * static_cast<float>(zoom_level) + 15.f;
    // The display shows this rifle's rounds from the start, not the upgrade level's number.
    if (Active) bullet_fired();
}

// Aims through the main camera, not NormalCamera, at the point start() stored. The hit is written
// only on success, so a caller must test the result before reading it; having no main camera
// counts as no hit.
bool Gun::centre_ray(float distance, engine::RaycastHit& hit) const {
    auto* cam = engine::Camera::main();
    if (!cam) return false;
    auto ray = cam->screen_point_to_ray({screen_width_mid, screen_height_mid});
    auto found = engine::physics::raycast(ray.origin, ray.direction, distance, kRayMask);
    if (!found) return false;
    hit = *found;
    return true;
}

void Gun::tint_crosshair() {
    engine::RaycastHit hit;
    if (!centre_ray(kCrosshairRange, hit) || !hit.game_object) return;
    auto& obj = *hit.game_object;
    // A soldier is known by the tag on his root, so it does not matter which limb the ray meets;
    // the Enemy and barrel tags must be on the struck object itself.
    const bool foe = obj.transform().root().compare_tag(tags::enemy_soldier) || obj.compare_tag(tags::Enemy) ||
                     is_bird(obj) || obj.compare_tag(tags::explosion_barrel);
    for (auto& img : {crosshair, Small_crosshair})
        if (img) img->color = foe ? feedback::foe_colour() : feedback::clear_colour();
}

void Gun::update() {
    tint_crosshair();
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->is_active_and_enabled())
        FPSmotor->HideGun(!Zooming);
    if (!animation() || !Active) return;
    // The launcher's early exits (no rockets left, or its one-step reload) also skip the camera
    // and pitch work below for this frame.
    if (!run_state()) return;
    if (FPSmotor) FPSmotor->Noise = Zooming;
    if (NormalCamera) {
        float& fov = NormalCamera->field_of_view;
        if (!Zooming) {
            // Closes a tenth of the remaining gap each frame: coming back from 20 to 60, the first
            // frame gives 24 and the next 27.6.
            fov += (fovTemp - fov) / 10.f;
        } else if (!ZoomFOVLists.empty()) {
            fov = 40.f - (zoom_slider ? zoom_slider->value : 0.f) * zoom_threshold;
        }
    }
    // In slow motion the weapon's sounds drop with the time scale, but not below half pitch: a
    // scale of 0.2 still plays at 0.5.
    if (audiosource) audiosource->pitch = std::max(engine::time().time_scale, 0.5f);
}

// One step of the cycle per frame. A bolt action goes from Ready to Cooling after a shot and back,
// then to Bolting once AmmoIn is used up, or to ReloadStart if Clip is empty too. A semi-automatic
// rifle stays in Ready between shots, since Shoot() refills AmmoIn itself, and leaves it only to
// reload.
bool Gun::run_state() {
    auto& anim = *animation();
    const double now = engine::time().time;
    switch (gunState) {
    case Ready:
        if (AmmoIn >= 1) return true;
        if (Clip < 1) {
            gunState = ReloadStart;
            return true;
        }
        if (is_rocket_launcher) {
            if (rocket_count < 1) return false;
            // The flag stays set until the routine ends, so a second one is not started while the
            // first still waits. A bolt clip of 1.5 seconds brings the rocket back into view after
            // 0.5.
            if (!is_active_time) {
                is_active_time = true;
                start_routine(make_rocket_active(anim.clip_length(BoltPose) / 3.f));
            }
        }
        anim.default_clip = BoltPose;
        anim.cross_fade(BoltPose, kBoltFade);
        gunState = Bolting;
        if (FPSmotor && Zooming) {
            FPSmotor->CameraForceRotation({0.f, 0.f, 20.f});
            FPSmotor->Stun(0.2f);
        }
        play_sound(SoundBoltStart);
        // One unit of Clip pays for a whole bolt, and the bolt loads clip_size_bullets rounds:
        // with both at 25, Clip drops to 24 now and AmmoIn becomes 25 when the bolt closes.
        Clip -= 1;
        return true;
    case Cooling:
        if (now >= cooldowntime + CooldownTime) gunState = Ready;
        return true;
    case Bolting: {
        if (is_rocket_launcher && rocket_count < 1) return false;
        anim.play();
        const float progress = anim.normalized_time(BoltPose);
        // The case leaves once per bolt, when the clip passes BoltTime (0.35 by default). boltout
        // holds it back on the frames that follow, and Shoot() clears it for the next bolt.
        if (progress > BoltTime && Shell && ShellSpawn && !boltout) {
            throw_shell(5.f);
            boltout = true;
            if (FPSmotor && Zooming) {
                FPSmotor->CameraForceRotation({0.f, 0.f, -5.f});
                FPSmotor->Stun(0.1f);
            }
        }
        if (progress > kBoltDone) {
            gunState = Ready;
            AmmoIn = clip_size_bullets;
            bullet_fired();
            anim.cross_fade(IdlePose);
            play_sound(SoundBoltEnd);
        }
        return true;
    }
    case ReloadStart:
        // The launcher plays no reload clip: it is back in Ready within this one step, with Clip
        // refilled if ammunition is infinite.
        if (is_rocket_launcher) {
            gunState = Ready;
            if (InfinityAmmo) Clip = ClipSize;
            if (Clip > 0) anim.cross_fade(IdlePose);
            return false;
        }
        // Without a reload clip or reserve the rifle waits here for good.
        if (anim.has_clip(ReloadPose) && AmmoPack >= 1) {
            anim.default_clip = ReloadPose;
            anim.cross_fade(ReloadPose, kBoltFade);
            gunState = Reloading;
            unzoom();
            play_sound(SoundReloadStart);
        }
        return true;
    case Reloading:
        if (is_rocket_launcher && rocket_count < 1) return false;
        if (anim.has_clip(ReloadPose) && anim.normalized_time(ReloadPose) > kBoltDone) {
            gunState = Ready;
            if (InfinityAmmo) {
                Clip = ClipSize;
            } else {
                // Takes what the reserve can give: with a ClipSize of 25, a reserve of 40 loads 25
                // and leaves 15, and the next reload loads 15 and leaves 0. Clip is set, not added
                // to.
                Clip = std::min(AmmoPack, ClipSize);
                AmmoPack = AmmoPack < ClipSize ? 0 : AmmoPack - ClipSize;
            }
            if (Clip >= 1) {
                anim.play(IdlePose);
                play_sound(SoundReloadEnd);
            }
        }
        return true;
    default:
        return true;
    }
}

void Gun::fixed_update() {
    if (!FPSmotor || !Active) return;
    // Half the body's speed picks the band: a speed of 3 gives 1.5 and the middle one, a speed
    // above 4 the fast one. Below 2, a stays 0, so the waves stand still and the offset rests at
    // 0.015 upward.
    const float c = std::clamp(0.5f * FPSmotor->body_speed(), 0.f, 10.f);
    float a = 0.f, b = 0.05f;
    if (c > 2.f) {
        a = 1.4f;
        b = 0.2f;
    } else if (c >= 1.f) {
        a = 1.f;
        b = 0.1f;
    }
    const float t = static_cast<float>(engine::time().time);
    const float dt = engine::time().fixed_delta_time;
    // The vertical wave runs at twice the sideways rate, so the weapon bobs twice per swing. In
    // the fast band it reaches 0.04 sideways and 0.06 up or down.
    const engine::vec3 offset{b * 0.2f * std::sin(5.f * a * t), b * 0.3f * std::cos(10.f * a * t), 0.f};
    auto& tr = transform();
    tr.set_local_position(engine::lerp(tr.local_position(), positionTemp + offset, 4.f * dt));
    // The target is built anew from the saved rest pose plus rotationDif, so the tilt cannot pile
    // up from step to step. At a step of 0.02 seconds the weapon turns 0.06 of the way to it.
    const engine::vec3 rest = engine::to_euler(rotationTemp);
    const engine::vec3& dif = FPSmotor->rotationDif;
    const engine::quat target = engine::euler(rest.x + dif.x, rest.y + dif.y, rest.z);
    tr.set_local_rotation(engine::slerp(tr.local_rotation(), target, 3.f * dt));
}

// Fires one round if the gates at the top allow it. The ray settles the struck object and the
// damage first, then a golden or an ordinary bullet is sent, and last the counters and gunState
// change so that run_state() can cool down, bolt or reload. Damage is not applied here: the
// ordinary bullet takes it along.
void Gun::Shoot() {
    // The tutorial hears of the press before the other checks, so it counts even when no round
    // leaves.
    if (tutorial::is_tut_running) {
        if (auto* tut = engine::find_with_tag(tags::tutorial)) tut->send_message(msg::shoot_btn_complte);
    }
    if (!Active) return;
    if (is_rocket_launcher && rocket_count < 1) {
        if (out_of_rockets) out_of_rockets->set_active(true);
        return;
    }
    if (golden_effect_controller::is_golden_bullet) return;
    const double now = engine::time().time;
    // FireRate is the least time between two shots. A press during cooling, bolting or reloading
    // is dropped, not kept for later.
    if (!(now > timefire + FireRate) || gunState != Ready || AmmoIn < 1) return;

    // Kick, sound, echo and flash come before the ray, so a shot that hits nothing has them as
    // well.
    if (FPSmotor) FPSmotor->Stun(KickPower);
    play_sound(SoundGunFire);
    // The terrain's echo tail follows the report (the level's layout plays it).
    if (auto* env = engine::find_with_tag(tags::env)) env->send_message(msg::play_shot_echo, {}, false);
    feedback::vibrate(feedback::kShotStrength, feedback::kShotSeconds);
    show_muzzle_flash();

    engine::RaycastHit hit;
    if (!centre_ray(kShotRange, hit) || !hit.game_object) {
        engine::world().emit_with("shot", [&]() -> nlohmann::json { return {{"weapon", name()}, {"hit", nullptr}, {"damage", 0}}; });
        // A shot into the sky spends no round, but it keeps to the fire cycle (the
        // fire rate, and a bolt-action's cooldown), or holding FIRE would fire every frame.
        timefire = cooldowntime = now;
        if (!SemiAuto) gunState = Cooling;
        return;
    }
    engine::GameObject* obj = hit.game_object;
    float damage = 0.f;
    bool head = false;
    if (obj->compare_tag(tags::head)) {
        if (head_shot_obj) {
            head = true;
            GameManager::headshots += 1;
            head_shot_obj->set_tag("Untagged");
            if (auto* sound = engine::find_with_tag(tags::interactive_sound)) {
                sound->send_message(msg::play_head_shot);
            } else {
                engine::log("Gun: no interactive_sound for the head shot");
            }
            // For an ordinary bullet gun_damage is still added below if the root passes
            // is_enemy(), making 10150 on level 1 or 2. Without head_shot_obj the hit is worth no
            // more than one on the body.
            damage = 10000.f;
        } else {
            engine::log("head shot blip is missing");
        }
        // From here on the whole body counts, not its head: the tag tests below and the bullet's
        // target see the root.
        obj = &obj->transform().root();
    }

    bool golden = false;
    bool head_at_impact = false;
    // A blocker adds no damage, yet golden stays false, so an ordinary bullet still flies to it.
    const bool blocker = obj->compare_tag(tags::blocker);
    if (blocker) {
        if (auto* sound = engine::find_with_tag(tags::interactive_sound)) sound->send_message(msg::play_dont_waste_bulet);
    } else {
        const bool soldier = is_soldier(*obj);
        // Without a golden-bullet template the last soldier still takes an ordinary bullet.
        if (!is_rocket_launcher && golden_bullet_obj && soldier && bullet_manager::Instance() &&
            bullet_manager::Instance()->should_golden_bullet()) {
            golden = true;
            engine::world().broadcast(tags::enemy_soldier, msg::golden_shot_stop_navmesh_agent, {}, false);
            const engine::vec3 at = golden_bullet_pos ? golden_bullet_pos->transform().position() : transform().position();
            if (auto* gb = engine::world().instantiate(golden_bullet_obj, at, engine::identity_rotation())) {
                gb->send_message(msg::set_final_target, hit.point);
                gb->send_message(msg::set_final_gb, engine::Value(obj));
                // The kill-cam shows the head shot when the round strikes.
                if (auto* view = head ? gb->get_component_in_children<kill_cam_view>() : nullptr) {
                    view->head_shot_at_impact();
                    head_at_impact = true;
                }
            }
        } else if (is_enemy(*obj)) {
            damage += static_cast<float>(gun_damage);
        }
    }

    if (head && !head_at_impact && head_shot_obj) head_shot_obj->set_active(true);
    engine::vec3 target = hit.point;
    if (!golden) {
        if (is_rocket_launcher) {
            if (rocket_launcher) rocket_launcher->set_active(false);
            rocket_count -= 1;
            send_to_hud("update_rocket_count_left", rocket_count);
        }
        // Only the flight's target is scattered, by up to 0.35 on each axis. impact_point keeps
        // the exact hit, and the damage was already settled from the ray.
        target += engine::vec3{engine::random::range(-kTargetSpread, kTargetSpread),
                               engine::random::range(-kTargetSpread, kTargetSpread),
                               engine::random::range(-kTargetSpread, kTargetSpread)};
        const engine::vec3 from = MissileOuter ? MissileOuter->transform().position() : transform().position();
        auto* bullet = player_bullet ? engine::world().instantiate(player_bullet, from, engine::identity_rotation()) : nullptr;
        auto* mover = bullet ? bullet->get_component<player_bullet_mover>() : nullptr;
        if (mover) {
            mover->target_object = obj;
            mover->damage_is = damage;
            mover->target = target;
            mover->impact_point = hit.point;
            mover->impact_normal = hit.normal;
        } else {
            engine::log("Gun: " + name() + " has no bullet template with a player_bullet_mover");
        }
    }
    engine::world().emit_with("shot", [&]() -> nlohmann::json {
        return {{"weapon", name()}, {"hit", obj->path()}, {"tag", obj->tag()}, {"point", point_json(hit.point)},
                {"damage", damage}, {"head", head}, {"golden", golden}};
    });

    auto& anim = *animation();
    boltout = false;
    anim.stop();
    anim.play(ShootPose);
    timefire = cooldowntime = now;
    // A semi-automatic pays from Clip: at 25 it goes to 24 and AmmoIn is topped up at once. With
    // Clip already at 0 this was the last round, so the reload starts.
    if (SemiAuto) {
        if (Shell && ShellSpawn) throw_shell(3.f);
        if (Clip < 1) {
            gunState = ReloadStart;
        } else {
            AmmoIn = clip_size_bullets;
            bullet_fired();
            Clip -= 1;
        }
    } else {
        // A bolt action pays from AmmoIn and cools down after each shot; run_state() starts the
        // bolt once AmmoIn reaches 0.
        gunState = Cooling;
        AmmoIn -= 1;
    }
    for (auto& a : {cross_hair_anim, small_cross_hair_anim})
        if (a) a->cross_fade("cross_hair_anim_popup", 0.01f);
    bullet_fired();
}

void Gun::show_muzzle_flash() {
    // Through the scope the hidden gun's muzzle is out of sight, so only the scope's view shows.
    if (!muzzle_for_machinegun || (Zooming && HideGunWhileZooming)) return;
    // On the muzzle, so the flash keeps to the barrel as the kick lifts the gun.
    engine::GameObject* at = MissileOuter ? MissileOuter.get() : &game_object();
    // Placed at the muzzle but turned with the gun. Without MissileOuter the gun itself serves as
    // both place and parent.
    engine::world().instantiate(muzzle_for_machinegun, at->transform().position(), transform().rotation(), at);
}

// The caller must have checked Shell and ShellSpawn, which are used here directly. The case is
// destroyed after its lifetime with or without a Rigidbody, so spent cases do not pile up.
void Gun::throw_shell(float lifetime) {
    auto& at = ShellSpawn->transform();
    auto* shell = engine::world().instantiate(Shell, at.position(), at.rotation());
    if (!shell) return;
    if (auto* body = shell->get_component<engine::Rigidbody>())
        throw_case(*body, at.right() * 2.f, engine::to_euler(engine::random::rotation()) * 10.f);
    engine::destroy(shell, lifetime);
}

void Gun::Zoom() {
    // The flag has to change first, because show_zoom_panels() reads it.
    Zooming = !Zooming;
    show_zoom_panels();
}

void Gun::unzoom() {
    const bool was = Zooming;
    Zooming = false;
    // Leaving the zoom any way but the zoom button puts the HUD back as the button
    // does: without it the scope stayed up and the crosshair hidden at normal view.
    if (was) show_zoom_panels();
}

void Gun::show_zoom_panels() {
    if (zoom_panel) zoom_panel->set_active(false);
    if (non_zoom_panel) non_zoom_panel->set_active(!Zooming);
    if (machine_zoom_panel) machine_zoom_panel->set_active(Zooming);
    if (scope_reticle) scope_reticle->set_active(Zooming && Active);
    if (gun_with_animator) {
        if (switch_btn) switch_btn->set_active(!Zooming);
        if (auto* animator = get_component<engine::Animator>()) animator->set_bool("zoom", Zooming);
    }
}

void Gun::Reload() {
    if (gunState == Ready) gunState = ReloadStart;
}

// Takes the weapon in hand or puts it away; the zoom ends either way. The field of view is set
// back at once, since update() eases it only for an Active gun.
void Gun::SetActive(bool active) {
    Active = active;
    game_object().set_active(active);
    // The cartridges are the rifles' business: hidden while the launcher is out.
    if (is_rocket_launcher && clip_size_panel && (active || hid_cartridges_)) {
        // Remembers whether the launcher itself hid the display. Putting the launcher away then
        // shows it again only in that case, and a display that was hidden before stays hidden.
        hid_cartridges_ = active && clip_size_panel->active_self();
        if (active) clip_size_panel->set_active(false);
        else clip_size_panel->set_active(true);
    }
    if (active && !is_rocket_launcher) bullet_fired();
    // Put away, its reticle goes with it: the zoom is shared, so another gun may end it.
    if (!active && scope_reticle) scope_reticle->set_active(false);
    unzoom();
    if (zoom_panel) zoom_panel->set_active(false);
    if (NormalCamera) NormalCamera->field_of_view = fovTemp;
}

int Gun::rounds_ready() const {
    // A semi-automatic fires from the magazine (its last round makes it reload);
    // a bolt action fires what it holds before the next bolt.
    return SemiAuto ? Clip + (AmmoIn >= 1 ? 1 : 0) : AmmoIn;
}

// Only refreshes the cartridge display and changes no counter, so it is also called after a bolt
// and when a rifle is taken in hand.
void Gun::bullet_fired() {
    if (!clip_size_panel || is_rocket_launcher) return;
    const int ready = std::max(0, rounds_ready());
    if (auto* display = clip_size_panel->get_component<clip_size_manager>()) {
        // For a bolt action each unit of Clip stands for a full load: a Clip of 2, loads of 25 and
        // an AmmoPack of 90 make 140. Infinite ammunition is passed as -1.
        const int reserve = SemiAuto ? AmmoPack : std::max(0, Clip) * clip_size_bullets + AmmoPack;
        display->show_count(ready, InfinityAmmo ? -1 : reserve);
    }
    clip_size_panel->send_message(msg::set_bullet_active, ready, false);
}

engine::Routine Gun::make_rocket_active(float seconds) {
    co_await engine::wait_seconds(seconds);
    if (rocket_launcher) rocket_launcher->set_active(true);
    is_active_time = false;
}

void Gun::play_sound(const engine::ClipRef& clip) {
    if (clip && audiosource) audiosource->play_one_shot(clip);
}

void Gun::send_to_hud(std::string_view message, int value) const {
    if (auto* hud = engine::find_with_tag(tags::ingamegui)) {
        hud->send_message(message, value);
    } else {
        engine::log("Gun: no HUD object for " + std::string(message));
    }
}

// The strings are the names by which data and messages reach these members, so a renamed member
// should keep its string. For a rifle, start() replaces the values given for Clip, ClipSize and
// AmmoIn.
VARNOK_REGISTER(Gun) {
    reg.field("is_rocket_launcher", &Gun::is_rocket_launcher)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("gun_with_animator", &Gun::gun_with_animator)
        .field("Active", &Gun::Active)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("zoom_slider", &Gun::zoom_slider)
        .field("crosshair", &Gun::crosshair)
        .field("Small_crosshair", &Gun::Small_crosshair)
        .field("cross_hair_anim", &Gun::cross_hair_anim)
        .field("small_cross_hair_anim", &Gun::small_cross_hair_anim)
        .field("zoom_panel", &Gun::zoom_panel)
        .field("non_zoom_panel", &Gun::non_zoom_panel)
        .field("machine_zoom_panel", &Gun::machine_zoom_panel)
        .field("scope_reticle", &Gun::scope_reticle)
        .field("switch_btn", &Gun::switch_btn)
        .field("clip_size_panel", &Gun::clip_size_panel)
        .field("head_shot_obj", &Gun::head_shot_obj)
        .field("MissileOuter", &Gun::MissileOuter)
        .field("player_bullet", &Gun::player_bullet)
        .field("muzzle_for_machinegun", &Gun::muzzle_for_machinegun)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("golden_bullet_obj", &Gun::golden_bullet_obj)
        .field("golden_bullet_pos", &Gun::golden_bullet_pos)
        .field("rocket_launcher", &Gun::rocket_launcher)
        .field("out_of_rockets", &Gun::out_of_rockets)
        .handler("Shoot", &Gun::Shoot)
        .handler("Zoom", &Gun::Zoom)
        .handler("Reload", &Gun::Reload)
        .handler("SetActive", &Gun::SetActive)
        .handler("bullet_fired", &Gun::bullet_fired);
}

}  // namespace game
