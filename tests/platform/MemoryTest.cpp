/*
 * Tests the platform memory helpers: how much memory room a process's control groups leave, how
 * many out-of-memory kills its own group has recorded, whether ended threads give back their
 * stacks, and how work run in a child process reports its output and its end. The control-group
 * tests build a fake hierarchy in a temporary directory. They pass its groups file and mount root
 * to the functions under test and compare the results with hand-computed numbers. Each case
 * rebuilds the mount tree from scratch, so no file from one case is seen by the next.
 */
#include "platform/Descriptors.h"
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kavo::platform;
namespace fs = std::filesystem;

namespace {

// One mebibyte, so Bytes(300 * MB) writes "314572800\n".
constexpr uint64_t MB = uint64_t(1) << 20;
// Expected result wherever no limit or count can be found; Room, Limit and kill counts are all
// compared against it.
constexpr uint64_t kNone = UINT64_MAX;
// What a v1 group without a limit reads.
const std::string kV1Unlimited = "9223372036854771712\n";

// A made-up control-group hierarchy: the process's groups file and the
// files under the mount root.
class ControlGroups : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters with a unique suffix and creates the directory; a null
    // return fails the test before any case runs.
    void SetUp() override
    {
        char tmpl[] = "/tmp/kavo-cgroup-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes the groups file at root_/cgroup and each entry of files at its relative path under
    // root_/mnt, creating parent directories as needed. The old mnt tree is removed first so files
    // from an earlier case do not linger.
    void Lay(const std::string& groups, const std::map<std::string, std::string>& files)
    {
        fs::remove_all(root_ / "mnt");
        fs::create_directories(root_ / "mnt");
        std::ofstream(root_ / "cgroup") << groups;
        for (const auto& [rel, text] : files) {
            fs::create_directories((root_ / "mnt" / rel).parent_path());
            std::ofstream(root_ / "mnt" / rel) << text;
        }
    }
    // Lays out the hierarchy and asks ControlGroupRoom about it, with both the groups file and the
    // mount root inside the temporary directory.
    TControlGroupRoom RoomOf(const std::string& groups, const std::map<std::string, std::string>& files)
    {
        Lay(groups, files);
        return ControlGroupRoom((root_ / "cgroup").string(), (root_ / "mnt").string());
    }
    // Same as RoomOf, but for the out-of-memory kill count.
    uint64_t KillsOf(const std::string& groups, const std::map<std::string, std::string>& files)
    {
        Lay(groups, files);
        return ControlGroupOomKills((root_ / "cgroup").string(), (root_ / "mnt").string());
    }

    // Directory made by SetUp; holds the groups file and the mnt tree, and is removed whole by
    // TearDown.
    fs::path root_;
};

std::string Bytes(uint64_t n) { return std::to_string(n) + "\n"; }

} // namespace

