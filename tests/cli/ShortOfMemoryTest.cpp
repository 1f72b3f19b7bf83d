// The real build/Formatter short of memory (an address-space or a data
// limit, as `ulimit -v` and `ulimit -d` set them, and a control group's
// memory limit, where the kernel kills instead of refusing): all threads
// give what one thread gives, a file that cannot be formatted even alone is
// reported in the usual form, and the run never aborts, always prints its
// summary and leaves no temporary file.

#include "tests/cli/ChildProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using kavo::testrun::TRunOptions;
using kavo::testrun::TRunResult;
using kavo::testrun::TScratchTree;

namespace {

// An unformatted unit of about this many bytes, of many small routines.
std::string Unit(const std::string& name, size_t bytes)
{
    std::string text = "unit " + name + ";\ninterface\nimplementation\n";
    for (int n = 0; text.size() < bytes; ++n)
        text += "procedure P" + std::to_string(n) +
                "(a: Integer; const b: string);\nvar x,y: Integer;\nbegin\nif a>0 then begin\nx:=a*2; y:=Length(b);\nend "
                "else\nx:=0; // note\ncase x of 1: y:=1; 2: y:=2; end;\nend;\n\n";
    return text + "end.\n";
}

// A unit of the densest kind, every byte a token: the most memory per
// source byte, and the least address space beyond what is resident.
std::string DenseUnit(const std::string& name, size_t bytes)
{
    std::string text = "unit " + name + ";\ninterface\nimplementation\nprocedure P;\nbegin\n";
    while (text.size() < bytes) text += std::string(60, ';') + "\n";
    return text + "end;\nend.\n";
}

// A memory control group made for the test below the test's own, with its
// limit on it or on a group above it (where the program's group has none).
// Only root may make one, in a v1 memory hierarchy or a v2 one whose
// memory controller reaches the test's group; elsewhere Why says why not.
class TMemoryGroup {
public:
    TMemoryGroup(uint64_t limit, bool onParent)
    {
        limit -= limit % uint64_t(::sysconf(_SC_PAGESIZE));
        std::ifstream groups("/proc/self/cgroup");
        std::string v1, v2;
        for (std::string line; std::getline(groups, line);) {
            const size_t a = line.find(':'), b = line.find(':', a + 1);
            const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
            if (line.starts_with("0::")) v2 = path;
            else if (("," + controllers + ",").find(",memory,") != std::string::npos) v1 = path;
        }
        std::string base, limitFile;
        if (!v1.empty()) {
            base = "/sys/fs/cgroup/memory" + v1;
            limitFile = "memory.limit_in_bytes";
        } else {
            base = "/sys/fs/cgroup" + v2;
            limitFile = "memory.max";
            std::ifstream enabled(base + "/cgroup.subtree_control");
            std::string controllers;
            std::getline(enabled, controllers);
            if (!fs::exists(base) || (" " + controllers + " ").find(" memory ") == std::string::npos) {
                Why = "no memory controller for groups below " + base;
                return;
            }
        }
        top_ = base + "/kavo-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made_);
        std::error_code ec;
        if (!fs::create_directory(top_, ec)) {
            Why = "cannot make " + top_.string() + ": " + ec.message();
            top_.clear();
            return;
        }
        std::ofstream(top_ / limitFile) << limit;
        std::ifstream set(top_ / limitFile);
        uint64_t read = 0;
        if (!(set >> read) || read != limit) {
            Why = "the kernel does not take a limit in " + (top_ / limitFile).string();
            return;
        }
        Dir = top_.string();
        if (onParent) {
            Dir = (top_ / "run").string();
            fs::create_directory(Dir, ec);
            if (ec) Why = "cannot make " + Dir + ": " + ec.message();
        }
    }
    ~TMemoryGroup()
    {
        if (top_.empty()) return;
        ::rmdir((top_ / "run").c_str());
        ::rmdir(top_.c_str());
    }

