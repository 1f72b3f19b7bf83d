#pragma once
// What the plug-in's option pages share: the interface through which a page
// talks to its frame, the page object implemented once for all pages, and the
// registry of the frames of the options dialog that is open right now, so
// that one page can reach the others (reset all, reload all, read all unsaved
// values, pass on the keep-user-line-breaks master switch).
//
// A page never edits the base settings while the dialog is open: the frames
// hold the edited values and only OK writes them back. A reset to defaults
// is carried out only when the dialog is closed with OK.

#include "engine/ConfigTypes.h"
#include "host/ota/ToolsAPI.h"

#include <string>
#include <vector>

namespace kavo::host::vcl {
class TComponent;
class TCustomFrame;
class TObject;
} // namespace kavo::host::vcl

namespace kavo::ide {

// How a page talks to its frame. Implemented by TFmtBaseFrame (and so by
// every option frame); any frame that answers this interface through
// QueryInterface takes part in the dialog.
class IFormatterOptionsFrame : public virtual host::ota::IInterface {
public:
    static constexpr host::ota::TGUID IID = host::ota::TGUID::Parse("{7F1C9A42-3B6E-4D85-9C0A-2E5F1B7D8A36}");
    // Shows these values in the frame's controls.
    virtual void LoadFromSettings(const formatter::TFormatterSettings& ASettings) = 0;
    // Writes the controls' values into the record; other fields stay.
    virtual void ReadIntoSettings(formatter::TFormatterSettings& ASettings) = 0;
    // Stores the IDE-only switches the frame edits.
    virtual void ApplyIdeSettings() = 0;
    // The controls hold valid values; otherwise AError says why.
    virtual bool ValidateContents(std::u16string& AError) = 0;
    // Shows the built-in defaults.
    virtual void ResetToDefaults() = 0;
    // The keep-user-line-breaks master switch changed on the Line breaks page.
    virtual void ReflowMasterChanged(bool AKeep) = 0;
};

// The frame's options-frame interface, asked of the object by GUID; false
// (and an empty result) for nullptr or an object that does not answer it.
bool SupportsOptionsFrame(host::vcl::TObject* AObject, host::ota::IPtr<IFormatterOptionsFrame>& AFrame);

class TFrameWatch;

// One page of the IDE's options dialog. A page is a small subclass that names
// its frame class and its own caption:
//
//   class TIndentOptionsPage : public TFormatterOptionsPage {
//   public:
//       TCustomFrameClass GetFrameClass() override { return TFmtBaseFrame::FrameClass<TFmtIndentFrame>(); }
//       std::u16string PageLeafCaption() override { return Tr(u"page.indentation", u"Indentation"); }
//   };
class TFormatterOptionsPage : public host::ota::TInterfacedObject, public host::ota::INTAAddInOptions {
public:
    TFormatterOptionsPage();
    ~TFormatterOptionsPage() override;

    host::ota::HRESULT QueryInterface(const host::ota::TGUID& IID, void** Obj) override;

    // "Kavo".
    std::u16string GetArea() override;
    // "Duziza Rezevovaz." followed by PageLeafCaption.
    std::u16string GetCaption() override;
    // The page's frame class; every page names its own.
    host::ota::TCustomFrameClass GetFrameClass() override = 0;
    // Themes the new frame, gives it the editor's look, adds it to the live
    // frames, shows the base settings (or the defaults when a reset is
    // pending), draws the first preview and only then wires the preview.
    void FrameCreated(host::vcl::TCustomFrame* AFrame) override;
    // With OK: a pending reset clears the base settings and the store;
    // otherwise the frame's values are read into the base settings, which
    // are set and stored, then the frame's IDE-only switches are stored.
    // The frame leaves the live frames either way.
    void DialogClosed(bool Accepted) override;
    // The frame's own check; a refusal is shown as an error box.
    bool ValidateContents() override;
    int32_t GetHelpContext() override { return 0; }
    bool IncludeInIDEInsight() override { return true; }

    // The page's own caption, localised.
    virtual std::u16string PageLeafCaption() = 0;

    // The frame the IDE created for this page; nullptr between dialogs and
    // once the frame is destroyed.
    host::vcl::TCustomFrame* Frame() const { return FFrame; }

private:
    friend class TFrameWatch;
    void SetFrame(host::vcl::TCustomFrame* AFrame);

    host::vcl::TCustomFrame* FFrame = nullptr;
    // The frame's entry in the live frames, dropped with the frame.
    IFormatterOptionsFrame* FFrameIntf = nullptr;
    // Hears of the frame's destruction, so FFrame never dangles.
    TFrameWatch* FWatch = nullptr;
};

// ---- the live frames of the open dialog ------------------------------------

// Marks a reset as pending and shows the defaults on every live frame;
// nothing is written until OK.
void RequestResetToDefaults();
// Every live frame shows the base settings (or the defaults).
void ReloadAllFramesFromGlobal();
// Removes the frame from the live frames; when none are left, a pending
// reset is dropped (the dialog is gone). A frame calls it when it is
// destroyed (TFmtBaseFrame does); a page also drops its own frame's entry
// when that frame is destroyed.
void UnregisterLiveFrame(const host::ota::IPtr<IFormatterOptionsFrame>& AFrame);
// The base settings (or the defaults) with every live frame's values read in,
// in the order the frames were created.
formatter::TFormatterSettings CurrentDialogSettings();
// Passes the master switch's new state to every live frame.
void NotifyReflowMasterChanged(bool AKeep);

// For tests and the scenario host: the live frames in order, and whether a
// reset is pending.
std::vector<IFormatterOptionsFrame*> LiveFrames();
bool ResetPending();
// Forgets the live frames and a pending reset (a fresh load of the plug-in).
void ResetOptionsState();

} // namespace kavo::ide
