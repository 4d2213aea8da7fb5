#pragma once
// One weapon: a rifle (bolt-action or semi-automatic) or the rocket launcher.
// Decides what a shot hits and how much it carries, runs the bolt and reload
// cycle on its clips, zooms the view camera and tints the crosshair.
#include <string>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Animation;
class Animator;
class AudioSource;
class Camera;
class Image;
class Slider;
struct RaycastHit;
}  // namespace engine

namespace game {

class FPSController;

class Gun : public engine::Component {
public:
    enum State { Ready = 0, Cooling = 1, Bolting = 2, ReloadStart = 3, Reloading = 4 };

    // The zoom state, shared by every gun.
    static bool Zooming;

    // ---- editor ----
    bool is_rocket_launcher = false;
    bool SemiAuto = false;
    bool gun_with_animator = false;
    bool Active = true;
    float FireRate = 0.2f;
    float KickPower = 10.f;
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    bool InfinityAmmo = true;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    engine::ClipRef SoundGunFire, SoundBoltStart, SoundBoltEnd, SoundReloadStart, SoundReloadEnd;
    engine::Ref<engine::Camera> NormalCamera;
    std::vector<float> ZoomFOVLists;
    engine::Ref<engine::Slider> zoom_slider;
    engine::Ref<engine::Image> crosshair, Small_crosshair;
    engine::Ref<engine::Animation> cross_hair_anim, small_cross_hair_anim;
    engine::Ref<engine::GameObject> zoom_panel, non_zoom_panel, machine_zoom_panel;
    // This gun's own reticle inside the scope panel: shown while it is in hand and zoomed.
    engine::Ref<engine::GameObject> scope_reticle;
    engine::Ref<engine::GameObject> switch_btn, clip_size_panel, head_shot_obj;
    engine::Ref<engine::GameObject> MissileOuter;
    engine::TemplateRef player_bullet, muzzle_for_machinegun, Shell;
    engine::Ref<engine::GameObject> ShellSpawn;
    engine::TemplateRef golden_bullet_obj;
    engine::Ref<engine::GameObject> golden_bullet_pos;
    engine::Ref<engine::GameObject> rocket_launcher, out_of_rockets;

    // ---- state ----
    int gunState = Ready;
    double timefire = 0;
    double cooldowntime = 0;
    bool boltout = false;
    int clip_size_bullets = 0;
    int gun_damage = 0;
    float zoom_threshold = 0.f;
    float fovTemp = 60.f;
    float screen_width_mid = 0.f, screen_height_mid = 0.f;
    engine::quat rotationTemp{1.f, 0.f, 0.f, 0.f};
    engine::vec3 positionTemp{0.f};
    engine::Ref<FPSController> FPSmotor;
    engine::Ref<engine::AudioSource> audiosource;
    int rocket_count = 0;
    bool is_active_time = false;

    void awake() override;
    void start() override;
    void update() override;
    void fixed_update() override;

    void Shoot();
    void Zoom();
    // Out of the zoom (switch, reload), with the HUD's zoom panels as unzoomed.
    void unzoom();
    void Reload();
    void SetActive(bool active);
    // Rounds the weapon can fire before it must bolt or reload.
    int rounds_ready() const;
    void bullet_fired();
    engine::Routine make_rocket_active(float seconds);

private:
    // The centre of the screen through the main camera, on every layer but 8.
    bool centre_ray(float distance, engine::RaycastHit& hit) const;
    void tint_crosshair();
    // False when the state ended the frame's work early.
    bool run_state();
    void throw_shell(float lifetime);
    // Every shot's flash and smoke at the muzzle (the rifles' and the launcher's).
    void show_muzzle_flash();
    void show_zoom_panels();
    void play_sound(const engine::ClipRef& clip);
    bool hid_cartridges_ = false;  // the launcher hid the cartridge display
    void send_to_hud(std::string_view message, int value) const;
    engine::Animation* animation() const;
};

}  // namespace game
