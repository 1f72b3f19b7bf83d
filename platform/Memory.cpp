#include "platform/Memory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace kavo::platform {

namespace {

constexpr uint64_t CNone = UINT64_MAX;

// The number a file starts with; CNone when there is none ("max").
uint64_t ReadNumber(const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "re");
    if (!f) return CNone;
    char buf[64] = {};
    const bool ok = std::fgets(buf, sizeof buf, f) != nullptr;
    std::fclose(f);
    char* end = nullptr;
    const unsigned long long v = ok ? std::strtoull(buf, &end, 10) : 0;
    return ok && end != buf ? uint64_t(v) : CNone;
}

// The value of one "key value" line of a file such as memory.stat.
uint64_t ReadKeyedNumber(const std::string& file, std::string_view key)
{
    FILE* f = std::fopen(file.c_str(), "re");
    if (!f) return CNone;
    uint64_t value = CNone;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        const std::string_view l(line);
        if (l.size() > key.size() && l.starts_with(key) && l[key.size()] == ' ') {
            value = std::strtoull(line + key.size() + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// A v1 group without a limit reads as the largest page count the kernel
// keeps (9223372036854771712 with 4 KB pages), not as a missing limit.
constexpr uint64_t CUnlimitedFrom = uint64_t(1) << 62;

TControlGroupRoom Room(uint64_t limit, uint64_t used)
{
    if (limit == CNone || limit >= CUnlimitedFrom) return {};
    if (used == CNone) used = 0;
    return {limit > used ? limit - used : 0, limit};
}

// A group's use counts the file pages it read or wrote too, which the
// kernel takes back before it kills anything (a group that reads and
// writes files is always near its limit).
uint64_t UseLessReclaimable(uint64_t used, const std::string& stat, std::string_view activeFile,
                            std::string_view inactiveFile)
{
    if (used == CNone) return used;
    for (const std::string_view key : {activeFile, inactiveFile}) {
        const uint64_t cache = ReadKeyedNumber(stat, key);
        if (cache != CNone) used -= std::min(used, cache);
    }
    return used;
}

TControlGroupRoom Least(const TControlGroupRoom& a, const TControlGroupRoom& b)
{
    TControlGroupRoom least = b.Room < a.Room ? b : a;
    least.KillsWholeGroup = a.KillsWholeGroup || b.KillsWholeGroup;
    return least;
}

// The process's memory groups: in the v1 memory hierarchy and in the v2
// one, each where it has one.
struct TMemoryGroups {
    std::optional<std::string> V1, V2;
};

TMemoryGroups MemoryGroupsOf(const std::string& procCgroup)
{
    TMemoryGroups groups;
    FILE* f = std::fopen(procCgroup.c_str(), "re");
    if (!f) return groups;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string_view l(line);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.remove_suffix(1);
        // "hierarchy-id:controllers:path"; v2 has id 0 and no controllers.
        const size_t a = l.find(':');
        const size_t b = a == std::string_view::npos ? a : l.find(':', a + 1);
        if (b == std::string_view::npos) continue;
        const std::string_view id = l.substr(0, a), controllers = l.substr(a + 1, b - a - 1), path = l.substr(b + 1);
        if (id == "0" && controllers.empty()) {
            groups.V2 = std::string(path);
            continue;
        }
        for (size_t from = 0; from <= controllers.size();) {
            const size_t comma = std::min(controllers.find(',', from), controllers.size());
            if (controllers.substr(from, comma - from) == "memory") groups.V1 = std::string(path);
            from = comma + 1;
        }
    }
    std::fclose(f);
    return groups;
}

// A group directory below a mount: the root group is the mount itself.
std::string GroupDirectory(const std::string& base, const std::string& group)
{
    return base + (group == "/" ? std::string() : group);
}

// The least room of a group and every group above it that the mount shows;
// where a container mounts its own group as the root, the walk ends there.
template <class TLevelRoom>
TControlGroupRoom LeastRoomUpwards(const std::string& base, std::string group, TLevelRoom levelRoom)
{
    TControlGroupRoom room;
    for (;;) {
        room = Least(room, levelRoom(GroupDirectory(base, group)));
        if (group.empty() || group == "/") break;
        group.resize(std::max<size_t>(group.rfind('/'), 1));
    }
    return room;
}

} // namespace

uint64_t AvailableMemory()
{
    const uint64_t kb = ReadKeyedNumber("/proc/meminfo", "MemAvailable:");
    return kb == CNone ? kb : kb * 1024;
}

TControlGroupRoom ControlGroupRoom(const std::string& procCgroup, const std::string& mountRoot)
{
    const TMemoryGroups groups = MemoryGroupsOf(procCgroup);
    TControlGroupRoom room;
    if (groups.V1) {
        room = Least(room, LeastRoomUpwards(mountRoot + "/memory", *groups.V1, [](const std::string& dir) {
                         const uint64_t used = UseLessReclaimable(ReadNumber(dir + "/memory.usage_in_bytes"),
                                                                  dir + "/memory.stat", "total_active_file",
                                                                  "total_inactive_file");
                         // The kernel's own answer for the groups above
                         // too, also those the mount does not show.
                         return Least(Room(ReadNumber(dir + "/memory.limit_in_bytes"), used),
                                      Room(ReadKeyedNumber(dir + "/memory.stat", "hierarchical_memory_limit"), used));
                     }));
    }
    if (groups.V2) {
        room = Least(room, LeastRoomUpwards(mountRoot, *groups.V2, [](const std::string& dir) {
                         TControlGroupRoom room = Room(ReadNumber(dir + "/memory.max"),
                                                       UseLessReclaimable(ReadNumber(dir + "/memory.current"),
                                                                          dir + "/memory.stat", "active_file", "inactive_file"));
                         room.KillsWholeGroup = ReadNumber(dir + "/memory.oom.group") == 1;
                         return room;
                     }));
    }
    return room;
}

uint64_t ControlGroupOomKills(const std::string& procCgroup, const std::string& mountRoot)
{
    const TMemoryGroups groups = MemoryGroupsOf(procCgroup);
    // The memory controller stands in one hierarchy only.
    if (groups.V1) return ReadKeyedNumber(GroupDirectory(mountRoot + "/memory", *groups.V1) + "/memory.oom_control", "oom_kill");
    if (groups.V2) return ReadKeyedNumber(GroupDirectory(mountRoot, *groups.V2) + "/memory.events", "oom_kill");
    return CNone;
}

TProcessSize ProcessSize()
{
    TProcessSize held;
    FILE* f = std::fopen("/proc/self/statm", "re");
    if (!f) return held;
    const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
    unsigned long long size = 0, rss = 0, shared = 0, text = 0, lib = 0, data = 0;
    if (std::fscanf(f, "%llu %llu %llu %llu %llu %llu", &size, &rss, &shared, &text, &lib, &data) == 6) {
        held.AddressSpace = size * page;
        held.Data = data * page;
    }
    std::fclose(f);
    return held;
}

void LimitDataGrowth(uint64_t room)
{
    rlimit l{};
    if (room == CNone || ::getrlimit(RLIMIT_DATA, &l) != 0) return;
    const uint64_t limit = ProcessSize().Data + room;
    if (l.rlim_cur != RLIM_INFINITY && l.rlim_cur <= limit) return;
    l.rlim_cur = rlim_t(limit);
    ::setrlimit(RLIMIT_DATA, &l);
}

uint64_t ResourceLimitRoom(int resource, uint64_t used)
{
    rlimit l{};
    if (::getrlimit(resource, &l) != 0 || l.rlim_cur == RLIM_INFINITY) return CNone;
    return l.rlim_cur > used ? l.rlim_cur - used : 0;
}

TChildEnd RunInChildProcess(const std::function<int(int fd)>& child, const std::function<void(int fd)>& parent)
{
    TChildEnd end;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return end;
    const pid_t parentPid = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return end;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // A child left alone would only spend the machine's time.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parentPid) ::_exit(126);
        if (const int f = ::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC); f >= 0) {
            (void)!::write(f, "1000", 4);
            ::close(f);
        }
        int code = 125;
        try {
            code = child(fds[1]);
        } catch (...) {
        }
        // Nothing of this process's (buffers, exit handlers) is the child's to finish.
        ::_exit(code);
    }
    end.Started = true;
    ::close(fds[1]);
    auto reap = [&] {
        ::close(fds[0]);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) end.Signal = WTERMSIG(status);
        else end.ExitCode = WEXITSTATUS(status);
    };
    try {
        parent(fds[0]);
    } catch (...) {
        ::kill(pid, SIGKILL);
        reap();
        throw;
    }
    reap();
    return end;
}

