#pragma once
// The Reflow page: element, parameter and list wrapping and the right margin.
// Its options act only while user line breaks are not kept, so the page
// shows an explanation instead of its groups while the Line breaks page's
// master switch is on, and follows that switch live.

#include "ide/BaseFrame.h"
#include "ide/FrameBinding.h"
#include "ide/Options.h"

namespace kavo::ide {

class TFmtReflowFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TFmtReflowFrame"; }

    host::vcl::TLabel* lblMasterHint = nullptr;
    host::vcl::TGroupBox* gbElements = nullptr;
    host::vcl::TPanel* pnlVarConst = nullptr;
    host::vcl::TLabel* lblVarConst = nullptr;
    host::vcl::TComboBox* cmbVarConst = nullptr;
    host::vcl::TPanel* pnlLabel = nullptr;
    host::vcl::TLabel* lblLabel = nullptr;
    host::vcl::TComboBox* cmbLabel = nullptr;
    host::vcl::TPanel* pnlAfterLabel = nullptr;
    host::vcl::TLabel* lblAfterLabel = nullptr;
    host::vcl::TComboBox* cmbAfterLabel = nullptr;
    host::vcl::TGroupBox* gbColumns = nullptr;
    host::vcl::TPanel* pnlParamTypes = nullptr;
    host::vcl::TLabel* lblParamTypes = nullptr;
    host::vcl::TComboBox* cmbParamTypes = nullptr;
    host::vcl::TPanel* pnlParamValues = nullptr;
    host::vcl::TLabel* lblParamValues = nullptr;
    host::vcl::TComboBox* cmbParamValues = nullptr;
    host::vcl::TPanel* pnlFunctionType = nullptr;
    host::vcl::TLabel* lblFunctionType = nullptr;
    host::vcl::TComboBox* cmbFunctionType = nullptr;
    host::vcl::TPanel* pnlInheritances = nullptr;
    host::vcl::TLabel* lblInheritances = nullptr;
    host::vcl::TComboBox* cmbInheritances = nullptr;
    host::vcl::TPanel* pnlArrayInit = nullptr;
    host::vcl::TLabel* lblArrayInit = nullptr;
    host::vcl::TComboBox* cmbArrayInit = nullptr;
    host::vcl::TPanel* pnlProperty = nullptr;
    host::vcl::TLabel* lblProperty = nullptr;
    host::vcl::TComboBox* cmbProperty = nullptr;
    host::vcl::TPanel* pnlRightMargin = nullptr;
    host::vcl::TLabel* lblRightMargin = nullptr;
    host::vcl::TEdit* edtRightMargin = nullptr;
    host::vcl::TLabel* lblNote = nullptr;

    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    // The right margin must be a positive integer (and not above its maximum).
    bool ValidateContents(String& AError) override;
    void ResetToDefaults() override;
    void ReflowMasterChanged(bool AKeep) override;

    // The explanation while user line breaks are kept, the groups otherwise.
    void UpdateGating(bool AKeep);
    // The right-margin row is shown while a list wraps "When too long".
    void UpdateRightMargin();
    void cmbIfLongChange(host::vcl::TObject* Sender);

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
};

class TReflowOptionsPage : public TFormatterOptionsPage {
public:
    host::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
