/*
 * Implements the simulated IDE. A locator installed as the global IDE services answers each
 * service interface by GUID as the configuration says. The services read and change the IDE's
 * lists of formatters, options pages, about-box entries and splash entries. The IDE builds a main
 * window of menu items and actions, and opens files as modules over buffers. It runs user commands
 * through Command, which logs exceptions and then runs one queue round; each formatter call goes
 * through RunFormatter. At package unload or destruction the IDE drops what the plug-in
 * registered, and it detaches its services so any still held answer with nothing.
 */
#include "host/idesim/SimIde.h"

#include "platform/Console.h"
#include "platform/Text.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/Forms.h"
#include "host/win/Resources.h"

#include <algorithm>

namespace kavo::host::idesim {

using namespace ota;
using vcl::TAction;
using vcl::TComponent;
using vcl::TMenuItem;

// Wraps text in double quotes for the log, writing quote, backslash, CR, LF and tab as backslash
// escapes. A quote followed by a newline becomes \" then \n.
String QuoteText(const String& text)
{
    String out;
    for (char16_t c : text) {
        switch (c) {
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        case u'\r': out += u"\\r"; break;
        case u'\n': out += u"\\n"; break;
        case u'\t': out += u"\\t"; break;
        default: out += c;
        }
    }
    // Other control characters become \xNN, so no text can drive a terminal.
    return u"\"" + platform::EscapeControlChars(out) + u"\"";
}

// Formats offsets as a bracketed, comma-separated list: {3, 10} gives [3, 10], and an empty list
// gives [].
String OffsetsText(const TOTAMarkerOffsets& offsets)
{
    String out = u"[";
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (i)
            out += u", ";
        out += platform::IntToStr(offsets[i]);
    }
    return out + u"]";
}

namespace {

String BoolText(bool b) { return b ? u"true" : u"false"; }

// The caption of a page, as the log shows it; a page that fails to answer
// is shown by its place.
String CaptionOf(const IPtr<INTAAddInOptions>& page)
{
    // Any exception from the page is swallowed, so a failing caption cannot break registration or
    // its logging.
    try {
        return page->GetCaption();
    } catch (...) {
        return u"(caption failed)";
    }
}

} // namespace

// ---- services ---------------------------------------------------------------

// Every service reaches the IDE through a pointer that the IDE clears when it
// goes away, so a service the plug-in still holds answers with nothing.
class TSimService : public TInterfacedObject {
public:
    explicit TSimService(TSimIde* ide) : FIde(ide) {}
    void Detach() { FIde = nullptr; }

protected:
    TSimIde* FIde;
};

class TSimIde::TCodeFormatterServices : public TSimService, public IOTACodeFormatterServices {
public:
    using TSimService::TSimService;
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        // Which of the two GUIDs this object answers comes from the configuration. Once detached,
        // the setting counts as None and both GUIDs fall through to the base query.
        const TFormatterServicesGuid guid = FIde ? FIde->FConfig.CodeFormatterServices : TFormatterServicesGuid::None;
        // With Secondary configured, a query for IID_IOTACodeFormatterServices falls through, and
        // only the secondary GUID succeeds.
        if ((IID == IID_IOTACodeFormatterServices && guid == TFormatterServicesGuid::Primary) ||
            (IID == IID_IOTACodeFormatterServicesSecondary && guid == TFormatterServicesGuid::Secondary)) {
            *Obj = static_cast<IOTACodeFormatterServices*>(this);
            // The reference is added for the pointer handed out through Obj, as a COM
            // QueryInterface requires.
            _AddRef();
            return S_OK;
        }
        return TInterfacedObject::QueryInterface(IID, Obj);
    }
    void AddFormatter(const IPtr<IOTACodeFormatter>& AFormatter) override
    {
        // Null formatters are ignored. Nothing stops the same formatter being added twice, and
        // RemoveFormatter erases only the first match.
        if (!FIde || !AFormatter)
            return;
        FIde->FFormatters.push_back(AFormatter);
        FIde->AddLog(u"code formatter added");
    }
    void RemoveFormatter(const IPtr<IOTACodeFormatter>& AFormatter) override
    {
        if (!FIde)
            return;
        auto& list = FIde->FFormatters;
        auto it = std::find(list.begin(), list.end(), AFormatter);
        if (it == list.end()) {
            FIde->AddLog(u"code formatter remove: not registered");
            return;
        }
        list.erase(it);
        FIde->AddLog(u"code formatter removed");
    }
    TOTAMarkerOffsets GetMarkerOffsets(const IPtr<IOTACodeFormatter>& AFormatter) override
    {
        // Markers come from the current buffer only while the formatter is registered. Otherwise
        // an empty list is returned and still logged.
        TSimBuffer* buffer = Registered(AFormatter);
        TOTAMarkerOffsets markers = buffer ? buffer->Markers() : TOTAMarkerOffsets{};
        if (FIde)
            FIde->AddLog(u"markers read: " + OffsetsText(markers));
        return markers;
    }
    void SetMarkerOffsets(const IPtr<IOTACodeFormatter>& AFormatter, const TOTAMarkerOffsets& AOffsets) override
    {
        // Once detached, nothing is logged. A write from an unregistered formatter is logged but
        // not stored.
        if (!FIde)
            return;
        FIde->AddLog(u"markers written: " + OffsetsText(AOffsets));
        if (TSimBuffer* buffer = Registered(AFormatter))
            buffer->SetMarkers(AOffsets);
    }

