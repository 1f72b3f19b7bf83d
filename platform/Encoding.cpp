/*
 * Converts between file bytes and UTF-16 text. Internal helpers check one UTF-8 sequence at a time
 * and map Windows-1252 bytes 80..9F through a 32-entry table. The public codecs build on these and
 * on NextUtf16CodePoint and AppendUtf16 for surrogate pairs. DecodeText chains DetectBom,
 * BomLength and the codecs to choose an encoding, and EncodeText is its reverse, writing the mark
 * when asked. The low-level decoders report failure as nullopt; only DecodeText raises
 * EEncodingError.
 */
#include "platform/Encoding.h"

#include "platform/Errors.h"
#include "platform/Text.h"

namespace kavo::platform {

namespace {

// The bounds check makes a sequence cut short by the end of the input fail instead of reading past
// it.
bool IsContinuation(std::string_view s, std::size_t k) { return k < s.size() && (std::uint8_t(s[k]) & 0xC0) == 0x80; }

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Bytes 80..9F of Windows-1252; the unassigned ones map to the C1 control
// with the same number so that every byte round-trips.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<std::uint8_t> Cp1252Byte(char16_t c)
{
    // ASCII and A0..FF are the same numbers in both sets; only 80..9F needs the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return std::uint8_t(c);
    // An unassigned byte's C1 control sits in the table at its own position (U+0081 at index 1),
    // so it maps back to 0x81.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return std::uint8_t(0x80 + i);
    return std::nullopt;
}

// Decodes the well-formed sequence at s[i], advancing i; false (i unchanged)
// for an ill-formed one.
bool NextUtf8CodePoint(std::string_view s, std::size_t& i, char32_t& cp)
{
    if (i >= s.size()) return false;
    const std::uint8_t b = std::uint8_t(s[i]);
    // `at` is only called once IsContinuation has checked that index, so it never reads out of
    // range.
    auto at = [&](std::size_t k) { return char32_t(std::uint8_t(s[i + k]) & 0x3F); };
    char32_t c;
    std::size_t n;
    if (b < 0x80) {
        c = b;
        n = 1;
    } else if (b >= 0xC2 && b <= 0xDF && IsContinuation(s, i + 1)) {
        c = (char32_t(b & 0x1F) << 6) | at(1);
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF && IsContinuation(s, i + 1) && IsContinuation(s, i + 2)) {
        c = (char32_t(b & 0x0F) << 12) | (at(1) << 6) | at(2);
        n = 3;
        // Rejects overlong three-byte forms and encoded surrogates: ED A0 80 gives 0xD800 and
        // fails.
        if (c < 0x800 || IsSurrogate(c)) return false;
    } else if (b >= 0xF0 && b <= 0xF4 && IsContinuation(s, i + 1) && IsContinuation(s, i + 2) &&
               IsContinuation(s, i + 3)) {
        c = (char32_t(b & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        n = 4;
        // F0 8x.. is overlong, and F4 90 80 80 gives 0x110000, beyond Unicode.
        if (c < 0x10000 || c > 0x10FFFF) return false;
    } else {
        return false;
    }
    cp = c;
    i += n;
    return true;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        // Four bytes cover up to 0x1FFFFF; callers keep cp at or below 0x10FFFF.
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

char32_t NextUtf16CodePoint(std::u16string_view s, std::size_t& i)
{
    const char16_t c = s[i++];
    // Only a high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = 0x1F600. Otherwise i moves past one unit and the surrogate comes back alone.
    if (c >= 0xD800 && c <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i++]) - 0xDC00);
    return c;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        // 0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10 = 0x3D gives D83D and 0xF600 & 0x3FF = 0x200
        // gives DE00.
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
        out += char16_t(cp);
    }
}

std::optional<std::u16string> DecodeUtf8(std::string_view s, Utf8Fallback fallback)
{
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        if (NextUtf8CodePoint(s, i, cp)) {
            AppendUtf16(out, cp);
            continue;
        }
        switch (fallback) {
        case Utf8Fallback::Fail: return std::nullopt;
        case Utf8Fallback::Replace: out += u'\uFFFD'; break;
        // The bad byte 0xFF becomes U+DCFF, a lone low surrogate that ToNativePath turns back into
        // the byte.
        case Utf8Fallback::EscapeByte: out += char16_t(0xDC00 + std::uint8_t(s[i])); break;
        }
        // Only the one offending byte is skipped, so decoding picks up again at the next byte.
        ++i;
    }
    return out;
}

std::optional<std::u16string> DecodeUtf8Strict(ByteView bytes)
{
    return DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), Utf8Fallback::Fail);
}

Bytes EncodeUtf8(std::u16string_view text, bool* lossy)
{
    if (lossy) {
        // A pair combines into one supplementary code point, so only unpaired surrogates set
        // *lossy.
        for (std::size_t i = 0; i < text.size();)
            if (IsSurrogate(NextUtf16CodePoint(text, i))) *lossy = true;
    }
    const std::string s = ToUtf8(text);
    return Bytes(s.begin(), s.end());
}

