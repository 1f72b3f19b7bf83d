#pragma once
// The scenario host's script: one command per line, run against the
// simulated IDE with the plug-in loaded from its shared library. After each
// command the host prints what happened since the last one (the IDE's log,
// dialogs, shell calls, errors, changes of the buffer and of the registry)
// in a stable text form.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kavo::tools::idehost {

class THostScript {
public:
    // out receives the records (UTF-8, one per line); pluginPath is what
    // "load" without a path loads.
    THostScript(std::ostream& out, std::string pluginPath);
    ~THostScript();

    // Runs the script; returns 0, or 2 after a line it cannot run (the
    // error is printed and the script stops there).
    int Run(std::istream& script);

private:
    class TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace kavo::tools::idehost
