#pragma once
// The scenario host's script: one command per line, run against the
// simulated IDE with the plug-in loaded from its shared library. After each
// command the host prints what happened since the last one (the IDE's log,
// dialogs, shell calls, errors, changes of the buffer and of the registry)
// in a stable text form.
//
// Commands (blank lines and lines starting with # are skipped; arguments
// with blanks go in double quotes):
//   ide <setting> <value>     configure the simulated IDE (before load, or live):
//       dpi <n> (the screen's pixels per inch),
//       formatter-guid primary|secondary|none, env-options present|never|round <n>,
//       format-actions present|never|after <ms>, format-action-names <name>...,
//       registry-key <key>, language [<tag>], theming on|off|missing,
//       style-color <clName> <colour>, ide-services|splash|about|module-services|
//       main-window|main-menu|format-document-item on|off
//   registry file <path> | print | set <key> <name> dword|sz|expand_sz <value> |
//            delete <key> | fail read|write [<after>] | fail none
//   load [<library>] | unload | restart (the IDE ends; a file-backed registry stays, the
//       screen is back at 96 DPI)
//   open <name> [nosource] [<<TAG [lf|cr|crlf] [nofinal] ... TAG | file <path>]
//   close | caret <offset>|<line>:<byte column> | select <offset> <length> | markers <offset>...
//   format | format-selection | enter | save | wizard [<id>] | action | undo
//   options | page <number from 1>|<caption> | set <control> [<value>] | click <control> | ok | cancel
//   scroll <control> up|down|pageup|pagedown|top|bottom|thumb <pos> (its vertical bar)
//   wheel <control> <notches> (positive: towards the user) | focus <control> | tab [back]
//   hover <control> (its hint: size, DPI, first line)
//   (scroll, wheel, focus and tab print the focused control and the scroll box's position)
//   answer yes|no|ok|abort|retry|ignore|yes-to-all|close|cancel|file <path>
//   tick <ms> (the application clock) | wait <ms> (real time) | queue (one round)
//   print buffer|registry|control <name> (caption, a check box's state or a combo box's
//       selected item, bounds, place in the scroll box's view)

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