// Room is the least of limit minus usage over the group and each ancestor that has the files. In
// the first case run7 and the root are unlimited and jobs has 800 MB with 300 MB used, so room is
// 500 MB and limit 800 MB. In the second, run7 leaves 250 - 200 = 50 MB, below the 500 MB of jobs.
TEST_F(ControlGroups, LeastRoomOfTheGroupAndEveryGroupAbove)
{
    // The memory controller sits at /jobs/run7, with a cpu line and a root v2 line after it. Its
    // paths are looked up under memory/ of the mount.
    const std::string v1 = "4:memory:/jobs/run7\n1:cpu:/\n0::/\n";
    // One layout, with its expected Room, its expected Limit, and whether any group kills all its
    // processes together.
    struct Case {
        const char* what;
        std::string groups;
        std::map<std::string, std::string> files;
        uint64_t room, limit;
        bool killsWholeGroup = false;
    } cases[] = {
        {"v1: a limit on the parent of a group without one",
         v1,
         {{"memory/memory.limit_in_bytes", kV1Unlimited},
          {"memory/memory.usage_in_bytes", Bytes(3000 * MB)},
          {"memory/jobs/memory.limit_in_bytes", Bytes(800 * MB)},
          {"memory/jobs/memory.usage_in_bytes", Bytes(300 * MB)},
          {"memory/jobs/run7/memory.limit_in_bytes", kV1Unlimited},
          {"memory/jobs/run7/memory.usage_in_bytes", Bytes(200 * MB)}},
         500 * MB, 800 * MB},
        {"v1: the group's own limit is the tighter",
         v1,
         {{"memory/jobs/memory.limit_in_bytes", Bytes(800 * MB)},
          {"memory/jobs/memory.usage_in_bytes", Bytes(300 * MB)},
          {"memory/jobs/run7/memory.limit_in_bytes", Bytes(250 * MB)},
          {"memory/jobs/run7/memory.usage_in_bytes", Bytes(200 * MB)}},
         50 * MB, 250 * MB},
        {"v1: a container mounts its own group as the root",
         v1,
         {{"memory/memory.limit_in_bytes", Bytes(600 * MB)}, {"memory/memory.usage_in_bytes", Bytes(100 * MB)}},
         500 * MB, 600 * MB},
        {"v1: a limit above what the mount shows, from the kernel's own sum",
         v1,
         {{"memory/memory.limit_in_bytes", kV1Unlimited},
          {"memory/memory.usage_in_bytes", Bytes(100 * MB)},
          {"memory/memory.stat", "cache 0\nrss 0\nhierarchical_memory_limit " + std::to_string(400 * MB) + "\n"}},
         300 * MB, 400 * MB},
        {"v1: file pages are room, the kernel takes them back first",
         v1,
         {{"memory/jobs/memory.limit_in_bytes", Bytes(800 * MB)},
          {"memory/jobs/memory.usage_in_bytes", Bytes(790 * MB)},
          {"memory/jobs/memory.stat", "cache 0\nactive_file 0\ninactive_file 0\ntotal_cache " + std::to_string(590 * MB) +
                                          "\ntotal_active_file " + std::to_string(100 * MB) +
                                          "\ntotal_inactive_file " + std::to_string(400 * MB) + "\n"}},
         510 * MB, 800 * MB},
        {"v2: file pages are room",
         "0::/run7\n",
         {{"run7/memory.max", Bytes(450 * MB)},
          {"run7/memory.current", Bytes(440 * MB)},
          {"run7/memory.stat", "anon 0\nfile " + std::to_string(350 * MB) + "\nactive_file " + std::to_string(150 * MB) +
                                   "\ninactive_file " + std::to_string(200 * MB) + "\n"}},
         360 * MB, 450 * MB},
        {"v1: memory shares its hierarchy with another controller",
         "3:cpu,memory:/jobs\n",
         {{"memory/jobs/memory.limit_in_bytes", Bytes(800 * MB)}, {"memory/jobs/memory.usage_in_bytes", Bytes(300 * MB)}},
         500 * MB, 800 * MB},
        {"v1: a group used up",
         v1,
         {{"memory/jobs/memory.limit_in_bytes", Bytes(800 * MB)}, {"memory/jobs/memory.usage_in_bytes", Bytes(900 * MB)}},
         0, 800 * MB},
        {"v2: a limit on the parent of a group without one",
         "0::/user.slice/run7\n",
         {{"user.slice/memory.max", Bytes(700 * MB)},
          {"user.slice/memory.current", Bytes(400 * MB)},
          {"user.slice/run7/memory.max", "max\n"},
          {"user.slice/run7/memory.current", Bytes(100 * MB)}},
         300 * MB, 700 * MB},
        {"v2: a group above kills all its processes at once",
         "0::/user.slice/run7\n",
         {{"user.slice/memory.oom.group", "1\n"},
          {"user.slice/run7/memory.max", Bytes(700 * MB)},
          {"user.slice/run7/memory.current", Bytes(400 * MB)},
          {"user.slice/run7/memory.oom.group", "0\n"}},
         300 * MB, 700 * MB, true},
        {"v1 and v2 both: the least of them",
         "4:memory:/jobs\n0::/run7\n",
         {{"memory/jobs/memory.limit_in_bytes", Bytes(800 * MB)},
          {"memory/jobs/memory.usage_in_bytes", Bytes(300 * MB)},
          {"run7/memory.max", Bytes(450 * MB)},
          {"run7/memory.current", Bytes(50 * MB)}},
         400 * MB, 450 * MB},
        {"no limit anywhere",
         v1,
         {{"memory/memory.limit_in_bytes", kV1Unlimited},
          {"memory/memory.usage_in_bytes", Bytes(100 * MB)},
          {"memory/jobs/run7/memory.limit_in_bytes", kV1Unlimited},
          {"memory/jobs/run7/memory.usage_in_bytes", Bytes(100 * MB)},
          {"memory.max", "max\n"}},
         kNone, kNone},
        {"no memory group", "1:cpu:/jobs\n", {{"memory/jobs/memory.limit_in_bytes", Bytes(800 * MB)}}, kNone, kNone},
    };
    // In the v1 file-page case, 800 - 790 leaves 10 MB, and total_active_file plus
    // total_inactive_file add 500 MB, giving 510 MB; total_cache of 590 MB is not what is added.
    // The v2 case gives 450 - 440 + 150 + 200 = 360 MB. With both hierarchies, v1 leaves 500 MB
    // and v2 leaves 400 MB, so room is 400 MB and limit 450 MB. Usage above the limit gives 0, not
    // a wrapped-around number.
    for (const auto& c : cases) {
        const TControlGroupRoom room = RoomOf(c.groups, c.files);
        EXPECT_EQ(room.Room, c.room) << c.what;
        EXPECT_EQ(room.Limit, c.limit) << c.what;
        // Set when a group above has memory.oom.group at 1, even though the process's own group
        // has it at 0.
        EXPECT_EQ(room.KillsWholeGroup, c.killsWholeGroup) << c.what;
    }
    // A groups file that does not exist yields no room rather than an error.
    EXPECT_EQ(ControlGroupRoom((root_ / "no-such-file").string(), root_.string()).Room, kNone);
}

