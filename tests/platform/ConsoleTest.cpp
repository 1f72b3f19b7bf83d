/*
 * Checks EscapeControlChars against a table. C0 controls, DEL and C1 controls each become a
 * backslash, x and two uppercase hex digits, while NBSP, ü, €, backslashes and the empty string
 * pass through unchanged.
 */
#include "platform/Console.h"

#include <gtest/gtest.h>

using namespace kavo::platform;

TEST(Console, EscapesControlCharacters)
{
    struct Case { std::u16string in, out; } cases[] = {
        {u"plain /path/Unit1.pas", u"plain /path/Unit1.pas"},
        {u"\x1b[31mred", u"\\x1B[31mred"},
        {std::u16string(u"a\0b", 3), u"a\\x00b"},
        {u"tab\there\r\n", u"tab\\x09here\\x0D\\x0A"},
        {u"\x7f\u0080\u009b\u009f", u"\\x7F\\x80\\x9B\\x9F"},
        {u"\u00a0\u00fc\u20ac~", u"\u00a0\u00fc\u20ac~"},
        {u"back\\slash", u"back\\slash"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeControlChars(c.in), c.out);
}
