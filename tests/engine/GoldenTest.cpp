// Whole-pipeline expected outputs: every source file under tests/engine/golden
// is formatted through the public engine and compared with the expected file
// beside it; the expected file must be a fixed point. How to add a case and
// how to rewrite the expected files is in golden/README.md.

#include "testing/EngineProperties.h"
#include "GoldenCases.h"
#include "config/EditorConfig.h"
#include "engine/Align.h"
#include "engine/Engine.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kavo::formatter {
namespace {

namespace fs = std::filesystem;
using namespace golden;
using properties::Escaped;
using properties::LineStarts;

// The settings of a case: the defaults, then the keys of its settings file
// (key lines as in an .editorconfig section; a file without a section header
// applies to every file). An unknown key or an invalid value fails the case,
// so that a typing error cannot silently test the defaults.
bool LoadSettings(const fs::path& AInput, TFormatterSettings& ASettings, std::string& AError)
{
    ASettings = TFormatterSettings::Default();
    const fs::path file = SettingsFileOf(AInput);
    if (!fs::exists(file)) return true;
    const std::u16string content = platform::FromUtf8(SettingsSection(AInput));
    TEcProperties props;
    TEditorConfig::ApplyContent(content, platform::FromUtf8(CGoldenDir.string()),
                                platform::FromUtf8(AInput.string()), props);
    for (const auto& [key, value] : props) {
        const bool known = std::any_of(CEcKeys.begin(), CEcKeys.end(),
                                       [&](const TEcKeyDef& d) { return d.Key == key; });
        if (!known) AError += file.filename().string() + ": unknown key " + platform::ToUtf8(key) + "\n";
    }
    for (const std::u16string& line : TEditorConfig::CollectErrors(props))
        AError += file.filename().string() + ": " + platform::ToUtf8(line) + "\n";
    TEditorConfig::ApplyToSettings(ASettings, props);
    return AError.empty();
}

// What both tests need of a case: its files, its settings and its source.
struct TCase {
    fs::path Input;
    fs::path ExpectedFile;
    std::string ExpectedName; // as a difference report names it
    TFormatterSettings Settings;
    std::string SettingsError;
    std::u16string Source;
};

bool LoadCase(const std::string& AName, TCase& ACase)
{
    ACase.Input = CGoldenDir / AName;
    ACase.ExpectedFile = ExpectedFileOf(ACase.Input);
    ACase.ExpectedName = "tests/engine/golden/" + ACase.ExpectedFile.filename().string();
    if (!LoadSettings(ACase.Input, ACase.Settings, ACase.SettingsError)) return false;
    ACase.Source = platform::FromUtf8(ReadBytes(SourceFileOf(ACase.Input)));
    return true;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, FormatsToTheExpectedFixedPoint)
{
    TCase c;
    ASSERT_TRUE(LoadCase(GetParam(), c)) << c.SettingsError;
    const auto& [input, expectedFile, expectedName, settings, settingsError, source] = c;
    const TFormatResult r = TFormatterEngine::Format(source, settings);
    ASSERT_TRUE(r.Success) << GetParam() << " does not lex: " << platform::ToUtf8(r.Errors.front().Message);
    EXPECT_EQ(properties::CheckFormat(source, settings, r), "") << GetParam();
    // The IDE applies only a balanced result; a whole unit must stay one.
    EXPECT_TRUE(r.Balanced && !r.UnbalancedBrackets) << GetParam() << " formats as unbalanced";

    if (UpdateRequested()) {
        std::ofstream(expectedFile, std::ios::binary) << platform::ToUtf8(r.Output);
    } else {
        ASSERT_TRUE(fs::exists(expectedFile))
            << expectedName << " is missing (KAVO_UPDATE_GOLDEN=1 writes it); the output was:\n"
            << platform::ToUtf8(r.Output);
        const std::u16string expected = platform::FromUtf8(ReadBytes(expectedFile));
        if (r.Output != expected) ADD_FAILURE() << LineDifference(expectedName, expected, r.Output);
    }

    // The expected output is a fixed point: formatting it again changes
    // nothing (checked on what is written in update mode as well, so that an
    // output that drifts is never recorded).
    const std::u16string expected = platform::FromUtf8(ReadBytes(expectedFile));
    const TFormatResult again = TFormatterEngine::Format(expected, settings);
    ASSERT_TRUE(again.Success) << expectedName << " does not lex";
    if (again.Output != expected)
        ADD_FAILURE() << "formatting the expected output again changes it\n"
                      << LineDifference(expectedName, expected, again.Output);
}

// The IDE formats a selection or the line just typed as a window of whole
// lines: a window must get what the whole-file run gives those lines.
TEST_P(Golden, WindowsGiveTheWholeFileOutput)
{
    TCase c;
    ASSERT_TRUE(LoadCase(GetParam(), c)) << c.SettingsError;
    const auto& [input, expectedFile, expectedName, settings, settingsError, source] = c;
    const TFormatResult full = TFormatterEngine::Format(source, settings);
    ASSERT_TRUE(full.Success);
    const TFragmentResult all = TFormatterEngine::FormatFragment(source, 1, int32_t(source.size()), settings);
    if (all.Output != full.Output)
        ADD_FAILURE() << "a window over the whole source differs from the whole-file output\n"
                      << LineDifference(expectedName, full.Output, all.Output);

    // Every line of the expected output, formatted alone (the caret on it),
    // and together with the blank lines after it, stays as it is. Not under
    // alignment: a window is aligned on its own, so a lone line loses the
    // padding that lined it up with its neighbours.
    if (AnyAlignmentSwitch(settings)) return;
    std::u16string expected = full.Output;
    if (!UpdateRequested()) {
        ASSERT_TRUE(fs::exists(expectedFile)) << expectedName << " is missing";
        expected = platform::FromUtf8(ReadBytes(expectedFile));
    }
    const auto lines = platform::SplitLines(expected);
    const std::vector<size_t> starts = LineStarts(expected);
    auto blank = [&](size_t i) {
        return i < lines.size() && lines[i].find_first_not_of(u" \t") == std::u16string::npos;
    };
    int changed = 0;
    std::string report;
    // Lines First..Last as one window, selected whole.
    auto check = [&](size_t First, size_t Last, const char* AHow) {
        const size_t end = Last + 1 < starts.size() ? starts[Last + 1] : expected.size();
        const TFragmentResult r =
            TFormatterEngine::FormatFragment(expected, int32_t(starts[First] + 1), int32_t(end - starts[First]), settings);
        if (r.Output == expected) return;
        if (++changed <= 5)
            report += expectedName + ":" + std::to_string(First + 1) + ": formatted " + AHow + ", \"" +
                      Escaped(First < lines.size() ? lines[First] : std::u16string()) + "\" becomes \"" +
                      Escaped(r.WindowText) + "\"\n";
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        check(i, i, "alone");
        size_t last = i;
        while (!blank(i) && last + 1 < starts.size() && blank(last + 1)) ++last;
        if (last > i) check(i, last, "with the blank lines after it");
    }
    if (changed > 0) ADD_FAILURE() << changed << " window(s) of the expected output change\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Engine, Golden, ::testing::ValuesIn(CaseFiles()), CaseName);

std::string Lines(const std::vector<std::string>& ALines)
{
    std::string r;
    for (const std::string& l : ALines) r += "  " + l + "\n";
    return r;
}

TEST(GoldenFolder, EveryFileBelongsToACase)
{
    const std::vector<std::string> orphans = OrphanFiles();
    EXPECT_TRUE(orphans.empty()) << "tests/engine/golden holds files of no case:\n" << Lines(orphans);
}

// The check itself, on a folder of whole cases and files left behind.
TEST(GoldenFolder, FilesLeftBehindAreNamed)
{
    const fs::path dir = fs::temp_directory_path() / ("kavo-golden-orphans-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"README.md", "a.pas", "a.expected.pas", "a.editorconfig", "a@v.editorconfig",
                             "a@v.expected.pas", "d.dpr", "d.expected.dpr", "d@v.editorconfig", "d@v.expected.dpr",
                             // left behind:
                             "b.editorconfig", "b@w.editorconfig", "c.expected.pas", "a@gone.expected.pas",
                             "d@v.expected.pas", "e@v.pas", "notes.txt", ".editorconfig"})
        std::ofstream(dir / name) << "x";
    std::vector<std::string> names;
    for (const std::string& o : OrphanFiles(dir)) names.push_back(o.substr(0, o.find(':')));
    const std::vector<std::string> expected = {".editorconfig",    "a@gone.expected.pas", "b.editorconfig",
                                               "b@w.editorconfig", "c.expected.pas",      "d@v.expected.pas",
                                               "e@v.pas",          "notes.txt"};
    EXPECT_EQ(names, expected) << Lines(OrphanFiles(dir));
    fs::remove_all(dir);
}

} // namespace
} // namespace kavo::formatter
