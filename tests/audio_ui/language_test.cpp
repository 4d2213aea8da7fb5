// Language files, the manager's look-ups, localised widgets and subtitles.
#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"
#include "engine/ui/text.h"
#include "engine/ui/text_shaping.h"
#include "game/audio_ui/Langauge_Changer_UI_Text.h"
#include "game/audio_ui/Language_Changer_Manager.h"
#include "game/audio_ui/interactive_sound_player.h"
#include "game/audio_ui/subtitles_switch.h"
#include "game/audio_ui/voice_subtitles.h"
#include "game/session/game_manager1.h"
#include "game/shared/profile_keys.h"
#include "game/shared/translator.h"
#include "tests/audio_ui/audio_ui_support.h"

using game::Language_Changer_Manager;
namespace profile = game::profile;

namespace {

// Marhaba ("hello") as typed, and as FriBidi draws it.
constexpr const char* kArabicHello = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
// A fixed result for the table of look-ups, so that it does not depend on the shaping function;
// another test compares the look-up with that function directly.
constexpr const char* kArabicHelloShown = "\xEF\xBA\x8E\xEF\xBA\x92\xEF\xBA\xA3\xEF\xBA\xAE\xEF\xBB\xA3";

// Points the engine at a temporary content folder with small language files of its own, so the
// results do not depend on the shipped texts. The content folder and the debug flag are global, so
// both are saved in SetUp and put back in TearDown.
class Languages : public game_test::SoundWorld {
protected:
    void SetUp() override {
        saved_ = engine::content_dir();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("varnok_lang_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "languages");
        engine::set_content_dir(dir_);
        write("en", R"(<Language ID="0" LANG="English"><t key="PLAY">PLAY</t><t key="sub_wave">Here they come!</t></Language>)");
        write("fr", R"(<Language ID="1" LANG="Français"><t key="PLAY">JOUER</t><t key="SETTINGS">RÉGLAGES</t></Language>)");
        // Its place in the list is 2 but its ID is 7, which gives the look-ups a file that does
        // not match its number.
        write("wrong_id", R"(<Language ID="7" LANG="X"><t key="PLAY">NO</t></Language>)");
        // The same Arabic text under two numbers shows that shaping depends on the number 5 and
        // not on the script.
        for (int id : {3, 5})
            write("ar" + std::to_string(id), "<Language ID=\"" + std::to_string(id) + "\" LANG=\"Arabic\"><t key=\"PLAY\">" +
                                                 kArabicHello + "</t></Language>");
        was_debug_ = engine::is_debug_build();
        // In a debug build a missing key gives "Undefined" instead of the key, so the tests start
        // from a known setting.
        engine::set_debug_build(false);
    }
    void TearDown() override {
        engine::set_debug_build(was_debug_);
        world.load_scene_desc({});  // the kept manager goes with the world's objects
        engine::set_content_dir(saved_);
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& xml) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a manager reads it. Writing an existing name replaces that file.
        std::ofstream(dir_ / "languages" / (name + ".xml")) << xml;
    }
    // A manager over en, fr, wrong_id, Arabic as 3, a missing file, Arabic as 5.
    Language_Changer_Manager* make_manager(int selected) {
        // The choice has to be in the profile before the manager loads, since that is where it is
        // read from.
        profile::set(profile::language_selected, selected);
        engine::GameObject* o = world.create_object("Languages");
        auto* m = o->add_component<Language_Changer_Manager>();
        m->languageFiles = {"en", "fr", "wrong_id", "ar3", "missing", "ar5"};
        // The file list was filled in after the component was added, so the table has to be loaded
        // again from it.
        m->language_has_been_changed();
        return m;
    }
    engine::Text* widget(const std::string& text, bool active = true) {
        engine::GameObject* o = world.create_object("Label");
        // Activation is what translates the label, so the object stays inactive until both its
        // text and the localising component are in place.
        o->set_active(false);
        auto* t = o->add_component<engine::Text>();
        t->text = text;
        o->add_component<game::Langauge_Changer_UI_Text>();
        o->set_active(active);
        return t;
    }

    std::filesystem::path saved_, dir_;
    bool was_debug_ = false;
};

}  // namespace

