#pragma once
// Decisions of the command-line formatter that touch neither files nor the
// console: what to do with one formatted file, how exit codes combine, and
// which output names are taken.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kavo::formatter {

// 0 fine, 1 check found differences, 2 error, 3 unbalanced source kept.
int SeverityRank(int code);
int WorseExitCode(int current, int next);

enum TOutputMode : uint8_t { omInPlace = 0, omOut = 1, omCheck = 2 };

struct TFileDecision {
    bool Write = false;
    bool Keep = false;
    bool Unbalanced = false;
    int ExitCode = 0;
    bool operator==(const TFileDecision&) const = default;
};

TFileDecision DecideOutcome(bool success, bool balanced, bool changed, TOutputMode mode, bool bestEffort);

// Output file names already claimed in the output directory, for one run.
class TMirrorNames {
public:
    // True when the name was free (it is now claimed for sourcePath); false
    // with firstSource = the first claimant otherwise.
    bool Claim(std::u16string_view targetName, std::u16string_view sourcePath, std::u16string& firstSource);

private:
    std::unordered_map<std::u16string, std::u16string> FSeen;
};

} // namespace kavo::formatter
