/*
 * Gives UI tests a world whose scene comes from a JSON string and whose touches go through the
 * shared Input instance. Each touch helper records one event and then steps the world by one
 * frame, so its effects can be checked as soon as it returns. ClickLog is the target that scene
 * bindings name, which lets a test see which calls arrived and in what order.
 */
#pragma once
// A world with input and the UI system, fed touches the way a shell feeds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace engine::test {

// Records what bindings call on it.
class ClickLog : public Component {
public:
    std::vector<int> clicks;
    std::vector<float> values;
    int drags = 0;
    void clicked(int which) { clicks.push_back(which); }
    void slid(float v) { values.push_back(v); }
    void drag_started() { ++drags; }
};

class UiTest : public ::testing::Test {
protected:
    World world;
    InputSystem input_system;
    UiSystem ui{world};

    UiTest() {
        // Input is shared by the whole process, so touches left by an earlier test must go first.
        Input::instance().reset();
        Input::instance().set_screen_size(1280, 720);
        world.add_system(&input_system, -100);
    }
    ~UiTest() override {
        // The world holds a pointer to input_system, which is destroyed before it, so the system
        // is taken out first.
        world.remove_system(&input_system);
        Input::instance().reset();
        Input::instance().set_screen_size(1280, 720);
    }

    void load(const std::string& objects_json) {
        std::string error;
        auto desc = Assets::instance().parse_scene_text("ui_fixture", "{\"objects\": " + objects_json + "}", error);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(desc) << error;
        ASSERT_TRUE(world.load_scene_desc(*desc, &error)) << error;
    }
    template <class T>
    T* get(const char* path) {
        GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<T>() : nullptr;
    }
    void step() { world.step(1.f / 60.f); }
    void down(vec2 p, int id = 0) {
        Input::instance().touch_down(id, p);
        step();
    }
    void move(vec2 p, int id = 0) {
        Input::instance().touch_move(id, p);
        step();
    }
    void up(vec2 p, int id = 0) {
        Input::instance().touch_up(id, p);
        step();
    }
    // Takes two frames, one for the press and one for the release.
    void tap(vec2 p) {
        down(p);
        up(p);
    }
};

}  // namespace engine::test
