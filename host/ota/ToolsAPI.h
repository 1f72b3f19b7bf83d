#pragma once
// The IDE's tools interface as the plug-in uses it: the services it asks of
// the service locator BorlandIDEServices by GUID, the interfaces it
// implements for the IDE, and package-wizard registration.
//
// Each service lists the operations the plug-in calls, in their order in
// the service; the comment "slot n" gives an operation's place counted after
// the three operations of IInterface. Services without a GUID of the IDE's
// own carry one of this project's.
//
// The locator, the splash-screen services and the wizard registrar are
// process-wide and set by the IDE (the simulated IDE in tests and in the
// scenario host). The plug-in, a shared library, reaches them through this
// layer, which both link as one shared run-time library, so host and plug-in
// see the same objects.

#include "host/ota/Interfaces.h"
#include "host/vcl/Classes.h"
#include "host/win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace kavo::host::vcl {
class TCustomFrame;
class TMainMenu;
using TColor = int32_t;
} // namespace kavo::host::vcl

namespace kavo::host::ota {

using UTF8String = std::string;  // bytes in UTF-8 (code page 65001)
using HBITMAP = win::HBITMAP;

// 0-based byte offsets into a UTF-8 editor buffer.
using TOTAMarkerOffsets = std::vector<int32_t>;

struct TOTAEditPos {
    int16_t Col = 0;
    int32_t Line = 0;
};

enum TWizardStateElement { wsEnabled, wsChecked };
using TWizardState = vcl::TSet<TWizardStateElement>;

// A class reference to a frame class: creates a frame of that class with
// the given owner. Two references are equal when they name the same class.
struct TCustomFrameClass {
    vcl::TCustomFrame* (*Create)(vcl::TComponent* AOwner) = nullptr;

    explicit operator bool() const { return Create != nullptr; }
    bool operator==(const TCustomFrameClass&) const = default;
};

template <class TFrameType>
TCustomFrameClass FrameClassOf()
{
    return {[](vcl::TComponent* AOwner) -> vcl::TCustomFrame* { return new TFrameType(AOwner); }};
}

// ---- interfaces the plug-in implements --------------------------------------

class IOTANotifier : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{9E6C9D68-0DA5-418D-9126-F01C10803BA5}");
    virtual void AfterSave() = 0;
    virtual void BeforeSave() = 0;
    virtual void Destroyed() = 0;
    virtual void Modified() = 0;
};

class IOTAWizard : public virtual IOTANotifier {
public:
    static constexpr TGUID IID = TGUID::Parse("{41D4CDBB-4547-48F4-B851-36D6065FCE1F}");
    virtual String GetIDString() = 0;
    virtual String GetName() = 0;
    virtual TWizardState GetState() = 0;
    virtual void Execute() = 0;
};

// The reference-counted base of notifiers and wizards; its notifier
// operations do nothing.
class TNotifierObject : public TInterfacedObject, public virtual IOTANotifier {
public:
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    void AfterSave() override {}
    void BeforeSave() override {}
    void Destroyed() override {}
    void Modified() override {}
};

class IOTAModule;
class IOTAEditorContent;

class IOTACodeFormatter : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{F97625D3-1A5F-4FD9-9FA6-1BC8C8762CBB}");
    virtual bool HandleFile(const String& AFileName) = 0;
    virtual bool FormatSelected(const IPtr<IOTAModule>& AModule, const UTF8String& AContent, int32_t ASelectedOffset,
                                int32_t ASelectedLen, int32_t& ACursorOffset, UTF8String& AFormattedText) = 0;
    virtual bool FormatFile(const IPtr<IOTAModule>& AModule, const UTF8String& AContent, int32_t& ACursorOffset,
                            UTF8String& AFormattedText) = 0;
    virtual bool FormatLine(const IPtr<IOTAModule>& AModule, const IPtr<IOTAEditorContent>& AEditorContent,
                            const UTF8String& AContent, int32_t ASelectedOffset, int32_t ASelectedLen,
                            int32_t& ACursorOffset, UTF8String& AFormattedText) = 0;
    virtual bool CanFormatLine(const IPtr<IOTAModule>& AModule, const TOTAEditPos& AEdPos, int32_t ANumLines) = 0;
    virtual bool SupportsOffsetRemapping() = 0;
    virtual bool CanFormatOnSave() = 0;
    virtual bool GetConfirmDlg() = 0;
    virtual void SetConfirmDlg(bool AValue) = 0;
    virtual String GetConfirmDlgHintText() = 0;
};

