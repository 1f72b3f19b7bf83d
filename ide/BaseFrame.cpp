/*
 * Base of the formatter option pages. It builds the shared layout: a contact strip on top, a
 * scrolling content column on the left and before/after preview views filling the rest. Each page
 * then adds its own controls in LoadForm, and the result is localised with label columns widened.
 * Once preview triggers are wired, every check box, radio, combo and edit under the frame keeps
 * its own handler and also restarts a 250 ms timer. When the timer fires, the page's values are
 * laid over the global editor-config settings and the before sample is formatted into the after
 * view. Class-wide state holds a published reflow-keep value and a cached version caption; the
 * destructor detaches the timer and wired controls before the children go.
 */
#include "ide/BaseFrame.h"

#include "components/CodeView.h"
#include "components/MdHint.h"
#include "config/Provider.h"
#include "engine/Engine.h"
#include "ide/Branding.h"
#include "ide/Loc.h"
#include "ide/LocControls.h"
#include "ide/UiTexts.h"
#include "platform/Text.h"
#include "host/win/Registry.h"
#include "host/win/Shell.h"

#include <algorithm>
#include <map>

namespace kavo::ide {

using namespace host::ota;
using namespace host::vcl;
using complib::TKavoCodeView;
using formatter::TFormatterSettings;
using formatter::TLfCase;

// ------------------------------------------------ the options-frame interface

// The frame's side of IFormatterOptionsFrame. It passes every call on to the
// frame's own operation and, where the call changes what the frame shows,
// schedules a preview: values loaded into wired controls do not always report
// themselves as a change (a combo box's selection never does).
class TFmtBaseFrameIntf : public TNoRefCountObject, public IFormatterOptionsFrame {
public:
    // FFrame is not owned; the frame owns this object through FIntf and outlives it.
    explicit TFmtBaseFrameIntf(TFmtBaseFrame* AFrame) : FFrame(AFrame) {}