private:
    // The current buffer when the formatter is registered.
    TSimBuffer* Registered(const IPtr<IOTACodeFormatter>& formatter) const
    {
        if (!FIde)
            return nullptr;
        const auto& list = FIde->FFormatters;
        // Also nullptr when no file is current or the current file has no source buffer.
        return std::find(list.begin(), list.end(), formatter) != list.end() ? FIde->CurrentBuffer() : nullptr;
    }
};

class TSimIde::TEnvironmentOptionsServices : public TSimService, public INTAEnvironmentOptionsServices {
public:
    using TSimService::TSimService;
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<INTAEnvironmentOptionsServices>(this, IID, Obj) ? S_OK
                                                                                 : TInterfacedObject::QueryInterface(IID, Obj);
    }
    void RegisterAddInOptions(const IPtr<INTAAddInOptions>& AOptions) override
    {
        if (!FIde || !AOptions)
            return;
        // Null pages are ignored and duplicates are kept. Unregistering erases only the first
        // match.
        FIde->FPages.push_back(AOptions);
        FIde->AddLog(u"options page registered: " + CaptionOf(AOptions));
    }
    void UnregisterAddInOptions(const IPtr<INTAAddInOptions>& AOptions) override
    {
        if (!FIde)
            return;
        auto& list = FIde->FPages;
        auto it = std::find(list.begin(), list.end(), AOptions);
        if (it == list.end()) {
            FIde->AddLog(u"options page unregister: not registered");
            return;
        }
        list.erase(it);
        FIde->AddLog(u"options page unregistered: " + CaptionOf(AOptions));
    }
};

class TSimIde::TServices : public TSimService, public IOTAServices {
public:
    using TSimService::TSimService;
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<IOTAServices>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
    }
    String GetBaseRegistryKey() override { return FIde ? FIde->FConfig.BaseRegistryKey : String(); }
    String GetUILanguage() override { return FIde ? FIde->FConfig.UILanguage : String(); }
};

class TSimIde::TStyleServices : public TCustomStyleServices {
public:
    explicit TStyleServices(TSimIde* ide) : FIde(ide) {}
    vcl::TColor GetSystemColor(vcl::TColor Color) override
    {
        // Colours listed in the configuration map return their mapped value; any other colour goes
        // through ColorToRGB.
        auto it = FIde->FConfig.StyleColors.find(Color);
        return it != FIde->FConfig.StyleColors.end() ? it->second : vcl::ColorToRGB(Color);
    }

private:
    TSimIde* FIde;
};

class TSimIde::TThemingServices : public TSimService, public IOTAIDEThemingServices {
public:
    using TSimService::TSimService;
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<IOTAIDEThemingServices>(this, IID, Obj) ? S_OK
                                                                         : TInterfacedObject::QueryInterface(IID, Obj);
    }
    // The style object is owned by the IDE through FStyle, not by this service.
    TCustomStyleServices* GetStyleServices() override { return FIde ? FIde->FStyle.get() : nullptr; }
    bool GetIDEThemingEnabled() override { return FIde && FIde->FConfig.ThemingEnabled; }
    void ApplyTheme(vcl::TComponent* AComponent) override
    {
        if (FIde && AComponent)
            FIde->AddLog(u"theme applied: " + AComponent->ClassName() + u" " + AComponent->Name());
    }
};

