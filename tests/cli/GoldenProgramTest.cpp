// The golden cases through the real build/Formatter program: each input with
// its settings as the .editorconfig of a temporary directory gives the
// expected output, as the engine does.

#include "tests/engine/GoldenCases.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace kavo::formatter::golden;

class GoldenProgram : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // CaseName gets index 0 rather than the real index, so the directory name depends only on
        // the case, and the process id keeps separate test processes apart.
        std::string name = CaseName(::testing::TestParamInfo<std::string>(GetParam(), 0));
        dir_ = fs::temp_directory_path() / ("kavo-golden-" + std::to_string(::getpid()) + "-" + name);
        // Clears anything left behind by an earlier run with the same process id and case.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(GoldenProgram, WritesTheExpectedOutput)
{
    if (UpdateRequested()) GTEST_SKIP() << "the expected files are being rewritten";
    const fs::path input = CGoldenDir / GetParam();
    const fs::path expectedFile = ExpectedFileOf(input);
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile << " is missing";

    // "root = true" stops EditorConfig lookup at this directory, so only the case's own settings
    // apply.
    std::ofstream(dir_ / ".editorconfig", std::ios::binary) << "root = true\n" << SettingsSection(input);
    fs::copy_file(SourceFileOf(input), dir_ / GetParam());
    // The file is passed by its bare name from inside dir_, so "--out out" writes to
    // dir_/out/<name>; "2>&1" merges stderr into the log shown on failure.
    const std::string command = "cd '" + dir_.string() + "' && '" + std::string(KAVO_BINARY_DIR) +
                                "/Formatter' --out out '" + GetParam() + "' 2>&1";
    std::string log;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) log.append(buf, n);
    // pclose returns the wait status, which is 0 only when the program exited normally with code
    // 0.
    const int status = ::pclose(pipe);
    ASSERT_EQ(status, 0) << log;

    const fs::path written = dir_ / "out" / GetParam();
    ASSERT_TRUE(fs::exists(written)) << log;
    const std::u16string expected = kavo::platform::FromUtf8(ReadBytes(expectedFile));
    const std::u16string actual = kavo::platform::FromUtf8(ReadBytes(written));
    if (actual != expected)
        ADD_FAILURE() << LineDifference("tests/engine/golden/" + expectedFile.filename().string(), expected, actual);
}

// One test per case file, each named by CaseName.
INSTANTIATE_TEST_SUITE_P(Cli, GoldenProgram, ::testing::ValuesIn(CaseFiles()), CaseName);

} // namespace
