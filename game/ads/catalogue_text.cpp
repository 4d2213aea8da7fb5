/*
 * Cuts server answers into the pieces the ads code needs, working on plain text with no state kept
 * between calls. Most readers rest on split, which drops empty pieces, so positions count only the
 * pieces that hold text.
 */
#include "game/ads/catalogue_text.h"

#include <algorithm>

namespace game::catalogue {

std::vector<std::string> split(std::string_view text, std::string_view separators, std::size_t max_pieces) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Runs one step past the last character so that the end of the text closes the last piece as a
    // separator would: "a,,b" cut at commas gives "a" and "b".
    for (std::size_t i = 0; i <= text.size() && out.size() < max_pieces; ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            if (i > start) out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::vector<std::string> list_pieces(std::string_view answer, std::string_view separators, std::size_t max_pieces) {
    return split(answer.substr(0, std::min(answer.size(), kMaxListBytes)), separators, max_pieces);
}

std::string short_line(std::string_view text, std::size_t max_bytes) {
    std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    if (end > max_bytes) {
        end = max_bytes;
        // Back to the start of the character the cut would split.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    }
    return std::string(text.substr(0, end));
}

std::string trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t a = text.find_first_not_of(kSpace);
    if (a == std::string_view::npos) return {};
    std::size_t b = text.find_last_not_of(kSpace);
    return std::string(text.substr(a, b - a + 1));
}

std::optional<std::string> country_of(std::string_view answer) {
    auto pieces = split(answer, ",:\"");
    if (pieces.size() < 5) return std::nullopt;
    // For {"ip":"1","country":"Peru"} the pieces are {, ip, 1, country, Peru and }, so index 4 is
    // Peru. A space between a colon and a quote would count as a piece too.
    return pieces[4];
}

std::pair<std::string, std::string> native_parts(std::string_view entry) {
    std::size_t first = entry.find('-');
    std::size_t second = first == std::string_view::npos ? first : entry.find('-', first + 1);
    if (second == std::string_view::npos) return {std::string(entry), std::string()};
    std::string_view rest = entry.substr(second + 1);
    // Part 2 ends at the second hyphen that follows: its first one stays inside.
    std::size_t a = rest.find('-');
    std::size_t b = a == std::string_view::npos ? a : rest.find('-', a + 1);
    // "a-b-c-d-e" gives "a-b" and "c-d"; when b is npos, part 2 is all that remains.
    return {std::string(entry.substr(0, second)), std::string(rest.substr(0, b))};
}

std::string package_of(std::string_view link) {
    auto pieces = split(link, "=");
    return pieces.size() >= 2 ? pieces[1] : std::string();
}

}  // namespace game::catalogue
