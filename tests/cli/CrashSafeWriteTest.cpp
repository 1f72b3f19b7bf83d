// Writes that survive a crash and files that change while they are
// formatted, through the real program: build/Formatter killed by strace at
// each system call of both write paths, and Formatter-testhook (the same
// program with a hook) to change a file between reading and replacing it.

#include "tests/cli/ProgramRun.h"

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/mount.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using kavo::testrun::RunProgram;
using kavo::testrun::TRunOptions;
using kavo::testrun::TRunResult;

namespace {

// The new text is the shorter, so an overwrite cut short leaves a tail.
const std::string kOld =
    "unit A;\r\ninterface\r\nimplementation\r\nprocedure P;\r\nbegin\r\nx:=1;            \r\nend;\r\nend.\r\n";
const std::string kNew =
    "unit A;\r\ninterface\r\nimplementation\r\nprocedure P;\r\nbegin\r\n  x := 1;\r\nend;\r\nend.\r\n";

constexpr uid_t kRunner = 4343;

// The line of a file whose old text waits in a copy for its user.
std::string LeftoverLine(const std::string& path, const std::string& copy)
{
    return "  ERROR " + path + ": an interrupted run left its old text in " + copy +
           " (compare the file with the copy, keep the right text, delete the copy and run again) - file left "
           "untouched\r\n";
}

// What a copy of a file since gone is said to hold.
std::string StaleNote(const std::string& origin)
{
    return "old text of " + origin +
           ", a file since gone or replaced, that an interrupted run left; it blocks nothing - compare, keep what you "
           "need and delete it";
}

std::string HookExe() { return kavo::testrun::RunnableByAnyone(std::string(KAVO_BINARY_DIR) + "/Formatter-testhook"); }

bool StraceWorks()
{
    if (::access("/usr/bin/strace", X_OK) != 0) return false;
    return RunProgram("/usr/bin/strace", {"-f", "-qq", "-o", "/dev/null", "/bin/true"}, "/").Code == 0;
}

// What strace wrote to its log, one system call a line.
struct TTrace {
    explicit TTrace(const std::string& log)
    {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) Lines.push_back(line);
    }
    using TAt = std::vector<std::string>::const_iterator;
    // The first line in [from, to) that holds every part, or `to`.
    TAt Find(TAt from, TAt to, const std::vector<std::string>& parts) const
    {
        return std::find_if(from, to, [&](const std::string& l) { return Holds(l, parts); });
    }
    long Count(const std::vector<std::string>& parts) const
    {
        return std::count_if(Lines.begin(), Lines.end(), [&](const std::string& l) { return Holds(l, parts); });
    }
    static bool Holds(const std::string& line, const std::vector<std::string>& parts)
    {
        return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return line.find(p) != std::string::npos; });
    }
    std::vector<std::string> Lines;
};

class CrashSafeWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() /
                ("kavo-crashsafe-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        for (const char* d : {"src", "state", "out", "elsewhere"}) fs::create_directories(root_ / d);
        ::chmod(root_.c_str(), 0755);
        ::chmod((root_ / "state").c_str(), 0777);
        Put("src/.editorconfig", "root = true\n");
        Put("out/.editorconfig", "root = true\n");
    }
    void TearDown() override
    {
        ::chmod((root_ / "src").c_str(), 0755);
        fs::remove_all(root_);
    }

    void Put(const std::string& rel, const std::string& bytes) { std::ofstream(root_ / rel, std::ios::binary) << bytes; }
    // Last written an hour ago, longer than any run writes a file.
    void Age(const std::string& rel)
    {
        fs::last_write_time(root_ / rel, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::string Get(const std::string& rel)
    {
        std::ifstream in(root_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string P(const std::string& rel) { return (root_ / rel).string(); }
    // src/ afresh, holding a.pas with the old text.
    void FreshSource()
    {
        fs::remove_all(root_ / "src");
        fs::create_directories(root_ / "src");
        Put("src/.editorconfig", "root = true\n");
        Put("src/a.pas", kOld);
    }
    std::vector<std::string> Names(const std::string& rel)
    {
        std::vector<std::string> names;
        if (fs::exists(root_ / rel))
            for (const auto& e : fs::directory_iterator(root_ / rel)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TRunOptions Options(bool asRunner, std::vector<std::pair<std::string, std::string>> env = {})
    {
        TRunOptions o;
        o.Env = {{"XDG_STATE_HOME", P("state")}};
        o.Env.insert(o.Env.end(), env.begin(), env.end());
        o.Env.push_back({"KAVO_FORMATTER_THREADS", "1"});
        if (asRunner) {
            o.Uid = kRunner;
            o.Gid = kRunner;
        }
        return o;
    }
    TRunResult Run(const std::vector<std::string>& args, bool asRunner = false,
                   std::vector<std::pair<std::string, std::string>> env = {})
    {
        return RunProgram(kavo::testrun::FormatterExe(), args, P("src"), Options(asRunner, std::move(env)));
    }
    // The program with a shell command run just before it replaces a file.
    TRunResult RunWithHook(const std::string& command, const std::vector<std::string>& args)
    {
        return RunProgram(HookExe(), args, P("src"), Options(false, {{"KAVO_TEST_BEFORE_REPLACE", command}}));
    }

    // The copy of the old text an interrupted run left, if any.
    std::optional<std::string> Leftover()
    {
        if (fs::exists(root_ / "src/.a.pas.~kavo-old") && Get("src/.a.pas.~kavo-old") != kStaleText)
            return P("src/.a.pas.~kavo-old");
        for (const auto& n : Names("state/kavo-formatter"))
            if (n.ends_with(".~kavo-old")) return P("state/kavo-formatter/" + n);
        return std::nullopt;
    }
    // A copy of old text of a file since gone, at the name of a.pas's copy.
    static constexpr const char* kStaleText = "old text of a file since gone";
    void PutStaleCopy()
    {
        Put("src/.a.pas.~kavo-old", kStaleText);
        Put("src/.a.pas.~kavo-from", "old text of: " + P("src/gone.pas") + "\ndevice: 1\ninode: 2\nborn: unknown\n");
    }
    // The names of the stale copy in src/ (one, unless it got lost or
    // doubled), each checked to have its record.
    std::vector<std::string> StaleCopies()
    {
        std::vector<std::string> found;
        for (const auto& n : Names("src")) {
            if (!n.starts_with(".a.pas.") || !n.ends_with(".~kavo-old") || Get("src/" + n) != kStaleText) continue;
            found.push_back(n);
            EXPECT_EQ(Get("src/" + n.substr(0, n.size() - 10) + ".~kavo-from").rfind("old text of: " + P("src/gone.pas"), 0),
                      0u)
                << n;
        }
        return found;
    }

    fs::path root_;
};

} // namespace

// The line of a temporary file that a killed run left beside a source.
std::string TemporaryFileLine(const std::string& path)
{
    return "  WARN  " + path + ": a temporary file a killed run left - delete it\r\n";
}

// The program is killed at the N-th call of each system call a write makes,
// for every N the run reaches. Each time the file holds its old or its new
// text, or its old text is in a copy that has its record; the next run then
// names that copy and leaves the file alone (also through a name given the
// file since, in its directory or another, and after a move to another
// directory), or formats the file as usual,
// and names every temporary file left beside it. Output into a name that
// another file shares never touches that file.
TEST_F(CrashSafeWrite, KilledAtAnyWriteCallLosesNoText)
{
    if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here (install strace; ptrace allowed)";
    struct Path {
        const char* what;
        bool linked;         // a hard link makes the program overwrite in place
        bool asRunner;       // run by another user than root
        uid_t owner;         // of the file
        mode_t dirMode;      // of its directory (owned by root)
        bool copyBeside;     // where the copy of the old text goes
        bool out = false;    // --out over a file that has another name
        bool stale = false;  // a copy of a file since gone stands where the copy goes
    };
    std::vector<Path> paths = {
        {"rename", false, false, ::geteuid(), 0755, false},
        // Found through every link, so the next run goes through the other one.
        {"hard-linked: in place, copy in the state directory", true, false, ::geteuid(), 0755, false},
        {"--out over a hard-linked file: a new file", false, false, ::geteuid(), 0755, false, true},
    };
    if (::geteuid() == 0) {
        paths.push_back({"another user's file: in place, copy beside", false, true, 4242, 0777, true});
        paths.push_back({"a directory that takes no new file: in place, copy in the state directory", false, true,
                         kRunner, 0755, false});
        paths.push_back(
            {"another user's file, a stale copy beside it: moved aside, copy beside", false, true, 4242, 0777, true, false, true});
    }
    const char* calls[] = {"openat", "write",  "pwrite64", "fsync",  "ftruncate", "fallocate", "rename", "renameat2",
                           "link",   "unlink", "mkdir",    "fchown", "fchmod",    "fsetxattr", "close",     "fcntl"};
    const std::string kSaved = "saved yesterday";

    for (const Path& path : paths) {
        SCOPED_TRACE(path.what);
        int kills = 0, killedWithCopy = 0, killedOld = 0, killedNew = 0;
        const std::vector<std::string> args =
            path.out ? std::vector<std::string>{"--out", P("out"), "a.pas"} : std::vector<std::string>{"a.pas"};
        // The file the run writes, and what it holds before.
        const std::string written = path.out ? "out/a.pas" : "src/a.pas";
        const std::string before = path.out ? kSaved : kOld;
        for (const char* call : calls) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(call) + " call " + std::to_string(n));
                // A fresh start: the old text, no copy, no stray temporary file.
                ::chmod(P("src").c_str(), 0755);
                for (const char* d : {"src", "out", "elsewhere", "state/kavo-formatter"}) fs::remove_all(root_ / d);
                for (const char* d : {"src", "out", "elsewhere"}) fs::create_directories(root_ / d);
                Put("src/.editorconfig", "root = true\n");
                Put("src/a.pas", kOld);
                if (path.linked) fs::create_hard_link(P("src/a.pas"), P("src/b.pas"));
                if (path.out) {
                    Put("elsewhere/a.pas", kSaved);
                    fs::create_hard_link(P("elsewhere/a.pas"), P("out/a.pas"));
                }
                if (path.stale) PutStaleCopy();
                if (path.owner != ::geteuid()) {
                    ASSERT_EQ(::chown(P("src/a.pas").c_str(), path.owner, path.owner), 0);
                }
                ASSERT_EQ(::chmod(P("src/a.pas").c_str(), 0666), 0);
                ASSERT_EQ(::chmod(P("src").c_str(), path.dirMode), 0);

                std::vector<std::string> traced = {"-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
                                                   std::string("inject=") + call + ":signal=SIGKILL:when=" + std::to_string(n),
                                                   kavo::testrun::FormatterExe()};
                traced.insert(traced.end(), args.begin(), args.end());
                const TRunResult killed = RunProgram("/usr/bin/strace", traced, P("src"), Options(path.asRunner));
                if (killed.Code != -1) {
                    // The run got past its last such call.
                    EXPECT_EQ(killed.Code, 0) << killed.Out;
                    EXPECT_EQ(Get(written), kNew);
                    EXPECT_FALSE(Leftover());
                    break;
                }
                ++kills;
                const std::string now = Get(written);
                if (path.linked) {
                    EXPECT_EQ(Get("src/b.pas"), now);
                }
                if (path.out) {
                    EXPECT_EQ(Get("src/a.pas"), kOld);
                    EXPECT_EQ(Get("elsewhere/a.pas"), kSaved);
                }
                const std::optional<std::string> copy = Leftover();
                // What the next run names before the file: temporary files
                // (once no run can still be writing them), and the stale
                // copy once it is moved aside.
                std::string named;
                for (const char* dir : {"src", "out"})
                    for (const auto& name : Names(dir)) {
                        const std::string at = P(std::string(dir) + "/" + name);
                        if (name.starts_with(".~kavo-") && name.ends_with(".tmp")) {
                            Age(std::string(dir) + "/" + name);
                            named += TemporaryFileLine(at);
                        }
                        if (name.starts_with(".a.pas.") && name != ".a.pas.~kavo-old" && name.ends_with(".~kavo-old"))
                            named += "  WARN  " + at + ": holds " + StaleNote(P("src/gone.pas")) + "\r\n";
                    }
                if (path.stale) {
                    EXPECT_EQ(StaleCopies().size(), 1u);
                }
                const std::string name = path.linked ? "b.pas" : "a.pas";
                std::vector<std::string> nextArgs = args;
                nextArgs.back() = name;
                const TRunResult next = Run(nextArgs, path.asRunner);
                if (copy) {
                    ++killedWithCopy;
                    EXPECT_EQ(copy->ends_with("/src/.a.pas.~kavo-old"), path.copyBeside) << *copy;
                    std::ifstream in(*copy, std::ios::binary);
                    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kOld);
                    // Never a copy without the record of its file.
                    std::ifstream record(copy->substr(0, copy->size() - 10) + ".~kavo-from", std::ios::binary);
                    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(record), {}).rfind("old text of: " + P("src/a.pas") + "\n", 0),
                              0u);
                    EXPECT_EQ(next.Out, named + LeftoverLine(P("src/" + name), *copy) +
                                            "\r\n--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n");
                    EXPECT_EQ(next.Code, 2);
                    EXPECT_EQ(Get("src/a.pas"), now);
                    if (!path.linked) {
                        // A name given the file since finds the copy too.
                        fs::create_hard_link(P("src/a.pas"), P("src/z.pas"));
                        const TRunResult later = Run({"--check", "z.pas"}, path.asRunner);
                        EXPECT_EQ(later.Out, named + LeftoverLine(P("src/z.pas"), *copy) +
                                                 "\r\n--- 1 file(s): 0 would change, 0 ok, 1 skipped ---\r\n");
                        EXPECT_EQ(later.Code, 2);
                        fs::remove(P("src/z.pas"));
                    }
                    if (path.copyBeside) {
                        // So does a name in another directory, and the
                        // file moved there, where no copy stands beside it.
                        Put("elsewhere/.editorconfig", "root = true\n");
                        fs::create_hard_link(P("src/a.pas"), P("elsewhere/h.pas"));
                        const TRunResult linked = Run({"--check", P("elsewhere/h.pas")}, path.asRunner);
                        EXPECT_EQ(linked.Out, LeftoverLine(P("elsewhere/h.pas"), *copy) +
                                                  "\r\n--- 1 file(s): 0 would change, 0 ok, 1 skipped ---\r\n");
                        EXPECT_EQ(linked.Code, 2);
                        fs::remove(P("elsewhere/h.pas"));
                        fs::rename(P("src/a.pas"), P("elsewhere/q.pas"));
                        const TRunResult moved = Run({P("elsewhere/q.pas")}, path.asRunner);
                        EXPECT_EQ(moved.Out, LeftoverLine(P("elsewhere/q.pas"), *copy) +
                                                 "\r\n--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n");
                        EXPECT_EQ(moved.Code, 2);
                        EXPECT_EQ(Get("elsewhere/q.pas"), now);
                        // A run over the old directory says where the
                        // copy's file went, not that it is gone.
                        Put("src/other.pas", kNew);
                        const TRunResult left = Run({"--check", P("elsewhere/q.pas"), "other.pas"}, path.asRunner);
                        EXPECT_NE(left.Out.find("  WARN  " + *copy + ": holds old text of " + P("src/a.pas") +
                                                ", a file since moved or given a name in another directory, that an "
                                                "interrupted run left; a run over it there is refused until you compare "
                                                "it with the copy, keep the right text and delete the copy\r\n"),
                                  std::string::npos)
                            << left.Out;
                        EXPECT_NE(left.Out.find(LeftoverLine(P("elsewhere/q.pas"), *copy)), std::string::npos) << left.Out;
                        fs::remove(P("src/other.pas"));
                        fs::rename(P("elsewhere/q.pas"), P("src/a.pas"));
                    }
                } else {
                    ASSERT_TRUE(now == before || now == kNew) << now;
                    ++(now == before ? killedOld : killedNew);
                    EXPECT_EQ(next.Out.rfind(named, 0), 0u) << next.Out;
                    EXPECT_EQ(next.Code, 0) << next.Out;
                    EXPECT_EQ(Get(written), kNew);
                }
                if (path.out) {
                    EXPECT_EQ(Get("src/a.pas"), kOld);
                    EXPECT_EQ(Get("elsewhere/a.pas"), kSaved);
                }
                if (path.stale) {
                    EXPECT_EQ(StaleCopies().size(), 1u);
                }
            }
        }
        // Each path was cut before, during and after its replacement.
        EXPECT_GT(killedOld, 0);
        if (path.linked || path.asRunner) {  // the in-place paths
            EXPECT_GT(killedWithCopy, 0);
        } else {
            EXPECT_GT(killedNew, 0);
            EXPECT_EQ(killedWithCopy, 0);
        }
        EXPECT_GT(kills, killedOld);
    }
}

