#include "ide/CasingFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace platform::vcl;
using namespace formatter;

namespace {

constexpr std::u16string_view CHintKeywords = uR"md(### Reserved words

The letter case of reserved words such as `begin`, `procedure`, `string` or `and`. A reserved word used as a member name right after a dot keeps its spelling. The visibility words of class bodies (`private`, `public` ...) follow this setting too. Words such as `override` or `read` are not reserved; they count as other words.

| Value | Effect |
|---|---|
| Unchanged | as written |
| UPPERCASE | `BEGIN` |
| lowercase | `begin` |
| First letter uppercase | `Begin` |

> Default: lowercase.)md";

constexpr std::u16string_view CHintDirectives = uR"md(### Compiler directives

The letter case of the name of a compiler directive. Only the name changes; its arguments - a symbol, a file name, the caption of a region - keep their spelling.

| Value | Effect |
|---|---|
| Unchanged | `{$ifdef Debug}` as written |
| UPPERCASE | `{$IFDEF Debug}` |
| lowercase | `{$ifdef Debug}` |
| First letter uppercase | `{$Ifdef Debug}` |

> Default: UPPERCASE.)md";

constexpr std::u16string_view CHintNumbers = uR"md(### Numbers

The letter case of the letters inside numbers: the hexadecimal digits after `$` and the exponent letter of a real number.

| Value | Effect |
|---|---|
| Unchanged | as written |
| UPPERCASE | `$FF`, `1.5E3` |
| lowercase | `$ff`, `1.5e3` |
| First letter uppercase | as written |

> Default: UPPERCASE.)md";

constexpr std::u16string_view CHintBuiltinTypes = uR"md(### Built-in types

The letter case of the names of built-in types such as `Integer`, `Double`, `Boolean`, `Char` or `AnsiString`. A name right after a dot (`System.integer`) keeps its spelling, and under *Unchanged* the names keep theirs even when *Other words* re-cases identifiers. `string` is a reserved word; type names such as `Pointer` count as other words.

| Value | Effect |
|---|---|
| Unchanged | as written |
| UPPERCASE | `INTEGER`, `NATIVEUINT` |
| lowercase | `integer`, `nativeuint` |
| Pascal (Integer, AnsiString) | the usual spelling: `Integer`, `NativeUInt` |

> Default: Pascal (Integer, AnsiString).)md";

constexpr std::u16string_view CHintOtherWords = uR"md(### Other words / identifiers

The letter case of every other identifier: your own names, unit names, and words such as `override` or `read` that are not reserved. Strings and comments are never touched.

| Value | Effect |
|---|---|
| Unchanged | as written |
| UPPERCASE | `MYVAR` |
| lowercase | `myvar` |
| First letter uppercase | `Myvar` - the first letter upper case, all others lower case |
| As first occurrence | every occurrence takes the spelling of the first one in the unit: `myVar := MYVAR + MyVar` becomes `myVar := myVar + myVar`; visibility words such as `private` are left alone |

> Default: Unchanged.)md";

constexpr std::u16string_view CCaseItems = u"Unchanged\r\nUPPERCASE\r\nlowercase\r\nFirst letter uppercase";

} // namespace

void TFmtCasingFrame::LoadForm()
{
    TFormBuilder build(this, FBindings);
    gbGeneral = build.Group(sbContent, u"gbGeneral", u"Casing (upper/lower case)");
    auto row = [&](std::u16string_view AStem, std::u16string_view ALabel, std::u16string_view AItems,
                   std::u16string_view AHint, TSettingsFieldId AField, bool AUnifyFirst, TPanel*& APanel,
                   TLabel*& ALabelControl, TComboBox*& ACombo) {
        const String stem(AStem);
        auto r = build.ComboRow(gbGeneral, u"pnl" + stem, u"lbl" + stem, ALabel, u"cmb" + stem, AItems, AHint, AField,
                                TItemMap::Casing(AUnifyFirst));
        APanel = r.Panel;
        ALabelControl = r.Label;
        ACombo = r.Combo;
    };
    row(u"Keywords", u"Reserved words:", CCaseItems, CHintKeywords, sfKeywordCase, false, pnlKeywords, lblKeywords,
        cmbKeywords);
    row(u"Directives", u"Compiler directives:", CCaseItems, CHintDirectives, sfCompilerDirectiveCase, false,
        pnlDirectives, lblDirectives, cmbDirectives);
    row(u"Numbers", u"Numbers (hex / exponent):", CCaseItems, CHintNumbers, sfNumberCase, false, pnlNumbers,
        lblNumbers, cmbNumbers);
    row(u"BuiltinTypes", u"Built-in types:", u"Unchanged\r\nUPPERCASE\r\nlowercase\r\nPascal (Integer, AnsiString)",
        CHintBuiltinTypes, sfBuiltinTypeCase, false, pnlBuiltinTypes, lblBuiltinTypes, cmbBuiltinTypes);
    row(u"OtherWords", u"Other words (identifiers):",
        u"Unchanged\r\nUPPERCASE\r\nlowercase\r\nFirst letter uppercase\r\nAs first occurrence", CHintOtherWords,
        sfOtherWordsCapitalization, true, pnlOtherWords, lblOtherWords, cmbOtherWords);
    FitToAlignedChildren(gbGeneral);

    lblNote = build.Note(sbContent, u"lblNote",
                         u"\"As first occurrence\" unifies identically named identifiers to the casing of the first "
                         u"occurrence.\\n\\nApplies unit-wide; strings and comments are never touched.");

    mBefore->Lines()->SetText(u"UNIT Demo;\r\nINTERFACE\r\n{$IFDEF FEATURE}\r\nCONST Mode = $FF;\r\n{$ELSE}\r\n"
                              u"CONST Mode = 1000;\r\n{$ENDIF}\r\nTYPE\r\nTColor = (clRed, clGreen);\r\nVAR\r\n"
                              u"Value: INTEGER;\r\nRatio: DOUBLE;\r\nIMPLEMENTATION\r\nPROCEDURE Compute;\r\nBEGIN\r\n"
                              u"Value := Mode + 1;\r\nRatio := 1.5E3;\r\nmyVar := MYVAR + MyVar;\r\nEND;\r\nEND.");
}

void TFmtCasingFrame::LoadFromSettings(const TFormatterSettings& ASettings) { FBindings.Load(ASettings); }

void TFmtCasingFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

void TFmtCasingFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

platform::ota::TCustomFrameClass TCasingOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtCasingFrame>();
}

std::u16string TCasingOptionsPage::PageLeafCaption() { return Tr(u"page.casing", u"Casing"); }

} // namespace kavo::ide
