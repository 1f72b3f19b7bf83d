/*
 * Builds the Blank lines page: a fold group with the maximum-run edit, a master hint, an
 * apply-separators box, a group of nine separator edits, a keep-attached box and a note, with each
 * edit tied to one settings field through FBindings. LoadFromSettings and ReadIntoSettings move
 * values only through those bindings, and ValidateContents checks all ten edits. The gating shows
 * or hides the separator group from FReflowKeep. That value comes from EffectiveReflowKeep on
 * load, from ReflowMasterChanged while the Line breaks page's master box changes, and is re-read
 * on each apply-box click.
 */
#include "ide/BlankLinesFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace host::vcl;
using formatter::TFormatterSettings;

namespace {

// ---- hints (markdown; lines end in CR LF)

constexpr const char16_t* CSample = u"unit Demo;\r\n"
                                    u"interface\r\n"
                                    u"uses SysUtils;\r\n"
                                    u"type\r\n"
                                    u"TFoo = class\r\n"
                                    u"private\r\n"
                                    u"FA: Integer;\r\n"
                                    u"public\r\n"
                                    u"procedure One;\r\n"
                                    u"end;\r\n"
                                    u"\r\n"
                                    u"\r\n"
                                    u"\r\n"
                                    u"implementation\r\n"
                                    u"\r\n"
                                    u"{$REGION 'Helpers'}\r\n"
                                    u"\r\n"
                                    u"procedure Two;\r\n"
                                    u"begin\r\n"
                                    u"end;\r\n"
                                    u"\r\n"
                                    u"{$ENDREGION}\r\n"
                                    u"procedure TFoo.One;\r\n"
                                    u"begin\r\n"
                                    u"end;\r\n"
                                    u"initialization\r\n"
                                    u"PrepareDemo;\r\n"
                                    u"finalization\r\n"
                                    u"CleanupDemo;\r\n"
                                    u"end.";

// The labels of this page are long; their edits move right to make room.
constexpr int32_t CLabelWidth = 310;

// Leaves an 8-unit gap between label and edit: the label is 302 wide and the edit starts at 310,
// further right than the builder's default.
void WidenLabel(const TFormBuilder::TEditRow& ARow)
{
    ARow.Label->SetWidth(CLabelWidth - 8);
    ARow.Edit->SetLeft(CLabelWidth);
}

// Every edit on this page, the fold maximum included, reports errors with this same pair of text
// keys.
constexpr const char16_t* CNonNegKey = u"val.blanklines.nonneg";
constexpr const char16_t* CRangeKey = u"val.blanklines.range";

} // namespace

void TFmtBlankLinesFrame::LoadForm()
{
    using namespace formatter;
    // The builder records each row built with a field id in FBindings, so Load and Read later
    // cover every edit and check box made here.
    TFormBuilder form(this, FBindings);

    gbFold = form.Group(sbContent, u"gbFold");
    const auto fold = form.EditRow(gbFold, u"pnlMaxConsecutive", u"lblMaxConsecutive", u"edtMaxConsecutive",
                                   sfMaxConsecutiveBlankLines);
    // The fold row gets the same widening as the separator rows, so all edits on the page line up.
    WidenLabel(fold);
    pnlMaxConsecutive = fold.Panel;
    lblMaxConsecutive = fold.Label;
    edtMaxConsecutive = fold.Edit;

    lblMasterHint = form.Note(sbContent, u"lblMasterHint");
    lblMasterHint->SetHeight(64);

    chkApplySeparators =
        form.Check(sbContent, u"chkApplySeparators", sfApplyBlankLineSeparators, true);
    chkApplySeparators->OnClick = [this](TObject* Sender) { chkApplySeparatorsClick(Sender); };

    gbSeparators = form.Group(sbContent, u"gbSeparators");
    // Holds references to the member pointers, so the loop below can store each control it builds
    // straight into its named field.
    struct TRow {
        TPanel*& Panel;
        TLabel*& Label;
        TEdit*& Edit;
        const char16_t* Name;
        TSettingsFieldId Field;
    };
    const TRow rows[] = {
        {pnlInterface, lblInterface, edtInterface, u"Interface", sfBlankLinesInterfaceSection},
        {pnlImpl, lblImpl, edtImpl, u"Impl", sfBlankLinesImplementationSection},
        {pnlSubsection, lblSubsection, edtSubsection, u"Subsection", sfBlankLinesBeforeSubsection},
        {pnlBeforeType, lblBeforeType, edtBeforeType, u"BeforeType", sfBlankLinesBeforeType},
        {pnlAroundSection, lblAroundSection, edtAroundSection, u"AroundSection", sfBlankLinesAroundSection},
        {pnlAroundDirectives, lblAroundDirectives, edtAroundDirectives, u"AroundDirectives",
         sfBlankLinesAroundDirectives},
        {pnlBeforeVisibility, lblBeforeVisibility, edtBeforeVisibility, u"BeforeVisibility",
         sfBlankLinesBeforeVisibility},
        {pnlAroundInitFinal, lblAroundInitFinal, edtAroundInitFinal, u"AroundInitFinal",
         sfBlankLinesAroundInitialization},
        {pnlBeforeFinalEnd, lblBeforeFinalEnd, edtBeforeFinalEnd, u"BeforeFinalEnd", sfBlankLinesBeforeFinalEnd},
    };
    // Names each control from its stem, e.g. "Interface" gives pnlInterface, lblInterface and
    // edtInterface, matching the member declarations the text generator checks.
    for (const TRow& row : rows) {
        const String name = row.Name;
        const auto made = form.EditRow(gbSeparators, u"pnl" + name, u"lbl" + name, u"edt" + name, row.Field);
        row.Panel = made.Panel;
        row.Label = made.Label;
        row.Edit = made.Edit;
        WidenLabel(made);
    }
    chkKeepAttached = form.Check(gbSeparators, u"chkKeepAttached", sfBlankLinesKeepAttached);

    lblNote = form.Note(sbContent, u"lblNote");
    lblNote->SetHeight(48);

    // Runs after every row exists, so each group's height ends right below its last visible row.
    FitToAlignedChildren(gbFold);
    FitToAlignedChildren(gbSeparators);
    mBefore->Lines()->SetText(CSample);
}

void TFmtBlankLinesFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    // The bindings load first so that chkApplySeparators holds its loaded state before
    // UpdateGating reads it.
    FBindings.Load(ASettings);
    // A value published live by the Line breaks page wins over the stored KeepUserLinebreaks.
    FReflowKeep = EffectiveReflowKeep(ASettings);
    UpdateGating(FReflowKeep);
}

void TFmtBlankLinesFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

bool TFmtBlankLinesFrame::ValidateContents(String& AError)
{
    using namespace formatter;
    // One entry per edit, pairing it with its settings field and the shared message keys; the fold
    // maximum is checked like the separators.
    return ValidateNumbers(
        {
            {edtMaxConsecutive, sfMaxConsecutiveBlankLines, CNonNegKey, CRangeKey, -1},
            {edtInterface, sfBlankLinesInterfaceSection, CNonNegKey, CRangeKey, -1},
            {edtImpl, sfBlankLinesImplementationSection, CNonNegKey, CRangeKey, -1},
            {edtSubsection, sfBlankLinesBeforeSubsection, CNonNegKey, CRangeKey, -1},
            {edtBeforeType, sfBlankLinesBeforeType, CNonNegKey, CRangeKey, -1},
            {edtAroundSection, sfBlankLinesAroundSection, CNonNegKey, CRangeKey, -1},
            {edtAroundDirectives, sfBlankLinesAroundDirectives, CNonNegKey, CRangeKey, -1},
            {edtBeforeVisibility, sfBlankLinesBeforeVisibility, CNonNegKey, CRangeKey, -1},
            {edtAroundInitFinal, sfBlankLinesAroundInitialization, CNonNegKey, CRangeKey, -1},
            {edtBeforeFinalEnd, sfBlankLinesBeforeFinalEnd, CNonNegKey, CRangeKey, -1},
        },
        AError);
}

// Going through LoadFromSettings recomputes the gating from the defaults and the live master
// switch, not only the edit values.
void TFmtBlankLinesFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

void TFmtBlankLinesFrame::ReflowMasterChanged(bool AKeep)
{
    // Stored so that later apply-box clicks gate against the live switch rather than the value
    // seen at load.
    FReflowKeep = AKeep;
    UpdateGating(AKeep);
}

void TFmtBlankLinesFrame::UpdateGating(bool AKeep)
{
    // With AKeep off, act is always true. With AKeep on and the box unticked, act is false, so the
    // hint shows, the group hides and the box stays visible.
    const bool act = !AKeep || chkApplySeparators->Checked();
    lblMasterHint->SetVisible(!act);
    gbSeparators->SetVisible(act);
    chkApplySeparators->SetVisible(AKeep);
    // Refits the group first, then the scroll box, so the content height follows the parts just
    // shown or hidden.
    FitToAlignedChildren(gbSeparators);
    FitToAlignedChildren(sbContent);
}

// Uses the stored switch state, because a click does not say whether user line breaks are kept.
void TFmtBlankLinesFrame::chkApplySeparatorsClick(TObject*) { UpdateGating(FReflowKeep); }

host::ota::TCustomFrameClass TBlankLinesOptionsPage::GetFrameClass()
{
    // The frame class creates the frame through Create<T>, which runs Construct and so LoadForm.
    return TFmtBaseFrame::FrameClass<TFmtBlankLinesFrame>();
}

std::u16string TBlankLinesOptionsPage::PageLeafCaption() { return Tr(u"page.blanklines"); }

} // namespace kavo::ide
