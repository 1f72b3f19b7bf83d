// End-to-end tests of the real build/Formatter program in temporary
// directories; each directory has an .editorconfig with root = true at its
// top so nothing outside the test can leak in. What the engine makes of a
// source through the program is a golden case (tests/engine/golden, run by
// GoldenProgramTest.cpp); here the program's own behaviour is tested.

#include "cli/Driver.h"
#include "tests/cli/ProgramRun.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using kavo::platform::ToUtf8;

namespace {

// One begin too many: end. closes only the inner block.
const std::string kUnbalanced = "program A;\r\nbegin\r\nbegin\r\nx:=1;\r\nend.\r\n";
// A brace comment that is opened and never closed. LexicalErrorLeavesFileUntouched expects the run
// to report an engine failure, exit with code 2 and leave these bytes on disk unchanged.
const std::string kLexError = "unit A;\r\n{ never closed\r\nend.\r\n";

// Converts the program's usage text to UTF-8 and adds the CRLF that ends every line the program
// prints, so expected outputs can be built by plain concatenation.
std::string Usage() { return ToUtf8(kavo::formatter::UsageText()) + "\r\n"; }

using kavo::testrun::TRunResult;
using kavo::testrun::kChanging;

// Each test gets its own fresh directory, which holds every file it writes and is the working
// directory of every run it starts.
class FormatterProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name joins the process id and the test name. For example, pid 4242 running
        // CommandLineErrors gives kavo-cli-4242-CommandLineErrors under the temp directory, so two
        // tests never share files.
        dir_ = fs::temp_directory_path() /
               ("kavo-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same pid and test name left behind, so every
        // test starts from an empty tree.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Put(".editorconfig", "root = true\n");
    }
    // Removes the whole tree, including the hard links and symlinks some tests create.
    void TearDown() override { fs::remove_all(dir_); }

    // Creates parent directories first so nested names like "sub/a.pas" work. It writes in binary
    // mode so CRLF pairs and NUL bytes reach the disk as given. The temporary stream is closed at
    // the end of the statement, before any later Run reads the file.
    void Put(const std::string& name, const std::string& bytes)
    {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // Returns the file's bytes unchanged. For a missing file the stream never opens and the result
    // is an empty string.
    std::string Get(const std::string& name)
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Builds the absolute path in the form the program prints. lexically_normal drops "." and ".."
    // parts, so P("out/deep/u.pas") matches the target in the output text.
    std::string P(const std::string& name) { return (dir_ / name).lexically_normal().string(); }

    // Every regular file below the test directory with its bytes.
    std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> files;
        // is_regular_file follows symlinks, so the is_symlink test keeps a link such as
        // t/d1/link.inc from showing up as a second copy of its target. The keys are paths
        // relative to dir_, so two snapshots compare equal only when the same names hold the same
        // bytes.
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file() && !e.is_symlink())
                files[fs::relative(e.path(), dir_).string()] = Get(fs::relative(e.path(), dir_).string());
        return files;
    }

    // Runs the program with the test directory as working directory and the
    // given NAME=value settings added to its environment.
    TRunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        kavo::testrun::TRunOptions options;
        for (const auto& e : env) {
            // Splits at the first '='. "A=b=c" gives the name A and the value "b=c", and a setting
            // with no '=' gives an empty value.
            const std::size_t eq = e.find('=');
            options.Env.emplace_back(e.substr(0, eq), eq == std::string::npos ? std::string() : e.substr(eq + 1));
        }
        // Relative arguments such as "a.pas" resolve against dir_ because it is passed as the
        // working directory.
        return kavo::testrun::RunProgram(kavo::testrun::FormatterExe(), args, dir_.string(), options);
    }

    fs::path dir_;
};

} // namespace

