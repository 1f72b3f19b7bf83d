/*
 * Checks the texts-file tool: ParseTexts reads "key = value" lines and "key <<<" blocks closed by
 * ">>>" into TTextEntry records of key, text and line, and FormatTextEntry writes an entry that
 * parses back unchanged. CompareLanguages checks two language files for the same keys and "%d"
 * counts, ListItemFaults checks list items against list sizes, and KeysAskedFor finds key literals
 * in source text. ReadTextsFiles runs from raw bytes through encoding checks, parsing, the
 * language comparison and the source scan, returning each fault as a message that names file, line
 * and sometimes column. CppUtf16Literal writes text as pieces of a C++ u"" literal.
 */
#include "tools/textgen/TextsFile.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo;
using kavo::tools::TTextEntry;
using namespace std::string_literals;

namespace {

// Fails the current case when parsing fails, printing the error, but still returns what was parsed
// so the caller can go on.
std::vector<TTextEntry> Parse(std::u16string_view content)
{
    std::vector<TTextEntry> entries;
    std::string error;
    EXPECT_TRUE(tools::ParseTexts(content, entries, error)) << error;
    return entries;
}

TEST(TextsFile, OneLineQuotedAndBlockValues)
{
    // Comment and blank lines are skipped; blanks around key and value are trimmed and CR LF
    // counts as one break. A value wrapped whole in double quotes loses one pair and keeps its
    // inner blanks, but quotes that do not wrap it stay. Block lines are joined with "\n" without
    // a final break, CR dropped, and a "#" line inside stays text. U+00A0 and U+202F count as
    // blanks around keys, values and the "<<<" opener, but not inside a quoted value or a block
    // line.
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
                               u"x.last = x <<< y\n"
                               u"x.nbsp\u00A0=\u00A0No-break\u00A0space\u202F\n"
                               u"x.nbspQuoted = \"\u00A0kept\u00A0\"\n"
                               u"x.nbspBlock\u00A0<<<\u00A0\n"
                               u"\u00A0text\u00A0\n"
                               u">>>\n");
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"page.casing", u"Casing"},
        {u"spaced.key", u"padded text"},
        {u"x.quoted", u"Kavo Formatter: failed - "},
        {u"x.quotes", u"\"As first\" unifies names"},
        {u"x.wrapped", u"\"both\""},
        {u"x.escape", u"a\\nb"},  // left for the plug-in to expand
        {u"x.hint", u"### Title\n\n| a | b = c |\n# not a comment here"},
        {u"x.last", u"x <<< y"},
        {u"x.nbsp", u"No-break\u00A0space"},
        {u"x.nbspQuoted", u"\u00A0kept\u00A0"},
        {u"x.nbspBlock", u"\u00A0text\u00A0"},  // a block's lines are verbatim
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
    // Each case gives content and the one error text that must match exactly, prefixed with the
    // line it names.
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
        {u"k.a <<<\ntext\n>>> \nk.b = 2\n",
         "line 3: the closing \">>>\" of \"k.a\" has blanks around it; write it alone on its line"},
        {u"k.a <<<\ntext\n >>>\n>>>\n",
         "line 3: the closing \">>>\" of \"k.a\" has blanks around it; write it alone on its line"},
        {u"k.a <<<\ntext\n>>>\u00A0\n>>>\n",
         "line 3: the closing \">>>\" of \"k.a\" has blanks around it; write it alone on its line"},
        {u"k.a = 1\n>>>\n",
         "line 2: a \">>>\" that closes no block: no \"key <<<\" line above opens one (is it missing?)"},
        {u"k.a <<<\ntext\n>>>\n  >>>\n",
         "line 4: a \">>>\" that closes no block: no \"key <<<\" line above opens one (is it missing?)"},
        {u"k.a =\u00A0\u202F\n", "line 1: the value of \"k.a\" is empty"},
        {u"Page.Casing = 1\npage.casing = 2\n",
         "line 2: the key \"page.casing\" appears twice (letter case is not told apart)"},
        {u"k.a = 1\nk.b = \"Tab width (columns):\n",
         "line 2: the value of \"k.b\" opens a quote that it does not close"},
        {u"k.a = 1\nk.b = 2\rk.c = 3\n", "line 2: a line ends in CR alone; save the file with LF or CR LF line breaks"},
        {u"", "line 1: the file holds no entry (it is empty or only comments)"},
    };
    for (const auto& c : cases) {
        std::vector<TTextEntry> entries;
        std::string error;
        EXPECT_FALSE(tools::ParseTexts(c.content, entries, error));
        EXPECT_EQ(error, c.error);
    }
}

