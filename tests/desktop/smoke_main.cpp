// A stand-in for the desktop program when it is not part of the build: the same
// window and frame loop on one scene, with its command line.
#include <cstring>
#include <iostream>
#include <string>

#include "app/desktop_window.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

int main(int argc, char** argv) {
    std::string scene = "smoke";
    app::FrameLoop loop;
    loop.fixed_frame_time = 1.f / 60.f;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--scene") scene = argv[i + 1];
        else if (a == "--screenshot") loop.screenshot = argv[i + 1];
        else if (a == "--frames") loop.frames = std::stoll(argv[i + 1]);
        // --profile and the rest mean nothing here.
    }
    app::DesktopWindow window;
    std::string error;
    if (!window.open(error)) {
        std::cerr << "desktop_smoke: " << error << "\n";
        return 2;
    }
    engine::World world;
    engine::InputSystem input;
    world.add_system(&input, -100);
    engine::UiSystem ui(world);
    if (!world.load_scene(scene, &error)) {
        std::cerr << "desktop_smoke: " << error << "\n";
        return 2;
    }
    int code = window.run(world, ui, loop, nullptr);
    world.remove_system(&input);
    return code;
}
