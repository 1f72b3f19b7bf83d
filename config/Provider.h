#pragma once
// Which settings apply to a source file: the built-in defaults, or the
// process-wide base settings with the file's .editorconfig cascade on top.

#include "engine/ConfigTypes.h"

#include <string_view>

namespace kavo::formatter {

// Answers with the settings for one source file. Held through a
// std::shared_ptr by whoever needs one.
class IFormatterConfigProvider {
public:
    static constexpr std::u16string_view IID = u"{8A4B2C10-9D3E-4F57-A1B2-C3D4E5F60718}";

    virtual ~IFormatterConfigProvider() = default;
    virtual TFormatterSettings GetSettings(std::u16string_view AForFile) = 0;
};

// Always the built-in defaults. Defined here so the engine can fall back on
// it without depending on the .editorconfig readers.
class TDefaultConfigProvider : public IFormatterConfigProvider {
public:
    TFormatterSettings GetSettings(std::u16string_view) override { return TFormatterSettings::Default(); }
};

// The base settings (or the defaults while none are set) with the
// .editorconfig values that apply to the file on top. Reading errors of the
// .editorconfig files pass through GetSettings; invalid values are skipped.
class TEditorConfigProvider : public IFormatterConfigProvider {
public:
    // An empty file name gives the base settings (or defaults) unchanged.
    TFormatterSettings GetSettings(std::u16string_view AForFile) override;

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
