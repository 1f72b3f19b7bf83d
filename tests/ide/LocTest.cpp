#include "ide/UiTexts.h"
#include "ide/Loc.h"
#include "ide/PluginModule.h"

#include "TextsFixture.h"

#include "host/win/Resources.h"

#include <gtest/gtest.h>

using namespace kavo::ide;
using namespace kavo::host::win;

namespace {

class Loc : public kavo::ide::fake::TextsFixture {
protected:
    // A German text of our own in the plug-in module, as the tables would add it.
    static void AddGerman(const std::u16string& key, const std::u16string& text)
    {
        AddRcDataText(HInstance(), GermanResourceName(key), text);
    }
};

TEST_F(Loc, LanguagePrefixNamesOnlyGerman)
{
    EXPECT_EQ(LanguagePrefix(CLanguageGerman), u"DE.");
    EXPECT_EQ(LanguagePrefix(CLanguageEnglish), u"");
    EXPECT_EQ(LanguagePrefix(7), u"");
}

TEST_F(Loc, ExpandLineBreaks)
{
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"", u""},
        {u"no break", u"no break"},
        {u"a\\nb", u"a\r\nb"},
        {u"\\n\\n", u"\r\n\r\n"},
        {u"end\\", u"end\\"},         // a lone backslash at the end stays
        {u"\\\\n", u"\\\r\n"},         // left to right: the second backslash pairs with n
        {u"\\N and \\t", u"\\N and \\t"}, // only a lower-case n
        {u"real\nLF", u"real\nLF"},    // an LF already in the text stays as it is
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandLineBreaks(c.in), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST_F(Loc, TrChoosesGermanOnlyWhereAResourceHasText)
{
    AddGerman(u"test.empty", u"");
    AddGerman(u"test.lines", u"eins\nzwei\\ndrei");
    struct Case {
        uint8_t language;
        std::u16string key, english, expected;
    } cases[] = {
        {CLanguageEnglish, u"dlg.format.noActiveModule", u"Kavo Formatter: no active module.",
         u"Kavo Formatter: no active module."},
        {CLanguageGerman, u"dlg.format.noActiveModule", u"Kavo Formatter: no active module.",
         u"Kavo Formatter: Kein aktives Modul."},
        // the lookup ignores the case of the key
        {CLanguageGerman, u"DLG.Format.NoActiveModule", u"x", u"Kavo Formatter: Kein aktives Modul."},
        {CLanguageGerman, u"page.alignment", u"Alignment", u"Ausrichten"},
        // missing and empty German resources give the English text
        {CLanguageGerman, u"test.missing", u"English only", u"English only"},
        {CLanguageGerman, u"test.empty", u"English only", u"English only"},
        // a literal backslash-n becomes CR LF in both languages; an LF stays
        {CLanguageEnglish, u"test.missing", u"one\\ntwo", u"one\r\ntwo"},
        {CLanguageGerman, u"test.missing", u"one\\ntwo", u"one\r\ntwo"},
        {CLanguageGerman, u"test.lines", u"one", u"eins\nzwei\r\ndrei"},
        {CLanguageEnglish, u"test.lines", u"one", u"one"},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        EXPECT_EQ(Tr(c.key, c.english), c.expected) << std::string(c.key.begin(), c.key.end());
    }
}

TEST_F(Loc, TryTrOnlyInGermanAndOnlyForExistingTexts)
{
    std::u16string text = u"stale";
    EXPECT_FALSE(TryTr(u"page.general", text));  // English: even an existing resource is not used
    EXPECT_EQ(text, u"");

    SetLanguage(CLanguageGerman);
    EXPECT_TRUE(TryTr(u"page.general", text));
    EXPECT_EQ(text, u"Allgemein");

    text = u"stale";
    EXPECT_FALSE(TryTr(u"page.nothing", text));
    EXPECT_EQ(text, u"");
}

TEST_F(Loc, LoadResTextReadsSizeOverTwoUnits)
{
    std::u16string text = u"stale";
    EXPECT_FALSE(LoadResText(u"DE.NO.SUCH.KEY", text));
    EXPECT_EQ(text, u"");

    // An odd byte count: the last byte is not part of the text.
    AddResource(HInstance(), RT_RCDATA, u"DE.TEST.ODD", {'A', 0, 'B', 0, 'C'});
    EXPECT_TRUE(LoadResText(u"de.test.odd", text));
    EXPECT_EQ(text, u"AB");

    // A resource of another type is not a text.
    AddResource(HInstance(), RT_BITMAP, u"DE.TEST.BITMAP", {'A', 0});
    EXPECT_FALSE(LoadResText(u"DE.TEST.BITMAP", text));
}

TEST_F(Loc, TrFmtSubstitutesOnlyCounts)
{
    struct Case {
        std::u16string format;
        std::initializer_list<int64_t> args;
        std::u16string expected;
    } cases[] = {
        {u"%d option(s) skipped.", {2}, u"2 option(s) skipped."},
        {u"%d of %d", {1, 9000000000LL}, u"1 of 9000000000"},
        {u"%d", {-5}, u"-5"},
        {u"100%% done, %d left", {3}, u"100% done, 3 left"},
        // anything but %d and %% stays literal, and so does a %d without argument
        {u"%s and %d", {4}, u"%s and 4"},
        {u"%d and %d", {7}, u"7 and %d"},
        {u"%5d|%x|%", {1}, u"%5d|%x|%"},
        {u"no specifier", {1, 2}, u"no specifier"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrFmt(u"test.missing", c.format, c.args), c.expected)
            << std::string(c.format.begin(), c.format.end());
}

TEST_F(Loc, TrFmtFormatsTheGermanText)
{
    SetLanguage(CLanguageGerman);
    EXPECT_EQ(TrFmt(u"profile.import.ignoredInvalid", u"%d invalid value(s) ignored.", {1}),
              u"1 ungueltige(r) Wert(e) ignoriert.");
    // A translation with a stray specifier does not fail.
    AddGerman(u"test.stray", u"%s %d %n %");
    EXPECT_EQ(TrFmt(u"test.stray", u"%d", {12}), u"%s 12 %n %");
}

TEST_F(Loc, WithoutTheModuleEverythingIsEnglish)
{
    SetLanguage(CLanguageGerman);
    UnregisterPluginModule();
    std::u16string text;
    EXPECT_FALSE(TryTr(u"page.casing", text));
    EXPECT_EQ(Tr(u"page.casing", u"Casing"), u"Casing");
}

} // namespace