std::optional<std::u16string> DecodeUtf16(ByteView bytes, ByteOrder order)
{
    // An odd count would leave half a code unit, so the whole decode is refused.
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string out(bytes.size() / 2, u'\0');
    // `hi` is the offset of the high byte in each pair: big-endian bytes 00 41 and little-endian
    // 41 00 both give 'A'.
    const int hi = order == ByteOrder::BigEndian ? 0 : 1;
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = char16_t((bytes[2 * k + hi] << 8) | bytes[2 * k + 1 - hi]);
    return out;
}

Bytes EncodeUtf16(std::u16string_view text, ByteOrder order)
{
    Bytes out(text.size() * 2);
    const int hi = order == ByteOrder::BigEndian ? 0 : 1;
    for (std::size_t k = 0; k < text.size(); ++k) {
        out[2 * k + hi] = std::uint8_t(text[k] >> 8);
        out[2 * k + 1 - hi] = std::uint8_t(text[k] & 0xFF);
    }
    return out;
}

std::u16string DecodeWindows1252(ByteView bytes)
{
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const std::uint8_t b = bytes[k];
        // Only 80..9F differ from Latin-1; every other byte is its own code point.
        out[k] = (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

Bytes EncodeWindows1252(std::u16string_view text, bool* lossy)
{
    Bytes out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        const char32_t cp = NextUtf16CodePoint(text, k);
        // A supplementary code point has no Windows-1252 byte, so it falls to the '?' branch.
        const auto b = cp <= 0xFFFF ? Cp1252Byte(char16_t(cp)) : std::nullopt;
        if (b) {
            out.push_back(*b);
        } else {
            out.push_back('?');
            if (lossy) *lossy = true;
        }
    }
    return out;
}

Bom DetectBom(ByteView b)
{
    const std::size_t n = b.size();
    // The UTF-32 LE mark is tested before the UTF-16 LE one because FF FE 00 00 also begins with
    // FF FE.
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00) return Bom::Utf32LE;
    if (n >= 4 && b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) return Bom::Utf32BE;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return Bom::Utf8;
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return Bom::Utf16LE;
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) return Bom::Utf16BE;
    return Bom::None;
}

std::size_t BomLength(Bom bom)
{
    switch (bom) {
    case Bom::None: return 0;
    case Bom::Utf8: return 3;
    case Bom::Utf16LE:
    case Bom::Utf16BE: return 2;
    case Bom::Utf32LE:
    case Bom::Utf32BE: return 4;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

DecodedText DecodeText(ByteView bytes)
{
    const Bom bom = DetectBom(bytes);
    // With no mark BomLength is 0, so the body is the whole input.
    const ByteView body = bytes.subspan(BomLength(bom));
    DecodedText r;
    r.HasBom = bom != Bom::None;
    switch (bom) {
    case Bom::Utf32LE:
    case Bom::Utf32BE:
        throw EEncodingError(u"UTF-32 text is not supported (UTF-32 byte-order mark)");
    case Bom::Utf16LE:
    case Bom::Utf16BE: {
        r.Encoding = bom == Bom::Utf16LE ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
        auto text = DecodeUtf16(body, bom == Bom::Utf16LE ? ByteOrder::LittleEndian : ByteOrder::BigEndian);
        if (!text) throw EEncodingError(u"Odd number of bytes after a UTF-16 byte-order mark");
        r.Text = std::move(*text);
        return r;
    }
    case Bom::Utf8: {
        r.Encoding = TextEncoding::Utf8;
        auto text = DecodeUtf8Strict(body);
        if (!text) throw EEncodingError(u"Invalid UTF-8 after a UTF-8 byte-order mark");
        r.Text = std::move(*text);
        return r;
    }
    case Bom::None:
        break;
    }
    // Without a mark, pure ASCII is valid UTF-8 and is reported as Utf8; anything that fails
    // strict decoding is read as Windows-1252, which never fails.
    if (auto text = DecodeUtf8Strict(body)) {
        r.Encoding = TextEncoding::Utf8;
        r.Text = std::move(*text);
    } else {
        r.Encoding = TextEncoding::Ansi;
        r.Text = DecodeWindows1252(body);
    }
    return r;
}

Bytes EncodeText(std::u16string_view text, TextEncoding encoding, bool withBom, bool* lossy)
{
    Bytes out;
    auto append = [&](const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); };
    switch (encoding) {
    case TextEncoding::Utf8:
        // The mark is assigned first so that the encoded text is appended after it.
        if (withBom) out = {0xEF, 0xBB, 0xBF};
        append(EncodeUtf8(text, lossy));
        break;
    case TextEncoding::Utf16LE:
        if (withBom) out = {0xFF, 0xFE};
        append(EncodeUtf16(text, ByteOrder::LittleEndian));
        break;
    case TextEncoding::Utf16BE:
        if (withBom) out = {0xFE, 0xFF};
        append(EncodeUtf16(text, ByteOrder::BigEndian));
        break;
    case TextEncoding::Ansi:
        // Ansi has no mark, so withBom is ignored here.
        out = EncodeWindows1252(text, lossy);
        break;
    }
    return out;
}

} // namespace kavo::platform