// The renames are made durable: each directory is synced once for all the
// files renamed in it, as soon as the last of them is written, and before
// the summary is printed.
TEST_F(CrashSafeWrite, DirectorySyncedAfterRenames)
{
    if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
    Put("src/a.pas", kOld);
    Put("src/b.pas", kOld);
    fs::create_directories(root_ / "src/sub");
    Put("src/sub/c.pas", kOld);
    const std::string log = P("trace.log");
    const TRunResult r = RunProgram("/usr/bin/strace",
                                    {"-f", "-qq", "-y", "-s", "200", "-o", log, "-e", "trace=rename,fsync,openat,write",
                                     kavo::testrun::FormatterExe(), "a.pas", "b.pas", "sub/c.pas"},
                                    P("src"), Options(false));
    EXPECT_EQ(r.Code, 0) << r.Out;
    const TTrace trace(log);
    const auto end = trace.Lines.end();
    const auto summary = trace.Find(trace.Lines.begin(), end, {"write(", "--- 3 file(s)"});
    ASSERT_NE(summary, end);
    const auto renamedB = trace.Find(trace.Lines.begin(), summary, {"rename(", "b.pas\")"});
    ASSERT_NE(renamedB, summary);
    const auto synced = trace.Find(renamedB, summary, {"fsync(", "<" + P("src") + ">)"});
    ASSERT_NE(synced, summary);
    const auto renamedC = trace.Find(trace.Lines.begin(), summary, {"rename(", "c.pas\")"});
    EXPECT_GT(renamedC, synced);
    EXPECT_NE(trace.Find(renamedC, summary, {"fsync(", "<" + P("src/sub") + ">)"}), summary);
    EXPECT_EQ(trace.Count({"fsync(", "<" + P("src") + ">)"}), 1);
}

// An overwrite in place puts each step on disk before the next relies on
// it: the record of the copy before the copy appears, the copy's name before
// the first byte of the file is written, the new text before the copy goes.
TEST_F(CrashSafeWrite, InPlaceStepsReachTheDiskInOrder)
{
    if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
    Put("src/a.pas", kOld);
    fs::create_hard_link(P("src/a.pas"), P("src/b.pas"));
    const std::string log = P("trace.log");
    const TRunResult r = RunProgram("/usr/bin/strace",
                                    {"-f", "-qq", "-y", "-s", "300", "-o", log, "-e",
                                     "trace=rename,renameat2,link,fsync,pwrite64,unlink", kavo::testrun::FormatterExe(),
                                     "a.pas"},
                                    P("src"), Options(false));
    ASSERT_EQ(r.Code, 0) << r.Out;
    const TTrace trace(log);
    const auto end = trace.Lines.end();
    const std::string state = P("state/kavo-formatter");
    const auto record = trace.Find(trace.Lines.begin(), end, {"rename", ".~kavo-from\""});
    const auto copy = trace.Find(trace.Lines.begin(), end, {"rename", ".~kavo-old\""});
    const auto written = trace.Find(trace.Lines.begin(), end, {"pwrite64(", "a.pas>"});
    const auto removed = trace.Find(trace.Lines.begin(), end, {"unlink(", ".~kavo-old\""});
    ASSERT_NE(record, end);
    ASSERT_LT(record, copy);
    ASSERT_LT(copy, written);
    ASSERT_LT(written, removed);
    // The record's bytes, then its name, are on disk before the copy appears.
    EXPECT_NE(trace.Find(trace.Lines.begin(), record, {"fsync(", state + "/.~kavo-"}), record);
    EXPECT_NE(trace.Find(record, copy, {"fsync(", "<" + state + ">)"}), copy);
    // The copy's name is on disk before the file is touched.
    EXPECT_NE(trace.Find(copy, written, {"fsync(", "<" + state + ">)"}), written);
    // The new text is on disk before its copy goes.
    EXPECT_NE(trace.Find(written, removed, {"fsync(", "a.pas>)"}), removed);
    EXPECT_EQ(Get("src/b.pas"), kNew);
}

