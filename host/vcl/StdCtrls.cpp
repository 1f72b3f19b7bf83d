/*
 * Implements the standard controls on top of the shared control classes. Each constructor sets a
 * default size. Each control publishes its properties through a static table that falls back to
 * its base class. User input becomes state changes in UserClick, DefaultKeyDown and
 * DefaultKeyPress, and each control draws itself with shared helpers for frames, glyphs and text.
 * Changes to the picture call Invalidate, and changes to layout call AdjustSize or Realign. The
 * combo box's item list reaches into the box to keep its selected index in step with edits, and
 * the edit box keeps a caret and selection in FSelStart and FSelLength.
 */
#include "host/vcl/StdCtrls.h"

#include "platform/Text.h"
#include "host/vcl/CanvasBackend.h"
#include "host/vcl/ControlLook.h"
#include "host/vcl/TypInfo.h"

#include <algorithm>

namespace kavo::host::vcl {

namespace {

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
    static const std::vector<TPropInfo> table = {CaptionProp<TCustomLabel>()};
    return FindPublishedIn<TGraphicControl>(table, name, this);
}

void TCustomLabel::SetAutoSize(bool value)
{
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
    // Nothing is measured unless AutoSize is on, and nothing while loading or destroying; Loaded
    // runs the measurement once loading ends.
    if (!FAutoSize || IsLoading() || IsDestroying())
        return;
    // Hotkey markers are stripped before measuring; a wrapped label is measured at its current
    // width, an unwrapped one with a width of 0.
    const TSize size = MeasureText(*Font(), StripHotkey(Caption()), FWordWrap ? Width() : 0);
    // Records the width the text was measured at, so Resize can tell when a wrapped label needs
    // measuring again.
    FMeasuredWidth = Width();
    // A wrapped label keeps its width and takes the measured height; an unwrapped label takes both
    // measured sides.
    if (FWordWrap)
        SetBounds(Left(), Top(), Width(), size.cy);
    else
        SetBounds(Left(), Top(), size.cx, size.cy);
}

void TCustomLabel::Resize()
{
    TGraphicControl::Resize();
    // Measures again only when the width differs from the last measured one, so a resize that
    // keeps the width, such as AdjustSize's own SetBounds for a wrapped label, does not measure
    // again.
    if (FWordWrap && Width() != FMeasuredWidth)
        AdjustSize();
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustSize();
}

void TCustomLabel::Paint()
{
    DrawCaption(*Canvas(), ClientRect(), Caption(), {FAlignment, FLayout, FWordWrap, Enabled(), false});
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

void TButton::UserClick() { Click(); }

void TButton::PaintWindow(TCanvas& Canvas)
{
    const TRect r = ClientRect();
    DrawFrame(Canvas, r, look::Frame);
    DrawCaption(Canvas, r, Caption(), {taCenter, tlCenter, false, Enabled(), false});
}

namespace {

// A check box or radio button: the glyph's square, vertically centred at
// the left, and where the caption goes.
TRect GlyphBox(const TRect& client) 
{
    // The glyph square is scaled for the screen and centred in the client height: with a size of
    // 13 and a height of 17, top is client.Top + 2.
    const int32_t size = ScaleToScreen(13);
    const int32_t top = client.Top + (client.Height() - size) / 2;
    return Rect(client.Left, top, client.Left + size, top + size);
}

TRect CaptionBeside(const TRect& client, const TRect& glyph)
{
    return Rect(glyph.Right + ScaleToScreen(4), client.Top, client.Right, client.Bottom);
}

} // namespace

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
    // Click follows every state change, whether the state is set in code or by the user.
    Invalidate();
    Click();
}

void TCustomCheckBox::UserClick()
{
    // Cycles unchecked, grayed (only with AllowGrayed), checked, then unchecked again; without
    // AllowGrayed it just toggles between unchecked and checked.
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

void TCustomCheckBox::PaintWindow(TCanvas& Canvas)
{
    const TRect client = ClientRect();
    const TRect glyph = GlyphBox(client);
    DrawCheckGlyph(Canvas, glyph, FState, Enabled());
    DrawCaption(Canvas, CaptionBeside(client, glyph), Caption(), {taLeftJustify, tlCenter, FWordWrap, Enabled(), false});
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
    SetTabStop(value);
    Invalidate();
    // Unchecking stops here, so the sibling calls below go no deeper and fire no Click; only the
    // newly checked button reports a click.
    if (!value)
        return;
    // Every other TRadioButton with the same parent is unchecked; a button without a parent has no
    // siblings to clear.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    Click();
}

void TRadioButton::UserClick()
{
    // Clicking a checked button does nothing, so the user cannot uncheck a radio button directly.
    if (!FChecked)
        SetChecked(true);
}

void TRadioButton::PaintWindow(TCanvas& Canvas)
{
    const TRect client = ClientRect();
    const TRect glyph = GlyphBox(client);
    DrawRadioGlyph(Canvas, glyph, FChecked, Enabled());
    DrawCaption(Canvas, CaptionBeside(client, glyph), Caption(), {taLeftJustify, tlCenter, false, Enabled(), false});
}

// --------------------------------------------------------------- group box

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetBounds(0, 0, 185, 105);
}

const TPropInfo* TCustomGroupBox::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {CaptionProp<TCustomGroupBox>()};
    return FindPublishedIn<TCustomControl>(table, name, this);
}

