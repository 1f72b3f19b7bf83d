#include "ide/BlankLinesFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace platform::vcl;
using formatter::TFormatterSettings;

namespace {

// ---- hints (markdown; lines end in CR LF)

constexpr std::u16string_view CHintEdtMaxConsecutive =
    u"### Max. consecutive blank lines\r\n"
    u"\r\n"
    u"Longer runs of blank lines are folded to this many; 0 removes every blank line. The folding always "
    u"applies, also while user line breaks are kept; blank lines inside `asm` blocks stay. A structure "
    u"separator below may still put more blank lines at its own boundary. Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Three blank lines written, 1  // Three blank lines written, 0\r\n"
    u"X := 1;                          X := 1;\r\n"
    u"                                 Y := 2;\r\n"
    u"Y := 2;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 1.";

constexpr std::u16string_view CHintChkApplySeparators =
    u"### Apply the separators even when user line breaks are kept\r\n"
    u"\r\n"
    u"While *Keep user line breaks* is on, the structure separators below are switched off; tick this to "
    u"apply them anyway. They only insert blank lines and never move or join code. The box is shown only "
    u"while *Keep user line breaks* is on.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off: only the blank lines you wrote\r\n"
    u"uses SysUtils;\r\n"
    u"type\r\n"
    u"// On, with Before type keyword 1\r\n"
    u"uses SysUtils;\r\n"
    u"\r\n"
    u"type\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";

constexpr std::u16string_view CHintEdtInterface =
    u"### Before top-level routine (interface)\r\n"
    u"\r\n"
    u"At least this many blank lines before each routine heading (`procedure`, `function`, `constructor`, "
    u"`destructor`) at the top level of the `interface` section. Blank lines already there count towards "
    u"the number and none are removed, so it is a minimum, and it may exceed *Max. consecutive blank "
    u"lines*. Comment and attribute lines directly above a heading stay with it: the blank lines go above "
    u"them. Acts while *Keep user line breaks* is off, or with *Apply the separators even when user line "
    u"breaks are kept* on. Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 1\r\n"
    u"procedure Open;\r\n"
    u"\r\n"
    u"// Closes the file.\r\n"
    u"procedure Close;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 1.";

constexpr std::u16string_view CHintEdtImpl =
    u"### Before top-level routine (implementation)\r\n"
    u"\r\n"
    u"At least this many blank lines before each routine heading at the top level of the `implementation` "
    u"section; nested routines and bodies are not touched. Blank lines already there count towards the "
    u"number and none are removed, so it is a minimum, and it may exceed *Max. consecutive blank lines*. "
    u"Comment and attribute lines directly above a heading stay with it: the blank lines go above them. "
    u"Acts while *Keep user line breaks* is off, or with *Apply the separators even when user line breaks "
    u"are kept* on. Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 2\r\n"
    u"end;\r\n"
    u"\r\n"
    u"\r\n"
    u"procedure TFoo.Close;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 1.";

constexpr std::u16string_view CHintEdtSubsection =
    u"### Before var/const/type subsection\r\n"
    u"\r\n"
    u"At least this many blank lines before a section word at declaration level - `var`, `const`, `type`, "
    u"`label`, `uses`, `threadvar`, `resourcestring` - at unit level, in class bodies and before the "
    u"local declarations of a routine. For `type` the larger of this and *Before type keyword* applies. "
    u"Blank lines already there count towards the number and none are removed, so it is a minimum. Acts "
    u"while *Keep user line breaks* is off, or with *Apply the separators even when user line breaks are "
    u"kept* on. Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 1\r\n"
    u"const\r\n"
    u"  Max = 10;\r\n"
    u"\r\n"
    u"var\r\n"
    u"  Count: Integer;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 0.";

constexpr std::u16string_view CHintEdtBeforeType =
    u"### Before type keyword\r\n"
    u"\r\n"
    u"At least this many blank lines before a `type` line at declaration level; the larger of this and "
    u"*Before var/const/type subsection* applies. Blank lines already there count towards the number and "
    u"none are removed, so it is a minimum. Acts while *Keep user line breaks* is off, or with *Apply the "
    u"separators even when user line breaks are kept* on. Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 1\r\n"
    u"uses SysUtils;\r\n"
    u"\r\n"
    u"type\r\n"
    u"  TFoo = class\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 1.";

constexpr std::u16string_view CHintEdtAroundSection =
    u"### Around interface/implementation\r\n"
    u"\r\n"
    u"At least this many blank lines above and below the `interface` and `implementation` lines. Blank "
    u"lines already there count towards the number and none are removed, so it is a minimum. Acts while "
    u"*Keep user line breaks* is off, or with *Apply the separators even when user line breaks are kept* "
    u"on. Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 1\r\n"
    u"unit Demo;\r\n"
    u"\r\n"
    u"interface\r\n"
    u"\r\n"
    u"uses SysUtils;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 1.";

constexpr std::u16string_view CHintEdtAroundDirectives =
    u"### Around compiler directives\r\n"
    u"\r\n"
    u"At least this many blank lines above and below every line that starts with a compiler directive "
    u"(`{$IFDEF}`, `{$ENDIF}`, `{$R Demo.res}` ...), also between two directive lines in a row. Blank "
    u"lines already there count towards the number and none are removed, so it is a minimum. Acts while "
    u"*Keep user line breaks* is off, or with *Apply the separators even when user line breaks are kept* "
    u"on. Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 1\r\n"
    u"const\r\n"
    u"  Max = 10;\r\n"
    u"\r\n"
    u"{$IFDEF DEBUG}\r\n"
    u"\r\n"
    u"var Trace: Boolean;\r\n"
    u"\r\n"
    u"{$ENDIF}\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 0.";

constexpr std::u16string_view CHintEdtBeforeVisibility =
    u"### Before visibility (private/public)\r\n"
    u"\r\n"
    u"At least this many blank lines before each visibility word (`private`, `protected`, `public`, "
    u"`published`) in a class body, the first one right under the class heading included. Blank lines "
    u"already there count towards the number and none are removed, so it is a minimum. Acts while *Keep "
    u"user line breaks* is off, or with *Apply the separators even when user line breaks are kept* on. "
    u"Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 1\r\n"
    u"TFoo = class\r\n"
    u"\r\n"
    u"private\r\n"
    u"  FA: Integer;\r\n"
    u"\r\n"
    u"public\r\n"
    u"  procedure One;\r\n"
    u"end;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 0.";

constexpr std::u16string_view CHintEdtAroundInitFinal =
    u"### Around initialization/finalization\r\n"
    u"\r\n"
    u"At least this many blank lines above and below the `initialization` and `finalization` lines. Blank "
    u"lines already there count towards the number and none are removed, so it is a minimum. Acts while "
    u"*Keep user line breaks* is off, or with *Apply the separators even when user line breaks are kept* "
    u"on. Allowed values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 1\r\n"
    u"end;\r\n"
    u"\r\n"
    u"initialization\r\n"
    u"\r\n"
    u"  Prepare;\r\n"
    u"\r\n"
    u"finalization\r\n"
    u"\r\n"
    u"  Cleanup;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 0.";

constexpr std::u16string_view CHintEdtBeforeFinalEnd =
    u"### Before the final end.\r\n"
    u"\r\n"
    u"At least this many blank lines before the `end.` that closes the unit. Blank lines already there "
    u"count towards the number and none are removed, so it is a minimum. Acts while *Keep user line "
    u"breaks* is off, or with *Apply the separators even when user line breaks are kept* on. Allowed "
    u"values: 0 to 100.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// 1\r\n"
    u"  Cleanup;\r\n"
    u"\r\n"
    u"end.\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 0.";

constexpr std::u16string_view CHintChkKeepAttached =
    u"### Do not separate lines that belong together\r\n"
    u"\r\n"
    u"Keeps together two kinds of neighbours that the separators would otherwise part: a `var`, `const` "
    u"or `type` line right under the heading of its routine, and a comment line directly above "
    u"`interface` or `implementation`. Acts while *Keep user line breaks* is off, or with *Apply the "
    u"separators even when user line breaks are kept* on.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// On, with Before var/const/type subsection 1\r\n"
    u"procedure Run;\r\n"
    u"var\r\n"
    u"  I: Integer;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: Off.";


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

void WidenLabel(const TFormBuilder::TEditRow& ARow)
{
    ARow.Label->SetWidth(CLabelWidth - 8);
    ARow.Edit->SetLeft(CLabelWidth);
}

constexpr const char16_t* CNonNegKey = u"val.blanklines.nonneg";
constexpr const char16_t* CNonNegMessage = u"All blank-line values must be integers >= 0.";

} // namespace

