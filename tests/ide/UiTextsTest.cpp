// The plug-in's text files: both languages hold the same keys with matching
// placeholders and hints, every key the code uses has a text, every text of
// an option page belongs to a control of that page, and the German texts
// reach the module as resources.
#include "ide/UiTexts.h"

#include "BaseFrameTestSupport.h"
#include "TextsFixture.h"

#include "components/MarkdownParser.h"
#include "engine/Engine.h"
#include "engine/EngineLoc.h"
#include "ide/AlignFrame.h"
#include "ide/BlankLinesFrame.h"
#include "ide/CasingFrame.h"
#include "ide/FrameBinding.h"
#include "ide/GeneralFrame.h"
#include "ide/IndentFrame.h"
#include "ide/LineBreaksFrame.h"
#include "ide/ProfileStatus.h"
#include "ide/ReflowFrame.h"
#include "ide/SpacingFrame.h"
#include "platform/Text.h"
#include "host/vcl/TypInfo.h"
#include "host/win/Resources.h"
#include "tools/textgen/TextsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace kavo;
using namespace kavo::ide;

namespace {

std::string Narrow(std::u16string_view s) { return platform::ToUtf8(s); }

std::map<std::u16string_view, std::u16string_view> Table(std::span<const TUiText> texts)
{
    std::map<std::u16string_view, std::u16string_view> table;
    for (const TUiText& t : texts)
        table.emplace(t.Key, t.Text);
    return table;
}

// The "%d" placeholders of a text in order ("%%" is a literal percent sign).
int Placeholders(std::u16string_view text)
{
    int count = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'%') {
            count += text[i + 1] == u'd';
            ++i;
        }
    return count;
}

// The shape of a hint's tables: per table, its rows' cell counts.
void TableShapes(const complib::TMdNode* node, std::vector<std::vector<size_t>>& shapes)
{
    if (node->NodeType == complib::ntTable) {
        shapes.emplace_back();
        for (const auto& row : node->Children())
            shapes.back().push_back(size_t(row->ChildCount()));
    }
    for (const auto& child : node->Children())
        TableShapes(child.get(), shapes);
}

// The cells of each table line ("| a | b |" has two).
size_t PipeCells(std::u16string_view line)
{
    size_t pipes = 0;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == u'|' && (i == 0 || line[i - 1] != u'\\'))
            ++pipes;
    return pipes - 1;
}

TEST(UiTexts, BothLanguagesHoldTheSameKeysInTheSameOrder)
{
    const auto english = EnglishUiTexts();
    const auto german = GermanUiTexts();
    const auto en = Table(english);
    const auto de = Table(german);
    for (const auto& [key, text] : en)
        EXPECT_TRUE(de.contains(key)) << "no German text for " << Narrow(key);
    for (const auto& [key, text] : de)
        EXPECT_TRUE(en.contains(key)) << "no English text for " << Narrow(key);
    ASSERT_EQ(english.size(), german.size());
    for (size_t i = 0; i < english.size(); ++i)
        EXPECT_EQ(Narrow(english[i].Key), Narrow(german[i].Key)) << "entry " << i;
}

TEST(UiTexts, PlaceholdersMatchBetweenTheLanguages)
{
    const auto de = Table(GermanUiTexts());
    int withPlaceholders = 0;
    for (const TUiText& t : EnglishUiTexts()) {
        const auto it = de.find(t.Key);
        if (it == de.end())
            continue;
        EXPECT_EQ(Placeholders(t.Text), Placeholders(it->second)) << Narrow(t.Key);
        withPlaceholders += Placeholders(t.Text) > 0;
    }
    EXPECT_GT(withPlaceholders, 0);  // the check sees the import messages
    EXPECT_EQ(Placeholders(u"%d of %d, 100%%"), 2);
    EXPECT_EQ(Placeholders(u"%%d"), 0);
}