// An append, an editor's save and a symlink put in the file's place between
// reading and replacing: on both write paths the file is left as the other
// party left it, and nothing is written through the link.
TEST_F(CrashSafeWrite, FileChangedWhileFormattedIsLeftAlone)
{
    struct Change {
        const char* what;
        const char* command;
    } changes[] = {
        {"appended", "printf 'x' >> \"$1\""},
        {"saved by an editor", "printf 'edited' > \"$1.new\" && mv \"$1.new\" \"$1\""},
        {"replaced by a symlink", "mv \"$1\" \"$1.moved\" && ln -s ../elsewhere/victim.pas \"$1\""},
        {"touched", "touch -d '2001-01-01' \"$1\""},
        // Root could write it anyway; its change time says it changed.
        {"made read-only", "chmod 444 \"$1\""},
    };
    for (const bool linked : {false, true}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.what) + (linked ? ", hard-linked" : ""));
            fs::remove_all(root_ / "src");
            fs::create_directories(root_ / "src");
            Put("src/.editorconfig", "root = true\n");
            Put("src/a.pas", kOld);
            Put("elsewhere/victim.pas", "victim");
            if (linked) fs::create_hard_link(P("src/a.pas"), P("src/b.pas"));
            const TRunResult r = RunWithHook(c.command, {"a.pas"});
            EXPECT_EQ(r.Out, "  ERROR " + P("src/a.pas") +
                                 ": changed while being formatted - file left untouched\r\n\r\n--- 1 file(s): 0 formatted, 0 "
                                 "unchanged, 1 skipped ---\r\n");
            EXPECT_EQ(r.Code, 2);
            EXPECT_EQ(Get("elsewhere/victim.pas"), "victim");
            const std::string now = Get("src/a.pas");
            EXPECT_TRUE(now == kOld + "x" || now == "edited" || now == "victim" || now == kOld) << now;
            EXPECT_FALSE(Leftover());
            for (const auto& n : Names("src")) EXPECT_EQ(n.find(".~kavo"), std::string::npos) << n;
        }
    }
    // Without a change the hooked program writes as usual.
    fs::remove(root_ / "src/b.pas");
    fs::remove(root_ / "src/a.pas");
    Put("src/a.pas", kOld);
    EXPECT_EQ(RunWithHook("true", {"a.pas"}).Code, 0);
    EXPECT_EQ(Get("src/a.pas"), kNew);
}

// The line of a file beside which a copy without a record waits.
std::string RecordlessLine(const std::string& path, const std::string& copy)
{
    return "  ERROR " + path + ": an interrupted run left old text in " + copy +
           " with no readable record of the file it was taken from; it may be this file's (compare the file with the "
           "copy, keep the right text, delete the copy and run again) - file left untouched\r\n";
}

// A copy of old text beside the file, as an interrupted run leaves it (and
// one whose record is lost), keeps the file from every kind of run until the
// user decides, under every name of the file.
TEST_F(CrashSafeWrite, LeftoverCopyStopsEveryMode)
{
    Put("src/a.pas", kOld);
    struct stat st {};
    ASSERT_EQ(::stat(P("src/a.pas").c_str(), &st), 0);
    const std::string copy = P("src/.a.pas.~kavo-old");
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "with its record" : "without a record");
        fs::remove(root_ / "src/b.pas");
        Put("src/.a.pas.~kavo-old", kOld);
        fs::remove(root_ / "src/.a.pas.~kavo-from");
        if (recorded)
            Put("src/.a.pas.~kavo-from", "old text of: " + P("src/a.pas") + "\ndevice: " + std::to_string(st.st_dev) +
                                             "\ninode: " + std::to_string(st.st_ino) + "\nborn: unknown\n");
        auto line = [&](const std::string& name) {
            return recorded ? LeftoverLine(P("src/" + name), copy) : RecordlessLine(P("src/" + name), copy);
        };
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"a.pas"}, {"--check", "a.pas"}, {"--out", P("out"), "a.pas"}, {"*.pas"}}) {
            SCOPED_TRACE(args.front());
            const TRunResult r = Run(args);
            EXPECT_EQ(r.Out.rfind(line("a.pas"), 0), 0u) << r.Out;
            EXPECT_EQ(r.Code, 2);
            EXPECT_EQ(Get("src/a.pas"), kOld);
            EXPECT_FALSE(fs::exists(root_ / "out/a.pas"));
        }
        // Another name of the file finds the copy through its record; without
        // one, it is refused in a run that refused the first.
        fs::create_hard_link(P("src/a.pas"), P("src/b.pas"));
        if (recorded) {
            const TRunResult r = Run({"--check", "b.pas"});
            EXPECT_EQ(r.Out, line("b.pas") + "\r\n--- 1 file(s): 0 would change, 0 ok, 1 skipped ---\r\n");
            EXPECT_EQ(r.Code, 2);
        }
        for (const bool check : {false, true}) {
            const TRunResult r = Run(check ? std::vector<std::string>{"--check", "*.pas"} : std::vector<std::string>{"*.pas"});
            EXPECT_EQ(r.Out, line("a.pas") + line("b.pas") +
                                 (check ? "\r\n--- 2 file(s): 0 would change, 0 ok, 2 skipped ---\r\n"
                                        : "\r\n--- 2 file(s): 0 formatted, 0 unchanged, 2 skipped ---\r\n"));
            EXPECT_EQ(r.Code, 2);
            EXPECT_EQ(Get("src/b.pas"), kOld);
        }
    }
    // A name the file got by a rename finds the copy too where its record
    // tells the file by its birth time, and the copy is not taken for that
    // of a file since gone.
    struct statx sx {};
    if (::statx(AT_FDCWD, P("src/a.pas").c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        fs::remove(root_ / "src/b.pas");
        Put("src/.a.pas.~kavo-from", "old text of: " + P("src/a.pas") + "\ndevice: " + std::to_string(st.st_dev) +
                                         "\ninode: " + std::to_string(st.st_ino) + "\nborn: " +
                                         std::to_string(sx.stx_btime.tv_sec) + "." + std::to_string(sx.stx_btime.tv_nsec) +
                                         "\n");
        fs::rename(P("src/a.pas"), P("src/y.pas"));
        const TRunResult renamed = Run({"--check", "y.pas"});
        EXPECT_EQ(renamed.Out,
                  LeftoverLine(P("src/y.pas"), copy) + "\r\n--- 1 file(s): 0 would change, 0 ok, 1 skipped ---\r\n");
        EXPECT_EQ(renamed.Code, 2);
        fs::rename(P("src/y.pas"), P("src/a.pas"));
    }
    // Nor is the copy itself ever rewritten, even when named.
    const TRunResult r = Run({".a.pas.~kavo-old"});
    EXPECT_EQ(r.Out.rfind("  ERROR " + copy + ": holds the old text an interrupted run left - file left untouched\r\n", 0),
              0u)
        << r.Out;
    EXPECT_EQ(Get("src/.a.pas.~kavo-old"), kOld);
    // Once the user has dealt with the copy the file is formatted again.
    fs::remove(root_ / "src/.a.pas.~kavo-old");
    EXPECT_EQ(Run({"a.pas"}).Code, 0);
    EXPECT_EQ(Get("src/a.pas"), kNew);
}

// The record an interrupted run leaves beside its copy of the file's old
// text, naming the file by device, inode and birth time.
std::string RecordOf(const std::string& path)
{
    struct statx sx {};
    EXPECT_EQ(::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx), 0);
    const std::string born = (sx.stx_mask & STATX_BTIME)
                                 ? std::to_string(sx.stx_btime.tv_sec) + "." + std::to_string(sx.stx_btime.tv_nsec)
                                 : std::string("unknown");
    return "old text of: " + path + "\ndevice: " + std::to_string(makedev(sx.stx_dev_major, sx.stx_dev_minor)) +
           "\ninode: " + std::to_string(sx.stx_ino) + "\nborn: " + born + "\n";
}