void TFmtBlankLinesFrame::LoadForm()
{
    using namespace formatter;
    TFormBuilder form(this, FBindings);

    gbFold = form.Group(sbContent, u"gbFold", u"Folding (always applies)");
    const auto fold = form.EditRow(gbFold, u"pnlMaxConsecutive", u"lblMaxConsecutive", u"Max. consecutive blank lines:",
                                   u"edtMaxConsecutive", String(CHintEdtMaxConsecutive), sfMaxConsecutiveBlankLines);
    WidenLabel(fold);
    pnlMaxConsecutive = fold.Panel;
    lblMaxConsecutive = fold.Label;
    edtMaxConsecutive = fold.Edit;

    lblMasterHint = form.Note(sbContent, u"lblMasterHint",
                              u"The structure separators are currently without effect: \"Keep user line breaks "
                              u"(reflow off)\" is on. Tick the box below to apply them anyway - they only insert "
                              u"blank lines and never move code. Folding above always applies.");
    lblMasterHint->SetHeight(64);

    chkApplySeparators =
        form.Check(sbContent, u"chkApplySeparators", u"Apply the separators even when user line breaks are kept",
                   String(CHintChkApplySeparators), sfApplyBlankLineSeparators, true);
    chkApplySeparators->OnClick = [this](TObject* Sender) { chkApplySeparatorsClick(Sender); };

    gbSeparators = form.Group(sbContent, u"gbSeparators", u"Structure separators (exact count at each boundary)");
    struct TRow {
        TPanel*& Panel;
        TLabel*& Label;
        TEdit*& Edit;
        const char16_t* Name;
        const char16_t* Caption;
        std::u16string_view Hint;
        TSettingsFieldId Field;
    };
    const TRow rows[] = {
        {pnlInterface, lblInterface, edtInterface, u"Interface", u"Before top-level routine (interface):",
         CHintEdtInterface, sfBlankLinesInterfaceSection},
        {pnlImpl, lblImpl, edtImpl, u"Impl", u"Before top-level routine (implementation):", CHintEdtImpl,
         sfBlankLinesImplementationSection},
        {pnlSubsection, lblSubsection, edtSubsection, u"Subsection", u"Before var/const/type subsection:",
         CHintEdtSubsection, sfBlankLinesBeforeSubsection},
        {pnlBeforeType, lblBeforeType, edtBeforeType, u"BeforeType", u"Before type keyword:", CHintEdtBeforeType,
         sfBlankLinesBeforeType},
        {pnlAroundSection, lblAroundSection, edtAroundSection, u"AroundSection", u"Around interface/implementation:",
         CHintEdtAroundSection, sfBlankLinesAroundSection},
        {pnlAroundDirectives, lblAroundDirectives, edtAroundDirectives, u"AroundDirectives",
         u"Around compiler directives:", CHintEdtAroundDirectives, sfBlankLinesAroundDirectives},
        {pnlBeforeVisibility, lblBeforeVisibility, edtBeforeVisibility, u"BeforeVisibility",
         u"Before visibility (private/public):", CHintEdtBeforeVisibility, sfBlankLinesBeforeVisibility},
        {pnlAroundInitFinal, lblAroundInitFinal, edtAroundInitFinal, u"AroundInitFinal",
         u"Around initialization/finalization:", CHintEdtAroundInitFinal, sfBlankLinesAroundInitialization},
        {pnlBeforeFinalEnd, lblBeforeFinalEnd, edtBeforeFinalEnd, u"BeforeFinalEnd", u"Before the final end.:",
         CHintEdtBeforeFinalEnd, sfBlankLinesBeforeFinalEnd},
    };
    for (const TRow& row : rows) {
        const String name = row.Name;
        const auto made = form.EditRow(gbSeparators, u"pnl" + name, u"lbl" + name, row.Caption, u"edt" + name,
                                       String(row.Hint), row.Field);
        row.Panel = made.Panel;
        row.Label = made.Label;
        row.Edit = made.Edit;
        WidenLabel(made);
    }
    chkKeepAttached = form.Check(gbSeparators, u"chkKeepAttached", u"Do not separate lines that belong together",
                                 String(CHintChkKeepAttached), sfBlankLinesKeepAttached);

    lblNote = form.Note(sbContent, u"lblNote",
                        u"An explicit separator may exceed \"Max. consecutive\" at its boundary - the cap only folds "
                        u"incidental blank runs.");
    lblNote->SetHeight(48);

    FitToAlignedChildren(gbFold);
    FitToAlignedChildren(gbSeparators);
    mBefore->Lines()->SetText(CSample);
}

void TFmtBlankLinesFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    FReflowKeep = EffectiveReflowKeep(ASettings);
    UpdateGating(FReflowKeep);
}

void TFmtBlankLinesFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

bool TFmtBlankLinesFrame::ValidateContents(String& AError)
{
    using namespace formatter;
    return ValidateNumbers(
        {
            {edtMaxConsecutive, sfMaxConsecutiveBlankLines, CNonNegKey, CNonNegMessage, -1},
            {edtInterface, sfBlankLinesInterfaceSection, CNonNegKey, CNonNegMessage, -1},
            {edtImpl, sfBlankLinesImplementationSection, CNonNegKey, CNonNegMessage, -1},
            {edtSubsection, sfBlankLinesBeforeSubsection, CNonNegKey, CNonNegMessage, -1},
            {edtBeforeType, sfBlankLinesBeforeType, CNonNegKey, CNonNegMessage, -1},
            {edtAroundSection, sfBlankLinesAroundSection, CNonNegKey, CNonNegMessage, -1},
            {edtAroundDirectives, sfBlankLinesAroundDirectives, CNonNegKey, CNonNegMessage, -1},
            {edtBeforeVisibility, sfBlankLinesBeforeVisibility, CNonNegKey, CNonNegMessage, -1},
            {edtAroundInitFinal, sfBlankLinesAroundInitialization, CNonNegKey, CNonNegMessage, -1},
            {edtBeforeFinalEnd, sfBlankLinesBeforeFinalEnd, CNonNegKey, CNonNegMessage, -1},
        },
        AError);
}

void TFmtBlankLinesFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

void TFmtBlankLinesFrame::ReflowMasterChanged(bool AKeep)
{
    FReflowKeep = AKeep;
    UpdateGating(AKeep);
}

void TFmtBlankLinesFrame::UpdateGating(bool AKeep)
{
    const bool act = !AKeep || chkApplySeparators->Checked();
    lblMasterHint->SetVisible(!act);
    gbSeparators->SetVisible(act);
    chkApplySeparators->SetVisible(AKeep);
    FitToAlignedChildren(gbSeparators);
    FitToAlignedChildren(sbContent);
}

void TFmtBlankLinesFrame::chkApplySeparatorsClick(TObject*) { UpdateGating(FReflowKeep); }

platform::ota::TCustomFrameClass TBlankLinesOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtBlankLinesFrame>();
}

std::u16string TBlankLinesOptionsPage::PageLeafCaption() { return Tr(u"page.blanklines", u"Blank Lines"); }

} // namespace kavo::ide
