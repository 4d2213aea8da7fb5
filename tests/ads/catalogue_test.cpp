/*
 * Drives the ads object's catalogue download against a loopback web server, checking which
 * addresses are asked for, in what order, and which slots the answers fill. A typical test serves
 * its answers, seeds the first interstitial number, makes the ads object and then settles before
 * reading its fields, because answers arrive between stepped frames. Each served picture carries
 * its catalogue number in its red channel, so a slot's picture can be compared with its link. The
 * fault cases run one scenario against several kinds of broken answer.
 */
#include "ads_fixture.h"

using namespace ads_test;
using game::Get_Data_From_Server;

namespace {

class Catalogue : public AdsWorld {
protected:
    // Addresses in the order their requests started, repeats included, so a test can check both
    // order and count.
    std::vector<std::string> started_urls() const {
        std::vector<std::string> out;
        for (auto& e : log.of_kind("web")) out.push_back(e.fields["url"]);
        return out;
    }
    std::string url(const std::string& path) const { return server.base() + path; }
    // Starts the ads object with the first interstitial number drawn as `first`.
    Get_Data_From_Server* start_with_first_picture(int first) {
        // The seed has to be set before the object is made: the number is already drawn when
        // make_ads_object returns.
        engine::random::seed(game_test::seed_giving(first, 1, 9));
        auto* g = make_ads_object();
        EXPECT_TRUE(g);
        EXPECT_EQ(Get_Data_From_Server::inst_random_no, first);
        return g;
    }
    void ask_for_pictures(Get_Data_From_Server* g, int times) {
        for (int i = 0; i < times; ++i) {
            // Settling after each call lets one picture arrive or fail before the next is asked
            // for, which keeps the slot order predictable.
            g->check_more_inst_images();
            settle();
        }
    }
};

TEST_F(Catalogue, start_up_requests_go_out_in_order_and_fill_the_catalogue) {
    serve_catalogue("/g/");
    serve_country();
    auto* g = start_with_first_picture(3);
    // Taken before settle, so it holds just the requests sent at start-up; those that depend on an
    // answer, such as the native infos, come later.
    auto first = started_urls();
    // The checks below index five entries, so a wrong count has to stop the test here.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], url("/geo/json/"));
    EXPECT_EQ(first[1], url("/g/com.varnok.sniper/links.html"));
    EXPECT_EQ(first[2], url("/g/inst/inst_links.html"));  // top new games
    EXPECT_EQ(first[3], url("/g/inst/inst_links.html"));  // interstitial links
    EXPECT_EQ(first[4], url("/g/inst/3.jpg"));
    settle();

    EXPECT_EQ(engine::prefs().get_string("which_country"), "Germany");
    EXPECT_EQ(g->account_name_is, "one");
    // Links fill all four slots at once, counting up from the drawn number: with 3 drawn, slot 1
    // holds link 3 and slot 4 holds link 6.
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(g->get_inst_link(slot), inst_link(slot + 2)) << slot;
    for (int slot = 1; slot <= 8; ++slot) EXPECT_EQ(g->top_new_games_links[slot], inst_link(slot)) << slot;
    // The counter follows pictures that have arrived, not links, so it stands at 1 while all four
    // links are known.
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 1);
    EXPECT_EQ(picture_number(g->get_inst_image(1)), 3);
    // Slots count from 1, so index 0 stays empty even after a full download.
    EXPECT_FALSE(g->get_inst_image(0));
    EXPECT_FALSE(g->get_inst_image(2));
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g->native_game_id_part1[i], "game-" + std::to_string(i));
        EXPECT_EQ(g->native_game_id_part2[i], "dir" + std::to_string(i));
        EXPECT_EQ(g->native_links[i], store_link("com.pub.native" + std::to_string(i)));
        EXPECT_EQ(g->native_names[i], "Native Game " + std::to_string(i));
        EXPECT_EQ(picture_number(g->native_images[i]), i);
    }
    EXPECT_EQ(Get_Data_From_Server::native_counter, 5);
    EXPECT_EQ(g->native_images[0], nullptr);

    // Native infos one after another, then pictures 1..5 one after another.
    std::vector<std::string> native_pictures;
    // The directory part of the address keeps interstitial pictures out of this list.
    for (auto& u : started_urls())
        if (u.find("/dir") != std::string::npos && u.ends_with(".jpg")) native_pictures.push_back(u);
    ASSERT_EQ(native_pictures.size(), 5u);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(native_pictures[i - 1], url("/g/dir" + std::to_string(i) + "/game-" + std::to_string(i) + ".jpg"));

    // Later pictures follow the links; a fourth arrival ends the asking.
    ask_for_pictures(g, 4);
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 4);
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(picture_number(g->get_inst_image(slot)), slot + 2) << slot;
    int picture_requests = 0;
    for (auto& u : started_urls()) picture_requests += u.find("/g/inst/") != std::string::npos && u.ends_with(".jpg");
    // One request at start-up and three from the four calls: the last call finds four pictures in
    // place and sends nothing.
    EXPECT_EQ(picture_requests, 4);
    EXPECT_TRUE(g->game_object().is_being_destroyed() == false);
}

