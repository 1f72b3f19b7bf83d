/*
 * Keeps one process-wide markdown hint, recolours it from the theme each time it is sized or
 * painted, and attaches it to trees of controls. GMdHint is created lazily by MdHintInstance from
 * the class in GMdHintClass, freed only by FreeMdHint, and touched by HideMdHint only when it
 * exists. ApplyTheme needs FStyle, which the constructor creates before the first call and
 * Notification clears when that style component goes away.
 */
#include "components/MdHint.h"

#include "host/vcl/ExtCtrls.h"

namespace kavo::complib {

using namespace kavo::host::vcl;

namespace {

TKavoMdHint* GMdHint = nullptr;
TKavoMdHintClass GMdHintClass = nullptr;

// Recurses into every windowed child, so controls nested at any depth are reached.
void EncodeControlHints(TWinControl& aParent)
{
    for (int i = 0; i < aParent.ControlCount(); ++i) {
        TControl* child = aParent.Controls(i);
        if (!child->Hint().empty()) {
            child->SetHint(TKavoMarkdownBalloonHint::EncodeHint(child->Hint()));
            child->SetShowHint(true);
            if (auto* group = dynamic_cast<TCustomRadioGroup*>(child)) {
                for (int j = 0; j < group->ControlCount(); ++j) {
                    TControl* button = group->Controls(j);
                    if (button->Hint().empty())
                        button->SetHint(group->Hint());
                }
            }
        }
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            EncodeControlHints(*windowed);
    }
}

} // namespace

TKavoMdHint::TKavoMdHint(TComponent* AOwner) : TKavoMarkdownBalloonHint(AOwner)
{
    SetStyle(bhsStandard);
    SetHideAfter(-1);
    SetDelay(1000);
    FStyle = new TKavoInfoHintStyle(this);
    SetHintStyle(FStyle);
    ApplyTheme();
}

void TKavoMdHint::GetThemeColors(TColor& Back, TColor& Text)
{
    Back = clInfoBk;
    Text = clInfoText;
}

void TKavoMdHint::ApplyTheme()
{
    if (!FStyle)
        return;
    // Preset to the tooltip colours, so an override of GetThemeColors that sets only one of them
    // keeps the other.
    TColor back = clInfoBk;
    TColor text = clInfoText;
    GetThemeColors(back, text);
    const bool dark = IsDarkColor(back);
    FStyle->SetBackColor(back);
    FStyle->SetBorderColor(dark ? TColor(0x666666) : TColor(0x808080));
    // The colour set is switched before the text colour is written to the base font, so the
    // theme's text colour is what the base font ends with.
    FStyle->MarkdownStyle()->ApplyThemeDefaults(dark);
    FStyle->MarkdownStyle()->BaseFont()->SetColor(text);
}

void TKavoMdHint::SetHintSize(TCustomHintWindow* HintWindow)
{
    ApplyTheme();
    TKavoMarkdownBalloonHint::SetHintSize(HintWindow);
}

void TKavoMdHint::PaintHint(TCustomHintWindow* HintWindow)
{
    ApplyTheme();
    TKavoMarkdownBalloonHint::PaintHint(HintWindow);
}

void TKavoMdHint::Notification(TComponent* AComponent, TOperation Operation)
{
    TKavoMarkdownBalloonHint::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == FStyle)
        FStyle = nullptr;
}

TKavoMdHint* MdHintInstance()
{
    // Created without an owner, so nothing frees it but FreeMdHint.
    if (!GMdHint)
        GMdHint = GMdHintClass ? GMdHintClass(nullptr) : new TKavoMdHint(nullptr);
    return GMdHint;
}

void AttachMdHints(TControl* Control)
{
    if (!Control)
        return;
    Control->SetCustomHint(MdHintInstance());
    if (auto* windowed = dynamic_cast<TWinControl*>(Control))
        EncodeControlHints(*windowed);
}

void HideMdHint()
{
    if (GMdHint)
        GMdHint->HideHint();
}

void FreeMdHint() { FreeAndNil(GMdHint); }

void SetMdHintClass(TKavoMdHintClass AClass) { GMdHintClass = AClass; }

} // namespace kavo::complib