// Inside a block only a ">>>" line ends it: code and markdown that look like
// entries stay text.
TEST(TextsFile, BlockLinesThatAreNoEntries)
{
    // Inside the block, assignments, declarations, a line that starts with ">>>" but goes on with
    // text, and further "<<<" openers are all kept as text.
    const auto entries = Parse(u"k.hint <<<\n"
                               u"TFoo = class(TBase);\n"
                               u"Obj.Value := 1;\n"
                               u"Obj.Tag = 1;\n"
                               u"if A.B = C then\n"
                               u">>> nested quote\n"
                               u"x <<<\n"
                               u"  k.next <<<\n"
                               u">>>\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text,
        u"TFoo = class(TBase);\nObj.Value := 1;\nObj.Tag = 1;\nif A.B = C then\n>>> nested quote\nx <<<\n  k.next <<<");
}

TEST(TextsFile, LanguagesHoldTheSameKeysAndPlaceholders)
{
    // Pairs a file name with its parsed entries; the name is what fault messages quote.
    auto file = [](const char* name, std::u16string_view content) {
        tools::TTextsFile f{name, Parse(content)};
        return f;
    };
    // "%%" is a literal percent and does not count as a placeholder, so "50%% = %d" and "%d %%d"
    // each hold one "%d".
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
    // "%d von (100%%)" holds one "%d" where the English holds two; the message gives both counts
    // and both lines. The k.hint texts each hold one and pass.
    EXPECT_EQ(tools::CompareLanguages(en, deShort),
              std::vector<std::string>{"de.texts:3: \"k.count\" has 1 \"%d\" where en.texts:3 has 2"});
}

// What FormatTextEntry writes reads back unchanged.
TEST(TextsFile, WrittenEntriesReadBack)
{
    // The texts cover what the writer must keep: blanks at either end, quotes at one or both ends,
    // " = " and "<<<" inside, a lone "<<<", several lines with blank ones, and a character of two
    // UTF-16 units.
    const std::u16string texts[] = {
        u"plain", u" leading", u"trailing - ", u"\"quoted\"", u"\"half", u"\"", u"half\"", u"a = b", u"x <<<",
        u"### Hint\n\n| Value | Effect |\n|---|---|\n\n> Default: On.", u"\u00fcber \U0001F600", u"<<<",
    };
    for (const std::u16string& text : texts) {
        const TTextEntry entry{u"k.ey", text, 1};
        const auto read = Parse(tools::FormatTextEntry(entry));
        ASSERT_EQ(read.size(), 1u) << platform::ToUtf8(text);
        EXPECT_EQ(read[0].Text, text);
    }
}