TEST_F(Catalogue, the_random_slot_wraps_from_the_last_number_to_the_first) {
    serve_catalogue("/g/");
    serve_country();
    auto* g = start_with_first_picture(8);
    settle();
    ask_for_pictures(g, 3);
    // Catalogue number for each slot: 8 is the last one served, so slot 2 goes back to 1 and slot
    // 4 ends at 3.
    const int expected[] = {8, 1, 2, 3};
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(g->get_inst_link(slot), inst_link(expected[slot - 1])) << slot;
        EXPECT_EQ(picture_number(g->get_inst_image(slot)), expected[slot - 1]) << slot;
    }
}

TEST_F(Catalogue, a_failed_picture_shifts_the_later_ones_a_slot_back) {
    serve_catalogue("/g/");
    serve_country();
    server.remove("/g/inst/2.jpg");
    engine::LogCapture capture;
    auto* g = start_with_first_picture(1);
    settle();
    ask_for_pictures(g, 3);
    // The number asked for moves on after a failure, while the slot filled follows the arrivals.
    // Picture 1 takes slot 1, 2 fails, 3 takes slot 2 and 4 takes slot 3, which leaves the counter
    // at 3.
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 3);
    EXPECT_EQ(picture_number(g->get_inst_image(1)), 1);
    EXPECT_EQ(picture_number(g->get_inst_image(2)), 3);  // its link is still number 2
    EXPECT_EQ(g->get_inst_link(2), inst_link(2));
    EXPECT_EQ(picture_number(g->get_inst_image(3)), 4);
    EXPECT_TRUE(capture.contains("HTTP 404"));
    // One more call asks for picture 5, which fills the last slot.
    ask_for_pictures(g, 1);
    EXPECT_EQ(picture_number(g->get_inst_image(4)), 5);
}

TEST_F(Catalogue, an_account_of_the_other_family_moves_everything_but_the_first_interstitial) {
    serve_catalogue("/g/");
    // Both roots serve the same catalogue, so only the request addresses show which family was
    // used.
    serve_catalogue("/r/");
    serve_country();
    engine::settings().set_override("xpromo_account_nature", "0");  // the editor says regional
    auto* g = start_with_first_picture(2);
    auto first = started_urls();
    EXPECT_EQ(first[1], url("/g/com.varnok.sniper/links.html"));
    EXPECT_EQ(first[2], url("/r/inst/inst_links.html"));
    EXPECT_EQ(first[4], url("/r/inst/2.jpg"));
    // The accounts list gives pub_one a 1 while the setting says 0. The start-up interstitial
    // requests went by the setting; the value held from here on is 1, and later pictures come from
    // the global root.
    EXPECT_EQ(g->account_nature_is, 1);
    settle();
    // Emptying the log leaves only the requests made by the next call to be counted.
    log.events.clear();
    ask_for_pictures(g, 1);
    auto later = started_urls();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0], url("/g/inst/3.jpg"));
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(g->native_images[i]) << i;
}

TEST_F(Catalogue, a_native_entry_without_a_second_hyphen_asks_with_an_empty_directory) {
    serve_catalogue("/g/");
    serve_country();
    // An entry is cut at its second hyphen: game-2-dir2 gives game-2 and dir2. With nothing to
    // cut, solo leaves the directory empty, hence the double slash in its addresses.
    server.put("/g/com.varnok.sniper/links.html", "solo,game-2-dir2,game-3-dir3,game-4-dir4,game-5-dir5");
    server.put("/g//solo.html", store_link("com.pub.solo") + ",Solo");
    auto* g = make_ads_object();
    settle();
    EXPECT_EQ(g->native_game_id_part1[1], "solo");
    EXPECT_EQ(g->native_game_id_part2[1], "");
    auto urls = started_urls();
    EXPECT_NE(std::find(urls.begin(), urls.end(), url("/g//solo.html")), urls.end());
    EXPECT_NE(std::find(urls.begin(), urls.end(), url("/g//solo.jpg")), urls.end());
    EXPECT_EQ(g->native_names[1], "Solo");
    // No picture is served for solo, so its slot stays empty while its name is still filled.
    EXPECT_FALSE(g->native_images[1]);
    EXPECT_EQ(Get_Data_From_Server::native_counter, 4) << "the other four icons are kept";
}

