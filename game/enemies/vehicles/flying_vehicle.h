#pragma once
// What helicopters and drones share: the fly-in to the point paired with their
// spawn point, their health in whole units and their destruction.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace game {

class flying_vehicle : public engine::Component {
public:
    engine::Ref<engine::GameObject> weapon;
    engine::TemplateRef air_strike_explosion;

    int my_pos_id = -1;
    engine::vec3 player{0.f};
    engine::vec3 temp_target{0.f};
    int total_health = 0;
    int speed = 0;
    bool flying = false;
    bool need_rotation = false;
    bool is_destroyed = false;
    int counter = 0;  // frames flown; never reset

    void my_spawn_id(int id) { my_pos_id = id; }
    // Whole units: a float amount arrives truncated toward zero by message dispatch.
    void damage_is(int amount);
    void explode();

    // The shared fields and handlers on the registration of a derived class.
    template <class T>
    static void describe(engine::TypeBuilder<T>& reg) {
        reg.field("weapon", static_cast<engine::Ref<engine::GameObject> T::*>(&flying_vehicle::weapon))
            .field("air_strike_explosion", static_cast<engine::TemplateRef T::*>(&flying_vehicle::air_strike_explosion))
            .handler("my_spawn_id", static_cast<void (T::*)(int)>(&flying_vehicle::my_spawn_id))
            .handler("damage_is", static_cast<void (T::*)(int)>(&flying_vehicle::damage_is))
            .handler("explode", static_cast<void (T::*)()>(&flying_vehicle::explode));
    }

protected:
    flying_vehicle(const char* kind, int health, int speed, int& destroyed_counter);
    // Before the first frame: the destination from the set tagged `dest_tag`, full health, flying.
    void begin_flight(std::string_view dest_tag);
    // One frame of the fly-in while flying; false once it is over (this frame included).
    bool fly();
    // What the fatal "damage_is" leaves behind at `at`.
    virtual void spawn_wreck(const engine::vec3& at);

private:
    const char* kind_;
    int health_;
    int* destroyed_counter_;
};

}  // namespace game
