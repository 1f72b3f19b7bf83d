/*
 * Tests the settings bindings used by the option frames. TItemMap translates between a setting's
 * value and a list's item index. TFormBuilder creates named controls, gives them texts found by
 * "TForm.<name>" keys and binds each one to a settings field in TFieldBindings. TFieldBindings
 * then loads a TFormatterSettings into the controls and reads them back. ValidateNumbers and
 * EditNumber check and parse the number edits. The fixture builds one form with seven bound
 * controls in SetUp, and each test loads, edits and reads through them. Texts come from FormTexts;
 * keys it lacks are noted in a list that SetUp clears.
 */
#include "ide/FrameBinding.h"

#include "FileTexts.h"

#include "ide/Loc.h"
#include "ide/UiTexts.h"
#include "platform/Text.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/Forms.h"
#include "host/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

using namespace kavo::ide;
using namespace kavo::formatter;
using namespace kavo::host::vcl;

namespace {

// Chosen far from every value in the tables below, so a real ordinal can never be mistaken for "no
// value".
constexpr int CKeep = -1000;  // stands for "the field keeps its value" in the tables

// OrdinalOf gives an empty optional when the index maps to no value; that empty result is turned
// into CKeep so the tables can list it beside real values.
int Read(const TItemMap& map, int index) { return map.OrdinalOf(index).value_or(CKeep); }

// Each case checks three things: the item count, ItemOf for each value and OrdinalOf for each
// index. ByOrdinal(4) has no value for indexes -1, 4 and 9, so the field keeps its value.
// ByOrdinalOr(5, spAsIs) instead reads spAsIs for those indexes. Casing(false) shows capUnifyFirst
// and the unknown value 77 as item 0; Casing(true) gives capUnifyFirst its own item 4.
TEST(ItemMap, ItemsAndValuesOfEveryKind)
{
    struct Case {
        const char* name;
        TItemMap map;
        int count;  // items of the list
        std::vector<std::pair<int32_t, int>> load;  // value -> item
        std::vector<std::pair<int, int>> read;      // index -> value (CKeep)
    };
    const Case cases[] = {
        {"by ordinal, read range 0..3", TItemMap::ByOrdinal(4), 4,
         {{0, 0}, {2, 2}, {3, 3}, {-1, -1}},
         {{-1, CKeep}, {0, 0}, {3, 3}, {4, CKeep}, {9, CKeep}}},
        {"by ordinal or spAsIs", TItemMap::ByOrdinalOr(5, spAsIs), 5,
         {{spNone, 0}, {spAsIs, 4}},
         {{-1, spAsIs}, {0, spNone}, {3, spBeforeAndAfter}, {4, spAsIs}, {5, spAsIs}}},
        {"four casing items", TItemMap::Casing(false), 4,
         {{capAsIs, 0}, {capUpper, 1}, {capLower, 2}, {capFirstUp, 3}, {capUnifyFirst, 0}, {77, 0}},
         {{-1, capAsIs}, {0, capAsIs}, {1, capUpper}, {2, capLower}, {3, capFirstUp}, {4, capAsIs}}},
        {"five casing items", TItemMap::Casing(true), 5,
         {{capAsIs, 0}, {capFirstUp, 3}, {capUnifyFirst, 4}, {77, 0}},
         {{-1, capAsIs}, {3, capFirstUp}, {4, capUnifyFirst}, {5, capAsIs}}},
        {"listed out of ordinal order", TItemMap::Listed({lxAsIs, lxNo, lxYes, lxIfLong}, 0, lxAsIs), 4,
         {{lxAsIs, 0}, {lxNo, 1}, {lxYes, 2}, {lxIfLong, 3}},
         {{-1, lxAsIs}, {0, lxAsIs}, {1, lxNo}, {2, lxYes}, {3, lxIfLong}, {4, lxAsIs}}},
        {"through functions",
         TItemMap::Through(3, [](int32_t v) { return v == lfAsIs ? 0 : v + 1; },
                           [](int i) -> int32_t { return i == 1 ? lfNo : i == 2 ? lfYes : lfAsIs; }),
         3,
         {{lfAsIs, 0}, {lfNo, 1}, {lfYes, 2}},
         {{-1, lfAsIs}, {0, lfAsIs}, {1, lfNo}, {2, lfYes}, {3, lfAsIs}}},
    };
    // The case name and the value or index are streamed into each failure, so a failing row can be
    // found in the table.
    for (const Case& c : cases) {
        EXPECT_EQ(c.map.Count(), c.count) << c.name;
        for (auto [value, item] : c.load) EXPECT_EQ(c.map.ItemOf(value), item) << c.name << " value " << value;
        for (auto [index, value] : c.read) EXPECT_EQ(Read(c.map, index), value) << c.name << " index " << index;
    }
}

// The texts of the test form (class TForm), as a text file would hold them.
bool FormTexts(std::u16string_view key, std::u16string_view& text)
{
    // Keys are "TForm.<control>" for a caption and add ".Hint" or ".ItemN". chkTrim's hint breaks
    // with LF, and the test expects CR LF on the control. cmbKeywords has no hint key, and
    // edtIndent has only a hint.
    static const std::map<std::u16string_view, std::u16string_view> texts = {
        {u"TForm.chkTrim", u"Trim"},         {u"TForm.chkTrim.Hint", u"### Trim\nOn"},
        {u"TForm.edtIndent.Hint", u"### Indent"},
        {u"TForm.lblCap", u"Cap:"},          {u"TForm.edtCap.Hint", u"### Cap"},
        {u"TForm.cmbEnding.Item0", u"System"}, {u"TForm.cmbEnding.Item1", u"CRLF"},
        {u"TForm.cmbEnding.Item2", u"LF"},   {u"TForm.cmbEnding.Item3", u"CR"},
        {u"TForm.lblColon", u"Colon:"},      {u"TForm.cmbColon.Hint", u"### Colon"},
        {u"TForm.cmbColon.Item0", u"None"},  {u"TForm.cmbColon.Item1", u"Before"},
        {u"TForm.cmbColon.Item2", u"After"}, {u"TForm.cmbColon.Item3", u"Both"},
        {u"TForm.cmbColon.Item4", u"Unchanged"},
        {u"TForm.cmbKeywords.Item0", u"Unchanged"}, {u"TForm.cmbKeywords.Item1", u"UPPER"},
        {u"TForm.cmbKeywords.Item2", u"lower"},     {u"TForm.cmbKeywords.Item3", u"First"},
        {u"TForm.rgStyle", u"Indentation"},  {u"TForm.rgStyle.Item0", u"Spaces"},
        {u"TForm.rgStyle.Item1", u"Tab"},
    };
    // False means a missing key; the builder then shows the key itself and notes it as missing.
    const auto it = texts.find(key);
    if (it == texts.end())
        return false;
    text = it->second;
    return true;
}

class FieldBindings : public ::testing::Test {
protected:
    // The language and the missing-key list are reset before any control is built, so the texts
    // and the noted keys belong to this form alone.
    void SetUp() override
    {
        ResetVcl();
        SetLanguage(CLanguageEnglish);
        ClearMissingTextKeys();
        Form = std::make_unique<TForm>(nullptr);
        TFormBuilder build(Form.get(), Bindings, &FormTexts);
        Trim = build.Check(Form.get(), u"chkTrim", sfTrimTrailingWhitespace);
        Indent = build.Edit(Form.get(), u"edtIndent", sfIndentSize);
        // EditRow also creates the panel and the label; only the edit is kept, because the tests
        // read the other two by name.
        Cap = build.EditRow(Form.get(), u"pnlCap", u"lblCap", u"edtCap", sfDoNotIndentAfterPos).Edit;
        Ending = build.Combo(Form.get(), u"cmbEnding", sfLineEnding, TItemMap::ByOrdinal(4));
        Colon = build.ComboRow(Form.get(), u"pnlColon", u"lblColon", u"cmbColon", sfColonSpaces,
                               TItemMap::ByOrdinalOr(5, spAsIs))
                    .Combo;
        Keywords = build.Combo(Form.get(), u"cmbKeywords", sfKeywordCase, TItemMap::Casing(false));
        Style = build.Radio(Form.get(), u"rgStyle", sfIndentStyle, TItemMap::Listed({idtSpace, idtTab}, 0, idtSpace));
    }
    // The form and its components are destroyed first; then the toolkit state is reset so the next
    // test starts from nothing.
    void TearDown() override
    {
        Form.reset();
        ResetVcl();
    }