// The kernel's count of processes it killed for want of memory, in the
// process's own group, under either hierarchy.
TEST_F(ControlGroups, KillsForWantOfMemoryAreCountedInTheOwnGroup)
{
    struct Case {
        const char* what;
        std::string groups;
        std::map<std::string, std::string> files;
        uint64_t kills;
    } cases[] = {
        {"v1",
         "4:memory:/jobs/run7\n0::/\n",
         {{"memory/jobs/run7/memory.oom_control", "oom_kill_disable 0\nunder_oom 0\noom_kill 3\n"},
          {"memory/jobs/memory.oom_control", "oom_kill_disable 0\nunder_oom 0\noom_kill 9\n"}},
         3},
        {"v1, the root group", "4:memory:/\n", {{"memory/memory.oom_control", "oom_kill_disable 0\noom_kill 5\n"}}, 5},
        {"v2",
         "0::/user.slice/run7\n",
         {{"user.slice/run7/memory.events", "low 0\nhigh 0\nmax 12\noom 2\noom_kill 2\noom_group_kill 0\n"}},
         2},
        {"v1 before the kernel counted kills", "4:memory:/jobs\n",
         {{"memory/jobs/memory.oom_control", "oom_kill_disable 0\nunder_oom 0\n"}}, kNone},
        {"no memory group", "1:cpu:/jobs\n", {{"cpu/jobs/memory.oom_control", "oom_kill 1\n"}}, kNone},
    };
    // Only the own group's count is read: the v1 case gives 3 from run7, not 9 from jobs. An
    // oom_control file without an oom_kill line gives kNone. So does a layout with no memory
    // controller, even when a matching file exists under cpu.
    for (const auto& c : cases) EXPECT_EQ(KillsOf(c.groups, c.files), c.kills) << c.what;
}

// Address space of the process, from /proc/self/statm.
uint64_t AddressSpace()
{
    // The first field of statm is the size of the address space in pages.
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    // Converts pages to bytes using the system page size.
    return pages * uint64_t(::sysconf(_SC_PAGESIZE));
}

