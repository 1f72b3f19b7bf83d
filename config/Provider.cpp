/*
 * Builds the settings for a source file in two layers: the process-wide base settings, or the
 * defaults while none are set, and then the file's resolved .editorconfig values on top. The base
 * layer lives in two static fields shared by every provider instance.
 */
#include "config/Provider.h"

namespace kavo::formatter {

TFormatterSettings TEditorConfigProvider::FGlobal{};
bool TEditorConfigProvider::FHasGlobal = false;

TFormatterSettings TEditorConfigProvider::GetSettings(std::u16string_view AForFile)
{
    return SettingsFor(AForFile.empty() ? TEcProperties{} : TEditorConfig::ResolveForFile(AForFile));
}

TFormatterSettings TEditorConfigProvider::SettingsFor(const TEcProperties& AProps)
{
    TFormatterSettings result;
    TryGetGlobalSettings(result);
    TEditorConfig::ApplyToSettings(result, AProps);
    return result;
}

void TEditorConfigProvider::SetGlobalSettings(const TFormatterSettings& ASettings)
{
    FGlobal = ASettings;
    FHasGlobal = true;
}

// Only the flag is cleared; FGlobal keeps its old value but is ignored until SetGlobalSettings
// sets the flag again.
void TEditorConfigProvider::ClearGlobalSettings() { FHasGlobal = false; }

bool TEditorConfigProvider::TryGetGlobalSettings(TFormatterSettings& ASettings)
{
    ASettings = FHasGlobal ? FGlobal : TFormatterSettings::Default();
    return FHasGlobal;
}

} // namespace kavo::formatter
