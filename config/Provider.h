#pragma once
// Which settings apply to a source file: the process-wide base settings with
// the file's .editorconfig cascade on top. The interface and the provider of
// the built-in defaults belong to the engine (engine/ConfigProvider.h).

#include "config/EditorConfig.h"
#include "engine/ConfigProvider.h"
#include "engine/ConfigTypes.h"

#include <string_view>

namespace kavo::formatter {

// The base settings (or the defaults while none are set) with the
// .editorconfig values that apply to the file on top. Reading errors of the
// .editorconfig files pass through GetSettings; invalid values are skipped.
class TEditorConfigProvider : public IFormatterConfigProvider {
public:
    // An empty file name gives the base settings (or defaults) unchanged.
    TFormatterSettings GetSettings(std::u16string_view AForFile) override;

    // The base settings (or defaults) with already resolved .editorconfig
    // values on top, for a caller that resolved them itself.
    static TFormatterSettings SettingsFor(const TEcProperties& AProps);

    // The process-wide base settings; used from one thread only.
    static void SetGlobalSettings(const TFormatterSettings& ASettings);
    static void ClearGlobalSettings();
    // Writes the base settings, or the defaults when none are set; returns
    // whether base settings are set.
    static bool TryGetGlobalSettings(TFormatterSettings& ASettings);

private:
    static TFormatterSettings FGlobal;
    static bool FHasGlobal;
};

} // namespace kavo::formatter
