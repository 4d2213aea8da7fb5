// A run whose profile lives on a full disk: coin purchases are never told done
// when their coins could not be saved, and the run's summary and exit code say
// that its progress was lost. The profile is on a 200 KB tmpfs of its own (a
// mount namespace of the test's own, through unshare), filled by another file.
#include <gtest/gtest.h>

#include <fstream>

#include "run_varnok.h"

TEST(FullDisk, purchases_are_not_acknowledged_and_the_run_says_its_progress_was_lost) {
    if (std::system("unshare -rm true > /dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace can be made here";
    auto disk = e2e::scratch("small_disk");
    std::filesystem::create_directories(disk);
    auto script = e2e::scratch("buy_on_full.json");
    std::ofstream(script) << R"({"actions": [{"frame": 30, "every": 10, "send": "buy_cash_pack_1", "tag": "ads_obj"}]})";
    auto events = e2e::scratch("full_disk.jsonl");
    const std::string profile = (disk / "profile.db").string();
    // The profile is made while there is room, then the disk is filled and the menu buys.
    const std::string cmd = "unshare -rm sh -c 'mount -t tmpfs -o size=200k tmpfs " + disk.string() + " && " +
                            VARNOK_BINARY + " --headless --scene main_menu --frames 5 --profile " + profile +
                            " > /dev/null && dd if=/dev/zero of=" + disk.string() + "/filler bs=4k > /dev/null 2>&1; " +
                            VARNOK_BINARY + " --headless --scene main_menu --frames 200 --profile " + profile +
                            " --script " + script.string() + " --events " + events.string() + "'";
    auto r = e2e::run(cmd, events.string(), true);
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_EQ(r.output.find(", 0 error lines"), std::string::npos) << r.output;
    int completed = 0, acknowledged = 0, unsaved_lines = 0;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "purchase" && e.value("state", "") == "completed") ++completed;
        if (kind == "purchase" && e.value("state", "") == "acknowledged") ++acknowledged;
        // Either the profile cannot be opened on the full disk, or its saves fail.
        if (kind == "log" && e.value("error", false) && e.value("text", "").rfind("prefs: ", 0) == 0) ++unsaved_lines;
    }
    EXPECT_GT(completed, 5) << r.output;
    EXPECT_EQ(acknowledged, 0) << "a purchase was told done with its coins not on disk";
    EXPECT_GE(unsaved_lines, 1) << r.output;
}
