#pragma once
// The one case runner of the engine tests: settings changed per case, a
// source that must lex cleanly, one pass (or the engine) applied, and every
// difference reported with the case's name, or its number, and its input.
// Each expected output is formatted again with the case's settings and must
// come back unchanged: an expectation that the formatter itself would change
// on the next run pins a result that no user keeps.

#include "engine/ConfigTypes.h"
#include "engine/Lexer.h"
#include "platform/Text.h"
#include "testing/EngineProperties.h"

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
    // Set only beside a comment naming the engine fault that keeps the
    // expected output from being a fixed point; removed with the fault.
    bool NotAFixedPoint = false;
};

// A case's expected output formatted once more (AAgain) must be itself.
inline void ExpectFixedPoint(const std::string& ALabel, std::u16string_view AExpected, std::u16string_view AAgain)
{
    EXPECT_TRUE(AAgain == AExpected) << ALabel << ": formatting the expected output again changes it\n"
                                     << "  expected: \"" << properties::Escaped(AExpected) << "\"\n"
                                     << "  again:    \"" << properties::Escaped(AAgain) << "\"";
}

using TTextFormat = std::function<std::u16string(std::u16string_view, const TFormatterSettings&)>;

// Runs each case's input through AFormat with ABase changed by the case, and
// compares with its expected output; then the expected output through
// AFormat once more.
inline void RunTextCases(const std::vector<TTextCase>& ACases, const TTextFormat& AFormat,
                         const TFormatterSettings& ABase = TFormatterSettings::Default())
{
    for (size_t i = 0; i < ACases.size(); ++i) {
        const TTextCase& c = ACases[i];
        const std::string label = c.Name ? std::string(c.Name) : "case " + std::to_string(i);
        const TFormatterSettings settings = SettingsFor(c.Setup, ABase);
        EXPECT_EQ(platform::ToUtf8(AFormat(c.In, settings)), platform::ToUtf8(c.Out))
            << label << ": " << platform::ToUtf8(c.In);
        if (!c.NotAFixedPoint) ExpectFixedPoint(label, c.Out, AFormat(c.Out, settings));
    }
}

} // namespace kavo::formatter::testing
