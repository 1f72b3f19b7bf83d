/*
 * Tests TTogetherExport, which writes a TFormatterSettings record as Together XML text: CR LF
 * lines, each option an Option element. The test checks that text against the import side.
 * TTogetherConfigReader parses it back into options, and TTogetherMap reports errors or unmapped
 * names and applies the options to a record. Round trips use the records from SampleSettings. The
 * file tests run in a ConfigTempDir, and the word helpers and XmlEscape are tested directly.
 */
#include "config/TogetherExport.h"

#include "config/TogetherImport.h"
#include "config/TogetherMap.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include "SampleSettings.h"

#include "ConfigTempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kavo::formatter;
using kavo::platform::FromUtf8;

namespace {

// Splits only at CR LF pairs. Text after the last pair is dropped, so the check at the end flags
// it. "a\r\nb\r\n" gives {"a","b"} with pos 6 equal to the size. "a\r\nb" gives {"a"} and fails.
std::vector<std::u16string> CrLfLines(const std::u16string& text)
{
    std::vector<std::u16string> lines;
    size_t pos = 0;
    for (;;) {
        const size_t end = text.find(u"\r\n", pos);
        if (end == std::u16string::npos) break;
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    EXPECT_EQ(pos, text.size()) << "text must end with CR LF";
    return lines;
}

// Option name -> Value as exported.
std::map<std::u16string, std::u16string> ExportedValues(const TFormatterSettings& s)
{
    std::map<std::u16string, std::u16string> values;
    // The real reader parses the export. If a name were written twice, the later value would
    // overwrite the earlier one in the map.
    for (const TTogetherOption& o : TTogetherConfigReader::Parse(TTogetherExport::ToConfigXml(s)))
        values[o.Name] = o.Value;
    return values;
}

TEST(TogetherExport, DefaultsGiveTheFixedLayout)
{
    const std::u16string text = TTogetherExport::ToConfigXml(TFormatterSettings::Default());
    // Every CR must be followed by LF and every LF preceded by CR, so no bare line break of either
    // kind appears.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            EXPECT_EQ(text[i + 1], u'\n');
        }
        if (text[i] == u'\n') {
            EXPECT_EQ(text[i - 1], u'\r');
        }
    }
    const auto lines = CrLfLines(text);
    ASSERT_EQ(lines.size(), 103u);
    EXPECT_EQ(lines[0], u"<?xml version=\"1.0\"?>");
    EXPECT_EQ(lines[1], u"<TgConfig Version=\"3\" SubLevelDisabled=\"False\">");
    // Formatter.Enabled keeps its own name without the DelphiFormatter prefix and has Category
    // "Editor", unlike the lines after it.
    EXPECT_EQ(lines[2], u"  <Option Name=\"Formatter.Enabled\" Type=\"System.Boolean\" Category=\"Editor\" "
                        u"Value=\"True\" Levels=\"Formatter\" />");
    EXPECT_EQ(lines[3], u"  <Option Name=\"DelphiFormatter.TabSize\" Type=\"System.Int32\" "
                        u"Category=\"DelphiFormatter\" Value=\"2\" Levels=\"Formatter\" />");
    // Enumerated options give their type under the Borland.Together.OpenAPI3.Config namespace, and
    // their value is a word.
    EXPECT_EQ(lines[7], u"  <Option Name=\"DelphiFormatter.IndentComments\" "
                        u"Type=\"Borland.Together.OpenAPI3.Config.INDENT_COMMENTS\" Category=\"DelphiFormatter\" "
                        u"Value=\"Yes\" Levels=\"Formatter\" />");
    EXPECT_EQ(lines[101], u"  <Option Name=\"DelphiFormatter.IndentInitializationContents\" Type=\"System.Boolean\" "
                          u"Category=\"DelphiFormatter\" Value=\"False\" Levels=\"Formatter\" />");
    EXPECT_EQ(lines[102], u"</TgConfig>");
}

TEST(TogetherExport, EveryOptionOnceAndKnownToTheReader)
{
    const auto options = TTogetherConfigReader::Parse(TTogetherExport::ToConfigXml(TFormatterSettings::Default()));
    // Exactly CTogetherExportOptionCount options must come back from the reader.
    ASSERT_EQ(options.size(), static_cast<size_t>(CTogetherExportOptionCount));
    std::set<std::u16string> names;
    for (const TTogetherOption& o : options) {
        // insert returns false in .second when the name is already in the set.
        EXPECT_TRUE(names.insert(o.Name).second) << "duplicate";
        EXPECT_TRUE(IsFormatterOption(o.Name));
        EXPECT_TRUE(IsKnownOption(StripOptionPrefix(o.Name)));
    }
    // Both options are known to the reader but carry no field, so the export leaves them out.
    EXPECT_EQ(names.count(u"DelphiFormatter.IndentAsm"), 0u);
    EXPECT_EQ(names.count(u"DelphiFormatter.IndentClassDefinitionBody"), 0u);
    // No error lines and no unmapped names mean the import would accept every exported value.
    EXPECT_TRUE(TTogetherMap::CollectErrors(options).empty());
    EXPECT_TRUE(TTogetherMap::CollectUnmapped(options).empty());
}

