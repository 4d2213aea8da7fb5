/*
 * Builds the catalogue addresses from settings and fills arrays used from index 1, through
 * coroutines that wait for web answers. awake prepares the addresses and empty slots before it
 * starts the routines, because they read both. The native list has to arrive before its links and
 * icons can be asked for, so DownloadNativeGameID starts those two routines itself. Interstitial
 * pictures come one per request: awake asks for one at a random catalogue number, and
 * check_more_inst_images steps on from there. A catalogue request that fails leaves its slots
 * empty.
 */
#include "game/ads/get_data_from_server.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "game/ads/catalogue_text.h"
#include "game/ads/house_ads.h"
#include "game/shared/profile_keys.h"

namespace game {

int Get_Data_From_Server::inst_random_no = 0;
int Get_Data_From_Server::inst_counter = 0;
int Get_Data_From_Server::native_random_no = 0;
int Get_Data_From_Server::native_counter = 0;

namespace {

// A native ad's icon is drawn 80 canvas units wide, some 200 pixels on the
// largest phone screens: a larger picture is refused, not kept at 16 MB.
constexpr int kIconMaxSide = 256;

// The country stored when the geo-IP service cannot be asked or its answer is unusable.
constexpr const char* kOfflineCountry = "Pakistan";

struct Account {
    std::string code;
    int family = -1;
};

// "member:code:family,..." from the "xpromo_accounts" setting.
std::optional<Account> look_up_account(const std::string& member) {
    for (auto& row : catalogue::split(engine::settings().get_text("xpromo_accounts"), ",\n ")) {
        auto cols = catalogue::split(row, ":");
        if (cols.size() == 3 && cols[0] == member) {
            // Rows without exactly three columns are passed over, and the first row matching the
            // member wins. A family other than "0" or "1" becomes -1, for which root_of gives an
            // empty root.
            int family = cols[2] == "0" ? 0 : cols[2] == "1" ? 1 : -1;
            return Account{cols[1], family};
        }
    }
    return std::nullopt;
}

// Moves the pixels out of `p` instead of copying them, so the downloaded picture must not be used
// afterwards.
Picture to_texture(engine::Picture& p) {
    auto t = std::make_shared<engine::TextureData>();
    t->width = p.width;
    t->height = p.height;
    t->rgba = std::move(p.rgba);
    t->version = 1;
    return t;
}

// An index outside the array drops the value, so the routines can store without checking sizes
// first.
template <class T>
void put(std::vector<T>& slots, int index, T value) {
    if (index >= 0 && static_cast<std::size_t>(index) < slots.size()) slots[static_cast<std::size_t>(index)] = std::move(value);
}

// An index outside the array gives an empty string or a null picture, the same as a slot that was
// not filled.
template <class T>
T at(const std::vector<T>& slots, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < slots.size()) return slots[static_cast<std::size_t>(index)];
    return T{};
}

// One more than the count, because index 0 stays unused: 5 ads need 6 slots, indices 0 to 5. A
// negative count is taken as 0 and gives one slot.
std::size_t slots(int count) { return static_cast<std::size_t>(std::max(count, 0) + 1); }

}  // namespace

void Get_Data_From_Server::awake() {
    // A scene that carries its own ads object for runs that start there gives
    // way to the one kept from the boot scene.
    if (house_ads::on_duplicate_ads_object(game_object())) {
        engine::log("Get_Data_From_Server: an ads object is already kept; this one goes");
        engine::destroy(&game_object());
        return;
    }
    auto& s = engine::settings();
    if (s.has("xpromo_account")) account_is = s.get_text("xpromo_account");
    account_nature_is = s.get_int("xpromo_account_nature", account_nature_is);
    screen_type_is = s.get_int("xpromo_screen_type", screen_type_is);
    // These counters are static and outlive the object, so a new ads object has to reset them.
    inst_random_no = inst_counter = native_random_no = native_counter = 0;
    dummy_inst_var = 0;

    my_package_id = engine::application().package_identifier();
    // Tag and survival across scene loads are set only after the duplicate test above, so the
    // object that find_catalogue meets is the one that stays.
    game_object().set_tag("ads_obj");
    reassign_string();
    engine::world().dont_destroy_on_load(&game_object());

    top_new_games_links.assign(slots(total_inst_ads), {});
    inst_links.assign(slots(how_many_inst_games_have_to_fetch), {});
    Inst_images.assign(slots(how_many_inst_games_have_to_fetch), {});
    for (auto* v : {&native_game_id, &native_game_id_part1, &native_game_id_part2, &native_links, &native_names})
        v->assign(slots(total_native_ads), {});
    native_images.assign(slots(total_native_ads), {});

    start_routine(DownloadCountryInformation());
    start_routine(DownloadNativeGameID());
    start_routine(DownloadTopNewGamesLinks());
    // The upper bound is exclusive: with 8 ads this draws 1 to 8. The number is appended to the
    // directory that reassign_string left in the string, so that call must come first.
    inst_random_no = engine::random::range(1, total_inst_ads + 1);
    inst_images_account_string += std::to_string(inst_random_no) + ".jpg";
    start_routine(DownloadInstLinks());
    start_routine(DownloadInstImage());
    native_random_no = 1;
}