// A copy whose record a run holds locked is that run's, still at work: a
// run over the file waits for it to end and then reads what it wrote; when
// it does not end in time, it says so, with nothing to compare or delete.
// Once the lock is gone with the copy still there, the run was cut short.
TEST_F(CrashSafeWrite, CopyOfARunAtWorkIsNotCalledLeft)
{
    const std::string copy = P("src/.a.pas.~kavo-old"), record = P("src/.a.pas.~kavo-from");
    auto plant = [&] {
        Put("src/a.pas", kOld);
        Put("src/.a.pas.~kavo-old", kOld);
        Put("src/.a.pas.~kavo-from", RecordOf(P("src/a.pas")));
        const int fd = ::open(record.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        return fd;
    };
    const bool other = ::geteuid() == 0;
    int fd = plant();
    TRunResult r = Run({"--check", "a.pas"}, other);
    EXPECT_EQ(r.Out, "  ERROR " + P("src/a.pas") + ": being formatted by another run right now (which keeps its old text in " +
                         copy + (other ? " (a copy owned by user root)" : "") +
                         " until it is done; run again once that run has ended) - file left untouched\r\n\r\n--- 1 "
                         "file(s): 0 would change, 0 ok, 1 skipped ---\r\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(Get("src/a.pas"), kOld);

    // The other run ends: its copy goes, and the file it wrote is formatted.
    std::thread done([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Put("src/a.pas", kNew);
        fs::remove(copy);
        fs::remove(record);
        ::close(fd);
    });
    r = Run({"a.pas"});
    done.join();
    EXPECT_EQ(r.Out, "  ok    " + P("src/a.pas") + "\r\n\r\n--- 1 file(s): 0 formatted, 1 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);

    // Killed: the lock ends, the copy stays.
    fd = plant();
    ::close(fd);
    r = Run({"--check", "a.pas"});
    EXPECT_EQ(r.Out, LeftoverLine(P("src/a.pas"), copy) + "\r\n--- 1 file(s): 0 would change, 0 ok, 1 skipped ---\r\n");
    EXPECT_EQ(r.Code, 2);

    // Nor is a copy in the state directory that a run is at work on named
    // before the first file, not even one of a file gone meanwhile.
    fs::remove(copy);
    fs::remove(record);
    fs::create_directories(root_ / "state/kavo-formatter");
    Put("state/kavo-formatter/1-2.~kavo-old", kOld);
    Put("state/kavo-formatter/1-2.~kavo-from", "old text of: " + P("src/gone.pas") + "\ndevice: 1\ninode: 2\nborn: unknown\n");
    fd = ::open(P("state/kavo-formatter/1-2.~kavo-from").c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    r = Run({"--check", "a.pas"});
    ::close(fd);
    EXPECT_EQ(r.Out, "  DIFF  " + P("src/a.pas") + "\r\n\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 1);
}

// Two runs formatting one file in place at once, the other one played here
// between this run's read and its write: it is found at work (its record
// locked) as this run is about to write, or has just rewritten the file.
// Where it was seen at work, this run waits for it, reads the file anew and
// formats what it left; where it was not, the file counts as done only when
// it holds exactly what this run was to write, and any other change stays
// as it was made. A wait that runs out still says who holds the file.
TEST_F(CrashSafeWrite, TwoRunsInPlaceMeetWithoutRefusingEachOther)
{
    const std::string kOther =
        "unit A;\r\ninterface\r\nimplementation\r\nprocedure P;\r\nbegin\r\nx:=2;\r\nend;\r\nend.\r\n";
    const std::string kOtherFormatted =
        "unit A;\r\ninterface\r\nimplementation\r\nprocedure P;\r\nbegin\r\n  x := 2;\r\nend;\r\nend.\r\n";
    const std::string path = P("src/a.pas");
    auto done = [&](bool formatted) {
        return std::string(formatted ? "  fmt   " : "  ok    ") + path + "\r\n\r\n--- 1 file(s): " +
               (formatted ? "1 formatted, 0 unchanged" : "0 formatted, 1 unchanged") + ", 0 skipped ---\r\n";
    };
    const std::string changed =
        "  ERROR " + path + ": changed while being formatted - file left untouched\r\n\r\n--- 1 file(s): 0 formatted, 0 "
        "unchanged, 1 skipped ---\r\n";
    struct Meeting {
        const char* what;
        bool linked;        // hard-linked: overwritten in place, its copy in the state directory
        bool atWork;        // the other run's record is locked from the meeting on
        bool copyMade;      // and its copy is beside the record (not yet, else)
        const char* during; // what the file holds at the meeting (nullptr: as read)
        const char* left;   // what the other run leaves once done (nullptr: it never ends in time)
        int code;
        std::string out, result;
    } meetings[] = {
        {"at work, leaving the formatted text", true, true, true, nullptr, "new", 0, done(false), kNew},
        {"at work, leaving text formatted otherwise", true, true, true, nullptr, "other", 0, done(true), kOtherFormatted},
        {"at work, its record in place before its copy", true, true, false, nullptr, "new", 0, done(false), kNew},
        {"writing the file as it is checked", true, true, true, "new", "new", 0, done(false), kNew},
        {"done by a rename just before", false, false, false, "new", nullptr, 0, done(false), kNew},
        {"not seen, and the file holds other text", false, false, false, "otherFormatted", nullptr, 2, changed,
         kOtherFormatted},
        {"not seen, in place", true, false, false, "otherFormatted", nullptr, 2, changed, kOtherFormatted},
        {"at work for longer than a run waits", true, true, true, nullptr, nullptr, 2, "", kOld},
    };
    auto text = [&](const char* name) {
        const std::string n = name;
        return n == "new" ? kNew : n == "other" ? kOther : kOtherFormatted;
    };
    for (const Meeting& m : meetings) {
        SCOPED_TRACE(m.what);
        FreshSource();
        fs::remove_all(root_ / "state");
        fs::create_directories(root_ / "state/kavo-formatter");
        if (m.linked) fs::create_hard_link(path, P("src/b.pas"));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        char key[40];
        std::snprintf(key, sizeof key, "%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino));
        const std::string copy = P("state/kavo-formatter/") + key + ".~kavo-old";
        const std::string record = P("state/kavo-formatter/") + key + ".~kavo-from";
        std::thread other([&] {
            for (int i = 0; i < 1000 && !fs::exists(root_ / "src/a.pas.met"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            int fd = -1;
            if (m.atWork) {
                if (m.copyMade) std::ofstream(copy, std::ios::binary) << kOld;
                std::ofstream(record, std::ios::binary) << RecordOf(path);
                fd = ::open(record.c_str(), O_RDWR | O_CLOEXEC);
                struct flock lock {};
                lock.l_type = F_WRLCK;
                EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
            }
            if (m.during && m.linked) {
                Put("src/a.pas", text(m.during));
            } else if (m.during) {
                Put("src/a.pas.new", text(m.during));
                fs::rename(P("src/a.pas.new"), path);
            }
            Put("src/a.pas.go", "");
            if (!m.atWork) return;
            if (m.left) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                Put("src/a.pas", text(m.left));
                fs::remove(copy);
                fs::remove(record);
                ::close(fd);
                return;
            }
            // Ends once the run has given up on it.
            for (int i = 0; i < 2000 && !fs::exists(root_ / "src/a.pas.gave-up"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            fs::remove(copy);
            fs::remove(record);
            ::close(fd);
        });
        const TRunResult r = RunWithHook(
            "[ -e \"$1.met\" ] || { touch \"$1.met\"; while [ ! -e \"$1.go\" ]; do sleep 0.01; done; }", {"a.pas"});
        Put("src/a.pas.gave-up", "");
        other.join();
        if (m.out.empty())
            EXPECT_EQ(r.Out, "  ERROR " + path + ": being formatted by another run right now (which keeps its old text in " +
                                 copy +
                                 " until it is done; run again once that run has ended) - file left untouched\r\n\r\n"
                                 "--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n");
        else
            EXPECT_EQ(r.Out, m.out);
        EXPECT_EQ(r.Code, m.code);
        EXPECT_EQ(Get("src/a.pas"), m.result);
        EXPECT_FALSE(Leftover());
    }
}

// In a directory everyone may write to, anyone may put a record and a copy
// there: one counts only where its owner could have written the file. Such
// files of another user, under names of their own or at the name of the
// file's copy, hold the file up in no run, whoever runs it; a copy that
// counts names its owner where that is not the user running.
TEST_F(CrashSafeWrite, CopiesOfAUserWhoMayNotWriteTheFileBlockNothing)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant files as other users";
    constexpr uid_t kPlanter = 4242;
    const std::string copy = P("src/.a.pas.~kavo-old");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, uid_t>> planted;  // names; a record where it ends in ~kavo-from
        bool blocks;
    } cases[] = {
        {"another user's record and copy under names of their own",
         {{".evil.pas.~kavo-from", kPlanter}, {".evil.pas.~kavo-old", kPlanter}}, false},
        {"another user's copy at the file's copy name", {{".a.pas.~kavo-old", kPlanter}}, false},
        {"another user's copy and record at the file's copy name",
         {{".a.pas.~kavo-from", kPlanter}, {".a.pas.~kavo-old", kPlanter}}, false},
        {"the file owner's copy and record", {{".a.pas.~kavo-from", kRunner}, {".a.pas.~kavo-old", kRunner}}, true},
    };
    for (const Case& c : cases) {
        for (const bool asRunner : {true, false}) {
            for (const bool check : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (asRunner ? ", run by the file's owner" : ", run by root") +
                             (check ? ", --check" : ", in place"));
                fs::remove_all(root_ / "src");
                fs::create_directories(root_ / "src");
                ASSERT_EQ(::chmod(P("src").c_str(), 01777), 0);
                Put("src/.editorconfig", "root = true\n");
                Put("src/a.pas", kOld);
                ASSERT_EQ(::chown(P("src/a.pas").c_str(), kRunner, kRunner), 0);
                ASSERT_EQ(::chmod(P("src/a.pas").c_str(), 0644), 0);
                for (const auto& [name, owner] : c.planted) {
                    const std::string at = std::string("src/") + name;
                    Put(at, std::string_view(name).ends_with("from") ? RecordOf(P("src/a.pas")) : "any text");
                    ASSERT_EQ(::chown(P(at).c_str(), owner, owner), 0);
                }
                const TRunResult r = Run(check ? std::vector<std::string>{"--check", "a.pas"} : std::vector<std::string>{"a.pas"},
                                         asRunner);
                const std::string summary = check ? "\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n"
                                                  : "\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n";
                if (c.blocks) {
                    EXPECT_EQ(r.Out, LeftoverLine(P("src/a.pas"), copy + (asRunner ? "" : " (a copy owned by user 4343)")) +
                                         (check ? "\r\n--- 1 file(s): 0 would change, 0 ok, 1 skipped ---\r\n"
                                                : "\r\n--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n"));
                    EXPECT_EQ(r.Code, 2);
                    EXPECT_EQ(Get("src/a.pas"), kOld);
                    continue;
                }
                const std::string warn = fs::exists(copy) ? "  WARN  " + P("src/a.pas") + ": " + copy +
                                                                " holds old text put there by user 4242, who may not write "
                                                                "this file; it blocks nothing\r\n"
                                                          : "";
                EXPECT_EQ(r.Out, warn + (check ? "  DIFF  " : "  fmt   ") + P("src/a.pas") + "\r\n" + summary);
                EXPECT_EQ(r.Code, check ? 1 : 0);
                EXPECT_EQ(Get("src/a.pas"), check ? kOld : kNew);
                for (const auto& [name, owner] : c.planted) {
                    const std::string at = std::string("src/") + name;
                    EXPECT_TRUE(fs::exists(root_ / at)) << at;
                }
            }
        }
    }
}

// A symlink standing in the output directory is replaced by the output
// file; whatever it pointed to stays as it was.
TEST_F(CrashSafeWrite, OutNeverWritesThroughASymlink)
{
    Put("src/a.pas", kOld);
    Put("src/b.pas", kOld);
    Put("elsewhere/victim.pas", "victim");
    fs::create_symlink(P("elsewhere/victim.pas"), P("out/a.pas"));
    fs::create_symlink(P("elsewhere/missing.pas"), P("out/b.pas"));  // dangling
    const TRunResult r = Run({"--out", P("out"), "a.pas", "b.pas"});
    EXPECT_EQ(r.Code, 0) << r.Out;
    for (const char* rel : {"out/a.pas", "out/b.pas"}) {
        EXPECT_FALSE(fs::is_symlink(root_ / rel)) << rel;
        EXPECT_EQ(Get(rel), kNew) << rel;
    }
    EXPECT_EQ(Get("elsewhere/victim.pas"), "victim");
    EXPECT_FALSE(fs::exists(root_ / "elsewhere/missing.pas"));
    EXPECT_EQ(Get("src/a.pas"), kOld);
}

// An XFS file system made for one test in an image file, mounted at `at`
// and unmounted however the test ends; where mkfs.xfs is missing or loop
// devices may not be used, Why says so.
struct TMountedXfs {
    explicit TMountedXfs(const fs::path& at) : At(at), Image(at.string() + ".img")
    {
        const char* mkfs = "/usr/sbin/mkfs.xfs";
        if (::access(mkfs, X_OK) != 0) {
            Why = "no mkfs.xfs (xfsprogs)";
            return;
        }
        fs::create_directories(at);
        std::ofstream(Image).close();
        fs::resize_file(Image, std::uintmax_t(300) << 20);  // the least XFS takes
        if (RunProgram(mkfs, {"-q", Image.string()}, "/").Code != 0) {
            Why = "mkfs.xfs failed";
            return;
        }
        Mounted = RunProgram("/usr/bin/mount", {"-o", "loop", Image.string(), At.string()}, "/").Code == 0;
        if (!Mounted) Why = "no loop device may be mounted here";
    }
    ~TMountedXfs()
    {
        if (Mounted) RunProgram("/usr/bin/umount", {At.string()}, "/");
        std::error_code ec;
        fs::remove(Image, ec);
    }
    fs::path At, Image;
    bool Mounted = false;
    std::string Why;
};

// Extended attributes (and the ACLs stored in them) stay with the file: the
// rename path copies them to the new file; a file with an attribute that the
// new file cannot take, or that the runner cannot even see, is overwritten
// in place. So is every file whose file system cannot show the runner that
// it has no such attribute: one beside attributes the runner sees, any on a
// tmpfs, and on XFS one with room for attributes (where a small attribute
// kept in the inode is not mapped).
TEST_F(CrashSafeWrite, ExtendedAttributesKept)
{
    enum TWhere { kDisk, kTmpfs, kXfs };
    struct Case {
        const char* what;
        TWhere where;
        std::vector<const char*> names;
        bool linked;
        bool asRunner;   // who may set user.* but not security.* attributes
        bool sameInode;  // overwritten in place rather than renamed over
    } cases[] = {
        {"single file: copied", kDisk, {"user.kavo.test"}, false, false, false},
        {"hard-linked: kept in place", kDisk, {"user.kavo.test"}, true, false, true},
        {"an attribute the runner may not set: kept in place", kDisk, {"security.kavo.test"}, false, true, true},
        // Only a process that may administer the system sees it at all.
        {"an attribute the runner cannot see: kept in place", kDisk, {"trusted.kavo.test"}, false, true, true},
        {"one the runner cannot see beside one it sees: kept in place", kDisk, {"user.kavo.test", "trusted.kavo.test"},
         false, true, true},
        {"tmpfs, an attribute the runner cannot see: kept in place", kTmpfs, {"trusted.kavo.test"}, false, true, true},
        {"tmpfs, no attribute, which nothing tells the runner: in place all the same", kTmpfs, {}, false, true, true},
        {"XFS, a small attribute the runner cannot see: kept in place", kXfs, {"trusted.kavo.test"}, false, true, true},
    };
    struct statfs sf {};
    const bool shm = ::statfs("/dev/shm", &sf) == 0 && sf.f_type == TMPFS_MAGIC;
    const fs::path tmpfs = "/dev/shm/kavo-crashsafe-attributes-" + std::to_string(::getpid());
    std::optional<TMountedXfs> xfs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asRunner && ::geteuid() != 0) continue;
        if (c.where == kTmpfs && !shm) {
            std::cout << "[ SKIPPED  ] " << c.what << ": no tmpfs at /dev/shm\n";
            continue;
        }
        if (c.where == kXfs && !xfs) xfs.emplace(root_ / "xfs");
        if (c.where == kXfs && !xfs->Mounted) {
            std::cout << "[ SKIPPED  ] " << c.what << ": " << xfs->Why << "\n";
            continue;
        }
        const fs::path dir = c.where == kDisk ? root_ / "src" : c.where == kTmpfs ? tmpfs : root_ / "xfs";
        const std::string a = (dir / "a.pas").string();
        // A new file each time, with no attribute of the case before.
        fs::create_directories(dir);
        fs::remove(dir / "b.pas");
        fs::remove(dir / "a.pas");
        std::ofstream(dir / ".editorconfig") << "root = true\n";
        std::ofstream(a, std::ios::binary) << kOld;
        for (const char* name : c.names)
            if (::setxattr(a.c_str(), name, "kept", 4, 0) != 0)
                GTEST_SKIP() << "the file system at " << dir << " takes no " << name << " attribute";
        if (c.linked) fs::create_hard_link(a, dir / "b.pas");
        if (c.asRunner) {
            ASSERT_EQ(::chown(a.c_str(), kRunner, kRunner), 0);
            ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        }
        struct stat before {}, after {};
        ::stat(a.c_str(), &before);
        const TRunResult r = RunProgram(kavo::testrun::FormatterExe(), {a}, P("src"), Options(c.asRunner));
        ::chmod(dir.c_str(), 0755);
        EXPECT_EQ(r.Code, 0) << r.Out;
        std::ifstream in(a, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kNew);
        ::stat(a.c_str(), &after);
        // A runner that may not administer the system cannot rule out hidden
        // attributes beside the ones it sees: it writes such a file in place.
        const bool inPlace = c.sameInode || (::geteuid() != 0 && !c.names.empty());
        EXPECT_EQ(after.st_ino == before.st_ino, inPlace);
        for (const char* name : c.names) {
            char value[16] = {};
            EXPECT_EQ(::getxattr(a.c_str(), name, value, sizeof value), 4) << name;
            EXPECT_STREQ(value, "kept") << name;
        }
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".~kavo"), std::string::npos) << e.path();
    }
    std::error_code ec;
    fs::remove_all(tmpfs, ec);
}

// Where neither the file's directory nor a state directory on disk can hold
// the copy, the file is not overwritten at all: a copy in memory would not
// outlive a power cut.
TEST_F(CrashSafeWrite, NoCopyOnDiskNoOverwrite)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user who may not add files beside the source";
    struct statfs sf {};
    if (::statfs("/dev/shm", &sf) != 0 || sf.f_type != TMPFS_MAGIC) GTEST_SKIP() << "no tmpfs at /dev/shm";
    const fs::path shm = "/dev/shm/kavo-crashsafe-" + std::to_string(::getpid());
    fs::create_directories(shm);
    ::chmod(shm.c_str(), 0777);
    Put("src/a.pas", kOld);
    ASSERT_EQ(::chown(P("src/a.pas").c_str(), kRunner, kRunner), 0);
    const TRunResult r = Run({"a.pas"}, true, {{"XDG_STATE_HOME", shm.string()}});
    fs::remove_all(shm);
    EXPECT_EQ(r.Out.rfind("  ERROR " + P("src/a.pas") + ": EFCreateError: Cannot create file \"" + P("src/a.pas") +
                              "\". No place on disk for a copy of its old text (beside it: Permission denied; in the "
                              "state directory: " +
                              shm.string() +
                              "/kavo-formatter/ is not on a disk); XDG_STATE_HOME chooses the state directory - "
                              "skipped\r\n",
                          0),
              0u)
        << r.Out;
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(Get("src/a.pas"), kOld);
}

namespace {

// A tmpfs mounted for one test, unmounted however the test ends.
struct TMountedTmpfs {
    explicit TMountedTmpfs(const fs::path& at) : At(at)
    {
        fs::create_directories(at);
        Mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    void Remount()
    {
        if (Mounted) ::umount(At.c_str());
        Mounted = ::mount("tmpfs", At.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~TMountedTmpfs()
    {
        if (Mounted) ::umount(At.c_str());
    }
    fs::path At;
    bool Mounted = false;
};

} // namespace

// A copy of old text names the file it was taken from: once that file is
// gone, a new file that gets its inode (on a tmpfs mounted afresh, every
// time) is formatted as usual, and the copy is named once per run.
TEST_F(CrashSafeWrite, CopyOfAGoneFileBlocksNothing)
{
    if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
    TMountedTmpfs tm(root_ / "tm");
    if (!tm.Mounted) GTEST_SKIP() << "no tmpfs may be mounted here";
    Put("tm/.editorconfig", "root = true\n");
    Put("tm/a.pas", kOld);
    fs::create_hard_link(P("tm/a.pas"), P("tm/b.pas"));
    const TRunResult killed =
        RunProgram("/usr/bin/strace",
                   {"-f", "-qq", "-o", "/dev/null", "-e", "trace=ftruncate", "-e", "inject=ftruncate:signal=SIGKILL:when=1",
                    kavo::testrun::FormatterExe(), "a.pas"},
                   P("tm"), Options(false));
    ASSERT_EQ(killed.Code, -1) << killed.Out;
    const std::optional<std::string> copy = Leftover();
    ASSERT_TRUE(copy);
    // While its file is there, the copy holds the file, through every link.
    TRunResult r = RunProgram(kavo::testrun::FormatterExe(), {P("tm/b.pas")}, P("src"), Options(false));
    EXPECT_EQ(r.Out, LeftoverLine(P("tm/b.pas"), *copy) + "\r\n--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n");
    EXPECT_EQ(r.Code, 2);
    struct stat gone {};
    ASSERT_EQ(::stat(P("tm/a.pas").c_str(), &gone), 0);

    tm.Remount();
    ASSERT_TRUE(tm.Mounted);
    Put("tm/.editorconfig", "root = true\n");
    const std::string other = "unit Other;\r\ninterface\r\nimplementation\r\nend.\r\n";
    Put("tm/Other.pas", other);
    Put("tm/Second.pas", other);
    struct stat reused {};
    ASSERT_EQ(::stat(P("tm/Other.pas").c_str(), &reused), 0);
    if (reused.st_ino != gone.st_ino || reused.st_dev != gone.st_dev)
        GTEST_SKIP() << "the new file got another inode here; nothing to tell apart";
    const std::string warn = "  WARN  " + *copy + ": holds " + StaleNote(P("tm/a.pas")) + "\r\n";
    r = RunProgram(kavo::testrun::FormatterExe(), {"--check", P("tm/Other.pas"), P("tm/Second.pas")}, P("src"),
                   Options(false));
    EXPECT_EQ(r.Out, warn + "  ok    " + P("tm/Other.pas") + "\r\n  ok    " + P("tm/Second.pas") +
                         "\r\n\r\n--- 2 file(s): 0 would change, 2 ok, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);

    // A new hard-linked file of that inode needs the place in the state
    // directory itself: the old copy moves aside and is named where it went.
    Put("tm/Other.pas", kOld);
    fs::create_hard_link(P("tm/Other.pas"), P("tm/Link.pas"));
    r = RunProgram(kavo::testrun::FormatterExe(), {P("tm/Other.pas")}, P("src"), Options(false));
    std::vector<std::string> copies;
    for (const auto& n : Names("state/kavo-formatter"))
        if (n.ends_with(".~kavo-old")) copies.push_back(n);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(r.Out, warn + "  WARN  " + P("state/kavo-formatter/" + copies[0]) + ": holds " + StaleNote(P("tm/a.pas")) +
                         " (moved here from " + *copy + ")\r\n  fmt   " + P("tm/Other.pas") +
                         "\r\n\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(Get("tm/Link.pas"), kNew);
    EXPECT_EQ(Get("state/kavo-formatter/" + copies[0]), kOld);
    r = RunProgram(kavo::testrun::FormatterExe(), {"--check", P("tm/Other.pas")}, P("src"), Options(false));
    EXPECT_EQ(r.Out.rfind("  WARN  " + P("state/kavo-formatter/" + copies[0]) + ": holds " + StaleNote(P("tm/a.pas")), 0),
              0u)
        << r.Out;
}

// Whether the file system at the path keeps POSIX access lists: a minimal
// one (owner, group, others) is set on a file made there.
bool TakesAccessLists(const std::string& probe)
{
    std::ofstream(probe) << "";
    const unsigned char acl[] = {2, 0, 0, 0,                                   // version
                                 1, 0, 6, 0, 0xFF, 0xFF, 0xFF, 0xFF,          // owner rw
                                 4, 0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF,          // group r
                                 0x20, 0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF};      // others r
    const bool takes = ::setxattr(probe.c_str(), "system.posix_acl_access", acl, sizeof acl, 0) == 0;
    fs::remove(probe);
    return takes;
}

// A copy beside another user's file is read as the file is, no more and no
// less: by its owner, the members of its group, those of the runner's group
// and anyone else. Once the file is replaced (an editor's save) the copy is
// named with the file, blocks nothing and moves aside when the place is
// needed, where the run and later runs name it.
TEST_F(CrashSafeWrite, StaleCopyBesideAFile)
{
    if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
    constexpr uid_t kOwner = 4242;
    constexpr gid_t kTeam = 4545;  // a group the file's owner is not in
    struct Case {
        const char* what;
        mode_t fileMode;
        gid_t fileGroup;
        bool member;  // the runner is in the file's group
        gid_t copyGroup;
    } cases[] = {
        {"the group may write it", 0660, kOwner, true, kOwner},
        // The runner's group reads it as anyone does, the file's group too.
        {"anyone may write it", 0666, kOwner, false, kRunner},
        {"anyone but its group may write it", 0606, kOwner, false, kRunner},
        // Read through an access list entry where the file system has them.
        {"a group its owner is not in may write it", 0660, kTeam, true, kTeam},
    };
    // Who reads what: the file's owner, a member of its group, one of the
    // runner's group, anyone else.
    auto reader = [&](uid_t uid, gid_t gid, std::vector<gid_t> groups) {
        TRunOptions o;
        o.Uid = uid;
        o.Gid = gid;
        o.Groups = std::move(groups);
        return o;
    };
    auto readers = [&](gid_t fileGroup) {
        return std::vector<std::pair<const char*, TRunOptions>>{{"its owner", reader(kOwner, kOwner, {})},
                                                                {"its group", reader(4646, 4646, {fileGroup})},
                                                                {"the runner's group", reader(4747, kRunner, {})},
                                                                {"anyone else", reader(4848, 4848, {})}};
    };
    auto reads = [](const std::string& path, const TRunOptions& o) {
        return RunProgram("/usr/bin/test", {"-r", path}, "/", o).Code == 0;
    };
    const bool lists = TakesAccessLists(P("probe"));
    const std::string copy = P("src/.a.pas.~kavo-old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_ / "src");
        fs::create_directories(root_ / "src");
        Put("src/.editorconfig", "root = true\n");
        auto putOwned = [&](const std::string& text) {
            Put("src/a.pas.new", text);
            fs::rename(P("src/a.pas.new"), P("src/a.pas"));
            ASSERT_EQ(::chown(P("src/a.pas").c_str(), kOwner, c.fileGroup), 0);
            ASSERT_EQ(::chmod(P("src/a.pas").c_str(), c.fileMode), 0);
        };
        putOwned(kOld);
        ASSERT_EQ(::chmod(P("src").c_str(), 0777), 0);
        TRunOptions runner = Options(true);
        if (c.member) runner.Groups = {c.fileGroup};
        const TRunResult killed =
            RunProgram("/usr/bin/strace",
                       {"-f", "-qq", "-o", "/dev/null", "-e", "trace=ftruncate", "-e",
                        "inject=ftruncate:signal=SIGKILL:when=1", kavo::testrun::FormatterExe(), "a.pas"},
                       P("src"), runner);
        ASSERT_EQ(killed.Code, -1) << killed.Out;
        struct stat st {};
        ASSERT_EQ(::stat(copy.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, c.copyGroup);
        EXPECT_EQ(st.st_mode & 0033, 0u);
        if (lists || c.copyGroup == c.fileGroup) {
            for (const auto& [who, as] : readers(c.fileGroup)) {
                SCOPED_TRACE(who);
                EXPECT_EQ(reads(copy, as), reads(P("src/a.pas"), as));
            }
        }

        // No state directory to fall back on: the copy's place is needed.
        putOwned(kOld);
        Put("no-state", "");
        runner.Env.push_back({"XDG_STATE_HOME", P("no-state")});
        TRunResult r = RunProgram(kavo::testrun::FormatterExe(), {"a.pas"}, P("src"), runner);
        std::vector<std::string> moved;
        for (const auto& n : Names("src"))
            if (n.starts_with(".a.pas.") && n.ends_with(".~kavo-old")) moved.push_back(n);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(moved[0], ".a.pas.~kavo-old");
        EXPECT_EQ(r.Out, "  WARN  " + P("src/a.pas") + ": " + P("src/" + moved[0]) + " holds " + StaleNote(P("src/a.pas")) +
                             "\r\n  fmt   " + P("src/a.pas") + "\r\n\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n");
        EXPECT_EQ(r.Code, 0);
        EXPECT_EQ(Get("src/a.pas"), kNew);
        EXPECT_EQ(Get("src/" + moved[0]), kOld);
        r = RunProgram(kavo::testrun::FormatterExe(), {"--check", "a.pas"}, P("src"), runner);
        EXPECT_EQ(r.Out, "  WARN  " + P("src/" + moved[0]) + ": holds " + StaleNote(P("src/a.pas")) + "\r\n  ok    " +
                             P("src/a.pas") + "\r\n\r\n--- 1 file(s): 0 would change, 1 ok, 0 skipped ---\r\n");
    }
}

// An edit saved while a hard-linked file is overwritten in place is never
// cut off nor undone. While the copy of the old text is synced (which may
// take seconds) it is found before the file is touched. Once the new text
// goes in, the program holds a lease: the editor waits for the write to end
// and its line lands on the new text. Where no lease can be had (here the
// editor holds the file open), an edit at any step (as the text is written,
// before or after it is cut to length, as it is synced) leaves the file as
// the editor left it, with the copy of its old text, which the report
// names. An editor that saves by renaming a new file over the name while
// the new text is synced leaves its text there, and the report says so. A
// second run that checks the file through another name meanwhile, with the
// same state directory, waits for the first and checks what it wrote.
TEST_F(CrashSafeWrite, EditSavedWhileTheFileIsWrittenIsKept)
{
    if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
    const std::string state = P("state/kavo-formatter");
    const std::string onA = "-P " + P("src/a.pas") + " ";
    const std::string append = "printf 'extra\\r\\n' >> a.pas";
    const std::string newTextOut =
        ": changed while being formatted, as the new text was written; the file is left as it now is and its old "
        "text is kept in \"" + state + "/@\" (compare the file with the copy, keep the right text, delete the copy "
        "and run again) - file left untouched";
    const std::string formatted = "\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n";
    const std::string skipped = "\r\n--- 1 file(s): 0 formatted, 0 unchanged, 1 skipped ---\r\n";
    // The new text is in and cut to length: a loaded machine may hold the
    // run up between the write and the cut, where the new text shows already.
    const std::string cut = "grep -q 'x := 1' a.pas && [ $(wc -c < a.pas) -eq " + std::to_string(kNew.size()) + " ]";
    // The new text is in, the file not yet cut to its length.
    const std::string uncut = "grep -q 'x := 1' a.pas && [ $(wc -c < a.pas) -eq " + std::to_string(kOld.size()) + " ]";
    const std::string checkB = "\"$0\" --check b.pas > ../out/second.txt";
    // The copy is made and the new text is going in (no look at the file
    // itself, which would wait for the lease).
    const std::string copyMade = "ls ../state/kavo-formatter/*.~kavo-old >/dev/null 2>&1 && sleep 0.3";
    const std::string checkedB =
        "  ok    " + P("src/b.pas") + "\r\n\r\n--- 1 file(s): 0 would change, 1 ok, 0 skipped ---\r\n";
    struct Case {
        const char* what;
        std::string delay;  // strace options that hold the run up
        const char* ready;  // the shell test that the edit may come now
        bool held;          // the editor holds the file open, so no lease is had
        std::string edit;
        std::string out;    // the line of a.pas ("" for fmt) and the summary
        std::string text;   // what b.pas, the file written, holds then
        bool copyKept;
        std::string second = {};  // what a run that checks b.pas as the edit prints
    } cases[] = {
        {"appended while the copy is synced", "-e trace=fsync -e inject=fsync:delay_enter=2000000:when=1",
         "ls ../state/kavo-formatter/.~kavo-*.tmp", false, append,
         ": changed while being formatted - file left untouched", kOld + "extra\r\n", false},
        {"appended as the new text is written", onA + "-e trace=pwrite64 -e inject=pwrite64:delay_exit=1500000",
         "grep -q 'x := 1' a.pas", false, append, "", kNew + "extra\r\n", false},
        {"appended as the new text is written, no lease", onA + "-e trace=pwrite64 -e inject=pwrite64:delay_exit=1500000",
         "grep -q 'x := 1' a.pas", true, append, newTextOut, kNew + kOld.substr(kNew.size()) + "extra\r\n", true},
        // Each read of the file held up: the old tail is read back before
        // the cut, and an editor's save that cuts the file in between is
        // neither made longer with NUL bytes nor otherwise touched.
        {"saved shorter as the old tail is read, no lease", onA + "-e trace=read -e inject=read:delay_exit=300000",
         uncut.c_str(), true, "printf 'edited' > a.pas", newTextOut, "edited", true},
        {"appended after the cut to length", onA + "-e trace=ftruncate -e inject=ftruncate:delay_exit=1500000",
         cut.c_str(), false, append, "", kNew + "extra\r\n", false},
        {"appended after the cut to length, no lease", onA + "-e trace=ftruncate -e inject=ftruncate:delay_exit=1500000",
         cut.c_str(), true, append, newTextOut, kNew + "extra\r\n", true},
        {"appended while the new text is synced", onA + "-e trace=fsync -e inject=fsync:delay_enter=1500000",
         cut.c_str(), false, append, "", kNew + "extra\r\n", false},
        {"appended while the new text is synced, no lease", onA + "-e trace=fsync -e inject=fsync:delay_enter=1500000",
         cut.c_str(), true, append, newTextOut, kNew + "extra\r\n", true},
        {"saved by renaming over it while the new text is synced", onA + "-e trace=fsync -e inject=fsync:delay_enter=1500000",
         "ls ../state/kavo-formatter/*.~kavo-old", false, "printf 'edited' > a.pas.new && mv a.pas.new a.pas",
         ": changed while being formatted (replaced by another file as the new text was written) - file left untouched",
         kNew, false},
        // A second run waits for the first to finish the file, then checks
        // what it wrote: neither refused by the lease nor taking the copy
        // the first run still needs for one an interrupted run left.
        {"checked through another name while the new text is synced", onA + "-e trace=fsync -e inject=fsync:delay_enter=1500000",
         copyMade.c_str(), false, checkB, "", kNew, false, checkedB},
        {"checked through another name while the new text is synced, no lease",
         onA + "-e trace=fsync -e inject=fsync:delay_enter=1500000", copyMade.c_str(), true, checkB, "", kNew, false, checkedB},
    };
    ASSERT_EQ(::chmod(P("out").c_str(), 0777), 0);
    for (const bool asRunner : {false, true}) {
        if (asRunner && ::geteuid() != 0) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (asRunner ? ", as another user" : ""));
            FreshSource();
            fs::remove_all(root_ / "state/kavo-formatter");
            fs::remove(root_ / "out/out.txt");
            fs::remove(root_ / "out/second.txt");
            fs::create_hard_link(P("src/a.pas"), P("src/b.pas"));
            if (asRunner) {
                ASSERT_EQ(::chown(P("src/a.pas").c_str(), kRunner, kRunner), 0);
                ASSERT_EQ(::chmod(P("src").c_str(), 0777), 0);
            }
            const std::string script = std::string(c.held ? "exec 3< a.pas; " : "") + "/usr/bin/strace -f -qq -o /dev/null " +
                                       c.delay + " \"$0\" a.pas > ../out/out.txt 3<&- & n=0; until " + c.ready +
                                       " >/dev/null 2>&1 || [ $n -ge 1000 ]; do sleep 0.01; n=$((n+1)); done; " + c.edit +
                                       "; wait $!; echo $?";
            const TRunResult r =
                RunProgram("/bin/sh", {"-c", script, kavo::testrun::FormatterExe()}, P("src"), Options(asRunner));
            EXPECT_EQ(r.Out, c.out.empty() ? "0\n" : "2\n");
            std::string copy;
            for (const auto& n : Names("state/kavo-formatter"))
                if (n.ends_with(".~kavo-old")) copy = n;
            std::string out = c.out.empty() ? "  fmt   " + P("src/a.pas") + "\r\n" + formatted
                                            : "  ERROR " + P("src/a.pas") + c.out + "\r\n" + skipped;
            if (const std::size_t at = out.find('@'); at != std::string::npos) out.replace(at, 1, copy);
            EXPECT_EQ(Get("out/out.txt"), out);
            if (!c.second.empty()) {
                EXPECT_EQ(Get("out/second.txt"), c.second);
            }
            EXPECT_EQ(Get("src/b.pas"), c.text);
            const std::string nowA = Get("src/a.pas");
            EXPECT_TRUE(nowA == c.text || nowA == "edited") << nowA;
            if (c.copyKept && copy.empty()) {
                ADD_FAILURE() << "no copy of the old text kept";
            } else if (c.copyKept) {
                EXPECT_EQ(Get("state/kavo-formatter/" + copy), kOld);
                // The next run leaves the file to its user as well.
                EXPECT_EQ(Run({"a.pas"}, asRunner).Out, LeftoverLine(P("src/a.pas"), state + "/" + copy) + skipped);
            } else {
                for (const auto& n : Names("state/kavo-formatter")) ADD_FAILURE() << "left in the state directory: " << n;
            }
        }
    }
}

// A step after the new text is in place that fails is told, with exit
// code 2: a copy of the old text that stays would hold the file from later
// runs, and a directory not synced may give the old text back after a
// power cut.
TEST_F(CrashSafeWrite, FailedStepAfterTheWriteIsTold)
{
    if (!StraceWorks()) GTEST_SKIP() << "strace is missing or may not trace here";
    Put("src/a.pas", kOld);
    fs::create_hard_link(P("src/a.pas"), P("src/b.pas"));
    TRunResult r = RunProgram("/usr/bin/strace",
                              {"-f", "-qq", "-o", "/dev/null", "-e", "trace=unlink,unlinkat", "-e",
                               "inject=unlink,unlinkat:error=EACCES:when=1", kavo::testrun::FormatterExe(), "a.pas"},
                              P("src"), Options(false));
    const std::optional<std::string> copy = Leftover();
    ASSERT_TRUE(copy) << r.Out;
    EXPECT_EQ(r.Out, "  fmt   " + P("src/a.pas") + "\r\n  WARN  " + P("src/a.pas") +
                         ": the new text is in place, but the copy of its old text \"" + *copy +
                         "\" could not be removed (Permission denied): delete it, or later runs leave the file alone\r\n"
                         "\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(Get("src/b.pas"), kNew);

    fs::remove_all(root_ / "src");
    fs::remove_all(root_ / "state/kavo-formatter");
    fs::create_directories(root_ / "src");
    Put("src/.editorconfig", "root = true\n");
    Put("src/a.pas", kOld);
    // The first fsync is the new text's, the second the directory's.
    r = RunProgram("/usr/bin/strace",
                   {"-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:error=EIO:when=2",
                    kavo::testrun::FormatterExe(), "a.pas"},
                   P("src"), Options(false));
    EXPECT_EQ(r.Out, "  fmt   " + P("src/a.pas") + "\r\n  ERROR " + P("src") + "/: EWriteError: Cannot sync directory \"" +
                         P("src") + "/\". Input/output error\r\n\r\n--- 1 file(s): 1 formatted, 0 unchanged, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(Get("src/a.pas"), kNew);
}

// A file with several names keeps the copy of its old text only where a run
// through any of them finds it: in a state directory of the user's own, on
// a disk. Without one (root with another user's HOME or XDG_STATE_HOME,
// also through a symlink, which gets nothing of root's; another user's
// directory for anyone; a tmpfs, a symlink) it is not overwritten, under
// any name.
TEST_F(CrashSafeWrite, HardLinkedFileWithoutAStateDirectoryIsLeftAlone)
{
    struct statfs sf {};
    const bool shm = ::statfs("/dev/shm", &sf) == 0 && sf.f_type == TMPFS_MAGIC;
    const fs::path tmpfs = "/dev/shm/kavo-crashsafe-" + std::to_string(::getpid());
    struct Case {
        const char* what;
        bool needsRoot, needsShm;
        std::vector<std::pair<std::string, std::string>> env;
        std::string why;
        bool asRunner = false;
    } cases[] = {
        {"root with another user's HOME", true, false, {{"HOME", P("home")}},
         "HOME " + P("home") + " belongs to another user"},
        {"root with another user's XDG_STATE_HOME", true, false, {{"XDG_STATE_HOME", P("home")}},
         "XDG_STATE_HOME " + P("home") + " belongs to another user"},
        {"root with an XDG_STATE_HOME that leads to another user's directory", true, false,
         {{"XDG_STATE_HOME", P("to-home")}}, "XDG_STATE_HOME " + P("to-home") + " belongs to another user"},
        {"root with an XDG_STATE_HOME of root's in another user's directory", true, false,
         {{"XDG_STATE_HOME", P("theirs")}}, "XDG_STATE_HOME " + P("theirs") + " belongs to another user"},
        {"root with an XDG_STATE_HOME of root's that stands in another user's directory", true, false,
         {{"XDG_STATE_HOME", P("theirs/state")}}, "XDG_STATE_HOME " + P("theirs/state") + " is in a directory of another user"},
        {"root with an XDG_STATE_HOME to be made in another user's directory", true, false,
         {{"XDG_STATE_HOME", P("to-home") + "/new/state"}},
         "XDG_STATE_HOME " + P("to-home") + "/new/state would be made in a directory of another user"},
        {"an ordinary user with an XDG_STATE_HOME that leads to another user's directory", true, false,
         {{"XDG_STATE_HOME", P("to-open")}}, "XDG_STATE_HOME " + P("to-open") + " belongs to another user", true},
        {"a state directory on tmpfs", false, true, {{"XDG_STATE_HOME", tmpfs.string()}},
         tmpfs.string() + "/kavo-formatter/ is not on a disk"},
        {"a state directory that is a symlink", false, false, {{"XDG_STATE_HOME", P("linked")}},
         P("linked") + "/kavo-formatter/ is a symbolic link"},
    };
    fs::create_directories(root_ / "home");
    ASSERT_EQ(::chown(P("home").c_str(), kRunner, kRunner), ::geteuid() == 0 ? 0 : -1);
    fs::create_directory_symlink(P("home"), P("to-home"));
    // Root's state directory already made in another user's one.
    fs::create_directories(root_ / "theirs/kavo-formatter");
    ::chmod(P("theirs/kavo-formatter").c_str(), 0700);
    fs::create_directories(root_ / "theirs/state");
    ::chmod(P("theirs/state").c_str(), 0700);
    ASSERT_EQ(::chown(P("theirs").c_str(), kRunner, kRunner), ::geteuid() == 0 ? 0 : -1);
    // Another user's directory that anyone may write to.
    fs::create_directories(root_ / "open");
    ::chmod(P("open").c_str(), 0777);
    ASSERT_EQ(::chown(P("open").c_str(), 4242, 4242), ::geteuid() == 0 ? 0 : -1);
    fs::create_directory_symlink(P("open"), P("to-open"));
    fs::create_directories(root_ / "linked");
    fs::create_directory_symlink(P("elsewhere"), P("linked/kavo-formatter"));
    fs::create_directories(tmpfs);
    Put("src/a.pas", kOld);
    ::chmod(P("src/a.pas").c_str(), 0666);
    fs::create_hard_link(P("src/a.pas"), P("src/b.pas"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.needsRoot && ::geteuid() != 0) || (c.needsShm && !shm)) continue;
        TRunOptions o = Options(c.asRunner, c.env);
        if (c.env.front().first == "HOME") {
            std::erase_if(o.Env, [](const auto& e) { return e.first == "XDG_STATE_HOME"; });
            o.Unset = {"XDG_STATE_HOME"};
        }
        const TRunResult r = RunProgram(kavo::testrun::FormatterExe(), {"*.pas"}, P("src"), o);
        std::string out;
        for (const char* name : {"a.pas", "b.pas"})
            out += "  ERROR " + P(std::string("src/") + name) + ": EFCreateError: Cannot create file \"" +
                   P(std::string("src/") + name) + "\". No place on disk for a copy of its old text (in the state directory: " +
                   c.why +
                   "; beside it: a run through another of its 2 names (hard links) would not find it there); "
                   "XDG_STATE_HOME chooses the state directory - skipped\r\n";
        EXPECT_EQ(r.Out, out + "\r\n--- 2 file(s): 0 formatted, 0 unchanged, 2 skipped ---\r\n");
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(Get("src/b.pas"), kOld);
        EXPECT_EQ(Names("src"), (std::vector<std::string>{".editorconfig", "a.pas", "b.pas"}));
        EXPECT_TRUE(Names("home").empty());
        EXPECT_TRUE(Names("open").empty());
        EXPECT_EQ(Names("theirs"), (std::vector<std::string>{"kavo-formatter", "state"}));
        EXPECT_TRUE(Names("theirs/kavo-formatter").empty());
        EXPECT_TRUE(Names("theirs/state").empty());
        EXPECT_TRUE(Names("elsewhere").empty());
    }
    fs::remove_all(tmpfs);
}

// Only the test build can be made to change a file on cue.
TEST(ReleaseProgram, HoldsNoTestHook)
{
    auto holds = [](const std::string& file, const std::string& what) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_FALSE(bytes.empty()) << file;
        return bytes.find(what) != std::string::npos;
    };
    const std::string bin = KAVO_BINARY_DIR;
    EXPECT_TRUE(holds(bin + "/Formatter-testhook", "SetBeforeReplaceHook"));
    EXPECT_FALSE(holds(bin + "/Formatter", "SetBeforeReplaceHook"));
    EXPECT_FALSE(holds(bin + "/libkavo_rtl.so", "SetBeforeReplaceHook"));
}

// Temporary files a killed run left in the state directory go once no run
// can still be writing them; younger ones stay, and one that cannot be
// removed is named.
TEST_F(CrashSafeWrite, OldTemporaryFilesInTheStateDirectoryGo)
{
    fs::create_directories(root_ / "state/kavo-formatter");
    const std::string old = "state/kavo-formatter/.~kavo-0123456789ab.tmp";
    const std::string young = "state/kavo-formatter/.~kavo-ba9876543210.tmp";
    auto putOld = [&] {
        Put(old, "x");
        Age(old);
    };
    putOld();
    Put(young, "y");
    Put("src/a.pas", kOld);
    TRunResult r = Run({"--check", "a.pas"});
    EXPECT_EQ(r.Out, "  DIFF  " + P("src/a.pas") + "\r\n\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n");
    EXPECT_EQ(Names("state/kavo-formatter"), std::vector<std::string>{".~kavo-ba9876543210.tmp"});

    if (::geteuid() != 0) return;
    putOld();
    ASSERT_EQ(::chown(P("state/kavo-formatter").c_str(), kRunner, kRunner), 0);
    ASSERT_EQ(::chmod(P("state/kavo-formatter").c_str(), 0500), 0);
    r = Run({"--check", "a.pas"}, true);
    ::chmod(P("state/kavo-formatter").c_str(), 0700);
    EXPECT_EQ(r.Out, "  WARN  " + P(old) +
                         ": a temporary file a killed run left could not be removed (Permission denied) - delete it\r\n"
                         "  DIFF  " +
                         P("src/a.pas") + "\r\n\r\n--- 1 file(s): 1 would change, 0 ok, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 1);
}

// What a killed run left where no file's run looks is named before the
// files: a temporary file beside a source (once no run can still be writing
// it: a younger one may be a running run's), a copy of a file since deleted,
// and a copy whose record is lost, which still holds the file of its inode.
TEST_F(CrashSafeWrite, LeftoversAreNamed)
{
    Put("src/a.pas", kOld);
    struct stat st {};
    ASSERT_EQ(::stat(P("src/a.pas").c_str(), &st), 0);
    char key[40];
    std::snprintf(key, sizeof key, "%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    fs::create_directories(root_ / "state/kavo-formatter");
    const std::string recordless = P("state/kavo-formatter/" + std::string(key) + ".~kavo-old");
    Put("state/kavo-formatter/" + std::string(key) + ".~kavo-old", kOld);
    Put("src/.~kavo-0123456789ab.tmp", kNew);
    Age("src/.~kavo-0123456789ab.tmp");
    Put("src/.~kavo-ba9876543210.tmp", kNew);
    Put("src/.gone.pas.~kavo-old", kOld);
    Put("src/.gone.pas.~kavo-from", "old text of: " + P("src/gone.pas") + "\ndevice: 1\ninode: 2\nborn: unknown\n");
    const TRunResult r = Run({"--check", "a.pas"});
    EXPECT_EQ(r.Out, "  WARN  " + recordless +
                         ": holds old text an interrupted run left, with no readable record of the file it was taken "
                         "from - compare it with the file it may be of, keep what you need and delete it\r\n"
                         "  WARN  " + P("src/.gone.pas.~kavo-old") + ": holds " + StaleNote(P("src/gone.pas")) + "\r\n" +
                         TemporaryFileLine(P("src/.~kavo-0123456789ab.tmp")) + RecordlessLine(P("src/a.pas"), recordless) +
                         "\r\n--- 1 file(s): 0 would change, 0 ok, 1 skipped ---\r\n");
    EXPECT_EQ(r.Code, 2);
}

// A source that is a symlink is written, and its old text kept, where the
// link leads: what a killed run left there is named as well (here a stale
// copy moved aside from the place of that file's copy), and a directory
// reached by two ways is looked through once.
TEST_F(CrashSafeWrite, LeftoversWhereALinkLeadsAreNamed)
{
    Put("elsewhere/.editorconfig", "root = true\n");
    Put("elsewhere/b.pas", kNew);
    Put("src/c.pas", kNew);
    fs::create_symlink("../elsewhere/b.pas", P("src/link.pas"));
    fs::create_symlink("../src/c.pas", P("src/self.pas"));
    Put("elsewhere/.b.pas.0123456789ab.~kavo-old", kOld);
    Put("elsewhere/.b.pas.0123456789ab.~kavo-from",
        "old text of: " + P("elsewhere/gone.pas") + "\ndevice: 1\ninode: 2\nborn: unknown\n");
    Put("src/.~kavo-0123456789ab.tmp", kNew);
    Age("src/.~kavo-0123456789ab.tmp");
    const TRunResult r = Run({"--check", "link.pas", "self.pas"});
    EXPECT_EQ(r.Out, TemporaryFileLine(P("src/.~kavo-0123456789ab.tmp")) + "  WARN  " +
                         P("src/../elsewhere/.b.pas.0123456789ab.~kavo-old") + ": holds " +
                         StaleNote(P("elsewhere/gone.pas")) + "\r\n  ok    " + P("src/link.pas") + "\r\n  ok    " +
                         P("src/self.pas") + "\r\n\r\n--- 2 file(s): 0 would change, 2 ok, 0 skipped ---\r\n");
    EXPECT_EQ(r.Code, 0);
}
