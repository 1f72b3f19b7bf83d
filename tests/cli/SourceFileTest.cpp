/*
 * Tests how source files are read and written through ReadSourceFile, WriteSourceFile,
 * DecodeSourceBytes and IsStrictUtf8. Each encoding and byte order mark must survive a read
 * followed by a write, byte for byte. Malformed or binary input must raise EEncodingError, and a
 * write that cannot encode a character must leave the file as it was. The fixture gives each test
 * its own scratch directory and turns paths into the UTF-16 form the library calls take.
 */
#include "cli/SourceFile.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kavo::formatter;
using namespace kavo::platform;

namespace {

class SourceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory name joins the process id and the running test's name, so tests in this
        // fixture and test processes running side by side do not share a directory; remove_all
        // first clears whatever an earlier interrupted run left there.
        dir_ = std::filesystem::temp_directory_path() /
               ("kavo-srcfile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Binary mode writes the bytes exactly as given, with no newline translation. It returns the
    // path as UTF-16 because that is the form ReadSourceFile and WriteSourceFile take.
    std::u16string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return FromUtf8((dir_ / name).string());
    }
    // Reads the whole file in binary, so the bytes can be compared with the case's input exactly.
    std::string Read(const std::u16string& path)
    {
        std::ifstream in(ToUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir_;
};

} // namespace

// Each case is decoded, checked for text, encoding and mark, then written back with the encoding
// and mark it reported, and must give the original bytes. An empty file reads as UTF-8 without a
// mark, so it is written back empty.
TEST_F(SourceFileTest, RoundTripKeepsEncodingAndMark)
{
    // In the ansi-high case, bytes 0x80 and 0x9F become U+20AC and U+0178, while 0x81 keeps its
    // own value as U+0081. The write must map each of them back to the same byte.
    struct Case {
        const char* name;
        std::string bytes;
        TSourceEncoding encoding;
        bool bom;
        std::u16string text;
    } cases[] = {
        {"utf8bom", "\xEF\xBB\xBF" "a\xC3\xBC", TSourceEncoding::Utf8, true, u"a\u00fc"},
        {"utf8", "a\xC3\xBC", TSourceEncoding::Utf8, false, u"a\u00fc"},
        {"ansi", "\xE9", TSourceEncoding::Ansi, false, u"\u00e9"},
        {"ansi-high", "x\x80\x81\x9F", TSourceEncoding::Ansi, false, u"x\u20ac\u0081\u0178"},
        {"empty", "", TSourceEncoding::Utf8, false, u""},
        {"utf16le", std::string("\xFF\xFE" "a\0b\0", 6), TSourceEncoding::Utf16LE, true, u"ab"},
        {"utf16be", std::string("\xFE\xFF\0a\0b", 6), TSourceEncoding::Utf16BE, true, u"ab"},
    };
    for (const auto& c : cases) {
        std::u16string path = Write(c.name, c.bytes);
        TSourceEncoding enc;
        bool bom = false;
        std::u16string text = ReadSourceFile(path, enc, bom);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(enc, c.encoding) << c.name;
        EXPECT_EQ(bom, c.bom) << c.name;
        // Writing back with what the read reported is what makes the round trip a check on both
        // directions at once.
        WriteSourceFile(path, text, enc, bom);
        EXPECT_EQ(Read(path), c.bytes) << c.name;
    }
}

// DecodeSourceBytes must throw on each input rather than return text. The inputs are a UTF-32
// mark, an odd byte count under a UTF-16 mark, a truncated sequence after a UTF-8 mark, and a NUL
// in unmarked bytes, which counts as binary.
TEST_F(SourceFileTest, RefusedInputs)
{
    const std::string cases[] = {
        std::string("\xFF\xFE\0\0a\0\0\0", 8), // UTF-32 LE mark
        std::string("\0\0\xFE\xFF\0\0\0a", 8), // UTF-32 BE mark
        std::string("\xFF\xFE" "a", 3),        // odd count after a UTF-16 mark
        "\xEF\xBB\xBF\xC3",                    // invalid UTF-8 after a UTF-8 mark
        std::string("ab\0cd", 5),              // binary
    };
    for (const auto& bytes : cases) {
        TSourceEncoding enc;
        bool bom;
        EXPECT_THROW(DecodeSourceBytes(AsBytes(bytes), enc, bom), EEncodingError);
    }
}

// Empty text without a mark truncates the old content to nothing; with a mark, the three mark
// bytes are still written.
TEST_F(SourceFileTest, EmptyTextWritesEmptyFileOrOnlyTheMark)
{
    std::u16string path = Write("f.pas", "old content");
    WriteSourceFile(path, u"", TSourceEncoding::Utf8, false);
    EXPECT_EQ(Read(path), "");
    WriteSourceFile(path, u"", TSourceEncoding::Utf8, true);
    EXPECT_EQ(Read(path), "\xEF\xBB\xBF");
}

TEST_F(SourceFileTest, UnrepresentableCharacterIsAnErrorNotAQuestionMark)
{
    std::u16string path = Write("f.pas", "keep");
    // The unencodable character must raise an error before the file is touched, so the old bytes
    // "keep" stay on disk.
    EXPECT_THROW(WriteSourceFile(path, u"\u4e2d", TSourceEncoding::Ansi, false), EEncodingError);
    EXPECT_EQ(Read(path), "keep");
}

// The output text starts as "junk" so each check shows that it was replaced. After a failure it is
// left empty, not holding stale text.
TEST(IsStrictUtf8, Basics)
{
    std::u16string text = u"junk";
    EXPECT_TRUE(IsStrictUtf8(AsBytes(""), text));
    EXPECT_EQ(text, u"");
    EXPECT_TRUE(IsStrictUtf8(AsBytes("\xE2\x82\xAC"), text));
    EXPECT_EQ(text, u"\u20ac");
    // A two-byte overlong form of a one-byte character is refused, even though its bit pattern
    // looks well formed.
    EXPECT_FALSE(IsStrictUtf8(AsBytes("\xC0\xAF"), text));
    EXPECT_EQ(text, u"");
}
