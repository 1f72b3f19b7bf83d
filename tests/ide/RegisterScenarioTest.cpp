// End-to-end scenarios: every script in tests/ide/scenarios runs in
// kavo-idehost against the real libKavoFormatter.so, and its records must be
// exactly those checked in next to it.
//
// For a scenario NAME:
// - NAME.script: the host script. "@DIR@" stands for a fresh working
//   directory of the run, "@SCENARIOS@" for the scenarios directory.
// - NAME.files/ (optional): copied into the working directory first.
// - NAME.expected: the host's output with those two paths and the build
//   directory written back as "@DIR@", "@SCENARIOS@" and "@BUILD@", then the
//   exit code, then every file of the working directory that the run created
//   or changed, byte by byte.
// Running the tests with KAVO_UPDATE_SCENARIOS=1 rewrites the expected files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path CScenarios = fs::path(KAVO_SOURCE_DIR) / "tests" / "ide" / "scenarios";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::vector<std::string> ScenarioNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(CScenarios, ec))
        if (entry.path().extension() == ".script")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The files below the directory, relative path to content.
std::map<std::string, std::string> Snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = ReadFile(entry.path());
    return files;
}

// A file's bytes as lines: printable ASCII as it is, CR and LF as \r and \n
// (a line ends after LF), every other byte as \xNN.
std::string FileRecord(const std::string& name, const std::string& bytes)
{
    std::string out = "file " + name + ": " + std::to_string(bytes.size()) + " byte(s)\n";
    std::string line;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            out += "| " + line + "\\n\n";
            line.clear();
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\\') {
            line += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            line += char(c);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            line += "\\x";
            line += hex[c >> 4];
            line += hex[c & 0xF];
        }
    }
    if (!line.empty())
        out += "| " + line + "\n";
    return out;
}

class Scenario : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kavo-scenario-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        work_ = root_ / "work";
        fs::create_directories(work_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Runs the script; the records with the paths written back.
    std::string Run(const std::string& name)
    {
        const fs::path files = CScenarios / (name + ".files");
        if (fs::is_directory(files))
            fs::copy(files, work_, fs::copy_options::recursive);
        const auto before = Snapshot(work_);

        std::string script = ReadFile(CScenarios / (name + ".script"));
        ReplaceAll(script, "@DIR@", work_.string());
        ReplaceAll(script, "@SCENARIOS@", CScenarios.string());
        const fs::path scriptFile = root_ / "script.txt";
        std::ofstream(scriptFile, std::ios::binary) << script;

        std::string output;
        const std::string command = std::string(KAVO_BINARY_DIR "/kavo-idehost ") + scriptFile.string() + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return "cannot run kavo-idehost\n";
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        const int status = ::pclose(pipe);
        ReplaceAll(output, work_.string(), "@DIR@");
        ReplaceAll(output, CScenarios.string(), "@SCENARIOS@");
        ReplaceAll(output, KAVO_BINARY_DIR, "@BUILD@");
        output += "exit code " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n";

        for (const auto& [file, bytes] : Snapshot(work_)) {
            auto old = before.find(file);
            if (old == before.end() || old->second != bytes)
                output += FileRecord(file, bytes);
        }
        return output;
    }

    fs::path root_;
    fs::path work_;
};

TEST_P(Scenario, RecordsAreTheExpectedOnes)
{
    const std::string name = GetParam();
    const std::string actual = Run(name);
    const fs::path expectedFile = CScenarios / (name + ".expected");
    if (const char* update = std::getenv("KAVO_UPDATE_SCENARIOS"); update && std::string(update) == "1") {
        std::ofstream(expectedFile, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile << " is missing; the records were:\n" << actual;
    EXPECT_EQ(actual, ReadFile(expectedFile));
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(IdeHost, Scenario, ::testing::ValuesIn(ScenarioNames()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenario);

} // namespace