// Every hint parses as markdown: a level-3 heading first, a closing quote
// line last, and value tables of the same shape in both languages, each row
// with as many cells as its header.
TEST(UiTexts, HintsParseWithTheirValueTablesIntact)
{
    const auto de = Table(GermanUiTexts());
    int hints = 0, tables = 0;
    for (const TUiText& t : EnglishUiTexts()) {
        if (!t.Key.ends_with(u".Hint"))
            continue;
        ++hints;
        SCOPED_TRACE(Narrow(t.Key));
        const auto german = de.find(t.Key);
        ASSERT_NE(german, de.end());
        std::vector<std::vector<size_t>> shapes[2];
        const std::u16string_view texts[2] = {t.Text, german->second};
        for (int lang = 0; lang < 2; ++lang) {
            complib::TMdParser parser;
            const auto doc = parser.Parse(std::u16string(texts[lang]));
            ASSERT_GE(doc->ChildCount(), 2);
            EXPECT_EQ(doc->Child(0)->NodeType, complib::ntHeading);
            EXPECT_EQ(doc->Child(0)->HeadingLevel, 3);
            EXPECT_EQ(doc->Child(doc->ChildCount() - 1)->NodeType, complib::ntBlockquote);
            TableShapes(doc.get(), shapes[lang]);
            for (const std::u16string& line : platform::SplitLines(texts[lang])) {
                if (line.starts_with(u"|")) {
                    EXPECT_EQ(PipeCells(line), 2u) << Narrow(line);
                }
            }
        }
        EXPECT_EQ(shapes[0], shapes[1]) << "the German tables differ from the English ones";
        for (const auto& shape : shapes[0])
            for (size_t cells : shape)
                EXPECT_EQ(cells, shape.front());
        tables += int(shapes[0].size());
    }
    EXPECT_GT(hints, 50);
    EXPECT_GT(tables, 20);
}

// How a hint ends: with its default line, and for the options that act only
// while user line breaks are not kept, then with the note that says so.
enum class THintEnding { Other, Default, DefaultThenMasterNote };

// What a hint is made of, language aside: its code examples (each marked as
// pascal) and how it ends.
struct THintShape {
    int CodeBlocks = 0;
    bool AllPascal = true;
    THintEnding Ending = THintEnding::Other;
    bool operator==(const THintShape&) const = default;
};

THintShape ShapeOf(std::u16string_view text, bool german)
{
    THintShape shape;
    bool inCode = false;
    const std::vector<std::u16string> lines = platform::SplitLines(text);
    for (const std::u16string& line : lines) {
        if (line.starts_with(u"```")) {
            if (!inCode) {
                ++shape.CodeBlocks;
                shape.AllPascal = shape.AllPascal && line == u"```pascal";
            }
            inCode = !inCode;
        }
    }
    EXPECT_FALSE(inCode) << "a code example is not closed";
    auto isDefault = [&](const std::u16string& line) {
        return line.starts_with(german ? u"> Standard: " : u"> Default: ") && line.ends_with(u".");
    };
    const std::u16string note = german ? u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."
                                       : u"> Only acts while *Keep user line breaks* is off.";
    const size_t n = lines.size();
    if (n >= 1 && isDefault(lines[n - 1]))
        shape.Ending = THintEnding::Default;
    else if (n >= 3 && isDefault(lines[n - 3]) && lines[n - 2] == u">" && lines[n - 1] == note)
        shape.Ending = THintEnding::DefaultThenMasterNote;
    return shape;
}

void PrintTo(THintEnding e, std::ostream* os)
{
    *os << (e == THintEnding::Default ? "default line"
            : e == THintEnding::DefaultThenMasterNote ? "default line, then the note" : "neither");
}

void PrintTo(const THintShape& s, std::ostream* os)
{
    *os << "{code blocks " << s.CodeBlocks << ", all pascal " << s.AllPascal << ", ending ";
    PrintTo(s.Ending, os);
    *os << "}";
}

