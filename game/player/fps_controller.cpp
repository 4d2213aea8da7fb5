/*
 * Turns the view by adding sway and kick to a rest rotation, and eases the camera back to its rest
 * pose. start() records those rest poses, which the later steps build on. update() adds the sway
 * to the rotation, applies it and measures how far the camera turned; fixed_update() handles bob
 * and roll. Stun(), CameraForceRotation() and Holdbreath() only store a value that these two loops
 * then fade or approach.
 */
#include "game/player/fps_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace game {

float clamp_limits(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float clamp_angle(float angle, float min, float max) {
    // One turn at most is taken off, and only beyond 360: with limits -60 and 60, 370 becomes 10
    // but 350 is pinned at 60.
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return clamp_limits(angle, min, max);
}

float sway_step(float delta, float strength, float wave) {
    const float r = static_cast<float>(engine::random::range(-10, 10));
    // Goes a hundredth of the way to a random goal: strength 0.1, wave 1 and r 5 give the goal
    // 0.1, so delta 0 becomes 0.001. At time scale 0 it stays put.
    return delta + engine::time().time_scale * (strength * (wave * r) / 5.f - delta) / 100.f;
}

void FPSController::start() {
    if (!FPSCamera) FPSCamera = game_object().get_component_in_children<engine::Camera>(true);
    if (FPSCamera) {
        localCameraPositionTemp = FPSCamera->transform().local_position();
        localCameraRotationTemp = FPSCamera->transform().local_rotation();
    }
    motor = get_component<engine::Rigidbody>();
    if (motor) motor->freeze_rotation = true;
    originalRotation = transform().local_rotation();
    if (FPSCamera) lastRotation = FPSCamera->transform().euler_angles();
}

void FPSController::update() {
    const float scale = engine::time().time_scale;
    const float t = static_cast<float>(engine::time().time);
    stunY += (0.f - stunY) / 40.f;
    if (Noise) {
        noisedeltaX = sway_step(noisedeltaX, noiseX, std::cos(t));
        noisedeltaY = sway_step(noisedeltaY, noiseY, std::sin(t));
    } else {
        noisedeltaX = noisedeltaY = 0.f;
    }
    rotationXtemp += noisedeltaX * breathHolderVal;
    rotationYtemp += noisedeltaY * breathHolderVal;
    // With delayMouse 3 a third of the gap closes per update at normal speed; it must not be 0.
    rotationX += (rotationXtemp - rotationX) / delayMouse * scale;
    rotationY += (rotationYtemp - rotationY) / delayMouse * scale;
    // Both values restart together, or the smoothed angle would chase the old total again.
    if (rotationX >= 360.f || rotationX <= -360.f) rotationX = rotationXtemp = 0.f;
    rotationX = clamp_angle(rotationX, minimumX, maximumX);
    rotationY = clamp_angle(rotationY, minimumY, maximumY);
    // The goal is clamped too, or it would run on past the limit and the view would stick there
    // until it came back.
    rotationYtemp = clamp_angle(rotationYtemp, minimumY, maximumY);

    // The left axis: a positive angle raises the view.
    const engine::quat turn = engine::angle_axis(rotationX, engine::kUp);
    // stunY comes in after the clamp, so a kick can lift the view past maximumY for a moment.
    const engine::quat tilt = engine::angle_axis(rotationY + stunY, -engine::kRight);
    engine::GameObject& rotated = FPSmain ? *FPSmain : game_object();
    rotated.transform().set_local_rotation(originalRotation * turn * tilt);

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.f;
    if (FPSCamera) {
        // Read after the rotation above is set, so this update's turn counts; Gun::fixed_update()
        // leans the weapon by the result.
        const engine::vec3 now = FPSCamera->transform().euler_angles();
        // Per axis through the short way round, so crossing 0/360 is a small turn.
        rotationDif = {engine::delta_angle(lastRotation.x, now.x), engine::delta_angle(lastRotation.y, now.y),
                       engine::delta_angle(lastRotation.z, now.z)};
        lastRotation = now;
    }
}

void FPSController::fixed_update() {
    if (!FPSCamera) return;
    const float s = 0.5f * body_speed();
    float f = 0.f, a = 1.f;
    if (s > 3.f) {
        f = 1.8f;
        a = 2.f;
    } else if (s > 1.f) {
        f = 1.f;
    }
    const float dt = engine::time().fixed_delta_time;
    const float t = static_cast<float>(engine::time().time);
    localCameraRotationOffset = engine::lerp(localCameraRotationOffset, engine::vec3{0.f}, 3.f * dt);
    auto& cam = FPSCamera->transform();
    // At rest f is 0, so the sine is 0 and the cosine 1: the camera settles 0.3 above its recorded
    // position instead of swinging.
    const engine::vec3 bob{a * 0.2f * std::sin(5.f * f * t), a * 0.3f * std::cos(10.f * f * t), 0.f};
    cam.set_local_position(engine::lerp(cam.local_position(), localCameraPositionTemp + bob, 3.f * dt));
    const engine::quat rest = engine::euler(engine::to_euler(localCameraRotationTemp) + localCameraRotationOffset);
    cam.set_local_rotation(engine::slerp(cam.local_rotation(), rest, 3.f * dt));
}

float FPSController::body_speed() const { return motor ? glm::length(motor->velocity()) : 0.f; }

// Despite the name, true shows the weapon view and false hides it.
void FPSController::HideGun(bool visible) {
    if (GunView) GunView->set_enabled(visible);
}

void FPSController::CameraForceRotation(engine::vec3 axis) { localCameraRotationOffset = axis; }

void FPSController::Stun(float val) { stunY = val; }

void FPSController::Holdbreath(float val) { breathHolderValtarget = val; }

VARNOK_REGISTER(FPSController) {
    reg.field("FPSCamera", &FPSController::FPSCamera)
        .field("GunView", &FPSController::GunView)
        .field("FPSmain", &FPSController::FPSmain)
        .field("delayMouse", &FPSController::delayMouse)
        .field("noiseX", &FPSController::noiseX)
        .field("noiseY", &FPSController::noiseY)
        .field("minimumX", &FPSController::minimumX)
        .field("maximumX", &FPSController::maximumX)
        .field("minimumY", &FPSController::minimumY)
        .field("maximumY", &FPSController::maximumY)
        .handler("HideGun", &FPSController::HideGun)
        .handler("CameraForceRotation", &FPSController::CameraForceRotation)
        .handler("Stun", &FPSController::Stun)
        .handler("Holdbreath", &FPSController::Holdbreath);
}

}  // namespace game
