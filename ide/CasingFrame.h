#pragma once
// The Casing page: the letter case of reserved words, compiler-directive
// names, letters in numbers, built-in type names and all other identifiers.
// Only the identifiers' list offers "As first occurrence"; the other four
// show that value as "Unchanged" and write it back as capAsIs.

#include "ide/BaseFrame.h"
#include "ide/FrameBinding.h"
#include "ide/Options.h"

namespace kavo::ide {

class TFmtCasingFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TFmtCasingFrame"; }

    platform::vcl::TGroupBox* gbGeneral = nullptr;
    platform::vcl::TPanel* pnlKeywords = nullptr;
    platform::vcl::TLabel* lblKeywords = nullptr;
    platform::vcl::TComboBox* cmbKeywords = nullptr;
    platform::vcl::TPanel* pnlDirectives = nullptr;
    platform::vcl::TLabel* lblDirectives = nullptr;
    platform::vcl::TComboBox* cmbDirectives = nullptr;
    platform::vcl::TPanel* pnlNumbers = nullptr;
    platform::vcl::TLabel* lblNumbers = nullptr;
    platform::vcl::TComboBox* cmbNumbers = nullptr;
    platform::vcl::TPanel* pnlBuiltinTypes = nullptr;
    platform::vcl::TLabel* lblBuiltinTypes = nullptr;
    platform::vcl::TComboBox* cmbBuiltinTypes = nullptr;
    platform::vcl::TPanel* pnlOtherWords = nullptr;
    platform::vcl::TLabel* lblOtherWords = nullptr;
    platform::vcl::TComboBox* cmbOtherWords = nullptr;
    platform::vcl::TLabel* lblNote = nullptr;

    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    void ResetToDefaults() override;

    const TFieldBindings& Bindings() const { return FBindings; }

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
};

class TCasingOptionsPage : public TFormatterOptionsPage {
public:
    platform::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
