#include "cli/Driver.h"

#include "platform/Files.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.push_back(kavo::platform::FromNativePath(argv[i]));
    int code = kavo::formatter::RunFormatter(args, [](std::string_view s) {
        std::fwrite(s.data(), 1, s.size(), stdout);
    });
    std::fflush(stdout);
    return code;
}
