#pragma once
// Permission checks do not stop root, and CI runs the tests as root: a test
// step that must meet a refused permission runs in a child process as an
// ordinary user instead. Run by an ordinary user, it runs right here.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kavo::testrun {

// "nobody"
constexpr uid_t kOrdinaryUser = 65534;

// Runs `step` as an ordinary user and returns what it returned, or how the
// child failed. The trees named are handed to that user first, so that
// only the permission bits the test set stand in its way (the test's own
// directory of mode 0700 would refuse it otherwise).
inline std::string AsOrdinaryUser(const std::vector<std::string>& trees, const std::function<std::string()>& step)
{
    auto run = [&]() -> std::string {
        try {
            return step();
        } catch (const std::exception& e) {
            return std::string("exception: ") + e.what();
        }
    };
    if (::geteuid() != 0) return run();

    namespace fs = std::filesystem;
    for (const std::string& tree : trees) {
        if (::lchown(tree.c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return "cannot hand over " + tree;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(tree, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (::lchown(it->path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return "cannot hand over " + it->path().string();
    }
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "no child";
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0) ::_exit(122);
        const std::string result = run();
        const bool written = ::write(fds[1], result.data(), result.size()) == ssize_t(result.size());
        ::_exit(written ? 0 : 123);
    }
    ::close(fds[1]);
    std::string result;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (the child ended with status " + std::to_string(status) + ")";
    return result;
}

} // namespace kavo::testrun