class TSimIde::TAboutBoxServices : public TSimService, public IOTAAboutBoxServices {
public:
    using TSimService::TSimService;
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<IOTAAboutBoxServices>(this, IID, Obj) ? S_OK
                                                                       : TInterfacedObject::QueryInterface(IID, Obj);
    }
    void RemovePluginInfo(int32_t Index) override
    {
        if (!FIde)
            return;
        // Entries are only marked, never erased, so indices stay stable. A second removal of the
        // same index logs "no such entry".
        for (TAboutEntry& e : FIde->FAbout)
            if (e.Index == Index && !e.Removed) {
                e.Removed = true;
                FIde->AddLog(u"about box: removed #" + platform::IntToStr(Index));
                return;
            }
        FIde->AddLog(u"about box: remove #" + platform::IntToStr(Index) + u": no such entry");
    }
    int32_t AddPluginInfo(const String& ATitle, const String& ADescription, HBITMAP AImage, bool AFlag,
                          const String& AVersion, const String& AExtra, bool AFlag2) override
    {
        if (!FIde)
            return -1;
        // The index is the list size before adding, so indices run 0, 1, 2 and are never reused.
        // The bitmap is described once, when the entry is added.
        TAboutEntry e{int32_t(FIde->FAbout.size()), ATitle, ADescription, AImage, FIde->BitmapText(AImage), AFlag,
                      AVersion, AExtra, AFlag2, false};
        FIde->AddLog(u"about box: added #" + platform::IntToStr(e.Index) + u" " + QuoteText(ATitle) + u" " +
                     QuoteText(ADescription) + u" bitmap " + e.Bitmap + u" version " + QuoteText(AVersion) +
                     u" extra " + QuoteText(AExtra) + u" flags " + BoolText(AFlag) + u" " + BoolText(AFlag2));
        FIde->FAbout.push_back(std::move(e));
        return FIde->FAbout.back().Index;
    }
};

class TSimIde::TSplashScreenServices : public TSimService, public IOTASplashScreenServices {
public:
    using TSimService::TSimService;
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<IOTASplashScreenServices>(this, IID, Obj) ? S_OK
                                                                           : TInterfacedObject::QueryInterface(IID, Obj);
    }
    void AddPluginBitmap(const String& ACaption, HBITMAP ABitmap, bool AFlag, const String& AVersion,
                         const String& AExtra) override
    {
        if (!FIde)
            return;
        // The bitmap is kept only as its description text, taken at the moment of the call.
        TSplashEntry e{ACaption, FIde->BitmapText(ABitmap), AFlag, AVersion, AExtra};
        FIde->AddLog(u"splash screen: " + QuoteText(ACaption) + u" bitmap " + e.Bitmap + u" version " +
                     QuoteText(AVersion) + u" extra " + QuoteText(AExtra) + u" flag " + BoolText(AFlag));
        FIde->FSplash.push_back(std::move(e));
    }
};

class TSimIde::TModuleServices : public TSimService, public IOTAModuleServices {
public:
    using TSimService::TSimService;
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<IOTAModuleServices>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
    }
    IPtr<IOTAModule> CurrentModule() override
    {
        // No current file, for example after CloseCurrent, gives nullptr.
        TSimFile* file = FIde ? FIde->Current() : nullptr;
        return file ? IPtr<IOTAModule>(file->Module) : nullptr;
    }
};

class TSimIde::TMainWindowServices : public TSimService, public INTAServices {
public:
    using TSimService::TSimService;
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        return QueryInterfaceOf<INTAServices>(this, IID, Obj) ? S_OK : TInterfacedObject::QueryInterface(IID, Obj);
    }
    // The menu is handed out only when the configuration enables it.
    vcl::TMainMenu* GetMainMenu() override { return FIde && FIde->FConfig.MainMenu ? FIde->FMainMenu : nullptr; }
};

