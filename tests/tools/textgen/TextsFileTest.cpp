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
                               u"x.quoted = \"Kavo Formatter: failed - \"\n"
                               u"x.quotes = \"As first\" unifies names\n"
                               u"x.wrapped = \"\"both\"\"\n"
                               u"x.escape = a\\nb\n"
                               u"x.hint <<<\n"
                               u"### Title\r\n"
                               u"\n"
                               u"| a | b = c |\n"
                               u"# not a comment here\n"
                               u">>>\n"
                               u"x.last = x <<< y\n");
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"page.casing", u"Casing"},
        {u"spaced.key", u"padded text"},
        {u"x.quoted", u"Kavo Formatter: failed - "},
        {u"x.quotes", u"\"As first\" unifies names"},
        {u"x.wrapped", u"\"both\""},
        {u"x.escape", u"a\\nb"},  // left for the plug-in to expand
        {u"x.hint", u"### Title\n\n| a | b = c |\n# not a comment here"},
        {u"x.last", u"x <<< y"},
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
        {u"k.a = 1\nno value here\n", "line 2: neither \"key = value\" nor \"key <<<\""},
        {u"k.a = 1\n = x\n", "line 2: the key is empty"},
        {u"bad key = x\n", "line 1: the key \"bad key\" holds a character other than letters, digits, \"_\" and \".\""},
        {u"nodot = x\n", "line 1: the key \"nodot\" has no \".\" (keys are dotted)"},
        {u"k.a =   \n", "line 1: the value of \"k.a\" is empty"},
        {u"k.a = \"\"\n", "line 1: the value of \"k.a\" is empty"},
        {u"k.a = 1\nk.b <<<\ntext\n", "line 2: the value has no closing \">>>\" line"},
        // A block left open would swallow the entries after it.
        {u"k.a <<<\ntext\nk.b = 2\nk.c <<<\nmore\n>>>\n",
         "line 1: the value of \"k.a\" has no closing \">>>\" line before the next key on line 3"},
        {u"k.a <<<\ntext\n  k.b <<<\nmore\n>>>\n",
         "line 1: the value of \"k.a\" has no closing \">>>\" line before the next key on line 3"},
        {u"k.a <<<\ntext\n>>> \nk.b = 2\n",
         "line 3: the closing \">>>\" of \"k.a\" has blanks around it; write it alone on its line"},
        {u"k.a <<<\ntext\n >>>\n>>>\n",
         "line 3: the closing \">>>\" of \"k.a\" has blanks around it; write it alone on its line"},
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

// Lines of code and markdown inside a block that only look a little like
// entries stay text.
TEST(TextsFile, BlockLinesThatAreNoEntries)
{
    const auto entries = Parse(u"k.hint <<<\n"
                               u"TFoo = class(TBase);\n"
                               u"Obj.Value := 1;\n"
                               u"if A.B = C then\n"
                               u">>> nested quote\n"
                               u"x <<<\n"
                               u">>>\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text, u"TFoo = class(TBase);\nObj.Value := 1;\nif A.B = C then\n>>> nested quote\nx <<<");
}

TEST(TextsFile, LanguagesHoldTheSameKeysAndPlaceholders)
{
    auto file = [](const char* name, std::u16string_view content) {
        tools::TTextsFile f{name, Parse(content)};
        return f;
    };
    const tools::TTextsFile en = file("en.texts", u"k.same = One\n"
                                                  u"k.onlyEnglish = Two\n"
                                                  u"k.count = %d of %d (100%%)\n"
                                                  u"k.hint <<<\n50%% = %d\n>>>\n");
    const tools::TTextsFile de = file("de.texts", u"k.same = Eins\n"
                                                  u"k.count = %d von %d (100%%)\n"
                                                  u"k.hint <<<\n%d %%d\n>>>\n"
                                                  u"k.onlyGerman = Drei\n");
    const std::vector<std::string> expected = {
        "en.texts:2: \"k.onlyEnglish\" is missing from de.texts",
        "de.texts:6: \"k.onlyGerman\" is missing from en.texts",
    };
    EXPECT_EQ(tools::CompareLanguages(en, de), expected);
    const tools::TTextsFile deShort = file("de.texts", u"k.same = Eins\nk.onlyEnglish = Zwei\n"
                                                       u"k.count = %d von (100%%)\nk.hint <<<\n%d\n>>>\n");
    EXPECT_EQ(tools::CompareLanguages(en, deShort),
              std::vector<std::string>{"de.texts:3: \"k.count\" has 1 \"%d\" where en.texts:3 has 2"});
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