std::string Get_Data_From_Server::root_of(int family, bool native_list) const {
    std::string root;
    if (family == local_account) root = engine::settings().get_text("xpromo_regional_root");
    else if (family == global_account) root = engine::settings().get_text("xpromo_global_root");
    else return {};
    if (!root.empty() && root.back() != '/') root += '/';
    if (native_list && family == global_account && engine::settings().get_bool("xpromo_global_native_list_http") &&
        root.rfind("https://", 0) == 0)
        root = "http://" + root.substr(8);
    return root;
}

void Get_Data_From_Server::reassign_string() {
    // The interstitial directory follows the family as it stands before the account is looked up.
    if ((account_nature_is == local_account || account_nature_is == global_account) &&
        (screen_type_is == landscape || screen_type_is == potrait)) {
        inst_images_account_string = root_of(account_nature_is) + (screen_type_is == landscape ? "inst/" : "potrait/inst/");
        inst_links_account_string = inst_images_account_string + "inst_links.html";
    }
    // An account missing from the table leaves the family as it was, while a listed one overrides
    // it for the native address below and for later calls.
    if (auto acc = look_up_account(account_is)) {
        account_name_is = acc->code;
        account_nature_is = acc->family;
    }
    if (account_nature_is == local_account || account_nature_is == global_account)
        native_links_account_string = root_of(account_nature_is, true) + my_package_id + "/links.html";
}

// Splits each native identifier into the two parts that form its addresses, part 2 as the
// directory and part 1 as the file name. It must run after native_game_id is filled and before
// links or icons are requested.
void Get_Data_From_Server::make_strings() {
    for (int i = 1; i <= total_native_ads; ++i) {
        auto [p1, p2] = catalogue::native_parts(at(native_game_id, i));
        put(native_game_id_part1, i, p1);
        put(native_game_id_part2, i, p2);
    }
}

std::string Get_Data_From_Server::get_inst_link(int temp) const { return at(inst_links, temp); }

Picture Get_Data_From_Server::get_inst_image(int temp) const { return at(Inst_images, temp); }

std::string Get_Data_From_Server::get_me_random_inst_link() const {
    // With 9 slots this draws 1 to 8, so the unused index 0 is not picked. The result is an empty
    // string while the list has not arrived or is shorter than the index.
    return at(top_new_games_links, engine::random::range(1, static_cast<int>(top_new_games_links.size())));
}

engine::Routine Get_Data_From_Server::DownloadCountryInformation() {
    auto r = engine::web_get_text(engine::settings().get_text("geoip_root") + "json/");
    co_await engine::web_done(r);
    // The fallback equals read_date::excluded_country, so a failed lookup also keeps the release
    // gate from opening, unless it is already open or the country is ignored.
    std::string country = kOfflineCountry;
    if (!r->failed()) {
        if (auto c = catalogue::country_of(r->text())) country = *c;
        else engine::log("Get_Data_From_Server: country answer unreadable, taking " + country);
    }
    profile::set(profile::which_country, country);
}

engine::Routine Get_Data_From_Server::DownloadNativeGameID() {
    auto r = engine::web_get_text(native_links_account_string);
    co_await engine::web_done(r);
    if (r->failed()) co_return;  // no native catalogue this run
    auto pieces = catalogue::list_pieces(r->text(), ",\n", static_cast<std::size_t>(std::max(total_native_ads, 0)));
    // Pieces count from 0 and slots from 1, so piece 0 goes to slot 1. A short list leaves the
    // remaining slots empty.
    for (int i = 0; i < total_native_ads && static_cast<std::size_t>(i) < pieces.size(); ++i)
        put(native_game_id, i + 1, pieces[static_cast<std::size_t>(i)]);
    // The parts must exist before the two routines below start, since both build their addresses
    // from them.
    make_strings();
    start_routine(DownloadNativeLinks());
    start_routine(DownloadNativeImage());
}

engine::Routine Get_Data_From_Server::DownloadNativeLinks() {
    // Slots are fetched one after another, each waiting for the previous answer. A failure skips
    // just its own slot.
    for (int i = 1; i <= total_native_ads; ++i) {
        std::string root = root_of(account_nature_is);
        std::string url = root.empty() ? std::string() : root + at(native_game_id_part2, i) + "/" + at(native_game_id_part1, i) + ".html";
        auto r = engine::web_get_text(url);
        co_await engine::web_done(r);
        if (r->failed()) continue;
        auto pieces = catalogue::list_pieces(r->text(), ",\n", 2);
        if (pieces.size() > 0) put(native_links, i, pieces[0]);
        // The house banner shows the name: what the server may give is capped.
        if (pieces.size() > 1) put(native_names, i, catalogue::short_line(pieces[1]));
    }
}