// What the generator checks before it writes the tables, one case a row,
// each fault with the file and line it names.
TEST(TextsFile, TheGeneratorStopsWithTheFileAndLine)
{
    const std::string twoKeys = "k.a = A\nk.hint <<<\n### Hint\n>>>\n";
    const std::string source = "void Show()\n{\n    Message(Tr(u\"k.a\"));\n    Message(Tr(u\"dlg.no.such\"));\n"
                               "    auto key = u\"val.missing\";\n}\n";
    // An option frame's controls ask for texts under keys built at run time.
    const std::string frame = "#pragma once\n"
                              "// A page {with a brace} in a comment: \"}\".\n"
                              "class TFmtPageFrame : public TFmtBaseFrame {\n"
                              "public:\n"
                              "    String ClassName() const override { return u\"TFmtPageFrame\"; }\n"
                              "    void Build()\n"
                              "    {\n"
                              "        host::vcl::TLabel* lblLocal = nullptr;\n"
                              "    }\n"
                              "\n"
                              "    host::vcl::TLabel* lblWidth = nullptr;\n"
                              "    host::vcl::TGroupBox* gbMain = nullptr;\n"
                              "    host::vcl::TButton* btnReset = nullptr;\n"
                              "    host::vcl::TCheckBox* chkTrim = nullptr;\n"
                              "    host::vcl::TCheckBox* chkPlain = nullptr;  // no hint: a switch\n"
                              "    host::vcl::TRadioGroup* rgStyle = nullptr;\n"
                              "    host::vcl::TComboBox* cmbEnding = nullptr;\n"
                              "    host::vcl::TEdit* edtSize = nullptr;\n"
                              "    host::vcl::TPanel* pnlRow = nullptr;\n"
                              "\n"
                              "private:\n"
                              "    TFieldBindings FBindings;\n"
                              "    host::vcl::TLabel* FLabel = nullptr;\n"
                              "};\n"
                              "\n"
                              "class TPageOptionsPage : public TFormatterOptionsPage {\n"
                              "    host::vcl::TLabel* lblNotOnAFrame = nullptr;\n"
                              "};\n";
    auto askedAt = [](int line, const std::string& key) {
        return "Frame.h:" + std::to_string(line) + ": \"TFmtPageFrame." + key
            + "\" is asked for, but neither en.texts nor de.texts holds it";
    };
    // Each case feeds raw English and German bytes and, when Source is not empty, one source file
    // for the key scan.
    const struct {
        const char* Name;
        std::string English;
        std::string German;
        // Expected faults in order. Columns count characters: in "k.a = \xFC" the bad byte is the
        // 7th, and in "### \xC3\x9Cber \xF0\x9F\x98\x80 Gr\xFCn" the two-byte letter and the
        // four-byte one take a place each, putting 0xFC at 14. A left-open block is reported at
        // the German key's line together with the English line where it lies inside k.hint's
        // value.
        std::vector<std::string> Faults;
        // Code lines count characters too: "// " plus the two-byte letter, 43 "z" and the
        // four-byte one make 48 and fit, while 45 "z" make 49; a fence without a language counts
        // as a code box.
        std::string Source = "";
        // The name scan faults quote; the frame case sets "Frame.h".
        const char* SourceName = "Frame.cpp";
    } cases[] = {
        {"the files match", twoKeys, twoKeys, {}},
        {"a line of a block that reads like an entry",
         "k.a = A\nk.hint <<<\nif Obj.Tag = 1 then\nObj.Tag = 1;\n>>>\n", twoKeys, {}},
        {"a block left open swallows the entries after it",
         "k.hint <<<\n### Hint\nk.a = A\nk.b <<<\ntext\n>>>\n",
         "k.hint <<<\n### Hint\n>>>\nk.a = A\nk.b <<<\ntext\n>>>\n",
         {"de.texts:4: \"k.a\" is missing from en.texts (en.texts:3 reads as its entry, inside the value of \"k.hint\" "
          "from line 1: is that value's \">>>\" missing?)",
          "de.texts:5: \"k.b\" is missing from en.texts (en.texts:4 reads as its entry, inside the value of \"k.hint\" "
          "from line 1: is that value's \">>>\" missing?)"}},
        {"both files empty", "", "",
         {"en.texts:1: the file holds no entry (it is empty or only comments)",
          "de.texts:1: the file holds no entry (it is empty or only comments)"}},
        {"both files only comments", "# texts\n\n# more\n", "# Texte\n",
         {"en.texts:1: the file holds no entry (it is empty or only comments)",
          "de.texts:1: the file holds no entry (it is empty or only comments)"}},
        {"a key asked for that neither file holds", twoKeys, twoKeys,
         {"Frame.cpp:4: \"dlg.no.such\" is asked for, but neither en.texts nor de.texts holds it",
          "Frame.cpp:5: \"val.missing\" is asked for, but neither en.texts nor de.texts holds it"},
         source},
        {"a one-line value with an opening quote only", twoKeys, "k.a = \"Tab width (columns):\nk.hint <<<\nx\n>>>\n",
         {"de.texts:1: the value of \"k.a\" opens a quote that it does not close"}},
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + twoKeys, twoKeys, {}},
        {"no-break spaces around a value", "k.a =\xC2\xA0" "A\xC2\xA0\nk.hint <<<\n### Hint\n>>>\n",
         "k.a = A\xE2\x80\xAF\nk.hint <<<\n### Hint\n>>>\n", {}},
        {"a \">>>\" that closes no block", twoKeys, "k.a = A\nk.hint <<<\n### Hint\n>>>\n\n>>>\n",
         {"de.texts:6: a \">>>\" that closes no block: no \"key <<<\" line above opens one (is it missing?)"}},
        {"a file with CR line breaks only", twoKeys, "k.a = A\rk.hint <<<\r### Hint\r>>>\r",
         {"de.texts:1: a line ends in CR alone; save the file with LF or CR LF line breaks"}},
        {"a file that is not UTF-8", "k.a = \xFC\n", twoKeys,
         {"en.texts:1:7: not UTF-8 (the byte 0xFC); save the file as UTF-8"}},
        // Columns count characters: a letter of two bytes, one of four
        // (a surrogate pair in the text) and the byte-order mark do not
        // shift the place.
        {"one Windows-1252 letter far down a file", twoKeys,
         "\xEF\xBB\xBFk.a = A\nk.hint <<<\n### \xC3\x9C" "ber \xF0\x9F\x98\x80 Gr\xFCn\n>>>\n",
         {"de.texts:3:14: not UTF-8 (the byte 0xFC); save the file as UTF-8"}},
        {"a byte that no UTF-8 sequence starts with", twoKeys, "k.a = A\nk.hint <<<\nx \x80\n>>>\n",
         {"de.texts:3:3: not UTF-8 (the byte 0x80); save the file as UTF-8"}},
        {"a file saved as UTF-16", "\xFF\xFEk\0.\0a\0"s, twoKeys, {"en.texts:1: the file is UTF-16; save it as UTF-8"}},
        {"a NUL inside a caption", twoKeys, "k.a = Tab\0width\nk.hint <<<\nx\n>>>\n"s,
         {"de.texts:1:10: a NUL character (U+0000); remove it"}},
        {"a control character inside a hint", twoKeys, "k.a = A\nk.hint <<<\n### \x1AHint\n>>>\n",
         {"de.texts:3:5: a control character (U+001A); remove it"}},
        {"a block opener written with \"=\"", "k.a = A\nk.hint = <<<\n### Hint\n>>>\n", twoKeys,
         {"en.texts:2: the value of \"k.hint\" is \"<<<\": a block opens with \"k.hint <<<\", without \"=\" (the text "
          "\"<<<\" itself is written in double quotes)"}},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + twoKeys, twoKeys,
         {"en.texts:1:1: the file starts with two byte-order marks; save it with one or none"}},
        {"a byte-order mark inside the text", "k.a = A\xEF\xBB\xBF\nk.hint <<<\n### Hint\n>>>\n", twoKeys,
         {"en.texts:1:8: a byte-order mark (U+FEFF) inside the text; remove it"}},
        // A hint's code box holds 48 characters; text outside the fences
        // wraps, and a letter of two UTF-16 units takes one place.
        {"code lines as wide as the box", twoKeys,
         "k.a = A\nk.hint <<<\n" + std::string(60, 'x') + "\n```pascal\n" + std::string(48, 'y')
             + "\n// \xC3\x9C" + std::string(43, 'z') + "\xF0\x9F\x98\x80\n```\n" + std::string(60, 'x') + "\n>>>\n",
         {}},
        {"a code line one character wider than the box", "k.a = A\nk.hint <<<\n```pascal\nA := 1;\n```\n\n```\n"
             + std::string(49, 'y') + "\n```\n>>>\n",
         "k.a = A\nk.hint <<<\n```pascal\n// \xC3\x9C" + std::string(45, 'z') + "\n```\n>>>\n",
         {"en.texts:8: a line of code 49 characters wide; a hint's code box holds 48",
          "de.texts:4: a line of code 49 characters wide; a hint's code box holds 48"}},
        // By kind: a caption, a hint (unless declared without one) and list
        // items up to the last one a file holds; a gap would end the list.
        {"texts of a frame's controls that neither file holds", twoKeys + "TFmtPageFrame.cmbEnding.Item3 = CR\n",
         twoKeys + "TFmtPageFrame.cmbEnding.Item3 = CR\n",
         {askedAt(11, "lblWidth"), askedAt(12, "gbMain"), askedAt(13, "btnReset"), askedAt(14, "chkTrim"),
          askedAt(14, "chkTrim.Hint"), askedAt(15, "chkPlain"), askedAt(16, "rgStyle"), askedAt(16, "rgStyle.Hint"),
          askedAt(16, "rgStyle.Item0"), askedAt(17, "cmbEnding.Hint"), askedAt(17, "cmbEnding.Item0"),
          askedAt(17, "cmbEnding.Item1"), askedAt(17, "cmbEnding.Item2"), askedAt(18, "edtSize.Hint")},
         frame, "Frame.h"},
    };
    for (const auto& c : cases) {
        tools::TTextsFile english, german;
        std::vector<tools::TNamedBytes> sources;
        // Only a case with source text adds a source file.
        if (!c.Source.empty())
            sources.push_back({c.SourceName, c.Source});
        // ReadTextsFiles fills english and german and returns the faults it found.
        EXPECT_EQ(tools::ReadTextsFiles({"en.texts", c.English}, {"de.texts", c.German}, sources, english, german),
            c.Faults)
            << c.Name;
        // On success, k.a reads back as "A" in both files, so a byte-order mark and blanks of
        // U+00A0 or U+202F around the value must all be gone.
        if (c.Faults.empty()) {
            ASSERT_EQ(english.Entries.size(), 2u) << c.Name;
            EXPECT_EQ(english.Entries[0].Key, u"k.a") << c.Name;
            EXPECT_EQ(english.Entries[0].Line, 1) << c.Name;
            EXPECT_EQ(english.Entries[0].Text, u"A") << c.Name;
            EXPECT_EQ(german.Entries[0].Text, u"A") << c.Name;
        }
    }
}

