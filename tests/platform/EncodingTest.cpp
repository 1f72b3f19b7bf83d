/*
 * Tests the text codecs: strict UTF-8 decoding, UTF-8 and UTF-16 encoding, Windows-1252 in both
 * directions, mark detection, and DecodeText with EncodeText. DecodeText chooses an encoding from
 * the bytes, and EncodeText must write those same bytes back. One test compares the Windows-1252
 * table with ICU's converter and skips itself when ICU cannot open one.
 */
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <cstdio>

using namespace kavo::platform;

namespace {

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Renders bytes for failure messages as two uppercase hex digits and a space each; buf fits the
// two digits, the space and the terminator.
std::string Hex(ByteView b)
{
    std::string r;
    char buf[4];
    for (auto c : b) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        r += buf;
    }
    return r;
}

} // namespace

// A strict decoder must refuse the whole input: even ok\xE9text, with valid ASCII before the bad
// byte, yields no value rather than partial text.
TEST(Utf8Strict, RejectsIllFormedSequences)
{
    const char* cases[] = {
        "\x80",             // stray continuation
        "a\xBF",            // stray continuation after ASCII
        "\xC0\x80",         // overlong NUL
        "\xC1\xBF",         // overlong two-byte
        "\xE0\x80\x80",     // overlong three-byte
        "\xE0\x9F\xBF",     // overlong U+07FF
        "\xF0\x80\x80\x80", // overlong four-byte
        "\xF0\x8F\xBF\xBF", // overlong U+FFFF
        "\xED\xA0\x80",     // surrogate U+D800
        "\xED\xBF\xBF",     // surrogate U+DFFF
        "\xED\xA0\xBD\xED\xB8\x80", // surrogate pair spelled in UTF-8 (CESU)
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", // lead byte above F4
        "\xF8\x88\x80\x80\x80",
        "\xFE",
        "\xFF",
        "\xC3",             // truncated at end
        "ab\xE2\x82",       // truncated three-byte
        "\xF0\x9F\x98",     // truncated four-byte
        "\xC3\x41",         // continuation missing
        "\xE2\x28\xA1",
        "ok\xE9text",       // Latin-1 byte inside ASCII
    };
    for (const char* c : cases)
        EXPECT_FALSE(DecodeUtf8Strict(AsBytes(c)).has_value()) << Hex(AsBytes(c));
}

