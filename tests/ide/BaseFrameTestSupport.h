/*
 * Gives the frame-base and option-page tests a shared fixture, test pages and frames whose calls
 * can be counted or logged. OptionsFixture resets the simulated component library, registry,
 * resources, shell, language and class-level state before each test. After each test it checks
 * that everything the dialog built is gone. Tests get the IDE lazily through Ide(), register pages
 * with AddPage and reach a page's frame with OpenPage. The frames report into static state
 * (DummyEvents and the TTestFrame counters), which SetUp clears so tests stay independent.
 */
#pragma once
// Pages and frames for the tests of the option pages and the frame base, and
// a fixture that runs them in the simulated IDE's options dialog.
//
// - TDummyFrame<Field>: a plain frame (not a TFmtBaseFrame) that answers the
//   options-frame interface and edits one integer settings field in an edit.
// - TTestFrame: a TFmtBaseFrame with one control of every kind the preview
//   wires, a page handler of its own on the check box, and counters.

#include "FileTexts.h"

#include "components/MdHint.h"
#include "config/Provider.h"
#include "engine/ConfigTypes.h"
#include "ide/BaseFrame.h"
#include "ide/Loc.h"
#include "ide/Options.h"
#include "ide/PluginModule.h"
#include "ide/UiTexts.h"
#include "ide/SettingsStore.h"
#include "platform/Text.h"
#include "host/idesim/SimIde.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/Forms.h"
#include "host/vcl/StdCtrls.h"
#include "host/win/Registry.h"
#include "host/win/Resources.h"
#include "host/win/Shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kavo::ide::testing {

using namespace host::vcl;
using host::ota::IPtr;
using host::ota::TCustomFrameClass;
using formatter::TEditorConfigProvider;
using formatter::TFormatterSettings;
using String = std::u16string;

// The text of the key as the plug-in shows it in the chosen language.
inline String ShownText(std::u16string_view AKey)
{
    // TryTr fills german when the key has a translation for the chosen language. Otherwise the
    // English text is returned with its line breaks expanded.
    String german;
    return TryTr(AKey, german) ? german : ExpandLineBreaks(EnglishText(AKey));
}

// ---------------------------------------------------------------- dummy frame

// What the dummy frames were asked to do, in order ("<field name>: <operation>").
inline std::vector<String>& DummyEvents()
{
    // A function-local static is shared by every TDummyFrame instantiation, and the fixture's
    // SetUp clears it.
    static std::vector<String> events;
    return events;
}

template <int Field>
class TDummyFrame : public TFrame, public host::ota::TNoRefCountObject, public IFormatterOptionsFrame {
public:
    explicit TDummyFrame(TComponent* AOwner) : TFrame(AOwner)
    {
        // The frame takes the field's name, so every logged event starts with that name.
        SetName(String(formatter::SettingsFields()[Field].Name));
        Edit = new TEdit(this);
        Edit->SetName(u"edtValue");
        Edit->SetParent(this);
    }
    String ClassName() const override { return u"TDummyFrame"; }
    // Only IFormatterOptionsFrame is answered here. Any other interface goes to TNoRefCountObject.
    host::ota::HRESULT QueryInterface(const host::ota::TGUID& IID, void** Obj) override
    {
        return host::ota::QueryInterfaceOf<IFormatterOptionsFrame>(this, IID, Obj)
                   ? host::ota::S_OK
                   : TNoRefCountObject::QueryInterface(IID, Obj);
    }

