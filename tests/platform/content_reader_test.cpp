// Both content readers (plain files and SDL's file streams, the one the windowed
// shells and Android use) return the content's exact bytes, tell a missing file
// from a present one, and the loaders read whole scenes and settings through
// whichever reader is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/registry.h"
#include "engine/platform/sdl_content_reader.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {

// Reads through the standard library, independently of the readers under test. Binary mode
// prevents newline translation. A missing file gives an empty string, which is why the caller
// checks for that.
std::string bytes_of(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Holds a factory and not a reader, because installing a reader hands over its ownership and each
// test needs a new one.
struct ReaderKind {
    const char* name;
    std::unique_ptr<ContentReader> (*make)();
};

const ReaderKind kReaders[] = {{"files", make_file_reader}, {"sdl", make_sdl_content_reader}};

class ContentReaders : public ::testing::TestWithParam<ReaderKind> {
protected:
    // The installed reader is shared by the whole process. Setting one returns the one it
    // replaces, which the fixture owns until TearDown gives it back.
    void SetUp() override { previous_ = set_content_reader(GetParam().make()); }
    void TearDown() override { set_content_reader(std::move(previous_)); }
    std::unique_ptr<ContentReader> previous_;
};

TEST_P(ContentReaders, read_every_kind_of_content_byte_for_byte) {
    // Text and binary files, a nested folder name and the largest kinds we ship.
    for (const char* name : {"scenes/smoke.json", "settings.json", "languages/arabic.xml", "sounds/hit_head.wav",
                             "sounds/air_strike.ogg", "sprites/cartridge.png", "scenes/1.json"}) {
        std::string text;
        ASSERT_EQ(read_content(name, text), ContentRead::ok) << name;
        std::string expected = bytes_of(content_dir() / name);
        ASSERT_FALSE(expected.empty()) << name;
        EXPECT_EQ(text.size(), expected.size()) << name;
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole binary files.
        EXPECT_TRUE(text == expected) << name;
        EXPECT_TRUE(content_exists(name)) << name;
    }
}

TEST_P(ContentReaders, tell_missing_files_and_folders_from_content) {
    for (const char* name : {"scenes/no_such_scene.json", "no_folder/x.json", "", "scenes"}) {
        // A failed read must leave the caller's string alone, and the sentinel text shows whether
        // it did. A folder and an empty name count as missing content.
        std::string text = "untouched";
        EXPECT_NE(read_content(name, text), ContentRead::ok) << "'" << name << "'";
        EXPECT_EQ(text, "untouched") << "'" << name << "'";
        EXPECT_FALSE(content_exists(name)) << "'" << name << "'";
    }
}

TEST_P(ContentReaders, an_absolute_name_is_read_where_it_points) {
    // The reader's name in the path keeps the two parameter runs out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("varnok_content_" + std::string(GetParam().name));
    std::filesystem::create_directories(dir);
    // The length 6 is needed because a string built from the literal alone would stop at the zero
    // byte. The bytes also include a carriage return and line feed, which a text-mode read could
    // alter.
    std::ofstream(dir / "x.bin", std::ios::binary) << std::string("a\0b\r\nc", 6);
    std::string text;
    EXPECT_EQ(read_content((dir / "x.bin").string(), text), ContentRead::ok);
    EXPECT_EQ(text, std::string("a\0b\r\nc", 6));
    std::filesystem::remove_all(dir);
}

TEST_P(ContentReaders, loaders_read_scenes_templates_and_settings_through_the_reader) {
    // A content folder of our own, so the scene needs no component types.
    auto previous_dir = content_dir();
    auto dir = std::filesystem::temp_directory_path() / ("varnok_content_dir_" + std::string(GetParam().name));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "scenes" / "tiny.json") << R"({"objects": [{"name": "root", "children": [{"template": "post"}]}]})";
    std::ofstream(dir / "levels" / "post.json") << R"({"name": "post", "tag": "env"})";
    std::ofstream(dir / "settings.json") << R"({"package_identifier": "com.example.tiny"})";
    set_content_dir(dir);
    // Assets is a shared instance, so whatever it holds from the earlier content folder is dropped
    // before the new one is used.
    Assets::instance().clear();

    std::string error;
    auto scene = Assets::instance().parse_scene("tiny", error);
    ASSERT_TRUE(scene) << error;
    ASSERT_EQ(scene->roots.size(), 1u);
    ASSERT_EQ(scene->roots[0].children.size(), 1u);
    // The child names the template post, which is found in the levels folder and supplies the env
    // tag.
    ASSERT_TRUE(scene->roots[0].children[0].from_template);
    EXPECT_EQ(scene->roots[0].children[0].from_template->root.tag, "env");
    EXPECT_TRUE(Assets::instance().scene_exists("tiny"));
    // A template is not a scene: post exists under levels, but scene lookup goes to the scenes
    // folder, and the error must name the full path tried there.
    EXPECT_FALSE(Assets::instance().scene_exists("post"));
    EXPECT_FALSE(Assets::instance().parse_scene("post", error));
    EXPECT_NE(error.find((dir / "scenes" / "post.json").string()), std::string::npos) << error;
    // A local Settings object, so loading the small file leaves the global settings as they were.
    Settings s;
    EXPECT_TRUE(s.load_file("settings.json"));
    EXPECT_EQ(s.get_text("package_identifier"), "com.example.tiny");
    EXPECT_FALSE(s.load_file("no_such_settings.json"));

    // Cleared again so that nothing parsed from the temporary folder remains once the old one is
    // restored.
    Assets::instance().clear();
    set_content_dir(previous_dir);
    std::filesystem::remove_all(dir);
}

// The prefix is empty and the reader's name becomes the suffix, so tests end in /files or /sdl.
INSTANTIATE_TEST_SUITE_P(, ContentReaders, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