// The options of the Line Breaks page's rule group and of the Reflow page act
// only while user line breaks are not kept.
bool ActsOnlyWithoutKeptBreaks(std::u16string_view key)
{
    return (key.starts_with(u"TFmtLineBreaksFrame.") && key != u"TFmtLineBreaksFrame.chkKeepUserLinebreaks.Hint")
        || key.starts_with(u"TFmtReflowFrame.");
}

TEST(UiTexts, HintsHaveTheSameShapeInBothLanguages)
{
    const auto de = Table(GermanUiTexts());
    for (const TUiText& t : EnglishUiTexts()) {
        if (!t.Key.ends_with(u".Hint"))
            continue;
        SCOPED_TRACE(Narrow(t.Key));
        const THintShape english = ShapeOf(t.Text, false);
        EXPECT_TRUE(english.AllPascal);
        EXPECT_EQ(english.Ending,
            ActsOnlyWithoutKeptBreaks(t.Key) ? THintEnding::DefaultThenMasterNote : THintEnding::Default)
            << "the hint does not end with its default line (then the note where it applies)";
        EXPECT_EQ(ShapeOf(de.at(t.Key), true), english);
    }
}

// The indent-width hint is the pattern of the others: a heading, one
// paragraph, an example of five lines with the two settings side by side,
// and the default.
TEST(UiTexts, TheIndentWidthHintHasItsDocumentedShape)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        const auto texts = Table(german ? GermanUiTexts() : EnglishUiTexts());
        const std::vector<std::u16string> lines = platform::SplitLines(texts.at(u"TFmtGeneralFrame.edtIndentSize.Hint"));
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_TRUE(lines[0].starts_with(u"### ") && lines[0].size() > 4);
        EXPECT_EQ(lines[1], u"");
        EXPECT_FALSE(lines[2].empty());
        EXPECT_EQ(lines[3], u"");
        EXPECT_EQ(lines[4], u"```pascal");
        for (size_t i = 5; i < 10; ++i) {
            // Two pictures: the left one ends in a run of blanks before the right one.
            const size_t gap = lines[i].find(u"    ", lines[i].find_first_not_of(u' '));
            EXPECT_NE(gap, std::u16string::npos) << Narrow(lines[i]);
        }
        EXPECT_EQ(lines[10], u"```");
        EXPECT_EQ(lines[11], u"");
        EXPECT_EQ(lines[12], german ? u"> Standard: 2." : u"> Default: 2.");
    }
}

// The continuation-indent example shows what the formatter makes of its
// left picture with each of the two settings its header names.
TEST(UiTexts, TheContinuationIndentExampleIsWhatTheFormatterGives)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        const auto texts = Table(german ? GermanUiTexts() : EnglishUiTexts());
        const std::vector<std::u16string> lines =
            platform::SplitLines(texts.at(u"TFmtIndentFrame.edtContinuationIndent.Hint"));
        const auto open = std::find(lines.begin(), lines.end(), u"```pascal");
        ASSERT_NE(open, lines.end());
        const std::u16string& header = *(open + 1);
        const size_t column = header.find(u"//", 2);
        ASSERT_NE(column, std::u16string::npos);
        ASSERT_TRUE(header.ends_with(german ? u"Fortsetzung 4" : u"Continuation 4")) << Narrow(header);
        std::u16string left, right;
        for (auto line = open + 2; line != lines.end() && *line != u"```"; ++line) {
            const std::u16string l = line->substr(0, column);
            left += l.substr(0, l.find_last_not_of(u' ') + 1) + u"\r\n";
            right += (line->size() > column ? line->substr(column) : u"") + u"\r\n";
        }
        for (const auto& [indent, picture] : {std::pair{2, left}, std::pair{4, right}}) {
            formatter::TFormatterSettings settings = formatter::TFormatterSettings::Default();
            settings.ContinuationIndent = indent;
            const formatter::TFormatResult result = formatter::TFormatterEngine::Format(left, settings);
            ASSERT_TRUE(result.Success);
            EXPECT_EQ(Narrow(result.Output), Narrow(picture)) << "continuation " << indent;
        }
    }
}

