// The shipped language files, clips and the gameplay scene's sound objects.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/ui/text.h"
#include "engine/ui/text_shaping.h"
#include "game/audio_ui/Langauge_Changer_UI_Text.h"
#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/audio_ui/PlayFX.h"
#include "game/audio_ui/interactive_sound_player.h"
#include "game/audio_ui/voice_subtitles.h"
#include "game/session/game_manager.h"
#include "game/session/game_manager1.h"
#include "tests/audio_ui/audio_ui_support.h"

namespace {

// Loads scene "1", takes the language manager found in it, and parses the files that manager lists
// into `tables`. The list order is kept, so an index into `tables` is also the language number. A
// failed ASSERT here keeps the test body from running.
class ShippedContent : public game_test::SoundWorld {
protected:
    void SetUp() override {
        // Static state that outlasts a test, so it is set before the scene loads rather than taken
        // as an earlier test left it.
        game::GameManager::level_no = 1;
        std::string err;
        ASSERT_TRUE(world.load_scene("1", &err)) << err;
        manager = game::Language_Changer_Manager::Instance();
        ASSERT_NE(manager, nullptr);
        for (std::size_t n = 0; n < manager->languageFiles.size(); ++n) {
            std::ifstream f(engine::content_dir() / "languages" / (manager->languageFiles[n] + ".xml"));
            std::stringstream s;
            s << f.rdbuf();
            game::LanguageTable t;
            std::string error;
            ASSERT_TRUE(game::parse_language_file(s.str(), t, error)) << manager->languageFiles[n] << ": " << error;
            tables.push_back(std::move(t));
        }
    }
    // Empties the world while the mixer is still registered; the base class removes it later, in
    // its destructor.
    void TearDown() override { world.load_scene_desc({}); }
    game::Language_Changer_Manager* manager = nullptr;
    std::vector<game::LanguageTable> tables;
};

}  // namespace

// Numbers count from 0, so Arabic is the sixth file and has number 5.
TEST_F(ShippedContent, six_languages_with_one_key_set_and_arabic_fifth) {
    ASSERT_EQ(tables.size(), 6u);
    for (std::size_t n = 0; n < tables.size(); ++n) {
        // A file whose ID differs from its place in the list is not used for look-ups, so the two
        // must agree.
        EXPECT_EQ(tables[n].id, static_cast<int>(n)) << manager->languageFiles[n];
        // Equal sizes, together with finding each key of table 0 below, prove that the key sets
        // are the same; either check alone would let an extra or a missing key through.
        EXPECT_EQ(tables[n].texts.size(), tables[0].texts.size()) << manager->languageFiles[n];
        for (auto& [key, text] : tables[0].texts) {
            auto it = tables[n].texts.find(key);
            ASSERT_NE(it, tables[n].texts.end()) << manager->languageFiles[n] << " lacks " << key;
            EXPECT_FALSE(it->second.empty()) << key;
        }
    }
    // The file holds the text unshaped; shaping is done on look-up for number 5.
    EXPECT_TRUE(engine::needs_shaping(tables[5].texts.at("PLAY")));
    EXPECT_EQ(tables[1].texts.at("PLAY"), "PLAY") << "English, the first-run choice, is number 1";
}

