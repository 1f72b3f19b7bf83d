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

    platform::vcl::TCheckBox* chkPreserveManualColumns = nullptr;
    platform::vcl::TGroupBox* gbCases = nullptr;
    platform::vcl::TCheckBox* chkAssignments = nullptr;
    platform::vcl::TCheckBox* chkComments = nullptr;
    platform::vcl::TCheckBox* chkConst = nullptr;
    platform::vcl::TCheckBox* chkInit = nullptr;
    platform::vcl::TCheckBox* chkTypeDefs = nullptr;
    platform::vcl::TCheckBox* chkTypeNames = nullptr;
    platform::vcl::TCheckBox* chkParamTypes = nullptr;
    platform::vcl::TCheckBox* chkProperties = nullptr;
    platform::vcl::TGroupBox* gbGeneral = nullptr;
    platform::vcl::TCheckBox* chkTypeColon = nullptr;
    platform::vcl::TPanel* pnlMaxColumn = nullptr;
    platform::vcl::TLabel* lblMaxColumn = nullptr;
    platform::vcl::TEdit* edtMaxColumn = nullptr;
    platform::vcl::TPanel* pnlMaxUnaligned = nullptr;
    platform::vcl::TLabel* lblMaxUnaligned = nullptr;
    platform::vcl::TEdit* edtMaxUnaligned = nullptr;
    platform::vcl::TLabel* lblNote = nullptr;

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
    void chkTypeColonClick(platform::vcl::TObject* Sender);
    void chkAlignCaseClick(platform::vcl::TObject* Sender);

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
};

class TAlignOptionsPage : public TFormatterOptionsPage {
public:
    platform::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
