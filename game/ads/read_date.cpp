/*
 * Compares today's UTC date with the expected one and stores the opening in the profile. Both
 * component types use the same stored value, so once either has opened its gate, the other's opens
 * at its next check.
 */
#include "game/ads/read_date.h"

#include <chrono>
#include <cstdio>

#include "engine/platform/settings.h"
#include "game/shared/profile_keys.h"

namespace game {

bool read_date::dev_release = false;
bool read_date::ignore_country = false;
bool read_date_starter::dev_release = false;

UtcDate today_utc() {
    UtcDate d;
    std::string set = engine::settings().get_text("today_utc");
    // A setting that does not yield three numbers falls through to the clock, and its partly read
    // values are dropped.
    if (!set.empty() && std::sscanf(set.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) == 3) return d;
    using namespace std::chrono;
    year_month_day ymd{floor<days>(system_clock::now())};
    return {static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(ymd.year())};
}

bool country_excluded() {
    return profile::get(profile::which_country) == read_date::excluded_country && !read_date::ignore_country;
}

void read_date::Check_For_Release() { check(read_date::dev_release); }

void read_date::check(bool& gate) {
    profile::create(profile::dev_rel, 0);
    if (profile::get(profile::dev_rel) != 0) {
        gate = true;
        return;
    }
    UtcDate today = today_utc();
    date = today.day;
    month = today.month;
    year = today.year;
    // Compares year, then month, then day. Against 28 May 2016, 27 May 2016 is before, while 28
    // May 2016 and 1 January 2017 are not.
    bool before = year < expected_year || (year == expected_year && month < expected_month) ||
                  (year == expected_year && month == expected_month && date < expected_date);
    if (before) {
        gate = false;
        return;
    }
    // Leaves the gate as it was and stores nothing, so a later start can still open it.
    if (country_excluded()) return;
    gate = true;
    profile::set(profile::dev_rel, 1);
}

VARNOK_REGISTER(read_date) {
    reg.field("expected_date", &read_date::expected_date)
        .field("expected_month", &read_date::expected_month)
        .field("expected_year", &read_date::expected_year)
        .handler("Check_For_Release", &read_date::Check_For_Release);
}

VARNOK_REGISTER(read_date_starter) {
    reg.inherit<read_date>().field("text_style", &read_date_starter::text_style);
}

}  // namespace game
