/*
 * Writes a component's callbacks, as its label plus a suffix, into one shared journal, so that
 * tests can compare call order across components.
 */
#pragma once
// A component that records every callback it receives, for call-order tests.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace probe {

// A static in an inline function is one object for the whole program, so probes and tests see the
// same list.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Probe : engine::Component {
    std::string label = "p";
    int updates = 0;
    void awake() override { journal().push_back(label + ".awake"); }
    void on_enable() override { journal().push_back(label + ".enable"); }
    void on_disable() override { journal().push_back(label + ".disable"); }
    void start() override { journal().push_back(label + ".start"); }
    void update() override {
        ++updates;
        journal().push_back(label + ".update");
    }
    void on_destroy() override { journal().push_back(label + ".destroy"); }
};

}  // namespace probe
