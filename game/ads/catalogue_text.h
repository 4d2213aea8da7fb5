#pragma once
// Readers of the cross-promotion server's answers: list files, native info
// files, store links and the geo-IP answer. Plain text in, pieces out; they
// take any bytes (the server is outside the game) and never fail.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::catalogue {

// Cuts `text` at every character of `separators` and drops the empty pieces;
// with `max_pieces`, stops once it has that many (the rest is never looked at:
// an answer of a megabyte costs no more than the pieces the game uses).
std::vector<std::string> split(std::string_view text, std::string_view separators,
                               std::size_t max_pieces = static_cast<std::size_t>(-1));

// The first `max_pieces` pieces of a list answer, looked for only in its first
// kMaxListBytes: the lists the game reads are a few short lines, and a megabyte
// of separators would otherwise be scanned on the game thread.
inline constexpr std::size_t kMaxListBytes = 64 * 1024;
std::vector<std::string> list_pieces(std::string_view answer, std::string_view separators, std::size_t max_pieces);

// The longest a name from the server may be, in bytes: a name is a short line.
inline constexpr std::size_t kMaxNameBytes = 80;
// `text` up to its first line break and at most `max_bytes` long, cut between
// whole UTF-8 characters.
std::string short_line(std::string_view text, std::size_t max_bytes = kMaxNameBytes);

// `text` without the spaces, tabs and line breaks at its ends.
std::string trim(std::string_view text);

// The country name of a geo-IP answer: the fifth piece after cutting at commas,
// colons and double quotes; none when the answer has fewer pieces.
std::optional<std::string> country_of(std::string_view answer);

// A native catalogue entry split at its hyphens: part 1 runs to the second
// hyphen (the first belongs to it), part 2 from there to the next hyphen
// after it; no second hyphen gives the whole entry and an empty part 2.
std::pair<std::string, std::string> native_parts(std::string_view entry);

// The package identifier of a store link: the second piece after cutting at
// "=" (empty pieces dropped); "" when there is none.
std::string package_of(std::string_view link);

}  // namespace game::catalogue
