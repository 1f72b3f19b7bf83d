/*
 * Builds the Alignment options page and keeps its dependent rows visible only when they matter.
 * LoadForm creates every control through a form builder that shares FBindings, and wires the case
 * boxes and the coupling box to UpdateGating. LoadFromSettings and ReadIntoSettings move values
 * between the settings record and those bound controls; loading also reruns UpdateGating so
 * visibility matches the loaded values. ValidateContents checks the two numeric edits, and
 * ResetToDefaults reloads from the default record.
 */
#include "ide/AlignFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace host::vcl;
using formatter::TFormatterSettings;

namespace {

// ---- hints (markdown; lines end in CR LF)

constexpr const char16_t* CSample = u"type\r\n"
                                    u"TColor = (clRed, clGreen);\r\n"
                                    u"TName = string;\r\n"
                                    u"TId = Integer;\r\n"
                                    u"const\r\n"
                                    u"Alpha      = 1;   // hand-aligned\r\n"
                                    u"Beta = 22;        // columns\r\n"
                                    u"{$IFDEF WIDE}\r\n"
                                    u"Gamma = 333;\r\n"
                                    u"{$ENDIF}\r\n"
                                    u"var\r\n"
                                    u"x: Integer;\r\n"
                                    u"yy: string;\r\n"
                                    u"zzz: Boolean;\r\n"
                                    u"begin\r\n"
                                    u"x := 1; // first\r\n"
                                    u"yy := 'hi'; // second\r\n"
                                    u"zzz := True; // third\r\n"
                                    u"end;";

} // namespace

void TFmtAlignFrame::LoadForm()
{
    using namespace formatter;
    // The builder gets FBindings, so the controls created here are the ones FBindings.Load and
    // FBindings.Read later fill and read.
    TFormBuilder form(this, FBindings);

    chkPreserveManualColumns = form.Check(sbContent, u"chkPreserveManualColumns", sfPreserveManualColumns, true);

    gbCases = form.Group(sbContent, u"gbCases");
    // Box is a reference to the frame's member pointer, so assigning c.Box in the loop below
    // stores each new check box straight into its field.
    struct TCase {
        TCheckBox*& Box;
        const char16_t* Name;
        TSettingsFieldId Field;
    };
    const TCase cases[] = {
        {chkAssignments, u"chkAssignments", sfAlignAssignments},
        {chkComments, u"chkComments", sfAlignEndOfLineComments},
        {chkConst, u"chkConst", sfAlignConst},
        {chkInit, u"chkInit", sfAlignInitializations},
        {chkTypeDefs, u"chkTypeDefs", sfAlignTypeDefs},
        {chkTypeNames, u"chkTypeNames", sfAlignTypeNames},
        {chkParamTypes, u"chkParamTypes", sfAlignParameterTypes},
        {chkProperties, u"chkProperties", sfAlignProperties},
    };
    for (const TCase& c : cases) {
        c.Box = form.Check(gbCases, c.Name, c.Field);
        // Every case box reruns the gating on click, because any of them can make the limit rows
        // appear or disappear.
        c.Box->OnClick = [this](TObject* Sender) { chkAlignCaseClick(Sender); };
    }

    gbGeneral = form.Group(sbContent, u"gbGeneral");
    chkTypeColon =
        form.Check(gbGeneral, u"chkTypeColon", sfAlignTypeColon, true);
    chkTypeColon->OnClick = [this](TObject* Sender) { chkTypeColonClick(Sender); };
    // EditRow yields the panel, label and edit of one row; the panel is what UpdateGating shows or
    // hides.
    const auto maxColumn = form.EditRow(gbGeneral, u"pnlMaxColumn", u"lblMaxColumn", u"edtMaxColumn", sfAlignMaxColumn);
    pnlMaxColumn = maxColumn.Panel;
    lblMaxColumn = maxColumn.Label;
    edtMaxColumn = maxColumn.Edit;
    const auto maxUnaligned = form.EditRow(gbGeneral, u"pnlMaxUnaligned", u"lblMaxUnaligned", u"edtMaxUnaligned",
                                           sfAlignMaxUnalignedLines);
    pnlMaxUnaligned = maxUnaligned.Panel;
    lblMaxUnaligned = maxUnaligned.Label;
    edtMaxUnaligned = maxUnaligned.Edit;

    // "\n" becomes a line break when the frame is localised.
    lblNote = form.Note(sbContent, u"lblNote");
    lblNote->SetHeight(64);

    // The group boxes are sized to their top-aligned children once all rows exist.
    FitToAlignedChildren(gbCases);
    FitToAlignedChildren(gbGeneral);
    // The sample becomes the preview's input text in place of the base frame's placeholder.
    mBefore->Lines()->SetText(CSample);
}

void TFmtAlignFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    UpdateGating();
}

void TFmtAlignFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

bool TFmtAlignFrame::ValidateContents(String& AError)
{
    using namespace formatter;
    // Each row names an edit, its settings field and two message keys; the maximum column is
    // checked before the bridged lines.
    return ValidateNumbers(
        {
            {edtMaxColumn, sfAlignMaxColumn, u"val.align.maxcolumn", u"val.align.maxcolumn.range", 0},
            {edtMaxUnaligned, sfAlignMaxUnalignedLines, u"val.align.maxunaligned", u"val.align.maxunaligned.range", -1},
        },
        AError);
}

// Going through LoadFromSettings also recomputes the gating for the default values.
void TFmtAlignFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

void TFmtAlignFrame::UpdateGating()
{
    // While the coupling box is on, the three cases it governs are hidden.
    const bool coupled = chkTypeColon->Checked();
    for (TCheckBox* box : {chkInit, chkTypeNames, chkParamTypes})
        box->SetVisible(!coupled);
    // Hidden boxes still count with their own Checked state: with the coupling off and only
    // chkInit checked, anyCase ends true and both limit rows show.
    bool anyCase = coupled;
    for (TCheckBox* box : {chkAssignments, chkComments, chkConst, chkInit, chkTypeDefs, chkTypeNames, chkParamTypes,
                           chkProperties})
        anyCase = anyCase || box->Checked();
    pnlMaxColumn->SetVisible(anyCase);
    pnlMaxUnaligned->SetVisible(anyCase);
    // Rows changed visibility, so both groups are refitted to their remaining visible children.
    FitToAlignedChildren(gbCases);
    FitToAlignedChildren(gbGeneral);
}

void TFmtAlignFrame::chkTypeColonClick(TObject*) { UpdateGating(); }

void TFmtAlignFrame::chkAlignCaseClick(TObject*) { UpdateGating(); }

host::ota::TCustomFrameClass TAlignOptionsPage::GetFrameClass()
{
    // This is the frame class used to create this page's frame.
    return TFmtBaseFrame::FrameClass<TFmtAlignFrame>();
}

std::u16string TAlignOptionsPage::PageLeafCaption() { return Tr(u"page.alignment"); }

} // namespace kavo::ide
