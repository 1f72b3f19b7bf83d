// kavo-uipictures: draws pictures of the user interface as PNG files with the
// real component code, so the hints, the code view and the option pages can
// be looked at without the IDE.
//
//   kavo-uipictures hint <markdown file> <out.png> [--width=420] [--dpi=96] [--theme=light|dark]
//   kavo-uipictures codeview <source file> <out.png> [--width=640] [--height=400] [--dpi=96]
//   kavo-uipictures pages <out dir> [--lang=en,de] [--dpi=96,144] [--keep=off,on] [--page=General,...]
//
// Sizes are given at 96 DPI and scaled to the DPI asked for. Every picture
// written is listed on standard output with its size in pixels.

#include "platform/Text.h"
#include "tools/uipictures/Pictures.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kavo::tools::uipictures;
using kavo::platform::FromUtf8;
using kavo::platform::ToUtf8;

int Usage()
{
    std::cerr << "usage:\n"
                 "  kavo-uipictures hint <markdown file> <out.png> [--width=420] [--dpi=96] [--theme=light|dark]\n"
                 "  kavo-uipictures codeview <source file> <out.png> [--width=640] [--height=400] [--dpi=96]\n"
                 "  kavo-uipictures pages <out dir> [--lang=en,de] [--dpi=96,144] [--keep=off,on] "
                 "[--page=<name>,...]\n";
    return 2;
}

struct TArgs {
    std::vector<std::string> Positional;
    std::vector<std::pair<std::string, std::string>> Options;  // --name=value
};

// Skips the program name and the command word; any argument beginning with "--" that lacks an "="
// rejects the whole command line, and "--=x" yields an empty name that no command accepts.
std::optional<TArgs> Split(int argc, char** argv)
{
    TArgs args;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            args.Positional.push_back(arg);
            continue;
        }
        const size_t eq = arg.find('=');
        if (eq == std::string::npos)
            return std::nullopt;
        // The name drops the leading "--" and the value is everything after the first "=", so
        // "--page=a=b" gives name "page" and value "a=b".
        args.Options.emplace_back(arg.substr(2, eq - 2), arg.substr(eq + 1));
    }
    return args;
}

