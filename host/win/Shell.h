#pragma once
// The shell's ShellExecute: nothing is started; every call is recorded so
// that tests and the scenario host can show what would have been opened.

#include "host/win/WinTypes.h"

#include <vector>

namespace kavo::host::win {

struct TShellRecord {
    String Operation;   // "open", ...
    String File;
    String Parameters;
    String Directory;
    int ShowCmd = SW_SHOWNORMAL;
};

// Records the call; returns a value above 32 (success) as Windows does.
intptr_t ShellExecute(HWND wnd, const String& operation, const String& file, const String& parameters,
                      const String& directory, int showCmd);

const std::vector<TShellRecord>& ShellRecords();
void ResetShell();

} // namespace kavo::host::win