// The locator answers each service by GUID as the configuration says.
class TSimIde::TLocator : public TSimService, public IBorlandIDEServices {
public:
    explicit TLocator(TSimIde* ide)
        : TSimService(ide), CodeFormatter(new TCodeFormatterServices(ide)),
          EnvironmentOptions(new TEnvironmentOptionsServices(ide)), Services(new TServices(ide)),
          Theming(new TThemingServices(ide)), AboutBox(new TAboutBoxServices(ide)), Modules(new TModuleServices(ide)),
          MainWindow(new TMainWindowServices(ide))
    {
    }

    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        // The locator first answers for itself.
        if (QueryInterfaceOf<IBorlandIDEServices>(this, IID, Obj))
            return S_OK;
        if (FIde) {
            const TSimConfig& c = FIde->FConfig;
            // Both formatter GUIDs are passed to the formatter service, which decides from the
            // configuration. Each other service is answered only when its flag or availability
            // holds.
            if (IID == IID_IOTACodeFormatterServices || IID == IID_IOTACodeFormatterServicesSecondary)
                return CodeFormatter->QueryInterface(IID, Obj);
            // Environment options availability can change over time: with Late it turns true only
            // after enough queue rounds.
            if (Answer<INTAEnvironmentOptionsServices>(IID, Obj, FIde->EnvironmentOptionsAvailable(),
                                                       EnvironmentOptions) ||
                Answer<IOTAServices>(IID, Obj, c.IdeServices, Services) ||
                Answer<IOTAIDEThemingServices>(IID, Obj, c.ThemingServices, Theming) ||
                Answer<IOTAAboutBoxServices>(IID, Obj, c.AboutBoxServices, AboutBox) ||
                Answer<IOTAModuleServices>(IID, Obj, c.ModuleServices, Modules) ||
                Answer<INTAServices>(IID, Obj, c.MainWindowServices, MainWindow))
                return S_OK;
        }
        return TInterfacedObject::QueryInterface(IID, Obj);
    }

    void DetachAll()
    {
        // Clears the IDE pointer of the locator and of every service it holds. After this, a
        // service the plug-in still keeps answers with nothing.
        for (TSimService* s : std::initializer_list<TSimService*>{
                 this, CodeFormatter.get(), EnvironmentOptions.get(), Services.get(), Theming.get(), AboutBox.get(),
                 Modules.get(), MainWindow.get()})
            s->Detach();
    }

    IPtr<TCodeFormatterServices> CodeFormatter;
    IPtr<TEnvironmentOptionsServices> EnvironmentOptions;
    IPtr<TServices> Services;
    IPtr<TThemingServices> Theming;
    IPtr<TAboutBoxServices> AboutBox;
    IPtr<TModuleServices> Modules;
    IPtr<TMainWindowServices> MainWindow;

private:
    template <class I, class Impl>
    static bool Answer(const TGUID& iid, void** obj, bool present, const IPtr<Impl>& service)
    {
        // Answers only the exact GUID of I, and only when present. The cast to I* gives the
        // interface pointer inside the multiply inheriting service.
        if (iid != I::IID || !present)
            return false;
        *obj = static_cast<I*>(service.get());
        service->_AddRef();
        return true;
    }
};

// ---- the IDE ------------------------------------------------------------------

TSimIde::TSimIde(TSimConfig config)
    : FConfig(std::move(config)), FLocator(new TLocator(this)), FSplashServices(new TSplashScreenServices(this)),
      FStyle(new TStyleServices(this)), FOptions(new TOptionsDialog(*this))
{
    // Installs the locator globally, then routes each wizard registration into FWizards with a log
    // line.
    SetBorlandIDEServices(FLocator.get());
    SetWizardRegistrar([this](const IPtr<IOTAWizard>& wizard) {
        FWizards.push_back(wizard);
        AddLog(u"wizard registered: " + wizard->GetIDString() + u" (" + wizard->GetName() + u")");
    });
    // BuildMainWindow creates FActionsTimer, which ConfigChanged uses, so this order is required.
    BuildMainWindow();
    ConfigChanged();
}

TSimIde::~TSimIde()
{
    // The options dialog is destroyed first, while the lists it reads from still exist. Then the
    // global tools API is reset and all services are detached before the lists are emptied.
    FOptions.reset();
    ResetToolsApi();
    FLocator->DetachAll();
    FSplashServices->Detach();
    FWizards.clear();
    FFormatters.clear();
    FPages.clear();
    FFiles.clear();
    // FMainWindow owns the actions component, the menu, its items and the timer.
    if (FMainWindow)
        FMainWindow->Free();
}