// The top inset is one text line plus 2 pixels, so the children sit below the caption.
int32_t TCustomGroupBox::InsetTop() const { return CanvasBackend().TextHeight(Font()->Data()) + 2; }

void TCustomGroupBox::AdjustClientRect(TRect& Rect) const
{
    TCustomControl::AdjustClientRect(Rect);
    Rect.Left += InsetLeft;
    Rect.Top += InsetTop();
    Rect.Right -= InsetRight;
    Rect.Bottom -= InsetBottom;
}

void TCustomGroupBox::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    // A new font changes the caption height and with it the top inset; Realign lays the children
    // out again.
    Realign();
}

void TCustomGroupBox::Paint()
{
    TCanvas& canvas = *Canvas();
    const TFontData font = canvas.Font()->Data();
    const int32_t lineHeight = canvas.Backend().TextHeight(font);
    const TRect client = ClientRect();
    // The frame starts half a line down, so its top edge runs through the middle of the caption.
    DrawFrame(canvas, Rect(client.Left, client.Top + lineHeight / 2, client.Right, client.Bottom), look::Frame);
    const String caption = StripHotkey(Caption());
    if (caption.empty())
        return;
    const int32_t left = client.Left + ScaleToScreen(8), pad = ScaleToScreen(2);
    const int32_t width = canvas.Backend().TextWidth(font, caption);
    // The caption's background is filled with the control's colour, 2 scaled pixels wider on each
    // side, to cut the frame line behind the text.
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(Rect(left - pad, client.Top, left + width + pad, client.Top + lineHeight));
    DrawCaption(canvas, Rect(left, client.Top, left + width, client.Top + lineHeight), caption,
        {taLeftJustify, tlTop, false, Enabled(), true});
}

// --------------------------------------------------------------- combo box

// The combo box's item list: keeps the selection where the window system's
// list would keep it.
class TComboBoxStrings : public TStringList {
public:
    explicit TComboBoxStrings(TCustomComboBox* combo) : FCombo(combo) {}
    String ClassName() const override { return u"TComboBoxStrings"; }

