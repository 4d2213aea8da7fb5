// Every caption of every shipped scene (boot, menu, gameplay, the kit's range) fits
// its box in every language: each text shown (each hidden panel shown in turn) is
// laid out as it is drawn and measured against its rect, and so is every radio
// line's subtitle in the subtitle box.
#include <set>
#include <sstream>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/session/game_manager.h"
#include "tests/support/game_test_support.h"

namespace {

constexpr int kLanguages = 6;
const char* const kLanguageNames[kLanguages] = {"Spanish", "English", "French", "German", "Portuguese", "Arabic"};

class CaptionFit : public game_test::GameWorld {
protected:
    CaptionFit() { world.set_background_loading(false); }

    // The problem of one text as it is drawn now, or "" when it fits.
    static std::string misfit(const engine::Text& t) {
        if (t.display_text().empty()) return "";
        // A debug build shows this for a key the language lacks: a caption left untranslated.
        if (t.text == "Undefined") return t.game_object().path() + " has no translation";
        auto* rt = t.game_object().get_component<engine::RectTransform>();
        if (!rt) return "";
        const engine::UiLayout layout = rt->layout();
        const float k = layout.pixel_scale();
        const engine::vec2 box = layout.size * k;
        if (box.x < 2.f || box.y < 2.f) return "";  // a zero box neither wraps nor clips: not a caption box
        const engine::vec2 used = t.layout_in(layout).size;
        // A pixel of slack for rounding of the rasterised sizes.
        if (used.x <= box.x + 1.f && used.y <= box.y + 1.f) return "";
        std::ostringstream o;
        o << t.game_object().path() << " \"" << t.text << "\" needs " << used.x << " x " << used.y << " px in "
          << box.x << " x " << box.y;
        return o.str();
    }
    void check_shown(const std::string& what, std::set<std::string>& problems) {
        world.for_each_object([&](engine::GameObject* o) {
            if (!o->active_in_hierarchy()) return;
            if (auto* t = o->get_component<engine::Text>()) {
                auto m = misfit(*t);
                if (!m.empty()) problems.insert(what + ": " + m);
            }
        });
    }
};

TEST_F(CaptionFit, every_caption_of_every_scene_fits_its_box_in_every_language) {
    engine::Input::instance().set_screen_size(1280, 720);
    std::set<std::string> problems;
    for (int language = 0; language < kLanguages; ++language) {
        for (const char* scene : {"boot", "main_menu", "1", "range"}) {
            engine::prefs().set_int("language_selected", language);
            // The manager lives across scenes; the menu's language panel tells it so.
            if (auto* m = game::Language_Changer_Manager::Instance()) m->language_has_been_changed();
            game::GameManager::level_no = 3;
            std::string err;
            ASSERT_TRUE(world.load_scene(scene, &err)) << err;
            step(90);
            const std::string base = std::string(kLanguageNames[language]) + ", " + scene;
            std::vector<engine::GameObject*> panels;
            world.for_each_object([&](engine::GameObject* o) {
                if (!o->active_self() && o->get_component<engine::RectTransform>()) panels.push_back(o);
            });
            check_shown(base, problems);
            for (auto* p : panels) {
                std::vector<engine::GameObject*> switched;
                for (auto* t = p; t; t = t->transform().parent())
                    if (!t->active_self()) {
                        t->set_active(true);
                        switched.push_back(t);
                    }
                step(2);  // translated and laid out
                check_shown(base, problems);
                for (auto* o : switched) o->set_active(false);
            }
            // The radio lines' subtitles, each in the subtitle box.
            if (std::string(scene) == "1") {
                auto* line = world.find("SubtitleCanvas/SubtitlePanel/Line");
                ASSERT_NE(line, nullptr);
                auto* m = game::Language_Changer_Manager::Instance();
                ASSERT_NE(m, nullptr);
                auto* text = line->get_component<engine::Text>();
                for (const auto& [key, unused] : m->key_text_dictionary) {
                    if (key.rfind("sub_", 0) != 0) continue;
                    text->text = m->GetText(key);
                    auto mis = misfit(*text);
                    if (!mis.empty()) problems.insert(base + ", subtitle " + key + ": " + mis);
                }
            }
        }
    }
    std::ostringstream all;
    for (auto& p : problems) all << p << "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " captions overflow:\n" << all.str();
}

}  // namespace
