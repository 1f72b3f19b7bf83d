#include "ide/Options.h"

#include "config/Provider.h"
#include "ide/BaseFrame.h"
#include "ide/Dialogs.h"
#include "ide/SettingsStore.h"
#include "host/vcl/Forms.h"

#include <algorithm>
#include <utility>

namespace kavo::ide {

using namespace host::ota;
using namespace host::vcl;
using formatter::TEditorConfigProvider;
using formatter::TFormatterSettings;

namespace {

// The frames of the open dialog, in the order they were created. The frames
// belong to the IDE; the list only refers to them (no references are
// counted), so an entry can be dropped after its frame is gone.
std::vector<IFormatterOptionsFrame*>& GLiveFrames()
{
    static std::vector<IFormatterOptionsFrame*> frames;
    return frames;
}

bool GResetPending = false;

TFormatterSettings BaseSettingsOrDefaults()
{
    TFormatterSettings settings;
    TEditorConfigProvider::TryGetGlobalSettings(settings);
    return settings;
}

void AddLiveFrame(IFormatterOptionsFrame* AFrame)
{
    auto& frames = GLiveFrames();
    if (std::find(frames.begin(), frames.end(), AFrame) == frames.end())
        frames.push_back(AFrame);
}

void RemoveLiveFrame(IFormatterOptionsFrame* AFrame)
{
    auto& frames = GLiveFrames();
    frames.erase(std::remove(frames.begin(), frames.end(), AFrame), frames.end());
    // The dialog is gone with its last frame; its reset must not reach the next one.
    if (frames.empty())
        GResetPending = false;
}

void ThemeFrame(TCustomFrame* AFrame)
{
    IPtr<IOTAIDEThemingServices> theming;
    if (AFrame && Supports(BorlandIDEServices(), theming) && theming->GetIDEThemingEnabled())
        theming->ApplyTheme(AFrame);
}

} // namespace

bool SupportsOptionsFrame(TObject* AObject, IPtr<IFormatterOptionsFrame>& AFrame)
{
    AFrame.reset();
    return Supports(dynamic_cast<IInterface*>(AObject), AFrame);
}

// ---------------------------------------------------------------- the page

// Clears the page's frame reference when the frame is destroyed.
class TFrameWatch : public TComponent {
public:
    explicit TFrameWatch(TFormatterOptionsPage* APage) : TComponent(nullptr), FPage(APage) {}
    String ClassName() const override { return u"TFrameWatch"; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove || !AComponent || AComponent != FPage->FFrame)
            return;
        // Whatever kind of frame it was, neither the page nor the live
        // frames may keep it.
        FPage->FFrame = nullptr;
        if (IFormatterOptionsFrame* frame = std::exchange(FPage->FFrameIntf, nullptr))
            RemoveLiveFrame(frame);
    }

private:
    TFormatterOptionsPage* FPage;
};

TFormatterOptionsPage::TFormatterOptionsPage() : FWatch(new TFrameWatch(this)) {}

TFormatterOptionsPage::~TFormatterOptionsPage()
{
    SetFrame(nullptr);
    FWatch->Free();
}

HRESULT TFormatterOptionsPage::QueryInterface(const TGUID& IID, void** Obj)
{
    return QueryInterfaceOf<INTAAddInOptions>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
}

std::u16string TFormatterOptionsPage::GetArea() { return u"Kavo"; }

std::u16string TFormatterOptionsPage::GetCaption() { return u"Duziza Rezevovaz." + PageLeafCaption(); }

void TFormatterOptionsPage::SetFrame(TCustomFrame* AFrame)
{
    if (FFrame == AFrame)
        return;
    if (FFrame)
        FWatch->RemoveFreeNotification(FFrame);
    FFrame = AFrame;
    FFrameIntf = nullptr;
    if (FFrame)
        FWatch->FreeNotification(FFrame);
}

void TFormatterOptionsPage::FrameCreated(TCustomFrame* AFrame)
{
    SetFrame(AFrame);
    ThemeFrame(AFrame);
    auto* base = dynamic_cast<TFmtBaseFrame*>(AFrame);
    if (base) {
        // A frame made through a plain class reference is built now.
        base->Construct();
        base->ApplyEditorPreviewLook();
    }
    IPtr<IFormatterOptionsFrame> frame;
    if (!SupportsOptionsFrame(AFrame, frame))
        return;
    FFrameIntf = frame.get();
    AddLiveFrame(frame.get());
    if (GResetPending)
        frame->ResetToDefaults();
    else
        frame->LoadFromSettings(BaseSettingsOrDefaults());
    if (base) {
        // The first preview is drawn before any control is wired.
        base->RefreshPreview();
        base->WirePreviewTriggers();
    }
}

void TFormatterOptionsPage::DialogClosed(bool Accepted)
{
    IPtr<IFormatterOptionsFrame> frame;
    const bool hasFrame = FFrame && SupportsOptionsFrame(FFrame, frame);
    if (Accepted) {
        if (GResetPending) {
            TEditorConfigProvider::ClearGlobalSettings();
            TFormatterIDESettingsStore::Clear();
        } else if (hasFrame) {
            TFormatterSettings settings = BaseSettingsOrDefaults();
            frame->ReadIntoSettings(settings);
            TEditorConfigProvider::SetGlobalSettings(settings);
            TFormatterIDESettingsStore::Save(settings);
            frame->ApplyIdeSettings();
        }
    }
    if (hasFrame)
        RemoveLiveFrame(frame.get());
    else if (GLiveFrames().empty())
        GResetPending = false;
    SetFrame(nullptr);
}

bool TFormatterOptionsPage::ValidateContents()
{
    IPtr<IFormatterOptionsFrame> frame;
    if (!FFrame || !SupportsOptionsFrame(FFrame, frame))
        return true;
    std::u16string error;
    if (frame->ValidateContents(error))
        return true;
    ThemedError(error);
    return false;
}

// ---------------------------------------------------------- the live frames

void RequestResetToDefaults()
{
    GResetPending = true;
    // A copy: a frame may leave the list while the others are reset.
    for (const auto& frame : std::vector(GLiveFrames()))
        frame->ResetToDefaults();
}

void ReloadAllFramesFromGlobal()
{
    const TFormatterSettings settings = BaseSettingsOrDefaults();
    for (const auto& frame : std::vector(GLiveFrames()))
        frame->LoadFromSettings(settings);
}

void UnregisterLiveFrame(const IPtr<IFormatterOptionsFrame>& AFrame)
{
    if (AFrame)
        RemoveLiveFrame(AFrame.get());
}

TFormatterSettings CurrentDialogSettings()
{
    TFormatterSettings settings = BaseSettingsOrDefaults();
    for (const auto& frame : std::vector(GLiveFrames()))
        frame->ReadIntoSettings(settings);
    return settings;
}

void NotifyReflowMasterChanged(bool AKeep)
{
    for (const auto& frame : std::vector(GLiveFrames()))
        frame->ReflowMasterChanged(AKeep);
}

std::vector<IFormatterOptionsFrame*> LiveFrames() { return GLiveFrames(); }

bool ResetPending() { return GResetPending; }

void ResetOptionsState()
{
    GLiveFrames().clear();
    GResetPending = false;
}

} // namespace kavo::ide
