#pragma once
// Console output helpers.

#include <string>
#include <string_view>

namespace kavo::platform {

// For values that come from files (option values, paths, profile names):
// every C0 control (U+0000..U+001F), DEL (U+007F) and C1 control
// (U+0080..U+009F) becomes "\xNN" with two upper-case hex digits, so a file
// cannot send terminal escape sequences. Everything else is kept.
std::u16string EscapeControlChars(std::u16string_view value);

} // namespace kavo::platform
