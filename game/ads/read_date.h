#pragma once
// The release gate: some ad requests wait for the first start on or after the
// release date (UTC), and once open the gate stays open ("dev_rel" = 1). It
// does not open for the excluded country unless the boot scene ignores it.
#include <string>

#include "engine/core/object.h"

namespace game {

// Today's UTC date as day, month, year: the "today_utc" setting (YYYY-MM-DD)
// when given, else the system clock.
struct UtcDate {
    int day = 1, month = 1, year = 1970;
};
UtcDate today_utc();

class read_date : public engine::Component {
public:
    int date = 0, month = 0, year = 0;
    int expected_date = 28, expected_month = 5, expected_year = 2016;
    static bool dev_release;
    // Set by the boot scene: the country no longer keeps the gate shut.
    static bool ignore_country;
    // The country for which the gate never opens by itself.
    static constexpr const char* excluded_country = "Pakistan";

    void awake() override { Check_For_Release(); }
    virtual void Check_For_Release();

protected:
    // Runs the check on `gate`.
    void check(bool& gate);
};

// The same check, on a flag of its own that nothing reads.
class read_date_starter : public read_date {
public:
    static bool dev_release;
    std::string text_style;  // nothing reads it

    void Check_For_Release() override { check(read_date_starter::dev_release); }
};

// Whether the player's stored country keeps gated requests back.
bool country_excluded();

}  // namespace game