TEST_F(Languages, lookups_translate_or_fall_back_to_the_key_or_undefined_in_debug_builds) {
    struct Case {
        int selected;
        const char* key;
        bool debug;
        std::string want;
    };
    // When no table fits the selected number, the result is the same as for an unknown key: the
    // key itself, or "Undefined" in a debug build.
    const Case cases[] = {
        {0, "PLAY", false, "PLAY"},
        {1, "PLAY", false, "JOUER"},
        {1, "SETTINGS", false, "RÉGLAGES"},
        {1, "NOT A KEY", false, "NOT A KEY"},
        {1, "NOT A KEY", true, "Undefined"},
        {2, "PLAY", false, "PLAY"},   // the file's ID is not its number
        {4, "PLAY", false, "PLAY"},   // no file where the list points
        {9, "PLAY", true, "Undefined"},  // past the list
        {3, "PLAY", false, kArabicHello},  // Arabic as stored, outside the right-to-left number
        {5, "PLAY", false, kArabicHelloShown},  // number 5: shaped and in display order
    };
    for (const Case& c : cases) {
        engine::set_debug_build(c.debug);
        world.load_scene_desc({});
        Language_Changer_Manager* m = make_manager(c.selected);
        // The manager made for this case is asked directly, not through Instance(), which goes on
        // returning the first manager for as long as that one is in use.
        EXPECT_EQ(m->GetText(c.key), c.want) << c.selected << " " << c.key;
        // The number is taken over as selected even when the list has no such entry, as with 9, or
        // when its file is missing.
        EXPECT_EQ(m->Current_Language_Number, c.selected);
    }
}

TEST_F(Languages, language_five_is_what_fribidi_makes_of_the_stored_text) {
    Language_Changer_Manager* m = make_manager(5);
    EXPECT_EQ(m->GetText("PLAY"), engine::shape_for_display(kArabicHello));
    // The dictionary holds the language that was loaded and not the whole list.
    EXPECT_EQ(m->lang_dictionary, (std::map<int, std::string>{{5, "Arabic"}}));
}

// Look-ups go by the number now in the profile, while the table stays the one last loaded. Between
// the two steps even "PLAY", which language 0 has, is not found. Whoever changes the setting must
// therefore call language_has_been_changed() as well.
TEST_F(Languages, a_new_choice_misses_until_the_table_is_reloaded) {
    Language_Changer_Manager* m = make_manager(0);
    EXPECT_EQ(m->GetText("PLAY"), "PLAY");
    profile::set(profile::language_selected, 1);
    EXPECT_EQ(m->GetText("SETTINGS"), "SETTINGS") << "language 0 is still loaded";
    EXPECT_FALSE(m->has_text("PLAY"));
    m->language_has_been_changed();
    EXPECT_EQ(m->GetText("SETTINGS"), "RÉGLAGES");
    EXPECT_TRUE(m->has_text("PLAY"));
}

TEST_F(Languages, the_first_manager_is_kept_and_a_second_one_goes) {
    // Holds because TearDown clears the kept manager; one left over from an earlier test would be
    // found here.
    EXPECT_EQ(Language_Changer_Manager::Instance(), nullptr);
    EXPECT_EQ(game::translator::serving(), nullptr);
    Language_Changer_Manager* first = make_manager(1);
    EXPECT_EQ(Language_Changer_Manager::Instance(), first);
    EXPECT_EQ(game::translator::serving(), first) << "other rooms translate through the manager in use";
    EXPECT_TRUE(Language_Changer_Manager::objCreated);
    // Held by Ref so that its destruction can be seen as the Ref turning false.
    engine::Ref<engine::GameObject> second = world.create_object("Languages2");
    second->add_component<Language_Changer_Manager>();
    step();
    EXPECT_FALSE(second) << "destroyed at the end of the frame";
    EXPECT_EQ(Language_Changer_Manager::Instance(), first);
    // Kept across scene loads.
    world.load_scene_desc({});
    EXPECT_EQ(Language_Changer_Manager::Instance(), first);
    EXPECT_EQ(game::translator::serving(), first);
    EXPECT_EQ(first->GetText("PLAY"), "JOUER");
    // Once it is gone nothing serves, so a label keeps its key.
    engine::destroy(&first->game_object());
    // Destruction takes effect during a step, so the manager is looked for after it.
    step();
    EXPECT_EQ(Language_Changer_Manager::Instance(), nullptr);
    EXPECT_EQ(game::translator::serving(), nullptr);
}

TEST_F(Languages, widgets_translate_their_authored_key_on_every_enable) {
    engine::Text* early = widget("PLAY");
    EXPECT_EQ(early->text, "PLAY") << "no manager yet: the authored text stays";
    Language_Changer_Manager* m = make_manager(1);
    engine::Text* t = widget("PLAY");
    EXPECT_EQ(t->text, "JOUER");
    profile::set(profile::language_selected, 5);
    m->language_has_been_changed();
    // Switching off and on makes the label translate again. It must start from "PLAY": "JOUER" is
    // not a key and would come back unchanged.
    t->game_object().set_active(false);
    t->game_object().set_active(true);
    EXPECT_EQ(t->text, kArabicHelloShown) << "the key is translated again, not the French";
    EXPECT_EQ(t->display_text(), kArabicHelloShown) << "shaped text is drawn as it is";
    profile::set(profile::language_selected, 0);
    m->language_has_been_changed();
    t->game_object().set_active(false);
    t->game_object().set_active(true);
    EXPECT_EQ(t->text, "PLAY");
    engine::set_debug_build(true);
    EXPECT_EQ(widget("Not a key")->text, "Undefined");
}

