/*
 * Implements the library's standard controls (label, button, check box, radio button, group box,
 * combo box and edit) on top of TGraphicControl, TWinControl and TCustomControl. Each constructor
 * sets a default size, and most input controls also take a tab stop. Each FindPublishedProp keeps
 * the control's own published properties in a static table and hands it to FindPublishedIn
 * together with the base class. User input arrives through UserClick, DefaultKeyDown and
 * DefaultKeyPress, which go through the same setters that code calls, so Invalidate, Click and
 * Change fire the same way in both cases. The combo box's item list writes to the combo's
 * FItemIndex so that the selection follows inserts and deletes.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/Text.h"
#include "platform/vcl/TypInfo.h"

#include <algorithm>

namespace kavo::platform::vcl {

namespace {

// Every control here publishes Caption through the same getter and setter pair, so one template
// builds that table entry for any type T.
template <typename T>
TPropInfo CaptionProp()
{
    return StrProp<T>(u"Caption", &T::Caption, &T::SetCaption);
}

} // namespace

// ------------------------------------------------------------------ labels

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 65, 17);
}

const TPropInfo* TCustomLabel::FindPublishedProp(const String& name) const
{
    // Built once, on the first lookup, and shared by every label; FindPublishedIn also receives
    // TGraphicControl as the base class.
    static const std::vector<TPropInfo> table = {CaptionProp<TCustomLabel>()};
    return FindPublishedIn<TGraphicControl>(table, name, this);
}

void TCustomLabel::SetAutoSize(bool value)
{
    // The early return keeps repeated assignments from measuring the text again.
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    AdjustSize();
}

void TCustomLabel::SetWordWrap(bool value)
{
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    // Wrapping changes both the measured height and how the text is drawn, so this both resizes
    // and repaints.
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    if (value == FLayout)
        return;
    FLayout = value;
    Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    Invalidate();
}

void TCustomLabel::AdjustSize()
{
    // During loading, properties arrive one by one, so measuring waits; Loaded calls AdjustSize
    // once they are all set.
    if (!FAutoSize || IsLoading() || IsDestroying())
        return;
    // With word wrap, the current width is the wrap limit and only the height follows the text.
    // Without it, both sides follow: a caption measuring 80×15 turns a 65×17 label into 80×15.
    const TSize size = MeasureText(*Font(), Caption(), FWordWrap ? Width() : 0);
    if (FWordWrap)
        SetBounds(Left(), Top(), Width(), size.cy);
    else
        SetBounds(Left(), Top(), size.cx, size.cy);
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustSize();
}

// ------------------------------------------------------------------ button

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

const TPropInfo* TButton::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {CaptionProp<TButton>()};
    return FindPublishedIn<TWinControl>(table, name, this);
}

void TButton::Click() { TWinControl::Click(); }

// A button only fires Click; the check box and radio button change their state first.
void TButton::UserClick() { Click(); }

// --------------------------------------------------------------- check box

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

const TPropInfo* TCustomCheckBox::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {CaptionProp<TCustomCheckBox>()};
    return FindPublishedIn<TWinControl>(table, name, this);
}

void TCustomCheckBox::SetState(TCheckBoxState value)
{
    if (value == FState)
        return;
    FState = value;
    Invalidate();
    // Click fires from the setter, so setting State in code fires the same Click a user click
    // does. Setting an unchanged value fires nothing.
    Click();
}

void TCustomCheckBox::UserClick()
{
    // With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, the box
    // toggles between unchecked and checked.
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::DefaultKeyPress(char16_t Key)
{
    if (Key == u' ')
        UserClick();
}

// ------------------------------------------------------------ radio button

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 113, 17);
}

const TPropInfo* TRadioButton::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {CaptionProp<TRadioButton>()};
    return FindPublishedIn<TWinControl>(table, name, this);
}

void TRadioButton::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    // The tab stop follows the check, so among siblings only the checked button is a tab stop.
    SetTabStop(value);
    Invalidate();
    // Unchecking touches no sibling and fires no Click.
    if (!value)
        return;
    // Each sibling is unchecked through SetChecked(false), which returns before reaching this
    // loop, so the recursion goes only one level deep. Click fires after all siblings are cleared.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    Click();
}

void TRadioButton::UserClick()
{
    // Clicking a checked button does nothing; it loses its check only when a sibling is checked or
    // code clears it.
    if (!FChecked)
        SetChecked(true);
}

// --------------------------------------------------------------- group box

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    // csAcceptsControls lets child controls be placed inside the group box.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetBounds(0, 0, 185, 105);
}

const TPropInfo* TCustomGroupBox::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {CaptionProp<TCustomGroupBox>()};
    return FindPublishedIn<TCustomControl>(table, name, this);
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) const
{
    // The base client rectangle shrinks by the Inset constants on each side, so children lay out
    // inside them.
    TCustomControl::AdjustClientRect(Rect);
    Rect.Left += InsetLeft;
    Rect.Top += InsetTop;
    Rect.Right -= InsetRight;
    Rect.Bottom -= InsetBottom;
}

// --------------------------------------------------------------- combo box

// The combo box's item list: keeps the selection where the window system's
// list would keep it.
class TComboBoxStrings : public TStringList {
public:
    explicit TComboBoxStrings(TCustomComboBox* combo) : FCombo(combo) {}
    String ClassName() const override { return u"TComboBoxStrings"; }

    // Replacing the selected item's text clears the selection.
    void Put(int index, const String& s) override
    {
        TStringList::Put(index, s);
        if (index == FCombo->FItemIndex)
            FCombo->FItemIndex = -1;
    }
    void Insert(int index, const String& s) override
    {
        TStringList::Insert(index, s);
        // An insert at or before the selection shifts it one place: with ItemIndex 2, Insert(1)
        // makes it 3.
        if (FCombo->FItemIndex >= index)
            ++FCombo->FItemIndex;
    }
    void Delete(int index) override
    {
        // Deleting the selected item clears the selection, and deleting one before it moves it
        // down: with ItemIndex 3, Delete(1) makes it 2.
        TStringList::Delete(index);
        if (index == FCombo->FItemIndex)
            FCombo->FItemIndex = -1;
        else if (index < FCombo->FItemIndex)
            --FCombo->FItemIndex;
    }
    void Clear() override
    {
        TStringList::Clear();
        FCombo->FItemIndex = -1;
    }

private:
    TCustomComboBox* FCombo;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(this))
{
    SetBounds(0, 0, 145, 23);
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() = default;

const TPropInfo* TCustomComboBox::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {
        ObjProp<TCustomComboBox>(u"Items", &TCustomComboBox::Items),
        OrdProp<TCustomComboBox>(u"ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex),
        StrProp<TCustomComboBox>(u"TextHint", &TCustomComboBox::TextHint, &TCustomComboBox::SetTextHint),
    };
    return FindPublishedIn<TWinControl>(table, name, this);
}

TStrings* TCustomComboBox::Items() const { return FItems.get(); }

// Assign copies the items into the existing list, so the TComboBoxStrings overrides stay in force.
void TCustomComboBox::SetItems(TStrings* value) { FItems->Assign(value); }

void TCustomComboBox::SetItemIndex(int value)
{
    // Any out-of-range value, including any index into an empty list, becomes -1, meaning no
    // selection.
    if (value < 0 || value >= FItems->Count())
        value = -1;
    if (value == FItemIndex)
        return;
    FItemIndex = value;
    Invalidate();
}

String TCustomComboBox::GetText() const
{
    if (FItemIndex >= 0)
        return FItems->Get(FItemIndex);
    // With no selection, a csDropDownList combo shows nothing, while other styles show the free
    // text held by TWinControl.
    return FStyle == csDropDownList ? String() : TWinControl::GetText();
}

void TCustomComboBox::SetText(const String& value)
{
    // The selection goes to the first item that equals the text exactly, or to -1 when none does.
    int index = -1;
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->Get(i) == value) {
            index = i;
            break;
        }
    SetItemIndex(index);
    if (FStyle != csDropDownList)
        TWinControl::SetText(value);
}

void TCustomComboBox::Change()
{
    if (OnChange && !IsDestroying())
        OnChange(this);
}

void TCustomComboBox::Select(int index)
{
    // This is the user path: it ignores out-of-range and unchanged indexes, and unlike
    // SetItemIndex it fires Click and Change.
    if (index < 0 || index >= FItems->Count() || index == FItemIndex)
        return;
    SetItemIndex(index);
    Click();
    Change();
}

void TCustomComboBox::DefaultKeyDown(uint16_t Key, TShiftState)
{
    const int count = FItems->Count();
    if (count == 0)
        return;
    switch (Key) {
    case VK_UP:
    // From no selection (-1), Up selects max(0, -2) = 0 and Down selects min(count-1, 0) = 0. At
    // either end, Select's unchanged check keeps any events from firing.
    case VK_LEFT: Select(std::max(0, FItemIndex - 1)); break;
    case VK_DOWN:
    case VK_RIGHT: Select(std::min(count - 1, FItemIndex + 1)); break;
    case VK_HOME: Select(0); break;
    case VK_END: Select(count - 1); break;
    default: break;
    }
}

// Asking for arrows and characters keeps dialog navigation from taking those keys.
void TCustomComboBox::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

// -------------------------------------------------------------------- edit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 121, 23);
    SetTabStop(true);
    SetColor(clWindow);
}

const TPropInfo* TCustomEdit::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {
        StrProp<TCustomEdit>(u"TextHint", &TCustomEdit::TextHint, &TCustomEdit::SetTextHint),
    };
    return FindPublishedIn<TWinControl>(table, name, this);
}

void TCustomEdit::SetSelStart(int value)
{
    // The caret is clamped to 0 through the text length, and the selection collapses.
    FSelStart = std::clamp(value, 0, int(Text().size()));
    FSelLength = 0;
}

void TCustomEdit::SetSelLength(int value)
{
    // The selection may not run past the text's end: with 5 characters and SelStart 3,
    // SetSelLength(10) gives 2.
    FSelLength = std::clamp(value, 0, int(Text().size()) - FSelStart);
}

void TCustomEdit::SelectAll()
{
    FSelStart = 0;
    FSelLength = int(Text().size());
}

void TCustomEdit::Change()
{
    if (OnChange && !IsDestroying())
        OnChange(this);
}

void TCustomEdit::CMTextChanged(TMessage& Message)
{
    TWinControl::CMTextChanged(Message);
    // Text set from code puts the caret back at the start. While FTyping is set, the caret
    // ReplaceSelection just placed is kept.
    if (!FTyping) {
        FSelStart = 0;
        FSelLength = 0;
    }
    Change();
}

void TCustomEdit::ReplaceSelection(const String& text)
{
    String value = Text();
    // The selection is clamped again because the text may have changed since it was set. For
    // "hello" with start 3 and length 1, typing "X" gives "helXo" with the caret at 4.
    const int start = std::clamp(FSelStart, 0, int(value.size()));
    const int length = std::clamp(FSelLength, 0, int(value.size()) - start);
    value.replace(size_t(start), size_t(length), text);
    FSelStart = start + int(text.size());
    FSelLength = 0;
    FTyping = true;
    // FTyping must be cleared even when SetText throws; otherwise later changes made from code
    // would keep a stale caret.
    try {
        SetText(value);
    } catch (...) {
        FTyping = false;
        throw;
    }
    FTyping = false;
}

void TCustomEdit::DefaultKeyDown(uint16_t Key, TShiftState Shift)
{
    const int length = int(Text().size());
    switch (Key) {
    case VK_DELETE:
        if (FReadOnly)
            return;
        // With no selection, Delete removes the character after the caret.
        if (FSelLength == 0 && FSelStart < length)
            FSelLength = 1;
        if (FSelLength > 0)
            ReplaceSelection(String());
        break;
    case VK_LEFT: SetSelStart(FSelStart - 1); break;
    // Right moves on from the selection's end: with SelStart 2 and SelLength 3, the caret goes to
    // 6.
    case VK_RIGHT: SetSelStart(FSelStart + FSelLength + 1); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(length); break;
    default:
        // Ctrl+A is recognised by comparing the key code with the character 'A'.
        if (Key == u'A' && Shift.Contains(ssCtrl))
            SelectAll();
        break;
    }
}

void TCustomEdit::DefaultKeyPress(char16_t Key)
{
    if (FReadOnly)
        return;
    if (Key == VK_BACK) {
        // With no selection, Backspace first selects the character before the caret; at position 0
        // it does nothing.
        if (FSelLength == 0 && FSelStart > 0) {
            --FSelStart;
            FSelLength = 1;
        }
        if (FSelLength > 0)
            ReplaceSelection(String());
        return;
    }
    // Any other control character is dropped.
    if (Key < u' ')
        return;
    // NumbersOnly accepts only the ASCII digits 0 to 9.
    if (FNumbersOnly && (Key < u'0' || Key > u'9'))
        return;
    ReplaceSelection(String(1, Key));
}

void TCustomEdit::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

} // namespace kavo::platform::vcl
