/*
 * Builds the Reflow page's controls from a table of rows and keeps what they show in step with the
 * settings. LoadForm creates each row through TFormBuilder and binds it to a settings field in
 * FBindings, so loading and reading settings go only through the bindings. Two views are gated.
 * UpdateGating swaps the hint and the two groups according to the keep-line-breaks switch.
 * UpdateRightMargin shows the margin row only while a list wraps "When too long".
 */
#include "ide/ReflowFrame.h"

#include "ide/LineBreaksFrame.h"
#include "ide/Loc.h"

namespace kavo::ide {

using namespace host::vcl;
using formatter::TFormatterSettings;

namespace {

// ---- hints (markdown; lines end in CR LF)

constexpr const char16_t* CSample = u"unit Demo;\r\n"
                                    u"interface\r\n"
                                    u"type\r\n"
                                    u"TFoo = class(TObject, IInterface)\r\n"
                                    u"private\r\n"
                                    u"FCount: Integer;\r\n"
                                    u"property Count: Integer read FCount;\r\n"
                                    u"end;\r\n"
                                    u"var A, B, C: Integer;\r\n"
                                    u"const N: array[0..2] of Byte = (1,2,3);\r\n"
                                    u"implementation\r\n"
                                    u"function Calc(const X: TArray<Integer>;\r\n"
                                    u"const Y: Integer): Integer;\r\n"
                                    u"begin\r\n"
                                    u"Result := Length(X) + Y;\r\n"
                                    u"end;\r\n"
                                    u"end.";

// The index of the lxIfLong item in the IfLongItems list. Only the Inheritances and ArrayInit
// combos use that list.
constexpr int CWhenTooLong = 3;

// The four-item lists: item 0 lxAsIs, 1 lxNo, 2 lxYes, 3 lxIfLong; any other
// value shows, and no selection reads as, "As entered".
TItemMap IfLongItems()
{
    using namespace formatter;
    return TItemMap::Listed({lxAsIs, lxNo, lxYes, lxIfLong}, 0, lxAsIs);
}

} // namespace

void TFmtReflowFrame::LoadForm()
{
    using namespace formatter;
    TFormBuilder form(this, FBindings);

    lblMasterHint = form.Note(sbContent, u"lblMasterHint");
    lblMasterHint->SetHeight(48);

    gbElements = form.Group(sbContent, u"gbElements");
    gbColumns = form.Group(sbContent, u"gbColumns");

    // Panel, Label and Combo are references to the frame's member pointers. That way the loop can
    // assign the new controls to the named fields even though the rows array is const.
    struct TRow {
        TGroupBox* Group;
        TPanel*& Panel;
        TLabel*& Label;
        TComboBox*& Combo;
        const char16_t* Name;
        bool IfLong;
        TSettingsFieldId Field;
    };
    const TRow rows[] = {
        {gbElements, pnlVarConst, lblVarConst, cmbVarConst, u"VarConst", false, sfNewLineForEachVarAndConstElement},
        {gbElements, pnlLabel, lblLabel, cmbLabel, u"Label", false, sfNewLineForEachLabelElement},
        {gbElements, pnlAfterLabel, lblAfterLabel, cmbAfterLabel, u"AfterLabel", false, sfNewLineAfterLabel},
        {gbColumns, pnlParamTypes, lblParamTypes, cmbParamTypes, u"ParamTypes", false, sfNewLineParamTypesInFunction},
        {gbColumns, pnlParamValues, lblParamValues, cmbParamValues, u"ParamValues", false,
         sfNewLineParamValuesInFunction},
        {gbColumns, pnlFunctionType, lblFunctionType, cmbFunctionType, u"FunctionType", false, sfNewLineFunctionType},
        {gbColumns, pnlInheritances, lblInheritances, cmbInheritances, u"Inheritances", true,
         sfNewLineInClassInheritances},
        {gbColumns, pnlArrayInit, lblArrayInit, cmbArrayInit, u"ArrayInit", true, sfFormatArrayInitialization},
        {gbColumns, pnlProperty, lblProperty, cmbProperty, u"Property", false, sfNewLineInPropertyDeclaration},
    };
    for (const TRow& row : rows) {
        const String name = row.Name;
        // Control names are built from the stem. For example, "Inheritances" gives
        // pnlInheritances, lblInheritances and cmbInheritances.
        const auto made = form.ComboRow(row.Group, u"pnl" + name, u"lbl" + name, u"cmb" + name, row.Field,
                                        row.IfLong ? IfLongItems() : LineBreakItems());
        row.Panel = made.Panel;
        row.Label = made.Label;
        row.Combo = made.Combo;
        // Only the two IfLong rows get a change handler, because only they decide whether the
        // right-margin row shows.
        if (row.IfLong)
            row.Combo->OnChange = [this](TObject* Sender) { cmbIfLongChange(Sender); };
    }
    const auto rightMargin = form.EditRow(gbColumns, u"pnlRightMargin", u"lblRightMargin", u"edtRightMargin",
                                          sfRightMargin);
    pnlRightMargin = rightMargin.Panel;
    lblRightMargin = rightMargin.Label;
    edtRightMargin = rightMargin.Edit;

    lblNote = form.Note(sbContent, u"lblNote");

    // Sized only once every row exists. UpdateRightMargin sizes gbColumns again whenever the
    // margin row is shown or hidden.
    FitToAlignedChildren(gbElements);
    FitToAlignedChildren(gbColumns);
    // The before pane always shows this fixed sample unit.
    mBefore->Lines()->SetText(CSample);
}

void TFmtReflowFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    // The gating follows EffectiveReflowKeep of the loaded settings. UpdateRightMargin runs after
    // Load so it sees the combos' new item indexes.
    UpdateGating(EffectiveReflowKeep(ASettings));
    UpdateRightMargin();
}

void TFmtReflowFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

bool TFmtReflowFrame::ValidateContents(String& AError)
{
    return ValidateNumbers({{edtRightMargin, formatter::sfRightMargin, u"val.reflow.rightmargin", u"val.reflow.rightmargin.range", 0}},
                           AError);
}

// Goes through LoadFromSettings so that the gating and the margin row follow the defaults as well.
void TFmtReflowFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

// Only the groups follow the live switch. The right-margin row keeps its current state.
void TFmtReflowFrame::ReflowMasterChanged(bool AKeep) { UpdateGating(AKeep); }

void TFmtReflowFrame::UpdateGating(bool AKeep)
{
    lblMasterHint->SetVisible(AKeep);
    gbElements->SetVisible(!AKeep);
    gbColumns->SetVisible(!AKeep);
}

void TFmtReflowFrame::UpdateRightMargin()
{
    // For example, Inheritances at "When too long" (3) with ArrayInit at any other item still
    // shows the row. The row is hidden only when neither combo is at 3.
    pnlRightMargin->SetVisible(cmbInheritances->ItemIndex() == CWhenTooLong ||
                               cmbArrayInit->ItemIndex() == CWhenTooLong);
    FitToAlignedChildren(gbColumns);
}

void TFmtReflowFrame::cmbIfLongChange(TObject*) { UpdateRightMargin(); }

host::ota::TCustomFrameClass TReflowOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtReflowFrame>();
}

std::u16string TReflowOptionsPage::PageLeafCaption() { return Tr(u"page.reflow"); }

} // namespace kavo::ide
