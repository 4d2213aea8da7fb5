// The program finds its content from where it is, not from a folder compiled
// into it: beside the program or in an install's share/varnok/, or --content.
// A damaged install (every sound clip with bits flipped) still loads each level.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "run_varnok.h"

namespace fs = std::filesystem;

namespace {

// A copy of the program at `dir`/bin/varnok (a hard link where the file system allows).
fs::path program_copy(const fs::path& dir) {
    fs::create_directories(dir / "bin");
    fs::path to = dir / "bin" / "varnok";
    std::error_code ec;
    fs::create_hard_link(VARNOK_PROGRAM_FILE, to, ec);
    if (ec) fs::copy_file(VARNOK_PROGRAM_FILE, to);
    return to;
}

// A content folder whose every entry but sounds/ links to the shipped one, and
// whose sounds are the shipped clips with 1 % of their bits flipped.
const fs::path& damaged_content() {
    static const fs::path dir = [] {
        fs::path d = e2e::scratch("damaged_content");
        fs::create_directories(d / "sounds");
        for (auto& e : fs::directory_iterator(VARNOK_CONTENT_DIR))
            if (e.path().filename() != "sounds") fs::create_directory_symlink(e.path(), d / e.path().filename());
        std::uint32_t state = 31;
        for (auto& e : fs::directory_iterator(fs::path(VARNOK_CONTENT_DIR) / "sounds")) {
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
                state = state * 1664525u + 1013904223u;
                if (state % 100 == 0) bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
            }
            std::ofstream(d / "sounds" / e.path().filename(), std::ios::binary) << bytes;
        }
        // And one damage known to break a decoder: bolt.ogg as it shipped, with the
        // byte of its setup header the probe changed (163, 0x00 to 0x55).
        std::ifstream in(fs::path(VARNOK_CONTENT_DIR) / ".." / "tests" / "fuzz" / "sound_corpus" / "bolt.ogg",
                         std::ios::binary);
        std::string bolt(std::istreambuf_iterator<char>(in), {});
        if (bolt.size() > 163 && bolt[163] == 0x00) bolt[163] = 0x55;
        std::ofstream(d / "sounds" / "bolt.ogg", std::ios::binary | std::ios::trunc) << bolt;
        return d;
    }();
    return dir;
}

}  // namespace

TEST(ContentLocation, a_moved_program_reads_the_content_of_its_install_and_says_when_there_is_none) {
    const fs::path install = e2e::scratch("installed");
    // Run through the cross build's emulator where there is one.
    const std::string program = std::string(VARNOK_EMULATOR) + " " + program_copy(install).string();
    auto profile = " --profile " + e2e::scratch("installed.db").string();
    // No content beside it or in its share folder: one line naming where it looked.
    auto none = e2e::run("cd / && " + program + " --headless --scene 1 --frames 2" + profile, {}, true);
    EXPECT_EQ(none.exit_code, 2) << none.output;
    EXPECT_NE(none.output.find("no content folder at " + (install / "bin" / "content").string()), std::string::npos)
        << none.output;

    fs::create_directories(install / "share" / "varnok");
    fs::create_directory_symlink(VARNOK_CONTENT_DIR, install / "share" / "varnok" / "content");
    auto found = e2e::run("cd / && " + program + " --headless --scene 1 --frames 2" + profile, {}, true);
    EXPECT_EQ(found.exit_code, 0) << found.output;
    EXPECT_NE(found.output.find("frames of scene '1'"), std::string::npos) << found.output;

    auto bad = e2e::run("--headless --content " + e2e::scratch("nothing_here").string() + " --frames 1" + profile);
    EXPECT_EQ(bad.exit_code, 2) << bad.output;
    EXPECT_NE(bad.output.find("is not a content folder"), std::string::npos) << bad.output;
}

class DamagedSounds : public ::testing::TestWithParam<int> {};

TEST_P(DamagedSounds, the_level_loads_and_each_fault_is_an_error_line_about_a_sound) {
    const std::string n = std::to_string(GetParam());
    auto events = e2e::scratch("damaged_" + n + ".jsonl");
    auto r = e2e::run("--headless --content " + damaged_content().string() + " --scene 1 --level " + n +
                          " --frames 30 --seed 1 --profile " + e2e::scratch("damaged_" + n + ".db").string() +
                          " --events " + events.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    char layout[16];
    std::snprintf(layout, sizeof layout, "level_%02d", GetParam());
    bool placed = false;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "spawn" && e.value("template", "") == layout) placed = true;
        if (kind == "log" && e.value("error", false)) {
            EXPECT_EQ(e.value("text", "").rfind("sound '", 0), 0u) << e.dump();
        }
    }
    EXPECT_TRUE(placed) << "no copy of " << layout;
    EXPECT_NE(r.output.find("frames of scene '1'"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, DamagedSounds, ::testing::Range(1, 31));