    HRESULT QueryInterface(const TGUID& IID, void** Obj) override
    {
        // The interface answers for itself first and otherwise defers to the frame, so both
        // objects resolve the same interfaces.
        return QueryInterfaceOf<IFormatterOptionsFrame>(this, IID, Obj) ? S_OK : FFrame->QueryInterface(IID, Obj);
    }
    void LoadFromSettings(const TFormatterSettings& ASettings) override
    {
        FFrame->LoadFromSettings(ASettings);
        FFrame->SchedulePreview();
    }
    void ReadIntoSettings(TFormatterSettings& ASettings) override { FFrame->ReadIntoSettings(ASettings); }
    void ApplyIdeSettings() override { FFrame->ApplyIdeSettings(); }
    bool ValidateContents(std::u16string& AError) override { return FFrame->ValidateContents(AError); }
    void ResetToDefaults() override
    {
        FFrame->ResetToDefaults();
        FFrame->SchedulePreview();
    }
    void ReflowMasterChanged(bool AKeep) override
    {
        FFrame->ReflowMasterChanged(AKeep);
        FFrame->SchedulePreview();
    }

private:
    TFmtBaseFrame* FFrame;
};

// ------------------------------------------------------------- construction

TFmtBaseFrame::TFmtBaseFrame(TComponent* AOwner) : TFrame(AOwner), FIntf(std::make_unique<TFmtBaseFrameIntf>(this))
{
}

// The frame hands out its FIntf object for IFormatterOptionsFrame, which is valid as long as the
// frame lives.
HRESULT TFmtBaseFrame::QueryInterface(const TGUID& IID, void** Obj)
{
    if (IID == IFormatterOptionsFrame::IID) {
        *Obj = static_cast<IFormatterOptionsFrame*>(FIntf.get());
        return S_OK;
    }
    return TNoRefCountObject::QueryInterface(IID, Obj);
}

void TFmtBaseFrame::BuildBaseForm()
{
    SetAlign(alClient);
    SetBounds(0, 0, 975, 670);

    // Every part is owned by the frame; parents and alignment are set in the steps below.
    sbContent = new TScrollBox(this);
    sbContent->SetName(u"sbContent");
    pnlContact = new TPanel(this);
    pnlContact->SetName(u"pnlContact");
    pnlPreview = new TPanel(this);
    pnlPreview->SetName(u"pnlPreview");
    mBefore = new TKavoCodeView(this);
    mBefore->SetName(u"mBefore");
    mAfter = new TKavoCodeView(this);
    mAfter->SetName(u"mAfter");
    Label1 = new TLabel(this);
    Label1->SetName(u"Label1");
    lLink = new TLabel(this);
    lLink->SetName(u"lLink");
    lVersion = new TLabel(this);
    lVersion->SetName(u"lVersion");
    gbBefore = new TGroupBox(this);
    gbBefore->SetName(u"gbBefore");
    gbAfter = new TGroupBox(this);
    gbAfter->SetName(u"gbAfter");

    // The strip takes the top 23 px, the content column the left 489 px, and the preview panel the
    // remaining client area.
    pnlContact->SetParent(this);
    pnlContact->SetCaption(u"");
    pnlContact->SetBevelOuter(bvNone);
    pnlContact->SetAlign(alTop);
    pnlContact->SetHeight(23);

    sbContent->SetParent(this);
    sbContent->SetBorderStyle(bsNone);
    sbContent->SetParentBackground(true);
    sbContent->SetAlign(alLeft);
    sbContent->SetWidth(489);

    pnlPreview->SetParent(this);
    pnlPreview->SetCaption(u"");
    pnlPreview->SetBevelOuter(bvNone);
    pnlPreview->SetAlign(alClient);

    Label1->SetParent(pnlContact);
    Label1->SetCaption(u"Kavo Zedivi ZuruRivaviriv");
    Label1->SetLayout(tlCenter);
    Label1->Margins()->SetMargins(8, 0, 20, 0);
    Label1->SetAlignWithMargins(true);
    Label1->SetAlign(alLeft);

    lLink->SetParent(pnlContact);
    lLink->SetLayout(tlCenter);
    lLink->Font()->SetName(u"Segoe UI");
    lLink->Font()->SetHeight(-12);
    lLink->Font()->SetColor(clBlue);
    lLink->Font()->SetStyle({fsUnderline});
    lLink->SetAlign(alLeft);

    lVersion->SetParent(pnlContact);
    lVersion->SetLayout(tlCenter);
    lVersion->Margins()->SetMargins(0, 0, 8, 0);
    lVersion->SetAlignWithMargins(true);
    lVersion->SetAlign(alRight);

    gbBefore->SetParent(pnlPreview);
    // English captions for now; Construct replaces them with translated ones after localisation.
    gbBefore->SetCaption(String(EnglishText(u"preview.before")));
    gbBefore->SetAlign(alTop);

    gbAfter->SetParent(pnlPreview);
    gbAfter->SetCaption(String(EnglishText(u"preview.after")));
    gbAfter->SetAlign(alClient);

    // Both views get the same setup; mBefore goes into gbBefore and mAfter into gbAfter.
    for (TKavoCodeView* view : {mBefore, mAfter}) {
        view->SetParent(view == mBefore ? gbBefore : gbAfter);
        view->Margins()->SetMargins(0, 5, 0, 0);
        view->SetAlignWithMargins(true);
        view->SetAlign(alClient);
        view->Font()->SetName(u"Consolas");
        view->Font()->SetHeight(-15);
    }
    // A placeholder sample; a page's LoadForm may replace it, as the Alignment page does.
    mBefore->Lines()->SetText(u"procedure Demo;\r\nbegin\r\nif Ready then\r\nStart;\r\nend;");
    mAfter->Lines()->SetText(u"coming soon...");
}

namespace {

// Forms are laid out for the English captions; a translated label (or a
// wider font) may be longer than the room left for it. Such a label pushes
// the control beside it on its row to the right instead of running under it,
// and with it every control that shares its left edge, so that a column of
// lists or edits stays one column.
void MakeRoomForLabels(TWinControl* AParent)
{
    // The gap is 8 px at 96 dpi and scales with the screen, so at 144 dpi it is 12 px.
    const int32_t gap = MulDiv(8, Screen().PixelsPerInch(), 96);
    auto isLabel = [](const TControl* AControl) { return dynamic_cast<const TCustomLabel*>(AControl) != nullptr; };
    // Where each pushed column's left edge goes.
    std::map<int32_t, int32_t> columns;
    for (int i = 0; i < AParent->ControlCount(); ++i) {
        auto* label = dynamic_cast<TCustomLabel*>(AParent->Controls(i));
        // Aligned labels and word-wrapped labels are left where they are and push nothing.
        if (!label || label->Align() != alNone || label->WordWrap())
            continue;
        const int32_t right = label->Left() + label->Width() + gap;
        for (int j = 0; j < AParent->ControlCount(); ++j) {
            TControl* beside = AParent->Controls(j);
            if (isLabel(beside) || beside->Align() != alNone)
                continue;
            // The test checks whether the two vertical spans overlap: a label spanning 10 to 25
            // and an edit with Top 20 share a row.
            const bool sameRow = beside->Top() < label->Top() + label->Height() && label->Top() < beside->Top() + beside->Height();
            // Only a control that starts right of the label but before its right edge plus gap is
            // pushed: a label with left 8 and width 100 at gap 8 gives right 116, so an edit at
            // 100 moves to 116.
            if (sameRow && beside->Left() > label->Left() && beside->Left() < right) {
                // Pushes are keyed by the original left edge, so every control in that column
                // moves together; max keeps the widest demand when several labels push the same
                // column.
                int32_t& left = columns.try_emplace(beside->Left(), beside->Left()).first->second;
                left = std::max(left, right);
            }
        }
    }
    // Moving happens only after all labels are measured, so one column gets one new left edge
    // instead of being shifted repeatedly.
    for (int i = 0; i < AParent->ControlCount(); ++i) {
        TControl* control = AParent->Controls(i);
        if (isLabel(control) || control->Align() != alNone)
            continue;
        if (const auto column = columns.find(control->Left()); column != columns.end())
            control->SetLeft(column->second);
    }
    // Each windowed child, such as a group box, is handled the same way against its own children.
    for (int i = 0; i < AParent->ControlCount(); ++i)
        if (auto* container = dynamic_cast<TWinControl*>(AParent->Controls(i)))
            MakeRoomForLabels(container);
}

} // namespace

void TFmtBaseFrame::Construct()
{
    // Construct runs only once per frame.
    if (FConstructed)
        return;
    FConstructed = true;

    // The base form, then the page's form, as the form resource of the
    // page's class would be read.
    BeginLoad();
    BuildBaseForm();
    LoadForm();
    EndLoad();

    SetWidth(200);
    SetHeight(150);
    // Localisation comes before MakeRoomForLabels so that label widths are measured on the
    // translated captions.
    LocalizeComponent(this);
    MakeRoomForLabels(sbContent);

    pnlPreview->OnResize = [this](TObject* Sender) { pnlPreviewResize(Sender); };
    // Called once directly so gbBefore starts at half the preview height before any resize event
    // arrives.
    pnlPreviewResize(pnlPreview);

    lLink->OnClick = [this](TObject* Sender) { lLinkClick(Sender); };
    lLink->SetCaption(ProductPageUrl());
    lLink->SetCursor(crHandPoint);
    lLink->Font()->SetStyle(lLink->Font()->Style() + TFontStyles{fsUnderline});

    // The caption is computed once for all frames and cached.
    lVersion->SetCaption(VersionCaption());

    // Now that localisation has run, the preview captions are replaced with their translations.
    gbBefore->SetCaption(Tr(u"preview.before"));
    gbAfter->SetCaption(Tr(u"preview.after"));

    // Hints are attached only after every control of the base and the page exists.
    complib::AttachMdHints(this);
}

TFmtBaseFrame::~TFmtBaseFrame()
{
    // The hint is hidden first, before any control it could belong to goes away.
    complib::HideMdHint();
    // The timer is stopped and its handler cleared so that a pending tick cannot call into the
    // frame being torn down.
    if (FPreviewTimer) {
        FPreviewTimer->SetEnabled(false);
        FPreviewTimer->SetOnTimer(nullptr);
    }
    // Controls are unwired before the saved-handler maps are released.
    UnwireControls();
    FOrigClick.reset();
    FOrigChange.reset();
    if (pnlPreview)
        pnlPreview->OnResize = nullptr;
    if (lLink)
        lLink->OnClick = nullptr;
    // The frame's interface is removed from the live-frame registry.
    IPtr<IFormatterOptionsFrame> frame;
    if (SupportsOptionsFrame(this, frame))
        UnregisterLiveFrame(frame);
}

// The wired controls are owned by the frame and go with it; until they do,
// none of them may call into the frame that is coming down.
void TFmtBaseFrame::UnwireControls()
{
    for (TControl* control : FWired) {
        // Only controls still contained in the frame are touched.
        if (!ContainsControl(control))
            continue;
        control->OnClick = nullptr;
        if (auto* combo = dynamic_cast<TCustomComboBox*>(control))
            combo->OnChange = nullptr;
        else if (auto* edit = dynamic_cast<TCustomEdit*>(control))
            edit->OnChange = nullptr;
    }
    // Clearing the list makes a second call do nothing.
    FWired.clear();
}

bool TFmtBaseFrame::ValidateContents(String& AError)
{
    // The base page has nothing to check, so it returns an empty error and success.
    AError.clear();
    return true;
}

// ------------------------------------------------------------------ preview

namespace {

constexpr const char16_t* CUnparsedLine = u"{ preview: sample could not be parsed }";

// Integer values above their upper bound are the reader's to refuse; the
// preview keeps the value the record had before the page's values came in.
void DropValuesAboveMaxima(TFormatterSettings& ASettings, const TFormatterSettings& APrevious)
{
    // Only integer fields are checked, and only against their upper bound. With a maximum of 200,
    // a page value of 500 and a previous value of 120, the field goes back to 120. If that set is
    // refused, the field gets the field's default.
    const auto& fields = formatter::SettingsFields();
    for (int i = 0; i < formatter::CSettingsFieldCount; ++i) {
        if (fields[i].Kind != formatter::fkInteger)
            continue;
        if (formatter::GetFieldOrdinal(ASettings, i) <= fields[i].Max)
            continue;
        if (!formatter::SetFieldOrdinal(ASettings, i, formatter::GetFieldOrdinal(APrevious, i), formatter::frEngine))
            formatter::SetFieldOrdinal(ASettings, i, fields[i].Default, formatter::frEngine);
    }
}

} // namespace

void TFmtBaseFrame::RefreshPreview()
{
    // Nothing happens until the preview is enabled and both views exist.
    if (!PreviewEnabled() || !mBefore || !mAfter)
        return;
    const String sample = mBefore->Lines()->Text();

    TFormatterSettings settings;
    // The result of the global lookup is ignored; if it finds nothing, the default-constructed
    // record stays as the base.
    formatter::TEditorConfigProvider::TryGetGlobalSettings(settings);
    // This snapshot is taken before the page's values are applied; DropValuesAboveMaxima restores
    // from it.
    const TFormatterSettings base = settings;
    ReadIntoSettings(settings);
    DropValuesAboveMaxima(settings, base);
    // A published live reflow value overrides the page's own value.
    settings.KeepUserLinebreaks = EffectiveReflowKeep(settings);
    // Formatting is forced on so the preview always shows formatted output, whatever the settings
    // say.
    settings.FormatEnabled = true;

    // A tab width of zero or less leaves the views' tab size unchanged.
    if (settings.TabWidth > 0) {
        mBefore->SetTabSize(settings.TabWidth);
        mAfter->SetTabSize(settings.TabWidth);
    }

    const formatter::TFormatResult result = formatter::TFormatterEngine::Format(sample, settings);
    // On failure the after view shows a marker line followed by whatever output the engine still
    // returned.
    if (result.Success)
        mAfter->SetText(result.Output);
    else
        mAfter->SetText(String(CUnparsedLine) + u"\r\n" + result.Output);
}

void TFmtBaseFrame::WirePreviewTriggers()
{
    // The existing timer doubles as the guard, so wiring happens at most once and only while the
    // preview is enabled.
    if (!PreviewEnabled() || FPreviewTimer)
        return;
    FPreviewTimer = new TTimer(this);
    FPreviewTimer->SetEnabled(false);
    // Each SchedulePreview restarts this interval, so the preview runs 250 ms after the last
    // change in a burst.
    FPreviewTimer->SetInterval(250);
    FPreviewTimer->SetOnTimer([this](TObject* Sender) { PreviewTimerTick(Sender); });
    // The maps hold each wired control's original handler, keyed by control, for PvClick and
    // PvChange to call.
    FOrigClick = std::make_unique<THandlers>();
    FOrigChange = std::make_unique<THandlers>();
    WireControlTree(this);
}

void TFmtBaseFrame::WireControlTree(TWinControl* AParent)
{
    for (int i = 0; i < AParent->ControlCount(); ++i) {
        TControl* control = AParent->Controls(i);
        // The control's current click handler is saved before it is replaced, so it still runs
        // through CallOriginal.
        auto wireClick = [&] {
            (*FOrigClick)[control] = control->OnClick;
            control->OnClick = [this](TObject* Sender) { PvClick(Sender); };
        };
        if (dynamic_cast<TCustomRadioGroup*>(control) || dynamic_cast<TCustomCheckBox*>(control) ||
            dynamic_cast<TRadioButton*>(control)) {
            wireClick();
            FWired.push_back(control);
        } else if (auto* combo = dynamic_cast<TCustomComboBox*>(control)) {
            (*FOrigChange)[control] = combo->OnChange;
            combo->OnChange = [this](TObject* Sender) { PvChange(Sender); };
            wireClick();
            FWired.push_back(control);
        } else if (auto* edit = dynamic_cast<TCustomEdit*>(control)) {
            (*FOrigChange)[control] = edit->OnChange;
            edit->OnChange = [this](TObject* Sender) { PvChange(Sender); };
            FWired.push_back(control);
        } else if (auto* container = dynamic_cast<TWinControl*>(control)) {
            WireControlTree(container);
        }
    }
}

namespace {

void CallOriginal(const std::unique_ptr<std::map<TObject*, TNotifyEvent>>& AHandlers, TObject* Sender)
{
    if (!AHandlers)
        return;
    // Lookup is by Sender, which is the control that fired the event.
    auto it = AHandlers->find(Sender);
    if (it == AHandlers->end() || !it->second)
        return;
    // A copy: the handler may change the control's wiring.
    TNotifyEvent handler = it->second;
    handler(Sender);
}

} // namespace

void TFmtBaseFrame::PvClick(TObject* Sender)
{
    // Events that arrive while the frame is being destroyed are ignored.
    if (IsDestroying())
        return;
    CallOriginal(FOrigClick, Sender);
    SchedulePreview();
}

void TFmtBaseFrame::PvChange(TObject* Sender)
{
    if (IsDestroying())
        return;
    CallOriginal(FOrigChange, Sender);
    SchedulePreview();
}

void TFmtBaseFrame::SchedulePreview()
{
    if (IsDestroying() || !FPreviewTimer)
        return;
    // Disabling and then re-enabling restarts the full interval.
    FPreviewTimer->SetEnabled(false);
    FPreviewTimer->SetEnabled(true);
}

void TFmtBaseFrame::PreviewTimerTick(TObject*)
{
    // The timer is stopped first, so each burst of changes produces one refresh.
    FPreviewTimer->SetEnabled(false);
    if (!IsDestroying())
        RefreshPreview();
}

// --------------------------------------------------------- the editor's look

namespace {

using host::win::TRegistry;

// Every registry read of the look is guarded: a failure means "not there".
template <class F>
auto Guarded(F AReadFn, decltype(AReadFn()) ADefault) -> decltype(AReadFn())
{
    // Any exception from the read yields the default; the return type is the lambda's.
    try {
        return AReadFn();
    } catch (...) {
        return ADefault;
    }
}

// A flag value: a string that reads "True" in any letter case, or a non-zero integer.
bool ReadFlag(TRegistry& AReg, const String& AName)
{
    return Guarded(
        [&] {
            switch (AReg.GetDataType(AName)) {
            case host::win::rdString:
            case host::win::rdExpandString:
                // The string must equal "True" ignoring case; any other text counts as false.
                return platform::SameText(AReg.ReadString(AName), u"True");
            case host::win::rdInteger:
                return AReg.ReadInteger(AName) != 0;
            default:
                return false;
            }
        },
        false);
}

// A colour string: a whole number (decimal, or hexadecimal after "$"), else
// a colour identifier (clNavy), else the default.
TColor ParseColor(const String& AText, TColor ADefault)
{
    const String text = platform::Trim(AText);
    // A number is tried before a colour name.
    if (auto number = platform::ParseInt(text))
        return *number;
    if (auto color = IdentToColor(text))
        return *color;
    return ADefault;
}

TColor ReadColorValue(TRegistry& AReg, const String& AName, TColor ADefault)
{
    return Guarded(
        [&] {
            switch (AReg.GetDataType(AName)) {
            case host::win::rdString:
            case host::win::rdExpandString:
                return ParseColor(AReg.ReadString(AName), ADefault);
            case host::win::rdInteger:
                // An integer value is taken as the colour unchanged.
                return TColor(AReg.ReadInteger(AName));
            default:
                return ADefault;
            }
        },
        ADefault);
}

// The colour of one highlight element: its colour value unless the element
// says it uses the default.
TColor ReadElementColor(const String& ABaseKey, const String& AElement, bool AForeground, TColor ADefault)
{
    TRegistry reg(host::win::KEY_READ);
    // A missing or unopenable element key yields the default colour.
    if (!Guarded([&] { return reg.OpenKeyReadOnly(ABaseKey + u"\\Editor\\Highlight\\" + AElement); }, false))
        return ADefault;
    const String colorName = AForeground ? u"Foreground Color New" : u"Background Color New";
    const String flagName = AForeground ? u"Default Foreground" : u"Default Background";
    TColor result = ADefault;
    // The stored colour is used only when it exists and the element's default flag is not set.
    if (Guarded([&] { return reg.ValueExists(colorName); }, false) && !ReadFlag(reg, flagName))
        result = ReadColorValue(reg, colorName, ADefault);
    reg.CloseKey();
    return result;
}

String ReadEditorFont(const String& ABaseKey, const String& ADefault)
{
    TRegistry reg(host::win::KEY_READ);
    if (!Guarded([&] { return reg.OpenKeyReadOnly(ABaseKey + u"\\Editor\\Options"); }, false))
        return ADefault;
    String font = ADefault;
    if (Guarded([&] { return reg.ValueExists(u"Editor Font"); }, false)) {
        const String value = Guarded([&] { return reg.ReadString(u"Editor Font"); }, String());
        // A font without a name would draw in whatever the system picks.
        if (!platform::Trim(value).empty())
            font = value;
    }
    reg.CloseKey();
    return font;
}

// A + (B - A) * p / 100 per channel, truncated toward zero.
TColor Blend(TColor A, TColor B, int APercent)
{
    // ColorToRGB turns system colours into plain RGB before the channel arithmetic.
    const TColor a = ColorToRGB(A);
    const TColor b = ColorToRGB(B);
    // Channels 10 and 255 at 55 give 10 + 245 * 55 / 100 = 10 + 134 = 144.
    auto channel = [&](uint8_t x, uint8_t y) { return uint8_t(int(x) + (int(y) - int(x)) * APercent / 100); };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

// Lighter on a dark colour, darker on a light one.
TColor Contrast(TColor C, int APercent)
{
    const TColor c = ColorToRGB(C);
    // The luminance uses weights 299, 587 and 114 per thousand: white gives 255, so it is
    // darkened; black gives 0, so it is lightened.
    const int luminance = (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000;
    return luminance < 128 ? Blend(c, clWhite, APercent) : Blend(c, clBlack, APercent);
}

} // namespace

void TFmtBaseFrame::ApplyEditorPreviewLook()
{
    // System colours are the fallback, replaced by the style's colours only while IDE theming is
    // on.
    TColor window = clWindow, windowText = clWindowText, highlight = clHighlight, highlightText = clHighlightText;
    IPtr<IOTAIDEThemingServices> theming;
    if (Supports(BorlandIDEServices(), theming) && theming->GetIDEThemingEnabled()) {
        if (TCustomStyleServices* style = theming->GetStyleServices()) {
            window = style->GetSystemColor(clWindow);
            windowText = style->GetSystemColor(clWindowText);
            highlight = style->GetSystemColor(clHighlight);
            highlightText = style->GetSystemColor(clHighlightText);
        }
    }

    // The plain-text colours start from the window colours and are then overridden from the
    // registry when IDE services are available.
    TColor back = window, fore = windowText;
    String fontName = u"Consolas";
    IPtr<IOTAServices> services;
    const bool hasServices = Supports(BorlandIDEServices(), services);
    String baseKey;
    if (hasServices) {
        baseKey = services->GetBaseRegistryKey();
        back = ReadElementColor(baseKey, u"Plain text", false, back);
        fore = ReadElementColor(baseKey, u"Plain text", true, fore);
        fontName = ReadEditorFont(baseKey, fontName);
    }

    if (sbContent) {
        // Client styling is removed and the parent background is turned off so that the window
        // colour actually shows in the content column.
        sbContent->SetParentBackground(false);
        sbContent->SetStyleElements(sbContent->StyleElements() - TStyleElements{seClient});
        sbContent->SetColor(window);
    }

    // Reserved word, String, Comment, Number, Preprocessor, Symbol, Identifier.
    TColor keyword = fore, string = fore, comment = fore, number = fore, directive = fore, symbol = fore,
           identifier = fore, gutter = back, lineNumber = fore;
    if (hasServices) {
        keyword = ReadElementColor(baseKey, u"Reserved word", true, keyword);
        string = ReadElementColor(baseKey, u"String", true, string);
        comment = ReadElementColor(baseKey, u"Comment", true, comment);
        number = ReadElementColor(baseKey, u"Number", true, number);
        directive = ReadElementColor(baseKey, u"Preprocessor", true, directive);
        symbol = ReadElementColor(baseKey, u"Symbol", true, symbol);
        identifier = ReadElementColor(baseKey, u"Identifier", true, identifier);
        gutter = ReadElementColor(baseKey, u"Line Number", false, gutter);
        lineNumber = ReadElementColor(baseKey, u"Line Number", true, lineNumber);
    }
    // When both line-number colours are still equal to the plain-text ones, they are derived
    // instead. On a white back, the gutter becomes 255 - 30 = 225 per channel, and the numbers are
    // 55% of the way from back to fore.
    if (gutter == back && lineNumber == fore) {
        // The IDE keeps no line-number colours of its own.
        gutter = Contrast(back, 12);
        lineNumber = Blend(back, fore, 55);
    }

    for (TKavoCodeView* view : {mBefore, mAfter}) {
        if (!view)
            continue;
        view->SetStyleElements({seBorder});
        view->SetColor(back);
        view->Font()->SetName(fontName);
        // The code font follows the frame's font height, so it scales with it.
        view->Font()->SetHeight(Font()->Height());
        view->Font()->SetColor(fore);
        view->SetLanguage(complib::cvlDelphi);
        view->SetShowLineNumbers(true);
        complib::TKavoCodeColors* colors = view->Colors();
        // The identifier colour is used for plain text; identifier starts as fore when no registry
        // value is read.
        colors->SetPlainText(identifier);
        colors->SetKeyword(keyword);
        colors->SetStringLiteral(string);
        colors->SetComment(comment);
        colors->SetNumber(number);
        colors->SetDirective(directive);
        colors->SetSymbol(symbol);
        colors->SetGutter(gutter);
        colors->SetLineNumber(lineNumber);
        colors->SetSelection(highlight);
        colors->SetSelectionText(highlightText);
    }

    if (lLink && pnlContact) {
        // The link takes the strip's font, and the underline is added back on top of it.
        lLink->SetFont(pnlContact->Font());
        lLink->Font()->SetStyle(lLink->Font()->Style() + TFontStyles{fsUnderline});
    }
}

// ---------------------------------------------------------- class-level helpers

bool TFmtBaseFrame::EffectiveReflowKeep(const TFormatterSettings& ASettings)
{
    // While a live value is published it wins; otherwise the settings' own value is used.
    return GReflowKeepValid ? GReflowKeepLive : ASettings.KeepUserLinebreaks;
}

void TFmtBaseFrame::PublishLiveReflowKeep(bool AKeep)
{
    GReflowKeepLive = AKeep;
    GReflowKeepValid = true;
}

// After withdrawal, EffectiveReflowKeep falls back to each settings record.
void TFmtBaseFrame::WithdrawLiveReflowKeep() { GReflowKeepValid = false; }

// Index 0 means as-is, 1 means no and 2 means yes; any other enum value maps to 0.
int TFmtBaseFrame::LfToIndex(TLfCase AValue)
{
    switch (AValue) {
    case formatter::lfNo:
        return 1;
    case formatter::lfYes:
        return 2;
    default:
        return 0;
    }
}

TLfCase TFmtBaseFrame::IndexToLf(int AIndex)
{
    // Any index outside 1 and 2, including -1 for no selection, maps to lfAsIs.
    switch (AIndex) {
    case 1:
        return formatter::lfNo;
    case 2:
        return formatter::lfYes;
    default:
        return formatter::lfAsIs;
    }
}

void TFmtBaseFrame::FitToAlignedChildren(TWinControl* AContainer)
{
    if (!AContainer)
        return;
    // AdjustClientRect shrinks the rectangle to the inner area, excluding for example a group
    // box's caption and border.
    TRect rect = AContainer->ClientRect();
    AContainer->AdjustClientRect(rect);
    int64_t bottom = rect.Top;
    for (int i = 0; i < AContainer->ControlCount(); ++i) {
        TControl* child = AContainer->Controls(i);
        // Only visible children aligned to the top count toward the needed height.
        if (!child->Visible() || child->Align() != alTop)
            continue;
        int64_t edge = int64_t(child->Top()) + child->Height();
        if (child->AlignWithMargins())
            edge += child->Margins()->Bottom();
        bottom = std::max(bottom, edge);
    }
    // The height changes by the gap between the lowest child edge and the inner bottom: Height
    // 100, rect.Bottom 90 and lowest edge 130 give 140. The result is clamped to 0 through
    // INT32_MAX.
    const int64_t height = int64_t(AContainer->Height()) + (bottom - rect.Bottom);
    AContainer->SetHeight(int32_t(std::clamp<int64_t>(height, 0, INT32_MAX)));
}

TFmtBaseFrame::String TFmtBaseFrame::ProductPageUrl()
{
    // German gets its own page; every other language gets the English one.
    if (GetLanguage() == CLanguageGerman)
        return u"https://www.kavo-formatter.example/de/";
    return u"https://www.kavo-formatter.example/en/";
}

const TFmtBaseFrame::String& TFmtBaseFrame::VersionCaption()
{
    // The caption is computed once and cached until ResetClassState. An empty version gives an
    // empty caption, while version 1.2 gives "v1.2".
    if (!GVersionCaptionSet) {
        const String version = GetBplVersion();
        GVersionCaption = version.empty() ? String() : u"v" + version;
        GVersionCaptionSet = true;
    }
    return GVersionCaption;
}

void TFmtBaseFrame::ResetClassState()
{
    // All four class-level values are cleared, so the next VersionCaption call recomputes and no
    // live reflow value is in force.
    GReflowKeepLive = false;
    GReflowKeepValid = false;
    GVersionCaption.clear();
    GVersionCaptionSet = false;
}

// ------------------------------------------------------------ event handlers

void TFmtBaseFrame::lLinkClick(TObject*)
{
    // In this program ShellExecute only records the call; nothing is opened.
    host::win::ShellExecute(0, u"open", ProductPageUrl(), u"", u"", host::win::SW_SHOWNORMAL);
}

void TFmtBaseFrame::pnlPreviewResize(TObject*)
{
    if (IsDestroying() || !pnlPreview || !gbBefore)
        return;
    // gbBefore takes the upper half of the preview panel and the alClient gbAfter takes the rest;
    // a zero height leaves gbBefore unchanged.
    const int32_t height = pnlPreview->ClientHeight();
    if (height > 0)
        gbBefore->SetHeight(height / 2);
}

} // namespace kavo::ide
