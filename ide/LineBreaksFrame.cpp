/*
 * Builds the Line breaks page at fixed coordinates instead of the builder's own layout, binding
 * the master box and the rule controls to settings fields. The master box's state is published as
 * a live value at every load and click, and a click also notifies the other open frames through
 * the base frame. The rule group is hidden while the box is checked.
 */
#include "ide/LineBreaksFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace host::vcl;
using formatter::TFormatterSettings;
using formatter::TLfCase;

TItemMap LineBreakItems()
{
    // A fresh map is built for each list; the count fixes the item number and the two lambdas
    // convert a field value to a list index and back.
    return TItemMap::Through(TFmtBaseFrame::CLfItemCount,
                             [](int32_t AValue) { return TFmtBaseFrame::LfToIndex(TLfCase(AValue)); },
                             [](int AIndex) { return int32_t(TFmtBaseFrame::IndexToLf(AIndex)); });
}

namespace {

// ---- hints (markdown; lines end in CR LF)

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

// Alignment and margins are turned off first, so the builder's alignment cannot move the control
// away from the bounds set here.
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

    chkKeepUserLinebreaks = form.Check(sbContent, u"chkKeepUserLinebreaks", formatter::sfKeepUserLinebreaks);
    // Sits at top 8, above the group at top 36, so the box stays visible when the group is hidden.
    PlaceAt(chkKeepUserLinebreaks, 8, 8, 460, TFormBuilder::CCheckHeight);
    chkKeepUserLinebreaks->OnClick = [this](TObject* Sender) { chkKeepUserLinebreaksClick(Sender); };

    gbReflow = form.Group(sbContent, u"gbReflow");
    PlaceAt(gbReflow, 8, 36, 470, 380);

    chkElseOnSameLineAsEnd =
        form.Check(gbReflow, u"chkElseOnSameLineAsEnd", formatter::sfElseOnSameLineAsEnd);
    PlaceAt(chkElseOnSameLineAsEnd, CLeft, 22, CBoxWidth, TFormBuilder::CCheckHeight);

    // Holds references to the frame's fields, so the loop assigns each created label and combo
    // straight into its member.
    struct TRow {
        TLabel*& Label;
        TComboBox*& Combo;
        const char16_t* Name;
        TSettingsFieldId Field;
    };
    const TRow rows[] = {
        {lblBeginStyle, cmbBeginStyle, u"BeginStyle", formatter::sfNewLineBeforeBegin},
        {lblElseIf, cmbElseIf, u"ElseIf", formatter::sfNewLineBetweenElseAndIf},
        {lblThen, cmbThen, u"Then", formatter::sfNewLineBeforeThen},
        {lblAfterUses, cmbAfterUses, u"AfterUses", formatter::sfNewLineAfterUses},
        {lblUseElement, cmbUseElement, u"UseElement", formatter::sfNewLineForEachUseElement},
        {lblAfterBegin, cmbAfterBegin, u"AfterBegin", formatter::sfNewLineAfterBegin},
        {lblSimpleInstr, cmbSimpleInstr, u"SimpleInstr", formatter::sfNewLineBeforeSimpleInstruction},
        {lblSemicolon, cmbSemicolon, u"Semicolon", formatter::sfNewLineAfterSemicolon},
    };
    // Rows step down by CRowHeight from 48; after eight rows the running top is 48 plus eight row
    // heights.
    int32_t top = CFirstRowTop;
    for (const TRow& row : rows) {
        row.Label = form.Label(gbReflow, u"lbl" + String(row.Name));
        // The label runs from CLeft up to CLabelWidth, where the combo begins, and sits 4 pixels
        // lower to line up with the combo's text.
        row.Label->SetBounds(CLeft, top + 4, TFormBuilder::CLabelWidth - CLeft, row.Label->Height());
        row.Combo = form.Combo(gbReflow, u"cmb" + String(row.Name), row.Field, LineBreakItems());
        row.Combo->SetLeft(TFormBuilder::CLabelWidth);
        row.Combo->SetTop(top);
        top += TFormBuilder::CRowHeight;
    }

    chkJoinWrappedAssignment =
        form.Check(gbReflow, u"chkJoinWrappedAssignment", formatter::sfJoinWrappedAssignment, true);
    // Placed at the running top left after the last row, with the taller wrapped height.
    PlaceAt(chkJoinWrappedAssignment, CLeft, top + 4, CBoxWidth, TFormBuilder::CWrappedCheckHeight);

    // "\n" becomes a line break when the frame is localised.
    lblAdvisory = form.Note(gbReflow, u"lblAdvisory");
    // Starts 44 pixels below the wrapped box (top + 48 against top + 4), with 64 pixels for the
    // note's lines.
    PlaceAt(lblAdvisory, CLeft, top + 48, CBoxWidth, 64);

    // The sample has a uses list, chained if/else, a begin...end on one line and an if expression,
    // so each rule has something to join or break.
    mBefore->Lines()->SetText(CSample);
}

TFmtLineBreaksFrame::~TFmtLineBreaksFrame() { WithdrawLiveReflowKeep(); }

void TFmtLineBreaksFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    // Controls first, then gating from the loaded box, then publishing, so any page loaded
    // afterwards reads this load's value.
    FBindings.Load(ASettings);
    UpdateGating();
    PublishLiveReflowKeep(chkKeepUserLinebreaks->Checked());
}

void TFmtLineBreaksFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

void TFmtLineBreaksFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

// Checked means keep, so the group shows only while the box is clear.
void TFmtLineBreaksFrame::UpdateGating() { gbReflow->SetVisible(!chkKeepUserLinebreaks->Checked()); }

void TFmtLineBreaksFrame::chkKeepUserLinebreaksClick(TObject*)
{
    // Read once, so the gating, the published value and the notice all use the same state.
    const bool keep = chkKeepUserLinebreaks->Checked();
    UpdateGating();
    // Published before the notice goes out, so the live value already matches when the other
    // frames react.
    PublishLiveReflowKeep(keep);
    NotifyReflowMasterChanged(keep);
}

host::ota::TCustomFrameClass TLineBreaksOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtLineBreaksFrame>();
}

std::u16string TLineBreaksOptionsPage::PageLeafCaption() { return Tr(u"page.linebreaks"); }

} // namespace kavo::ide