    // Overwriting the selected string drops the selection. These overrides write FItemIndex
    // directly, without Invalidate.
    void Put(int index, const String& s) override
    {
        TStringList::Put(index, s);
        if (index == FCombo->FItemIndex)
            FCombo->FItemIndex = -1;
    }
    // An insert at or before the selected index pushes the selection down one: with ItemIndex 2,
    // Insert(1) or Insert(2) gives 3, and -1 stays -1 for any index from 0 up.
    void Insert(int index, const String& s) override
    {
        TStringList::Insert(index, s);
        if (FCombo->FItemIndex >= index)
            ++FCombo->FItemIndex;
    }
    // Deleting the selected string clears the selection; deleting one above it moves the selection
    // up one.
    void Delete(int index) override
    {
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

void TCustomComboBox::SetItems(TStrings* value) { FItems->Assign(value); }

void TCustomComboBox::SetItemIndex(int value)
{
    // Any index outside 0 to Count - 1 means no selection: with three items, both 5 and -3 become
    // -1. No OnChange fires here.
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
    return FStyle == csDropDownList ? String() : TWinControl::GetText();
}

void TCustomComboBox::SetText(const String& value)
{
    int index = -1;
    // Selects the first item equal to value, or none; only a style that allows free text also
    // keeps value as the window text.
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
    // Serves user selections: an invalid or unchanged index does nothing, and Click runs before
    // Change.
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
    // From no selection (-1), Up gives max(0, -2) = 0 and Down gives min(count - 1, 0) = 0, so
    // either selects the first item; at either end, Select sees the same index and does nothing.
    case VK_LEFT: Select(std::max(0, FItemIndex - 1)); break;
    case VK_DOWN:
    case VK_RIGHT: Select(std::min(count - 1, FItemIndex + 1)); break;
    case VK_HOME: Select(0); break;
    case VK_END: Select(count - 1); break;
    default: break;
    }
}

void TCustomComboBox::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

namespace {

// The text of an edit field, cut off where the field ends.
void DrawFieldText(TCanvas& Canvas, const TRect& Area, const String& Text, bool Enabled)
{
    // Clipping keeps long text inside the field; the clip is cleared afterwards so later drawing
    // on the canvas is not cut to this field.
    const TRegion clip = TRegion::Rect(Area.Left, Area.Top, Area.Right, Area.Bottom);
    Canvas.SelectClipRgn(&clip);
    DrawCaption(Canvas, Area, Text, {taLeftJustify, tlCenter, false, Enabled, true});
    Canvas.SelectClipRgn(nullptr);
}

} // namespace

void TCustomComboBox::PaintWindow(TCanvas& Canvas)
{
    const TRect client = ClientRect();
    DrawFrame(Canvas, client, look::Frame);
    const int32_t button = std::min(ScaleToScreen(17), client.Width());
    DrawArrow(Canvas, Rect(client.Right - button, client.Top + 1, client.Right - 1, client.Bottom - 1),
        TArrowDirection::Down, Enabled() ? look::Mark : look::Disabled);
    DrawFieldText(Canvas, Rect(client.Left + ScaleToScreen(4), client.Top + 1, client.Right - button, client.Bottom - 1),
        Text(), Enabled());
}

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
    // Moving the caret collapses the selection and keeps the caret within 0 to the text length.
    FSelStart = std::clamp(value, 0, int(Text().size()));
    FSelLength = 0;
}

void TCustomEdit::SetSelLength(int value)
{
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
    // Text set from outside puts the caret and selection back at the start. ReplaceSelection sets
    // FTyping around its own SetText, so the caret it placed is kept.
    if (!FTyping) {
        FSelStart = 0;
        FSelLength = 0;
    }
    Change();
}

void TCustomEdit::ReplaceSelection(const String& text)
{
    String value = Text();
    // Clamped again because the text may have changed since the selection was set.
    const int start = std::clamp(FSelStart, 0, int(value.size()));
    const int length = std::clamp(FSelLength, 0, int(value.size()) - start);
    value.replace(size_t(start), size_t(length), text);
    // The caret lands after the inserted text: "abcd" with start 1, length 2 and text "X" becomes
    // "aXd", with the caret at 2.
    FSelStart = start + int(text.size());
    FSelLength = 0;
    FTyping = true;
    try {
        SetText(value);
    } catch (...) {
        // FTyping is cleared on failure as well, so later outside changes still reset the caret.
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
        // With nothing selected, Delete removes the character after the caret, and does nothing at
        // the end of the text.
        if (FSelLength == 0 && FSelStart < length)
            FSelLength = 1;
        if (FSelLength > 0)
            ReplaceSelection(String());
        break;
    case VK_LEFT: SetSelStart(FSelStart - 1); break;
    // Right collapses the selection to one past its end: start 2 and length 3 put the caret at 6,
    // clamped to the text length.
    case VK_RIGHT: SetSelStart(FSelStart + FSelLength + 1); break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(length); break;
    default:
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
        // With nothing selected, Backspace selects the character before the caret and removes it;
        // at the start of the text nothing happens.
        if (FSelLength == 0 && FSelStart > 0) {
            --FSelStart;
            FSelLength = 1;
        }
        if (FSelLength > 0)
            ReplaceSelection(String());
        return;
    }
    // Other control characters are ignored, and with NumbersOnly so is anything other than 0 to 9.
    if (Key < u' ')
        return;
    if (FNumbersOnly && (Key < u'0' || Key > u'9'))
        return;
    ReplaceSelection(String(1, Key));
}

void TCustomEdit::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomEdit::PaintWindow(TCanvas& Canvas)
{
    const TRect client = ClientRect();
    DrawFrame(Canvas, client, look::Frame);
    const TRect area = Rect(client.Left + ScaleToScreen(4), client.Top + 1, client.Right - ScaleToScreen(2),
        client.Bottom - 1);
    const String text = Text();
    // An empty field shows its hint instead, drawn as disabled text.
    if (text.empty() && !FTextHint.empty())
        DrawFieldText(Canvas, area, FTextHint, false);
    else
        DrawFieldText(Canvas, area, text, Enabled());
}

} // namespace kavo::host::vcl