// Covers the first and last code point of each UTF-8 length and both sides of the surrogate gap.
// The explicit length 3 keeps an embedded NUL as data, and the U+FEFF case is decoded as an
// ordinary character rather than dropped.
TEST(Utf8Strict, AcceptsWellFormedBoundaries)
{
    struct Case { std::string_view bytes; std::u16string text; } cases[] = {
        {"", u""},
        {std::string_view("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\x7F", u"\x7F"},
        {"\xC2\x80", u"\u0080"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xDF\xBF", u"\u07FF"},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xED\x9F\xBF", u"\uD7FF"},
        {"\xEE\x80\x80", u"\uE000"},
        {"\xEF\xBB\xBF", u"\uFEFF"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        auto text = DecodeUtf8Strict(AsBytes(c.bytes));
        ASSERT_TRUE(text.has_value()) << Hex(AsBytes(c.bytes));
        EXPECT_EQ(*text, c.text) << Hex(AsBytes(c.bytes));
        // EncodeUtf8 of the expected text must rebuild exactly the input bytes, so decoding and
        // encoding agree at every boundary.
        EXPECT_EQ(EncodeUtf8(c.text), B(c.bytes));
    }
}

// Instead of failing, EncodeUtf8 writes U+FFFD for each unpaired surrogate and reports the loss; a
// valid pair such as U+1F600 leaves lossy false.
TEST(Utf8Encode, UnpairedSurrogatesBecomeReplacementAndAreReported)
{
    struct Case { std::u16string text; std::string_view bytes; bool lossy; } cases[] = {
        {u"ab", "ab", false},
        {u"\U0001F600", "\xF0\x9F\x98\x80", false},
        {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD", true},
        {u"x" + std::u16string(1, char16_t(0xDC00)) + u"y", "x\xEF\xBF\xBDy", true},
        // high surrogate followed by a non-surrogate, then a low one alone
        {std::u16string{char16_t(0xD83D), u'a', char16_t(0xDE00)}, "\xEF\xBF\xBD" "a\xEF\xBF\xBD", true},
    };
    for (const auto& c : cases) {
        bool lossy = false;
        EXPECT_EQ(EncodeUtf8(c.text, &lossy), B(c.bytes));
        EXPECT_EQ(lossy, c.lossy);
    }
}

TEST(Utf16, BothByteOrders)
{
    const std::u16string text = u"A\u00E9\U0001F600";
    const Bytes le = {0x41, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
    const Bytes be = {0x00, 0x41, 0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00};
    EXPECT_EQ(EncodeUtf16(text, ByteOrder::LittleEndian), le);
    EXPECT_EQ(EncodeUtf16(text, ByteOrder::BigEndian), be);
    EXPECT_EQ(DecodeUtf16(le, ByteOrder::LittleEndian), text);
    EXPECT_EQ(DecodeUtf16(be, ByteOrder::BigEndian), text);
    // Three bytes do not form whole 16-bit units, so DecodeUtf16 returns an empty optional rather
    // than dropping the last byte.
    EXPECT_FALSE(DecodeUtf16(Bytes{0x41, 0x00, 0x42}, ByteOrder::LittleEndian).has_value());
    // Unpaired surrogates pass through unchanged.
    const std::u16string lone(1, char16_t(0xDC01));
    EXPECT_EQ(DecodeUtf16(EncodeUtf16(lone, ByteOrder::BigEndian), ByteOrder::BigEndian), lone);
}

// Every byte decodes to exactly one code unit and encodes back to itself with no loss, which
// requires that no byte is left without a character.
TEST(Windows1252, AllBytesRoundTrip)
{
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = std::uint8_t(i);
    const std::u16string text = DecodeWindows1252(all);
    ASSERT_EQ(text.size(), 256u);
    bool lossy = false;
    EXPECT_EQ(EncodeWindows1252(text, &lossy), all);
    EXPECT_FALSE(lossy);
    // The five bytes with no Windows-1252 character decode to the code unit of the same number,
    // U+0081 for 0x81, so they survive the round trip.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[b], char16_t(b)) << b;
    EXPECT_EQ(text[0x80], u'\u20AC');
    EXPECT_EQ(text[0x9F], u'\u0178');
    EXPECT_EQ(text[0xE9], u'\u00E9');
}

// Checks every other byte, one at a time, against ICU's windows-1252 converter; each byte must
// give exactly one UTF-16 unit.
TEST(Windows1252, AssignedBytesAgreeWithIcu)
{
    UErrorCode err = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("windows-1252", &err);
    // GTEST_SKIP returns from the test at once, so cnv is not used after a failed open.
    if (U_FAILURE(err)) GTEST_SKIP() << "ICU has no windows-1252 converter";
    for (int i = 0; i < 256; ++i) {
        if (i == 0x81 || i == 0x8D || i == 0x8F || i == 0x90 || i == 0x9D) continue;
        const char in = char(i);
        UChar out[4];
        // ICU calls do nothing when handed an error code that already shows failure, so err is
        // cleared before each conversion.
        err = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(cnv, out, 4, &in, 1, &err);
        ASSERT_TRUE(U_SUCCESS(err) && n == 1) << i;
        const Bytes one = {std::uint8_t(i)};
        EXPECT_EQ(DecodeWindows1252(one)[0], char16_t(out[0])) << i;
    }
    ucnv_close(cnv);
}

// Each character with no Windows-1252 byte becomes one '?' and sets lossy. U+0080 is refused even
// though U+0081 round-trips above, because byte 0x80 already stands for €.
TEST(Windows1252, UnrepresentableBecomesQuestionMark)
{
    struct Case { std::u16string text; Bytes bytes; bool lossy; } cases[] = {
        {u"caf\u00E9 \u20AC", {'c', 'a', 'f', 0xE9, ' ', 0x80}, false},
        {u"\u0100", {'?'}, true},
        {u"\u0080", {'?'}, true},  // C1 control with an assigned byte elsewhere
        {u"a\U0001F600b", {'a', '?', 'b'}, true},  // a pair is one character
        {std::u16string(1, char16_t(0xD800)), {'?'}, true},
    };
    for (const auto& c : cases) {
        bool lossy = false;
        EXPECT_EQ(EncodeWindows1252(c.text, &lossy), c.bytes);
        EXPECT_EQ(lossy, c.lossy);
    }
}

// DetectBom needs the whole mark at offset 0, so partial marks and a mark after 'a' give None. FF
// FE followed by two zeros reads as UTF-32 LE, so the longer mark must be tested first; FF FE
// followed by a single zero stays UTF-16 LE.
TEST(Bom, Detection)
{
    struct Case { Bytes bytes; Bom bom; std::size_t len; } cases[] = {
        {{}, Bom::None, 0},
        {{0xEF, 0xBB}, Bom::None, 0},
        {{0xEF, 0xBB, 0xBF}, Bom::Utf8, 3},
        {{0xEF, 0xBB, 0xBF, 'a'}, Bom::Utf8, 3},
        {{0xFF, 0xFE}, Bom::Utf16LE, 2},
        {{0xFF, 0xFE, 'a', 0x00}, Bom::Utf16LE, 2},
        {{0xFF, 0xFE, 0x00}, Bom::Utf16LE, 2},
        {{0xFE, 0xFF, 0x00, 'a'}, Bom::Utf16BE, 2},
        {{0xFF, 0xFE, 0x00, 0x00}, Bom::Utf32LE, 4},
        {{0x00, 0x00, 0xFE, 0xFF}, Bom::Utf32BE, 4},
        {{0x00, 0x00, 0xFE}, Bom::None, 0},
        {{'a', 0xEF, 0xBB, 0xBF}, Bom::None, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectBom(c.bytes), c.bom) << Hex(c.bytes);
        EXPECT_EQ(BomLength(DetectBom(c.bytes)), c.len) << Hex(c.bytes);
    }
}

// With a mark, DecodeText trusts it, drops it from Text and sets HasBom. Without one, valid UTF-8
// (empty input included) counts as UTF-8, and anything else is Ansi, decoded as DecodeWindows1252
// does.
TEST(DecodeText, PicksEncoding)
{
    struct Case { std::string_view bytes; std::u16string text; TextEncoding enc; bool bom; } cases[] = {
        {"", u"", TextEncoding::Utf8, false},
        {"unit a;", u"unit a;", TextEncoding::Utf8, false},
        {"\xC3\xA9", u"\u00E9", TextEncoding::Utf8, false},
        {"\xEF\xBB\xBF" "a\xC3\xA9", u"a\u00E9", TextEncoding::Utf8, true},
        {"\xEF\xBB\xBF", u"", TextEncoding::Utf8, true},
        {"\xE9", u"\u00E9", TextEncoding::Ansi, false},
        {"\x80 \x81", u"\u20AC \u0081", TextEncoding::Ansi, false},
        {std::string_view("\xFF\xFE" "a\0\xE9\0", 6), u"a\u00E9", TextEncoding::Utf16LE, true},
        {std::string_view("\xFE\xFF\0a\0\xE9", 6), u"a\u00E9", TextEncoding::Utf16BE, true},
        {"\xFF\xFE", u"", TextEncoding::Utf16LE, true},
    };
    for (const auto& c : cases) {
        const DecodedText d = DecodeText(AsBytes(c.bytes));
        EXPECT_EQ(d.Text, c.text) << Hex(AsBytes(c.bytes));
        EXPECT_EQ(d.Encoding, c.enc) << Hex(AsBytes(c.bytes));
        EXPECT_EQ(d.HasBom, c.bom) << Hex(AsBytes(c.bytes));
        // Writing back in the same encoding gives the same bytes.
        EXPECT_EQ(EncodeText(d.Text, d.Encoding, d.HasBom), B(c.bytes)) << Hex(AsBytes(c.bytes));
    }
}

// When the bytes after a mark break that mark's encoding, DecodeText throws EEncodingError with a
// message instead of falling back to Ansi; both UTF-32 marks are refused, the LE one even with
// nothing after it.
TEST(DecodeText, RefusesBrokenMarkedText)
{
    const std::string_view cases[] = {
        std::string_view("\xFF\xFE\0\0a\0\0\0", 8),  // UTF-32 LE
        std::string_view("\0\0\xFE\xFF\0\0\0a", 8),  // UTF-32 BE
        std::string_view("\xFF\xFE\0\0", 4),          // UTF-32 LE mark alone
        "\xFF\xFE" "a",                               // odd byte count after UTF-16 LE mark
        std::string_view("\xFE\xFF\0a\0", 5),         // odd byte count after UTF-16 BE mark
        "\xEF\xBB\xBF\xE9",                           // invalid UTF-8 after UTF-8 mark
        "\xEF\xBB\xBF\xC0\x80",
    };
    for (auto c : cases) {
        try {
            DecodeText(AsBytes(c));
            ADD_FAILURE() << "no error for " << Hex(AsBytes(c));
        } catch (const EEncodingError& e) {
            EXPECT_STREQ(e.ClassName(), "EEncodingError");
            EXPECT_FALSE(e.Message().empty());
        }
    }
}

// EncodeText writes the UTF-8 and UTF-16 marks even for empty text but none for Ansi; lossy is set
// only when Ansi writes '?' for U+0100.
TEST(EncodeText, MarksAndLoss)
{
    EXPECT_EQ(EncodeText(u"", TextEncoding::Utf8, true), (Bytes{0xEF, 0xBB, 0xBF}));
    EXPECT_EQ(EncodeText(u"", TextEncoding::Utf16BE, true), (Bytes{0xFE, 0xFF}));
    EXPECT_EQ(EncodeText(u"a", TextEncoding::Ansi, true), (Bytes{'a'}));
    bool lossy = false;
    EXPECT_EQ(EncodeText(u"\u0100", TextEncoding::Ansi, false, &lossy), (Bytes{'?'}));
    EXPECT_TRUE(lossy);
    lossy = false;
    EXPECT_EQ(EncodeText(u"\u0100", TextEncoding::Utf16LE, false, &lossy), (Bytes{0x00, 0x01}));
    EXPECT_FALSE(lossy);
}
