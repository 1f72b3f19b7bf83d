#pragma once
// The Blank lines page: folding of blank-line runs, which always applies, and
// the structure separators, which act while user line breaks are not kept or
// when the page asks for them anyway. The page follows the Line breaks page's
// master switch live.

#include "ide/BaseFrame.h"
#include "ide/FrameBinding.h"
#include "ide/Options.h"

namespace kavo::ide {

class TFmtBlankLinesFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TFmtBlankLinesFrame"; }

    host::vcl::TGroupBox* gbFold = nullptr;
    host::vcl::TPanel* pnlMaxConsecutive = nullptr;
    host::vcl::TLabel* lblMaxConsecutive = nullptr;
    host::vcl::TEdit* edtMaxConsecutive = nullptr;
    host::vcl::TLabel* lblMasterHint = nullptr;
    host::vcl::TCheckBox* chkApplySeparators = nullptr;
    host::vcl::TGroupBox* gbSeparators = nullptr;
    host::vcl::TPanel* pnlInterface = nullptr;
    host::vcl::TLabel* lblInterface = nullptr;
    host::vcl::TEdit* edtInterface = nullptr;
    host::vcl::TPanel* pnlImpl = nullptr;
    host::vcl::TLabel* lblImpl = nullptr;
    host::vcl::TEdit* edtImpl = nullptr;
    host::vcl::TPanel* pnlSubsection = nullptr;
    host::vcl::TLabel* lblSubsection = nullptr;
    host::vcl::TEdit* edtSubsection = nullptr;
    host::vcl::TPanel* pnlBeforeType = nullptr;
    host::vcl::TLabel* lblBeforeType = nullptr;
    host::vcl::TEdit* edtBeforeType = nullptr;
    host::vcl::TPanel* pnlAroundSection = nullptr;
    host::vcl::TLabel* lblAroundSection = nullptr;
    host::vcl::TEdit* edtAroundSection = nullptr;
    host::vcl::TPanel* pnlAroundDirectives = nullptr;
    host::vcl::TLabel* lblAroundDirectives = nullptr;
    host::vcl::TEdit* edtAroundDirectives = nullptr;
    host::vcl::TPanel* pnlBeforeVisibility = nullptr;
    host::vcl::TLabel* lblBeforeVisibility = nullptr;
    host::vcl::TEdit* edtBeforeVisibility = nullptr;
    host::vcl::TPanel* pnlAroundInitFinal = nullptr;
    host::vcl::TLabel* lblAroundInitFinal = nullptr;
    host::vcl::TEdit* edtAroundInitFinal = nullptr;
    host::vcl::TPanel* pnlBeforeFinalEnd = nullptr;
    host::vcl::TLabel* lblBeforeFinalEnd = nullptr;
    host::vcl::TEdit* edtBeforeFinalEnd = nullptr;
    host::vcl::TCheckBox* chkKeepAttached = nullptr;
    host::vcl::TLabel* lblNote = nullptr;

    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    // Every blank-line count must be an integer from 0 up to its maximum.
    bool ValidateContents(String& AError) override;
    void ResetToDefaults() override;
    void ReflowMasterChanged(bool AKeep) override;

    // The separators act while AKeep is off, or with AKeep on when the apply
    // box is ticked; the page shows the group when they act and the
    // explanation when they do not, and the apply box only while AKeep is on.
    void UpdateGating(bool AKeep);
    void chkApplySeparatorsClick(host::vcl::TObject* Sender);

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
    // The keep-user-line-breaks state the gating follows.
    bool FReflowKeep = false;
};

class TBlankLinesOptionsPage : public TFormatterOptionsPage {
public:
    host::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
