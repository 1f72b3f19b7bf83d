#pragma once
// The markdown hint of the whole process: a balloon hint that follows the
// host's light or dark theme, one shared instance of it, and the routines
// that attach it to a tree of controls.

#include "components/HintStyle.h"
#include "components/MarkdownBalloonHint.h"
#include "host/vcl/Controls.h"

namespace kavo::complib {

// A markdown hint that asks GetThemeColors for its background and text
// colours before every sizing and painting and switches its own style to the
// matching light or dark set.
class TKavoMdHint : public TKavoMarkdownBalloonHint {
public:
    // Standard (arrowless) style, shown until hidden, after 1000 ms.
    explicit TKavoMdHint(vcl::TComponent* AOwner);
    vcl::String ClassName() const override { return u"TKavoMdHint"; }

    void SetHintSize(vcl::TCustomHintWindow* HintWindow) override;
    void PaintHint(vcl::TCustomHintWindow* HintWindow) override;

    // The colours the hint should use: the tooltip colours here; a host
    // overrides it to take its theme's.
    virtual void GetThemeColors(vcl::TColor& Back, vcl::TColor& Text);

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    void ApplyTheme();

    TKavoInfoHintStyle* FStyle = nullptr;  // owned by the hint as a component
};

// Creates a shared hint of TKavoMdHint or a descendant, without an owner.
using TKavoMdHintClass = TKavoMdHint* (*)(vcl::TComponent* AOwner);

template <typename T>
TKavoMdHint* CreateMdHintOf(vcl::TComponent* AOwner)
{
    return new T(AOwner);
}
template <typename T>
constexpr TKavoMdHintClass MdHintClassOf()
{
    return &CreateMdHintOf<T>;
}

// The shared hint, created on first call from the class set with
// SetMdHintClass (TKavoMdHint when none); the same object until FreeMdHint.
TKavoMdHint* MdHintInstance();
// Gives the control the shared hint (its children inherit it) and encodes
// the hint texts of its descendants, switching their hints on; the buttons
// of a radio group without a hint of their own take the group's.
void AttachMdHints(vcl::TControl* Control);
// Hides the shared hint when it exists.
void HideMdHint();
// Frees the shared hint; the next MdHintInstance creates a new one.
void FreeMdHint();
// The class of shared hints created from now on (nullptr: TKavoMdHint); an
// existing shared hint is kept.
void SetMdHintClass(TKavoMdHintClass AClass);

} // namespace kavo::complib
