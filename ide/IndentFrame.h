#pragma once
// The Indentation page: the re-indenter's switches in five groups (basics,
// case statements, statements, declarations, continuation lines). Rows that
// have no effect in the current combination are hidden: the case and
// declaration groups without indented block contents, the case-else rows
// without indented case labels, and the multi-line bracket row while the
// keep-user-line-breaks switch of the Line breaks page is off.

#include "ide/BaseFrame.h"
#include "ide/FrameBinding.h"
#include "ide/Options.h"

namespace kavo::ide {

class TFmtIndentFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TFmtIndentFrame"; }

    host::vcl::TGroupBox* gbGeneral = nullptr;
    host::vcl::TCheckBox* chkIndentBlockContents = nullptr;
    host::vcl::TPanel* pnlIndentComments = nullptr;
    host::vcl::TLabel* lblIndentComments = nullptr;
    host::vcl::TComboBox* cmbIndentComments = nullptr;
    host::vcl::TCheckBox* chkIndentCompilerDirectives = nullptr;
    host::vcl::TGroupBox* gbCase = nullptr;
    host::vcl::TCheckBox* chkIndentCaseContents = nullptr;
    host::vcl::TCheckBox* chkIndentCaseLabels = nullptr;
    host::vcl::TCheckBox* chkExtraIndentAfterElseInCase = nullptr;
    host::vcl::TCheckBox* chkIndentCaseElse = nullptr;
    host::vcl::TCheckBox* chkIndentCaseElseContents = nullptr;
    host::vcl::TGroupBox* gbStatements = nullptr;
    host::vcl::TCheckBox* chkIndentBeginAndEnd = nullptr;
    host::vcl::TCheckBox* chkIndentFunctionImplementationBody = nullptr;
    host::vcl::TCheckBox* chkIndentInnerFunctionImplementation = nullptr;
    host::vcl::TCheckBox* chkIndentInitializationContents = nullptr;
    host::vcl::TPanel* pnlDecreaseLabelsIndent = nullptr;
    host::vcl::TLabel* lblDecreaseLabelsIndent = nullptr;
    host::vcl::TComboBox* cmbDecreaseLabelsIndent = nullptr;
    host::vcl::TGroupBox* gbDeclarations = nullptr;
    host::vcl::TCheckBox* chkIndentAfterSections = nullptr;
    host::vcl::TCheckBox* chkIndentNestedSections = nullptr;
    host::vcl::TCheckBox* chkIndentRoutineDirectives = nullptr;
    host::vcl::TGroupBox* gbContinuations = nullptr;
    host::vcl::TPanel* pnlContinuationIndent = nullptr;
    host::vcl::TLabel* lblContinuationIndent = nullptr;
    host::vcl::TEdit* edtContinuationIndent = nullptr;
    host::vcl::TPanel* pnlDoNotIndentAfterPos = nullptr;
    host::vcl::TLabel* lblDoNotIndentAfterPos = nullptr;
    host::vcl::TEdit* edtDoNotIndentAfterPos = nullptr;
    host::vcl::TCheckBox* chkIndentBrackets = nullptr;
    host::vcl::TCheckBox* chkAlignAtOpenBracket = nullptr;

    // Also takes the keep-user-line-breaks state: the live one of an open
    // Line breaks page, else the record's.
    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    bool ValidateContents(String& AError) override;
    void ResetToDefaults() override;
    void ReflowMasterChanged(bool AKeep) override;

    // Shows only the rows that act in the current combination; hidden rows
    // keep their values and are still read.
    void UpdateGating();
    void chkIndentBlockContentsClick(host::vcl::TObject* Sender);
    void chkIndentCaseLabelsClick(host::vcl::TObject* Sender);

    const TFieldBindings& Bindings() const { return FBindings; }

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
    bool FReflowKeep = false;
};

class TIndentOptionsPage : public TFormatterOptionsPage {
public:
    host::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