void TSimIde::ConfigChanged()
{
    // Installs or clears the splash service according to the current configuration.
    SetSplashScreenServices(FConfig.SplashScreenServices ? IPtr<IOTASplashScreenServices>(FSplashServices.get())
                                                         : nullptr);
    // Present creates the actions at once. AddFormatActions skips names that already exist, so
    // calling ConfigChanged again adds no duplicates.
    if (FConfig.FormatActions == TArrival::Present)
        AddFormatActions();
    // Stopped first, so a changed configuration cancels a pending late arrival.
    FActionsTimer->SetEnabled(false);
    const bool missing = std::any_of(FConfig.FormatActionNames.begin(), FConfig.FormatActionNames.end(),
                                     [this](const String& name) { return !FindAction(name); });
    if (FConfig.FormatActions == TArrival::Late && missing) {
        // The wait is at least 1 ms, so 0 or a negative FormatActionsAfterMs gives 1. The timer
        // handler disables the timer, so it fires once.
        FActionsTimer->SetInterval(uint32_t(std::max<int64_t>(FConfig.FormatActionsAfterMs, 1)));
        FActionsTimer->SetEnabled(true);
    }
}

bool TSimIde::EnvironmentOptionsAvailable() const
{
    switch (FConfig.EnvironmentOptions) {
    case TArrival::Present: return true;
    // FRounds grows in RunQueueRound, once per command. With EnvironmentOptionsRound 2, the
    // service appears from the second command on.
    case TArrival::Late: return FRounds >= FConfig.EnvironmentOptionsRound;
    case TArrival::Never: return false;
    }
    return false;
}

String TSimIde::BitmapText(HBITMAP bitmap) const
{
    // Log text for a bitmap: "none" for 0, "invalid" when its info cannot be read, otherwise width
    // x height x bits per pixel, such as 16x16x32.
    if (bitmap == 0)
        return u"none";
    win::TBitmapInfo info;
    if (!win::GetBitmapInfo(bitmap, info))
        return u"invalid";
    return platform::IntToStr(info.Width) + u"x" + platform::IntToStr(info.Height) + u"x" + platform::IntToStr(info.BitsPerPixel);
}

// ---- the main window ----------------------------------------------------------

void TSimIde::BuildMainWindow()
{
    // Has no owner of its own; the destructor frees it.
    FMainWindow = new TComponent(nullptr);
    FMainWindow->SetName(u"AppBuilder");
    FActions = new TComponent(FMainWindow);
    FActions->SetName(u"IDEActions");
    FMainMenu = new vcl::TMainMenu(FMainWindow);
    FMainMenu->SetName(u"MainMenu1");

    // Each item is owned by the main window and appended to its parent menu item.
    auto item = [this](TMenuItem* parent, const char16_t* name, const char16_t* caption) {
        auto* i = new TMenuItem(FMainWindow);
        i->SetName(name);
        i->SetCaption(caption);
        parent->Add(i);
        return i;
    };
    auto action = [this](const char16_t* name, const char16_t* caption) {
        auto* a = new TAction(FActions);
        a->SetName(name);
        a->SetCaption(caption);
        // name points to a string literal, so capturing the pointer stays valid for the action's
        // life.
        a->OnExecute = [this, name](vcl::TObject*) { AddLog(String(u"IDE action ran: ") + name); };
        return a;
    };
    TMenuItem* root = FMainMenu->Items();
    TMenuItem* file = item(root, u"FileMenu", u"&File");
    item(file, u"FileSaveItem", u"&Save")->SetAction(action(u"actFileSave", u"&Save"));
    TMenuItem* edit = item(root, u"EditMenu", u"&Edit");
    item(edit, u"EditUndoItem", u"&Undo")->SetAction(action(u"actEditUndo", u"&Undo"));
    // This optional item has no action.
    if (FConfig.FormatDocumentMenuItem)
        item(edit, u"FormatDocumentMenuItem", u"&Format Document");
    item(edit, u"EditSelectAllItem", u"Select &All");
    item(root, u"ToolsMenu", u"&Tools");

    FActionsTimer = new vcl::TTimer(FMainWindow);
    FActionsTimer->SetEnabled(false);
    FActionsTimer->SetOnTimer([this](vcl::TObject*) {
        FActionsTimer->SetEnabled(false);
        AddFormatActions();
    });
}

