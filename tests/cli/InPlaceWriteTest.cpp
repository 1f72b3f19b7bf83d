// Rewriting a file in place through the real build/Formatter: the file stays
// the one file its hard links share, keeps its owner, group and permission
// bits when another user rewrites it, and a directory that takes no new
// file is either worked around or named as the cause.

#include "tests/cli/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using kavo::testrun::RunProgram;
using kavo::testrun::TRunOptions;
using kavo::testrun::TRunResult;
using kavo::testrun::kChanging;
using kavo::testrun::kFormatted;

namespace {


// Users that exist nowhere else: the owner of the files and the one who
// runs the program.
constexpr uid_t kOwner = 4242;
constexpr uid_t kRunner = 4343;

class InPlaceWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("kavo-inplace-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "src");
        fs::create_directories(root_ / "tmp");
        ::chmod(root_.c_str(), 0755);
        ::chmod((root_ / "tmp").c_str(), 0777);
        fs::create_directories(root_ / "state");
        ::chmod((root_ / "state").c_str(), 0777);
        Put("src/.editorconfig", "root = true\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Put(const std::string& rel, const std::string& bytes)
    {
        std::ofstream(root_ / rel, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& rel)
    {
        std::ifstream in(root_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string P(const std::string& rel) { return (root_ / rel).string(); }
    struct stat Stat(const std::string& rel)
    {
        struct stat st {};
        EXPECT_EQ(::stat(P(rel).c_str(), &st), 0) << rel;
        return st;
    }
    // The names in a directory, so a temporary file left behind shows.
    std::vector<std::string> Names(const std::string& rel)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root_ / rel)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the program in src/, as kRunner when asked; its temporary
    // directory is tmp/ and its state directory state/, so a file left
    // there shows too.
    TRunResult Run(const std::vector<std::string>& args, bool asRunner = false)
    {
        TRunOptions options;
        options.Env = {{"TMPDIR", P("tmp")}, {"XDG_STATE_HOME", P("state")}};
        if (asRunner) {
            options.Uid = kRunner;
            options.Gid = kRunner;
        }
        return RunProgram(kavo::testrun::FormatterExe(), args, P("src"), options);
    }

    fs::path root_;
};

} // namespace

TEST_F(InPlaceWrite, HardLinksStayOneFile)
{
    Put("src/a.pas", kChanging);
    ::chmod(P("src/a.pas").c_str(), 0640);
    fs::create_directories(root_ / "src/sub");
    fs::create_hard_link(P("src/a.pas"), P("src/b.pas"));
    fs::create_hard_link(P("src/a.pas"), P("src/sub/c.pas"));
    const ino_t inode = Stat("src/a.pas").st_ino;

    const TRunResult r = Run({"a.pas"});
    EXPECT_EQ(r.Out, "  fmt   " + P("src/a.pas") + "\r\n\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
    for (const std::string rel : {"src/a.pas", "src/b.pas", "src/sub/c.pas"}) {
        const struct stat st = Stat(rel);
        EXPECT_EQ(st.st_ino, inode) << rel;
        EXPECT_EQ(st.st_nlink, 3u) << rel;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << rel;
        EXPECT_EQ(Get(rel), kFormatted) << rel;
    }
    // A shorter text leaves no stale bytes at the end (one blank line stays).
    Put("src/a.pas", kFormatted + "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(Run({"b.pas"}).Code, 0);
    EXPECT_EQ(Get("src/sub/c.pas"), kFormatted + "\r\n");
    EXPECT_EQ(Names("src"), (std::vector<std::string>{".editorconfig", "a.pas", "b.pas", "sub"}));
    EXPECT_TRUE(Names("tmp").empty());
}

// Another user who may write the file rewrites it: owner, group and
// permission bits stay, whether or not the directory lets the program put a
// new file beside it.
TEST_F(InPlaceWrite, OwnerAndGroupKeptWhenAnotherUserRewrites)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to create files of other users and run as one";
    struct Case {
        const char* what;
        mode_t dirMode;
        uid_t owner;
        mode_t fileMode;
    } cases[] = {
        {"another user's file, directory open to all", 0777, kOwner, 0666},
        {"another user's file, directory not writable", 0755, kOwner, 0666},
        {"group-writable file of another user", 0777, kOwner, 0664},
        {"own file, directory not writable", 0755, kRunner, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("src/a.pas", kChanging);
        // The group-writable case: the runner's group owns the file.
        const gid_t group = c.fileMode == 0664 ? kRunner : c.owner;
        ASSERT_EQ(::chown(P("src/a.pas").c_str(), c.owner, group), 0);
        ASSERT_EQ(::chmod(P("src/a.pas").c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(P("src").c_str(), c.dirMode), 0);

        const TRunResult r = Run({"a.pas"}, true);
        EXPECT_EQ(r.Out.rfind("  fmt   " + P("src/a.pas") + "\r\n", 0), 0u) << r.Out;
        EXPECT_EQ(r.Code, 0);
        const struct stat st = Stat("src/a.pas");
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode);
        EXPECT_EQ(Get("src/a.pas"), kFormatted);
        EXPECT_EQ(Names("src"), (std::vector<std::string>{".editorconfig", "a.pas"}));
        EXPECT_TRUE(Names("tmp").empty());
        if (fs::exists(root_ / "state/kavo-formatter")) {
            EXPECT_TRUE(Names("state/kavo-formatter").empty());
        }
    }
}

// What cannot be written is refused with its cause, and nothing changes.
TEST_F(InPlaceWrite, RefusalsNameTheirCause)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user that lacks the permissions";
    Put("src/a.pas", kChanging);
    ASSERT_EQ(::chown(P("src/a.pas").c_str(), kOwner, kOwner), 0);
    ASSERT_EQ(::chmod(P("src/a.pas").c_str(), 0644), 0);
    fs::create_directories(root_ / "out");

    // A file the runner may not write stays as it is.
    TRunResult r = Run({"a.pas"}, true);
    EXPECT_EQ(r.Out.rfind("  ERROR " + P("src/a.pas") + ": EFCreateError: Cannot create file \"" + P("src/a.pas") +
                              "\". Permission denied - skipped\r\n",
                          0),
              0u)
        << r.Out;
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(Get("src/a.pas"), kChanging);

    // A new file in a directory the runner may not write names the directory.
    r = Run({"--out", P("out"), "a.pas"}, true);
    EXPECT_EQ(r.Out.rfind("  ERROR " + P("src/a.pas") + ": EFCreateError: Cannot create file \"" + P("out/a.pas") +
                              "\". The directory \"" + P("out") +
                              "\" does not allow new files (Permission denied) - skipped\r\n",
                          0),
              0u)
        << r.Out;
    EXPECT_EQ(r.Code, 2);
    EXPECT_TRUE(Names("out").empty());
    EXPECT_TRUE(Names("tmp").empty());
}
