// The whole engine on every Free Pascal source: no crash, no loss, anchors
// that follow every token, and a fixed point with the default settings,
// with user line breaks off, under settings mixes that move every switch of
// the line breaker, spacer and aligner, and under random records users can
// give. Each settings variant is a test of its own so that they run in
// parallel. The mixes and random records run on a share of the corpus
// unless KAVO_CORPUS_FULL=1 asks for every file.

#include "testing/EngineProperties.h"
#include "testing/EngineSettingsVariants.h"
#include "testing/LexerCorpus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

using namespace kavo::formatter;
using namespace kavo::formatter::properties;

namespace {

struct TCounts {
    size_t Files = 0, LexErrors = 0, Changed = 0, Unbalanced = 0, Failed = 0;
    double Megabytes = 0;
};

constexpr size_t CMaxReported = 10;

// Every file with KAVO_CORPUS_FULL=1, else every AStride-th one.
size_t SampleStride(size_t AStride)
{
    const char* v = std::getenv("KAVO_CORPUS_FULL");
    return v && std::strcmp(v, "1") == 0 ? 1 : AStride;
}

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
        else std::printf("[ corpus   ] also failed: %s: %s\n", f->Path.c_str(), problem.c_str());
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

// One run is final under each mix; a file whose output is not balanced is
// counted but held to the same property.
class EngineCorpusMix : public ::testing::TestWithParam<size_t> {};

TEST_P(EngineCorpusMix, KeepsEverythingAndIsAFixedPoint)
{
    const TSettingsMix mix = SettingsMixes()[GetParam()];
    RunFormat(mix.Name, mix.Settings, true, SampleStride(7));
}

INSTANTIATE_TEST_SUITE_P(Mixes, EngineCorpusMix, ::testing::Range<size_t>(0, SettingsMixes().size()));

// Each file under a record of its own, drawn with values the readers
// accept: Format and a window over a third of the file are final in one run.
TEST(EngineCorpus, RandomReaderSettingsAreAFixedPoint)
{
    TCounts n;
    const bool present = ForEachFile(n, SampleStride(11), [&](const corpus::TCorpusFile& f) {
        std::mt19937 rng(uint32_t(f.Text.size()) * 2654435761u + uint32_t(n.Files));
        const TFormatterSettings s = RandomReaderSettings([&] { return uint32_t(rng()); });
        const TFormatResult r = TFormatterEngine::Format(f.Text, s);
        n.LexErrors += r.Success ? 0 : 1;
        n.Changed += r.Changed ? 1 : 0;
        n.Unbalanced += r.Success && !r.Balanced ? 1 : 0;
        std::string problem = CheckFormat(f.Text, s, r);
        if (problem.empty()) problem = CheckIdempotent(r, s);
        if (!problem.empty() || !r.Success) return problem;
        const int32_t len = int32_t(f.Text.size());
        const TFragmentResult w = TFormatterEngine::FormatFragment(f.Text, len / 3 + 1, len / 3, s);
        problem = CheckFragment(f.Text, len / 3 + 1, len / 3, s, w);
        return problem.empty() ? CheckFragmentIdempotent(w, s) : problem;
    });
    if (!present) GTEST_SKIP() << "no Free Pascal sources under " << corpus::CPascalCorpusRoot;
    Print("random reader settings", n);
    EXPECT_EQ(n.Failed, 0u);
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