TEST_F(Catalogue, a_list_with_one_link_per_line_fills_links_but_not_top_new_games) {
    serve_catalogue("/g/");
    serve_country();
    std::string list;
    // Newlines alone separate the links here, where serve_catalogue writes a comma and a newline.
    for (int n = 1; n <= 8; ++n) list += inst_link(n) + "\n";
    server.put("/g/inst/inst_links.html", list);
    auto* g = start_with_first_picture(1);
    settle();
    for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(g->get_inst_link(slot), inst_link(slot));
    // The top new games list is split at commas, so without them the whole answer lands in entry
    // 1, less its final newline.
    EXPECT_EQ(g->top_new_games_links[1], list.substr(0, list.size() - 1));  // ends trimmed
    EXPECT_EQ(g->top_new_games_links[2], "");
}

// Whatever the server does, the run goes on: nothing crashes, failed slots stay
// empty, and the house interstitial still shows its scene picture.
struct ServerFault {
    const char* name;
    int status;
    int delay_ms;
    int size;  // body bytes: -1 the good body, 0 empty, else that many garbage bytes
    bool truncate_pictures;
};

// The fixture sets a web time-out of 400 ms, which the 700 ms delay outlasts; 3 << 20 is 3145728
// bytes.
const ServerFault kFaults[] = {
    {"server_errors", 500, 0, -1, false},
    {"slower_than_the_time_out", 200, 700, -1, false},
    {"oversized", 200, 0, 3 << 20, false},
    {"garbage", 200, 0, 64, false},
    {"empty", 200, 0, 0, false},
    {"truncated_pictures", 200, 0, -1, true},
};

class CatalogueFaults : public Catalogue, public ::testing::WithParamInterface<ServerFault> {};

TEST_P(CatalogueFaults, the_game_plays_on_and_shows_nothing_wrong) {
    const ServerFault& f = GetParam();
    serve_catalogue("/g/");
    serve_country();
    // Rewrite every answer the fault touches.
    std::vector<std::string> paths = {"/geo/json/", "/g/inst/inst_links.html", "/g/com.varnok.sniper/links.html"};
    // The eight interstitial numbers and five native entries match serve_catalogue's defaults; a
    // change there has to be followed here, or some answers would stay good.
    for (int n = 1; n <= 8; ++n) paths.push_back("/g/inst/" + std::to_string(n) + ".jpg");
    for (int i = 1; i <= 5; ++i) {
        paths.push_back("/g/dir" + std::to_string(i) + "/game-" + std::to_string(i) + ".html");
        paths.push_back("/g/dir" + std::to_string(i) + "/game-" + std::to_string(i) + ".jpg");
    }
    for (auto& p : paths) {
        LoopbackServer::Answer a;
        if (f.truncate_pictures) {
            // The lists and the country answer stay good in this case, so pictures are asked for
            // and fail only when decoded.
            if (!p.ends_with(".jpg")) continue;
            a.body = inst_picture(1).substr(0, 50);
        } else {
            // A size of -1 puts a one-letter body here; in those cases the status or the delay is
            // what makes the answer fail.
            a.body = f.size < 0 ? std::string("x") : std::string(static_cast<std::size_t>(f.size), '\x7f');
            a.status = f.status;
            a.delay_ms = f.delay_ms;
        }
        server.put(p, a);
    }
    engine::random::seed(game_test::seed_giving(1, 1, 9));
    auto* g = make_ads_object("", kInterstitialObject);
    settle();
    for (int i = 0; i < 3; ++i) g->check_more_inst_images();
    settle();
    step(10);

    std::string country = engine::prefs().get_string("which_country");
    // Only the truncated case leaves the country answer readable; the others fall back to the
    // stored default.
    if (f.truncate_pictures) EXPECT_EQ(country, "Germany");
    else EXPECT_EQ(country, "Pakistan");
    // A picture counts only once it is usable, so requests that were answered with a broken body
    // leave the counter at 0.
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 0);
    for (auto& p : g->Inst_images) EXPECT_FALSE(p);
    for (auto& p : g->native_images) EXPECT_FALSE(p);
    engine::ads().show_custom_interstitial();
    auto* panel = any("Panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->active_self());
    auto* image = panel->get_component<engine::RawImage>();
    EXPECT_EQ(image->texture_data(), engine::white_texture());  // the scene's own (here none)
    EXPECT_EQ(image->texture, "house_default");
}