void TSimIde::AddFormatActions()
{
    TMenuItem* tools = nullptr;
    // Finds the Tools menu by name among the top-level items; the last match is used.
    for (int i = 0; i < FMainMenu->Items()->Count(); ++i)
        if (FMainMenu->Items()->Items(i)->Name() == u"ToolsMenu")
            tools = FMainMenu->Items()->Items(i);
    int added = 0;
    for (size_t n = 0; n < FConfig.FormatActionNames.size(); ++n) {
        const String& name = FConfig.FormatActionNames[n];
        if (FindAction(name))
            continue;
        auto* a = new TAction(FActions);
        a->SetName(name);
        a->SetCaption(u"Format Source");
        // Without a code formatter the IDE keeps its format actions disabled.
        a->SetEnabled(false);
        // Each update sets the action disabled again, so enabling it from elsewhere lasts only
        // until the next update.
        a->OnUpdate = [](vcl::TObject* sender) { static_cast<vcl::TCustomAction*>(sender)->SetEnabled(false); };
        a->OnExecute = [this, name](vcl::TObject*) { AddLog(u"IDE action ran: " + name); };
        auto* i = new TMenuItem(FMainWindow);
        // Numbered by position in FormatActionNames from 1, and skipped names still count. The
        // second name always gives ToolsFormatSourceItem2.
        i->SetName(u"ToolsFormatSourceItem" + platform::IntToStr(int64_t(n) + 1));
        i->SetAction(a);
        tools->Add(i);
        ++added;
    }
    if (added)
        AddLog(u"format actions created");
}

vcl::TCustomAction* TSimIde::FindAction(const String& name) const
{
    // An empty name never matches.
    if (name.empty())
        return nullptr;
    return dynamic_cast<vcl::TCustomAction*>(FActions->FindComponent(name));
}

// ---- the editor -----------------------------------------------------------------

TSimFile& TSimIde::Open(const String& fileName, const UTF8String& content, bool sourceEditor)
{
    TSimFile file;
    file.Module = new TSimModule(fileName);
    if (sourceEditor) {
        file.Buffer = std::make_shared<TSimBuffer>(content);
        file.Module->AddEditor(new TSimSourceEditor(fileName, file.Buffer));
    } else {
        // A file without a source editor gets a form editor named after it with the extension
        // replaced: Unit1.pas gives Unit1.dfm. With no dot, ".dfm" is appended to the whole name.
        const String base = fileName.substr(0, fileName.rfind(u'.'));
        file.Module->AddEditor(new TSimEditor(base + u".dfm"));
    }
    FFiles.push_back(std::move(file));
    // The opened file becomes current.
    FCurrent = int(FFiles.size()) - 1;
    AddLog(u"opened: " + fileName + (sourceEditor ? u"" : u" (no source editor)"));
    return FFiles.back();
}

// Only deselects the file. It stays in FFiles, so its module and buffer remain alive.
void TSimIde::CloseCurrent() { FCurrent = -1; }

TSimFile* TSimIde::Current() { return FCurrent >= 0 ? &FFiles[size_t(FCurrent)] : nullptr; }

TSimBuffer* TSimIde::CurrentBuffer()
{
    TSimFile* file = Current();
    return file ? file->Buffer.get() : nullptr;
}

IPtr<IOTACodeFormatter> TSimIde::FormatterFor(const String& fileName) { return FormatterFor(String(), fileName); }

IPtr<IOTACodeFormatter> TSimIde::FormatterFor(const String& what, const String& fileName)
{
    // A copy: a formatter may register or remove formatters while answering.
    const auto formatters = FFormatters;
    // The first formatter in registration order whose HandleFile accepts the name wins.
    for (const auto& f : formatters)
        if (f->HandleFile(fileName))
            return f;
    // Callers pass an empty what to look up silently, as Enter and Save do.
    if (!what.empty())
        AddLog(what + u": no code formatter for " + fileName);
    return nullptr;
}

// ---- commands -------------------------------------------------------------------

bool TSimIde::Command(const String& name, const std::function<bool()>& body)
{
    bool changed = false;
    try {
        // On an exception, changed stays false. The application handles it and the last recorded
        // error is logged.
        changed = body();
    } catch (...) {
        vcl::Application().HandleException(nullptr);
        const auto& errors = vcl::Application().Errors();
        if (!errors.empty())
            AddLog(name + u": error " + errors.back().ClassName + u": " + errors.back().Message);
    }
    // The queue round runs even after an exception, so calls queued during the command are
    // processed and FRounds advances.
    RunQueueRound();
    return changed;
}

TSimFile* TSimIde::SourceFile(const String& what)
{
    TSimFile* file = Current();
    if (!file || !file->Buffer) {
        // The log tells apart "no active module" from a module with no source editor.
        AddLog(what + (file ? u": no source editor" : u": no active module"));
        return nullptr;
    }
    return file;
}

