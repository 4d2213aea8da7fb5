#pragma once
// Right-to-left display through GNU FriBidi: text in logical (typing) order
// becomes the string to draw left to right, Arabic letters joined into their
// presentation forms and runs reordered for display.
#include <string>
#include <string_view>

namespace engine {

// Each line ('\n' kept) shaped and reordered with FriBidi's defaults (Arabic
// joining and shaping on, paragraph direction from its first strong letter).
std::string shape_for_display(std::string_view logical_utf8);

// True when `utf8` holds Arabic letters still in logical form, that is text
// that needs shape_for_display before it is drawn. Text that holds any
// presentation form counts as shaped, so shaping never runs twice.
bool needs_shaping(std::string_view utf8);

// True when the first strong letter of `utf8` reads right to left.
bool starts_right_to_left(std::string_view utf8);

}  // namespace engine
