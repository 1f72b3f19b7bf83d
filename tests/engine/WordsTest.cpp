#include "engine/Words.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;

namespace {

TEST(Words, TagsIgnoreAsciiCaseOnly)
{
    const struct {
        std::u16string Text;
        TTag Tag;
    } cases[] = {
        {u"begin", TTag::Begin},      {u"BeGiN", TTag::Begin},         {u"STRING", TTag::String},
        {u"nil", TTag::Nil},          {u"Packed", TTag::Packed},       {u"strict", TTag::Visibility},
        {u"Int64", TTag::BuiltinType}, {u"ucs2char", TTag::BuiltinType}, {u"REAL48", TTag::BuiltinType},
        // same length, first and last letter as a word of the table
        {u"bogin", TTag::None},       {u"eld", TTag::None},            {u"Ink8", TTag::None},
        // characters that fold onto a letter or digit by one bit only
        {u"Int\x18", TTag::None},     {u"UCS\x12" u"Char", TTag::None}, {u"b\u0131gin", TTag::None},
        {u"&begin", TTag::None},      {u"", TTag::None},               {u"a", TTag::None},
        {u"implementations", TTag::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyWord(c.Text), c.Tag) << ToUtf8(c.Text);
}

TEST(Words, BuiltinTypesGiveTheirCanonicalSpelling)
{
    EXPECT_EQ(BuiltinTypeSpelling(u"smallint"), u"SmallInt");
    EXPECT_EQ(BuiltinTypeSpelling(u"RAWBYTESTRING"), u"RawByteString");
    EXPECT_EQ(BuiltinTypeSpelling(u"uint8"), u"UInt8");
    // A reserved word or another word of the table is no built-in type.
    EXPECT_TRUE(BuiltinTypeSpelling(u"string").empty());
    EXPECT_TRUE(BuiltinTypeSpelling(u"begin").empty());
    EXPECT_TRUE(BuiltinTypeSpelling(u"MyInteger").empty());
}

} // namespace
