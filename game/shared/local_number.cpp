/*
 * Writes and reads whole numbers in each language's own digits and separators. number() picks a
 * row of kStyles by language number and builds the text digit by digit; percent() builds on it,
 * and digits() swaps digits alone. parse() goes the other way without being told the language, so
 * a separator added to kStyles must also be added to its list.
 */
#include "game/shared/local_number.h"

#include "game/shared/profile_keys.h"

namespace game::local {

namespace {

struct NumberStyle {
    // Strings rather than characters, because an Arabic digit takes two bytes in UTF-8.
    const char* const* digit;  // the ten digits, UTF-8
    const char* group;         // between groups of three
    int min_grouping;          // digits above the first group needed before any separator
};

constexpr const char* kWestern[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kArabicIndic[10] = {"\u0660", "\u0661", "\u0662", "\u0663", "\u0664",
                                          "\u0665", "\u0666", "\u0667", "\u0668", "\u0669"};

// By language number: Spanish, English, French, German, Portuguese, Arabic.
// Spanish leaves four-digit numbers ungrouped ("1000", "10.000").
constexpr NumberStyle kStyles[language_count] = {
    {kWestern, ".", 2}, {kWestern, ",", 1}, {kWestern, "\u202f", 1},
    {kWestern, ".", 1}, {kWestern, ".", 1}, {kArabicIndic, "\u066c", 1},
};

const NumberStyle& style(int language) {
    return language >= 0 && language < language_count ? kStyles[language] : kStyles[1];
}

}  // namespace

int language() { return profile::get(profile::language_selected, *profile::language_selected.first_run); }

std::string number(long long n, int language) {
    const NumberStyle& s = style(language);
    // Through unsigned, so the most negative value has a magnitude too.
    unsigned long long magnitude = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string plain = std::to_string(magnitude);
    const int count = static_cast<int>(plain.size());
    // With four digits, 4 - 3 = 1 meets the English minimum of 1 but not the Spanish 2; five
    // digits meet both.
    const bool grouped = count - 3 >= s.min_grouping;
    std::string out = n < 0 ? "-" : "";
    for (int i = 0; i < count; ++i) {
        // Counts from the right: in 12345 the separator comes before i = 2, where 5 - 2 = 3 digits
        // remain, giving "12,345".
        if (grouped && i > 0 && (count - i) % 3 == 0) out += s.group;
        out += s.digit[plain[static_cast<std::size_t>(i)] - '0'];
    }
    return out;
}

std::string number(long long n) { return number(n, language()); }

std::string percent(long long n, int language) {
    if (language == right_to_left_language) return "\u066a" + number(n, language);
    return number(n, language) + "%";
}

std::string percent(long long n) { return percent(n, language()); }

std::string digits(std::string_view text, int language) {
    const NumberStyle& s = style(language);
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough, since no byte of a multi-byte UTF-8 character falls in the
    // range '0' to '9'.
    for (char c : text) {
        if (c >= '0' && c <= '9') out += s.digit[c - '0'];
        else out += c;
    }
    return out;
}

bool parse(std::string_view text, int& out) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    long long value = 0;
    int run = 0;             // digits since the last separator
    bool separated = false;  // a separator was seen
    std::size_t i = 0;
    while (i < text.size()) {
        int digit = -1;
        std::size_t width = 1;
        // Plain char may be signed, and then a byte such as 0xD9 would be negative and never match
        // below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::string_view rest = text.substr(i);
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (rest.size() >= 2 && c == 0xD9 && static_cast<unsigned char>(rest[1]) >= 0xA0 &&
                   static_cast<unsigned char>(rest[1]) <= 0xA9) {
            digit = static_cast<unsigned char>(rest[1]) - 0xA0;  // U+0660..U+0669
            width = 2;
        } else {
            std::size_t sep = 0;
            for (std::string_view s : {",", ".", "\u202f", "\u00a0", "\u066c"})
                if (rest.substr(0, s.size()) == s) sep = s.size();
            // A separator closes a group: one to three digits before the first, three after.
            if (sep == 0 || run == 0 || run > 3 || (separated && run != 3)) return false;
            separated = true;
            run = 0;
            i += sep;
            continue;
        }
        value = value * 10 + digit;
        // Checked at every digit, so a long input cannot overflow the sum. The limit is one above
        // the largest int to let -2147483648 through; the positive value is refused after the sign
        // is applied.
        if (value > 2147483648LL) return false;
        ++run;
        i += width;
    }
    // Refuses an empty text, a lone '-', a trailing separator and a short last group: "1,234"
    // passes, but "12,34" ends with a run of 2.
    if (run == 0 || (separated && run != 3)) return false;
    if (negative) value = -value;
    if (value > 2147483647LL) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace game::local
