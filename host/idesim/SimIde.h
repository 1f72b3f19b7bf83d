#pragma once
// The simulated IDE: the services of the tools interface for tests and for
// the scenario host, each of which can be present or missing, the editor
// buffers, the main menu with the IDE's format actions, recorders of what the
// plug-in registered, and the IDE-side commands that drive the plug-in.
//
// One TSimIde exists at a time. Creating it installs it as the process's
// IDE (BorlandIDEServices, SplashScreenServices, the wizard registrar);
// destroying it uninstalls it and drops everything the plug-in left with it.
//
// Every IDE-side command ends with one round of the main-thread queue
// (RunQueueRound), as the IDE's message loop would run it. Errors raised by
// the plug-in during a command are recorded with Application().HandleException
// and logged, as the IDE would report them.

#include "host/idesim/OptionsDialog.h"
#include "host/idesim/SimEditor.h"
#include "host/ota/ToolsAPI.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/Graphics.h"
#include "host/vcl/Menus.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kavo::host::vcl {
class TTimer;
}

namespace kavo::host::idesim {

// Under which GUID the code-formatter services answer.
enum class TFormatterServicesGuid { Primary, Secondary, None };
// When a late part of the IDE turns up.
enum class TArrival { Present, Late, Never };

struct TSimConfig {
    TFormatterServicesGuid CodeFormatterServices = TFormatterServicesGuid::Primary;
    // Late: the environment-options services answer from queue round
    // EnvironmentOptionsRound on (rounds count from 1).
    TArrival EnvironmentOptions = TArrival::Present;
    int EnvironmentOptionsRound = 1;
    bool IdeServices = true;
    String BaseRegistryKey = u"Software\\Kavo\\SimIDE\\1.0";
    String UILanguage = u"en-US";
    bool ThemingServices = true;
    bool ThemingEnabled = false;
    // The IDE style's colour for a system colour; others resolve as the system's.
    std::map<vcl::TColor, vcl::TColor> StyleColors;
    bool SplashScreenServices = true;
    bool AboutBoxServices = true;
    bool ModuleServices = true;
    bool MainWindowServices = true;
    bool MainMenu = true;
    // Late: the format actions (and their menu items) are created when the
    // application clock has advanced FormatActionsAfterMs past the IDE's start.
    TArrival FormatActions = TArrival::Present;
    int64_t FormatActionsAfterMs = 0;
    std::vector<String> FormatActionNames{u"actFormatSource", u"actFormatSource2"};
    // The Edit menu holds an item "FormatDocumentMenuItem".
    bool FormatDocumentMenuItem = true;
};

struct TSplashEntry {
    String Caption;
    String Bitmap;  // "24x24x24", "none" or "invalid"
    bool Flag = false;
    String Version;
    String Extra;
};

struct TAboutEntry {
    int32_t Index = -1;
    String Title;
    String Description;
    ota::HBITMAP Image = 0;
    String Bitmap;
    bool Flag = false;
    String Version;
    String Extra;
    bool Flag2 = false;
    bool Removed = false;
};

// One file open in the editor.
struct TSimFile {
    ota::IPtr<TSimModule> Module;
    std::shared_ptr<TSimBuffer> Buffer;  // nullptr without a source editor
};

class TSimIde {
public:
    explicit TSimIde(TSimConfig config = {});
    ~TSimIde();
    TSimIde(const TSimIde&) = delete;
    TSimIde& operator=(const TSimIde&) = delete;

    // The configuration is read at every query of a service. After changing
    // SplashScreenServices, MainMenu or the format actions call ConfigChanged.
    TSimConfig& Config() { return FConfig; }
    void ConfigChanged();

    // ---- the editor
    // Opens a file and makes it the current module. Without a source editor
    // the module gets a form designer only.
    TSimFile& Open(const String& fileName, const UTF8String& content, bool sourceEditor = true);
    // No current module any more (the files stay open).
    void CloseCurrent();
    TSimFile* Current();
    TSimBuffer* CurrentBuffer();

    // ---- IDE-side commands; each returns whether the buffer changed
    bool FormatSource();
    bool FormatSelection();
    bool TypeEnter();
    bool Save();
    bool ExecuteWizard(const String& idString = {});  // the first wizard when empty
    bool ExecuteFormatAction();
    bool Undo();

