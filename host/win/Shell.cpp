/*
 * Records each ShellExecute call in a function-local static list and starts nothing. ShellRecords
 * returns the calls in order, and ResetShell empties the list.
 */
#include "host/win/Shell.h"

namespace kavo::host::win {

namespace {

std::vector<TShellRecord>& Records()
{
    static std::vector<TShellRecord> records;
    return records;
}

} // namespace

intptr_t ShellExecute(HWND /*wnd*/, const String& operation, const String& file, const String& parameters,
                      const String& directory, int showCmd)
{
    Records().push_back({operation, file, parameters, directory, showCmd});
    // 42 is above 32, so callers read the call as a success, as the header promises.
    return 42;
}

const std::vector<TShellRecord>& ShellRecords() { return Records(); }

void ResetShell() { Records().clear(); }

} // namespace kavo::host::win
