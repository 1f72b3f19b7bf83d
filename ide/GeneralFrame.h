#pragma once
// The General page: indentation style and widths, trailing whitespace, final
// newline, line ending, and the formatter's behaviour in the IDE (the master
// switch, format on Enter, and the two switches kept only in the IDE
// settings store: confirmation and format on save).

#include "ide/BaseFrame.h"
#include "ide/FrameBinding.h"
#include "ide/Options.h"

namespace kavo::ide {

class TFmtGeneralFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TFmtGeneralFrame"; }

    host::vcl::TRadioGroup* rgIndentStyle = nullptr;  // no hint: its two buttons say it
    host::vcl::TLabel* lblIndentSize = nullptr;
    host::vcl::TEdit* edtIndentSize = nullptr;
    host::vcl::TLabel* lblTabWidth = nullptr;
    host::vcl::TEdit* edtTabWidth = nullptr;
    host::vcl::TCheckBox* chkTrim = nullptr;
    host::vcl::TCheckBox* chkFinalNewline = nullptr;
    host::vcl::TLabel* lblLineEnding = nullptr;
    host::vcl::TComboBox* cmbLineEnding = nullptr;
    host::vcl::TGroupBox* gbBehaviour = nullptr;
    host::vcl::TCheckBox* chkFormatEnabled = nullptr;
    host::vcl::TCheckBox* chkConfirmation = nullptr;  // no hint: a plain switch of the IDE store
    host::vcl::TCheckBox* chkFormatOnType = nullptr;
    host::vcl::TLabel* lblSwitchInfo = nullptr;
    host::vcl::TCheckBox* chkFormatOnSave = nullptr;

    // Also shows the IDE store's confirmation and format-on-save switches.
    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    // Stores the confirmation and format-on-save switches, shown or not.
    void ApplyIdeSettings() override;
    bool ValidateContents(String& AError) override;
    // The defaults, confirmation on and format on save off; the IDE store
    // changes only through ApplyIdeSettings.
    void ResetToDefaults() override;

    // Format on Enter and format on save are offered only while the plug-in's
    // code-formatter object is registered with the IDE.
    void UpdateGating();

    const TFieldBindings& Bindings() const { return FBindings; }

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
};

class TGeneralOptionsPage : public TFormatterOptionsPage {
public:
    host::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