// A page of the IDE's options dialog.
class INTAAddInOptions : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{4B348F3E-6D01-4D88-A565-4C8C0EBF4335}");
    virtual String GetArea() = 0;
    virtual String GetCaption() = 0;
    virtual TCustomFrameClass GetFrameClass() = 0;
    virtual void FrameCreated(vcl::TCustomFrame* AFrame) = 0;
    virtual void DialogClosed(bool Accepted) = 0;
    virtual bool ValidateContents() = 0;
    virtual int32_t GetHelpContext() = 0;
    virtual bool IncludeInIDEInsight() = 0;
};

// ---- modules and editors ----------------------------------------------------

class IOTAEditor : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{25ACF4AE-3540-480B-A67F-FD554107C7FA}");
    virtual String GetFileName() = 0;  // slot 2
};

class IOTAEditReader : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{991512B0-33C6-4329-8EFD-8415D2BD5A21}");
    // Copies up to Count bytes from byte Position into Buffer; returns the number copied.
    virtual int32_t GetText(int32_t Position, char* Buffer, int32_t Count) = 0;  // slot 1
};

// Edits the buffer from its start forwards; releasing the writer ends the
// edit. An undoable writer makes its whole edit one undo step.
class IOTAEditWriter : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{1525FBC3-5765-4CA7-8DDA-699705B7AA09}");
    // Deletes from the current position up to byte position Pos.
    virtual void DeleteTo(int32_t Pos) = 0;  // slot 2
    // Inserts a zero-terminated UTF-8 text at the current position.
    virtual void Insert(const char* Text) = 0;  // slot 3
};

class IOTASourceEditor : public virtual IOTAEditor {
public:
    static constexpr TGUID IID = TGUID::Parse("{4D460588-10A6-4CAD-87E7-5654266073F9}");
    virtual IPtr<IOTAEditReader> CreateReader() = 0;          // slot 8
    virtual IPtr<IOTAEditWriter> CreateUndoableWriter() = 0;  // slot 10
};

class IOTAModule : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{2765858B-F4B8-452B-9B71-F537CB1AC3DD}");
    virtual String GetFileName() = 0;                                // slot 4
    virtual int32_t GetModuleFileCount() = 0;                        // slot 6
    virtual IPtr<IOTAEditor> GetModuleFileEditor(int32_t Index) = 0;  // slot 7
};

// Handed to IOTACodeFormatter.FormatLine; the plug-in does not read it.
class IOTAEditorContent : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{FA860B93-CF0D-4E7C-9188-F14F3DCF25BA}");
};

// ---- services ---------------------------------------------------------------

// The service locator: asked for each service by GUID.
class IBorlandIDEServices : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{D804FF0F-2A9B-4764-B106-DAD1DD628DE6}");
};

// The code-formatter services answer under one of two GUIDs, depending on
// the IDE; the plug-in asks for the first, then the second. Both are driven
// through this one interface.
constexpr TGUID IID_IOTACodeFormatterServices = TGUID::Parse("{F3474CD5-6EAB-472C-A6FE-635067C3E485}");
constexpr TGUID IID_IOTACodeFormatterServicesSecondary = TGUID::Parse("{68C04644-98D1-4C14-AB7C-2FA8834A670F}");

class IOTACodeFormatterServices : public virtual IInterface {
public:
    static constexpr TGUID IID = IID_IOTACodeFormatterServices;
    virtual void AddFormatter(const IPtr<IOTACodeFormatter>& AFormatter) = 0;     // slot 1
    virtual void RemoveFormatter(const IPtr<IOTACodeFormatter>& AFormatter) = 0;  // slot 2
    virtual TOTAMarkerOffsets GetMarkerOffsets(const IPtr<IOTACodeFormatter>& AFormatter) = 0;  // slot 6
    virtual void SetMarkerOffsets(const IPtr<IOTACodeFormatter>& AFormatter,
                                  const TOTAMarkerOffsets& AOffsets) = 0;  // slot 7
};

