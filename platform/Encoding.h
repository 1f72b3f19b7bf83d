#pragma once
// Byte <-> text codecs for file contents: strict UTF-8, UTF-16 LE/BE,
// Windows-1252 (the legacy code page on every platform), byte-order marks,
// and the one decoder that picks the encoding of a text file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// --- UTF-8 ---------------------------------------------------------------

// What a UTF-8 decoder does with a byte that begins no well-formed
// sequence (stray continuation byte, overlong form, surrogate, truncation,
// lead byte above F4, code point above 10FFFF).
enum class Utf8Fallback {
    Fail,       // the whole decode fails
    Replace,    // the byte becomes U+FFFD
    EscapeByte, // the byte b becomes U+DC00 + b (U+DC80..U+DCFF)
};
// nullopt only with Utf8Fallback::Fail. A BOM is not treated specially.
std::optional<std::u16string> DecodeUtf8(std::string_view s, Utf8Fallback fallback);
// Appends cp (at most 10FFFF, not a surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// Reads the code point at s[i] and advances i: a surrogate pair gives its
// supplementary code point, an unpaired surrogate comes back as itself.
char32_t NextUtf16CodePoint(std::u16string_view s, std::size_t& i);
// Appends cp (at most 10FFFF) as one or two UTF-16 code units.
void AppendUtf16(std::u16string& out, char32_t cp);

// Strict decoding: nullopt unless every byte belongs to a well-formed
// sequence. An empty input is valid. A BOM is not treated specially.
std::optional<std::u16string> DecodeUtf8Strict(ByteView bytes);
// An unpaired surrogate is encoded as U+FFFD (EF BF BD), which UTF-8 can
// carry; *lossy is then set to true (it is left alone otherwise).
Bytes EncodeUtf8(std::u16string_view text, bool* lossy = nullptr);

// --- UTF-16 --------------------------------------------------------------

enum class ByteOrder { LittleEndian, BigEndian };

// Code units are taken as they are (unpaired surrogates included); nullopt
// when the byte count is odd.
std::optional<std::u16string> DecodeUtf16(ByteView bytes, ByteOrder order);
Bytes EncodeUtf16(std::u16string_view text, ByteOrder order);

// --- Windows-1252 --------------------------------------------------------

// Every byte decodes; the five unassigned bytes 81, 8D, 8F, 90, 9D become
// U+0081, U+008D, U+008F, U+0090, U+009D, so all 256 bytes round-trip.
std::u16string DecodeWindows1252(ByteView bytes);
// A character without a byte (a surrogate pair counts as one character, as
// does an unpaired surrogate) becomes '?'; *lossy is then set to true
// (it is left alone otherwise).
Bytes EncodeWindows1252(std::u16string_view text, bool* lossy = nullptr);

// --- Byte-order marks and text files -------------------------------------

enum class Bom { None, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// Looks at the start of the bytes; the UTF-32 LE mark FF FE 00 00 wins over
// the UTF-16 LE mark it begins with.
Bom DetectBom(ByteView bytes);
std::size_t BomLength(Bom bom);

// The encodings a text file is read and written in. Ansi is Windows-1252.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Ansi };

struct DecodedText {
    std::u16string Text;
    TextEncoding Encoding = TextEncoding::Utf8;
    bool HasBom = false;
};

// Decodes a text file's bytes: a UTF-8, UTF-16 LE or UTF-16 BE mark selects
// the encoding and is dropped; without a mark strict UTF-8 is tried first,
// then Windows-1252 (which always succeeds). Raises EEncodingError for a
// UTF-32 mark, an odd byte count after a UTF-16 mark and invalid UTF-8 after
// a UTF-8 mark. Serves source files and configuration files alike.
DecodedText DecodeText(ByteView bytes);

// Encodes text in the given encoding, preceded by that encoding's mark when
// withBom is set (Ansi has none). *lossy is set to true when a character
// had to be replaced (see EncodeUtf8 and EncodeWindows1252).
Bytes EncodeText(std::u16string_view text, TextEncoding encoding, bool withBom, bool* lossy = nullptr);

} // namespace kavo::platform
