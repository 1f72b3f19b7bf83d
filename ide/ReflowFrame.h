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

    platform::vcl::TLabel* lblMasterHint = nullptr;
    platform::vcl::TGroupBox* gbElements = nullptr;
    platform::vcl::TPanel* pnlVarConst = nullptr;
    platform::vcl::TLabel* lblVarConst = nullptr;
    platform::vcl::TComboBox* cmbVarConst = nullptr;
    platform::vcl::TPanel* pnlLabel = nullptr;
    platform::vcl::TLabel* lblLabel = nullptr;
    platform::vcl::TComboBox* cmbLabel = nullptr;
    platform::vcl::TPanel* pnlAfterLabel = nullptr;
    platform::vcl::TLabel* lblAfterLabel = nullptr;
    platform::vcl::TComboBox* cmbAfterLabel = nullptr;
    platform::vcl::TGroupBox* gbColumns = nullptr;
    platform::vcl::TPanel* pnlParamTypes = nullptr;
    platform::vcl::TLabel* lblParamTypes = nullptr;
    platform::vcl::TComboBox* cmbParamTypes = nullptr;
    platform::vcl::TPanel* pnlParamValues = nullptr;
    platform::vcl::TLabel* lblParamValues = nullptr;
    platform::vcl::TComboBox* cmbParamValues = nullptr;
    platform::vcl::TPanel* pnlFunctionType = nullptr;
    platform::vcl::TLabel* lblFunctionType = nullptr;
    platform::vcl::TComboBox* cmbFunctionType = nullptr;
    platform::vcl::TPanel* pnlInheritances = nullptr;
    platform::vcl::TLabel* lblInheritances = nullptr;
    platform::vcl::TComboBox* cmbInheritances = nullptr;
    platform::vcl::TPanel* pnlArrayInit = nullptr;
    platform::vcl::TLabel* lblArrayInit = nullptr;
    platform::vcl::TComboBox* cmbArrayInit = nullptr;
    platform::vcl::TPanel* pnlProperty = nullptr;
    platform::vcl::TLabel* lblProperty = nullptr;
    platform::vcl::TComboBox* cmbProperty = nullptr;
    platform::vcl::TPanel* pnlRightMargin = nullptr;
    platform::vcl::TLabel* lblRightMargin = nullptr;
    platform::vcl::TEdit* edtRightMargin = nullptr;
    platform::vcl::TLabel* lblNote = nullptr;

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
    void cmbIfLongChange(platform::vcl::TObject* Sender);

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
};

class TReflowOptionsPage : public TFormatterOptionsPage {
public:
    platform::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