TEST_F(FormatterProgram, CommandLineErrors)
{
    Put("a.pas", kChanging);
    // Shared prefix for a name that cannot be resolved once the working directory is gone. That
    // error is printed for each such name separately.
    const std::string noFullPath = "ERROR: cannot make a full path (the working directory no longer exists): ";
    // The expected output is compared whole. Usage errors end with a blank line and the usage
    // text, while a missing file or --config file does not print the usage.
    struct Case {
        std::vector<std::string> args;
        std::string out;
        // Run from a working directory removed after the program entered it.
        bool gone = false;
    } cases[] = {
        {{}, Usage()},
        {{"-x"}, "ERROR: unknown option: -x\r\n\r\n" + Usage()},
        {{"a.pas", "-x"}, "ERROR: unknown option: -x\r\n\r\n" + Usage()},
        {{"a.pas", "--out"}, "ERROR: --out requires a directory argument.\r\n\r\n" + Usage()},
        {{"a.pas", "--out", ""}, "ERROR: --out requires a directory argument.\r\n\r\n" + Usage()},
        {{"a.pas", "--config"}, "ERROR: --config requires a file argument.\r\n\r\n" + Usage()},
        {{"--check", "-r"}, "ERROR: no file or mask given.\r\n\r\n" + Usage()},
        {{"--out", "d"}, "ERROR: no file or mask given.\r\n\r\n" + Usage()},
        {{"--config", "missing.config", "a.pas"}, "ERROR: --config file not found: missing.config\r\n"},
        // A name that would not show is quoted.
        {{"--config", "", "a.pas"}, "ERROR: --config file not found: \"\"\r\n"},
        {{""}, "ERROR: file not found: \"\"\r\n\r\n--- 0 file(s): 0 formatted, 0 unchanged, 0 skipped ---\r\n"},
        {{"--check", " a.pas", P("a.pas")},
         "ERROR: file not found: \" a.pas\"\r\n  DIFF  " + P("a.pas") +
             "\r\n\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n"},
        {{"--config", "p.config", P("a.pas")},
         "ERROR: --config cannot make a full path (the working directory no longer exists): p.config\r\n", true},
        // The output directory is made a full path before any file is touched.
        {{"--out", "outdir", P("a.pas")},
         "ERROR: --out cannot make a full path (the working directory no longer exists): outdir\r\n", true},
        {{"--check", "--out", "outdir", P("a.pas")},
         "ERROR: --out cannot make a full path (the working directory no longer exists): outdir\r\n", true},
        // A name is an error of its own; the others go on.
        {{"--check", "rel.pas", P("a.pas"), "*.pas"},
         noFullPath + "rel.pas\r\n" + noFullPath + "*.pas\r\n  DIFF  " + P("a.pas") +
             "\r\n\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n",
         true},
    };
    // Cases with gone set run in dir_/gone with WorkingDirectoryGone, so relative names cannot be
    // resolved while the absolute P("a.pas") still can. The directory is made again on each pass
    // because such a run leaves it removed.
    for (const auto& c : cases) {
        kavo::testrun::TRunOptions gone;
        gone.WorkingDirectoryGone = true;
        fs::create_directories(dir_ / "gone");
        TRunResult r = c.gone ? kavo::testrun::RunProgram(kavo::testrun::FormatterExe(), c.args, P("gone"), gone) : Run(c.args);
        EXPECT_EQ(r.Out, c.out) << testing::PrintToString(c.args);
        // Every case here, the gone ones included, must end with exit code 2, even when one listed
        // file was still checked.
        EXPECT_EQ(r.Code, 2) << testing::PrintToString(c.args);
    }
}

