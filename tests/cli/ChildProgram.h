#pragma once
// A scratch tree for runs of build/Formatter, and a started program whose
// standard output the test reads at its own pace (to fill the pipe, close
// it, or signal the program half-way).

#include "tests/cli/ProgramRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kavo::testrun {

// A fresh directory per test, with an .editorconfig root at its top so
// nothing outside it leaks in; removed afterwards.
class TScratchTree {
public:
    TScratchTree()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Root = std::filesystem::temp_directory_path() /
               ("kavo-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root);
        Put(".editorconfig", "root = true\n");
    }
    ~TScratchTree()
    {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }

    void Put(const std::string& rel, const std::string& bytes) const
    {
        std::filesystem::create_directories((Root / rel).parent_path());
        std::ofstream(Root / rel, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& rel) const
    {
        std::ifstream in(Root / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string P(const std::string& rel) const { return (Root / rel).lexically_normal().string(); }

    // Temporary files of a write left anywhere in the tree.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(Root))
            if (e.path().filename().string().starts_with(".~kavo-")) found.push_back(e.path().string());
        return found;
    }

    std::filesystem::path Root;
};

struct TChildOptions {
    std::optional<uid_t> Uid;  // run as this user and group (the caller must be root)
    gid_t Gid = 0;
    std::optional<rlim_t> MaxProcesses;  // RLIMIT_NPROC of the child
    std::vector<std::pair<std::string, std::string>> Env;
};

// build/Formatter started in a directory, its standard output a pipe.
class TChild {
public:
    TChild(const std::vector<std::string>& args, const std::string& cwd, const TChildOptions& options = {})
    {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        // The size tests count on, whatever the system's default.
        ::fcntl(fds[0], F_SETPIPE_SZ, 65536);
        std::string exe = FormatterExe();  // before the fork: it may copy the program
        Pid = ::fork();
        if (Pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            if (::chdir(cwd.c_str()) != 0) ::_exit(120);
            if (options.Uid &&
                (::setgroups(0, nullptr) != 0 || ::setgid(options.Gid) != 0 || ::setuid(*options.Uid) != 0))
                ::_exit(122);
            if (options.MaxProcesses) {
                const rlimit limit{*options.MaxProcesses, *options.MaxProcesses};
                if (::setrlimit(RLIMIT_NPROC, &limit) != 0) ::_exit(123);
            }
            for (const auto& [name, value] : options.Env) ::setenv(name.c_str(), value.c_str(), 1);
            // As a shell starts a command in the foreground, whatever this
            // test was started with (a background job ignores SIGINT).
            for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(sig, SIG_DFL);
            std::vector<std::string> copy = args;
            std::vector<char*> argv{exe.data()};
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(121);
        }
        ::close(fds[1]);
        Out = fds[0];
    }
    ~TChild()
    {
        if (Out >= 0) ::close(Out);
        if (Pid > 0 && !Reaped) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    }

    // Waits until the pipe holds at least this many unread bytes, that is
    // until the program has printed that much without anyone reading it.
    bool WaitForUnread(int bytes, std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int unread = 0;
            if (::ioctl(Out, FIONREAD, &unread) == 0 && unread >= bytes) return true;
            ::usleep(2000);
        }
        return false;
    }

    std::string ReadLine()
    {
        std::string line;
        char c;
        while (::read(Out, &c, 1) == 1) {
            line += c;
            if (c == '\n') break;
        }
        return line;
    }

    // Everything up to the end of the output; false when the program keeps
    // it open past the limit (a hang).
    bool ReadAll(std::string& text, std::chrono::seconds limit = std::chrono::seconds(120))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        char buf[65536];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{Out, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) continue;
            const ssize_t n = ::read(Out, buf, sizeof buf);
            if (n <= 0) return true;
            text.append(buf, size_t(n));
        }
    }

    void CloseOutput()
    {
        ::close(Out);
        Out = -1;
    }

    // The wait status of the ended program.
    int Wait()
    {
        int status = 0;
        ::waitpid(Pid, &status, 0);
        Reaped = true;
        return status;
    }

    pid_t Pid = -1;
    int Out = -1;

private:
    bool Reaped = false;
};

} // namespace kavo::testrun