class INTAEnvironmentOptionsServices : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{88EAA6AC-B8C0-42F7-9C00-E5D31B815998}");
    virtual void RegisterAddInOptions(const IPtr<INTAAddInOptions>& AOptions) = 0;    // slot 1
    virtual void UnregisterAddInOptions(const IPtr<INTAAddInOptions>& AOptions) = 0;  // slot 2
};

class IOTAServices : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{D1358CFB-9B5C-4E6C-BC4B-C6D06C6689C1}");
    // The IDE's registry branch below the current user, e.g. "Software\Vendor\IDE\1.0".
    virtual String GetBaseRegistryKey() = 0;  // slot 3
    // The language of the IDE's user interface, e.g. "de-DE"; may be empty.
    virtual String GetUILanguage() = 0;  // slot 13
};

// The IDE style's colours; owned by the IDE.
class TCustomStyleServices {
public:
    virtual ~TCustomStyleServices() = default;
    // The style's colour for a system colour (clInfoBk, clWindow, ...).
    virtual vcl::TColor GetSystemColor(vcl::TColor Color) = 0;
};

class IOTAIDEThemingServices : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{DEAD2647-9B2C-4084-A61E-1E69A9179637}");
    virtual TCustomStyleServices* GetStyleServices() = 0;  // slot 4
    virtual bool GetIDEThemingEnabled() = 0;               // slot 5
    // Applies the IDE theme to a form or frame.
    virtual void ApplyTheme(vcl::TComponent* AComponent) = 0;  // slot 6
};

class IOTAAboutBoxServices : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{62A2F7FD-16F1-45B9-9417-A2D293D07A22}");
    virtual void RemovePluginInfo(int32_t Index) = 0;  // slot 3
    // Returns the new entry's index.
    virtual int32_t AddPluginInfo(const String& ATitle, const String& ADescription, HBITMAP AImage, bool AFlag,
                                  const String& AVersion, const String& AExtra, bool AFlag2) = 0;  // slot 5
};

class IOTASplashScreenServices : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{260C90A2-0EDD-4529-91BE-EB215FFBBB4E}");
    virtual void AddPluginBitmap(const String& ACaption, HBITMAP ABitmap, bool AFlag, const String& AVersion,
                                 const String& AExtra) = 0;  // slot 1
};

class IOTAModuleServices : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{55A5E848-27FB-4880-8E7C-7F05A9802482}");
    virtual IPtr<IOTAModule> CurrentModule() = 0;  // slot 4
};

// The IDE's main window.
class INTAServices : public virtual IInterface {
public:
    static constexpr TGUID IID = TGUID::Parse("{8209041F-F37F-4570-88B8-6C310FFFF81A}");
    virtual vcl::TMainMenu* GetMainMenu() = 0;  // slot 4; owned by the IDE, may be nullptr
};

// ---- process-wide entry points ------------------------------------------------

// The service locator; nullptr when there is no IDE.
IBorlandIDEServices* BorlandIDEServices();
// The splash-screen services; nullptr when the IDE offers none.
IOTASplashScreenServices* SplashScreenServices();

// Hands a wizard to the IDE, which keeps it from then on. Without an IDE the
// wizard is not kept (and so freed, unless the caller holds it).
void RegisterPackageWizard(const IPtr<IOTAWizard>& Wizard);

// ---- the IDE's side -----------------------------------------------------------

void SetBorlandIDEServices(const IPtr<IBorlandIDEServices>& services);
void SetSplashScreenServices(const IPtr<IOTASplashScreenServices>& services);
// Called by RegisterPackageWizard; an empty function drops the wizards.
void SetWizardRegistrar(std::function<void(const IPtr<IOTAWizard>&)> registrar);
// Drops the locator, the splash services and the registrar.
void ResetToolsApi();

} // namespace kavo::host::ota
