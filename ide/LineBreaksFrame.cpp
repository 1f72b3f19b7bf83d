#include "ide/LineBreaksFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace platform::vcl;
using formatter::TFormatterSettings;
using formatter::TLfCase;

TItemMap LineBreakItems()
{
    return TItemMap::Through([](int32_t AValue) { return TFmtBaseFrame::LfToIndex(TLfCase(AValue)); },
                             [](int AIndex) { return int32_t(TFmtBaseFrame::IndexToLf(AIndex)); });
}

namespace {

// ---- hints (markdown; lines end in CR LF)

constexpr std::u16string_view CHintChkKeepUserLinebreaks =
    u"### Keep user line breaks\r\n"
    u"\r\n"
    u"While this is on, the formatter never moves a line break: every line stays as you wrote it, and "
    u"only indentation, spacing, casing and alignment change within the lines. The line-break rules below "
    u"and everything on the *Reflow* page then have no effect, and the structure separators of the *Blank "
    u"Lines* page act only when that page asks for them. Runs of blank lines are still folded to *Max. "
    u"consecutive blank lines*.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// On (lines as written)      // Off (the rules below act)\r\n"
    u"if Ready then                 if Ready then\r\n"
    u"  begin                         begin\r\n"
    u"    Start;                        Start;\r\n"
    u"  end                           end else\r\n"
    u"else                              Wait;\r\n"
    u"  Wait;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: On.";

constexpr std::u16string_view CHintChkElseOnSameLineAsEnd =
    u"### Merge end and else onto one line\r\n"
    u"\r\n"
    u"An `else` that stands on the line after an `end` is pulled up to it, giving `end else`. The "
    u"statement after the `else` keeps its own line.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"if Ready then                 if Ready then\r\n"
    u"  begin                         begin\r\n"
    u"    Start;                        Start;\r\n"
    u"  end                           end else\r\n"
    u"else                              Wait;\r\n"
    u"  Wait;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: On.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbBeginStyle =
    u"### Placement of begin\r\n"
    u"\r\n"
    u"Where the `begin` of a block goes after `then`, `else` or `do`.\r\n"
    u"\r\n"
    u"| Value | Effect |\r\n"
    u"|---|---|\r\n"
    u"| As entered | `begin` stays where you wrote it |\r\n"
    u"| At end of line (K&R) | `begin` is pulled up onto the line of its `then`, `else` or `do` |\r\n"
    u"| Own line (Allman) | `begin` moves to a line of its own; so does a `begin` written behind a "
    u"declaration, such as a routine heading |\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// At end of line (K&R)       // Own line (Allman)\r\n"
    u"if Ready then begin           if Ready then\r\n"
    u"  Start;                        begin\r\n"
    u"end;                              Start;\r\n"
    u"                                end;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbElseIf =
    u"### Break between else and if\r\n"
    u"\r\n"
    u"Whether an `if` that follows `else` stays beside it (Join) or starts a line of its own (Break). An "
    u"`else if` inside an expression is left alone.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"if A then X                   if A then X\r\n"
    u"else if B then Y;             else\r\n"
    u"                                if B then Y;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbThen =
    u"### Break before then\r\n"
    u"\r\n"
    u"Whether `then` stays at the end of its condition (Join) or starts a line of its own (Break). A "
    u"`then` inside an if-expression or inside brackets is never moved.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"if Ready then Start;          if Ready\r\n"
    u"                              then Start;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbAfterUses =
    u"### Break after uses\r\n"
    u"\r\n"
    u"Whether the first unit of a `uses` clause stays on the `uses` line (Join) or the list starts on the "
    u"next line (Break).\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"uses SysUtils, Classes;       uses\r\n"
    u"                                SysUtils, Classes;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbUseElement =
    u"### One unit per line in uses\r\n"
    u"\r\n"
    u"Break gives every unit of a `uses` clause a line of its own, breaking after each comma; Join pulls "
    u"the units together onto one line.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"uses SysUtils, Classes, Math; uses SysUtils,\r\n"
    u"                                Classes,\r\n"
    u"                                Math;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbAfterBegin =
    u"### Break after begin\r\n"
    u"\r\n"
    u"Whether the first statement after a `begin` stays beside it (Join) or goes on the next line "
    u"(Break). This holds for every `begin`, that of a routine body included; with Break an empty `begin "
    u"end` is split as well.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"while Busy do                 while Busy do\r\n"
    u"  begin Step;                   begin\r\n"
    u"    Check;                        Step;\r\n"
    u"  end;                            Check;\r\n"
    u"                                end;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbSimpleInstr =
    u"### Break before a simple statement\r\n"
    u"\r\n"
    u"A statement other than a `begin` block after `then`, `do`, `else`, `except` or `finally`: beside "
    u"its keyword (Join) or on a line of its own (Break). An `if` after `else` follows *else if* instead.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"if Ready then Start           if Ready then\r\n"
    u"else Wait;                      Start\r\n"
    u"                              else\r\n"
    u"                                Wait;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbSemicolon =
    u"### Break after semicolon\r\n"
    u"\r\n"
    u"The line break after the semicolon of each statement in a block. Break puts statements written side "
    u"by side on lines of their own; Join pulls the next statement - and the `end` of the block - up onto "
    u"the line of the semicolon. Semicolons inside brackets and in declarations are not touched.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// As entered                 // Break\r\n"
    u"A := 1; B := 2;               A := 1;\r\n"
    u"                              B := 2;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintChkJoinWrappedAssignment =
    u"### Collapse a break after :=\r\n"
    u"\r\n"
    u"When an assignment is broken right after `:=` and the whole statement, joined onto one line without "
    u"its indentation, fits within the *Right margin* of the *Reflow* page, the break is removed. A "
    u"statement that runs over more than two lines, contains `begin` or `end` (an anonymous method) or "
    u"has no semicolon of its own stays as written.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Off                        // On\r\n"
    u"Total :=                      Total := Price * Count;\r\n"
    u"  Price * Count;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Only acts while *Keep user line breaks* is off.";


constexpr const char16_t* CSample = u"unit Demo;\r\n"
                                    u"interface\r\n"
                                    u"uses SysUtils, Classes, Math;\r\n"
                                    u"implementation\r\n"
                                    u"procedure Run;\r\n"
                                    u"begin\r\n"
                                    u"if A then B else if C then D;\r\n"
                                    u"if X then begin Y; end else Z;\r\n"
                                    u"S := (if A then 'yes' else 'no');\r\n"
                                    u"end;\r\n"
                                    u"end.";

// The rules stand at fixed places in their group.
constexpr int32_t CLeft = 12;
constexpr int32_t CBoxWidth = 440;
constexpr int32_t CFirstRowTop = 48;

void PlaceAt(TControl* AControl, int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    AControl->SetAlign(alNone);
    AControl->SetAlignWithMargins(false);
    AControl->SetBounds(ALeft, ATop, AWidth, AHeight);
}

} // namespace

