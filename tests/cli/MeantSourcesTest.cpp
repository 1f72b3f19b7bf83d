// The real build/Formatter takes only what the user meant: a mask that
// leaves the extension open takes Delphi sources only, a read-only file is
// never rewritten, a profile that holds no option stops the run, and a path
// it cannot use is reported with its real cause, never passed over.

#include "tests/cli/ChildProgram.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

namespace fs = std::filesystem;
using kavo::testrun::TChildOptions;
using kavo::testrun::TRunResult;
using kavo::testrun::TScratchTree;
using kavo::testrun::kChanging;

namespace {

// A form and a project file: text a formatter must never re-indent.
const std::string kForm = "object Form1: TForm1\r\n  Left = 0\r\nobject Button1: TButton\r\nend\r\nend\r\n";
const std::string kProject = "<Project>\r\n<PropertyGroup>\r\n<x>begin</x>\r\n</PropertyGroup>\r\n</Project>\r\n";

// The one line that sums up what open masks passed over.
std::string NotDelphi(int count, const std::string& kinds)
{
    return "  skip  " + std::to_string(count) + " file(s) that are not Delphi sources (" + kinds +
           ") - a mask that leaves the extension open takes only .pas, .dpr, .dpk and .inc\r\n";
}

class MeantSources : public ::testing::Test {
protected:
    TRunResult Run(const std::vector<std::string>& args, const TChildOptions& options = {})
    {
        kavo::testrun::TRunOptions run;
        run.Uid = options.Uid;
        run.Gid = options.Gid;
        return kavo::testrun::RunProgram(kavo::testrun::FormatterExe(), args, tree_.Root.string(), run);
    }
    std::string P(const std::string& rel) const { return tree_.P(rel); }

    TScratchTree tree_;
};

std::string Summary(int files, int formatted, int unchanged, int skipped)
{
    return "\r\n--- " + std::to_string(files) + " file(s): " + std::to_string(formatted) + " formatted, " +
           std::to_string(unchanged) + " unchanged, " + std::to_string(skipped) + " skipped ---\r\n";
}

} // namespace

TEST_F(MeantSources, OpenExtensionMasksTakeOnlyDelphiSources)
{
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    auto fmt = [&](const std::string& rel) { return "  fmt   " + P(rel) + "\r\n"; };
    const Case cases[] = {
        {{"Unit1.*"}, fmt("Unit1.pas") + NotDelphi(3, ".dfm 1, .dproj 1, .pp 1") + Summary(4, 1, 0, 3)},
        // The most frequent kind first, then in the order met.
        {{"-r", "*"},
         "  skip  " + P(".editorconfig") + " (.editorconfig - formatter configuration, not a source)\r\n" +
             fmt("Unit1.pas") + NotDelphi(5, ".dfm 2, .dproj 1, .pp 1, (no extension) 1") + Summary(7, 1, 0, 6)},
        {{"*.d*"}, NotDelphi(2, ".dfm 1, .dproj 1") + Summary(2, 0, 0, 2)},
        // Spelled out, by a mask or a name, the extension is what the user wants.
        {{"*.pp"}, fmt("Unit1.pp") + Summary(1, 1, 0, 0)},
        {{"Unit1.pp"}, fmt("Unit1.pp") + Summary(1, 1, 0, 0)},
        {{"Unit1.*", "*.pp"}, fmt("Unit1.pas") + fmt("Unit1.pp") + NotDelphi(2, ".dfm 1, .dproj 1") + Summary(4, 2, 0, 2)},
    };
    for (const auto& c : cases) {
        tree_.Put("Unit1.pas", kChanging);
        tree_.Put("Unit1.pp", kChanging);
        tree_.Put("Unit1.dfm", kForm);
        tree_.Put("Unit1.dproj", kProject);
        tree_.Put("sub/Unit2.DFM", kForm);
        tree_.Put("sub/README", "text");
        const TRunResult r = Run(c.args);
        EXPECT_EQ(r.Out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.Code, 0) << testing::PrintToString(c.args);
        EXPECT_EQ(tree_.Get("Unit1.dfm"), kForm);
        EXPECT_EQ(tree_.Get("Unit1.dproj"), kProject);
    }
}

