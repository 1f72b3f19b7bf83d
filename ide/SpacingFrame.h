#pragma once
// The Spacing page: blanks around punctuation, operators, brackets and
// comments, and how a gap is decided when two rules disagree.

#include "ide/BaseFrame.h"
#include "ide/FrameBinding.h"
#include "ide/Options.h"

namespace kavo::ide {

class TFmtSpacingFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TFmtSpacingFrame"; }

    platform::vcl::TGroupBox* gbGeneral = nullptr;
    platform::vcl::TLabel* lblColon = nullptr;
    platform::vcl::TComboBox* cmbColon = nullptr;
    platform::vcl::TLabel* lblColonFormat = nullptr;
    platform::vcl::TComboBox* cmbColonFormat = nullptr;
    platform::vcl::TLabel* lblComma = nullptr;
    platform::vcl::TComboBox* cmbComma = nullptr;
    platform::vcl::TLabel* lblSemicolon = nullptr;
    platform::vcl::TComboBox* cmbSemicolon = nullptr;
    platform::vcl::TGroupBox* gbOperators = nullptr;
    platform::vcl::TLabel* lblAssign = nullptr;
    platform::vcl::TComboBox* cmbAssign = nullptr;
    platform::vcl::TLabel* lblMath = nullptr;
    platform::vcl::TComboBox* cmbMath = nullptr;
    platform::vcl::TLabel* lblUnary = nullptr;
    platform::vcl::TComboBox* cmbUnary = nullptr;
    platform::vcl::TGroupBox* gbBrackets = nullptr;
    platform::vcl::TCheckBox* chkSquare = nullptr;
    platform::vcl::TCheckBox* chkRound = nullptr;
    platform::vcl::TCheckBox* chkTemplate = nullptr;
    platform::vcl::TCheckBox* chkSpaceAfterFunction = nullptr;
    platform::vcl::TGroupBox* gbComments = nullptr;
    platform::vcl::TLabel* lblCommentInline = nullptr;
    platform::vcl::TComboBox* cmbCommentInline = nullptr;
    platform::vcl::TLabel* lblCommentBraces = nullptr;
    platform::vcl::TComboBox* cmbCommentBraces = nullptr;
    platform::vcl::TGroupBox* gbConflict = nullptr;
    platform::vcl::TLabel* lblConflict = nullptr;
    platform::vcl::TComboBox* cmbConflict = nullptr;

    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    void ResetToDefaults() override;

    const TFieldBindings& Bindings() const { return FBindings; }

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
};

class TSpacingOptionsPage : public TFormatterOptionsPage {
public:
    platform::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