void TFmtLineBreaksFrame::LoadForm()
{
    using formatter::TSettingsFieldId;
    TFormBuilder form(this, FBindings);

    chkKeepUserLinebreaks = form.Check(sbContent, u"chkKeepUserLinebreaks", u"Keep user line breaks (reflow off)",
                                       String(CHintChkKeepUserLinebreaks), formatter::sfKeepUserLinebreaks);
    PlaceAt(chkKeepUserLinebreaks, 8, 8, 460, TFormBuilder::CCheckHeight);
    chkKeepUserLinebreaks->OnClick = [this](TObject* Sender) { chkKeepUserLinebreaksClick(Sender); };

    gbReflow = form.Group(sbContent, u"gbReflow", u"Line-break rules");
    PlaceAt(gbReflow, 8, 36, 470, 380);

    chkElseOnSameLineAsEnd =
        form.Check(gbReflow, u"chkElseOnSameLineAsEnd", u"Merge end and else onto one line",
                   String(CHintChkElseOnSameLineAsEnd), formatter::sfElseOnSameLineAsEnd);
    PlaceAt(chkElseOnSameLineAsEnd, CLeft, 22, CBoxWidth, TFormBuilder::CCheckHeight);

    struct TRow {
        TLabel*& Label;
        TComboBox*& Combo;
        const char16_t* Name;
        const char16_t* Caption;
        std::u16string_view Items;
        std::u16string_view Hint;
        TSettingsFieldId Field;
    };
    const TRow rows[] = {
        {lblBeginStyle, cmbBeginStyle, u"BeginStyle", u"Placement of begin:",
         u"As entered\r\nAt end of line (K&R)\r\nOwn line (Allman)", CHintCmbBeginStyle,
         formatter::sfNewLineBeforeBegin},
        {lblElseIf, cmbElseIf, u"ElseIf", u"else if:", CLineBreakItems, CHintCmbElseIf,
         formatter::sfNewLineBetweenElseAndIf},
        {lblThen, cmbThen, u"Then", u"then:", CLineBreakItems, CHintCmbThen, formatter::sfNewLineBeforeThen},
        {lblAfterUses, cmbAfterUses, u"AfterUses", u"after uses:", CLineBreakItems, CHintCmbAfterUses,
         formatter::sfNewLineAfterUses},
        {lblUseElement, cmbUseElement, u"UseElement", u"uses: one unit per line:", CLineBreakItems,
         CHintCmbUseElement, formatter::sfNewLineForEachUseElement},
        {lblAfterBegin, cmbAfterBegin, u"AfterBegin", u"after begin (first statement):", CLineBreakItems,
         CHintCmbAfterBegin, formatter::sfNewLineAfterBegin},
        {lblSimpleInstr, cmbSimpleInstr, u"SimpleInstr", u"statement after then/do/else:", CLineBreakItems,
         CHintCmbSimpleInstr, formatter::sfNewLineBeforeSimpleInstruction},
        {lblSemicolon, cmbSemicolon, u"Semicolon", u"after semicolon (statement/line):", CLineBreakItems,
         CHintCmbSemicolon, formatter::sfNewLineAfterSemicolon},
    };
    int32_t top = CFirstRowTop;
    for (const TRow& row : rows) {
        row.Label = form.Label(gbReflow, u"lbl" + String(row.Name), row.Caption);
        row.Label->SetBounds(CLeft, top + 4, TFormBuilder::CLabelWidth - CLeft, row.Label->Height());
        row.Combo = form.Combo(gbReflow, u"cmb" + String(row.Name), String(row.Items), String(row.Hint), row.Field,
                               LineBreakItems());
        row.Combo->SetLeft(TFormBuilder::CLabelWidth);
        row.Combo->SetTop(top);
        top += TFormBuilder::CRowHeight;
    }

    chkJoinWrappedAssignment =
        form.Check(gbReflow, u"chkJoinWrappedAssignment",
                   u"Collapse a break after := when the statement fits the margin",
                   String(CHintChkJoinWrappedAssignment), formatter::sfJoinWrappedAssignment, true);
    PlaceAt(chkJoinWrappedAssignment, CLeft, top + 4, CBoxWidth, TFormBuilder::CWrappedCheckHeight);

    // "\n" becomes a line break when the frame is localised.
    lblAdvisory = form.Note(gbReflow, u"lblAdvisory",
                            u"Further line-break options (parameters, return type, inheritance, array, property) "
                            u"are on the \"Reflow\" page.\\n\\nBlank-line control is on the \"Blank Lines\" page.");
    PlaceAt(lblAdvisory, CLeft, top + 48, CBoxWidth, 64);

    mBefore->Lines()->SetText(CSample);
}

TFmtLineBreaksFrame::~TFmtLineBreaksFrame() { WithdrawLiveReflowKeep(); }

void TFmtLineBreaksFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    UpdateGating();
    PublishLiveReflowKeep(chkKeepUserLinebreaks->Checked());
}

void TFmtLineBreaksFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

void TFmtLineBreaksFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

void TFmtLineBreaksFrame::UpdateGating() { gbReflow->SetVisible(!chkKeepUserLinebreaks->Checked()); }

void TFmtLineBreaksFrame::chkKeepUserLinebreaksClick(TObject*)
{
    const bool keep = chkKeepUserLinebreaks->Checked();
    UpdateGating();
    PublishLiveReflowKeep(keep);
    NotifyReflowMasterChanged(keep);
}

platform::ota::TCustomFrameClass TLineBreaksOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtLineBreaksFrame>();
}

std::u16string TLineBreaksOptionsPage::PageLeafCaption() { return Tr(u"page.linebreaks", u"Line Breaks"); }

} // namespace kavo::ide
