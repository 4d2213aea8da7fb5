// The run's event log: with neither a file nor a tap it only counts events by kind
// (the run's summary line), so nobody builds their fields; with a file, each is a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/event_log.h"

namespace {

TEST(EventLog, without_a_file_or_a_tap_it_counts_kinds_and_wants_no_fields) {
    engine::World world;
    app::EventLog log;
    log.set_world(&world);
    world.set_event_sink(&log);
    EXPECT_FALSE(world.records_events());
    int built = 0;
    for (int i = 0; i < 3; ++i)
        world.emit_with("shot", [&] {
            ++built;
            return nlohmann::json{{"hit", nullptr}};
        });
    world.emit("coins", {{"credited", 5}});
    world.set_event_sink(nullptr);
    EXPECT_EQ(built, 0);
    ASSERT_EQ(log.counts().size(), 2u);
    EXPECT_EQ(log.counts().at("shot"), 3);
    EXPECT_EQ(log.counts().at("coins"), 1);
}

TEST(EventLog, with_a_tap_or_a_file_every_event_comes_with_its_fields) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "event_log_test.jsonl";
    {
        engine::World world;
        app::EventLog log;
        std::string error;
        ASSERT_TRUE(log.open(path.string(), error)) << error;
        int tapped = 0;
        log.set_tap([&](std::string_view kind, const nlohmann::json& f) { tapped += kind == "shot" && f.contains("hit"); });
        log.set_world(&world);
        world.set_event_sink(&log);
        EXPECT_TRUE(world.records_events());
        world.emit_with("shot", [] { return nlohmann::json{{"hit", nullptr}}; });
        world.set_event_sink(nullptr);
        EXPECT_EQ(tapped, 1);
        EXPECT_EQ(log.counts().at("shot"), 1);
    }
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, R"({"frame":0,"hit":null,"kind":"shot","time":0.0})");
}

}  // namespace