// Each list holds one item per value that its map offers: an item lost or
// added in a file stops the build at the list's last item or at the one too
// many.
TEST(TextsFile, ListsHoldOneItemPerValue)
{
    const std::u16string ending = u"TFmtPage.cmbEnding.Item0 = System\n"   // line 1
                                  u"TFmtPage.cmbEnding.Item1 = CRLF\n"     // 2
                                  u"TFmtPage.cmbEnding.Item2 = LF\n"       // 3
                                  u"TFmtPage.cmbEnding.Hint <<<\n### Line ending\n>>>\n";  // 4
    const std::u16string style = u"TFmtPage.rgStyle.Item0 = Spaces\nTFmtPage.rgStyle.Item1 = Tab\n";  // 7, 8
    const std::string has4 = "the list \"TFmtPage.cmbEnding\" has 4 items, one for each value of its setting";
    const struct {
        const char* Name;
        std::u16string Texts;
        // Each entry pairs a list name with the number of values its setting offers, which is the
        // number of items it must hold.
        std::vector<tools::TListSize> Lists;
        // Too few values reports each extra item at its own line; too many reports at the last
        // item present with the range missing after it. A lost first item is reported at the first
        // item present, listing the missing ones before it. A list with no items at all, and keys
        // such as ".Items" or "cmbEndingX.Item3", raise nothing.
        std::vector<std::string> Faults;
    } cases[] = {
        {"as many items as values", ending + style, {{u"TFmtPage.cmbEnding", 3}, {u"TFmtPage.rgStyle", 2}}, {}},
        {"faults in the order of their lines", ending + style, {{u"TFmtPage.rgStyle", 1}, {u"TFmtPage.cmbEnding", 2}},
         {"en.texts:3: \"TFmtPage.cmbEnding.Item2\" is an item too many: the list \"TFmtPage.cmbEnding\" has 2 items, "
          "one for each value of its setting (Item0 to Item1)",
          "en.texts:8: \"TFmtPage.rgStyle.Item1\" is an item too many: the list \"TFmtPage.rgStyle\" has 1 item, one "
          "for the value of its setting (Item0 to Item0)"}},
        {"the last item lost", ending + style, {{u"TFmtPage.cmbEnding", 4}, {u"TFmtPage.rgStyle", 2}},
         {"en.texts:3: " + has4
          + ", but \"TFmtPage.cmbEnding.Item3\" is missing after \"TFmtPage.cmbEnding.Item2\""}},
        {"two items lost", ending, {{u"TFmtPage.cmbEnding", 5}},
         {"en.texts:3: the list \"TFmtPage.cmbEnding\" has 5 items, one for each value of its setting, but "
          "\"TFmtPage.cmbEnding.Item3\" to \"TFmtPage.cmbEnding.Item4\" are missing after "
          "\"TFmtPage.cmbEnding.Item2\""}},
        {"an item added", ending + style, {{u"TFmtPage.cmbEnding", 3}, {u"TFmtPage.rgStyle", 1}},
         {"en.texts:8: \"TFmtPage.rgStyle.Item1\" is an item too many: the list \"TFmtPage.rgStyle\" has 1 item, one "
          "for the value of its setting (Item0 to Item0)"}},
        {"an item in the middle lost, the list shows those before it",
         u"TFmtPage.cmbEnding.Item0 = System\nTFmtPage.cmbEnding.Item1 = CRLF\nTFmtPage.cmbEnding.Item3 = CR\n",
         {{u"TFmtPage.cmbEnding", 4}},
         {"en.texts:2: " + has4
          + ", but \"TFmtPage.cmbEnding.Item2\" is missing after \"TFmtPage.cmbEnding.Item1\""}},
        {"the first item and the last lost",
         u"x.other = 1\nTFmtPage.cmbEnding.Item1 = CRLF\nTFmtPage.cmbEnding.Item2 = LF\n", {{u"TFmtPage.cmbEnding", 4}},
         {"en.texts:2: " + has4 + ", but \"TFmtPage.cmbEnding.Item0\", \"TFmtPage.cmbEnding.Item3\" are missing "
          "before \"TFmtPage.cmbEnding.Item1\""}},
        // The keys the sources ask for name a list without any item.
        {"a list without items", style, {{u"TFmtPage.cmbEnding", 4}, {u"TFmtPage.rgStyle", 2}}, {}},
        {"a key that only starts like an item",
         ending + u"TFmtPage.cmbEnding.Items = x\nTFmtPage.cmbEndingX.Item3 = y\n", {{u"TFmtPage.cmbEnding", 3}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::ListItemFaults({"en.texts", Parse(c.Texts)}, c.Lists), c.Faults) << c.Name;
}

TEST(TextsFile, KeyScannerFindsCallsAndKeyShapedLiterals)
{
    const std::u16string sample = uR"(
        ThemedInfo(Tr(u"dlg.format.noActiveModule"));
        auto s = TrFmt(
            u"profile.import.skippedUnmapped", {n});
        if (TryTr (u"engine.custom.key", text)) {}
        EnglishText(u"TFmtFoo.someCaption");
        const auto key = u"val.general.indentsize";
        LoadResText(u"DE.NOT.A.CALL", text);
        StrTr(u"not.ours");
        u"https://example.org/page.html";
    )";
    // Tr, TrFmt, TryTr with a blank before the parenthesis, EnglishText and a bare key-shaped
    // literal count; the key given to LoadResText, the one given to StrTr and the web address do
    // not.
    const std::vector<tools::TAskedKey> expected = {
        {u"dlg.format.noActiveModule", 2}, {u"profile.import.skippedUnmapped", 4}, {u"engine.custom.key", 5},
        {u"TFmtFoo.someCaption", 6},       {u"val.general.indentsize", 7},
    };
    EXPECT_EQ(tools::KeysAskedFor(sample), expected);
}

TEST(TextsFile, CppLiteralsEscapeWhatACompilerWouldRead)
{
    // Quote, backslash, LF, CR and tab get their C escapes.
    EXPECT_EQ(tools::CppUtf16Literal(u"a\"b\\c\nd\re\tf"), "a\\\"b\\\\c\\nd\\re\\tf");
    // A hex escape ends its piece, so a following hex digit stays a letter.
    EXPECT_EQ(tools::CppUtf16Literal(u"\u00fcber"), "\\x00FC\" u\"ber");
    // A character above U+FFFF becomes two escapes, one per surrogate unit, each closing its own
    // piece.
    EXPECT_EQ(tools::CppUtf16Literal(u"\U0001F600a"), "\\xD83D\" u\"\\xDE00\" u\"a");
}

} // namespace
