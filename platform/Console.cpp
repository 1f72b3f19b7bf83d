/*
 * Copies a UTF-16 value unit by unit, turning C0, DEL and C1 controls into "\xNN" escapes.
 */
#include "platform/Console.h"

namespace kavo::platform {

std::u16string EscapeControlChars(std::u16string_view value)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(value.size());
    for (char16_t c : value) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out += u"\\x";
            // Escaped units are all below 0xA0, so two hex digits suffice: U+001B becomes "\x1B".
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace kavo::platform
