/*
 * Checks the text helpers from tables: integer parsing with sign and hex prefixes, trimming of
 * control codes, ASCII-only case functions, line splitting, Unicode letter and digit tests, and
 * UTF-8 conversion with replacement characters.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo::platform;

TEST(ParseInt, Table)
{
    // "$", "0x" and "X" start hex digits; a hex text fills 32 bits, so "$FFFFFFFF" reads as -1,
    // while decimal 2147483648 overflows to nullopt. Blanks, exponents and a lone sign are
    // refused.
    struct Case { const char* text; std::optional<int32_t> expected; } cases[] = {
        {"$10", 16}, {"0x1F", 31}, {"-5", -5}, {"+7", 7}, {"", std::nullopt}, {"1e3", std::nullopt},
        {"2147483648", std::nullopt}, {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
        {"$FFFFFFFF", -1}, {"$100000000", std::nullopt}, {"x", std::nullopt}, {"-", std::nullopt},
        {" 5", std::nullopt}, {"5 ", std::nullopt}, {"X1a", 26},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt(U(c.text)), c.expected) << c.text;
    // A false second argument refuses "$10", which the default accepts.
    EXPECT_EQ(ParseInt(u"$10", false), std::nullopt);
}

TEST(IsIntegerText, TooLargeIsStillAnInteger)
{
    // Only the shape counts here, so values beyond any integer type still pass, while a lone sign
    // or "$" does not.
    struct Case { const char* text; bool integer; } cases[] = {
        {"4294967296", true}, {"-99999999999999999999999", true}, {"$1FFFFFFFFFF", true}, {"12", true},
        {"", false}, {"-", false}, {"1e3", false}, {" 5", false}, {"$", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsIntegerText(U(c.text)), c.integer) << c.text;
    EXPECT_FALSE(IsIntegerText(u"$10", false));
}

TEST(Trim, ControlCodesUpToSpace)
{
    // Every code up to and including space is stripped, here tab, CR, LF and 0x01; U+00A0 lies
    // above space and stays.
    EXPECT_EQ(Trim(u"\t\r\n a b \x01"), u"a b");
    EXPECT_EQ(TrimLeft(u"  a "), u"a ");
    EXPECT_EQ(TrimRight(u"  a "), u"  a");
    EXPECT_EQ(Trim(u"\u00A0a"), u"\u00A0a");
}

TEST(Case, AsciiOnly)
{
    EXPECT_EQ(AsciiUpperCase(u"begin\u00fc"), u"BEGIN\u00fc");
    EXPECT_TRUE(SameText(u"Begin", u"bEGIN"));
    EXPECT_FALSE(SameText(u"\u00fc", u"\u00dc"));
    EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
    EXPECT_EQ(CompareText(u"abc", u"ABC"), 0);
}

TEST(SplitLines, Breaks)
{
    using V = std::vector<std::u16string>;
    // CR LF, lone CR and lone LF each end a line; a final break adds no empty line, but a blank
    // line before it stays.
    EXPECT_EQ(SplitLines(u"a\r\nb\rc\nd"), (V{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(SplitLines(u"a\n"), (V{u"a"}));
    EXPECT_EQ(SplitLines(u"a\n\n"), (V{u"a", u""}));
    EXPECT_EQ(SplitLines(u""), V{});
}

TEST(Unicode, LettersAndDigits)
{
    EXPECT_TRUE(IsUnicodeLetter(u'\u00dc'));
    EXPECT_TRUE(IsUnicodeLetter(u'\u4e2d'));
    EXPECT_FALSE(IsUnicodeLetter(u'_'));
    EXPECT_FALSE(IsUnicodeLetter(char16_t(0xD83D)));
    EXPECT_TRUE(IsUnicodeDigit(u'\u0663'));
    EXPECT_FALSE(IsUnicodeDigit(u'\u00b2'));
}

TEST(Utf8, RoundTripAndReplacement)
{
    std::u16string s = u"a\u00fc\u20ac\U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
    // An unpaired surrogate encodes as U+FFFD, and each byte of the overlong C0 80 decodes to one
    // U+FFFD.
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(FromUtf8("\xC0\x80"), u"\uFFFD\uFFFD");
}