    void LoadFromSettings(const TFormatterSettings& ASettings) override
    {
        Log(u"load");
        // The field is read as an integer ordinal, whatever its type.
        Edit->SetText(platform::IntToStr(formatter::GetFieldOrdinal(ASettings, Field)));
    }
    void ReadIntoSettings(TFormatterSettings& ASettings) override
    {
        Log(u"read");
        // Empty or non-numeric text leaves the field unchanged rather than setting it.
        if (auto value = platform::ParseInt(platform::Trim(Edit->Text()), false))
            formatter::SetFieldOrdinal(ASettings, Field, *value);
    }
    void ApplyIdeSettings() override { Log(u"apply IDE settings"); }
    bool ValidateContents(String& AError) override
    {
        Log(u"validate");
        // Whitespace alone counts as missing, because the text is trimmed before the check.
        if (platform::Trim(Edit->Text()).empty()) {
            AError = u"The value is missing.";
            return false;
        }
        return true;
    }
    void ResetToDefaults() override
    {
        Log(u"reset");
        Edit->SetText(platform::IntToStr(formatter::GetFieldOrdinal(TFormatterSettings::Default(), Field)));
    }
    void ReflowMasterChanged(bool AKeep) override { Log(AKeep ? u"master on" : u"master off"); }

    TEdit* Edit;

private:
    void Log(const String& what) { DummyEvents().push_back(Name() + u": " + what); }
};

template <int Field>
class TDummyPage : public TFormatterOptionsPage {
public:
    explicit TDummyPage(String ACaption) : FCaption(std::move(ACaption)) {}
    // The frame class comes from the plain FrameClassOf helper, not TFmtBaseFrame::FrameClass.
    TCustomFrameClass GetFrameClass() override { return host::ota::FrameClassOf<TDummyFrame<Field>>(); }
    String PageLeafCaption() override { return FCaption; }

private:
    String FCaption;
};

// ------------------------------------------------------------ frame-base frame

inline constexpr const char16_t* CDefaultSample = u"procedure Demo;\r\nbegin\r\nif Ready\r\nthen\r\nStart;\r\nend;";

class TTestFrame : public TFmtBaseFrame {
public:
    using TFmtBaseFrame::TFmtBaseFrame;
    String ClassName() const override { return u"TTestFrame"; }

    // The sample of the next frame built.
    static inline String GSample = CDefaultSample;
    // Counters of all test frames since the fixture started.
    static inline int Reads = 0;
    // These counters are static, so frames built in the same test add to the same counts.
    static inline int OwnClicks = 0;
    // Set by chkTrim's own handler to show whether the preview was already scheduled when that
    // handler ran.
    static inline bool TimerRanInOwnClick = false;
    // Each ReflowMasterChanged call appends its argument, so tests can check how many calls came
    // and with which values.
    static inline std::vector<bool> MasterCalls;

    // These stay null until LoadForm creates the controls.
    TGroupBox* gbMain = nullptr;
    TCheckBox* chkTrim = nullptr;
    TEdit* edtIndent = nullptr;
    TEdit* edtTab = nullptr;
    TComboBox* cmbThen = nullptr;
    TRadioGroup* rgStyle = nullptr;
    TButton* btnAction = nullptr;
    TLabel* lblInfo = nullptr;

    void LoadFromSettings(const TFormatterSettings& ASettings) override
    {
        chkTrim->SetChecked(ASettings.TrimTrailingWhitespace);
        edtIndent->SetText(platform::IntToStr(ASettings.IndentSize));
        edtTab->SetText(platform::IntToStr(ASettings.TabWidth));
        // LfToIndex gives positions 0 to 2, which match the three combo items created in LoadForm.
        cmbThen->SetItemIndex(LfToIndex(ASettings.NewLineBeforeThen));
        // Radio item 1 is "Tab", and every other style selects item 0, "Spaces".
        rgStyle->SetItemIndex(ASettings.IndentStyle == formatter::idtTab ? 1 : 0);
    }
    void ReadIntoSettings(TFormatterSettings& ASettings) override
    {
        // Counts every settings read, which the tests use to count preview runs.
        ++Reads;
        ASettings.TrimTrailingWhitespace = chkTrim->Checked();
        if (auto v = platform::ParseInt(platform::Trim(edtIndent->Text()), false))
            ASettings.IndentSize = *v;
        if (auto v = platform::ParseInt(platform::Trim(edtTab->Text()), false))
            ASettings.TabWidth = *v;
        // IndexToLf turns -1 (no selection) or any out-of-range index into lfAsIs.
        ASettings.NewLineBeforeThen = IndexToLf(cmbThen->ItemIndex());
        ASettings.IndentStyle = rgStyle->ItemIndex() == 1 ? formatter::idtTab : formatter::idtSpace;
    }
    void ResetToDefaults() override { LoadFromSettings(TFormatterSettings::Default()); }
    void ReflowMasterChanged(bool AKeep) override { MasterCalls.push_back(AKeep); }

