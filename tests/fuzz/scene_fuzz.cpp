// Scene data comes from files anyone can edit: parsing and building must refuse
// bad data with an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"

namespace {
// Gives fuzzed scene data a component with an object reference, a growable list and a fixed-size
// vector to fill, so building goes through each of these field kinds.
struct Node : engine::Component {
    engine::Ref<engine::GameObject> target;
    std::vector<float> values;
    engine::vec3 offset{0.f};
};
}  // namespace

VARNOK_REGISTER(Node) {
    reg.field("target", &Node::target).field("values", &Node::values).field("offset", &Node::offset);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::set_log_quiet(true);
    engine::set_log_errors_to_stderr(false);
    // The initializer of a function-local static runs on the first input only, so the
    // memory-backed preference store is installed once per process and later inputs share it.
    static bool once = [] {
        engine::set_prefs(engine::make_memory_pref_store());
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto desc = engine::Assets::instance().parse_scene_text("fuzz", text, error);
    if (desc) {
        // A fresh world per input keeps one input's objects out of the next.
        engine::World world;
        world.load_scene_desc(*desc, &error);
        for (int i = 0; i < 3; ++i) world.step(1.f / 60);
    }
    return 0;
}
