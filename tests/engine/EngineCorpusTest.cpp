// The whole engine on every Free Pascal source: no crash, no loss, anchors
// that follow every token, and a fixed point with the default settings and
// with user line breaks off. Each settings variant is a test of its own so
// that they run in parallel.

#include "tests/engine/EngineProperties.h"
#include "tests/engine/EngineSettingsVariants.h"
#include "tests/engine/LexerCorpus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace kavo::formatter;
using namespace kavo::formatter::properties;

namespace {

struct TCounts {
    size_t Files = 0, LexErrors = 0, Changed = 0, Unbalanced = 0, Failed = 0;
    double Megabytes = 0;
};

constexpr size_t CMaxReported = 10;

// Visits every corpus file (every AStride-th one), one at a time; the visitor
// returns the first problem in that file or an empty text. False when the
// corpus is absent.
bool ForEachFile(TCounts& n, size_t AStride, const std::function<std::string(const corpus::TCorpusFile&)>& AVisit)
{
    const std::vector<std::string> paths = corpus::ListPascalCorpus();
    for (size_t i = 0; i < paths.size(); i += AStride) {
        std::optional<corpus::TCorpusFile> f = corpus::ReadCorpusFile(paths[i]);
        if (!f) continue;
        ++n.Files;
        n.Megabytes += double(f->Utf8Bytes) / 1e6;
        const std::string problem = AVisit(*f);
        if (problem.empty()) continue;
        if (++n.Failed <= CMaxReported) ADD_FAILURE() << f->Path << ": " << problem;
    }
    return !paths.empty();
}

void Print(const char* AName, const TCounts& n, const std::string& AExtra = {})
{
    std::printf("[ corpus   ] engine, %s: %zu files (%.1f MB), %zu with lexical errors, %zu changed, %zu not "
                "balanced%s; %zu failed\n",
                AName, n.Files, n.Megabytes, n.LexErrors, n.Changed, n.Unbalanced, AExtra.c_str(), n.Failed);
}

void RunFormat(const char* AName, const TFormatterSettings& s, bool AIdempotent, size_t AStride = 1)
{
    TCounts n;
    const bool present = ForEachFile(n, AStride, [&](const corpus::TCorpusFile& f) {
        const TFormatResult r = TFormatterEngine::Format(f.Text, s);
        n.LexErrors += r.Success ? 0 : 1;
        n.Changed += r.Changed ? 1 : 0;
        n.Unbalanced += r.Success && !r.Balanced ? 1 : 0;
        std::string problem = CheckFormat(f.Text, s, r);
        if (problem.empty() && AIdempotent) problem = CheckIdempotent(r, s);
        return problem;
    });
    if (!present) GTEST_SKIP() << "no Free Pascal sources under " << corpus::CPascalCorpusRoot;
    Print(AName, n);
    EXPECT_GT(n.Files, 0u);
    EXPECT_EQ(n.Failed, 0u);
}

TEST(EngineCorpus, DefaultsKeepEverythingAndAreAFixedPoint)
{
    RunFormat("defaults", TFormatterSettings::Default(), true);
}

TEST(EngineCorpus, WithoutUserLineBreaksKeepEverythingAndAreAFixedPoint)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = false;
    RunFormat("user line breaks off", s, true);
}

TEST(EngineCorpus, AllAlignmentSwitchesKeepEverything)
{
    RunFormat("every alignment switch, user line breaks off", AllAlignmentSwitches(false), false);
}

// Every field at its lowest and at its highest value, on a share of the
// corpus (the highest blank-line counts make texts many times longer).
TEST(EngineCorpus, ExtremeSettingsKeepEverything)
{
    RunFormat("every field at its lowest", ExtremeSettings(false), false, 3);
    RunFormat("every field at its highest", ExtremeSettings(true), false, 9);
}

// Windows of one and of several lines in every file: the splice, the
// anchors and the window's tokens.
TEST(EngineCorpus, FragmentsKeepEverything)
{
    const TFormatterSettings s = TFormatterSettings::Default();
    TCounts n;
    size_t windows = 0;
    const bool present = ForEachFile(n, 1, [&](const corpus::TCorpusFile& f) {
        const int32_t len = int32_t(f.Text.size());
        // A caret in the middle and a selection over about a twentieth of
        // the text from a third of the way in.
        const std::pair<int32_t, int32_t> selections[] = {{len / 2 + 1, 0}, {len / 3 + 1, len / 20}};
        for (const auto& [start, length] : selections) {
            const TFragmentResult r = TFormatterEngine::FormatFragment(f.Text, start, length, s);
            if (!r.Success) {
                ++n.LexErrors;
                return std::string();
            }
            windows += r.WindowLen > 0 ? 1 : 0;
            n.Changed += r.Changed ? 1 : 0;
            n.Unbalanced += r.Balanced ? 0 : 1;
            std::string problem = CheckFragment(f.Text, start, length, s, r);
            if (!problem.empty())
                return "selection " + std::to_string(start) + "+" + std::to_string(length) + ": " + problem;
        }
        return std::string();
    });
    if (!present) GTEST_SKIP() << "no Free Pascal sources under " << corpus::CPascalCorpusRoot;
    Print("fragments", n, ", " + std::to_string(windows) + " windows");
    EXPECT_EQ(n.Failed, 0u);
}

} // namespace
