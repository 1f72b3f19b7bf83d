#pragma once
// Table-test harness for the re-indentation pass: source lines in, setting
// overrides, expected lines out, through the lexer and Reindent; the
// expected lines re-indented once more must stay as they are.

#include "CaseRunner.h"
#include "engine/ConfigTypes.h"
#include "engine/Lexer.h"
#include "engine/Rewriter.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kavo::formatter::testing {

struct TReindentCase {
    const char* Name;
    TSetup Setup; // may be empty: the defaults
    std::vector<std::string> Input;
    std::vector<std::string> Expected;
    // Set only beside a comment naming the re-indentation fault that keeps
    // Expected from being a fixed point; removed with the fault.
    bool NotAFixedPoint = false;
};

inline std::u16string JoinLines(const std::vector<std::string>& lines, std::string_view brk = "\n")
{
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) s += brk;
        s += lines[i];
    }
    return platform::FromUtf8(s);
}

struct TReindentOutput {
    std::u16string Text;
    bool Balanced = false;
    bool UnbalancedBrackets = false;
    std::vector<TOffsetAnchor> Anchors;
};

inline TReindentOutput ReindentText(std::u16string_view source, const TSetup& setup = {})
{
    TReindentOutput r;
    r.Text = TDelphiRewriter::Reindent(LexClean(source), SettingsFor(setup), r.Balanced, r.UnbalancedBrackets,
                                       r.Anchors);
    return r;
}

// The output's lines (the text split at LF, a final LF giving no empty line).
inline std::vector<std::string> OutputLines(std::u16string_view text)
{
    std::vector<std::string> lines;
    std::string s = platform::ToUtf8(text);
    size_t start = 0;
    while (start < s.size()) {
        size_t e = s.find('\n', start);
        if (e == std::string::npos) e = s.size();
        lines.push_back(s.substr(start, e - start));
        start = e + 1;
    }
    return lines;
}

inline std::string Show(const std::vector<std::string>& lines)
{
    std::string r;
    for (const auto& l : lines) r += "|" + l + "\n";
    return r;
}

inline void RunCases(const std::vector<TReindentCase>& cases)
{
    for (const auto& c : cases) {
        TReindentOutput out = ReindentText(JoinLines(c.Input), c.Setup);
        std::vector<std::string> got = OutputLines(out.Text);
        EXPECT_EQ(Show(got), Show(c.Expected)) << "case: " << c.Name;
        // The output text is the expected lines with their breaks as written.
        if (c.NotAFixedPoint || got != c.Expected) continue;
        ExpectFixedPoint(std::string("case: ") + c.Name, out.Text, ReindentText(out.Text, c.Setup).Text);
    }
}

} // namespace kavo::formatter::testing
