/*
 * Runs the plug-in's start-up and shut-down and registers its option pages. RegisterStartUp and
 * RegisterShutDown call the other units in a fixed order. File-scope flags record what start-up
 * did so that shut-down undoes the matching part: GNativeFormatter chooses between removing the
 * code-formatter object and removing the revival, and GPages holds the registered pages for
 * unregistering. Page registration is retried through the main thread's queue until the options
 * service is available, and ResetRegisterState clears these flags for tests.
 */
#include "ide/Register.h"

#include "components/MdHint.h"
#include "config/Provider.h"
#include "engine/EngineLoc.h"
#include "ide/AlignFrame.h"
#include "ide/BlankLinesFrame.h"
#include "ide/Branding.h"
#include "ide/CasingFrame.h"
#include "ide/FormatFile.h"
#include "ide/GeneralFrame.h"
#include "ide/IdeMdHint.h"
#include "ide/IndentFrame.h"
#include "ide/LineBreaksFrame.h"
#include "ide/Loc.h"
#include "ide/OTAFormatter.h"
#include "ide/ProfileStatus.h"
#include "ide/ReflowFrame.h"
#include "ide/Revive.h"
#include "ide/SettingsStore.h"
#include "ide/SpacingFrame.h"
#include "ide/UILanguage.h"
#include "host/vcl/Forms.h"

#include <memory>

namespace kavo::ide {

using namespace host::ota;

// ---------------------------------------------------------------- the wizard

HRESULT TFormatterWizard::QueryInterface(const TGUID& IID, void** Obj)
{
    // Answers for IOTAWizard itself and passes every other interface to the notifier base.
    return QueryInterfaceOf<IOTAWizard>(this, IID, Obj) ? S_OK : TNotifierObject::QueryInterface(IID, Obj);
}

String TFormatterWizard::GetIDString() { return u"Dorrel.ZediviZuruRivaviriv"; }

String TFormatterWizard::GetName() { return u"Zedivi Zuru Rivaviriv"; }

TWizardState TFormatterWizard::GetState() { return {wsEnabled}; }

void TFormatterWizard::Execute() { FormatActiveSourceFile(); }

// ------------------------------------------------------------- engine texts

void LoadEngineStrings()
{
    // An English IDE sets no engine table at all.
    if (GetLanguage() == CLanguageEnglish)
        return;
    formatter::TEngineStrings texts;
    for (std::u16string_view key : formatter::CEngineLocKeys) {
        String text;
        // Keys without a translation are left out, so the table may hold fewer entries than
        // CEngineLocKeys, or none at all.
        if (TryTr(key, text))
            texts.emplace(String(key), std::move(text));
    }
    formatter::SetEngineStrings(std::move(texts));
}

// -------------------------------------------------------------- option pages

namespace {

using TPageFactory = IPtr<INTAAddInOptions> (*)();

template <class TPage>
IPtr<INTAAddInOptions> NewPage()
{
    return IPtr<INTAAddInOptions>(new TPage);
}

// The pages in the order the options dialog lists them.
constexpr TPageFactory CPageClasses[] = {
    &NewPage<TGeneralOptionsPage>,
    &NewPage<TIndentOptionsPage>,
    &NewPage<TCasingOptionsPage>,
    &NewPage<TSpacingOptionsPage>,
    &NewPage<TLineBreaksOptionsPage>,
    &NewPage<TReflowOptionsPage>,
    &NewPage<TBlankLinesOptionsPage>,
    &NewPage<TAlignOptionsPage>,
    &NewPage<TProfileStatusOptionsPage>,
};

constexpr int32_t CMaxRegistrationRetries = 100;

using TPageList = std::vector<IPtr<INTAAddInOptions>>;

std::unique_ptr<TPageList> GPages;
int32_t GRetries = 0;
bool GShuttingDown = false;
// Tags the plug-in's queued retries, so that shut-down can take them back.
const char GRetryTag = 0;

bool GNativeFormatter = false;

} // namespace

void RegisterOptionsPages()
{
    // A non-null GPages means the pages are already registered. GShuttingDown stops a queued retry
    // that runs after shut-down has begun.
    if (GShuttingDown || GPages)
        return;
    IPtr<INTAEnvironmentOptionsServices> services;
    if (Supports(BorlandIDEServices(), services)) {
        GPages = std::make_unique<TPageList>();
        for (TPageFactory newPage : CPageClasses) {
            IPtr<INTAAddInOptions> page = newPage();
            // Kept in GPages in the same order, so unregistering passes the very same page objects
            // back to the service.
            GPages->push_back(page);
            services->RegisterAddInOptions(page);
        }
        return;
    }
    // If the service never appears, there is the first call plus 100 queued retries, and after
    // that the pages are never registered.
    if (GRetries < CMaxRegistrationRetries) {
        ++GRetries;
        // Entries are tagged by GRetryTag's address, not its value, so RemoveQueued can find
        // exactly these entries.
        host::vcl::Application().Queue([] { RegisterOptionsPages(); }, &GRetryTag);
    }
}

void UnregisterOptionsPages()
{
    GShuttingDown = true;
    // Nothing of the plug-in may run once its code is gone.
    host::vcl::Application().RemoveQueued(&GRetryTag);
    if (!GPages)
        return;
    IPtr<INTAEnvironmentOptionsServices> services;
    if (Supports(BorlandIDEServices(), services))
        for (const auto& page : *GPages) {
            // Each page is unregistered on its own, so one page that throws does not keep the rest
            // registered.
            try {
                services->UnregisterAddInOptions(page);
            } catch (...) {
                // the next page all the same
            }
        }
    // The list is released even when the service is missing, so RegisteredOptionsPages reports no
    // pages afterwards.
    GPages.reset();
}

// Returns a copy of the list, so callers cannot change GPages.
std::vector<IPtr<INTAAddInOptions>> RegisteredOptionsPages() { return GPages ? *GPages : TPageList(); }

int32_t OptionsPageRetries() { return GRetries; }

// ------------------------------------------------------- start-up, shut-down

void RegisterStartUp()
{
    ApplyIdeUILanguage();
    InstallIdeMdHint();
    LoadEngineStrings();
    // The IDE owns the wizard from here on.
    RegisterPackageWizard(new TFormatterWizard);
    RegisterBranding();
    // Remembered so that shut-down removes whichever of the two was installed.
    GNativeFormatter = InstallOTAFormatter();
    if (!GNativeFormatter)
        InstallRevival();
    RegisterOptionsPages();
    // Without stored settings, the global settings are left unchanged.
    if (TFormatterIDESettingsStore::HasPersisted())
        formatter::TEditorConfigProvider::SetGlobalSettings(TFormatterIDESettingsStore::Load());
}

void RegisterShutDown()
{
    // Shut-down runs roughly in reverse of start-up. The wizard is the exception: it is never
    // freed here.
    complib::FreeMdHint();
    UnregisterOptionsPages();
    if (GNativeFormatter)
        RemoveOTAFormatter();
    else
        RemoveRevival();
    UnregisterBranding();
    formatter::ClearEngineStrings();
}

bool NativeFormatterFlag() { return GNativeFormatter; }

// Clears only the flags and the page list. It unregisters nothing with the IDE.
void ResetRegisterState()
{
    GPages.reset();
    GRetries = 0;
    GShuttingDown = false;
    GNativeFormatter = false;
}

} // namespace kavo::ide