TEST_F(ShippedContent, every_localised_text_and_voice_line_has_its_texts) {
    for (const char* scene : {"main_menu", "boot", "1"}) {
        std::string err;
        ASSERT_TRUE(world.load_scene(scene, &err)) << err;
        int localised = 0;
        world.for_each_object([&](engine::GameObject* o) {
            if (!o->get_component<game::Langauge_Changer_UI_Text>()) return;
            auto* t = o->get_component<engine::Text>();
            // A fatal failure inside the lambda returns from the lambda alone, so the walk goes on
            // with the next object.
            ASSERT_NE(t, nullptr) << o->name();
            auto* l = o->get_component<game::Langauge_Changer_UI_Text>();
            // Once a widget has translated itself, its Text may show the translation. With the
            // flag set the authored key is in `temp`; otherwise the text itself is the key.
            std::string key = l->save_orignal_word ? l->temp : t->text;
            for (auto& table : tables) EXPECT_TRUE(table.texts.count(key)) << table.lang << " lacks '" << key << "'";
            ++localised;
        });
        // Every other caption with words in it is a name, which no language translates.
        world.for_each_object([&](engine::GameObject* o) {
            auto* t = o->get_component<engine::Text>();
            if (!t || o->get_component<game::Langauge_Changer_UI_Text>()) return;
            // Captions with fewer than two letters, such as "10" or "x2", need no translation. The
            // unsigned char parameter matters because isalpha is undefined for negative values,
            // which UTF-8 bytes can be as plain char.
            if (std::count_if(t->text.begin(), t->text.end(), [](unsigned char c) { return std::isalpha(c); }) < 2)
                return;
            static const std::set<std::string> names = {"VARNOK", "HAWK", "NOMAD", "RANGER", "TITAN", "VIPER",
                                                        "AD", "II"};
            bool language_name = false;
            // A language's own name is accepted in whatever language is selected.
            for (auto& table : tables) language_name |= t->text == table.lang;
            EXPECT_TRUE(names.count(t->text) || language_name) << scene << ": '" << t->text << "' on " << o->name()
                                                              << " is not translated";
        });
        // Without this, a scene in which no localised widget was found would pass with nothing
        // checked.
        EXPECT_GT(localised, 0) << scene;
        auto* camera = world.find_with_tag("MainCamera");
        EXPECT_NE(camera->get_component<game::PlayFX>(), nullptr) << scene;
        // A click is one sound in every scene, and none while muted.
        step();
        for (bool muted : {false, true}) {
            game::GameManager1::isSoundMute = muted;
            // sounds() keeps growing from scene to scene, so the click is measured as a
            // difference.
            std::size_t before = sounds().size();
            camera->send_message("Click");
            EXPECT_EQ(sounds().size() - before, muted ? 0u : 1u) << scene << (muted ? " muted" : "");
        }
        // The flag is static and would otherwise mute the next scene in the loop.
        game::GameManager1::isSoundMute = false;
    }

    // The loop ended with scene "1" loaded, and the voice player is looked up there.
    auto* voice = world.find_with_tag("interactive_sound")->get_component<game::interactive_sound_player>();
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(voice->subtitles);
    std::vector<engine::ClipRef> lines = {voice->take_cover, voice->attack, voice->head_shot, voice->looser,
                                          voice->open_fire, voice->try_again, voice->you_not_forjob};
    // These members hold several clips for one cue, and all of them are added so that no variant
    // goes unchecked.
    for (auto* set : {&voice->wave_sounds, &voice->enemy_die, &voice->you_are_spotted, &voice->kill_them_all,
                      &voice->mission_accom, &voice->generic_mission_fail, &voice->golden_bullet,
                      &voice->dont_waste_bullet, &voice->heli_rocketVocals, &voice->mans_left})
        lines.insert(lines.end(), set->begin(), set->end());
    for (const engine::ClipRef& c : lines) {
        ASSERT_TRUE(c) << c.name;
        EXPECT_LT(c.length(), 3.f) << c.name;
        // key_of() turns a clip's name into its subtitle key; a clip called "wave", for example,
        // finds its text under "sub_wave".
        for (auto& table : tables) EXPECT_TRUE(table.texts.count(game::voice_subtitles::key_of(c.name))) << c.name;
    }
}

TEST_F(ShippedContent, the_scene_sounds_its_cues_and_every_clip_it_names_decodes) {
    auto* camera = world.find_with_tag("MainCamera");
    ASSERT_NE(camera, nullptr);
    auto* fx = camera->get_component<game::PlayFX>();
    ASSERT_NE(fx, nullptr);
    for (const engine::ClipRef* c : {&fx->gamestart, &fx->click, &fx->air_strike_sound, &fx->request_air_strike,
                                     &fx->open_fire, &fx->mission_accomplish, &fx->under_heavy_fire, &fx->play_sound})
        EXPECT_TRUE(*c) << c->name;
    // Lets the level start its own sounds first, so that the two cues sent below are the last two
    // entries.
    step();
    world.find_with_tag("interactive_sound")->send_message("play_wave_sound");
    camera->send_message("play_click_sound");
    auto s = sounds();
    // The searches below stop at s.end() - 2, which needs enough entries to be valid. Four are the
    // music, the ambience and the two cues.
    ASSERT_GE(s.size(), 4u);
    // The music and the land's ambience start with the level, in either order.
    EXPECT_NE(std::find(s.begin(), s.end() - 2, "music_calm"), s.end() - 2);
    // rfind with position 0 can match at the start alone, which makes it a prefix test.
    EXPECT_NE(std::find_if(s.begin(), s.end() - 2, [](const std::string& c) { return c.rfind("ambience_", 0) == 0; }),
              s.end() - 2);
    // The wave line is one of a set, so its prefix is checked rather than a full name.
    EXPECT_EQ(s[s.size() - 2].rfind("wave_", 0), 0u);
    EXPECT_EQ(s.back(), "click");

    // Every shipped clip decodes; the set stays small.
    std::uintmax_t bytes = 0;
    for (auto& f : std::filesystem::directory_iterator(engine::content_dir() / "sounds")) {
        bytes += f.file_size();
        // Clips are looked up by file name without the extension.
        EXPECT_TRUE(engine::ClipLibrary::instance().get(f.path().stem().string())) << f.path();
    }
    // 4u << 20 is 4194304 bytes, or 4 MiB, for the whole folder.
    EXPECT_LT(bytes, 4u << 20);
}