// Keys are unique without regard to case (the resource lookup ignores it);
// German texts are ASCII with the transliterations and LF line breaks.
TEST(UiTexts, KeysAreUniqueAndGermanTextsPlain)
{
    std::set<std::u16string> seen;
    for (const TUiText& t : GermanUiTexts()) {
        EXPECT_TRUE(seen.insert(platform::AsciiUpperCase(t.Key)).second) << Narrow(t.Key);
        for (char16_t c : t.Text)
            EXPECT_TRUE(c == u'\n' || (c >= u' ' && c < 0x7F)) << Narrow(t.Key) << " holds U+" << std::hex << int(c);
    }
}

TEST(UiTexts, EveryEngineKeyHasItsTexts)
{
    const auto en = Table(EnglishUiTexts());
    const auto de = Table(GermanUiTexts());
    for (size_t i = 0; i < formatter::CEngineLocKeys.size(); ++i) {
        const std::u16string_view key = formatter::CEngineLocKeys[i];
        ASSERT_TRUE(en.contains(key) && de.contains(key)) << Narrow(key);
        // The command line shows the engine's own English; the file must agree.
        EXPECT_EQ(en.at(key), formatter::CEngineLocEnglish[i]) << Narrow(key);
        EXPECT_TRUE(de.at(key).starts_with(u"(erwartet: ") && de.at(key).ends_with(u")")) << Narrow(de.at(key));
    }
}

// The text keys that the plug-in's sources ask for, each with its file's name.
std::vector<std::pair<std::string, tools::TAskedKey>> KeysAskedForByThePlugIn()
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(KAVO_SOURCE_DIR) / "ide";
    EXPECT_TRUE(fs::is_directory(dir));
    std::vector<std::pair<std::string, tools::TAskedKey>> keys;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (tools::TAskedKey& asked : tools::KeysAskedFor(platform::FromUtf8(text.str())))
            keys.emplace_back(path.filename().string(), std::move(asked));
    }
    return keys;
}

// Every key the plug-in's sources name has its English text (and so, by the
// test above, its German one), whoever added the call.
TEST(UiTexts, EveryKeyNamedInTheSourcesHasAText)
{
    int keys = 0;
    for (const auto& [file, asked] : KeysAskedForByThePlugIn()) {
        std::u16string_view english;
        EXPECT_TRUE(FindEnglishText(asked.Key, english))
            << "no text for \"" << Narrow(asked.Key) << "\" used in " << file << ":" << asked.Line;
        ++keys;
    }
    EXPECT_GT(keys, 20);
}

// The generator's check knows every text of the option pages, although the
// pages build those keys at run time: one that went missing from both files
// would stop the build.
TEST(UiTexts, TheBuildCheckKnowsEveryPageText)
{
    std::set<std::u16string> asked;
    std::set<std::u16string> lists;  // "<class>.<control>.Item"
    for (const auto& [file, key] : KeysAskedForByThePlugIn()) {
        asked.insert(key.Key);
        if (key.Items)
            lists.insert(key.Key.substr(0, key.Key.size() - 1));
    }
    int pageTexts = 0;
    for (const TUiText& t : EnglishUiTexts()) {
        if (!t.Key.starts_with(u"TFmt"))
            continue;
        ++pageTexts;
        const size_t item = t.Key.rfind(u".Item");
        const bool inList = item != std::u16string_view::npos
            && lists.contains(std::u16string(t.Key.substr(0, item + 5)));
        EXPECT_TRUE(asked.contains(std::u16string(t.Key)) || inList)
            << Narrow(t.Key) << " is not asked for: the build's check does not see its control (declared in its "
            << "frame's class on a line of its own as \"host::vcl::TKind* name = nullptr;\"), or the text is "
            << "left over";
    }
    EXPECT_GT(pageTexts, 300);
}