TEST(TogetherExport, ValueWords)
{
    TFormatterSettings s;
    s.FormatEnabled = false;
    s.IndentStyle = idtTab;
    s.NewLineAfterSemicolon = lfAsIs;
    s.NewLineBeforeThen = lfYes;
    s.KeywordCase = capUnifyFirst;
    s.NumberCase = capLower;
    s.DoNotIndentAfterPos = -1;
    s.SpaceAfterFunction = true;
    s.NewLineInClassInheritances = lxIfLong;
    s.LineEnding = leCRLF;
    s.DecreaseLabelsIndent = unToBlockIndent;
    s.CommentBracesSpaces = ioNone;
    s.ResolveSpaceConflictAs = scNoSpace;
    s.ElseOnSameLineAsEnd = false;
    // Some fields write two options. NewLineAfterSemicolon at lfAsIs gives its Boolean twin
    // "False" plus the Lf option "AsIs", and lfYes gives "True" and "Yes". IndentStyle idtTab
    // becomes UseTabs "True", a true SpaceAfterFunction becomes "Yes", and capUnifyFirst is
    // spelled "AsFirstOccurence" with one r.
    const auto v = ExportedValues(s);
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"Formatter.Enabled", u"False"},
        {u"DelphiFormatter.UseTabs", u"True"},
        {u"DelphiFormatter.NewLineAfterSemicolon", u"False"},
        {u"DelphiFormatter.NewLineAfterSemicolonLf", u"AsIs"},
        {u"DelphiFormatter.NewLineBeforeThen", u"True"},
        {u"DelphiFormatter.NewLineBeforeThenLf", u"Yes"},
        {u"DelphiFormatter.NewLineBetweenElseAndIf", u"False"},
        {u"DelphiFormatter.KeywordsCapitalization", u"AsFirstOccurence"},
        {u"DelphiFormatter.NumbersCapitalization", u"lowercase"},
        {u"DelphiFormatter.CompilerDirectivesCapitalization", u"UPPERCASE"},
        {u"DelphiFormatter.DoNotIndentAfterPos", u"-1"},
        {u"DelphiFormatter.SpaceAfterFunction", u"Yes"},
        {u"DelphiFormatter.NewLineInClassInheritances", u"IfLong"},
        {u"DelphiFormatter.LineBreak", u"CRLF"},
        {u"DelphiFormatter.DecreaseLabelsIndent", u"ToBlockIndent"},
        {u"DelphiFormatter.CommentBracesSpaces", u"None"},
        {u"DelphiFormatter.ResolveSpaceConflictAs", u"NoSpace"},
        {u"DelphiFormatter.RemoveNewLinesInEndElseBegin", u"False"},
        {u"DelphiFormatter.AssignSpaces", u"BeforeAndAfter"},
    };
    // at throws std::out_of_range when an option was not exported, which fails the test.
    for (const auto& [name, value] : expected) EXPECT_EQ(v.at(name), value);
}

TEST(TogetherExport, WordHelpers)
{
    EXPECT_EQ(BoolText(true), u"True");
    EXPECT_EQ(CapitalizationText(capFirstUp), u"FirstUp");
    EXPECT_EQ(UseSpaceText(spAsIs), u"AsIs");
    EXPECT_EQ(InnerOuterText(ioInnerAndOuter), u"InnerAndOuter");
    EXPECT_EQ(SpaceConflictText(scSpace), u"Space");
    EXPECT_EQ(IndentCommentsText(icAsCode), u"AsCode");
    EXPECT_EQ(UnindentText(unToOneIndent), u"ToOneIndent");
    EXPECT_EQ(LfCaseText(lfNo), u"No");
    EXPECT_EQ(LfCaseExText(lxAsIs), u"AsIs");
    EXPECT_EQ(LineEndingText(leSystemDefault), u"SystemDefault");
    // An ordinal outside the enumeration gives an empty word rather than an exception.
    EXPECT_EQ(CapitalizationText(static_cast<TCapitalization>(9)), u"");
}