    std::string Dir;
    std::string Why;

private:
    fs::path top_;
    static inline int made_ = 0;
};

// The limits a run is given.
struct TLimits {
    std::optional<rlim_t> AddressSpace = std::nullopt, Data = std::nullopt;
    // A control group's memory limit, on the program's group or on a parent.
    uint64_t Group = 0;
    bool OnParent = false;
    // A signal sent, by the test, to the process the program starts for a
    // unit that may need more than the group leaves.
    int KillChild = 0;
};

// Sends the signal to the first process in the group whose parent is in
// it too (the program's child), as soon as there is one; gives up at `stop`.
void KillChildIn(const std::string& group, int signal, const std::atomic<bool>& stop)
{
    while (!stop) {
        std::ifstream procs(group + "/cgroup.procs");
        std::vector<pid_t> pids;
        for (pid_t pid; procs >> pid;) pids.push_back(pid);
        for (const pid_t pid : pids) {
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(status, line);) {
                if (!line.starts_with("PPid:")) continue;
                if (std::find(pids.begin(), pids.end(), pid_t(std::stol(line.substr(5)))) != pids.end()) {
                    ::kill(pid, signal);
                    return;
                }
            }
        }
        ::usleep(1000);
    }
}

class ShortOfMemory : public ::testing::Test {
protected:
    // Formats a fresh copy of the units in place; returns what it printed,
    // with the copy's path made the same for every run. A run in a control
    // group the system does not let the test make is skipped.
    TRunResult Run(const std::string& copy, const std::string& threads, const TLimits& limits = {})
    {
        fs::copy(tree_.Root / "pristine", tree_.Root / copy, fs::copy_options::recursive);
        TRunOptions o;
        o.Env = {{"KAVO_FORMATTER_THREADS", threads}};
        o.AddressSpace = limits.AddressSpace;
        o.Data = limits.Data;
        std::optional<TMemoryGroup> group;
        if (limits.Group != 0) {
            group.emplace(limits.Group, limits.OnParent);
            if (!group->Why.empty()) {
                TRunResult skipped;
                skipped.Out = "skipped: " + group->Why;
                return skipped;
            }
            o.ControlGroup = group->Dir;
        }
        std::atomic<bool> ended = false;
        std::optional<std::thread> killer;
        if (limits.KillChild != 0) killer.emplace(KillChildIn, group->Dir, limits.KillChild, std::cref(ended));
        TRunResult r = kavo::testrun::RunProgram(kavo::testrun::FormatterExe(), {"-r", "*.pas"}, tree_.P(copy), o);
        ended = true;
        if (killer) killer->join();
        for (size_t at; (at = r.Out.find(tree_.P(copy))) != std::string::npos;) r.Out.replace(at, tree_.P(copy).size(), "<src>");
        return r;
    }
    bool SameFiles(const std::string& a, const std::string& b)
    {
        for (const auto& e : fs::recursive_directory_iterator(tree_.Root / a)) {
            const std::string rel = fs::relative(e.path(), tree_.Root / a).string();
            if (e.is_regular_file() && tree_.Get(a + "/" + rel) != tree_.Get(b + "/" + rel)) return false;
        }
        return true;
    }

    TScratchTree tree_;
};

} // namespace

// Eight threads with little address space print and write what one thread
// does without any limit.
TEST_F(ShortOfMemory, EightThreadsGiveTheOneThreadResult)
{
    for (int i = 0; i < 96; ++i) tree_.Put("pristine/d" + std::to_string(i % 4) + "/U" + std::to_string(i) + ".pas",
                                           Unit("U" + std::to_string(i), 30000 + 1000 * size_t(i)));
    const TRunResult one = Run("one", "1");
    ASSERT_EQ(one.Code, 0) << one.Out;
    for (const rlim_t limit : {rlim_t(100) << 20, rlim_t(160) << 20, rlim_t(300) << 20}) {
        SCOPED_TRACE(limit >> 20);
        const std::string copy = "eight-" + std::to_string(limit >> 20);
        const TRunResult eight = Run(copy, "8", {.AddressSpace = limit});
        EXPECT_EQ(eight.Out, one.Out);
        EXPECT_EQ(eight.Code, 0);
        EXPECT_TRUE(SameFiles("one", copy));
    }
    EXPECT_TRUE(tree_.Leftovers().empty());
}

