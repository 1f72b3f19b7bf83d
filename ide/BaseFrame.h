#pragma once
// The common base of the option frames: a scrolling area on the left for the
// page's own controls, a contact strip on top (product name, link to the
// product's web page, package version), and on the right a before-and-after
// preview of the page's sample, formatted again 250 ms after the last change
// of any control, in the colours and font of the IDE's code editor.
//
// Creating a frame takes two phases, because a page's form can only be built
// once the page's class is fully constructed: construct, then Construct(),
// which builds the base form, then the page's form (LoadForm), then
// localises the tree, hooks the contact strip and attaches the markdown
// hints. Create<T> and FrameClass<T> do both; the IDE creates frames through
// the frame class a page returns.
//
// A page frame derives from TFmtBaseFrame and
// - overrides ClassName() with its own class name (the key of its texts);
// - builds its controls inside sbContent in LoadForm and sets its sample in
//   mBefore->Lines();
// - declares each named control as a member of its class: the text
//   generator reads these declarations to check, when the plug-in is built,
//   that the texts the controls ask for exist (tools/textgen/TextsFile.h);
// - implements LoadFromSettings and ReadIntoSettings, and overrides the other
//   options-frame operations where it has something to do.

#include "components/CodeView.h"
#include "engine/ConfigTypes.h"
#include "ide/Options.h"
#include "host/ota/ToolsAPI.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/Forms.h"
#include "host/vcl/StdCtrls.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kavo::ide {

class TFmtBaseFrameIntf;

class TFmtBaseFrame : public host::vcl::TFrame, public host::ota::TNoRefCountObject {
public:
    using String = std::u16string;

    explicit TFmtBaseFrame(host::vcl::TComponent* AOwner);
    ~TFmtBaseFrame() override;
    String ClassName() const override { return u"TFmtBaseFrame"; }

    // Answers IFormatterOptionsFrame. Calls through the interface that load
    // values, reset or report the master switch end by scheduling a preview
    // (nothing happens before the frame is wired).
    host::ota::HRESULT QueryInterface(const host::ota::TGUID& IID, void** Obj) override;

    // ---- creation
    // The second phase of construction; runs once (later calls do nothing).
    void Construct();
    template <class T>
    static T* Create(host::vcl::TComponent* AOwner)
    {
        T* frame = new T(AOwner);
        try {
            frame->Construct();
        } catch (...) {
            frame->Free();
            throw;
        }
        return frame;
    }
    // The class reference a page's GetFrameClass returns.
    template <class T>
    static host::ota::TCustomFrameClass FrameClass()
    {
        return {[](host::vcl::TComponent* AOwner) -> host::vcl::TCustomFrame* { return Create<T>(AOwner); }};
    }

    // ---- the base form (owned by the frame, in this order)
    host::vcl::TScrollBox* sbContent = nullptr;
    host::vcl::TPanel* pnlContact = nullptr;
    host::vcl::TPanel* pnlPreview = nullptr;
    complib::TKavoCodeView* mBefore = nullptr;
    complib::TKavoCodeView* mAfter = nullptr;
    host::vcl::TLabel* Label1 = nullptr;
    host::vcl::TLabel* lLink = nullptr;
    host::vcl::TLabel* lVersion = nullptr;
    host::vcl::TGroupBox* gbBefore = nullptr;
    host::vcl::TGroupBox* gbAfter = nullptr;

    // ---- the options-frame operations, for the page frames to implement
    virtual void LoadFromSettings(const formatter::TFormatterSettings& ASettings) = 0;
    virtual void ReadIntoSettings(formatter::TFormatterSettings& ASettings) = 0;
    // Nothing here (the General frame stores its IDE-only switches).
    virtual void ApplyIdeSettings() {}
    // Empty message, True.
    virtual bool ValidateContents(String& AError);
    // Nothing here (formatting frames load the built-in defaults).
    virtual void ResetToDefaults() {}
    // True; a page without a preview answers False.
    virtual bool PreviewEnabled() { return true; }
    // Nothing here (pages that follow the master switch override it).
    virtual void ReflowMasterChanged(bool AKeep) { (void)AKeep; }

    // ---- the preview
    // Formats the sample with the base settings plus this page's values (the
    // live master switch, formatting forced on) into the After view.
    void RefreshPreview();
    // Creates the debounce timer and wires every input control of the frame;
    // nothing when the preview is off or the frame is wired already.
    void WirePreviewTriggers();
    // Restarts the 250 ms countdown of the preview (nothing before wiring).
    void SchedulePreview();
    // The IDE editor's colours and font on both code views.
    void ApplyEditorPreviewLook();

    // The wiring, for tests: the debounce timer (nullptr before wiring).
    host::vcl::TTimer* PreviewTimer() const { return FPreviewTimer; }

    // ---- class-level helpers
    // The live state of the Line breaks page's master box while one is
    // published, else the settings' KeepUserLinebreaks.
    static bool EffectiveReflowKeep(const formatter::TFormatterSettings& ASettings);
    static void PublishLiveReflowKeep(bool AKeep);
    static void WithdrawLiveReflowKeep();
    // The three-item line-break combos: item 0 lfAsIs, 1 lfNo, 2 lfYes;
    // every other index reads as lfAsIs.
    static int LfToIndex(formatter::TLfCase AValue);
    static formatter::TLfCase IndexToLf(int AIndex);
    static constexpr int CLfItemCount = 3;
    // Sets the container's height so that it ends right below its last
    // visible top-aligned child; nothing for nullptr.
    static void FitToAlignedChildren(host::vcl::TWinControl* AContainer);
    // The product's web page, in German for a German IDE.
    static String ProductPageUrl();
    // "v" and the plug-in's version; empty without a version. Read once.
    static const String& VersionCaption();
    // Forgets the live master-switch value and the version caption (a fresh
    // load of the plug-in, and between tests).
    static void ResetClassState();

    // ---- event handlers of the contact strip and the preview panel
    void lLinkClick(host::vcl::TObject* Sender);
    void pnlPreviewResize(host::vcl::TObject* Sender);

protected:
    // Builds the page's own form on top of the base form: its controls in
    // sbContent, their captions, hints and items, the sample lines, and any
    // changed property of the base form. Runs while the frame is loading.
    virtual void LoadForm() {}

private:
    friend class TFmtBaseFrameIntf;

    void BuildBaseForm();
    void WireControlTree(host::vcl::TWinControl* AParent);
    void PvClick(host::vcl::TObject* Sender);
    void PvChange(host::vcl::TObject* Sender);
    void PreviewTimerTick(host::vcl::TObject* Sender);
    void UnwireControls();

    using THandlers = std::map<host::vcl::TObject*, host::vcl::TNotifyEvent>;
    host::vcl::TTimer* FPreviewTimer = nullptr;
    std::unique_ptr<THandlers> FOrigClick;
    std::unique_ptr<THandlers> FOrigChange;
    // The controls whose handlers the wiring replaced, in wiring order.
    std::vector<host::vcl::TControl*> FWired;
    bool FConstructed = false;
    std::unique_ptr<TFmtBaseFrameIntf> FIntf;

    static inline bool GReflowKeepLive = false;
    static inline bool GReflowKeepValid = false;
    static inline String GVersionCaption;
    static inline bool GVersionCaptionSet = false;
};

} // namespace kavo::ide
