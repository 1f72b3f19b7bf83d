#include "config/Provider.h"

#include "config/EditorConfig.h"

namespace kavo::formatter {

TFormatterSettings TEditorConfigProvider::FGlobal{};
bool TEditorConfigProvider::FHasGlobal = false;

TFormatterSettings TEditorConfigProvider::GetSettings(std::u16string_view AForFile)
{
    TFormatterSettings result;
    TryGetGlobalSettings(result);
    if (!AForFile.empty()) TEditorConfig::ApplyToSettings(result, TEditorConfig::ResolveForFile(AForFile));
    return result;
}

void TEditorConfigProvider::SetGlobalSettings(const TFormatterSettings& ASettings)
{
    FGlobal = ASettings;
    FHasGlobal = true;
}

void TEditorConfigProvider::ClearGlobalSettings() { FHasGlobal = false; }

bool TEditorConfigProvider::TryGetGlobalSettings(TFormatterSettings& ASettings)
{
    ASettings = FHasGlobal ? FGlobal : TFormatterSettings::Default();
    return FHasGlobal;
}

} // namespace kavo::formatter
