// kavo-idehost: runs a script of IDE commands against the simulated IDE with
// the plug-in loaded from libKavoFormatter.so and prints what happens.
//
//   kavo-idehost [--plugin <libKavoFormatter.so>] <script file | ->
//
// Without --plugin the library next to this program is loaded, or, for an
// installed program, the one in the library directory.

#include "tools/idehost/HostScript.h"

#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

std::string ProgramDir()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0)
        return ".";
    std::string path(buffer, size_t(n));
    return path.substr(0, path.rfind('/'));
}

int Usage()
{
    std::cerr << "usage: kavo-idehost [--plugin <libKavoFormatter.so>] <script file | ->\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string plugin = ProgramDir() + "/libKavoFormatter.so";
    if (::access(plugin.c_str(), F_OK) != 0)
        plugin = ProgramDir() + "/" KAVO_PLUGIN_DIR_FROM_BIN "/libKavoFormatter.so";
    std::string scriptName;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--plugin" && i + 1 < argc)
            plugin = argv[++i];
        else if (scriptName.empty() && (arg == "-" || arg[0] != '-'))
            scriptName = arg;
        else
            return Usage();
    }
    if (scriptName.empty())
        return Usage();

    kavo::tools::idehost::THostScript host(std::cout, plugin);
    if (scriptName == "-")
        return host.Run(std::cin);
    std::ifstream script(scriptName, std::ios::binary);
    if (!script) {
        std::cerr << "kavo-idehost: cannot read " << scriptName << "\n";
        return 2;
    }
    return host.Run(script);
}