TEST(UiTexts, AMissingKeyShowsItselfAndIsNoted)
{
    ClearMissingTextKeys();
    std::u16string_view text;
    EXPECT_FALSE(FindEnglishText(u"dlg.no.such.text", text));
    EXPECT_EQ(EnglishText(u"dlg.no.such.text"), u"dlg.no.such.text");
    EXPECT_EQ(EnglishText(u"page.casing"), u"Casing");
    EXPECT_EQ(MissingTextKeys(), std::vector<std::u16string>{u"dlg.no.such.text"});
    ClearMissingTextKeys();
}

// Building every option page in both languages asks for no missing text,
// and every page text of the files belongs to a control of its page that
// has that property.
class UiTextsOfThePages : public kavo::ide::testing::OptionsFixture {
protected:
    static constexpr int CPageCount = 9;
    // The options dialog with all pages, opened.
    void OpenAllPages()
    {
        Ide();
        AddPage<TGeneralOptionsPage>();
        AddPage<TIndentOptionsPage>();
        AddPage<TCasingOptionsPage>();
        AddPage<TSpacingOptionsPage>();
        AddPage<TLineBreaksOptionsPage>();
        AddPage<TReflowOptionsPage>();
        AddPage<TBlankLinesOptionsPage>();
        AddPage<TAlignOptionsPage>();
        AddPage<TProfileStatusOptionsPage>();
        ASSERT_TRUE(Dialog().Open());
    }
};

TEST_F(UiTextsOfThePages, EveryPageTextHasItsControlAndNoneIsMissing)
{
    std::set<std::u16string> pageKeys;
    for (const TUiText& t : EnglishUiTexts())
        if (t.Key.starts_with(u"TFmt"))
            pageKeys.emplace(t.Key);
    for (uint8_t language : {CLanguageEnglish, CLanguageGerman}) {
        SCOPED_TRACE(int(language));
        SetLanguage(language);
        ClearMissingTextKeys();
        OpenAllPages();
        for (int page = 0; page < CPageCount; ++page) {
            auto* frame = dynamic_cast<TFmtBaseFrame*>(Dialog().Visit(page));
            ASSERT_NE(frame, nullptr);
            const std::u16string prefix = frame->ClassName() + u".";
            for (auto it = pageKeys.begin(); it != pageKeys.end();) {
                if (!it->starts_with(prefix)) {
                    ++it;
                    continue;
                }
                // "<class>.<control>[.Hint|.TextHint|.Item<n>|.Column<n>]"
                const std::u16string rest = it->substr(prefix.size());
                const size_t dot = rest.find(u'.');
                const std::u16string name = rest.substr(0, dot);
                const std::u16string suffix = dot == std::u16string::npos ? u"" : rest.substr(dot + 1);
                auto* control = frame->FindComponent(name);
                EXPECT_NE(control, nullptr) << "no control for " << Narrow(*it);
                if (control) {
                    const std::u16string property = suffix.empty() ? u"Caption"
                                                    : suffix.starts_with(u"Item") ? u"Items"
                                                    : suffix.starts_with(u"Column") ? u"Columns"
                                                                                    : suffix;
                    EXPECT_NE(host::vcl::GetPropInfo(control, property), nullptr) << Narrow(*it);
                }
                it = pageKeys.erase(it);
            }
        }
        Dialog().Cancel();
        EXPECT_EQ(MissingTextKeys(), std::vector<std::u16string>{});
        FIde.reset();
    }
    EXPECT_EQ(pageKeys, std::set<std::u16string>{}) << "texts of a page that is not built";
}

// The build's check of the lists (kavo-listcheck) sees every list of the
// pages: each list whose items the files hold is built through an item map,
// which has as many values as the list has items.
TEST_F(UiTextsOfThePages, TheBuildCheckSeesEveryListOfThePages)
{
    OpenAllPages();
    for (int page = 0; page < CPageCount; ++page)
        ASSERT_NE(Dialog().Visit(page), nullptr);
    Dialog().Cancel();
    std::map<std::u16string, int> items;  // "<class>.<control>" -> items in the files
    for (const TUiText& t : EnglishUiTexts()) {
        const size_t item = t.Key.rfind(u".Item");
        if (t.Key.starts_with(u"TFmt") && item != std::u16string_view::npos)
            ++items[std::u16string(t.Key.substr(0, item))];
    }
    EXPECT_GT(items.size(), 30u);
    for (const auto& [list, count] : items) {
        const auto built = BuiltLists().find(list);
        ASSERT_NE(built, BuiltLists().end()) << Narrow(list) << " is not built through an item map";
        EXPECT_EQ(built->second, count) << Narrow(list);
    }
}

