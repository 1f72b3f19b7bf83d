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

    host::vcl::TGroupBox* gbGeneral = nullptr;
    host::vcl::TPanel* pnlKeywords = nullptr;
    host::vcl::TLabel* lblKeywords = nullptr;
    host::vcl::TComboBox* cmbKeywords = nullptr;
    host::vcl::TPanel* pnlDirectives = nullptr;
    host::vcl::TLabel* lblDirectives = nullptr;
    host::vcl::TComboBox* cmbDirectives = nullptr;
    host::vcl::TPanel* pnlNumbers = nullptr;
    host::vcl::TLabel* lblNumbers = nullptr;
    host::vcl::TComboBox* cmbNumbers = nullptr;
    host::vcl::TPanel* pnlBuiltinTypes = nullptr;
    host::vcl::TLabel* lblBuiltinTypes = nullptr;
    host::vcl::TComboBox* cmbBuiltinTypes = nullptr;
    host::vcl::TPanel* pnlOtherWords = nullptr;
    host::vcl::TLabel* lblOtherWords = nullptr;
    host::vcl::TComboBox* cmbOtherWords = nullptr;
    host::vcl::TLabel* lblNote = nullptr;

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
    host::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