TEST_F(FormatterProgram, InPlaceThenUnchanged)
{
    Put("a.pas", kChanging);
    TRunResult r = Run({"a.pas"});
    // An in-place run prints "fmt" and the bare path, without the " -> target" part that --out
    // adds, and exits with 0.
    EXPECT_EQ(r.Out, "  fmt   " + P("a.pas") + "\r\n\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
    const std::string formatted = Get("a.pas");
    EXPECT_NE(formatted, kChanging);

    // A rename gives the path another inode, a write in place or any change
    // of the inode a new change time.
    struct stat before {}, after {};
    // Records inode and change time before the second run, which must find nothing to do.
    ASSERT_EQ(::stat(P("a.pas").c_str(), &before), 0);
    r = Run({"a.pas"});
    EXPECT_EQ(r.Out, "  ok    " + P("a.pas") + "\r\n\r\n--- 1 file(s): 0 formatted, 1 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(Get("a.pas"), formatted);
    ASSERT_EQ(::stat(P("a.pas").c_str(), &after), 0);
    // Same inode means the file was not swapped for a new one through a rename.
    EXPECT_EQ(after.st_ino, before.st_ino) << "an unchanged file is not replaced";
    // Both the seconds and the nanoseconds must match. Equal seconds alone would miss a rewrite
    // that lands within the same second.
    EXPECT_TRUE(after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec)
        << "an unchanged file is not rewritten";
}

TEST_F(FormatterProgram, CheckReportsAndWritesNothing)
{
    Put("a.pas", kChanging);
    // The option name is matched without regard to case.
    for (const char* opt : {"--check", "--CHECK"}) {
        TRunResult r = Run({opt, "a.pas"});
        EXPECT_EQ(r.Out, "  DIFF  " + P("a.pas") + "\r\n\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n");
        // Exit code 1 in check mode means at least one file would change. The file itself must
        // keep its bytes.
        EXPECT_EQ(r.Code, 1);
        EXPECT_EQ(Get("a.pas"), kChanging);
    }
    // With --out in check mode the output directory is not even created.
    TRunResult r = Run({"--check", "--out", "outdir", "a.pas"});
    EXPECT_EQ(r.Code, 1);
    // Even the output directory is not created when --check is given.
    EXPECT_FALSE(fs::exists(dir_ / "outdir"));
}

TEST_F(FormatterProgram, UnbalancedKeptOrWrittenBestEffort)
{
    Put("a.pas", kUnbalanced);
    TRunResult r = Run({"a.pas"});
    EXPECT_EQ(r.Out, "  KEEP  " + P("a.pas") +
                         "  (unbalanced source - NOT written; --best-effort overrides)\r\n\r\n"
                         "--- 1 unbalanced source(s), 1 left untouched (use --best-effort to write them anyway) ---\r\n"
                         "--- 1 file(s): 0 formatted, 0 unchanged, 0 skipped ---\r\n");
    // Code 3 marks a run that left an unbalanced source unwritten. The bytes on disk stay as they
    // were.
    EXPECT_EQ(r.Code, 3);
    EXPECT_EQ(Get("a.pas"), kUnbalanced);

    // With --best-effort the same source is written and the run exits with 0. The summary still
    // counts it as unbalanced.
    r = Run({"--best-effort", "a.pas"});
    EXPECT_EQ(r.Out, "  fmt   " + P("a.pas") +
                         "  (unbalanced source - written best-effort, --best-effort)\r\n\r\n"
                         "--- 1 unbalanced source(s) ---\r\n"
                         "--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_NE(Get("a.pas"), kUnbalanced);

    // Now unchanged: not written, so the note does not claim it was.
    r = Run({"--best-effort", "a.pas"});
    // The second best-effort run finds the file formatted already. It reports "ok" with a note
    // that does not mention writing.
    EXPECT_EQ(r.Out, "  ok    " + P("a.pas") + "  (unbalanced source)\r\n\r\n"
                                               "--- 1 unbalanced source(s) ---\r\n"
                                               "--- 1 file(s): 0 formatted, 1 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
}

TEST_F(FormatterProgram, LexicalErrorLeavesFileUntouched)
{
    Put("a.pas", kLexError);
    TRunResult r = Run({"a.pas"});
    EXPECT_EQ(r.Out, "  ERROR " + P("a.pas") +
                         ": engine failed - file left untouched\r\n\r\n"
                         "--- 1 file(s): 0 formatted, 0 unchanged, 0 skipped ---\r\n");
    // An engine failure counts as neither formatted, unchanged nor skipped in the summary. The run
    // still exits with code 2.
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(Get("a.pas"), kLexError);
}

TEST_F(FormatterProgram, FormattingSwitchedOffStillWarns)
{
    Put("sub/.editorconfig", "[*.pas]\ndelphi_format = false\nindent_size = x\n");
    Put("sub/a.pas", kChanging);
    TRunResult r = Run({"sub/a.pas"});
    // The bad indent_size is reported before the skip line. This shows the .editorconfig is still
    // read when delphi_format = false, and the run still exits with 0.
    EXPECT_EQ(r.Out, "  WARN  " + P("sub/a.pas") + ": .editorconfig: indent_size = \"x\" (expected a positive integer)\r\n" +
                         "  skip  " + P("sub/a.pas") + " (delphi_format = false)\r\n\r\n" +
                         "--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(Get("sub/a.pas"), kChanging);
}

TEST_F(FormatterProgram, MissingFilesAndDirectoriesDoNotStopTheRun)
{
    Put("a.pas", kChanging);
    TRunResult r = Run({"nodir/*.pas", "missing.pas", "a.pas"});
    // Name errors are printed before the file lines and without their indent. A missing directory
    // in a mask is shown as the mask's directory part. a.pas is still formatted, but the run exits
    // with 2.
    EXPECT_EQ(r.Out, "ERROR: directory not found: nodir/\r\n"
                     "ERROR: file not found: missing.pas\r\n"
                     "  fmt   " + P("a.pas") + "\r\n\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 2);
}

TEST_F(FormatterProgram, SameFileCountedOnce)
{
    Put("a.pas", kChanging);
    Put("A.PAS", kChanging); // another file on a case-sensitive file system
    // Four of these names reach a.pas and are reported once. A.PAS is a separate file here, so the
    // run counts 2 files.
    TRunResult r = Run({"--check", "a.pas", "*.pas", "./a.pas", P("a.pas"), "A.PAS"});
    EXPECT_EQ(r.Out, "  DIFF  " + P("a.pas") + "\r\n  DIFF  " + P("A.PAS") +
                         "\r\n\r\n--- 2 file(s): 2 would change, 0 ok, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 1);
}

TEST_F(FormatterProgram, RecursiveOutWithCollision)
{
    Put("src/x/u.pas", kChanging);
    Put("src/y/u.pas", kChanging);
    // With -r and --out, sources from different directories land flat in one directory. Both u.pas
    // files map to out/deep/u.pas, and the nested output directory is created by the run.
    TRunResult r = Run({"-r", "--out", "out/deep", "src/*.pas"});
    const std::string target = P("out/deep/u.pas");
    // The second source warns that it overwrites the first one's output, then is still written.
    // Both count as formatted.
    EXPECT_EQ(r.Out, "  fmt   " + P("src/x/u.pas") + " -> " + target + "\r\n" +
                         "  WARN  " + P("src/y/u.pas") + ": --out collision - overwrites the output of " +
                         P("src/x/u.pas") + "\r\n" + "  fmt   " + P("src/y/u.pas") + " -> " + target + "\r\n\r\n" +
                         "--- 2 file(s): 2 formatted, 0 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(Get("src/x/u.pas"), kChanging) << "sources stay untouched";
    EXPECT_NE(Get("out/deep/u.pas"), kChanging);
}

// An output file is always a new file: one that shares its file with
// another name (a snapshot made with hard links) keeps its text under that
// name, and one that is a source of the run, by any name, is refused.
TEST_F(FormatterProgram, OutNeverOverwritesTheSource)
{
    // Text that must survive wherever a hard link made by the test points.
    const std::string kSaved = "saved yesterday";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string out;
        int code;
    } cases[] = {
        {"the source itself", {"--out", ".", "a.pas"},
         "  ERROR " + P("a.pas") + ": EFCreateError: --out target is the source file itself - skipped\r\n\r\n"
         "--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n",
         2},
        {"a hard link of another file", {"--out", "out", "src/Unit1.pas"},
         "  fmt   " + P("src/Unit1.pas") + " -> " + P("out/Unit1.pas") +
             "\r\n\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n",
         0},
        {"a hard link of another source of the run", {"-r", "--out", "out", "src/*.pas"},
         "  ERROR " + P("src/Unit1.pas") + ": EFCreateError: --out target is another name of the source file " +
             P("src/b/Unit1.pas") +
             " - remove that name from the output directory or choose another one - skipped\r\n"
             "  ERROR " + P("src/b/Unit1.pas") + ": EFCreateError: --out target is the source file itself - skipped\r\n"
             "\r\n--- 2 file(s): 0 formatted, 0 unchanged, 2 skipped ---\r\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the same tree, since an earlier case may have replaced
        // out/Unit1.pas.
        fs::remove_all(dir_ / "src");
        fs::remove_all(dir_ / "out");
        fs::remove_all(dir_ / "backup");
        Put("a.pas", kChanging);
        Put("src/Unit1.pas", kChanging);
        Put("src/b/Unit1.pas", kSaved);
        Put("backup/Unit1.pas", kSaved);
        fs::create_directories(dir_ / "out");
        // In the -r case the output name is linked to src/b/Unit1.pas, which the recursive mask
        // also picks up as a source, so both targets are refused. In the other cases it is linked
        // to backup/Unit1.pas, which is not a source.
        fs::create_hard_link(dir_ / (c.args.front() == "-r" ? "src/b/Unit1.pas" : "backup/Unit1.pas"),
                             dir_ / "out/Unit1.pas");
        const TRunResult r = Run(c.args);
        EXPECT_EQ(r.Out, c.out);
        EXPECT_EQ(r.Code, c.code);
        // Whatever the case, no source and no other name of a linked file may change. Only a fresh
        // out/Unit1.pas may take the formatted text, in the case that exits with 0.
        EXPECT_EQ(Get("a.pas"), kChanging);
        EXPECT_EQ(Get("src/Unit1.pas"), kChanging);
        EXPECT_EQ(Get("src/b/Unit1.pas"), kSaved);
        EXPECT_EQ(Get("backup/Unit1.pas"), kSaved);
        EXPECT_EQ(Get("out/Unit1.pas"), c.code == 0 ? kavo::testrun::kFormatted : kSaved);
    }
}

TEST_F(FormatterProgram, EncodingErrorsSkipTheFile)
{
    // Explicit lengths are needed because these byte strings hold NULs that would otherwise end
    // them early.
    const std::string cases[] = {
        std::string("\xFF\xFE\0\0u\0\0\0", 8), // UTF-32 mark
        std::string("\xFF\xFE" "u", 3),        // odd count after a UTF-16 mark
        std::string("unit\0A;", 7),            // binary
    };
    for (const auto& bytes : cases) {
        Put("a.pas", bytes);
        TRunResult r = Run({"a.pas"});
        // rfind with position 0 is a starts-with test: the output must begin with the error for
        // a.pas.
        EXPECT_EQ(r.Out.rfind("  ERROR " + P("a.pas") + ": EEncodingError: ", 0), 0u) << r.Out;
        EXPECT_NE(r.Out.find(" - skipped\r\n\r\n--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n"),
                  std::string::npos)
            << r.Out;
        EXPECT_EQ(r.Code, 2);
        // The refused file keeps exactly its original bytes.
        EXPECT_EQ(Get("a.pas"), bytes);
    }
}

TEST_F(FormatterProgram, EncodingsRoundTrip)
{
    // Already formatted text in each encoding comes back byte for byte; a
    // changed text keeps its encoding and mark.
    struct Case { std::string name, bytes; } cases[] = {
        {"utf8bom.pas", "\xEF\xBB\xBF" "unit A; // \xC3\xBC\r\n"},
        {"utf8.pas", "unit A; // \xC3\xBC\r\n"},
        {"ansi.pas", "unit A; // \xE9\x80\r\n"},
        {"le.pas", std::string("\xFF\xFE" "u\0n\0i\0t\0 \0A\0;\0\r\0\n\0", 20)},
        {"be.pas", std::string("\xFE\xFF\0u\0n\0i\0t\0 \0A\0;\0\r\0\n", 20)},
    };
    // The UTF-16 cases are 20 bytes long: 2 for the mark and 2 for each of the 9 characters of
    // "unit A;\r\n". Each input is already formatted, so it must come back byte for byte.
    for (const auto& c : cases) {
        Put(c.name, c.bytes);
        TRunResult r = Run({c.name});
        EXPECT_EQ(r.Code, 0) << c.name << r.Out;
        EXPECT_EQ(Get(c.name), c.bytes) << c.name;
    }
    // This text does change, so it is written again. The search below checks the single legacy
    // byte is still there, not turned into a multibyte sequence.
    Put("ansi2.pas", "unit A; // \xE9\r\nimplementation\r\nprocedure P;\r\nbegin\r\nx:=1;\r\nend;\r\nend.\r\n");
    Run({"ansi2.pas"});
    std::string out = Get("ansi2.pas");
    EXPECT_NE(out.find("// \xE9\r\n"), std::string::npos) << "stays in the legacy code page";
}

TEST_F(FormatterProgram, ConfigProfile)
{
    Put("a.pas", kChanging);
    Put("bad.config",
        "<TgConfig>\r\n<Option Name=\"DelphiFormatter.IndentSize\" Type=\"Integer\" Value=\"zero\" />\r\n</TgConfig>\r\n");
    TRunResult r = Run({"--check", "--config", "bad.config", "a.pas"});
    // A profile value that is not a valid Integer only gives a warning, printed before the "Base
    // profile:" line. The check run then goes on and exits with 1 for the diff.
    EXPECT_EQ(r.Out.rfind("WARN --config: DelphiFormatter.IndentSize = \"zero\" (invalid Integer)\r\n"
                          "Base profile: bad.config\r\n",
                          0),
              0u)
        << r.Out;
    EXPECT_EQ(r.Code, 1);

    Put("none.config", "<TgConfig>\r\n<Option Name=\"Editor.Font\" Type=\"String\" Value=\"x\" />\r\n</TgConfig>\r\n");
    r = Run({"--check", "--config", "none.config", "a.pas"});
    // A profile with no formatter option at all stops the run before any file is read. The whole
    // output is this one line, and the run exits with 2.
    EXPECT_EQ(r.Out, "ERROR: --config profile holds no formatter option: none.config (empty, damaged or not a formatter "
                     "profile) - no file touched\r\n");
    EXPECT_EQ(r.Code, 2);
}

TEST_F(FormatterProgram, ControlCharactersFromFilesAreEscaped)
{
    Put("sub/.editorconfig", "[*.pas]\nindent_size = 4\x1b[31m\n");
    Put("sub/a.pas", kChanging);
    TRunResult r = Run({"--check", "sub/a.pas"});
    // No raw escape byte from the .editorconfig may reach the terminal.
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos);
    // The value is quoted and the control byte is written as \x1B, in upper-case hex.
    EXPECT_NE(r.Out.find("indent_size = \"4\\x1B[31m\""), std::string::npos) << r.Out;
}

// A tree of a few hundred sources of every kind the program reports on:
// changed, already formatted, unbalanced, lexical and encoding errors,
// .editorconfig warnings and switched-off formatting, one name in many
// directories (output collisions), and one file reached by two paths.
void MakeMixedTree(const std::function<void(const std::string&, const std::string&)>& put)
{
    // Each file takes kinds[(d + f) % 5]. For example, d = 0 and f = 5 gives kinds[0], the
    // changing text, for t/d0/f5.dpr.
    const std::string kinds[] = {kChanging, "unit A;\r\n", kUnbalanced, kLexError, std::string("unit\0A;", 7)};
    // 20 directories with 15 sources each make 300 sources. The .editorconfig files come from the
    // two conditions below.
    for (int d = 0; d < 20; ++d) {
        const std::string dir = "t/d" + std::to_string(d) + "/";
        // Directories 1, 5, 9, 13 and 17 get a bad tab_width for .pas and an indent for .inc.
        if (d % 4 == 1) put(dir + ".editorconfig", "[*.pas]\ntab_width = y\n[*.inc]\nindent_size = 2\n");
        // Directories 3, 10 and 17 switch off .dpr formatting. In d17 this put replaces the file
        // written just above.
        if (d % 7 == 3) put(dir + ".editorconfig", "[*.dpr]\ndelphi_format = false\nindent_size = 0\n");
        for (int f = 0; f < 15; ++f) {
            // The extension cycles with f: 0 gives .pas, 1 gives .inc and 2 gives .dpr.
            const char* ext = f % 3 == 0 ? ".pas" : (f % 3 == 1 ? ".inc" : ".dpr");
            // For f < 3 the names are same.pas, same.inc and same.dpr in every directory, which
            // produce --out collisions. The other names are unique, such as f4 plus the extension
            // for d = 0, f = 4.
            const std::string name = f < 3 ? std::string("same") + ext : "f" + std::to_string(d * 15 + f) + ext;
            put(dir + name, kinds[(d + f) % 5]);
        }
    }
}

// Each case is run with one thread first, and then with 8 and 3 threads on a fresh copy of the
// same tree. The output text, exit code and every file on disk must match the one-thread run.
TEST_F(FormatterProgram, AllThreadsPrintAndWriteWhatOneThreadDoes)
{
    const std::vector<std::string> masks = {"t/*.pas", "t/*.inc", "t/*.dpr"};
    struct Case {
        const char* what;
        std::vector<std::string> options;
    } cases[] = {
        {"check", {"--check", "-r"}},
        {"in place", {"-r"}},
        {"in place, best effort", {"-r", "--best-effort"}},
        {"into a directory", {"-r", "--out", "out"}},
    };
    // Lets MakeMixedTree write through the fixture's Put.
    auto put = [this](const std::string& name, const std::string& bytes) { Put(name, bytes); };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), masks.begin(), masks.end());
        // Duplicates: named again, and one file reached through a link.
        args.push_back("t/d0/f5.dpr");
        // The same file as the mask's t/d2/same.inc, reached through "." and "..".
        args.push_back("./t/d2/../d2/same.inc");
        auto prepare = [&] {
            fs::remove_all(dir_ / "t");
            fs::remove_all(dir_ / "out");
            MakeMixedTree(put);
            // The link target is relative to the link's own directory, so t/d1/link.inc reaches
            // t/d0/f4.inc, a second path to one file.
            fs::create_symlink("../d0/f4.inc", dir_ / "t/d1/link.inc");
        };
        prepare();
        const TRunResult one = Run(args, {"KAVO_FORMATTER_THREADS=1"});
        const auto oneFiles = Snapshot();
        // These markers prove the one-thread output really contains each kind of report, so the
        // comparisons below test the cases they are meant to.
        for (const char* marker : {"  WARN  ", "(unbalanced source", "  ERROR ", "  skip  ", "--- 3"})
            EXPECT_NE(one.Out.find(marker), std::string::npos) << c.what << ": the tree shows " << marker;
        // Only the --out case can report collisions between the same-named files.
        if (c.options.back() == "out") {
            EXPECT_NE(one.Out.find("--out collision"), std::string::npos);
        }

        for (const char* threads : {"KAVO_FORMATTER_THREADS=8", "KAVO_FORMATTER_THREADS=3"}) {
            // A fresh tree is needed because the in-place runs change it.
            prepare();
            const TRunResult many = Run(args, {threads});
            EXPECT_EQ(many.Out, one.Out) << c.what << ", " << threads;
            EXPECT_EQ(many.Code, one.Code) << c.what << ", " << threads;
            // Compares the bytes of every regular file under the test directory, output directory
            // included.
            EXPECT_TRUE(Snapshot() == oneFiles) << c.what << ", " << threads << ": the files on disk differ";
        }
    }
}

TEST_F(FormatterProgram, RunIntoADirectoryCanBeRepeated)
{
    Put("src/a/u.pas", kChanging);
    Put("src/b/v.pas", "unit A;\r\n");
    const std::vector<std::string> args = {"-r", "--out", "out", "*.pas"};
    const TRunResult first = Run(args);
    EXPECT_EQ(first.Out, "  fmt   " + P("src/a/u.pas") + " -> " + P("out/u.pas") + "\r\n" +
                             "  ok    " + P("src/b/v.pas") + " -> " + P("out/v.pas") + "\r\n\r\n" +
                             "--- 2 file(s): 1 formatted, 1 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(first.Code, 0);
    const auto files = Snapshot();
    // On this run the recursive *.pas also reaches out/u.pas and out/v.pas. Identical output shows
    // the mask leaves the run's own output directory out.
    const TRunResult second = Run(args);
    EXPECT_EQ(second.Out, first.Out);
    EXPECT_EQ(second.Code, 0);
    // The repeated run must leave every file exactly as the first run did.
    EXPECT_TRUE(Snapshot() == files);
    // Named by the user, a file in the output directory is still a source.
    EXPECT_NE(Run({"--check", "--out", "out", "out/u.pas"}).Out.find("  ok    " + P("out/u.pas")), std::string::npos);
}

TEST_F(FormatterProgram, MasksNeverTakeTheFormattersConfiguration)
{
    const std::string editorconfig = "root = true\n[*.pas]\nindent_size = 2\n";
    const std::string profile =
        "<TgConfig>\r\n<Option Name=\"DelphiFormatter.RightMargin\" Type=\"Integer\" Value=\"90\" />\r\n</TgConfig>\r\n";
    Put(".editorconfig", editorconfig);
    Put("sub/.editorconfig", "[*.inc]\nindent_size = 3\n");
    Put("prof.config", profile);
    Put("a.pas", kChanging);
    // With -r, the mask "*" also matches both .editorconfig files and the profile given with
    // --config. Each is skipped, not formatted.
    const TRunResult r = Run({"--config", "prof.config", "-r", "*"});
    EXPECT_EQ(r.Out, "Base profile: prof.config\r\n"
                     "  skip  " + P(".editorconfig") + " (.editorconfig - formatter configuration, not a source)\r\n" +
                     "  fmt   " + P("a.pas") + "\r\n" +
                     "  skip  " + P("prof.config") + " (--config profile - formatter configuration, not a source)\r\n" +
                     "  skip  " + P("sub/.editorconfig") + " (.editorconfig - formatter configuration, not a source)\r\n" +
                     "\r\n--- 4 file(s): 1 formatted, 0 unchanged, 3 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
    // The configuration files keep their bytes.
    EXPECT_EQ(Get(".editorconfig"), editorconfig);
    EXPECT_EQ(Get("prof.config"), profile);
    // a.pas was formatted with the configuration intact.
    Put("ref.pas", kChanging);
    Run({"--config", "prof.config", "ref.pas"});
    EXPECT_EQ(Get("a.pas"), Get("ref.pas"));

    // Named by the user (also next to a mask that matches it), it is a source.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check", ".editorconfig"}, {"--check", "*", ".editorconfig"}}) {
        // A name given directly makes .editorconfig a checked source, even when a mask that
        // matches it also appears.
        const TRunResult named = Run(args);
        EXPECT_EQ(named.Out.find("  skip  " + P(".editorconfig")), std::string::npos) << named.Out;
        EXPECT_NE(named.Out.find(" " + P(".editorconfig") + "\r\n"), std::string::npos) << named.Out;
    }
}

TEST_F(FormatterProgram, RecursionSkipsDotDirectories)
{
    Put(".git/x.pas", kChanging);
    Put("src/.cache/y.pas", kChanging);
    Put("src/z.pas", kChanging);
    Put(".hidden.pas", kChanging);
    // Recursion does not enter .git or .cache, but a file whose own name starts with a dot is
    // still found.
    TRunResult r = Run({"--check", "-r", "*.pas"});
    EXPECT_EQ(r.Out, "  DIFF  " + P(".hidden.pas") + "\r\n  DIFF  " + P("src/z.pas") +
                         "\r\n\r\n--- 2 file(s): 2 would change, 0 ok, 0 skipped ---\r\n");
    // Named by the user, the directory is used.
    r = Run({"--check", "-r", ".git/*.pas", "src/.cache/y.pas"});
    EXPECT_EQ(r.Out, "  DIFF  " + P(".git/x.pas") + "\r\n  DIFF  " + P("src/.cache/y.pas") +
                         "\r\n\r\n--- 2 file(s): 2 would change, 0 ok, 0 skipped ---\r\n");
}

// A value refused only for its size names the accepted range, in both
// readers; an undecodable profile is named like an .editorconfig file.
TEST_F(FormatterProgram, LimitsAndProfileErrorsAreNamed)
{
    Put("a.pas", kChanging);
    Put("sub/.editorconfig", "[*.pas]\nindent_size = 65\ndelphi_blank_lines_max_consecutive = -1\ntab_width = 4x\n");
    Put("sub/a.pas", kChanging);
    Put("big.config", "<TgConfig>\r\n"
                      "<Option Name=\"DelphiFormatter.IndentSize\" Type=\"System.Int32\" Value=\"65\" />\r\n"
                      "<Option Name=\"DelphiFormatter.RightMargin\" Type=\"System.Int32\" Value=\"0\" />\r\n"
                      "</TgConfig>\r\n");
    TRunResult r = Run({"--check", "--config", "big.config", "sub/a.pas"});
    // Profile warnings come first and name the accepted range, then the "Base profile:" line. The
    // .editorconfig warnings for sub/a.pas follow, in the order the keys appear in the file.
    EXPECT_EQ(r.Out.rfind("WARN --config: DelphiFormatter.IndentSize = \"65\" (expected an integer from 1 to 64)\r\n"
                          "WARN --config: DelphiFormatter.RightMargin = \"0\" (expected an integer from 1 to 100000)\r\n"
                          "Base profile: big.config\r\n"
                          "  WARN  " + P("sub/a.pas") + ": .editorconfig: indent_size = \"65\" (expected an integer from 1 to 64)\r\n"
                          "  WARN  " + P("sub/a.pas") + ": .editorconfig: delphi_blank_lines_max_consecutive = \"-1\" "
                          "(expected an integer from 0 to 100)\r\n"
                          "  WARN  " + P("sub/a.pas") + ": .editorconfig: tab_width = \"4x\" (expected a positive integer)\r\n",
                          0),
              0u)
        << r.Out;
    // The warnings do not change the exit code. Code 1 comes only from the would-change result.
    EXPECT_EQ(r.Code, 1);

    // A profile whose bytes cannot be decoded is reported as an EXCEPTION naming the profile, the
    // run exits with 2, and a.pas is not touched.
    Put("utf32.config", std::string("\xFF\xFE\0\0<\0\0\0", 8));
    r = Run({"--config", "utf32.config", "a.pas"});
    EXPECT_EQ(r.Out.rfind("EXCEPTION: EEncodingError: utf32.config: ", 0), 0u) << r.Out;
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(Get("a.pas"), kChanging);
}