    // ---- the main thread
    // Runs the calls queued so far (one round of the IDE's message loop).
    size_t RunQueueRound();
    int Rounds() const { return FRounds; }
    // Advances the application clock, firing due timers.
    void Tick(int64_t ms);

    // ---- the options dialog
    TOptionsDialog& Options() { return *FOptions; }

    // ---- the main window
    vcl::TMainMenu* MainMenu() const { return FMainMenu; }
    // Creates the format actions and their menu items (when not there yet).
    void AddFormatActions();
    // The action of that name in the IDE's action container, or nullptr.
    vcl::TCustomAction* FindAction(const String& name) const;
    // The component that owns the IDE's actions.
    vcl::TComponent* ActionContainer() const { return FActions; }

    // ---- what the plug-in registered
    const std::vector<ota::IPtr<ota::IOTAWizard>>& Wizards() const { return FWizards; }
    const std::vector<ota::IPtr<ota::IOTACodeFormatter>>& Formatters() const { return FFormatters; }
    const std::vector<ota::IPtr<ota::INTAAddInOptions>>& OptionPages() const { return FPages; }
    const std::vector<TSplashEntry>& SplashEntries() const { return FSplash; }
    const std::vector<TAboutEntry>& AboutEntries() const { return FAbout; }
    // The first registered formatter that handles the file, or empty.
    ota::IPtr<ota::IOTACodeFormatter> FormatterFor(const String& fileName);

    // Called when a package is unloaded (after its finalisation): the IDE
    // releases the package's wizards; anything else the package left
    // registered is logged as left behind and dropped too, so no object of
    // the package outlives its code.
    void ReleasePackageObjects();

    // One line per event, in order: registrations, service calls the plug-in
    // made, commands and their outcome, errors.
    const std::vector<String>& Log() const { return FLog; }
    void AddLog(const String& line) { FLog.push_back(line); }

private:
    class TLocator;
    class TCodeFormatterServices;
    class TEnvironmentOptionsServices;
    class TServices;
    class TStyleServices;
    class TThemingServices;
    class TAboutBoxServices;
    class TSplashScreenServices;
    class TModuleServices;
    class TMainWindowServices;
    friend class TOptionsDialog;

    bool EnvironmentOptionsAvailable() const;
    void BuildMainWindow();
    // Runs a command: errors raised inside are recorded; one queue round follows.
    bool Command(const String& name, const std::function<bool()>& body);
    // The current file when it has a source editor; otherwise logs why not.
    TSimFile* SourceFile(const String& what);
    // As FormatterFor; when there is none and what is not empty, logs it.
    ota::IPtr<ota::IOTACodeFormatter> FormatterFor(const String& what, const String& fileName);
    // Hands the buffer, caret and markers to the formatter through call and
    // applies a True result (text as one undo step, caret, the markers the
    // formatter wrote); returns whether the buffer changed.
    bool RunFormatter(const String& what, const String& operation, TSimBuffer& buffer,
                      const std::function<bool(const UTF8String&, int32_t&, UTF8String&)>& call);
    String BitmapText(ota::HBITMAP bitmap) const;

    TSimConfig FConfig;
    int FRounds = 0;
    std::vector<String> FLog;

    ota::IPtr<TLocator> FLocator;
    ota::IPtr<TSplashScreenServices> FSplashServices;
    std::unique_ptr<TStyleServices> FStyle;

    std::vector<ota::IPtr<ota::IOTAWizard>> FWizards;
    std::vector<ota::IPtr<ota::IOTACodeFormatter>> FFormatters;
    std::vector<ota::IPtr<ota::INTAAddInOptions>> FPages;
    std::vector<TSplashEntry> FSplash;
    std::vector<TAboutEntry> FAbout;

    std::vector<TSimFile> FFiles;
    int FCurrent = -1;

    vcl::TComponent* FMainWindow = nullptr;  // owns the menu, the actions and the timer
    vcl::TMainMenu* FMainMenu = nullptr;
    vcl::TComponent* FActions = nullptr;
    vcl::TTimer* FActionsTimer = nullptr;

    std::unique_ptr<TOptionsDialog> FOptions;
};

// Text forms used in logs and by the host: a text in double quotes with \",
// \\, \r, \n and \t escaped and every other control character as \xNN;
// offsets as "[1, 2]".
String QuoteText(const String& text);
String OffsetsText(const ota::TOTAMarkerOffsets& offsets);

} // namespace kavo::host::idesim
