#pragma once
// Reading and writing Delphi sources so that a file keeps its encoding and
// its byte-order mark.

#include "platform/Encoding.h"
#include "platform/Files.h"

#include <optional>
#include <string>
#include <string_view>

namespace kavo::formatter {

using TSourceEncoding = kavo::platform::TextEncoding;

// True when the bytes are well-formed UTF-8; text then holds the decoded text.
bool IsStrictUtf8(kavo::platform::ByteView bytes, std::u16string& text);

// Detects the encoding (mark first, then strict UTF-8, then the legacy code
// page) and decodes. Raises EEncodingError for a UTF-32 mark, an odd byte
// count after a UTF-16 mark, invalid UTF-8 after a UTF-8 mark, and a text
// holding U+0000 (a binary file, which formatting could only damage).
std::u16string DecodeSourceBytes(kavo::platform::ByteView bytes, TSourceEncoding& encoding, bool& hasBom);

// No encoding means UTF-8. Raises EEncodingError when a character cannot be
// written in the encoding, so nothing is silently replaced.
kavo::platform::Bytes EncodeSourceText(std::u16string_view text, std::optional<TSourceEncoding> encoding,
                                       bool withBom);

// With a stamp, the file is read to be written back: the stamp notes which
// file was read, and a file that an interrupted write left waiting raises
// EFileLeftUntouched (kavo::platform::ReadFileForUpdate).
std::u16string ReadSourceFile(std::u16string_view path, TSourceEncoding& encoding, bool& hasBom,
                              kavo::platform::TFileStamp* stamp = nullptr);

// Written atomically: a failed write leaves the old file whole. The options
// guard against replacing a file that changed since it was read, and against
// writing through a link (kavo::platform::WriteAllBytesAtomic).
void WriteSourceFile(std::u16string_view path, std::u16string_view text, TSourceEncoding encoding, bool withBom,
                     const kavo::platform::TWriteOptions& options = {});

} // namespace kavo::formatter
