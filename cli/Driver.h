#pragma once
// The command-line formatter as a library function, so tests can run it
// in-process; cli/main.cpp is a thin wrapper around it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

// Receives the program's output as UTF-8, already with its CR LF line ends;
// returns false once the output cannot take more (a closed pipe), and the
// run then stops as if asked to, printing nothing more.
using TOutputSink = std::function<bool(std::string_view)>;

// Runs one whole program run over the arguments (without the program name)
// and returns the exit code. The process-wide base settings are reset at
// the start of every run.
int RunFormatter(const std::vector<std::u16string>& args, const TOutputSink& out);

// Asks the run to stop early, for the reason given (a signal number: SIGINT,
// SIGTERM, SIGHUP, or SIGPIPE for a closed output): no further file is
// started, the files being formatted are finished and reported, no
// temporary file is left, and the run prints its summary (unless the output
// is gone) and returns 2. Safe to call from a signal handler; the first
// reason stays.
void RequestStop(int reason);
// The reason given to RequestStop, or 0.
int StopReason();
// The reason of a run whose output failed for another cause than a closed
// pipe (which the sink reports as SIGPIPE).
constexpr int CStopOutputFailed = -1;

// The usage text, its lines separated by CR LF, without a final line end.
std::u16string UsageText();

} // namespace kavo::formatter
