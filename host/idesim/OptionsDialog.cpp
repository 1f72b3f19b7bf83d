/*
 * Runs an options dialog inside the simulated IDE, in which every user action goes through
 * FIde.Command. Open copies the IDE's option pages and creates an empty form with one frame slot
 * per page, and Visit fills a slot from that page's frame class the first time the page is shown,
 * hiding every other frame. SetValue, Click, Scroll, Wheel, Focus and Hover look up a named
 * component under the current page's frame and act on it through TUserDriver. Ok and Cancel both
 * end in Close, which clears the dialog's state before it tells each page how the dialog ended.
 */
#include "host/idesim/OptionsDialog.h"

#include "platform/Text.h"
#include "host/idesim/SimIde.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/Forms.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/UserDriver.h"

#include <algorithm>
#include <cstdint>

namespace kavo::host::idesim {

using namespace ota;
using namespace vcl;

namespace {

// Searches depth-first, trying root's own FindComponent before recursing into each owned component
// in order. A null root yields null, so a lookup with no current frame finds nothing.
TComponent* FindOwned(TComponent* root, const String& name)
{
    if (!root)
        return nullptr;
    if (TComponent* c = root->FindComponent(name))
        return c;
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (TComponent* c = FindOwned(root->Components(i), name))
            return c;
    return nullptr;
}

// Words are matched case-insensitively and digits exactly, so "ON" gives true and "yes" gives
// nullopt, which SetValue reports as a value that does not fit.
std::optional<bool> ParseFlag(const String& value)
{
    if (platform::SameText(value, u"true") || value == u"1" || platform::SameText(value, u"on"))
        return true;
    if (platform::SameText(value, u"false") || value == u"0" || platform::SameText(value, u"off"))
        return false;
    return std::nullopt;
}

} // namespace

// An open dialog has its form freed here without its pages being told DialogClosed.
TOptionsDialog::~TOptionsDialog()
{
    if (FForm)
        FForm->Free();
}

// A second Open while the form exists does nothing. The frame slots start null and match the pages
// by index.
bool TOptionsDialog::Open()
{
    if (FForm)
        return false;
    return FIde.Command(u"options dialog", [this] {
        FPages = FIde.FPages;
        FFrames.assign(FPages.size(), nullptr);
        FCurrent = -1;
        FForm = new TForm(nullptr);
        FForm->SetName(u"OptionsDialog");
        FForm->SetBounds(0, 0, 800, 600);
        FForm->SetVisible(true);
        FIde.AddLog(u"options dialog opened: " + platform::IntToStr(int64_t(FPages.size())) + u" page(s)");
        return true;
    });
}

String TOptionsDialog::PageCaption(int index)
{
    if (index < 0 || index >= PageCount())
        return {};
    return FPages[size_t(index)]->GetCaption();
}

// Matches the whole caption, or its tail after a dot. For example, the page "Kavo.Formatter" is
// found by "Formatter" because the character before its last nine is '.'. The size check keeps
// that index at zero or above.
int TOptionsDialog::FindPage(const String& caption)
{
    for (int i = 0; i < PageCount(); ++i) {
        const String c = PageCaption(i);
        if (platform::SameText(c, caption) ||
            (c.size() > caption.size() && c[c.size() - caption.size() - 1] == u'.' &&
             platform::SameText(std::u16string_view(c).substr(c.size() - caption.size()), caption)))
            return i;
    }
    return -1;
}

TCustomFrame* TOptionsDialog::Frame(int index) const
{
    return (index >= 0 && index < int(FFrames.size())) ? FFrames[size_t(index)] : nullptr;
}

// FCurrent is set before the frame class is checked, so a page without one becomes current with a
// null frame. Later lookups then find nothing, and the method returns null.
TCustomFrame* TOptionsDialog::Visit(int index)
{
    if (!FForm || index < 0 || index >= PageCount())
        return nullptr;
    FIde.Command(u"options page", [this, index] {
        const IPtr<INTAAddInOptions>& page = FPages[size_t(index)];
        for (TCustomFrame* f : FFrames)
            if (f)
                f->SetVisible(false);
        FCurrent = index;
        if (!FFrames[size_t(index)]) {
            const TCustomFrameClass cls = page->GetFrameClass();
            if (!cls) {
                FIde.AddLog(u"options page " + page->GetCaption() + u": no frame class");
                return false;
            }
            TCustomFrame* frame = cls.Create(FForm);
            frame->SetParent(FForm);
            FFrames[size_t(index)] = frame;
            FIde.AddLog(u"frame created: " + page->GetCaption() + u" (" + frame->ClassName() + u")");
            // The page hears of its frame only after the frame is parented and stored, so
            // callbacks reaching the dialog already see it.
            page->FrameCreated(frame);
        }
        FFrames[size_t(index)]->SetVisible(true);
        return true;
    });
    return Frame(index);
}

TComponent* TOptionsDialog::FindControl(const String& name) const
{
    return FindOwned(Frame(FCurrent), name);
}

// fits records whether the value suits the control's kind, and it is returned whatever Command
// yields. A check box is clicked only when its state differs. A combo box takes "#n" as an index
// and anything else as item text, and a radio group takes an index.
bool TOptionsDialog::SetValue(const String& name, const String& value)
{
    TComponent* c = FindControl(name);
    if (!c)
        return false;
    bool fits = true;
    FIde.Command(u"set", [&] {
        if (auto* box = dynamic_cast<TCustomCheckBox*>(c)) {
            const auto flag = ParseFlag(value);
            fits = flag.has_value();
            if (fits && box->Checked() != *flag)
                TUserDriver::Click(box);
        } else if (auto* edit = dynamic_cast<TCustomEdit*>(c)) {
            TUserDriver::Focus(edit);
            edit->SelectAll();
            // Select-all then Delete clears the old text as a user would, and the key is skipped
            // on an empty edit.
            if (!edit->Text().empty())
                TUserDriver::PressKey(edit, VK_DELETE);
            TUserDriver::TypeText(edit, value);
        } else if (auto* combo = dynamic_cast<TCustomComboBox*>(c)) {
            if (value.starts_with(u'#')) {
                const auto n = platform::ParseInt(value.substr(1), false);
                fits = n.has_value();
                if (fits)
                    TUserDriver::Select(combo, *n);
            } else {
                TUserDriver::Select(combo, value);
            }
        } else if (auto* group = dynamic_cast<TCustomRadioGroup*>(c)) {
            const auto n = platform::ParseInt(value, false);
            fits = n.has_value();
            if (fits)
                TUserDriver::ClickItem(group, *n);
        } else {
            fits = false;
        }
        return fits;
    });
    return fits;
}

bool TOptionsDialog::Click(const String& name)
{
    auto* control = dynamic_cast<TControl*>(FindControl(name));
    if (!control)
        return false;
    FIde.Command(u"click", [control] {
        TUserDriver::Click(control);
        return true;
    });
    return true;
}

bool TOptionsDialog::Scroll(const String& name, int code, int32_t pos)
{
    auto* control = dynamic_cast<TWinControl*>(FindControl(name));
    if (!control)
        return false;
    FIde.Command(u"scroll", [&] {
        TUserDriver::Scroll(control, SB_VERT, code, pos);
        return true;
    });
    return true;
}

bool TOptionsDialog::Wheel(const String& name, int32_t notches)
{
    auto* control = dynamic_cast<TControl*>(FindControl(name));
    if (!control)
        return false;
    FIde.Command(u"wheel", [&] {
        // Each notch is 120 units with the sign flipped, so 2 notches send -240. The 64-bit clamp
        // keeps extreme counts within int32.
        TUserDriver::Wheel(control, int32_t(std::clamp<int64_t>(-int64_t(notches) * 120, INT32_MIN, INT32_MAX)));
        return true;
    });
    return true;
}

bool TOptionsDialog::Focus(const String& name)
{
    auto* control = dynamic_cast<TWinControl*>(FindControl(name));
    if (!control)
        return false;
    FIde.Command(u"focus", [&] {
        TUserDriver::Focus(control);
        return true;
    });
    return true;
}

bool TOptionsDialog::Tab(bool backward)
{
    TWinControl* focused = Screen().ActiveControl();
    // Tab acts only on a focused control inside this dialog's form, and sends Shift+Tab when
    // backward.
    if (!FForm || !focused || !FForm->ContainsControl(focused))
        return false;
    FIde.Command(u"tab", [&] {
        TUserDriver::PressKey(focused, VK_TAB, backward ? TShiftState{ssShift} : TShiftState{});
        return true;
    });
    return true;
}

TCustomHint* TOptionsDialog::Hover(const String& name)
{
    auto* control = dynamic_cast<TControl*>(FindControl(name));
    if (!control)
        return nullptr;
    TCustomHint* hint = nullptr;
    FIde.Command(u"hover", [&] {
        hint = TUserDriver::Hover(control);
        return true;
    });
    return hint;
}

bool TOptionsDialog::Ok()
{
    if (!FForm)
        return false;
    bool closed = false;
    // Only pages whose frames were created are validated. The first refusal stops the loop and
    // leaves the dialog open, so Ok returns false.
    FIde.Command(u"options OK", [this, &closed] {
        for (size_t i = 0; i < FPages.size(); ++i)
            if (FFrames[i] && !FPages[i]->ValidateContents()) {
                FIde.AddLog(u"options dialog: " + FPages[i]->GetCaption() + u" refused to validate");
                return false;
            }
        Close(true);
        closed = true;
        return true;
    });
    return closed;
}

void TOptionsDialog::Cancel()
{
    if (!FForm)
        return;
    FIde.Command(u"options Cancel", [this] {
        Close(false);
        return true;
    });
}

void TOptionsDialog::Close(bool accepted)
{
    // The dialog is gone for good even when a page raises while closing.
    std::vector<IPtr<INTAAddInOptions>> pages = std::move(FPages);
    TForm* form = FForm;
    FPages.clear();
    FFrames.clear();
    FCurrent = -1;
    FForm = nullptr;
    // freeForm is declared before the DialogClosed loop and destroyed after it, so pages are told
    // while their frames still exist.
    struct TFreeForm {
        TForm* Form;
        ~TFreeForm() { Form->Free(); }
    } freeForm{form};
    FIde.AddLog(accepted ? u"options dialog closed: OK" : u"options dialog closed: Cancel");
    for (const auto& page : pages) {
        try {
            page->DialogClosed(accepted);
        } catch (...) {
            Application().HandleException(nullptr);
            FIde.AddLog(u"options dialog: DialogClosed raised " + Application().Errors().back().Message);
        }
    }
}

} // namespace kavo::host::idesim