TEST(TogetherExport, XmlEscapeTable)
{
    // Every & is escaped, even one that already starts an entity, so "&amp;" becomes "&amp;amp;".
    // The apostrophe is left as it is.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"", u""},
        {u"plain", u"plain"},
        {u"a & b", u"a &amp; b"},
        {u"&amp;", u"&amp;amp;"},
        {u"<x>", u"&lt;x&gt;"},
        {u"say \"hi\"", u"say &quot;hi&quot;"},
        {u"it's", u"it's"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(XmlEscape(in), out);

    std::u16string line;
    // WriteOption adds the DelphiFormatter prefix, the fixed Category and Levels, a two-space
    // indent and CR LF, and escapes only the value here.
    WriteOption(line, u"X", u"T", u"<&>");
    EXPECT_EQ(line, u"  <Option Name=\"DelphiFormatter.X\" Type=\"T\" Category=\"DelphiFormatter\" "
                    u"Value=\"&lt;&amp;&gt;\" Levels=\"Formatter\" />\r\n");
}

// Reading the export back onto a different record reproduces every written
// field; only the two fields that profiles do not carry keep the base's.
TEST(TogetherExport, ImportReproducesEveryWrittenField)
{
    // The random base differs from each sample, so a field the import failed to write would show
    // up as the base's value.
    const TFormatterSettings base = samples::RandomSettings(99);
    for (const TFormatterSettings& s : samples::InRangeSamples()) {
        const auto options = TTogetherConfigReader::Parse(TTogetherExport::ToConfigXml(s));
        EXPECT_TRUE(TTogetherMap::CollectErrors(options).empty());
        TFormatterSettings got = base;
        TTogetherMap::ApplyToSettings(got, options);
        TFormatterSettings expected = s;
        // The two fields no profile carries keep the base's values, so the expected record takes
        // them from there.
        expected.IndentAsm = base.IndentAsm;
        expected.IndentClassDefinitionBody = base.IndentClassDefinitionBody;
        EXPECT_EQ(got, expected);
    }
}

TEST(TogetherExport, ValuesTheImportDoesNotTakeKeepTheBase)
{
    TFormatterSettings s;
    // The record accepts these four values, but the import readers reject them: zero tab size, a
    // -1 cap, zero continuation indent and zero margin.
    s.TabWidth = 0;
    s.DoNotIndentAfterPos = -1;
    s.ContinuationIndent = 0;
    s.RightMargin = 0;
    const TFormatterSettings base = samples::RandomSettings(3);
    TFormatterSettings got = base;
    TTogetherMap::ApplyToSettings(got, TTogetherConfigReader::Parse(TTogetherExport::ToConfigXml(s)));
    EXPECT_EQ(got.TabWidth, base.TabWidth);
    EXPECT_EQ(got.DoNotIndentAfterPos, base.DoNotIndentAfterPos);
    EXPECT_EQ(got.ContinuationIndent, base.ContinuationIndent);
    EXPECT_EQ(got.RightMargin, base.RightMargin);
    // IndentSize is in range, which shows the other options from the same text are still applied.
    EXPECT_EQ(got.IndentSize, s.IndentSize);
}

using TogetherExportFile = samples::ConfigTempDir;

TEST_F(TogetherExportFile, WritesUtf8WithBomAndReadsBack)
{
    const std::u16string path = Path("profile.config");
    // The older, longer content must be replaced entirely, with no tail left behind.
    kavo::platform::WriteAllBytesAtomic(path, kavo::platform::Bytes{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't',
                                                                    ' ', 'l', 'o', 'n', 'g', 'e', 'r', '.', '.', '.'});
    TFormatterSettings s = samples::RandomSettings(5);
    TTogetherExport::ExportToFile(s, path);

    const kavo::platform::Bytes bytes = kavo::platform::ReadAllBytes(path);
    // The file holds the UTF-8 BOM followed by the UTF-8 form of the same text ToConfigXml
    // returns.
    const std::string expected = "\xEF\xBB\xBF" + kavo::platform::ToUtf8(TTogetherExport::ToConfigXml(s));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    TFormatterSettings got;
    TTogetherMap::ApplyToSettings(got, TTogetherConfigReader::ParseFile(path));
    // These two fields are not in the file, so they are copied from the record read back before
    // comparing.
    s.IndentAsm = got.IndentAsm;
    s.IndentClassDefinitionBody = got.IndentClassDefinitionBody;
    EXPECT_EQ(got, s);
}

TEST_F(TogetherExportFile, MissingDirectoryRaisesAndWritesNothing)
{
    const std::u16string path = Path("no/such/dir/profile.config");
    // A missing directory raises EStreamError. The export does not create directories.
    EXPECT_THROW(TTogetherExport::ExportToFile(TFormatterSettings::Default(), path), kavo::platform::EStreamError);
    // A failed export leaves no partial file behind.
    EXPECT_FALSE(kavo::platform::FileExists(path));
}

} // namespace