    // Restores the default sample too, so a sample set by one test does not reach the next.
    static void ResetCounters()
    {
        GSample = CDefaultSample;
        Reads = 0;
        OwnClicks = 0;
        TimerRanInOwnClick = false;
        MasterCalls.clear();
    }

protected:
    // Builds one control of each kind on sbContent or gbMain, and gives chkTrim a handler of its
    // own. The tests expect the base to keep that handler when it wires the controls, and to run
    // it before scheduling the preview.
    void LoadForm() override
    {
        gbMain = new TGroupBox(this);
        gbMain->SetName(u"gbMain");
        gbMain->SetParent(sbContent);
        gbMain->SetCaption(u"Main");
        gbMain->SetAlign(alTop);
        gbMain->SetHeight(200);

        chkTrim = new TCheckBox(this);
        chkTrim->SetName(u"chkTrim");
        chkTrim->SetParent(gbMain);
        chkTrim->SetCaption(u"Trim");
        chkTrim->SetHint(u"### Trim\r\n\r\nRemoves **trailing** blanks.");
        chkTrim->OnClick = [this](TObject*) {
            ++OwnClicks;
            // The timer is checked for null first, because frames without a preview have none.
            TimerRanInOwnClick = PreviewTimer() && PreviewTimer()->Running();
        };

        edtIndent = new TEdit(this);
        edtIndent->SetName(u"edtIndent");
        edtIndent->SetParent(gbMain);
        edtIndent->SetNumbersOnly(true);

        edtTab = new TEdit(this);
        edtTab->SetName(u"edtTab");
        edtTab->SetParent(gbMain);
        edtTab->SetNumbersOnly(true);

        cmbThen = new TComboBox(this);
        cmbThen->SetName(u"cmbThen");
        cmbThen->SetParent(gbMain);
        // The drop-down-list style allows only the three listed items to be chosen.
        cmbThen->SetStyle(csDropDownList);
        cmbThen->Items()->SetText(u"As entered\r\nJoin\r\nBreak");

        rgStyle = new TRadioGroup(this);
        rgStyle->SetName(u"rgStyle");
        rgStyle->SetParent(sbContent);
        rgStyle->SetCaption(u"Indentation");
        rgStyle->Items()->SetText(u"Spaces\r\nTab");

        btnAction = new TButton(this);
        btnAction->SetName(u"btnAction");
        btnAction->SetParent(sbContent);
        btnAction->SetCaption(u"Action");

        lblInfo = new TLabel(this);
        lblInfo->SetName(u"lblInfo");
        lblInfo->SetParent(sbContent);
        lblInfo->SetCaption(u"Info");

        // The before view holds the sample the preview formats, taken from GSample when the frame
        // is built.
        mBefore->Lines()->SetText(GSample);
    }
};

// A page without a preview, as the Profiles page is.
class TNoPreviewFrame : public TTestFrame {
public:
    using TTestFrame::TTestFrame;
    String ClassName() const override { return u"TNoPreviewFrame"; }
    // Returning false tells the base to build no timer and wire no controls.
    bool PreviewEnabled() override { return false; }
};

template <class F>
class TTestPage : public TFormatterOptionsPage {
public:
    explicit TTestPage(String ACaption = u"Test") : FCaption(std::move(ACaption)) {}
    // FrameClass<F> is the base's own way of giving the frame class.
    TCustomFrameClass GetFrameClass() override { return TFmtBaseFrame::FrameClass<F>(); }
    String PageLeafCaption() override { return FCaption; }

private:
    String FCaption;
};