bool TSimIde::RunFormatter(const String& what, const String& operation, TSimBuffer& buffer,
                           const std::function<bool(const UTF8String&, int32_t&, UTF8String&)>& call)
{
    const UTF8String before = buffer.Text();
    const TOTAMarkerOffsets markers = buffer.Markers();
    int32_t cursor = buffer.Caret();
    UTF8String out;
    const bool ok = call(before, cursor, out);
    AddLog(what + u": " + operation + u" " + BoolText(ok) + u", cursor " + platform::IntToStr(cursor));
    // On failure the text and caret are left as they were, though markers the plug-in wrote during
    // the call remain.
    if (!ok)
        return false;
    // The plug-in wrote the new markers during the call; the undo step keeps
    // the ones from before.
    const TOTAMarkerOffsets moved = buffer.Markers();
    // The old markers are put back just for Apply, so the undo snapshot holds the markers from
    // before formatting. The moved ones are restored afterwards.
    buffer.SetMarkers(markers);
    // ReplaceWhole keeps the original final break: before "a\r\n" and out "b" give "b\r\n".
    const bool changed = buffer.Apply(TSimBuffer::ReplaceWhole(before, out));
    buffer.SetMarkers(moved);
    // The caret takes the cursor the plug-in returned, even when the text did not change.
    buffer.SetCaret(cursor);
    return changed;
}

bool TSimIde::FormatSource()
{
    const String what = u"format source";
    return Command(what, [&] {
        TSimFile* file = SourceFile(what);
        IPtr<IOTACodeFormatter> formatter = file ? FormatterFor(what, file->Module->GetFileName()) : nullptr;
        if (!formatter)
            return false;
        // Any answer other than Yes declines, and the buffer is not touched.
        if (formatter->GetConfirmDlg()) {
            vcl::TForm* dlg = vcl::CreateMessageDialog(formatter->GetConfirmDlgHintText(), vcl::mtConfirmation,
                                                       {vcl::mbYes, vcl::mbNo});
            const vcl::TModalResult answer = dlg->ShowModal();
            dlg->Free();
            if (answer != vcl::mrYes) {
                AddLog(what + u": declined");
                return false;
            }
        }
        return RunFormatter(what, u"FormatFile", *file->Buffer,
                            [&](const UTF8String& content, int32_t& cursor, UTF8String& out) {
                                return formatter->FormatFile(file->Module, content, cursor, out);
                            });
    });
}

bool TSimIde::FormatSelection()
{
    const String what = u"format selection";
    return Command(what, [&] {
        TSimFile* file = SourceFile(what);
        IPtr<IOTACodeFormatter> formatter = file ? FormatterFor(what, file->Module->GetFileName()) : nullptr;
        if (!formatter)
            return false;
        const TSimBuffer& buffer = *file->Buffer;
        return RunFormatter(what, u"FormatSelected", *file->Buffer,
                            [&](const UTF8String& content, int32_t& cursor, UTF8String& out) {
                                // The selection is read from the buffer when the plug-in is
                                // called.
                                return formatter->FormatSelected(file->Module, content, buffer.SelStart(),
                                                                 buffer.SelLength(), cursor, out);
                            });
    });
}

bool TSimIde::TypeEnter()
{
    const String what = u"enter";
    return Command(what, [&] {
        TSimFile* file = SourceFile(what);
        if (!file)
            return false;
        TSimBuffer& buffer = *file->Buffer;
        const int32_t caret = buffer.Caret();
        const UTF8String& text = buffer.Text();
        int32_t lineStart = caret;
        // Walks back to the start of the caret's line. caret - lineStart is the 0-based column: in
        // "ab\ncd" with caret 5, lineStart is 3 and the column is 2.
        while (lineStart > 0 && text[size_t(lineStart) - 1] != '\n' && text[size_t(lineStart) - 1] != '\r')
            --lineStart;
        // The break style comes from the text before the new break is inserted.
        const UTF8String lineBreak = TSimBuffer::LineBreakStyle(text);
        buffer.Replace(caret, 0, lineBreak);
        buffer.SetCaret(caret + int32_t(lineBreak.size()));

        IPtr<IOTACodeFormatter> formatter = FormatterFor(String(), file->Module->GetFileName());
        if (!formatter)
            return true;
        TOTAEditPos pos;
        pos.Col = 1;
        pos.Line = 1;
        const UTF8String& now = buffer.Text();
        for (size_t i = 0; i < size_t(buffer.Caret()); ++i)
            if (now[i] == '\n' || (now[i] == '\r' && (i + 1 >= now.size() || now[i + 1] != '\n')))
                ++pos.Line;
        if (!formatter->CanFormatLine(file->Module, pos, 1)) {
            AddLog(what + u": CanFormatLine false");
            return true;
        }
        RunFormatter(what, u"FormatLine", buffer, [&](const UTF8String& content, int32_t& cursor, UTF8String& out) {
            // FormatLine gets the caret and column from before the break was typed, while content
            // already contains the break. Each call gets a new editor content object.
            return formatter->FormatLine(file->Module, new TSimEditorContent, content, caret, caret - lineStart,
                                         cursor, out);
        });
        // Enter counts as a change even when formatting is refused or changes nothing, because the
        // line break was inserted.
        return true;
    });
}