// Ended threads give their stacks back at once, so the work that follows
// has the address space they took.
TEST(StackedThread, EndedThreadsGiveTheirStacksBack)
{
    const uint64_t before = AddressSpace();
    std::atomic<int> ran = 0;
    {
        std::vector<std::unique_ptr<TStackedThread>> threads;
        // Each thread takes a stack of ThreadStackSize bytes, so eight live threads raise the
        // address space by at least eight stacks.
        for (int i = 0; i < 8; ++i) threads.push_back(std::make_unique<TStackedThread>([&ran] { ++ran; }));
        EXPECT_GE(AddressSpace(), before + 8 * ThreadStackSize());
    }
    // Checked only after the vector has destroyed every thread, so all eight bodies are expected
    // to have run by then.
    EXPECT_EQ(ran, 8);
    // Staying under one stack above the baseline allows small growth but fails if even one ended
    // thread kept its stack mapped.
    EXPECT_LT(AddressSpace(), before + ThreadStackSize());
}

// Work in a child process hands its bytes back, and its end is told: an
// exit code, or the signal that killed it (as the kernel kills the child
// when a control group runs out) with what it sent cut short.
TEST(ChildProcess, HandsBackItsWorkAndTellsHowItEnded)
{
    const std::string sent(300000, 'x');  // more than a pipe holds
    struct Case {
        const char* what;
        int exitCode, signal;
        size_t received;
    } cases[] = {
        {"exits", 7, 0, sent.size()},
        {"killed half-way", 0, SIGKILL, sent.size() / 2},
    };
    for (const auto& c : cases) {
        std::string got(sent.size(), '\0');
        size_t received = 0;
        // A pipe holds fewer than 300000 bytes, so the child's writes can finish only if the
        // reader drains the pipe while the child is still writing.
        const TChildEnd end = RunInChildProcess(
            [&](int fd) {
                // Returns the case's exit code only when every byte was written, else 1, so a
                // short write shows up as a wrong exit code.
                if (c.signal == 0) return WriteFully(fd, sent.data(), sent.size()) == 0 ? c.exitCode : 1;
                // Writes 150000 bytes and then raises the signal. Those bytes are still expected
                // at the reader, and the return below is never reached.
                WriteFully(fd, sent.data(), sent.size() / 2);
                ::raise(c.signal);
                return 1;
            },
            [&](int fd) {
                // Reads until end of file (0) or an error (-1), appending at offset received; end
                // of file comes once the child's end of the pipe is closed.
                for (ssize_t n; (n = ::read(fd, got.data() + received, got.size() - received)) > 0;) received += size_t(n);
            });
        EXPECT_TRUE(end.Started) << c.what;
        // A child killed by a signal reports that signal with exit code 0; one that exits reports
        // signal 0.
        EXPECT_EQ(end.Signal, c.signal) << c.what;
        EXPECT_EQ(end.ExitCode, c.exitCode) << c.what;
        EXPECT_EQ(received, c.received) << c.what;
    }
    // A parent that gives up kills the child rather than wait for it.
    EXPECT_THROW(RunInChildProcess(
                     [](int) {
                         ::pause();
                         return 0;
                     },
                     [](int) { throw std::runtime_error("given up"); }),
                 std::runtime_error);
}

// Data limited to a room: more is refused as memory (std::bad_alloc), less
// is given, whatever the process held before.
TEST(ChildProcess, DataGrowthBeyondTheRoomIsRefused)
{
    const TChildEnd end = RunInChildProcess(
        [](int) {
            // Runs inside the child so the limit applies there and not to the test process.
            LimitDataGrowth(64 * MB);
            try {
                // 16 MB fits under the 64 MB limit; a bad_alloc here returns 2.
                std::vector<char> fits(16 * MB, 'x');
                try {
                    // 256 MB is beyond the limit and should throw bad_alloc, which returns 0;
                    // reaching the next line means the allocation was allowed.
                    std::vector<char> tooMuch(256 * MB, 'x');
                    return 1;
                } catch (const std::bad_alloc&) {
                    return 0;
                }
            } catch (const std::bad_alloc&) {
                return 2;
            }
        },
        [](int) {});
    EXPECT_TRUE(end.Started);
    EXPECT_EQ(end.Signal, 0);
    EXPECT_EQ(end.ExitCode, 0) << "1: not refused, 2: refused what fits";
}
