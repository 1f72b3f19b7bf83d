#pragma once
// The Line breaks page: the keep-user-line-breaks master switch and the rules
// that join or break lines while it is off. The switch is shared live with
// the Indentation, Reflow and Blank lines pages: this frame publishes the
// box's state as the base frame's live value and tells every open frame when
// it changes, so those pages follow it before the dialog is confirmed.

#include "ide/BaseFrame.h"
#include "ide/FrameBinding.h"
#include "ide/Options.h"

#include <string_view>

namespace kavo::ide {

// The items of the three-item line-break lists ("As entered", "Join",
// "Break") and how they stand for a TLfCase field: through LfToIndex and
// IndexToLf, so item 0 is lfAsIs, 1 lfNo, 2 lfYes and no selection lfAsIs.
inline constexpr std::u16string_view CLineBreakItems = u"As entered\r\nJoin\r\nBreak";
TItemMap LineBreakItems();

class TFmtLineBreaksFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    // Withdraws the live master-switch value: without this page the other
    // pages go back to the stored setting.
    ~TFmtLineBreaksFrame() override;
    String ClassName() const override { return u"TFmtLineBreaksFrame"; }

    host::vcl::TCheckBox* chkKeepUserLinebreaks = nullptr;
    host::vcl::TGroupBox* gbReflow = nullptr;
    host::vcl::TCheckBox* chkElseOnSameLineAsEnd = nullptr;
    host::vcl::TLabel* lblBeginStyle = nullptr;
    host::vcl::TComboBox* cmbBeginStyle = nullptr;
    host::vcl::TLabel* lblElseIf = nullptr;
    host::vcl::TComboBox* cmbElseIf = nullptr;
    host::vcl::TLabel* lblThen = nullptr;
    host::vcl::TComboBox* cmbThen = nullptr;
    host::vcl::TLabel* lblAfterUses = nullptr;
    host::vcl::TComboBox* cmbAfterUses = nullptr;
    host::vcl::TLabel* lblUseElement = nullptr;
    host::vcl::TComboBox* cmbUseElement = nullptr;
    host::vcl::TLabel* lblAfterBegin = nullptr;
    host::vcl::TComboBox* cmbAfterBegin = nullptr;
    host::vcl::TLabel* lblSimpleInstr = nullptr;
    host::vcl::TComboBox* cmbSimpleInstr = nullptr;
    host::vcl::TLabel* lblSemicolon = nullptr;
    host::vcl::TComboBox* cmbSemicolon = nullptr;
    host::vcl::TCheckBox* chkJoinWrappedAssignment = nullptr;
    host::vcl::TLabel* lblAdvisory = nullptr;

    // Fills the controls, gates the rules and publishes the master switch's
    // state. A load that changes the box tells the other pages through the
    // box's click, like a user's click: a page loaded just before this one
    // (a reset or reload of every page) may have read the old live value.
    void LoadFromSettings(const formatter::TFormatterSettings& ASettings) override;
    void ReadIntoSettings(formatter::TFormatterSettings& ASettings) override;
    void ResetToDefaults() override;

    // The rule group is shown only while user line breaks are not kept.
    void UpdateGating();
    // Gates, publishes the new state and tells every open frame.
    void chkKeepUserLinebreaksClick(host::vcl::TObject* Sender);

protected:
    void LoadForm() override;

private:
    TFieldBindings FBindings;
};

class TLineBreaksOptionsPage : public TFormatterOptionsPage {
public:
    host::ota::TCustomFrameClass GetFrameClass() override;
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