// ------------------------------------------------------------------- fixture

class OptionsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Library, registry, resource and shell state are reset before the plug-in module is
        // registered and the language is set, so these start from a clean state.
        ResetVcl();
        host::win::ResetRegistry();
        host::win::ResetResources();
        host::win::ResetShell();
        RegisterPluginModule();
        SetLanguage(CLanguageEnglish);
        ResetOptionsState();
        TFmtBaseFrame::ResetClassState();
        TEditorConfigProvider::ClearGlobalSettings();
        TFormatterIDESettingsStore::ResetState();
        TTestFrame::ResetCounters();
        DummyEvents().clear();
        // The live count is taken last, so only components created during the test are counted at
        // teardown.
        FLiveComponents = TComponent::LiveCount();
    }
    void TearDown() override
    {
        // Destroying the IDE first closes its dialog and frees the frames before anything is
        // counted. The shared hint is then freed separately, because it outlives frames.
        FIde.reset();
        complib::FreeMdHint();
        // Frames, timers and everything else the dialog built are gone.
        EXPECT_EQ(TComponent::LiveCount(), FLiveComponents);
        EXPECT_TRUE(LiveFrames().empty());
        // gtest builds the message only when the check fails, so front() is used only when the
        // list has an entry.
        EXPECT_TRUE(Application().Errors().empty())
            << platform::ToUtf8(Application().Errors().front().ClassName) << ": "
            << platform::ToUtf8(Application().Errors().front().Message);
        // Resets the shared state again, so nothing leaks into tests outside this fixture.
        ResetOptionsState();
        TFmtBaseFrame::ResetClassState();
        TEditorConfigProvider::ClearGlobalSettings();
        TFormatterIDESettingsStore::ResetState();
        SetLanguage(CLanguageEnglish);
        UnregisterPluginModule();
        host::win::ResetResources();
        host::win::ResetRegistry();
        ResetVcl();
    }

    // The IDE is created on the first call with the given config. Later calls return the same
    // instance and ignore the argument.
    host::idesim::TSimIde& Ide(host::idesim::TSimConfig config = {})
    {
        if (!FIde)
            FIde = std::make_unique<host::idesim::TSimIde>(std::move(config));
        return *FIde;
    }
    host::idesim::TOptionsDialog& Dialog() { return Ide().Options(); }

    // Registers a page with the IDE's options service.
    template <class P, class... A>
    P* AddPage(A&&... args)
    {
        // Pages are registered through the IDE services interface. The raw pointer is also
        // returned so the test can use the page.
        IPtr<host::ota::INTAEnvironmentOptionsServices> services;
        EXPECT_TRUE(host::ota::Supports(host::ota::BorlandIDEServices(), services));
        P* page = new P(std::forward<A>(args)...);
        services->RegisterAddInOptions(IPtr<host::ota::INTAAddInOptions>(page));
        return page;
    }

    // Opens the dialog and visits the page; the page's frame.
    template <class F>
    F* OpenPage(int index = 0)
    {
        // Opens the dialog only if it is closed, so a test can visit several pages in one session,
        // or reopen after Cancel.
        if (!Dialog().IsOpen()) {
            EXPECT_TRUE(Dialog().Open());
        }
        // The result is null when the visited page's frame is not an F.
        return dynamic_cast<F*>(Dialog().Visit(index));
    }

    static TFormatterSettings BaseSettings()
    {
        TFormatterSettings settings;
        // Starts from a default-constructed value and lets TryGetGlobalSettings fill it if global
        // settings are set.
        TEditorConfigProvider::TryGetGlobalSettings(settings);
        return settings;
    }

    // Holds the lazily created simulated IDE. Resetting it ends the IDE and everything it built.
    std::unique_ptr<host::idesim::TSimIde> FIde;
    // The component count after SetUp, which TearDown expects to see again.
    int64_t FLiveComponents = 0;
};

} // namespace kavo::ide::testing