bool TSimIde::Save()
{
    const String what = u"save";
    return Command(what, [&] {
        TSimFile* file = SourceFile(what);
        if (!file)
            return false;
        const String name = file->Module->GetFileName();
        bool changed = false;
        // Formatting on save happens only when the formatter allows it. The save is logged either
        // way.
        if (IPtr<IOTACodeFormatter> formatter = FormatterFor(String(), name); formatter && formatter->CanFormatOnSave())
            changed = RunFormatter(what, u"FormatFile", *file->Buffer,
                                   [&](const UTF8String& content, int32_t& cursor, UTF8String& out) {
                                       return formatter->FormatFile(file->Module, content, cursor, out);
                                   });
        AddLog(u"saved: " + name);
        return changed;
    });
}

bool TSimIde::ExecuteWizard(const String& idString)
{
    return Command(u"wizard", [this, idString] {
        const UTF8String before = CurrentBuffer() ? CurrentBuffer()->Text() : UTF8String();
        // Iterates a copy, since Execute may register wizards. An empty id runs the first
        // registered wizard, and at most one wizard runs.
        for (const auto& w : std::vector(FWizards))
            if (idString.empty() || w->GetIDString() == idString) {
                AddLog(u"wizard executed: " + w->GetIDString());
                w->Execute();
                // A change is judged by comparing the current buffer's text before and after.
                return CurrentBuffer() && CurrentBuffer()->Text() != before;
            }
        AddLog(u"wizard: none registered" + (idString.empty() ? String() : u" as " + idString));
        return false;
    });
}

bool TSimIde::ExecuteFormatAction()
{
    return Command(u"format action", [this] {
        const UTF8String before = CurrentBuffer() ? CurrentBuffer()->Text() : UTF8String();
        // Only actFormatSource is looked up, whatever FormatActionNames holds.
        vcl::TCustomAction* action = FindAction(u"actFormatSource");
        if (!action) {
            AddLog(u"format action: missing");
            return false;
        }
        const bool ran = action->Execute();
        AddLog(ran ? u"format action: executed" : u"format action: not executed (disabled)");
        return CurrentBuffer() && CurrentBuffer()->Text() != before;
    });
}

bool TSimIde::Undo()
{
    return Command(u"undo", [this] {
        TSimBuffer* buffer = CurrentBuffer();
        // No current buffer counts as nothing to undo.
        const bool undone = buffer && buffer->Undo();
        AddLog(undone ? u"undo: done" : u"undo: nothing to undo");
        return undone;
    });
}

size_t TSimIde::RunQueueRound()
{
    // Counted before processing, so the first command is round 1.
    ++FRounds;
    return vcl::Application().ProcessQueue();
}

void TSimIde::Tick(int64_t ms) { vcl::Application().AdvanceTime(ms); }

void TSimIde::ReleasePackageObjects()
{
    // The options dialog is cancelled before the pages' registrations are dropped below.
    FOptions->Cancel();
    if (!FWizards.empty())
        AddLog(u"package wizards released: " + platform::IntToStr(int64_t(FWizards.size())));
    FWizards.clear();
    if (!FFormatters.empty())
        AddLog(u"left registered at unload: " + platform::IntToStr(int64_t(FFormatters.size())) + u" code formatter(s)");
    FFormatters.clear();
    if (!FPages.empty())
        AddLog(u"left registered at unload: " + platform::IntToStr(int64_t(FPages.size())) + u" options page(s)");
    FPages.clear();
    // About-box entries are marked removed rather than erased, so their indices stay fixed.
    for (TAboutEntry& e : FAbout)
        if (!e.Removed) {
            AddLog(u"left registered at unload: about box entry #" + platform::IntToStr(e.Index));
            e.Removed = true;
        }
}

} // namespace kavo::host::idesim
