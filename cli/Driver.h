#pragma once
// The command-line formatter as a library function, so tests can run it
// in-process; cli/main.cpp is a thin wrapper around it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

// Receives the program's output as UTF-8, already with its CR LF line ends.
using TOutputSink = std::function<void(std::string_view)>;

// Runs one whole program run over the arguments (without the program name)
// and returns the exit code. The process-wide base settings are reset at
// the start of every run.
int RunFormatter(const std::vector<std::u16string>& args, const TOutputSink& out);

// The usage text, its lines separated by CR LF, without a final line end.
std::u16string UsageText();

} // namespace kavo::formatter
