#pragma once
// Numbers written at run time (prices, counts, coins, level and mission numbers,
// timers, percentages) in the way the selected language writes them: its digits
// and its thousands grouping. Every text the game composes from a number goes
// through here, so a language change reaches menus and levels alike.
#include <string>
#include <string_view>

namespace game::local {

// Language numbers are positions in the language manager's file list.
inline constexpr int right_to_left_language = 5;  // Arabic
inline constexpr int language_count = 6;

// The selected language ("language_selected"; the first-run choice when absent).
int language();

// `n` in `language`'s digits and grouping: 1234567 is "1,234,567" in English,
// "1.234.567" in German, "1 234 567" (narrow no-break spaces) in French and
// "١٬٢٣٤٬٥٦٧" in Arabic. A language number the game does not know writes as English.
std::string number(long long n, int language);
std::string number(long long n);

// A whole percentage as drawn: "45%"; in Arabic the percent sign stands to the
// left of the digits, where a right-to-left reader meets it last.
std::string percent(long long n, int language);
std::string percent(long long n);

// `text` with its ASCII digits in `language`'s digits (no grouping): for texts
// that already hold numbers, such as translations with a count in them.
std::string digits(std::string_view text, int language);

// Reads a whole number as number() writes it in any language (its digits, its
// group separators between groups of three, a leading '-'), so a price read back
// from a caption does not depend on the language it was drawn in. False, with
// `out` unchanged, for anything else or a value outside int.
bool parse(std::string_view text, int& out);

}  // namespace game::local
