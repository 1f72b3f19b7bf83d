/*
 * Wraps the platform's file and encoding routines for formatter sources and adds two refusals of
 * its own: decoded text that holds a NUL, and text whose encoding would lose characters. Both
 * refusals raise EEncodingError. Reads go through DecodeSourceBytes and writes through
 * EncodeSourceText, so both checks apply to every file read or written here.
 */
#include "cli/SourceFile.h"

#include "platform/Errors.h"
#include "platform/Files.h"

namespace kavo::formatter {

using namespace kavo::platform;

bool IsStrictUtf8(ByteView bytes, std::u16string& text)
{
    text.clear();
    auto decoded = DecodeUtf8Strict(bytes);
    if (!decoded) return false;
    text = std::move(*decoded);
    return true;
}

std::u16string DecodeSourceBytes(ByteView bytes, TSourceEncoding& encoding, bool& hasBom)
{
    DecodedText d = DecodeText(bytes);
    // The NUL check runs after decoding, so it catches a NUL in any detected encoding; when it
    // throws, encoding and hasBom are left unassigned.
    if (d.Text.find(char16_t(0)) != std::u16string::npos)
        throw EEncodingError(u"the file holds a NUL character (not a text file)");
    encoding = d.Encoding;
    hasBom = d.HasBom;
    return std::move(d.Text);
}

Bytes EncodeSourceText(std::u16string_view text, std::optional<TSourceEncoding> encoding, bool withBom)
{
    bool lossy = false;
    // An empty optional falls back to UTF-8, and the lossy flag is checked only once the whole
    // text has been encoded.
    Bytes bytes = EncodeText(text, encoding.value_or(TSourceEncoding::Utf8), withBom, &lossy);
    if (lossy) throw EEncodingError(u"the text holds characters that its encoding cannot represent");
    return bytes;
}

std::u16string ReadSourceFile(std::u16string_view path, TSourceEncoding& encoding, bool& hasBom, TFileStamp* stamp)
{
    // Without a stamp, a plain read is used; with one, the read-for-update routine fills the
    // stamp.
    Bytes bytes = stamp ? ReadFileForUpdate(path, *stamp) : ReadAllBytes(path);
    return DecodeSourceBytes(bytes, encoding, hasBom);
}

void WriteSourceFile(std::u16string_view path, std::u16string_view text, TSourceEncoding encoding, bool withBom,
                     const TWriteOptions& options)
{
    WriteAllBytesAtomic(path, EncodeSourceText(text, encoding, withBom), options);
}

} // namespace kavo::formatter
