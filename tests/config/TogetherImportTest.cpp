/*
 * Tests TTogetherConfigReader, a lenient text scanner rather than an XML parser. It removes closed
 * <!-- --> comments first. It then reads each tag that starts with "<Option" and ends at the next
 * ">", taking the Name, Type and Value attributes as raw double-quoted text with no trimming and
 * no entity decoding. ParseFile detects the file's encoding, returns nothing for a missing path
 * and raises EEncodingError, naming the path, for text it cannot decode.
 */
#include "config/TogetherImport.h"

#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include "ConfigTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kavo::formatter;
using kavo::platform::FromUtf8;

namespace {

using TOptions = std::vector<TTogetherOption>;

// Xml is converted with FromUtf8 before parsing. Each expected option lists Name, Type and Value
// in document order.
struct TParseCase {
    const char* Title;
    const char* Xml;  // UTF-8
    TOptions Expected;
};

// Comments are removed before tags are found, so removing one can join text into a tag. An
// unclosed comment is left in place and its Options are read. A ">" inside a quoted value ends the
// tag, leaving its Name unclosed and the tag dropped. A single-quoted Name drops the tag, while a
// single-quoted Value reads as empty. The first of two Name attributes wins, and an empty Name
// drops the tag.
const TParseCase CParseCases[] = {
    {"three attributes in any order",
     R"(<Option Value="4" Category="x" Name="DelphiFormatter.TabSize" Type="System.Int32" />)",
     {{u"DelphiFormatter.TabSize", u"System.Int32", u"4"}}},
    {"missing Type and Value are empty", R"(<Option Name="A"/>)", {{u"A", u"", u""}}},
    {"document order, duplicates kept",
     "<TgConfig>\r\n  <Option Name=\"B\" Value=\"1\"/>\r\n  <Option Name=\"A\" Value=\"2\"/>\r\n"
     "  <Option Name=\"B\" Value=\"3\"/>\r\n</TgConfig>\r\n",
     {{u"B", u"", u"1"}, {u"A", u"", u"2"}, {u"B", u"", u"3"}}},
    {"blanks and line breaks around =", "<Option\n  Name =\t\"A\"\r\n  Value=\n\"v\"\n/>", {{u"A", u"", u"v"}}},
    {"values are not trimmed", R"(<Option Name=" A " Value=" 4 "/>)", {{u" A ", u"", u" 4 "}}},
    {"entities stay undecoded", R"(<Option Name="A" Value="a &amp; b"/>)", {{u"A", u"", u"a &amp; b"}}},
    {"comment removed", R"(<!-- <Option Name="A"/> --><Option Name="B"/>)", {{u"B", u"", u""}}},
    {"multi-line comment removed", "<!--\r\n<Option Name=\"A\"/>\r\n-->\r\n<Option Name=\"B\"/>", {{u"B", u"", u""}}},
    {"each comment ends at the first -->", R"(<!-- a --><Option Name="A"/><!-- b -->)", {{u"A", u"", u""}}},
    {"'<!-->' does not close itself", R"(<!--> <Option Name="A"/> --><Option Name="B"/>)", {{u"B", u"", u""}}},
    {"unclosed comment removes nothing",
     R"(<Option Name="A"/><!-- <Option Name="B"/> <Option Name="C"/>)", {{u"A", u"", u""}, {u"B", u"", u""}, {u"C", u"", u""}}},
    {"closed comment, then an unclosed one",
     R"(<!-- x --><!-- <Option Name="B"/>)", {{u"B", u"", u""}}},
    {"removing a comment joins the text around it", R"(<Opt<!-- x -->ion Name="A"/>)", {{u"A", u"", u""}}},
    {"element name is case-sensitive", R"(<option Name="A"/><OPTION Name="B"/>)", {}},
    {"longer element names are not Option", R"(<Options Name="A"/><Option1 Name="B"/><Option_ Name="C"/>)", {}},
    {"tag ends at the first >", R"(<Option Name="a>b" Value="1"/>)", {}},
    {"a second <Option inside a tag is part of it", R"(<Option <Option Name="A">)", {{u"A", u"", u""}}},
    {"tag without > is not read", R"(<Option Name="A")", {}},
    {"single-quoted name drops the tag", R"(<Option Name='DelphiFormatter.TabSize' Value="4"/>)", {}},
    {"single-quoted value reads as empty", R"(<Option Name="A" Value='4'/>)", {{u"A", u"", u""}}},
    {"attribute names are case-sensitive", R"(<Option name="A"/><Option Name="B" value="1"/>)", {{u"B", u"", u""}}},
    {"a longer attribute name is not Name",
     R"(<Option DisplayName="X" Name="A" DefaultValue="0" Value="1" SubType="t" Type="T"/>)",
     {{u"A", u"T", u"1"}}},
    {"only a longer attribute name", R"(<Option DisplayName="X"/>)", {}},
    {"first match of an attribute wins", R"(<Option Name="A" Name="B"/>)", {{u"A", u"", u""}}},
    {"Name without = is skipped", R"(<Option Type="Name" Name="A"/>)", {{u"A", u"Name", u""}}},
    {"empty name drops the tag", R"(<Option Name="" Value="1"/>)", {}},
    {"non-ASCII text kept", "<Option Name=\"A\" Value=\"\xC3\xA9\xE2\x82\xAC\"/>", {{u"A", u"", u"\u00E9\u20AC"}}},
    {"not XML at all", "just some text > with < marks", {}},
    {"empty text", "", {}},
};

TEST(TogetherReader, ParseTable)
{
    // The title is streamed with each failure, so a broken case can be told apart from the rest.
    for (const TParseCase& c : CParseCases)
        EXPECT_EQ(TTogetherConfigReader::Parse(FromUtf8(c.Xml)), c.Expected) << c.Title;
}

TEST(TogetherReader, AttributeValueTable)
{
    struct TCase {
        const char16_t* Tag;
        const char16_t* Name;
        const char16_t* Expected;
    };
    // A name preceded by a letter, "." or ":" is part of a longer name and is passed over, while a
    // preceding quote still counts as a start. An unquoted value is skipped and the search goes
    // on. An unclosed quote gives an empty value.
    const TCase cases[] = {
        {u"<Option Name=\"a\">", u"Name", u"a"},
        {u"<Option XName=\"a\">", u"Name", u""},
        {u"<Option X.Name=\"a\" Name=\"b\">", u"Name", u"b"},
        {u"<Option X:Name=\"a\">", u"Name", u""},
        {u"<Option \u00E9Name=\"a\">", u"Name", u""},
        {u"<Option \"Name=\"a\">", u"Name", u"a"},
        {u"<Option Name=\"unclosed>", u"Name", u""},
        {u"<Option Name=x Name=\"b\">", u"Name", u"b"},
        {u"<Option Name=\"\">", u"Name", u""},
    };
    // The expected text is wrapped as a u16string_view so the comparison matches the reader's
    // return type.
    for (const TCase& c : cases) EXPECT_EQ(AttributeValue(c.Tag, c.Name), std::u16string_view(c.Expected));
}

// These inputs make a backtracking scan quadratic; the reader must finish
// them quickly (timings are in the benchmark).
TEST(TogetherReader, HostileInputsTerminate)
{
    // Each repeated input is about ten million UTF-16 code units.
    const size_t size = 10 * 1024 * 1024;
    const auto repeat = [&](std::u16string_view piece) {
        std::u16string s;
        s.reserve(size + piece.size());
        while (s.size() < size) s += piece;
        return s;
    };
    // No ">" ever follows, so no tag is complete and nothing is read.
    EXPECT_TRUE(TTogetherConfigReader::Parse(repeat(u"<Option ")).empty());
    // Every comment is left unclosed, so nothing is removed and no Option appears.
    EXPECT_TRUE(TTogetherConfigReader::Parse(repeat(u"<!--")).empty());
    // Each " Name = " lacks a quoted value, so the scan must pass over every one and find no Name.
    EXPECT_TRUE(TTogetherConfigReader::Parse(u"<Option " + repeat(u" Name = ") + u">").empty());
    // Many longer attribute names come before the real Name, and exactly that one Option is found.
    EXPECT_EQ(TTogetherConfigReader::Parse(u"<Option " + repeat(u" DisplayName=\"x\"") + u" Name=\"A\">").size(), 1u);
}

class TogetherReaderFile : public samples::ConfigTempDir {
protected:
    // Writes the bytes under the test directory and returns the full path for ParseFile.
    std::u16string Write(const char* name, const kavo::platform::Bytes& bytes) const
    {
        const std::u16string path = Path(name);
        kavo::platform::WriteAllBytesAtomic(path, bytes);
        return path;
    }
};

// The value is non-ASCII, so decoding with the wrong encoding would change it and the comparison
// would fail.
const TOptions COneOption = {{u"DelphiFormatter.TabSize", u"System.Int32", u"\u00E9"}};
const char16_t* const COneOptionXml = u"<Option Name=\"DelphiFormatter.TabSize\" Type=\"System.Int32\" Value=\"\u00E9\"/>";

TEST_F(TogetherReaderFile, MissingFileOrDirectoryGivesNothing)
{
    EXPECT_TRUE(TTogetherConfigReader::ParseFile(Path("missing.config")).empty());
    // An empty relative path names the test directory itself. A directory also yields no options
    // rather than an error.
    EXPECT_TRUE(TTogetherConfigReader::ParseFile(Path("")).empty());
}

TEST_F(TogetherReaderFile, EncodingsAreDetected)
{
    using namespace kavo::platform;
    struct TCase {
        const char* File;
        TextEncoding Encoding;
        bool Bom;
    };
    const TCase cases[] = {
        {"utf8bom.config", TextEncoding::Utf8, true},   {"utf8.config", TextEncoding::Utf8, false},
        {"le.config", TextEncoding::Utf16LE, true},     {"be.config", TextEncoding::Utf16BE, true},
        {"ansi.config", TextEncoding::Ansi, false},
    };
    for (const TCase& c : cases) {
        const std::u16string path = Write(c.File, EncodeText(COneOptionXml, c.Encoding, c.Bom));
        EXPECT_EQ(TTogetherConfigReader::ParseFile(path), COneOption) << c.File;
    }
}

TEST_F(TogetherReaderFile, UnreadableEncodingRaises)
{
    // FF FE 00 00 is the UTF-32 little-endian byte order mark, an encoding the reader does not
    // decode.
    const kavo::platform::Bytes utf32 = {0xFF, 0xFE, 0x00, 0x00, '<', 0, 0, 0};
    const std::u16string path = Write("utf32.config", utf32);
    try {
        TTogetherConfigReader::ParseFile(path);
        // Reached only when no exception is thrown. Any exception other than EEncodingError
        // escapes and also fails the test.
        ADD_FAILURE() << "no error";
    } catch (const kavo::platform::EEncodingError& e) {
        // The message names the profile, as those of .editorconfig files do.
        EXPECT_EQ(e.Message().rfind(path + u": ", 0), 0u) << kavo::platform::ToUtf8(e.Message());
    }
}

} // namespace