// A text as a page shows it, compared without the forms' ways of storing
// line breaks and bars: CR LF as LF, an encoded hint bar as "|".
std::u16string Comparable(std::u16string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        out += text[i] == u'\uE000' ? u'|' : text[i];
    }
    return out;
}

// What every page shows, in each language, is the text of its file under the
// control's key (after the "\n" escapes are expanded): captions, list items,
// text hints and hints alike. A wording is changed in the file alone.
TEST_F(UiTextsOfThePages, EveryPageShowsTheTextsOfItsFile)
{
    for (uint8_t language : {CLanguageEnglish, CLanguageGerman}) {
        SCOPED_TRACE(int(language));
        SetLanguage(language);
        const auto texts = Table(language == CLanguageGerman ? GermanUiTexts() : EnglishUiTexts());
        OpenAllPages();
        int compared = 0;
        for (int page = 0; page < CPageCount; ++page) {
            auto* frame = dynamic_cast<TFmtBaseFrame*>(Dialog().Visit(page));
            ASSERT_NE(frame, nullptr);
            const std::u16string prefix = frame->ClassName() + u".";
            for (const auto& [key, text] : texts) {
                if (!key.starts_with(prefix))
                    continue;
                const std::u16string_view rest = key.substr(prefix.size());
                const size_t dot = rest.find(u'.');
                const std::u16string name(rest.substr(0, dot));
                const std::u16string_view suffix = dot == std::u16string_view::npos ? u"" : rest.substr(dot + 1);
                host::vcl::TComponent* control = frame->FindComponent(name);
                ASSERT_NE(control, nullptr) << Narrow(key);
                std::u16string shown;
                if (suffix.starts_with(u"Item")) {
                    auto* items = dynamic_cast<host::vcl::TStrings*>(host::vcl::GetObjectProp(control, u"Items"));
                    const auto index = platform::ParseInt(suffix.substr(4), false);
                    ASSERT_TRUE(items && index && *index < items->Count()) << Narrow(key);
                    shown = items->Get(*index);
                } else {
                    shown = host::vcl::GetStrProp(control, suffix.empty() ? std::u16string(u"Caption")
                                                                              : std::u16string(suffix));
                }
                EXPECT_EQ(Narrow(Comparable(shown)), Narrow(Comparable(ExpandLineBreaks(text)))) << Narrow(key);
                ++compared;
            }
        }
        EXPECT_GT(compared, 300);
        Dialog().Cancel();
        FIde.reset();
    }
    SetLanguage(CLanguageEnglish);
}

using UiTextResources = fake::TextsFixture;

TEST_F(UiTextResources, GermanTextsAreResourcesNamedByTheKeyInCapitals)
{
    EXPECT_EQ(GermanResourceName(u"TFmtProfileStatusFrame.btnReset"), u"DE.TFMTPROFILESTATUSFRAME.BTNRESET");
    using namespace kavo::host::win;
    for (const TUiText& t : GermanUiTexts()) {
        HRSRC res = FindResource(HInstance(), GermanResourceName(t.Key), RT_RCDATA);
        ASSERT_NE(res, nullptr) << Narrow(t.Key);
        const auto* data = static_cast<const char16_t*>(LockResource(LoadResource(HInstance(), res)));
        // The text itself, with its LF line breaks.
        EXPECT_EQ(std::u16string_view(data, SizeofResource(HInstance(), res) / 2), t.Text) << Narrow(t.Key);
    }
}

} // namespace
