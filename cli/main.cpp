#include "cli/Driver.h"

#include "platform/Files.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

extern "C" void OnStopSignal(int sig) { kavo::formatter::RequestStop(sig); }

// Ctrl-C, SIGTERM and SIGHUP let the files being written finish (so no
// temporary file stays behind); a signal the caller chose to ignore (nohup)
// stays ignored. A closed output shows as EPIPE instead of killing the
// process in the middle of a write.
void InstallStopHandlers()
{
    std::signal(SIGPIPE, SIG_IGN);
    // The lease held on a file while it is overwritten in place is broken
    // by this signal when another program opens the file; that program
    // waits for the write to end, and so does this one.
    std::signal(SIGIO, SIG_IGN);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(sig, &sa, nullptr);
    }
}

bool WriteOut(std::string_view s)
{
    while (!s.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, s.data(), s.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) kavo::formatter::RequestStop(SIGPIPE);
            return false;
        }
        s.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    InstallStopHandlers();
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.push_back(kavo::platform::FromNativePath(argv[i]));
    const int code = kavo::formatter::RunFormatter(args, WriteOut);
    // Ended by a signal, the process ends by it too, so that a calling shell
    // or script sees the interruption for what it is.
    if (const int sig = kavo::formatter::StopReason(); sig > 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    return code;
}