// No write bit for anyone: root, who could write it anyway, leaves it too.
TEST_F(MeantSources, ReadOnlyFileIsNeverRewritten)
{
    tree_.Put("ro.pas", kChanging);
    tree_.Put("rw.pas", kChanging);
    ASSERT_EQ(::chmod(P("ro.pas").c_str(), 0444), 0);
    TRunResult r = Run({"ro.pas", "rw.pas"});
    EXPECT_EQ(r.Out, "  skip  " + P("ro.pas") + " (read-only file - no write permission for anyone)\r\n  fmt   " +
                         P("rw.pas") + "\r\n" + Summary(2, 1, 0, 1));
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(tree_.Get("ro.pas"), kChanging);

    r = Run({"--check", "ro.pas"});
    EXPECT_EQ(r.Out, "  DIFF  " + P("ro.pas") + "\r\n\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 1);
    // Into another directory the source is only read.
    r = Run({"--out", "out", "ro.pas"});
    EXPECT_EQ(r.Out, "  fmt   " + P("ro.pas") + " -> " + P("out/ro.pas") + "\r\n" + Summary(1, 1, 0, 0));
    EXPECT_EQ(tree_.Get("ro.pas"), kChanging);
}

TEST_F(MeantSources, ProfileWithoutOptionsStopsBeforeAnyFile)
{
    // The first 24 bytes of an x86-64 shared object: identification, type,
    // machine, version.
    static constexpr char kElfStart[] = "\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0";
    const std::string binary(kElfStart, sizeof kElfStart - 1);
    const std::string cases[] = {
        "",
        binary,
        "<TgConfig>\r\n<Option Name=\"DelphiForm",  // cut off before its first option
        "[*.pas]\nindent_size = 2\n",                 // an .editorconfig, not a profile
    };
    for (const auto& profile : cases) {
        tree_.Put("p.config", profile);
        tree_.Put("a.pas", kChanging);
        const TRunResult r = Run({"--config", "p.config", "--out", "out", "a.pas"});
        EXPECT_EQ(r.Out, "ERROR: --config profile holds no formatter option: p.config (empty, damaged or not a "
                         "formatter profile) - no file touched\r\n")
            << testing::PrintToString(profile);
        EXPECT_EQ(r.Code, 2);
        EXPECT_FALSE(fs::exists(tree_.Root / "out")) << testing::PrintToString(profile);
        EXPECT_EQ(tree_.Get("a.pas"), kChanging);
    }
}

TEST_F(MeantSources, PathsThatAreNoFileSayWhy)
{
    fs::create_directories(tree_.Root / "dir");
    ASSERT_EQ(::mkfifo(P("fifo.pas").c_str(), 0644), 0);
    tree_.Put("file.pas", "unit A;\r\n");
    const std::string overlong = std::string(300, 'x') + ".pas";
    const TRunResult r = Run({"--check", "dir", "fifo.pas", "/dev/null", overlong, "gone.pas", "file.pas/*.pas",
                              "nodir/*.pas", "file.pas/x.pas"});
    EXPECT_EQ(r.Out, "ERROR: not a file (a directory): dir\r\n"
                     "ERROR: not a file (a FIFO): fifo.pas\r\n"
                     "ERROR: not a file (a device): /dev/null\r\n"
                     "ERROR: path too long: " + overlong + "\r\n"
                     "ERROR: file not found: gone.pas\r\n"
                     "ERROR: not a directory (a file): file.pas/\r\n"
                     "ERROR: directory not found: nodir/\r\n"
                     "ERROR: cannot access (Not a directory): file.pas/x.pas\r\n"
                     "ERROR: --check found no file to check\r\n"
                     "\r\n--- 0 file(s): 0 would change, 0 ok, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 2);
    // A profile that is no file is named for what it is.
    for (const auto& [config, cause] : {std::pair<std::string, std::string>{"dir", "not a file (a directory)"},
                                        {"/dev/null", "not a file (a device)"},
                                        {"gone.config", "file not found"}}) {
        const TRunResult c = Run({"--config", config, "file.pas"});
        EXPECT_EQ(c.Out, cause == "file not found" ? "ERROR: --config file not found: " + config + "\r\n"
                                                   : "ERROR: --config " + config + ": " + cause + "\r\n");
        EXPECT_EQ(c.Code, 2);
    }
}

// A mask that matches nothing is named, and a check that finds no file at
// all, or no Delphi source, fails: a typo in a script, or sources moved
// away, must not switch the check off.
TEST_F(MeantSources, MaskMatchingNothingIsNamed)
{
    tree_.Put("Unit1.pas", kChanging);
    tree_.Put("forms/Unit1.dfm", kForm);
    tree_.Put("forms/Unit1.dproj", kProject);
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int code;
    } cases[] = {
        {{"--check", "*.pass"},
         "WARN: no file matches *.pass\r\nERROR: --check found no file to check\r\n\r\n--- 0 file(s): 0 would change, 0 ok, 0 skipped ---\r\n",
         2},
        {{"--check", "*.pass", "*.pas"},
         "WARN: no file matches *.pass\r\n  DIFF  " + P("Unit1.pas") + "\r\n\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n",
         1},
        {{"--check", "-r", "forms/*"},
         NotDelphi(2, ".dfm 1, .dproj 1") +
             "ERROR: --check found no Delphi source to check\r\n\r\n--- 2 file(s): 0 would change, 0 ok, 2 skipped ---\r\n",
         2},
        // Outside a check, nothing to do is no failure.
        {{"-r", "*.pass"}, "WARN: no file matches *.pass\r\n" + Summary(0, 0, 0, 0), 0},
        {{"-r", "forms/*"}, NotDelphi(2, ".dfm 1, .dproj 1") + Summary(2, 0, 0, 2), 0},
    };
    for (const auto& c : cases) {
        const TRunResult r = Run(c.args);
        EXPECT_EQ(r.Out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.Code, c.code) << testing::PrintToString(c.args);
    }
}

// Under -r a directory or a name the system will not give is an error: a
// --check that passed over it would pass without checking.
TEST_F(MeantSources, RecursionReportsWhatItCannotRead)
{
    tree_.Put("a.pas", "unit A;\r\n");
    fs::create_symlink("nowhere.pas", tree_.Root / "dangling.pas");
    fs::create_symlink("nowhere.txt", tree_.Root / "dangling.txt");
    // A tree deeper than the longest path the system takes: its last
    // directory can be made (relative to its parent) but not opened by path.
    std::string deep = "deep", tooLong;
    fs::create_directories(tree_.Root / deep);
    int dir = ::open(P(deep).c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    const std::string part(200, 'd');
    while (tooLong.empty()) {
        ASSERT_EQ(::mkdirat(dir, part.c_str(), 0755), 0);
        const int sub = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(dir);
        dir = sub;
        ASSERT_GE(dir, 0);
        deep += "/" + part;
        if (P(deep).size() >= PATH_MAX) tooLong = P(deep);
    }
    ::close(dir);

    const TRunResult r = Run({"--check", "-r", "*.pas"});
    EXPECT_EQ(r.Out.rfind("ERROR: cannot read " + P("dangling.pas") + ": No such file or directory\r\n"
                          "ERROR: cannot read " + tooLong + ": File name too long\r\n"
                          "  ok    " + P("a.pas") + "\r\n",
                          0),
              0u)
        << r.Out.substr(0, 3000);
    EXPECT_EQ(r.Code, 2);

    if (::geteuid() != 0) return;
    // A directory its reader may not open; root opens every one, so the
    // run is made as the user nobody.
    fs::remove_all(tree_.Root / "deep");
    fs::create_directories(tree_.Root / "closed");
    tree_.Put("closed/b.pas", "unit B;\r\n");
    ASSERT_EQ(::chmod(P("closed").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(tree_.Root.c_str(), 0755), 0);
    TChildOptions nobody;
    nobody.Uid = 65534;
    nobody.Gid = 65534;
    const TRunResult closed = Run({"--check", "-r", "*.pas"}, nobody);
    EXPECT_EQ(closed.Out, "ERROR: cannot read " + P("dangling.pas") + ": No such file or directory\r\n"
                          "ERROR: cannot read " + P("closed") + ": Permission denied\r\n"
                          "  ok    " + P("a.pas") + "\r\n\r\n--- 1 file(s): 0 would change, 1 ok, 0 skipped ---\r\n");
    EXPECT_EQ(closed.Code, 2);
}