// The parser works on a string and needs neither a world nor a content folder, so no fixture is
// used. The reason is matched as part of the message, leaving the rest of the wording free.
TEST(LanguageFile, malformed_files_are_refused_with_a_reason) {
    struct Case {
        const char* xml;
        const char* reason;
    };
    const Case cases[] = {
        {"<Language ID=\"1\"><t key=\"A\">x</Language>", "not XML"},
        {"<Lang ID=\"1\"/>", "root element"},
        {"<Language ID=\"one\"/>", "not a number"},
        {"<Language/>", "not a number"},
    };
    for (const Case& c : cases) {
        game::LanguageTable t;
        std::string err;
        EXPECT_FALSE(game::parse_language_file(c.xml, t, err)) << c.xml;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    game::LanguageTable t;
    std::string err;
    // Element names do not matter, the key attribute does. Text inside a nested element is left
    // out, so "A" is "one " with its trailing space; an element without a key is skipped, the
    // first of two equal keys wins, and an empty text is kept.
    ASSERT_TRUE(game::parse_language_file(
        R"(<Language ID="2" LANG="L"><a key="A">one <b>two</b></a><b>no key</b><c key="A">again</c><d key="E"/></Language>)",
        t, err)) << err;
    EXPECT_EQ(t.id, 2);
    EXPECT_EQ(t.texts, (std::map<std::string, std::string, std::less<>>{{"A", "one "}, {"E", ""}}));
}

// The clip is 1 s long, so the panel must still be up after 50 steps and gone after 65.
TEST_F(Languages, a_voice_line_shows_its_subtitle_while_it_sounds_unless_turned_off) {
    make_manager(0);
    engine::GameObject* canvas = world.create_object("Subtitles");
    engine::GameObject* panel = world.create_object("Panel");
    auto* label = panel->add_component<engine::Text>();
    auto* subs = canvas->add_component<game::voice_subtitles>();
    subs->panel = panel;
    subs->label = label;
    // With no extra time after the line, the panel's end depends on the clip's length alone.
    subs->linger = 0.f;
    engine::GameObject* v = world.create_object("Voice");
    v->add_component<engine::AudioSource>();
    auto* voice = v->add_component<game::interactive_sound_player>();
    // One clip in the set leaves no choice of line, so the expected subtitle is fixed.
    voice->wave_sounds = {game_test::clip_of("wave", 1.0)};
    voice->explode = game_test::clip_of("explode", 1.0);
    voice->subtitles = canvas;
    step();
    EXPECT_FALSE(panel->active_self());

    v->send_message("play_wave_sound");
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(label->text, "Here they come!");
    step(50);
    EXPECT_TRUE(panel->active_self());
    step(15);
    EXPECT_FALSE(panel->active_self()) << "gone when the line has ended";

    v->send_message("play_barrel_explode");  // no subtitle for an effect
    EXPECT_FALSE(panel->active_self());

    profile::set(profile::subtitles, 0);
    // Lets the explosion, also 1 s long, run out before the next line is played.
    step(70);
    v->send_message("play_wave_sound");
    EXPECT_FALSE(panel->active_self());
    // Wave, explosion, wave: turning subtitles off hides the panel but the line is still played.
    EXPECT_EQ(sounds().size(), 3u);
}

TEST_F(Languages, the_subtitles_switch_flips_the_setting_and_says_so_in_the_language) {
    // Replaces the fixture's French file, which has no YES or NO. It must come before
    // make_manager(), which loads the table.
    write("fr", R"(<Language ID="1" LANG="Français"><t key="YES">OUI</t><t key="NO">NON</t></Language>)");
    make_manager(1);
    engine::GameObject* o = world.create_object("Setting");
    auto* label = o->add_component<engine::Text>();
    auto* sw = o->add_component<game::subtitles_switch>();
    sw->text = label;
    // The switch fills in its label during this step, from the setting and the loaded language.
    step();
    EXPECT_EQ(label->text, "OUI") << "on by default";
    EXPECT_TRUE(game::subtitles_enabled());
    o->send_message("toggle_subtitles");
    EXPECT_EQ(label->text, "NON");
    // -1 is the value returned for a missing entry, so getting 0 proves that the switch stored its
    // choice and did not just change the label.
    EXPECT_EQ(profile::get(profile::subtitles, -1), 0);
    o->send_message("toggle_subtitles");
    EXPECT_EQ(profile::get(profile::subtitles, -1), 1);
    EXPECT_EQ(label->text, "OUI");
}
