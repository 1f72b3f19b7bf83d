/*
 * Tests the Casing options page's combo boxes against the stored TFormatterSettings: how each
 * capitalization value is shown and what the page writes back. Settings are stored globally before
 * the page is opened with Open. Values are then read either after OK through BaseSettings or live
 * from the open dialog through CurrentDialogSettings.
 */
#include "FrameBindingTestSupport.h"

namespace kavo::ide::testing {
namespace {

using namespace formatter;

using CasingPage = PagesFixture;

// "As first occurrence" from an .editorconfig or a profile: only the
// identifiers' list shows it; the others show "Unchanged" and write capAsIs.
TEST_F(CasingPage, FirstOccurrenceOnlyWhereTheListOffersIt)
{
    TFormatterSettings stored;
    // capUnifyFirst is stored even in the four fields whose lists do not offer it.
    stored.KeywordCase = stored.CompilerDirectiveCase = stored.NumberCase = stored.BuiltinTypeCase = capUnifyFirst;
    stored.OtherWordsCapitalization = capUnifyFirst;
    TEditorConfigProvider::SetGlobalSettings(stored);
    Open<TCasingOptionsPage, TFmtCasingFrame>();
    for (const char16_t* name : {u"cmbKeywords", u"cmbDirectives", u"cmbNumbers", u"cmbBuiltinTypes"})
        EXPECT_EQ(Control<TComboBox>(name)->Text(), u"Unchanged") << platform::ToUtf8(name);
    EXPECT_EQ(Control<TComboBox>(u"cmbOtherWords")->Text(), u"As first occurrence");
    // Saving writes the shown choice, so the four fields that showed "Unchanged" come back as
    // capAsIs and only OtherWordsCapitalization keeps capUnifyFirst.
    ASSERT_TRUE(Dialog().Ok());
    const TFormatterSettings saved = BaseSettings();
    EXPECT_EQ(saved.KeywordCase, capAsIs);
    EXPECT_EQ(saved.CompilerDirectiveCase, capAsIs);
    EXPECT_EQ(saved.NumberCase, capAsIs);
    EXPECT_EQ(saved.BuiltinTypeCase, capAsIs);
    EXPECT_EQ(saved.OtherWordsCapitalization, capUnifyFirst);
}

TEST_F(CasingPage, ItemsStandForTheirValues)
{
    Open<TCasingOptionsPage, TFmtCasingFrame>();
    struct Case {
        const char16_t* combo;
        const char16_t* item;
        TSettingsFieldId field;
        TCapitalization value;
    };
    // Two labels can stand for one value: "First letter uppercase" and "Pascal (Integer,
    // AnsiString)" both give capFirstUp. The cases run in order on one open dialog, each read
    // right after its selection.
    const Case cases[] = {
        {u"cmbKeywords", u"UPPERCASE", sfKeywordCase, capUpper},
        {u"cmbDirectives", u"lowercase", sfCompilerDirectiveCase, capLower},
        {u"cmbNumbers", u"First letter uppercase", sfNumberCase, capFirstUp},
        {u"cmbBuiltinTypes", u"Pascal (Integer, AnsiString)", sfBuiltinTypeCase, capFirstUp},
        {u"cmbBuiltinTypes", u"Unchanged", sfBuiltinTypeCase, capAsIs},
        {u"cmbOtherWords", u"As first occurrence", sfOtherWordsCapitalization, capUnifyFirst},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Dialog().SetValue(c.combo, c.item)) << platform::ToUtf8(c.item);
        // GetFieldOrdinal reads a field by its id as a number, so a single check covers every
        // casing field.
        EXPECT_EQ(GetFieldOrdinal(CurrentDialogSettings(), c.field), c.value) << platform::ToUtf8(c.item);
    }
    // No selection reads as capAsIs.
    Control<TComboBox>(u"cmbKeywords")->SetItemIndex(-1);
    EXPECT_EQ(CurrentDialogSettings().KeywordCase, capAsIs);
}

} // namespace
} // namespace kavo::ide::testing