    // Collects each field the builder binds, in build order, which is the order Fields() reports.
    TFieldBindings Bindings;
    std::unique_ptr<TForm> Form;
    TCheckBox* Trim = nullptr;
    TEdit* Indent = nullptr;
    TEdit* Cap = nullptr;
    TComboBox* Ending = nullptr;
    TComboBox* Colon = nullptr;
    TComboBox* Keywords = nullptr;
    TRadioGroup* Style = nullptr;
};

TEST_F(FieldBindings, BuilderNamesPlacesAndBindsEveryControl)
{
    EXPECT_EQ(Bindings.Fields(), (std::vector<TSettingsFieldId>{sfTrimTrailingWhitespace, sfIndentSize,
                                                                 sfDoNotIndentAfterPos, sfLineEnding, sfColonSpaces,
                                                                 sfKeywordCase, sfIndentStyle}));
    EXPECT_EQ(Bindings.ControlOf(sfColonSpaces), Colon);
    // A field no control is bound to gives nullptr.
    EXPECT_EQ(Bindings.ControlOf(sfRightMargin), nullptr);
    EXPECT_TRUE(Indent->NumbersOnly());
    EXPECT_TRUE(Cap->NumbersOnly());
    EXPECT_EQ(Colon->Style(), csDropDownList);
    EXPECT_EQ(Colon->Items()->Count(), 5);
    // Texts by key: the caption, the hint (with CR LF), the items; none
    // missing.
    EXPECT_EQ(Trim->Caption(), u"Trim");
    // The LF in the text has become CR LF on the control.
    EXPECT_EQ(Trim->Hint(), u"### Trim\r\nOn");
    EXPECT_EQ(Ending->Items()->ToVector(), (std::vector<std::u16string>{u"System", u"CRLF", u"LF", u"CR"}));
    // A hint key that is absent leaves the hint empty and is not noted as missing; the check at
    // MissingTextKeys below confirms that.
    EXPECT_EQ(Keywords->Hint(), u"");
    EXPECT_EQ(Style->Caption(), u"Indentation");
    EXPECT_TRUE(MissingTextKeys().empty());
    EXPECT_EQ(Trim->Owner(), Form.get());
    // A row: the panel holds its label and its control, and stacks at the top.
    auto* panel = dynamic_cast<TPanel*>(Form->FindComponent(u"pnlColon"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Align(), alTop);
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    EXPECT_EQ(Colon->Parent(), panel);
    EXPECT_EQ(Form->FindComponent(u"lblColon")->Name(), u"lblColon");
    EXPECT_EQ(static_cast<TControl*>(Form->FindComponent(u"lblColon"))->Parent(), panel);
    EXPECT_EQ(Style->ButtonCount(), 2);
    // Each list is noted with as many items as its map has values, for the
    // build's check of the texts files.
    const std::pair<std::u16string, int> lists[] = {
        {u"TForm.cmbEnding", 4}, {u"TForm.cmbColon", 5}, {u"TForm.cmbKeywords", 4}, {u"TForm.rgStyle", 2}};
    for (const auto& [key, count] : lists) {
        ASSERT_TRUE(BuiltLists().contains(key)) << kavo::platform::ToUtf8(key);
        EXPECT_EQ(BuiltLists().at(key), count) << kavo::platform::ToUtf8(key);
    }
}

// A control whose texts are missing shows the key, and the key is noted.
TEST_F(FieldBindings, MissingTextsShowTheKeyAndAreNoted)
{
    ClearMissingTextKeys();
    TFormBuilder build(Form.get(), Bindings, &FormTexts);
    TGroupBox* group = build.Group(Form.get(), u"gbNowhere");
    TComboBox* combo = build.Combo(Form.get(), u"cmbNowhere", sfLineEnding, TItemMap::ByOrdinal(4));
    // The group shows its own key as its caption. The combo gets no items and only its Item0 key
    // is noted. The expected list puts that key before the group's key, although the group was
    // built first.
    EXPECT_EQ(group->Caption(), u"TForm.gbNowhere");
    EXPECT_EQ(combo->Items()->Count(), 0);
    EXPECT_EQ(MissingTextKeys(), (std::vector<std::u16string>{u"TForm.cmbNowhere.Item0", u"TForm.gbNowhere"}));
    ClearMissingTextKeys();
}

// ByOrdinal and ByOrdinalOr map a value to the item of its ordinal, and Casing(false) maps
// capFirstUp to item 3. Reading back into a default record must then reproduce s field by field.
TEST_F(FieldBindings, LoadShowsEveryValueAndReadWritesItBack)
{
    TFormatterSettings s;
    s.TrimTrailingWhitespace = false;
    s.IndentSize = 7;
    s.DoNotIndentAfterPos = 1234;
    s.LineEnding = leCR;
    s.ColonSpaces = spBeforeOnly;
    s.KeywordCase = capFirstUp;
    s.IndentStyle = idtTab;
    Bindings.Load(s);
    EXPECT_FALSE(Trim->Checked());
    EXPECT_EQ(Indent->Text(), u"7");
    EXPECT_EQ(Cap->Text(), u"1234");
    EXPECT_EQ(Ending->ItemIndex(), 3);
    EXPECT_EQ(Colon->ItemIndex(), 1);
    EXPECT_EQ(Keywords->ItemIndex(), 3);
    EXPECT_EQ(Style->ItemIndex(), 1);

    TFormatterSettings back;  // the defaults
    Bindings.Read(back);
    EXPECT_EQ(back, s);
}

// Read writes only bound fields. RightMargin is unbound and keeps 77; KeywordCase is bound and
// takes the loaded default, so s ends equal to a default record with RightMargin 77.
TEST_F(FieldBindings, ReadTouchesNoOtherField)
{
    TFormatterSettings s;
    s.RightMargin = 77;
    s.KeywordCase = capUpper;  // bound, overwritten below
    Bindings.Load(TFormatterSettings{});
    Bindings.Read(s);
    TFormatterSettings expected;
    expected.RightMargin = 77;
    EXPECT_EQ(s, expected);
}

// Each case loads IndentSize 3, leCR and spBeforeOnly, then types into the edit and selects in the
// lists before reading. A text that does not parse keeps 3. "$10" reads as 16. An unselected list
// (-1) keeps leCR for the ByOrdinal list but gives spAsIs for the ByOrdinalOr list.
TEST_F(FieldBindings, EditTextsAndSelectionsAsRead)
{
    struct Case {
        const char* text;       // typed into the indent edit
        int endingIndex;        // selected in the line-ending list
        int colonIndex;         // selected in the colon list
        int32_t indentSize;     // read
        TLineEnding lineEnding; // read
        TUseSpace colon;        // read
    };
    const Case cases[] = {
        {"5", 2, 0, 5, leLF, spNone},
        {"  9 ", -1, -1, 9, leCR, spAsIs},  // no selection: keeps leCR, colon falls back to spAsIs
        {"", 0, 4, 3, leSystemDefault, spAsIs},      // empty keeps the field
        {"abc", 1, 3, 3, leCRLF, spBeforeAndAfter},  // not a number keeps the field
        {"0", 1, 2, 0, leCRLF, spAfterOnly},         // out of range goes in as typed
        {"999999", 1, 2, 999999, leCRLF, spAfterOnly},
        {"99999999999", 1, 2, 3, leCRLF, spAfterOnly},  // beyond 32 bits is no number
        {"$10", 1, 2, 16, leCRLF, spAfterOnly},
    };
    for (const Case& c : cases) {
        TFormatterSettings s;
        s.IndentSize = 3;
        s.LineEnding = leCR;
        s.ColonSpaces = spBeforeOnly;
        // Loading again on every pass makes each case start from the same values, whatever the
        // previous case typed or selected.
        Bindings.Load(s);
        Indent->SetText(kavo::platform::U(c.text));
        Ending->SetItemIndex(c.endingIndex);
        Colon->SetItemIndex(c.colonIndex);
        Bindings.Read(s);
        EXPECT_EQ(s.IndentSize, c.indentSize) << c.text;
        EXPECT_EQ(s.LineEnding, c.lineEnding) << c.text;
        EXPECT_EQ(s.ColonSpaces, c.colon) << c.text;
    }
}

// The four-item casing list has no item for capUnifyFirst, so it shows item 0, "Unchanged". A load
// followed by a read therefore turns capUnifyFirst into capAsIs.
TEST_F(FieldBindings, CasingListWithoutUnifyShowsUnchangedAndWritesAsIs)
{
    TFormatterSettings s;
    s.KeywordCase = capUnifyFirst;
    Bindings.Load(s);
    EXPECT_EQ(Keywords->ItemIndex(), 0);
    Bindings.Read(s);
    EXPECT_EQ(s.KeywordCase, capAsIs);
}

// A number outside the field's bounds is refused with the accepted range,
// below the lower bound as above the maximum; an entry that is no number
// (its fallback failing) with the field's own message.
TEST_F(FieldBindings, ValidationTakesTheFirstFailureInOrder)
{
    struct Case {
        const char* indent;
        const char* cap;
        std::u16string error;  // empty: valid
    };
    using kavo::ide::testing::FileText;
    const std::u16string kIndent = FileText(CLanguageEnglish, u"val.general.indentsize");
    const std::u16string kIndentRange = FileText(CLanguageEnglish, u"val.general.indentsize.range", {1, 64});
    const std::u16string kCap = FileText(CLanguageEnglish, u"val.indent.capcolumn");
    const std::u16string kCapRange = FileText(CLanguageEnglish, u"val.indent.capcolumn.range", {1, 100000});
    const Case cases[] = {
        {"2", "40", u""},
        {"1", "1", u""},
        {"64", "100000", u""},
        {"0", "40", kIndentRange},
        {"-3", "40", kIndentRange},
        {"65", "40", kIndentRange},
        {"", "40", kIndent},  // no number: its fallback 0 fails
        {"x", "0", kIndent},
        {"3", "0", kCapRange},
        {"3", "100001", kCapRange},
        {"3", "", kCap},
    };
    // Rows are checked in their listed order and the first failure wins. With "x" and "0", only
    // the indent message comes back, although the cap edit is out of range too.
    for (const Case& c : cases) {
        Indent->SetText(kavo::platform::U(c.indent));
        Cap->SetText(kavo::platform::U(c.cap));
        // Preset to a non-empty text so that the valid cases prove ValidateNumbers clears the
        // message on success.
        std::u16string error = u"stale";
        // A row holds the edit, its field, the message for a non-number and the message for the
        // range; the range message is expected with the bounds 1..64 and 1..100000.
        const bool ok = ValidateNumbers(
            {{Indent, sfIndentSize, u"val.general.indentsize", u"val.general.indentsize.range"},
             {Cap, sfDoNotIndentAfterPos, u"val.indent.capcolumn", u"val.indent.capcolumn.range"}},
            error);
        EXPECT_EQ(ok, c.error.empty()) << c.indent << " / " << c.cap;
        EXPECT_EQ(error, c.error) << c.indent << " / " << c.cap;
    }
}

// The fifth row member is the number used when the edit holds no number. With fallback 0, an empty
// edit passes because 0 is in range. With -1 it fails with the non-number message, while a typed
// "0" passes and clears the message. EditNumber parses trimmed text the same way and returns the
// fallback otherwise.
TEST_F(FieldBindings, ValidationFallbackPerRow)
{
    // A lower bound of 0 lets an empty field pass only when its fallback does.
    TEdit* blank = TFormBuilder(Form.get(), Bindings, &FormTexts).Edit(Form.get(), u"edtBlank", sfBlankLinesBeforeType);
    blank->SetText(u"");
    std::u16string error;
    EXPECT_TRUE(ValidateNumbers({{blank, sfBlankLinesBeforeType, u"val.blanklines.nonneg", u"val.blanklines.range", 0}}, error));
    EXPECT_FALSE(ValidateNumbers({{blank, sfBlankLinesBeforeType, u"val.blanklines.nonneg", u"val.blanklines.range", -1}}, error));
    EXPECT_EQ(error, kavo::ide::testing::FileText(CLanguageEnglish, u"val.blanklines.nonneg"));
    blank->SetText(u"0");
    EXPECT_TRUE(ValidateNumbers({{blank, sfBlankLinesBeforeType, u"val.blanklines.nonneg", u"val.blanklines.range", -1}}, error));
    EXPECT_EQ(error, u"");
    EXPECT_EQ(EditNumber(blank, -1), 0);
    blank->SetText(u" 12 ");
    EXPECT_EQ(EditNumber(blank, -1), 12);
}

} // namespace
