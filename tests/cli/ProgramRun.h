#pragma once
// Runs a program of the build (normally build/Formatter) in a working
// directory, optionally as another user, and collects what it prints.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kavo::testrun {

struct TRunResult {
    std::string Out;
    int Code = -1;
    long PeakResidentKb = 0;  // the child's most resident memory
};

struct TRunOptions {
    std::optional<uid_t> Uid;  // run as this user (the caller must be root)
    gid_t Gid = 0;             // and this group
    std::vector<gid_t> Groups;  // with these supplementary groups
    std::optional<rlim_t> AddressSpace;  // RLIMIT_AS of the child (ulimit -v)
    std::optional<rlim_t> Data;          // RLIMIT_DATA of the child (ulimit -d)
    bool WorkingDirectoryGone = false;   // cwd (an empty directory) is removed once the child is in it
    std::vector<std::pair<std::string, std::string>> Env;  // set in the child
    std::vector<std::string> Unset;  // variables removed in the child
    std::string ControlGroup;        // a control group directory the child joins
};

// A unit the formatter changes (its statement gets indented), and what it
// becomes with the defaults.
inline const std::string kChanging =
    "unit A;\r\ninterface\r\nimplementation\r\nprocedure P;\r\nbegin\r\nx:=1;\r\nend;\r\nend.\r\n";
inline const std::string kFormatted =
    "unit A;\r\ninterface\r\nimplementation\r\nprocedure P;\r\nbegin\r\n  x := 1;\r\nend;\r\nend.\r\n";

// Tests run the program as other users too, and those may not enter a build
// tree inside a private directory (a clone under a mode-0700 temporary
// folder): such a program is then run from a copy in a folder everyone may
// enter, made once per test process and removed when it ends.
inline std::string RunnableByAnyone(const std::string& exe)
{
    namespace fs = std::filesystem;
    bool open = true;
    for (fs::path p = fs::absolute(exe); open; p = p.parent_path()) {
        struct stat st {};
        open = ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) != 0;
        if (p == p.root_path()) break;
    }
    if (open) return exe;

    struct TCopies {
        fs::path Dir;
        std::map<std::string, std::string> Made;
        ~TCopies()
        {
            std::error_code ec;
            if (!Dir.empty()) fs::remove_all(Dir, ec);
        }
    };
    static std::mutex lock;
    static TCopies copies;
    const std::lock_guard guard(lock);
    if (auto it = copies.Made.find(exe); it != copies.Made.end()) return it->second;
    if (copies.Dir.empty()) {
        copies.Dir = fs::temp_directory_path() / ("kavo-test-bin-" + std::to_string(::getpid()));
        fs::create_directories(copies.Dir);
        fs::permissions(copies.Dir, fs::perms(0755));
    }
    const fs::path copy = copies.Dir / fs::path(exe).filename();
    fs::copy_file(exe, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms(0755));
    return copies.Made[exe] = copy.string();
}

inline std::string FormatterExe() { return RunnableByAnyone(std::string(KAVO_BINARY_DIR) + "/Formatter"); }

inline TRunResult RunProgram(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
                             const TRunOptions& options = {})
{
    int pipefd[2];
    EXPECT_EQ(::pipe(pipefd), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipefd[1], 1);
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        if (::chdir(cwd.c_str()) != 0) ::_exit(120);
        if (options.WorkingDirectoryGone && ::rmdir(cwd.c_str()) != 0) ::_exit(124);
        if (options.Uid && (::setgroups(options.Groups.size(), options.Groups.data()) != 0 || ::setgid(options.Gid) != 0 ||
                            ::setuid(*options.Uid) != 0))
            ::_exit(122);
        for (const auto& [resource, value] : {std::pair{RLIMIT_AS, options.AddressSpace}, std::pair{RLIMIT_DATA, options.Data}}) {
            const rlimit limit{value.value_or(RLIM_INFINITY), value.value_or(RLIM_INFINITY)};
            if (value && ::setrlimit(resource, &limit) != 0) ::_exit(123);
        }
        if (!options.ControlGroup.empty()) {
            const std::string procs = options.ControlGroup + "/cgroup.procs", pid = std::to_string(::getpid());
            FILE* f = std::fopen(procs.c_str(), "we");
            const bool joined = f && std::fputs(pid.c_str(), f) >= 0;
            if (!f || std::fclose(f) != 0 || !joined) ::_exit(125);
        }
        for (const auto& name : options.Unset) ::unsetenv(name.c_str());
        for (const auto& [name, value] : options.Env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> copy = args;
        std::string program = exe;
        std::vector<char*> argv{program.data()};
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(121);
    }
    ::close(pipefd[1]);
    TRunResult r;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0) r.Out.append(buf, size_t(n));
    ::close(pipefd[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.PeakResidentKb = usage.ru_maxrss;
    return r;
}

} // namespace kavo::testrun
