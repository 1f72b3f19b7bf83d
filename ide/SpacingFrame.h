/*
 * TFmtSpacingFrame holds the controls that LoadForm creates, grouped by their box, and one
 * TFieldBindings that ties each combo box and check box to a settings field. TSpacingOptionsPage
 * gives the options dialog that frame class and its caption.
 */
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

    // All control fields stay nullptr until LoadForm has run.
    host::vcl::TGroupBox* gbGeneral = nullptr;
    host::vcl::TLabel* lblColon = nullptr;
    host::vcl::TComboBox* cmbColon = nullptr;
    host::vcl::TLabel* lblColonFormat = nullptr;
    host::vcl::TComboBox* cmbColonFormat = nullptr;
    host::vcl::TLabel* lblComma = nullptr;
    host::vcl::TComboBox* cmbComma = nullptr;
    host::vcl::TLabel* lblSemicolon = nullptr;
    host::vcl::TComboBox* cmbSemicolon = nullptr;
    host::vcl::TGroupBox* gbOperators = nullptr;
    host::vcl::TLabel* lblAssign = nullptr;
    host::vcl::TComboBox* cmbAssign = nullptr;
    host::vcl::TLabel* lblMath = nullptr;
    host::vcl::TComboBox* cmbMath = nullptr;
    host::vcl::TLabel* lblUnary = nullptr;
    host::vcl::TComboBox* cmbUnary = nullptr;
    // This group holds check boxes only, with no labels.
    host::vcl::TGroupBox* gbBrackets = nullptr;
    host::vcl::TCheckBox* chkSquare = nullptr;
    host::vcl::TCheckBox* chkRound = nullptr;
    host::vcl::TCheckBox* chkTemplate = nullptr;
    host::vcl::TCheckBox* chkSpaceAfterFunction = nullptr;
    host::vcl::TGroupBox* gbComments = nullptr;
    host::vcl::TLabel* lblCommentInline = nullptr;
    host::vcl::TComboBox* cmbCommentInline = nullptr;
    host::vcl::TLabel* lblCommentBraces = nullptr;
    host::vcl::TComboBox* cmbCommentBraces = nullptr;
    host::vcl::TGroupBox* gbConflict = nullptr;
    host::vcl::TLabel* lblConflict = nullptr;
    host::vcl::TComboBox* cmbConflict = nullptr;

    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    void ResetToDefaults() override;

    // Read-only access to the bindings, to see which controls are tied to which fields.
    const TFieldBindings& Bindings() const { return FBindings; }

protected:
    void LoadForm() override;

private:
    // Filled by LoadForm, one entry per bound control; the three overrides work only through it.
    TFieldBindings FBindings;
};

class TSpacingOptionsPage : public TFormatterOptionsPage {
public:
    host::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
