#pragma once
// The one case runner of the engine tests: settings changed per case, a
// source that must lex cleanly, one pass (or the engine) applied, and every
// difference reported with the case's name, or its number, and its input.

#include "engine/ConfigTypes.h"
#include "engine/Lexer.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter::testing {

// Changes a case makes to the settings; empty: none.
using TSetup = std::function<void(TFormatterSettings&)>;

inline TFormatterSettings SettingsFor(const TSetup& ASetup, TFormatterSettings ABase = TFormatterSettings::Default())
{
    if (ASetup) ASetup(ABase);
    return ABase;
}

// The tokens of a test source, which must lex without errors.
inline std::vector<TToken> LexClean(std::u16string_view ASource)
{
    TLexResult lex = TDelphiLexer::Tokenize(ASource);
    EXPECT_FALSE(lex.HasErrors()) << platform::ToUtf8(ASource);
    return std::move(lex.Tokens);
}

// A source through one token pass (TDelphiCaser, TDelphiLineBreaker,
// TDelphiSpacer), as text.
template <typename TPass>
std::u16string ThroughPass(std::u16string_view ASource, const TFormatterSettings& ASettings)
{
    return TokensToText(TPass::Apply(LexClean(ASource), ASettings));
}

// One case: settings changes, input, expected output, an optional name.
struct TTextCase {
    TSetup Setup;
    std::u16string In;
    std::u16string Out;
    const char* Name = nullptr;
};

using TTextFormat = std::function<std::u16string(std::u16string_view, const TFormatterSettings&)>;

// Runs each case's input through AFormat with ABase changed by the case, and
// compares with its expected output.
inline void RunTextCases(const std::vector<TTextCase>& ACases, const TTextFormat& AFormat,
                         const TFormatterSettings& ABase = TFormatterSettings::Default())
{
    for (size_t i = 0; i < ACases.size(); ++i) {
        const TTextCase& c = ACases[i];
        const std::string label = c.Name ? std::string(c.Name) : "case " + std::to_string(i);
        EXPECT_EQ(platform::ToUtf8(AFormat(c.In, SettingsFor(c.Setup, ABase))), platform::ToUtf8(c.Out))
            << label << ": " << platform::ToUtf8(c.In);
    }
}

} // namespace kavo::formatter::testing
