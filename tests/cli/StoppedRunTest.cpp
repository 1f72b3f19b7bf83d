// Runs of the real build/Formatter that are cut short (a signal, a closed
// output pipe) or that the system refuses threads: every file is left with
// its old or its new text, no temporary file stays, and what finished is
// reported.
//
// The runs are made deterministic by their output: nobody reads the pipe,
// so once it is full the program cannot get far, and the signal arrives
// while most files are still untouched.

#include "tests/cli/ChildProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using kavo::testrun::TChild;
using kavo::testrun::TChildOptions;
using kavo::testrun::TScratchTree;
using kavo::testrun::kChanging;
using kavo::testrun::kFormatted;

namespace {


// Enough status lines to fill a pipe (64 KiB) several times over, also
// after every thread has formatted its share ahead of the printing.
constexpr int kFiles = 2000;

std::string Name(int i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "f%04d.pas", i);
    return buf;
}

TChildOptions Threads(const char* count)
{
    TChildOptions options;
    options.Env = {{"KAVO_FORMATTER_THREADS", count}};
    return options;
}

class StoppedRun : public ::testing::Test {
protected:
    void PutSources(int count = kFiles)
    {
        for (int i = 0; i < count; ++i) tree_.Put(Name(i), kChanging);
    }

    // How many files, from the first on, hold the new text; fails when a
    // later file does too (files are started in list order, so a stopped
    // run has formatted a prefix) or when a file holds anything else.
    int FormattedPrefix(int count = kFiles)
    {
        int prefix = 0;
        while (prefix < count && tree_.Get(Name(prefix)) == kFormatted) ++prefix;
        for (int i = prefix; i < count; ++i) {
            EXPECT_EQ(tree_.Get(Name(i)), kChanging) << Name(i) << " after " << prefix << " formatted files";
            if (tree_.Get(Name(i)) != kChanging) break;
        }
        return prefix;
    }

    std::string Reported(int count)
    {
        std::string lines;
        for (int i = 0; i < count; ++i) lines += "  fmt   " + tree_.P(Name(i)) + "\r\n";
        return lines;
    }

    TScratchTree tree_;
};

} // namespace

TEST_F(StoppedRun, SignalFinishesTheFilesInFlightAndReportsThem)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        for (const char* threads : {"1", "8"}) {
            const std::string what = std::string(strsignal(sig)) + ", threads " + threads;
            PutSources();
            TChild child({"*.pas"}, tree_.Root.string(), Threads(threads));
            ASSERT_TRUE(child.WaitForUnread(16384)) << what;
            ::kill(child.Pid, sig);
            std::string out;
            ASSERT_TRUE(child.ReadAll(out)) << what << ": the run did not end";
            const int status = child.Wait();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << what << ": status " << status;

            const int done = FormattedPrefix();
            EXPECT_GT(done, 0) << what;
            EXPECT_LT(done, kFiles) << what;
            const char* name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP";
            const std::string listed = Reported(done);
            EXPECT_TRUE(out.starts_with(listed)) << what << ": the " << done << " formatted files are not reported in order";
            EXPECT_EQ(out.substr(std::min(listed.size(), out.size())),
                      "\r\n--- stopped (" + std::string(name) + "): " + std::to_string(kFiles - done) + " of " +
                          std::to_string(kFiles) + " file(s) not processed ---\r\n--- " + std::to_string(done) +
                          " file(s): " + std::to_string(done) + " formatted, 0 unchanged, 0 skipped ---\r\n")
                << what;
            EXPECT_TRUE(tree_.Leftovers().empty()) << what << ": " << testing::PrintToString(tree_.Leftovers());
        }
    }
}

TEST_F(StoppedRun, ClosedOutputStopsWithoutAWord)
{
    for (const char* threads : {"1", "8"}) {
        PutSources();
        TChild child({"*.pas"}, tree_.Root.string(), Threads(threads));
        EXPECT_EQ(child.ReadLine(), "  fmt   " + tree_.P(Name(0)) + "\r\n");
        child.CloseOutput();
        const int status = child.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << threads << ": status " << status;
        const int done = FormattedPrefix();
        EXPECT_GT(done, 0) << threads;
        EXPECT_LT(done, kFiles) << threads;
        EXPECT_TRUE(tree_.Leftovers().empty()) << threads << ": " << testing::PrintToString(tree_.Leftovers());
    }
}

// A process limit lets few threads start, or none: the run goes on with
// those it has and reports every file as one thread would.
TEST_F(StoppedRun, RefusedThreadsStillFormatEveryFile)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as the user nobody, whom the limit binds";
    constexpr uid_t kNobody = 65534;
    constexpr int kCount = 300;
    auto prepare = [&] {
        PutSources(kCount);
        for (const auto& e : fs::recursive_directory_iterator(tree_.Root))
            ASSERT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(tree_.Root.c_str(), kNobody, kNobody), 0);
    };
    TChildOptions options = Threads("1");
    options.Uid = kNobody;
    options.Gid = kNobody;
    prepare();
    std::string expected;
    {
        TChild one({"*.pas"}, tree_.Root.string(), options);
        ASSERT_TRUE(one.ReadAll(expected));
        ASSERT_EQ(one.Wait(), 0) << expected;
    }
    ASSERT_EQ(expected, Reported(kCount) + "\r\n--- 300 file(s): 300 formatted, 0 unchanged, 0 skipped ---\r\n");

    options.Env = {{"KAVO_FORMATTER_THREADS", "8"}};
    for (rlim_t limit : {1, 3}) {
        prepare();
        options.MaxProcesses = limit;
        TChild many({"*.pas"}, tree_.Root.string(), options);
        std::string out;
        ASSERT_TRUE(many.ReadAll(out)) << "limit " << limit << ": the run hangs";
        EXPECT_EQ(many.Wait(), 0) << "limit " << limit;
        EXPECT_TRUE(out == expected) << "limit " << limit << ":\n" << out.substr(0, 2000);
        EXPECT_EQ(FormattedPrefix(kCount), kCount) << "limit " << limit;
    }
}
