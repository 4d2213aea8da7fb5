#pragma once
// The small motions on top of the look: the zoomed scope's sway, the kick of a
// shot, the camera's roll in a bolt cycle and its return to rest, and the hiding
// of the weapon view while zoomed.
#include "engine/core/object.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace game {

class FPSController : public engine::Component {
public:
    engine::Ref<engine::Camera> FPSCamera;
    engine::Ref<engine::Camera> GunView;
    engine::Ref<engine::GameObject> FPSmain;
    float delayMouse = 3.f;
    float noiseX = 0.1f, noiseY = 0.1f;
    bool Noise = false;
    float minimumX = -360.f, maximumX = 360.f;
    float minimumY = -60.f, maximumY = 60.f;
    float rotationX = 0.f, rotationY = 0.f, rotationXtemp = 0.f, rotationYtemp = 0.f;
    float noisedeltaX = 0.f, noisedeltaY = 0.f;
    float stunY = 0.f;
    float breathHolderValtarget = 1.f, breathHolderVal = 1.f;
    engine::quat originalRotation{1.f, 0.f, 0.f, 0.f};
    engine::vec3 localCameraPositionTemp{0.f};
    engine::quat localCameraRotationTemp{1.f, 0.f, 0.f, 0.f};
    engine::vec3 localCameraRotationOffset{0.f};
    engine::vec3 rotationDif{0.f};
    engine::vec3 lastRotation{0.f};
    // The player's character body; only its speed is read (the player stands at a post).
    engine::Ref<engine::Rigidbody> motor;

    void start() override;
    void update() override;
    void fixed_update() override;

    void HideGun(bool visible);
    void CameraForceRotation(engine::vec3 axis);
    void Stun(float val);
    void Holdbreath(float val);
    float body_speed() const;
};

// Below the minimum gives the minimum, otherwise above the maximum the maximum;
// so limits whose minimum lies above their maximum pin the value at the minimum.
float clamp_limits(float value, float min, float max);
// An angle brought into its limits after one turn's wrap.
float clamp_angle(float angle, float min, float max);

// One step of the jitter that sways the view: `wave` is cos or sin of the game time.
float sway_step(float delta, float strength, float wave);

}  // namespace game
