#pragma once
// Standard controls: label, button, check box, radio button, group box,
// combo box and edit. Events follow the component library: setting Checked
// (check box, radio button) or an edit's Text fires OnClick / OnChange when the
// value changes; setting a combo box's ItemIndex fires nothing; a user's
// choice of another combo item fires OnClick, then OnChange.

#include "host/vcl/Controls.h"

#include <memory>

namespace kavo::host::vcl {

enum TTextLayout { tlTop, tlCenter, tlBottom };

// A text. With AutoSize (the default) the label takes the size of its
// caption after every change of caption, font or word wrap (kept width and
// text height when WordWrap is on); not while loading - Loaded sizes it.
// The caption's "&" are accelerator prefixes (StripHotkey), in its size and
// on screen; the text is drawn without a background.
class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);
    String ClassName() const override { return u"TCustomLabel"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

protected:
    void AdjustSize() override;
    void Loaded() override;
    void Paint() override;
    // A word-wrapped label that sizes itself measures again for its new width.
    void Resize() override;

private:
    bool FAutoSize = true;
    bool FWordWrap = false;
    int32_t FMeasuredWidth = -1;  // the width the height was measured for
    TTextLayout FLayout = tlTop;
    TAlignment FAlignment = taLeftJustify;
};

class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
    String ClassName() const override { return u"TLabel"; }
};

// A push button: a click of the user fires OnClick.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    String ClassName() const override { return u"TButton"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;
    // As a click of the user (the library's TButton.Click).
    void Click() override;

protected:
    void UserClick() override;
    // A framed face with the caption in the middle.
    void PaintWindow(TCanvas& Canvas) override;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TWinControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    String ClassName() const override { return u"TCustomCheckBox"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    // A new state fires OnClick.
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value) { FWordWrap = value; }

protected:
    // The user's click: unchecked -> checked (grayed first when AllowGrayed),
    // checked -> unchecked, grayed -> checked.
    void UserClick() override;
    void DefaultKeyPress(char16_t Key) override;
    // The box, vertically centred at the left, and the caption beside it
    // (wrapped at the control's width with WordWrap).
    void PaintWindow(TCanvas& Canvas) override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    bool FWordWrap = false;
};

class TCheckBox : public TCustomCheckBox {
public:
    explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
    String ClassName() const override { return u"TCheckBox"; }
};

// Checking a radio button unchecks the radio buttons beside it (same parent)
// and fires OnClick; unchecking fires nothing.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    String ClassName() const override { return u"TRadioButton"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool value);

protected:
    void UserClick() override;
    // The circle, vertically centred at the left, and the caption beside it.
    void PaintWindow(TCanvas& Canvas) override;

private:
    bool FChecked = false;
};

// A frame with a caption. Children are placed inside insets: 2 pixels left,
// right and bottom, and below the top edge the height of a line of the
// caption's font and 2 pixels more (17 for the default font at 96 DPI).
class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    String ClassName() const override { return u"TCustomGroupBox"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;
    void AdjustClientRect(TRect& Rect) const override;

    static constexpr int32_t InsetLeft = 2, InsetRight = 2, InsetBottom = 2;
    int32_t InsetTop() const;

protected:
    // A frame whose top edge runs through the middle of the caption, and the
    // caption near the left end of that edge on the box's colour.
    void Paint() override;
    // A new font moves the children with the caption's height.
    void CMFontChanged(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
public:
    explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
    String ClassName() const override { return u"TGroupBox"; }
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;
    String ClassName() const override { return u"TCustomComboBox"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle value) { FStyle = value; }
    // The items. Like the window system's list, the selection follows edits
    // of the list: inserting or deleting above it moves it, deleting or
    // replacing the selected item (or clearing, or setting Text) clears it.
    TStrings* Items() const;
    void SetItems(TStrings* value);
    int ItemIndex() const { return FItemIndex; }
    // Selects without any event; indexes outside the list select nothing.
    void SetItemIndex(int value);
    // The selected item's text (empty without a selection).
    void SetText(const String& value) override;
    String TextHint() const { return FTextHint; }
    void SetTextHint(const String& value) { FTextHint = value; }

    TNotifyEvent OnChange;

protected:
    friend class TComboBoxStrings;
    friend class TUserDriver;
    String GetText() const override;
    virtual void Change();
    // The user picks an item: when it is another one, OnClick then OnChange.
    void Select(int index);
    void DefaultKeyDown(uint16_t Key, TShiftState Shift) override;
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    // A framed field with the text (taken literally) and a drop-down arrow
    // at the right.
    void PaintWindow(TCanvas& Canvas) override;

private:
    TComboBoxStyle FStyle = csDropDown;
    std::unique_ptr<TStrings> FItems;
    int FItemIndex = -1;
    String FTextHint;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
    String ClassName() const override { return u"TComboBox"; }
};

// A single-line edit. A changed Text fires OnChange (once per change, typed or
// set). With NumbersOnly the user can type digits only; set text is not checked.
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    String ClassName() const override { return u"TCustomEdit"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    bool NumbersOnly() const { return FNumbersOnly; }
    void SetNumbersOnly(bool value) { FNumbersOnly = value; }
    String TextHint() const { return FTextHint; }
    void SetTextHint(const String& value) { FTextHint = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }

    // Caret and selection, in code units; setting Text puts the caret at 0.
    int SelStart() const { return FSelStart; }
    void SetSelStart(int value);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int value);
    void SelectAll();

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    void CMTextChanged(TMessage& Message) override;
    void DefaultKeyDown(uint16_t Key, TShiftState Shift) override;
    void DefaultKeyPress(char16_t Key) override;
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    // A framed field with the text, or the text hint in grey while empty.
    void PaintWindow(TCanvas& Canvas) override;

private:
    // Replaces the selection with text as the user does.
    void ReplaceSelection(const String& text);

    bool FNumbersOnly = false;
    bool FReadOnly = false;
    String FTextHint;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FTyping = false;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
    String ClassName() const override { return u"TEdit"; }
};

} // namespace kavo::host::vcl