// Splits at commas and drops empty items: "en,,de," gives {"en", "de"}, while "," gives an empty
// list, which Pages rejects.
std::vector<std::string> List(const std::string& value)
{
    std::vector<std::string> items;
    size_t start = 0;
    // The "<=" lets a trailing comma be handled: for "a," the second pass starts at 2, finds an
    // empty item and stops at npos.
    while (start <= value.size()) {
        const size_t comma = value.find(',', start);
        const std::string item = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!item.empty())
            items.push_back(item);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

// A whole number from 1 to 10000 (pixels or DPI).
std::optional<int32_t> Number(const std::string& value)
{
    const auto n = kavo::platform::ParseInt(FromUtf8(value), false);
    // Anything outside 1 to 10000 counts as invalid, just like text that does not parse.
    if (!n || *n < 1 || *n > 10000)
        return std::nullopt;
    return int32_t(*n);
}

// A number option by its name among the targets; false for another name or
// a value that is not a number.
bool NumberOption(const std::string& name, const std::string& value,
    std::initializer_list<std::pair<const char*, int32_t*>> targets)
{
    // Only the first target whose name matches is used; an invalid value leaves that target
    // unchanged and returns false, so the caller falls back to Usage.
    for (const auto& [option, target] : targets) {
        if (name != option)
            continue;
        const auto n = Number(value);
        if (n)
            *target = *n;
        return n.has_value();
    }
    return false;
}

void Report(const TPicture& p)
{
    std::cout << ToUtf8(p.FileName) << " " << p.Width << "x" << p.Height << "\n";
}

int Hint(const TArgs& args)
{
    if (args.Positional.size() != 2)
        return Usage();
    THintRequest request;
    request.MarkdownFile = FromUtf8(args.Positional[0]);
    request.OutFile = FromUtf8(args.Positional[1]);
    // Options are applied in order, so a repeated option such as "--dpi=96 --dpi=144" keeps the
    // last value.
    for (const auto& [name, value] : args.Options) {
        if (name == "theme") {
            if (value != "light" && value != "dark")
                return Usage();
            // The check above has already limited the value to "light" or "dark", so the default
            // branch here means "light".
            request.Theme = value == "dark" ? TTheme::Dark : TTheme::Light;
        } else if (!NumberOption(name, value, {{"width", &request.Width}, {"dpi", &request.Dpi}})) {
            return Usage();
        }
    }
    Report(RenderHint(request));
    return 0;
}

int CodeView(const TArgs& args)
{
    if (args.Positional.size() != 2)
        return Usage();
    TCodeViewRequest request;
    request.SourceFile = FromUtf8(args.Positional[0]);
    request.OutFile = FromUtf8(args.Positional[1]);
    for (const auto& [name, value] : args.Options)
        if (!NumberOption(name, value, {{"width", &request.Width}, {"height", &request.Height}, {"dpi", &request.Dpi}}))
            return Usage();
    Report(RenderCodeView(request));
    return 0;
}

int Pages(const TArgs& args)
{
    if (args.Positional.size() != 1)
        return Usage();
    TPagesRequest request;
    request.OutDir = FromUtf8(args.Positional[0]);
    for (const auto& [name, value] : args.Options) {
        // Every pages option takes a comma list, and an option whose list is empty is a usage
        // error before its name is even looked at.
        const std::vector<std::string> items = List(value);
        if (items.empty())
            return Usage();
        if (name == "lang") {
            // Clearing the defaults first makes the given list replace them; a repeated --lang
            // therefore keeps only its last list, and the same holds for --dpi and --keep below.
            request.Languages.clear();
            for (const std::string& item : items) {
                if (item != "en" && item != "de")
                    return Usage();
                request.Languages.push_back(FromUtf8(item));
            }
        } else if (name == "dpi") {
            request.Dpis.clear();
            for (const std::string& item : items) {
                const auto n = Number(item);
                if (!n)
                    return Usage();
                request.Dpis.push_back(*n);
            }
        } else if (name == "keep") {
            request.KeepUserLinebreaks.clear();
            for (const std::string& item : items) {
                if (item != "on" && item != "off")
                    return Usage();
                request.KeepUserLinebreaks.push_back(item == "on");
            }
        } else if (name == "page") {
            // Unlike the other options, --page appends, so repeated --page options add up; if it
            // is never given, the empty list means every page.
            for (const std::string& item : items)
                request.Pages.push_back(FromUtf8(item));
        } else {
            return Usage();
        }
    }
    // Report is passed through as the callback, so each picture's line is printed as it is written
    // rather than after all pages are done.
    switch (RenderPages(request, Report)) {
    case TPagesOutcome::Drawn:
        return 0;
    case TPagesOutcome::NothingToDraw:
        std::cerr << "kavo-uipictures: no option page to draw\n";
        return 1;
    // Failed lands here and returns 1 without a message of its own from this function.
    default:
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    // Options are split before the command word is checked, so an unknown command with a malformed
    // option still reaches Usage, just by an earlier path.
    const std::optional<TArgs> args = Split(argc, argv);
    if (!args)
        return Usage();
    // The renderers raise exceptions with a user-facing message when a file cannot be read or
    // written; these become exit code 1, kept apart from the usage exit code 2.
    try {
        if (command == "hint")
            return Hint(*args);
        if (command == "codeview")
            return CodeView(*args);
        if (command == "pages")
            return Pages(*args);
    } catch (const std::exception& e) {
        std::cerr << "kavo-uipictures: " << e.what() << "\n";
        return 1;
    }
    // Reached only when the command word is none of the three known ones.
    return Usage();
}
