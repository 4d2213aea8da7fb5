#pragma once
// A launcher: fires its projectile (or, as a rifle, the player bullet) with
// spread from its muzzles in turn, spins its recoil part, shows a muzzle flash
// and throws spent cases now and then, reloads, and can lock on tagged targets.
// As a rocket launcher it spends the level's rocket allowance.
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/field_traits.h"
#include "game/kit/WeaponBase.h"

namespace engine {
class AudioSource;
}

namespace game {

class InGameGUI;

class WeaponLauncher : public WeaponBase {
public:
    std::vector<engine::Ref<engine::GameObject>> MissileOuter;
    engine::TemplateRef Missile;
    float FireRate = 0.1f;
    float Spread = 1.f;
    float ForceShoot = 8000.f;
    int NumBullet = 1;
    int Ammo = 10;
    int AmmoMax = 10;
    bool InfinityAmmo = false;
    float ReloadTime = 1.f;
    bool ShowHUD = true;
    // The lock marker's pictures (lock_on_marker): while the seeker waits, once it has locked.
    std::string TargetLockOnTexture, TargetLockedTexture;
    float DistanceLock = 200.f;
    float TimeToLock = 2.f;
    float AimDirection = 0.8f;
    bool Seeker = false;
    engine::TemplateRef Shell;
    float ShellLifeTime = 4.f;
    std::vector<engine::Ref<engine::GameObject>> ShellOuter;
    int ShellOutForce = 300;
    engine::TemplateRef Muzzle;
    float MuzzleLifeTime = 0.02f;
    std::vector<engine::ClipRef> SoundGun;
    engine::ClipRef SoundReloading, SoundReloaded;
    bool is_rocket_launcher = false;
    engine::TemplateRef player_bullet;
    float bullet_damage = 30.f;  // rifle form: what a hit on an enemy deals
    bool Reloading = false;
    float ReloadingProcess = 0.f;

    float timetolockcount = 0.f;
    float nextFireTime = 0.f;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> lock_candidate;  // what the seeker aims at, within reach, while it waits
    engine::vec3 torqueTemp{0.f};
    float reloadTimeTemp = 0.f;
    engine::Ref<engine::AudioSource> audio;
    int rockets_remaining = 0;
    engine::Ref<InGameGUI> gui_script;
    float screen_width_mid = 0.f, screen_height_mid = 0.f;
    int muzzle_waiter = 0, shell_waiter = 0;
    int currentOuter = 0;

    void start() override;
    void update() override;

    void Shoot();
    void Unlock();
    void increase_rockets(int n) { rockets_remaining += n; }
    // How far the wait for a lock has run, 0 to 1.
    float lock_progress() const;

private:
    void report_rockets();
    void seek(float now);
    void reload(float now);
    void launch(const engine::vec3& at, const engine::quat& rotation, const engine::vec3& direction);
    void play(const engine::ClipRef& clip);
};

}  // namespace game
