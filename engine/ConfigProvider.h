#pragma once
// Where the engine gets the settings for a source file from. The interface
// lives with the engine, which calls it; the configuration layer implements
// it on top of the .editorconfig readers.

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

// Always the built-in defaults, whatever the file.
class TDefaultConfigProvider : public IFormatterConfigProvider {
public:
    TFormatterSettings GetSettings(std::u16string_view) override { return TFormatterSettings::Default(); }
};

} // namespace kavo::formatter
