#pragma once
// What memory the process may still take, by each bound the system sets,
// and threads that give all their memory back when they end.

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kavo::platform {

// Each returns UINT64_MAX where its bound is not set or cannot be read.

// Memory the system could still give without swapping (MemAvailable).
uint64_t AvailableMemory();

struct TControlGroupRoom {
    uint64_t Room = UINT64_MAX;
    // The limit of the group that leaves that room.
    uint64_t Limit = UINT64_MAX;
    // A group on the way up has the kernel kill all its processes at once
    // (v2 memory.oom.group), a child process with the rest.
    bool KillsWholeGroup = false;
};

// What the control groups let the process take before the kernel kills it:
// the least room (limit less use, where file pages count as room) of its
// memory group and of every group above it, in the v2 hierarchy and in the
// v1 memory hierarchy alike. A group without a limit bounds nothing,
// wherever it stands. The files read
// are `procCgroup` (the process's groups) and those under `mountRoot`,
// where the v2 hierarchy is mounted and the v1 memory hierarchy at
// "memory" below it.
TControlGroupRoom ControlGroupRoom(const std::string& procCgroup = "/proc/self/cgroup",
                                   const std::string& mountRoot = "/sys/fs/cgroup");

// How many processes the kernel has killed for want of memory in the
// process's own memory group (v1 memory.oom_control, v2 memory.events):
// a child of the process that it killed counts there. UINT64_MAX where the
// count cannot be read.
uint64_t ControlGroupOomKills(const std::string& procCgroup = "/proc/self/cgroup",
                              const std::string& mountRoot = "/sys/fs/cgroup");

// What the process holds now: its address space and its data (with the
// stack), as /proc/self/statm counts them; zeros where it cannot be read.
struct TProcessSize {
    uint64_t AddressSpace = 0, Data = 0;
};
TProcessSize ProcessSize();

// From now on the data of this process may grow by at most `room` bytes
// (a lower RLIMIT_DATA, where none is lower yet): more is refused, as
// memory, not killed for.
void LimitDataGrowth(uint64_t room);

// Room left under a resource limit (RLIMIT_AS, RLIMIT_DATA), given what the
// process holds of it now.
uint64_t ResourceLimitRoom(int resource, uint64_t used);

// How work run in a child process ended.
struct TChildEnd {
    bool Started = false;  // false when the system refused the process
    int Signal = 0;        // the signal that ended it; 0 when it exited
    int ExitCode = 0;
};

// Runs `child` in a fork of this process, which must have no other thread
// then. The child is the first the kernel ends when memory runs out (its
// out-of-memory score is the highest), so work that may take more than a
// control group leaves costs the child, not this process; it ends with
// this process too. `child` gets the
// write end of a pipe and returns the child's exit code; `parent` gets the
// read end, where what the child wrote ends early when it was killed
// (WriteFully and ReadFully of Descriptors.h carry a buffer through it).
// Returns once the child has ended; when `parent` throws, the child is
// killed and reaped first.
TChildEnd RunInChildProcess(const std::function<int(int fd)>& child, const std::function<void(int fd)>& parent);

// The stack size a new thread gets by default.
size_t ThreadStackSize();

// A thread on a stack mapped for it and unmapped as soon as it has ended.
// The C library keeps the stacks of ended threads for later ones, and that
// address space would stay taken from the work that follows. Joined when
// destroyed; throws std::system_error when the system refuses the thread.
class TStackedThread {
public:
    explicit TStackedThread(std::function<void()> body);
    ~TStackedThread();
    TStackedThread(const TStackedThread&) = delete;
    TStackedThread& operator=(const TStackedThread&) = delete;

private:
    static void* Run(void* self);

    std::function<void()> FBody;
    void* FMapping = nullptr;
    size_t FMappingSize = 0;
    pthread_t FThread{};
};

} // namespace kavo::platform
