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

    platform::vcl::TGroupBox* gbGeneral = nullptr;
    platform::vcl::TCheckBox* chkIndentBlockContents = nullptr;
    platform::vcl::TPanel* pnlIndentComments = nullptr;
    platform::vcl::TLabel* lblIndentComments = nullptr;
    platform::vcl::TComboBox* cmbIndentComments = nullptr;
    platform::vcl::TCheckBox* chkIndentCompilerDirectives = nullptr;
    platform::vcl::TGroupBox* gbCase = nullptr;
    platform::vcl::TCheckBox* chkIndentCaseContents = nullptr;
    platform::vcl::TCheckBox* chkIndentCaseLabels = nullptr;
    platform::vcl::TCheckBox* chkExtraIndentAfterElseInCase = nullptr;
    platform::vcl::TCheckBox* chkIndentCaseElse = nullptr;
    platform::vcl::TCheckBox* chkIndentCaseElseContents = nullptr;
    platform::vcl::TGroupBox* gbStatements = nullptr;
    platform::vcl::TCheckBox* chkIndentBeginAndEnd = nullptr;
    platform::vcl::TCheckBox* chkIndentFunctionImplementationBody = nullptr;
    platform::vcl::TCheckBox* chkIndentInnerFunctionImplementation = nullptr;
    platform::vcl::TCheckBox* chkIndentInitializationContents = nullptr;
    platform::vcl::TPanel* pnlDecreaseLabelsIndent = nullptr;
    platform::vcl::TLabel* lblDecreaseLabelsIndent = nullptr;
    platform::vcl::TComboBox* cmbDecreaseLabelsIndent = nullptr;
    platform::vcl::TGroupBox* gbDeclarations = nullptr;
    platform::vcl::TCheckBox* chkIndentAfterSections = nullptr;
    platform::vcl::TCheckBox* chkIndentNestedSections = nullptr;
    platform::vcl::TCheckBox* chkIndentRoutineDirectives = nullptr;
    platform::vcl::TGroupBox* gbContinuations = nullptr;
    platform::vcl::TPanel* pnlContinuationIndent = nullptr;
    platform::vcl::TLabel* lblContinuationIndent = nullptr;
    platform::vcl::TEdit* edtContinuationIndent = nullptr;
    platform::vcl::TPanel* pnlDoNotIndentAfterPos = nullptr;
    platform::vcl::TLabel* lblDoNotIndentAfterPos = nullptr;
    platform::vcl::TEdit* edtDoNotIndentAfterPos = nullptr;
    platform::vcl::TCheckBox* chkIndentBrackets = nullptr;
    platform::vcl::TCheckBox* chkAlignAtOpenBracket = nullptr;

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
    void chkIndentBlockContentsClick(platform::vcl::TObject* Sender);
    void chkIndentCaseLabelsClick(platform::vcl::TObject* Sender);

    const TFieldBindings& Bindings() const { return FBindings; }

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
    bool FReflowKeep = false;
};

class TIndentOptionsPage : public TFormatterOptionsPage {
public:
    platform::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