engine::Routine Get_Data_From_Server::DownloadNativeImage() {
    // Five requests are made whatever total_native_ads is. With 5 ads they cover slots 1 to 5;
    // with 3 they go 1, 2, 3, 1, 2, and native_counter then counts a slot twice if both downloads
    // succeed.
    for (int request = 0; request < 5; ++request) {
        native_images_account_string.clear();
        std::string root = root_of(account_nature_is);
        if (!root.empty())
            native_images_account_string = root + at(native_game_id_part2, native_random_no) + "/" +
                                           at(native_game_id_part1, native_random_no) + ".jpg";
        auto r = engine::web_get_picture(native_images_account_string, kIconMaxSide);
        co_await engine::web_done(r);
        if (!r->failed()) {
            put(native_images, native_random_no, to_texture(r->picture()));
            ++native_counter;
        } else {
            engine::log(r->error());
        }
        // The last request does not advance, so native_random_no ends on the slot asked for last.
        if (request < 4) {
            reassign_string();
            // Set to 0 because the increment below turns it into 1, the first slot in use.
            if (native_random_no == total_native_ads) native_random_no = 0;
            ++native_random_no;
        }
    }
}

engine::Routine Get_Data_From_Server::DownloadTopNewGamesLinks() {
    auto r = engine::web_get_text(inst_links_account_string);
    co_await engine::web_done(r);
    if (r->failed()) co_return;
    auto pieces = catalogue::list_pieces(r->text(), ",", static_cast<std::size_t>(std::max(total_inst_ads, 0)));
    // A line break after a comma starts the next piece; trimmed, so the link still opens.
    for (int i = 0; i < total_inst_ads && static_cast<std::size_t>(i) < pieces.size(); ++i)
        put(top_new_games_links, i + 1, catalogue::trim(pieces[static_cast<std::size_t>(i)]));
}

engine::Routine Get_Data_From_Server::DownloadInstLinks() {
    auto r = engine::web_get_text(inst_links_account_string);
    co_await engine::web_done(r);
    if (r->failed()) co_return;
    auto pieces = catalogue::list_pieces(r->text(), ",\n", static_cast<std::size_t>(std::max(total_inst_ads, 0)));
    // The start follows the interstitial picture number, and the list wraps. With number 7, 8 ads
    // and 4 to fetch, pieces 6, 7, 0 and 1 go to slots 1 to 4. A piece missing from a short list
    // leaves an empty link.
    int index = inst_random_no - 1;
    // dummy_inst_var is a member reset only in awake, so running this routine again after it has
    // finished would store nothing.
    while (dummy_inst_var < how_many_inst_games_have_to_fetch) {
        if (index >= total_inst_ads) index = 0;
        ++dummy_inst_var;
        put(inst_links, dummy_inst_var, at(pieces, index));
        ++index;
    }
}

engine::Routine Get_Data_From_Server::DownloadInstImage() {
    auto r = engine::web_get_picture(inst_images_account_string);
    co_await engine::web_done(r);
    if (!r->failed()) {
        // A picture beyond the kept count (two asked for at once) is counted and dropped.
        ++inst_counter;
        // Pictures are stored in order of arrival, not by catalogue number: the first one received
        // goes to slot 1.
        put(Inst_images, inst_counter, to_texture(r->picture()));
    } else {
        engine::log(r->error());
    }
}

void Get_Data_From_Server::check_more_inst_images() {
    // Restores the bare directory before a number is appended. Without it the new file name would
    // be added behind the previous one, as in "3.jpg4.jpg".
    reassign_string();
    // Counts pictures received, not requests made, so a failed download can be followed by another
    // try with the next number.
    if (inst_counter >= how_many_inst_games_have_to_fetch) return;
    // After the last number the sequence returns to 1: with 8 ads, 8 becomes 0 here and 1 below.
    if (inst_random_no >= total_inst_ads) inst_random_no = 0;
    ++inst_random_no;
    inst_images_account_string += std::to_string(inst_random_no) + ".jpg";
    start_routine(DownloadInstImage());
}

VARNOK_REGISTER(Get_Data_From_Server) {
    reg.field("account_is", &Get_Data_From_Server::account_is)
        .field("account_nature_is", &Get_Data_From_Server::account_nature_is)
        .field("screen_type_is", &Get_Data_From_Server::screen_type_is)
        .field("how_many_inst_games_have_to_fetch", &Get_Data_From_Server::how_many_inst_games_have_to_fetch)
        .field("total_inst_ads", &Get_Data_From_Server::total_inst_ads)
        .field("total_native_ads", &Get_Data_From_Server::total_native_ads)
        .field("how_many_native_games_have_to_fetch", &Get_Data_From_Server::how_many_native_games_have_to_fetch)
        .handler("check_more_inst_images", &Get_Data_From_Server::check_more_inst_images)
        .handler("check_more_native_images", &Get_Data_From_Server::check_more_native_images);
}

}  // namespace game