// The fault's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, CatalogueFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Catalogue, offline_start_stores_the_fallback_country_and_an_empty_catalogue) {
    int dead_port = 0;
    {
        // Lends a real port number; the server is gone when this block ends, so it no longer
        // answers there.
        LoopbackServer gone;
        dead_port = gone.port();
    }
    std::string dead = "http://127.0.0.1:" + std::to_string(dead_port);
    // These overrides must be in place before the ads object is made, since its requests start
    // with it.
    engine::settings().set_override("xpromo_global_root", dead + "/g/");
    engine::settings().set_override("geoip_root", dead + "/geo/");
    engine::settings().set_override("network_reachable", "false");
    auto* g = make_ads_object();
    settle();
    EXPECT_EQ(engine::prefs().get_string("which_country"), "Pakistan");
    for (auto& s : g->inst_links) EXPECT_EQ(s, "");
    for (auto& s : g->top_new_games_links) EXPECT_EQ(s, "");
    for (auto& s : g->native_game_id) EXPECT_EQ(s, "");
    EXPECT_EQ(g->get_me_random_inst_link(), "");
    EXPECT_EQ(Get_Data_From_Server::inst_counter, 0);
}

TEST_F(Catalogue, the_ads_object_is_kept_across_scene_loads_and_a_second_one_gives_way) {
    serve_catalogue("/g/");
    serve_country();
    auto* g = make_ads_object();
    settle();
    // Counted after settling, so any later growth could only come from the second object.
    int requests = static_cast<int>(log.of_kind("web").size());
    make_ads_object();  // a scene that brings its own
    // Gives the second object frames in which to be destroyed before the tag is searched.
    step(2);
    auto all = world.find_all_with_tag("ads_obj");
    ASSERT_EQ(all.size(), 1u);
    // The same pointer shows that the first object survived, with its catalogue, and that the
    // newcomer was the one removed.
    EXPECT_EQ(all[0]->get_component<Get_Data_From_Server>(), g);
    EXPECT_EQ(static_cast<int>(log.of_kind("web").size()), requests);
}

}  // namespace

// What a server sends is kept to what the game uses: a native game's name is
// one short line for the house banner, a native icon larger than its use
// needs is refused, and a list is read only in its head (a megabyte of commas
// was split whole on the game thread).
TEST_F(Catalogue, server_answers_are_kept_to_what_the_game_uses) {
    serve_catalogue("/g/");
    serve_country();
    // Each letter takes two bytes, so a word is 9 bytes and a cut at a fixed byte count can fall
    // in the middle of a letter.
    const std::string hebrew_word = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ";  // four letters and a space
    std::string hebrew;
    for (int i = 0; i < 2000; ++i) hebrew += hebrew_word;
    server.put("/g/dir1/game-1.html", store_link("com.pub.native1") + "," + std::string(1000000, 'N'));
    server.put("/g/dir2/game-2.html", store_link("com.pub.native2") + "," + hebrew);
    server.put("/g/dir3/game-3.jpg", {test_support::make_jpeg(512, 512, 60, 40, 40), 200, 0, "image/jpeg"});
    std::string list = inst_link(1) + ",";
    // Puts the second link more than a million bytes into the answer, far past the part that is
    // read.
    list.append(1000000, ',');
    list += inst_link(2);
    server.put("/g/inst/inst_links.html", list);
    auto* g = start_with_first_picture(1);
    settle();
    EXPECT_EQ(g->native_names[1], std::string(game::catalogue::kMaxNameBytes, 'N'));
    EXPECT_LE(g->native_names[2].size(), game::catalogue::kMaxNameBytes);
    EXPECT_GT(g->native_names[2].size(), 0u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // kept name is an unaltered beginning of the text.
    EXPECT_EQ(hebrew.rfind(g->native_names[2], 0), 0u);
    // Looks at the first byte dropped: in UTF-8 a continuation byte has 10 as its top bits, so
    // 0xA9 masked gives 0x80 and would mean a split letter, while 0xD7 gives 0xC0 and starts a new
    // one.
    EXPECT_NE(static_cast<unsigned char>(hebrew[g->native_names[2].size()]) & 0xC0, 0x80) << "cut inside a letter";
    EXPECT_FALSE(g->native_images[3]) << "a 512 x 512 icon was kept";
    EXPECT_EQ(Get_Data_From_Server::native_counter, 4) << "the other four icons are kept";
    EXPECT_EQ(g->top_new_games_links[1], inst_link(1));
    EXPECT_EQ(g->top_new_games_links[2], "") << "a piece past the head of the answer was read";
}
