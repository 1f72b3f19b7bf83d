// Linked only into Formatter-testhook, the program the tests run to change a
// file on cue: KAVO_TEST_BEFORE_REPLACE holds a shell command, run with the
// file's path as $1 just before the program replaces that file.

#include "platform/Files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string GCommand;

void RunCommand(const std::string& path)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", GCommand.c_str(), "sh", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
}

const bool GInstalled = [] {
    const char* command = std::getenv("KAVO_TEST_BEFORE_REPLACE");
    if (!command) return false;
    GCommand = command;
    kavo::platform::SetBeforeReplaceHook(RunCommand);
    return true;
}();

} // namespace
