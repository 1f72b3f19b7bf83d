#pragma once
// The Alignment page: the alignment cases, the coupling of type colons with
// three of them, the limits of the alignment pass, and keeping hand-set
// columns.

#include "ide/BaseFrame.h"
#include "ide/FrameBinding.h"
#include "ide/Options.h"

namespace kavo::ide {

class TFmtAlignFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TFmtAlignFrame"; }

    host::vcl::TCheckBox* chkPreserveManualColumns = nullptr;
    host::vcl::TGroupBox* gbCases = nullptr;
    host::vcl::TCheckBox* chkAssignments = nullptr;
    host::vcl::TCheckBox* chkComments = nullptr;
    host::vcl::TCheckBox* chkConst = nullptr;
    host::vcl::TCheckBox* chkInit = nullptr;
    host::vcl::TCheckBox* chkTypeDefs = nullptr;
    host::vcl::TCheckBox* chkTypeNames = nullptr;
    host::vcl::TCheckBox* chkParamTypes = nullptr;
    host::vcl::TCheckBox* chkProperties = nullptr;
    host::vcl::TGroupBox* gbGeneral = nullptr;
    host::vcl::TCheckBox* chkTypeColon = nullptr;
    host::vcl::TPanel* pnlMaxColumn = nullptr;
    host::vcl::TLabel* lblMaxColumn = nullptr;
    host::vcl::TEdit* edtMaxColumn = nullptr;
    host::vcl::TPanel* pnlMaxUnaligned = nullptr;
    host::vcl::TLabel* lblMaxUnaligned = nullptr;
    host::vcl::TEdit* edtMaxUnaligned = nullptr;
    host::vcl::TLabel* lblNote = nullptr;

    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    // The maximum column first (positive), then the bridged lines (>= 0),
    // each up to its maximum.
    bool ValidateContents(String& AError) override;
    void ResetToDefaults() override;

    // The coupling box hides the three cases it governs; the limit rows are
    // shown while any case (hidden ones with their own state) or the
    // coupling is on.
    void UpdateGating();
    void chkTypeColonClick(host::vcl::TObject* Sender);
    void chkAlignCaseClick(host::vcl::TObject* Sender);

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
};

class TAlignOptionsPage : public TFormatterOptionsPage {
public:
    host::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
