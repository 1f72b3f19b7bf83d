/*
 * Builds the Profiles and Status frame in code and handles its four buttons. LoadForm places each
 * button with a word-wrapped info label to its right, and the captions come from the English text
 * file, keyed by the frame's class name. Import parses a profile, maps it onto the defaults, sets
 * it as the global settings, stores it, and reloads every open frame. Both exports take
 * CurrentDialogSettings and run through GuardedExport, so a failure shows up as a message rather
 * than an exception.
 */
#include "ide/ProfileStatusFrame.h"

#include "config/EditorConfig.h"
#include "config/Provider.h"
#include "config/TogetherExport.h"
#include "config/TogetherImport.h"
#include "config/TogetherMap.h"
#include "ide/Dialogs.h"
#include "ide/Loc.h"
#include "ide/UiTexts.h"
#include "ide/Options.h"
#include "ide/SettingsStore.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "host/vcl/Dialogs.h"

#include <memory>

namespace kavo::ide {

using namespace host::vcl;
using formatter::TEditorConfigProvider;
using formatter::TFormatterSettings;

namespace {

using TDialogPtr = std::unique_ptr<TOpenDialog, TFreeDeleter>;

String ConfigFilter()
{
    return Tr(u"profile.dlg.configFilter");
}

// A save dialog that asks before overwriting and refuses a missing folder.
TDialogPtr NewSaveDialog(const String& AFilter)
{
    TDialogPtr dialog(new TSaveDialog(nullptr));
    dialog->Filter = AFilter;
    // The two flags are added to the options the dialog already has instead of replacing them.
    dialog->Options = dialog->Options + TOpenOptions{ofOverwritePrompt, ofPathMustExist};
    return dialog;
}

// Runs one export; a failure of any kind is reported with its message.
template <class F>
void GuardedExport(F AExport)
{
    String reason;
    try {
        AExport();
        // Returning inside the try means the failure message is shown only after one of the two
        // catches. Exceptions of any other type are passed on to the caller.
        return;
    } catch (const platform::Exception& e) {
        reason = e.Message();
    } catch (const std::exception& e) {
        reason = platform::FromUtf8(e.what());
    }
    ThemedInfo(Tr(u"profile.export.failed") + reason);
}

// The caption of the frame's control from the English text file.
String CaptionOf(const TFmtBaseFrame* AFrame, const char16_t* AName)
{
    // For example, the name btnReset gives the key TFmtProfileStatusFrame.btnReset.
    return String(EnglishText(AFrame->ClassName() + u"." + AName));
}

TButton* NewButton(TFmtBaseFrame* AFrame, const char16_t* AName, int32_t ATop, int ATabOrder, TNotifyEvent AOnClick)
{
    auto* button = new TButton(AFrame);
    button->SetName(AName);
    button->SetParent(AFrame->sbContent);
    button->SetBounds(16, ATop, 230, 41);
    button->SetTabOrder(ATabOrder);
    button->SetCaption(CaptionOf(AFrame, AName));
    button->OnClick = std::move(AOnClick);
    return button;
}

TLabel* NewInfoLabel(TFmtBaseFrame* AFrame, const char16_t* AName, int32_t ATop)
{
    auto* label = new TLabel(AFrame);
    label->SetName(AName);
    label->SetParent(AFrame->sbContent);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    // Labels start at x 258, which is 12 pixels past the button's right edge (16 + 230 = 246).
    // They are 5 pixels taller than a button so they can wrap onto several lines.
    label->SetBounds(258, ATop, 214, 46);
    label->SetCaption(CaptionOf(AFrame, AName));
    return label;
}

} // namespace

void TFmtProfileStatusFrame::LoadForm()
{
    SetBounds(0, 0, 715, 551);
    // Rows are 52 pixels apart (16, 68, 120, 172), and each label sits 2 pixels below its button's
    // top. Only the buttons get tab orders, 0 to 3 in row order.
    btnReset = NewButton(this, u"btnReset", 16, 0, [this](TObject* Sender) { btnResetClick(Sender); });
    lblResetInfo = NewInfoLabel(this, u"lblResetInfo", 18);
    btnLoadConfig = NewButton(this, u"btnLoadConfig", 68, 1, [this](TObject* Sender) { btnLoadConfigClick(Sender); });
    lblLoadInfo = NewInfoLabel(this, u"lblLoadInfo", 70);
    btnExport = NewButton(this, u"btnExport", 120, 2, [this](TObject* Sender) { btnExportClick(Sender); });
    lblExportInfo = NewInfoLabel(this, u"lblExportInfo", 122);
    btnExportEc = NewButton(this, u"btnExportEc", 172, 3, [this](TObject* Sender) { btnExportEcClick(Sender); });
    lblExportEcInfo = NewInfoLabel(this, u"lblExportEcInfo", 174);
}

void TFmtProfileStatusFrame::LoadFromSettings(const TFormatterSettings&) {}

void TFmtProfileStatusFrame::ReadIntoSettings(TFormatterSettings&) {}

bool TFmtProfileStatusFrame::ValidateContents(String& AError)
{
    // The page has nothing to check, so it always passes with an empty error.
    AError.clear();
    return true;
}

void TFmtProfileStatusFrame::ResetToDefaults() {}

void TFmtProfileStatusFrame::btnResetClick(TObject*) { RequestResetToDefaults(); }

void TFmtProfileStatusFrame::btnLoadConfigClick(TObject*)
{
    TDialogPtr dialog(new TOpenDialog(nullptr));
    dialog->Filter = ConfigFilter();
    dialog->Options = dialog->Options + TOpenOptions{ofFileMustExist};
    if (!dialog->Execute())
        return;

    const auto options = formatter::TTogetherConfigReader::ParseFile(dialog->FileName);
    // If the file yields no options, the import ends with a notice and the current settings are
    // left as they are.
    if (options.empty()) {
        ThemedInfo(Tr(u"profile.import.noOptionsFound"));
        return;
    }
    // Both lists are collected before the options are applied, and they are used only for the
    // counts in the final message.
    const auto errors = formatter::TTogetherMap::CollectErrors(options);
    const auto unmapped = formatter::TTogetherMap::CollectUnmapped(options);
    // From the defaults: whatever the file does not set returns to its default.
    TFormatterSettings settings = TFormatterSettings::Default();
    formatter::TTogetherMap::ApplyToSettings(settings, options);
    // Set before the reload, because the open frames reload from the global settings. Save keeps
    // the settings for the next start.
    TEditorConfigProvider::SetGlobalSettings(settings);
    TFormatterIDESettingsStore::Save(settings);
    ReloadAllFramesFromGlobal();

    String message = Tr(u"profile.import.appliedBase");
    // A count line is added only when its count is non-zero. For example, 2 unmapped and 0 invalid
    // options add one line.
    if (!unmapped.empty())
        message += u"\r\n" + TrFmt(u"profile.import.skippedUnmapped",
                                   {int64_t(unmapped.size())});
    if (!errors.empty())
        message += u"\r\n" +
                   TrFmt(u"profile.import.ignoredInvalid", {int64_t(errors.size())});
    ThemedInfo(message);
}

void TFmtProfileStatusFrame::btnExportClick(TObject*)
{
    TDialogPtr dialog = NewSaveDialog(ConfigFilter());
    dialog->DefaultExt = u"config";
    if (!dialog->Execute())
        return;
    // Read only after a file has been chosen, so a cancelled dialog exports nothing.
    const TFormatterSettings settings = CurrentDialogSettings();
    const String fileName = dialog->FileName;
    // The lambda captures by reference, which is fine because GuardedExport calls it before
    // returning.
    GuardedExport([&] {
        formatter::TTogetherExport::ExportToFile(settings, fileName);
        // Inside the guarded call, so success is reported only when ExportToFile returns without
        // throwing.
        ThemedInfo(Tr(u"profile.export.success") + u"\r\n" + fileName);
    });
}

void TFmtProfileStatusFrame::btnExportEcClick(TObject*)
{
    TDialogPtr dialog =
        NewSaveDialog(Tr(u"profile.dlg.editorconfigFilter"));
    // Only a file name is preset, so the dialog proposes .editorconfig. No DefaultExt is set here.
    dialog->FileName = u".editorconfig";
    if (!dialog->Execute())
        return;
    const TFormatterSettings settings = CurrentDialogSettings();
    const String fileName = dialog->FileName;
    GuardedExport([&] {
        const String text = formatter::TEditorConfig::EmitFromSettings(settings);
        platform::WriteAllBytesAtomic(fileName, platform::EncodeUtf8(text));
        ThemedInfo(Tr(u"profile.exportEc.success") + u"\r\n" + fileName);
    });
}

} // namespace kavo::ide
