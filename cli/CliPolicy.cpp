/*
 * Decides what to do with one formatted file, combines exit codes by severity and tracks the
 * output names a run has taken; TMirrorNames keeps the first source path for each name key.
 */
#include "cli/CliPolicy.h"

#include "platform/Files.h"

namespace kavo::formatter {

// Severity order is 0 < 1 < 3 < 2, and unknown codes rank as 0: folding 3 then 1 keeps 3, and a
// following 2 gives 2.
int SeverityRank(int code)
{
    switch (code) {
    case 1: return 1;
    case 3: return 2;
    case 2: return 3;
    default: return 0;
    }
}

int WorseExitCode(int current, int next)
{
    return SeverityRank(next) > SeverityRank(current) ? next : current;
}

TFileDecision DecideOutcome(bool success, bool balanced, bool changed, TOutputMode mode, bool bestEffort)
{
    TFileDecision d;
    if (!success) {
        d.ExitCode = 2;
        return d;
    }
    d.Unbalanced = !balanced;
    if (!balanced && !bestEffort) {
        // Kept in place, still mirrored into an output directory (which
        // overwrites no source), only reported in check mode.
        d.Keep = mode == omInPlace;
        d.Write = mode == omOut;
        d.ExitCode = 3;
        return d;
    }
    switch (mode) {
    case omInPlace: d.Write = changed; break;
    case omOut: d.Write = true; break;
    case omCheck: d.ExitCode = changed ? 1 : 0; break;
    }
    return d;
}

// Names collide by NameKey, not by exact text; firstSource is emptied first, so it stays empty
// after a successful claim.
bool TMirrorNames::Claim(std::u16string_view targetName, std::u16string_view sourcePath, std::u16string& firstSource)
{
    firstSource.clear();
    std::u16string key = kavo::platform::NameKey(targetName);
    auto it = FSeen.find(key);
    if (it != FSeen.end()) {
        firstSource = it->second;
        return false;
    }
    FSeen.emplace(std::move(key), std::u16string(sourcePath));
    return true;
}

} // namespace kavo::formatter
