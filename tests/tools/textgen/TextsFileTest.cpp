#include "tools/textgen/TextsFile.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo;
using kavo::tools::TTextEntry;

namespace {

std::vector<TTextEntry> Parse(std::u16string_view content)
{
    std::vector<TTextEntry> entries;
    std::string error;
    EXPECT_TRUE(tools::ParseTexts(content, entries, error)) << error;
    return entries;
}

TEST(TextsFile, OneLineQuotedAndBlockValues)
{
    const auto entries = Parse(u"# comment\n"
                               u"\n"
                               u"page.casing = Casing\n"
                               u"  spaced.key   =   padded text  \r\n"
                               u"quoted = \"Kavo Formatter: failed - \"\n"
                               u"quotes = \"As first\" unifies names\n"
                               u"wrapped = \"\"both\"\"\n"
                               u"escape = a\\nb\n"
                               u"hint <<<\n"
                               u"### Title\r\n"
                               u"\n"
                               u"| a | b = c |\n"
                               u"# not a comment here\n"
                               u">>>\n"
                               u"last = x <<< y\n");
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"page.casing", u"Casing"},
        {u"spaced.key", u"padded text"},
        {u"quoted", u"Kavo Formatter: failed - "},
        {u"quotes", u"\"As first\" unifies names"},
        {u"wrapped", u"\"both\""},
        {u"escape", u"a\\nb"},  // left for the plug-in to expand
        {u"hint", u"### Title\n\n| a | b = c |\n# not a comment here"},
        {u"last", u"x <<< y"},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Key, expected[i].first);
        EXPECT_EQ(entries[i].Text, expected[i].second) << platform::ToUtf8(entries[i].Key);
    }
    EXPECT_EQ(entries[0].Line, 3);
    EXPECT_EQ(entries[6].Line, 9);
}

TEST(TextsFile, FaultsNameTheirLine)
{
    const struct {
        const char16_t* content;
        const char* error;
    } cases[] = {
        {u"a = 1\nno value here\n", "line 2: neither \"key = value\" nor \"key <<<\""},
        {u"a = 1\n = x\n", "line 2: the key is empty"},
        {u"bad key = x\n", "line 1: the key \"bad key\" holds a character other than letters, digits, \"_\" and \".\""},
        {u"a =   \n", "line 1: the value of \"a\" is empty"},
        {u"a = \"\"\n", "line 1: the value of \"a\" is empty"},
        {u"a = 1\nb <<<\ntext\n", "line 2: the value has no closing \">>>\" line"},
        {u"Page.Casing = 1\npage.casing = 2\n",
         "line 2: the key \"page.casing\" appears twice (letter case is not told apart)"},
    };
    for (const auto& c : cases) {
        std::vector<TTextEntry> entries;
        std::string error;
        EXPECT_FALSE(tools::ParseTexts(c.content, entries, error));
        EXPECT_EQ(error, c.error);
    }
}

// What FormatTextEntry writes reads back unchanged.
TEST(TextsFile, WrittenEntriesReadBack)
{
    const std::u16string texts[] = {
        u"plain", u" leading", u"trailing - ", u"\"quoted\"", u"\"half", u"a = b", u"x <<<",
        u"### Hint\n\n| Value | Effect |\n|---|---|\n\n> Default: On.", u"\u00fcber \U0001F600",
    };
    for (const std::u16string& text : texts) {
        const TTextEntry entry{u"k.ey", text, 1};
        const auto read = Parse(tools::FormatTextEntry(entry));
        ASSERT_EQ(read.size(), 1u) << platform::ToUtf8(text);
        EXPECT_EQ(read[0].Text, text);
    }
}

TEST(TextsFile, CppLiteralsEscapeWhatACompilerWouldRead)
{
    EXPECT_EQ(tools::CppUtf16Literal(u"a\"b\\c\nd\re\tf"), "a\\\"b\\\\c\\nd\\re\\tf");
    // A hex escape ends its piece, so a following hex digit stays a letter.
    EXPECT_EQ(tools::CppUtf16Literal(u"\u00fcber"), "\\x00FC\" u\"ber");
    EXPECT_EQ(tools::CppUtf16Literal(u"\U0001F600a"), "\\xD83D\" u\"\\xDE00\" u\"a");
}

} // namespace
