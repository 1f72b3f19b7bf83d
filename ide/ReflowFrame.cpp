#include "ide/ReflowFrame.h"

#include "ide/LineBreaksFrame.h"
#include "ide/Loc.h"

namespace kavo::ide {

using namespace platform::vcl;
using formatter::TFormatterSettings;

namespace {

// ---- hints (markdown; lines end in CR LF)

constexpr std::u16string_view CHintCmbVarConst =
    u"### Element wrapping: var/const\r\n"
    u"\r\n"
    u"Names listed with commas in a `var` or `const` declaration, such as `A, B, C: Integer`: each on a "
    u"line of its own (Break) or together on one line (Join). Parameter lists are not touched.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"var A, B, C: Integer;         var A,\r\n"
    u"                                B,\r\n"
    u"                                C: Integer;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbLabel =
    u"### Element wrapping: label\r\n"
    u"\r\n"
    u"The names of a `label` declaration: each on a line of its own (Break) or together on one line "
    u"(Join).\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"label Retry, Done;            label Retry,\r\n"
    u"                                Done;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbAfterLabel =
    u"### Element wrapping: statement after a goto label\r\n"
    u"\r\n"
    u"The statement after the colon of a goto label: beside the label (Join) or on the next line (Break).\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"Done: Exit;                   Done:\r\n"
    u"                              Exit;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbParamTypes =
    u"### Parameter wrapping: the call\r\n"
    u"\r\n"
    u"The arguments of a call, at the commas inside its brackets: one argument per line (Break) or all on "
    u"one line (Join).\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"Send(Target, Data, Size);     Send(Target,\r\n"
    u"                                Data,\r\n"
    u"                                Size);\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbParamValues =
    u"### Parameter wrapping: the definition\r\n"
    u"\r\n"
    u"The parameter groups of a routine heading, at the semicolons inside its brackets: one group per "
    u"line (Break) or all on one line (Join).\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join\r\n"
    u"procedure Put(const Key: string; Value: Integer);\r\n"
    u"// Break\r\n"
    u"procedure Put(const Key: string;\r\n"
    u"  Value: Integer);\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbFunctionType =
    u"### Return type on its own line\r\n"
    u"\r\n"
    u"The result type of a function heading: after the colon on the heading's line (Join) or on the next "
    u"line (Break).\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"function Count: Integer;      function Count:\r\n"
    u"                                Integer;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbInheritances =
    u"### Wrap inheritance list\r\n"
    u"\r\n"
    u"The ancestors in the brackets of a class or interface heading, at the commas.\r\n"
    u"\r\n"
    u"| Value | Effect |\r\n"
    u"|---|---|\r\n"
    u"| As entered | the list stays as written |\r\n"
    u"| Join | all ancestors on one line |\r\n"
    u"| Break | one ancestor per line |\r\n"
    u"| When too long | one ancestor per line only when the heading, joined onto one line, would be wider "
    u"than the *Right margin*; otherwise joined |\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Break\r\n"
    u"TFoo = class(TInterfacedObject,\r\n"
    u"  IOne,\r\n"
    u"  ITwo)\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbArrayInit =
    u"### Array/enum initialization\r\n"
    u"\r\n"
    u"The elements of a bracketed list after `=` - array constants and enumeration types - at the commas. "
    u"Brackets nested inside the list keep their own layout.\r\n"
    u"\r\n"
    u"| Value | Effect |\r\n"
    u"|---|---|\r\n"
    u"| As entered | the list stays as written |\r\n"
    u"| Join | all elements on one line |\r\n"
    u"| Break | one element per line |\r\n"
    u"| When too long | one element per line only when the declaration, joined onto one line, would be "
    u"wider than the *Right margin*; otherwise joined |\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join                       // Break\r\n"
    u"TColor = (clRed, clBlue);     TColor = (clRed,\r\n"
    u"                                clBlue);\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintCmbProperty =
    u"### Property wrapping\r\n"
    u"\r\n"
    u"The specifiers of a property declaration (`read`, `write`, `stored`, `default` and the others): "
    u"each on a line of its own (Break), or the whole declaration up to its semicolon on one line (Join).\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// Join\r\n"
    u"property Count: Integer read FCount write SetCount;\r\n"
    u"// Break\r\n"
    u"property Count: Integer\r\n"
    u"  read FCount\r\n"
    u"  write SetCount;\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: As entered.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";

constexpr std::u16string_view CHintEdtRightMargin =
    u"### Right margin (column)\r\n"
    u"\r\n"
    u"The width that *When too long* (inheritance list, array initialization) and *Collapse a break after "
    u":=* on the *Line Breaks* page measure against: the code in question joined onto one line, without "
    u"its indentation. Nothing is wrapped at this column by itself. Allowed values: 1 to 100000.\r\n"
    u"\r\n"
    u"```pascal\r\n"
    u"// When too long, right margin 40\r\n"
    u"TFoo = class(TBase, IOne);\r\n"
    u"TLongerName = class(TInterfacedObject,\r\n"
    u"  IFirstInterface,\r\n"
    u"  ISecondInterface);\r\n"
    u"```\r\n"
    u"\r\n"
    u"> Default: 120.\r\n"
    u">\r\n"
    u"> Only acts while *Keep user line breaks* is off.";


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

constexpr const char16_t* CIfLongItems = u"As entered\r\nJoin\r\nBreak\r\nWhen too long";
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

    lblMasterHint = form.Note(sbContent, u"lblMasterHint",
                              u"The options on this page are currently without effect: the \"Line breaks\" page has "
                              u"\"Keep user line breaks (reflow off)\" turned on. Switch it off there to enable "
                              u"column reflow.");
    lblMasterHint->SetHeight(48);

    gbElements = form.Group(sbContent, u"gbElements", u"Element line breaks");
    gbColumns = form.Group(sbContent, u"gbColumns", u"Column wrapping (reflow)");

    struct TRow {
        TGroupBox* Group;
        TPanel*& Panel;
        TLabel*& Label;
        TComboBox*& Combo;
        const char16_t* Name;
        const char16_t* Caption;
        bool IfLong;
        std::u16string_view Hint;
        TSettingsFieldId Field;
    };
    const TRow rows[] = {
        {gbElements, pnlVarConst, lblVarConst, cmbVarConst, u"VarConst", u"var/const: one element per line:", false,
         CHintCmbVarConst, sfNewLineForEachVarAndConstElement},
        {gbElements, pnlLabel, lblLabel, cmbLabel, u"Label", u"label: one element per line:", false, CHintCmbLabel,
         sfNewLineForEachLabelElement},
        {gbElements, pnlAfterLabel, lblAfterLabel, cmbAfterLabel, u"AfterLabel", u"Statement after goto label:",
         false, CHintCmbAfterLabel, sfNewLineAfterLabel},
        {gbColumns, pnlParamTypes, lblParamTypes, cmbParamTypes, u"ParamTypes", u"Parameters per line (call):",
         false, CHintCmbParamTypes, sfNewLineParamTypesInFunction},
        {gbColumns, pnlParamValues, lblParamValues, cmbParamValues, u"ParamValues",
         u"Parameters per line (definition):", false, CHintCmbParamValues, sfNewLineParamValuesInFunction},
        {gbColumns, pnlFunctionType, lblFunctionType, cmbFunctionType, u"FunctionType", u"Return type on own line:",
         false, CHintCmbFunctionType, sfNewLineFunctionType},
        {gbColumns, pnlInheritances, lblInheritances, cmbInheritances, u"Inheritances", u"Wrap inheritance list:",
         true, CHintCmbInheritances, sfNewLineInClassInheritances},
        {gbColumns, pnlArrayInit, lblArrayInit, cmbArrayInit, u"ArrayInit", u"Array/enum initialization:", true,
         CHintCmbArrayInit, sfFormatArrayInitialization},
        {gbColumns, pnlProperty, lblProperty, cmbProperty, u"Property", u"Property (accessors per line):", false,
         CHintCmbProperty, sfNewLineInPropertyDeclaration},
    };
    for (const TRow& row : rows) {
        const String name = row.Name;
        const auto made = form.ComboRow(row.Group, u"pnl" + name, u"lbl" + name, row.Caption, u"cmb" + name,
                                        row.IfLong ? String(CIfLongItems) : String(CLineBreakItems),
                                        String(row.Hint), row.Field, row.IfLong ? IfLongItems() : LineBreakItems());
        row.Panel = made.Panel;
        row.Label = made.Label;
        row.Combo = made.Combo;
        if (row.IfLong)
            row.Combo->OnChange = [this](TObject* Sender) { cmbIfLongChange(Sender); };
    }
    const auto rightMargin = form.EditRow(gbColumns, u"pnlRightMargin", u"lblRightMargin", u"Right margin (column):",
                                          u"edtRightMargin", String(CHintEdtRightMargin), sfRightMargin);
    pnlRightMargin = rightMargin.Panel;
    lblRightMargin = rightMargin.Label;
    edtRightMargin = rightMargin.Edit;

    lblNote = form.Note(sbContent, u"lblNote",
                        u"\"When too long\" wraps only when the line exceeds the right margin.");

    FitToAlignedChildren(gbElements);
    FitToAlignedChildren(gbColumns);
    mBefore->Lines()->SetText(CSample);
}

void TFmtReflowFrame::LoadFromSettings(const TFormatterSettings& ASettings)
{
    FBindings.Load(ASettings);
    UpdateGating(EffectiveReflowKeep(ASettings));
    UpdateRightMargin();
}

void TFmtReflowFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

bool TFmtReflowFrame::ValidateContents(String& AError)
{
    return ValidateNumbers({{edtRightMargin, formatter::sfRightMargin, u"val.reflow.rightmargin",
                             u"The right margin (RightMargin) must be a positive integer.", 0}},
                           AError);
}

void TFmtReflowFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

void TFmtReflowFrame::ReflowMasterChanged(bool AKeep) { UpdateGating(AKeep); }

void TFmtReflowFrame::UpdateGating(bool AKeep)
{
    lblMasterHint->SetVisible(AKeep);
    gbElements->SetVisible(!AKeep);
    gbColumns->SetVisible(!AKeep);
}

void TFmtReflowFrame::UpdateRightMargin()
{
    pnlRightMargin->SetVisible(cmbInheritances->ItemIndex() == CWhenTooLong ||
                               cmbArrayInit->ItemIndex() == CWhenTooLong);
    FitToAlignedChildren(gbColumns);
}

void TFmtReflowFrame::cmbIfLongChange(TObject*) { UpdateRightMargin(); }

platform::ota::TCustomFrameClass TReflowOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtReflowFrame>();
}

std::u16string TReflowOptionsPage::PageLeafCaption() { return Tr(u"page.reflow", u"Reflow"); }

} // namespace kavo::ide
