/*
 * Builds the Casing page: one group of five combo rows, each bound through FBindings to one case
 * setting and filled from TItemMap::Casing, plus a note below it. Loading, reading and resetting
 * all go only through those bindings. The sample mixes cases in keywords, directives, hex and
 * float numbers, built-in types and a repeated identifier, so each setting visibly changes the
 * preview.
 */
#include "ide/CasingFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace host::vcl;
using namespace formatter;

void TFmtCasingFrame::LoadForm()
{
    TFormBuilder build(this, FBindings);
    gbGeneral = build.Group(sbContent, u"gbGeneral");
    // The stem names the row's controls, e.g. "Keywords" gives pnlKeywords, lblKeywords and
    // cmbKeywords, and the built controls come back through the reference parameters.
    auto row = [&](std::u16string_view AStem, TSettingsFieldId AField, bool AUnifyFirst, TPanel*& APanel,
                   TLabel*& ALabelControl, TComboBox*& ACombo) {
        const String stem(AStem);
        auto r = build.ComboRow(gbGeneral, u"pnl" + stem, u"lbl" + stem, u"cmb" + stem, AField,
                                TItemMap::Casing(AUnifyFirst));
        APanel = r.Panel;
        ALabelControl = r.Label;
        ACombo = r.Combo;
    };
    row(u"Keywords", sfKeywordCase, false, pnlKeywords, lblKeywords, cmbKeywords);
    row(u"Directives", sfCompilerDirectiveCase, false, pnlDirectives, lblDirectives, cmbDirectives);
    row(u"Numbers", sfNumberCase, false, pnlNumbers, lblNumbers, cmbNumbers);
    row(u"BuiltinTypes", sfBuiltinTypeCase, false, pnlBuiltinTypes, lblBuiltinTypes, cmbBuiltinTypes);
    // Only the other-words row passes true to TItemMap::Casing, so its item list can differ from
    // the other four rows.
    row(u"OtherWords", sfOtherWordsCapitalization, true, pnlOtherWords, lblOtherWords, cmbOtherWords);
    // Runs after all five rows exist, so the group ends right below the last row.
    FitToAlignedChildren(gbGeneral);

    lblNote = build.Note(sbContent, u"lblNote");

    mBefore->Lines()->SetText(u"UNIT Demo;\r\nINTERFACE\r\n{$IFDEF FEATURE}\r\nCONST Mode = $FF;\r\n{$ELSE}\r\n"
                              u"CONST Mode = 1000;\r\n{$ENDIF}\r\nTYPE\r\nTColor = (clRed, clGreen);\r\nVAR\r\n"
                              u"Value: INTEGER;\r\nRatio: DOUBLE;\r\nIMPLEMENTATION\r\nPROCEDURE Compute;\r\nBEGIN\r\n"
                              u"Value := Mode + 1;\r\nRatio := 1.5E3;\r\nmyVar := MYVAR + MyVar;\r\nEND;\r\nEND.");
}

void TFmtCasingFrame::LoadFromSettings(const TFormatterSettings& ASettings) { FBindings.Load(ASettings); }

void TFmtCasingFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

// Reset loads the built-in default settings through the same bindings as a normal load.
void TFmtCasingFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

host::ota::TCustomFrameClass TCasingOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtCasingFrame>();
}

std::u16string TCasingOptionsPage::PageLeafCaption() { return Tr(u"page.casing"); }

} // namespace kavo::ide