// A file too large to format within the limit even alone is reported, once,
// in the usual form (naming a control group's limit, where the kernel would
// have killed the run); the others are formatted, on any number of threads.
TEST_F(ShortOfMemory, FileThatFailsAloneIsReported)
{
    tree_.Put("pristine/A.pas", Unit("A", 20000));
    tree_.Put("pristine/Big.pas", Unit("Big", 6000000));
    tree_.Put("pristine/C.pas", Unit("C", 20000));
    const std::string outOfMemory = "EOutOfMemory: Out of memory";
    struct Case {
        const char* what;
        TLimits limits;
        std::string error;
    } cases[] = {
        {"address space", {.AddressSpace = rlim_t(150) << 20}, outOfMemory},
        {"control group", {.Group = uint64_t(64) << 20}, outOfMemory + " (control group memory limit 64 MB)"},
        {"control group that cannot hold the text", {.Group = uint64_t(16) << 20},
         outOfMemory + " (control group memory limit 16 MB)"},
        {"control group that cannot hold the bytes", {.Group = uint64_t(5) << 20},
         outOfMemory + " (control group memory limit 5 MB)"},
        {"control group above", {.Group = uint64_t(80) << 20, .OnParent = true},
         outOfMemory + " (control group memory limit 80 MB)"},
        // Room enough, but the unit is formatted apart and someone kills
        // that process: not the kernel's memory killer, so not memory.
        {"control group, the unit's process killed by another", {.Group = uint64_t(600) << 20, .KillChild = SIGKILL},
         "Exception: formatting ended by signal 9 (SIGKILL)"},
    };
    for (const auto& c : cases) {
        const std::string expected = "  fmt   <src>/A.pas\r\n"
                                     "  ERROR <src>/Big.pas: " + c.error + " - skipped\r\n"
                                     "  fmt   <src>/C.pas\r\n"
                                     "\r\n--- 3 file(s): 2 formatted, 0 unchanged, 1 skipped ---\r\n";
        for (const char* threads : {"1", "8"}) {
            SCOPED_TRACE(std::string(c.what) + ", threads " + threads);
            const std::string copy = std::string("t") + threads + "-" + c.what;
            const TRunResult r = Run(copy, threads, c.limits);
            if (r.Out.starts_with("skipped: ")) {
                std::cout << "[ SKIPPED  ] " << c.what << ": " << r.Out << "\n";
                break;
            }
            EXPECT_EQ(r.Out, expected);
            EXPECT_EQ(r.Code, 2);
            EXPECT_EQ(tree_.Get(copy + "/Big.pas"), tree_.Get("pristine/Big.pas"));
        }
    }
    EXPECT_TRUE(tree_.Leftovers().empty());
}

// Units that one thread formats under half as much again as its peak: all
// threads format them too, as one thread does. Files that need more than a
// share run with no worker beside them, so neither the workers' stacks nor
// heaps of their own take from them.
TEST_F(ShortOfMemory, UnitsThatFitAloneOnOneThreadFitOnAll)
{
    tree_.Put("pristine/A.pas", DenseUnit("A", 1500000));
    tree_.Put("pristine/B.pas", DenseUnit("B", 1500000));
    for (int i = 0; i < 6; ++i) tree_.Put("pristine/s" + std::to_string(i) + ".pas", Unit("S", 20000));
    const TRunResult one = Run("one", "1");
    ASSERT_EQ(one.Code, 0) << one.Out;
    const rlim_t peak = rlim_t(one.PeakResidentKb) * 1024;
    // Address space and data run beyond what is resident; a control group
    // counts what is resident, so it may come closer to the peak (close
    // enough here that the dense units may need more than it leaves).
    struct Case {
        const char* what;
        TLimits limits;
    } cases[] = {
        {"address-space", {.AddressSpace = peak * 3 / 2}},
        {"data", {.Data = peak * 3 / 2}},
        {"control group", {.Group = peak * 11 / 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TRunResult eight = Run(c.what, "8", c.limits);
        if (eight.Out.starts_with("skipped: ")) {
            std::cout << "[ SKIPPED  ] " << c.what << ": " << eight.Out << "\n";
            continue;
        }
        EXPECT_EQ(eight.Out, one.Out);
        EXPECT_EQ(eight.Code, 0);
        EXPECT_TRUE(SameFiles("one", c.what));
    }
}
