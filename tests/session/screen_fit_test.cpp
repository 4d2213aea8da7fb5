// Every shipped canvas fits every phone and tablet screen: no control leaves the
// screen's safe area (clear of a notch or punch-hole), and no two controls shown
// together cover each other.
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/session/game_manager.h"
#include "tests/support/game_test_support.h"

namespace {

struct ScreenShape {
    const char* name;
    int width, height;
    engine::ScreenInsets cutouts{};
};

// Phones in landscape: a notch or punch-hole takes one short side.
const ScreenShape kScreens[] = {{"4:3 tablet", 2048, 1536},
                                {"4:3 small tablet", 1024, 768},
                                {"16:9 phone", 1920, 1080},
                                {"16:9 small phone", 1280, 720},
                                {"19.5:9 phone", 2340, 1080},
                                {"19.5:9 phone with a notch", 2340, 1080, {132, 0, 0, 0}},
                                {"20:9 phone", 2400, 1080},
                                {"20:9 phone with a punch-hole", 2400, 1080, {0, 0, 96, 0}},
                                {"21:9 phone", 2520, 1080},
                                {"21:9 phone with a notch", 2520, 1080, {0, 0, 150, 0}},
                                {"20:9 small phone", 1600, 720}};

bool is_control(const engine::GameObject* o) {
    return o->get_component<engine::Button>() || o->get_component<engine::Slider>();
}

class ScreenFit : public game_test::GameWorld {
protected:
    ScreenFit() { world.set_background_loading(false); }
    void TearDown() override {
        engine::Input::instance().set_screen_size(1280, 720);
        engine::Input::instance().set_safe_insets({});
    }

    std::vector<engine::GameObject*> shown_controls() {
        std::vector<engine::GameObject*> out;
        world.for_each_object([&](engine::GameObject* o) {
            if (o->active_in_hierarchy() && is_control(o) && o->get_component<engine::RectTransform>()) out.push_back(o);
        });
        return out;
    }
    // Problems of the controls shown now: out of the safe area, or covering one another.
    void check(const ScreenShape& s, const std::string& what, std::vector<std::string>& problems) {
        const auto controls = shown_controls();
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        // Where a thumb can reach and see: the screen less every cut-out, on its own side.
        const engine::PixelRect safe{{static_cast<float>(s.cutouts.left), static_cast<float>(s.cutouts.bottom)},
                                     {w - static_cast<float>(s.cutouts.right), h - static_cast<float>(s.cutouts.top)}};
        std::vector<engine::PixelRect> rects;
        for (auto* c : controls) {
            auto r = c->get_component<engine::RectTransform>()->rect();
            rects.push_back(r);
            // Cut by an edge; a control wholly off the screen is parked there by its
            // motion (a button that slides in when asked) and is not shown.
            const bool outside = r.max.x <= 0.f || r.max.y <= 0.f || r.min.x >= w || r.min.y >= h;
            if (outside) continue;
            // A full-screen control is a modal page: it may lie under the notch, not off the screen.
            const bool page = r.size().x * r.size().y >= 0.9f * safe.size().x * safe.size().y;
            const engine::PixelRect& bounds = page ? engine::PixelRect{{0.f, 0.f}, {w, h}} : safe;
            if (r.min.x < bounds.min.x - 0.5f || r.min.y < bounds.min.y - 0.5f || r.max.x > bounds.max.x + 0.5f ||
                r.max.y > bounds.max.y + 0.5f)
                problems.push_back(what + ": " + c->path() + (page ? " leaves the screen" : " leaves the safe area"));
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                // A control that holds others (an ad's picture with its close button) is one whole.
                if (controls[i]->transform().is_child_of(*controls[j]) || controls[j]->transform().is_child_of(*controls[i]))
                    continue;
                // A full-screen control is a modal page over everything under it.
                const float safe_area = safe.size().x * safe.size().y;
                auto full = [&](const engine::PixelRect& r) { return r.size().x * r.size().y >= 0.9f * safe_area; };
                if (full(rects[i]) || full(rects[j])) continue;
                // Meant to cover: the house page's countdown sits on its close button until it runs out.
                auto named = [](const engine::GameObject* o, const char* n) { return o->name() == n; };
                if ((named(controls[i], "CloseButton") && named(controls[j], "Timer")) ||
                    (named(controls[i], "Timer") && named(controls[j], "CloseButton")))
                    continue;
                auto in = rects[i].intersect(rects[j]);
                if (in.size().x > 1.f && in.size().y > 1.f)
                    problems.push_back(what + ": " + controls[i]->path() + " covers " + controls[j]->path());
            }
    }
};

TEST_F(ScreenFit, every_canvas_of_every_scene_at_every_aspect) {
    std::vector<std::string> problems;
    for (const char* scene : {"boot", "main_menu", "1"}) {
        for (const ScreenShape& s : kScreens) {
            engine::Input::instance().set_screen_size(s.width, s.height);
            engine::Input::instance().set_safe_insets(s.cutouts);
            game::GameManager::level_no = 3;
            std::string err;
            ASSERT_TRUE(world.load_scene(scene, &err)) << err;
            step(90);  // panels that slide or pop in have settled
            const std::string base = std::string(scene) + " at " + s.name;
            // Panels: what starts hidden and holds controls; each is shown alone.
            std::vector<engine::GameObject*> panels;
            world.for_each_object([&](engine::GameObject* o) {
                if (!o->active_self() && o->get_component<engine::RectTransform>()) panels.push_back(o);
            });
            check(s, base, problems);
            for (auto* p : panels) {
                // Show the panel and what holds it; hide what was shown for the last one.
                std::vector<engine::GameObject*> switched;
                for (auto* t = p; t; t = t->transform().parent())
                    if (!t->active_self()) {
                        t->set_active(true);
                        switched.push_back(t);
                    }
                step(45);
                bool has = false;
                for (auto* c : shown_controls()) has = has || c->transform().is_child_of(*p);
                if (has) {
                    // Only the panel's own controls count: it covers what lies under it.
                    std::vector<std::string> mine;
                    check(s, base + ", " + p->path(), mine);
                    const std::string inside = p->path() + "/";
                    for (auto& m : mine) {
                        const auto colon = m.find(": ");
                        const std::string detail = m.substr(colon + 2);
                        const auto first = detail.find(inside), second = detail.find(inside, first + 1);
                        const bool leaves = detail.find(" leaves ") != std::string::npos;
                        if (first == 0 && (leaves || second != std::string::npos)) problems.push_back(m);
                    }
                }
                for (auto* o : switched) o->set_active(false);
            }
        }
    }
    std::ostringstream all;
    for (auto& p : problems) all << p << "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all.str();
}

}  // namespace