size_t ThreadStackSize()
{
    pthread_attr_t attr;
    size_t size = 0;
    if (::pthread_getattr_default_np(&attr) == 0) {
        ::pthread_attr_getstacksize(&attr, &size);
        ::pthread_attr_destroy(&attr);
    }
    return size > 0 ? size : size_t(8) << 20;
}

TStackedThread::TStackedThread(std::function<void()> body) : FBody(std::move(body))
{
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t stack = (ThreadStackSize() + page - 1) / page * page;
    FMappingSize = stack + page;
    FMapping = ::mmap(nullptr, FMappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (FMapping == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "thread stack");
    // A stack that overflows faults on its guard page instead of writing
    // into whatever lies below.
    ::mprotect(FMapping, page, PROT_NONE);
    pthread_attr_t attr;
    int err = ::pthread_attr_init(&attr);
    if (err == 0) {
        err = ::pthread_attr_setstack(&attr, static_cast<char*>(FMapping) + page, stack);
        if (err == 0) err = ::pthread_create(&FThread, &attr, &TStackedThread::Run, this);
        ::pthread_attr_destroy(&attr);
    }
    if (err != 0) {
        ::munmap(FMapping, FMappingSize);
        throw std::system_error(err, std::generic_category(), "thread");
    }
}

TStackedThread::~TStackedThread()
{
    ::pthread_join(FThread, nullptr);
    ::munmap(FMapping, FMappingSize);
}

void* TStackedThread::Run(void* self)
{
    static_cast<TStackedThread*>(self)->FBody();
    return nullptr;
}

} // namespace kavo::platform
