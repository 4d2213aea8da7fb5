/*
 * Upkeep and firing run on separate paths that meet in shared state. Shoot, called from outside,
 * checks rockets, ammo and fire rate, picks the next muzzle and calls launch for each projectile,
 * while update fades the recoil spin, keeps or drops the lock and refills an empty magazine. The
 * lock that seek puts in target is what launch hands to a missile, and the Ammo that Shoot uses up
 * is what makes reload begin. Waits are stored as points on the engine clock, not as counters.
 */
#include "game/kit/WeaponLauncher.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/session/game_manager1.h"
#include "game/session/in_game_gui.h"
#include "game/shared/DamageBase.h"
#include "game/shared/aimed_bullet.h"
#include "game/shared/names.h"
#include "game/shared/play_state.h"
#include "game/shared/spent_case.h"

namespace game {

namespace {
constexpr float kLauncherAimRange = 1500.f;
constexpr float kMissAhead = 150.f;
constexpr int kFlashEvery = 2;  // a flash once the waiter exceeds this: every third shot
constexpr int kShellEvery = 3;  // every fourth shot
}  // namespace

// An Owner set beforehand is kept; otherwise the root of the hierarchy stands in, and launch marks
// each missile with it. The rocket allowance is loaded only when the HUD object is found.
void WeaponLauncher::start() {
    if (!Owner) Owner = &transform().root();
    audio = get_component<engine::AudioSource>();
    if (!audio) audio = game_object().add_component<engine::AudioSource>();
    if (is_rocket_launcher) {
        if (auto* hud = engine::find_with_tag(tags::ingamegui)) {
            gui_script = hud->get_component<InGameGUI>();
            rockets_remaining = play::max_rockets;
            report_rockets();
        }
    }
    auto& input = engine::Input::instance();
    screen_width_mid = static_cast<float>(input.screen_width() / 2);
    screen_height_mid = static_cast<float>(input.screen_height() / 2);
}

void WeaponLauncher::report_rockets() {
    if (!gui_script) return;
    // The HUD's rocket count shows what is left of the allowance.
    gui_script->game_object().send_message(msg::update_rocket_count_left, rockets_remaining);
}

void WeaponLauncher::update() {
    if (gui_script && gui_script->Mode != PlayMode::playing) return;
    const float dt = engine::time().delta_time;
    const float now = static_cast<float>(engine::time().time);
    if (TorqueObject) {
        TorqueObject->transform().rotate(torqueTemp * dt);
        // The spin fades by the frame's share of a second: with dt at 0.02 a torqueTemp of 100
        // becomes 98. Shoot sets it back to TorqueSpeedAxis.
        torqueTemp = engine::lerp(torqueTemp, engine::vec3(0.f), dt);
    }
    if (Seeker) seek(now);
    // Runs after seek, so a lock taken this frame is tested at once. Losing it restarts the wait,
    // and the next lock costs a full TimeToLock again.
    if (target && (glm::distance(target->transform().position(), transform().position()) > DistanceLock ||
                   facing(*target) <= AimDirection)) {
        timetolockcount = now;
        target.reset();
    }
    reload(now);
}

void WeaponLauncher::seek(float now) {
    // Found afresh each frame, so a candidate that left the cone or the range does not linger.
    // When several objects qualify, the last one visited stays, whatever its distance.
    lock_candidate.reset();
    for (auto& tag : TargetTag) {
        engine::world().for_each_with_tag(tag, [&](engine::GameObject* o) {
            // Only what the lock can hold: a lock on something beyond its reach breaks at
            // once, and would keep the seeker from ever locking on a nearer target.
            if (facing(*o) < AimDirection || glm::distance(o->transform().position(), transform().position()) > DistanceLock)
                return;
            lock_candidate = o;
            // With TimeToLock at 2 and the wait begun at 10, the lock takes on the first frame
            // past 12.
            if (now > timetolockcount + TimeToLock) target = o;
        });
    }
    // The aim begins when something comes into the cone: a lock takes that long on
    // a target, not at once on the first one after a quiet spell.
    if (!lock_candidate && !target) timetolockcount = now;
}

float WeaponLauncher::lock_progress() const {
    if (target) return 1.f;
    if (TimeToLock <= 0.f) return 1.f;
    const float waited = static_cast<float>(engine::time().time) - timetolockcount;
    return std::clamp(waited / TimeToLock, 0.f, 1.f);
}

// Works in stages across frames: the call that finds the magazine empty drops the lock, notes the
// time and sets Reloading; later calls wait out ReloadTime and then fill Ammo. Shots are refused
// meanwhile because Ammo is below 1, unless InfinityAmmo is set.
void WeaponLauncher::reload(float now) {
    if (!Reloading) {
        if (Ammo >= 1) return;
        Unlock();
        Reloading = true;
        reloadTimeTemp = now;
        play(SoundReloading);
        return;
    }
    // Runs down from 1 to 0: with ReloadTime 2 and a start at 10, the value at 10.5 is 0.75. The
    // frame that ends the reload can leave it slightly below 0.
    ReloadingProcess = (ReloadTime + reloadTimeTemp - now) / ReloadTime;
    if (now < reloadTimeTemp + ReloadTime) return;
    Reloading = false;
    play(SoundReloaded);
    Ammo = AmmoMax;
}

void WeaponLauncher::play(const engine::ClipRef& clip) {
    if (clip && audio && !GameManager1::isSoundMute) audio->play_one_shot(clip);
}

void WeaponLauncher::Unlock() {
    target.reset();
    // Restarting the wait keeps one that has already run out from giving a new lock on the next
    // frame.
    timetolockcount = static_cast<float>(engine::time().time);
}

// Every refusal comes before anything is spent, so a blocked press costs no rocket and no round.
// One call uses one round and at most one rocket, however many projectiles NumBullet asks for.
void WeaponLauncher::Shoot() {
    if (is_rocket_launcher && rockets_remaining <= 0) return;
    if (InfinityAmmo) Ammo = 1;
    else if (Ammo < 1) return;
    const float now = static_cast<float>(engine::time().time);
    // After a shot nextFireTime holds that shot's time plus FireRate, and the rate is added again
    // here: at 0.1, a shot at 5.0 stores 5.1 and the next passes only after 5.2.
    if (!(nextFireTime + FireRate < now)) return;
    if (is_rocket_launcher) {
        rockets_remaining -= 1;
        report_rockets();
    }
    nextFireTime = now;
    torqueTemp = TorqueSpeedAxis;
    Ammo -= 1;

    engine::GameObject* origin = &game_object();
    if (!MissileOuter.empty()) {
        if (auto& m = MissileOuter[static_cast<std::size_t>(currentOuter)]) origin = m.get();
        currentOuter = (currentOuter + 1) % static_cast<int>(MissileOuter.size());
    }
    const engine::vec3 at = origin->transform().position();
    const engine::quat rotation = origin->transform().rotation();

    if (Muzzle && ++muzzle_waiter > kFlashEvery) {
        muzzle_waiter = 0;
        engine::GameObject* holder = &game_object();
        if (!MissileOuter.empty()) {
            if (auto& m = MissileOuter[static_cast<std::size_t>(currentOuter)]) holder = m.get();
        }
        if (auto* flash = engine::world().instantiate(Muzzle, at, rotation)) {
            flash->transform().set_parent(holder);
            engine::destroy(flash, MuzzleLifeTime);
        }
    }

    // The rifle form needs Missile set too, although launch then creates player_bullet in its
    // place.
    if (Missile) {
        namespace rnd = engine::random;
        for (int i = 0; i < NumBullet; ++i) {
            // Spread counts in hundredths of the forward vector's length: at 1, each axis shifts
            // by at most 0.01, a little over half a degree.
            const engine::vec3 spread{rnd::range(-Spread, Spread), rnd::range(-Spread, Spread),
                                      rnd::range(-Spread, Spread)};
            launch(at, rotation, transform().forward() + spread / 100.f);
        }
    }

    if (Shell && ++shell_waiter > kShellEvery) {
        shell_waiter = 0;
        engine::GameObject* point = &game_object();
        if (!ShellOuter.empty()) {
            const auto i = static_cast<std::size_t>(currentOuter) % ShellOuter.size();
            if (ShellOuter[i]) point = ShellOuter[i].get();
        }
        if (auto* shell = engine::world().instantiate(Shell, point->transform().position(), engine::random::rotation())) {
            engine::destroy(shell, ShellLifeTime);
            if (auto* body = shell->get_component<engine::Rigidbody>())
                throw_case(*body, point->transform().forward() * static_cast<float>(ShellOutForce), engine::vec3{0.f});
        }
    }

    if (!SoundGun.empty() && audio && !GameManager1::isSoundMute) {
        const int i = engine::random::range(0, static_cast<int>(SoundGun.size()));
        audio->play_one_shot(SoundGun[static_cast<std::size_t>(i)]);
    }
    // Counted from this shot's time as well: shots are more than two fire rates apart.
    nextFireTime += FireRate;
}

// Makes one projectile in one of two ways. The rifle form spawns player_bullet and tells it where
// to go and what it strikes, leaving direction unused; the other spawns Missile, turns it along
// direction and pushes it if it is a rigidbody projectile.
void WeaponLauncher::launch(const engine::vec3& at, const engine::quat& rotation, const engine::vec3& direction) {
    if (!is_rocket_launcher) {
        // The rifle form hands the shot to the player bullet, aimed where the screen centre points.
        auto* cam = engine::Camera::main();
        if (!player_bullet) return;
        // Stands when the ray strikes nothing: a point kMissAhead along the launcher's forward
        // from the camera, or from the muzzle without a camera.
        engine::vec3 aim = (cam ? cam->transform().position() : at) + transform().forward() * kMissAhead;
        engine::GameObject* struck = nullptr;
        if (cam) {
            const auto ray = cam->screen_point_to_ray({screen_width_mid, screen_height_mid});
            if (auto hit = engine::physics::raycast(ray.origin, ray.direction, kLauncherAimRange)) {
                aim = hit->point;
                struck = hit->game_object;
            }
        }
        auto* bullet = engine::world().instantiate(player_bullet, at, engine::identity_rotation());
        // The bullet carries what it strikes and its damage, as the gun's do:
        // without them a hit would do nothing.
        if (auto* mover = bullet ? bullet->get_component<aimed_bullet>() : nullptr)
            mover->aim(aim, struck, bullet_damage);
        return;
    }
    auto* copy = engine::world().instantiate(Missile, at, rotation);
    if (!copy) return;
    if (auto* impact = copy->get_component<DamageBase>()) impact->Owner = Owner;
    if (auto* projectile = copy->get_component<WeaponBase>()) {
        projectile->Owner = Owner;
        projectile->Target = target;
    }
    // A direction shorter than about a millionth has no heading to look along, so the missile
    // keeps its spawn rotation.
    if (glm::dot(direction, direction) > 1e-12f) copy->transform().set_rotation(engine::look_rotation(direction));
    auto* body = copy->get_component<engine::Rigidbody>();
    if (!RigidbodyProjectile || !body) return;
    if (Owner) {
        if (auto* owner_body = Owner->get_component<engine::Rigidbody>()) body->set_velocity(owner_body->velocity());
    }
    body->add_force(direction * ForceShoot);
}

VARNOK_REGISTER(WeaponLauncher) {
    WeaponBase::describe(reg);
    reg.field("MissileOuter", &WeaponLauncher::MissileOuter)
        .field("Missile", &WeaponLauncher::Missile)
        .field("FireRate", &WeaponLauncher::FireRate)
        .field("Spread", &WeaponLauncher::Spread)
        .field("ForceShoot", &WeaponLauncher::ForceShoot)
        .field("NumBullet", &WeaponLauncher::NumBullet)
        .field("Ammo", &WeaponLauncher::Ammo)
        .field("AmmoMax", &WeaponLauncher::AmmoMax)
        .field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
        .field("ReloadTime", &WeaponLauncher::ReloadTime)
        .field("ShowHUD", &WeaponLauncher::ShowHUD)
        .field("TargetLockOnTexture", &WeaponLauncher::TargetLockOnTexture)
        .field("TargetLockedTexture", &WeaponLauncher::TargetLockedTexture)
        .field("DistanceLock", &WeaponLauncher::DistanceLock)
        .field("TimeToLock", &WeaponLauncher::TimeToLock)
        .field("AimDirection", &WeaponLauncher::AimDirection)
        .field("Seeker", &WeaponLauncher::Seeker)
        .field("Shell", &WeaponLauncher::Shell)
        .field("ShellLifeTime", &WeaponLauncher::ShellLifeTime)
        .field("ShellOuter", &WeaponLauncher::ShellOuter)
        .field("ShellOutForce", &WeaponLauncher::ShellOutForce)
        .field("Muzzle", &WeaponLauncher::Muzzle)
        .field("MuzzleLifeTime", &WeaponLauncher::MuzzleLifeTime)
        .field("SoundGun", &WeaponLauncher::SoundGun)
        .field("SoundReloading", &WeaponLauncher::SoundReloading)
        .field("SoundReloaded", &WeaponLauncher::SoundReloaded)
        .field("is_rocket_launcher", &WeaponLauncher::is_rocket_launcher)
        .field("player_bullet", &WeaponLauncher::player_bullet)
        .field("bullet_damage", &WeaponLauncher::bullet_damage)
        .handler("Shoot", &WeaponLauncher::Shoot)
        .handler("Unlock", &WeaponLauncher::Unlock)
        .handler("increase_rockets", &WeaponLauncher::increase_rockets);
}

}  // namespace game
