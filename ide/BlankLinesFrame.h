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

    platform::vcl::TGroupBox* gbFold = nullptr;
    platform::vcl::TPanel* pnlMaxConsecutive = nullptr;
    platform::vcl::TLabel* lblMaxConsecutive = nullptr;
    platform::vcl::TEdit* edtMaxConsecutive = nullptr;
    platform::vcl::TLabel* lblMasterHint = nullptr;
    platform::vcl::TCheckBox* chkApplySeparators = nullptr;
    platform::vcl::TGroupBox* gbSeparators = nullptr;
    platform::vcl::TPanel* pnlInterface = nullptr;
    platform::vcl::TLabel* lblInterface = nullptr;
    platform::vcl::TEdit* edtInterface = nullptr;
    platform::vcl::TPanel* pnlImpl = nullptr;
    platform::vcl::TLabel* lblImpl = nullptr;
    platform::vcl::TEdit* edtImpl = nullptr;
    platform::vcl::TPanel* pnlSubsection = nullptr;
    platform::vcl::TLabel* lblSubsection = nullptr;
    platform::vcl::TEdit* edtSubsection = nullptr;
    platform::vcl::TPanel* pnlBeforeType = nullptr;
    platform::vcl::TLabel* lblBeforeType = nullptr;
    platform::vcl::TEdit* edtBeforeType = nullptr;
    platform::vcl::TPanel* pnlAroundSection = nullptr;
    platform::vcl::TLabel* lblAroundSection = nullptr;
    platform::vcl::TEdit* edtAroundSection = nullptr;
    platform::vcl::TPanel* pnlAroundDirectives = nullptr;
    platform::vcl::TLabel* lblAroundDirectives = nullptr;
    platform::vcl::TEdit* edtAroundDirectives = nullptr;
    platform::vcl::TPanel* pnlBeforeVisibility = nullptr;
    platform::vcl::TLabel* lblBeforeVisibility = nullptr;
    platform::vcl::TEdit* edtBeforeVisibility = nullptr;
    platform::vcl::TPanel* pnlAroundInitFinal = nullptr;
    platform::vcl::TLabel* lblAroundInitFinal = nullptr;
    platform::vcl::TEdit* edtAroundInitFinal = nullptr;
    platform::vcl::TPanel* pnlBeforeFinalEnd = nullptr;
    platform::vcl::TLabel* lblBeforeFinalEnd = nullptr;
    platform::vcl::TEdit* edtBeforeFinalEnd = nullptr;
    platform::vcl::TCheckBox* chkKeepAttached = nullptr;
    platform::vcl::TLabel* lblNote = nullptr;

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
    void chkApplySeparatorsClick(platform::vcl::TObject* Sender);

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
    // The keep-user-line-breaks state the gating follows.
    bool FReflowKeep = false;
};

class TBlankLinesOptionsPage : public TFormatterOptionsPage {
public:
    platform::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
