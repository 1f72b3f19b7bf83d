/*
 * Runs a line-based script against a simulated IDE and prints what each step did. Run reads the
 * script line by line, skips blank lines and lines starting with '#', echoes each command, and
 * splits it with Tokenize. Execute then dispatches it to handlers that configure the IDE, edit the
 * current-user registry hive, open buffers, drive the options dialog, answer dialogs and advance
 * time. The IDE and its package loader are created lazily from the settings gathered so far. After
 * every command, Flush prints the IDE log entries, dialog records, shell calls and application
 * errors added since the previous flush, plus the buffer and registry whenever they changed. A
 * TScriptError stops the run with exit code 2; a normal end unloads a package that is still loaded
 * and returns 0.
 */
#include "tools/idehost/HostScript.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "host/idesim/PackageLoader.h"
#include "host/idesim/SimIde.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Graphics.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/UserDriver.h"
#include "host/win/Registry.h"
#include "host/win/Resources.h"
#include "host/win/Shell.h"

#include <chrono>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <thread>

namespace kavo::tools::idehost {

using namespace kavo::platform;
using namespace kavo::host::idesim;
namespace vcl = kavo::host::vcl;
namespace win = kavo::host::win;
namespace ota = kavo::host::ota;

namespace {

using Args = std::vector<std::string>;

// Run catches only this type; it turns the message into "script error at line N" and ends the run
// with 2.
struct TScriptError {
    std::string Message;
};

// Throws rather than returns, so the code after a Fail call never runs; the formatter-guid branch
// uses it inside a conditional expression through the comma operator.
[[noreturn]] void Fail(const std::string& message) { throw TScriptError{message}; }

// Splits a line at blanks; "..." keeps blanks and takes \" and \\ escapes.
Args Tokenize(const std::string& line)
{
    // Example: a "b c" d gives three tokens, a, b c and d. A closing quote also ends a token, so
    // "a"b gives a and b, and "" gives one empty token.
    Args args;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string arg;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                arg += line[i];
            }
            // The loop above also stops at the end of the line, so this check tells an unclosed
            // quote from a closing one.
            if (i >= line.size())
                Fail("unterminated quotes");
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                arg += line[i++];
        }
        args.push_back(arg);
    }
    return args;
}

// Converts script text, which is UTF-8, to the String type the IDE and VCL calls take.
String W(const std::string& s) { return FromUtf8(s); }

int32_t Number(const std::string& s)
{
    // Any text ParseInt rejects becomes a script error that names that text.
    const auto n = ParseInt(W(s), true);
    if (!n)
        Fail("not a number: " + s);
    return *n;
}

bool OnOff(const std::string& s)
{
    // Only these exact lowercase spellings are accepted, so On or TRUE fails.
    if (s == "on" || s == "true" || s == "yes")
        return true;
    if (s == "off" || s == "false" || s == "no")
        return false;
    Fail("expected on or off: " + s);
}

const std::string& Arg(const Args& args, size_t i)
{
    // The message names the last token on the line. For example, ide dpi gives missing argument
    // after dpi.
    if (i >= args.size())
        Fail("missing argument after " + args.back());
    return args[i];
}

// "present", "never", or the word for a late arrival followed by a number.
std::pair<TArrival, int32_t> ArrivalArg(const Args& a, const std::string& lateWord)
{
    // Token 2 holds the arrival; token 3 is read only for the late word. For example, ide
    // env-options round 3 gives {Late, 3} and ide env-options never gives {Never, 0}.
    const std::string& v = Arg(a, 2);
    if (v == "present")
        return {TArrival::Present, 0};
    if (v == "never")
        return {TArrival::Never, 0};
    if (v == lateWord)
        return {TArrival::Late, Number(Arg(a, 3))};
    Fail("expected present, never or " + lateWord + " <n>");
}

String ResultName(vcl::TModalResult r)
{
    static const std::map<vcl::TModalResult, const char16_t*> names{
        {vcl::mrNone, u"none"},   {vcl::mrOk, u"OK"},          {vcl::mrCancel, u"Cancel"}, {vcl::mrAbort, u"Abort"},
        {vcl::mrRetry, u"Retry"}, {vcl::mrIgnore, u"Ignore"},  {vcl::mrYes, u"Yes"},       {vcl::mrNo, u"No"},
        {vcl::mrClose, u"Close"}, {vcl::mrYesToAll, u"Yes to all"}, {vcl::mrNoToAll, u"No to all"}};
    auto it = names.find(r);
    // Results missing from the table are printed as their number.
    return it != names.end() ? String(it->second) : IntToStr(r);
}

String DialogText(const vcl::TDialogRecord& r)
{
    // A dialog with no scripted answer gets the unanswered suffix.
    const String unanswered = r.Scripted ? String() : String(u" (unanswered)");
    switch (r.Kind) {
    case vcl::TDialogKind::dkMessage:
        // The caption of a message dialog is printed unquoted and its text quoted.
        return u"dialog: " + r.Caption + u" " + QuoteText(r.Text) + u" -> " + ResultName(r.ModalResult) + unanswered;
    case vcl::TDialogKind::dkForm:
        return u"form: " + QuoteText(r.Caption) + u" -> " + ResultName(r.ModalResult) + unanswered;
    case vcl::TDialogKind::dkOpenFile:
    case vcl::TDialogKind::dkSaveFile: {
        String s = String(r.Kind == vcl::TDialogKind::dkOpenFile ? u"open" : u"save") + u" dialog: filter " +
                   QuoteText(r.Filter);
        if (!r.DefaultExt.empty())
            s += u" ext " + QuoteText(r.DefaultExt);
        if (!r.InitialFileName.empty())
            s += u" name " + QuoteText(r.InitialFileName);
        // An accepted file dialog shows the chosen name. A refused dialog also lists its refusal
        // text before the suffix.
        s += u" -> " + (r.Accepted ? QuoteText(r.FileName) : String(u"cancelled"));
        if (!r.Refusal.empty())
            s += u" (refused: " + r.Refusal + u")";
        return s + unanswered;
    }
    }
    // Reached only for a kind that no case above handles.
    return u"dialog";
}

// A buffer line by line, line ends and other control characters shown as
// escapes (the quoting of QuoteText without the quotes).
std::vector<String> BufferLines(const UTF8String& bytes)
{
    std::vector<String> lines;
    String line;
    const String text = FromUtf8(bytes);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Control characters and DEL are shown with QuoteText's escape for that character. Its
        // first and last characters, the quotes, are cut off.
        if (c < 0x20 || c == 0x7F) {
            const String quoted = QuoteText(String(1, c));
            line += quoted.substr(1, quoted.size() - 2);
        } else {
            line += c;
        }
        // A CR followed directly by LF does not end the line; the LF does. So "a\r\nb" prints as
        // two lines, with both escapes at the end of the first.
        const bool crlf = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if ((c == u'\n') || (c == u'\r' && !crlf)) {
            lines.push_back(line);
            line.clear();
        }
    }
    // Text after the last line end is still printed. Text that ends in a line end adds no empty
    // line after it.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The scroll box a control sits in (or is), as "sbContent at 40 of 612".
String ScrollText(vcl::TControl* control)
{
    // The walk starts at the control itself, so a scroll box reports its own position, and the
    // nearest enclosing box wins.
    for (vcl::TControl* c = control; c; c = c->Parent())
        if (auto* box = dynamic_cast<vcl::TScrollBox*>(c))
            return box->Name() + u" at " + IntToStr(box->VertScrollPos()) + u" of " + IntToStr(box->VertScrollMax());
    return u"no scroll box";
}

// The value a check box or a combo box shows, after a blank; empty for
// other controls.
String ValueText(vcl::TControl* control)
{
    if (auto* box = dynamic_cast<vcl::TCustomCheckBox*>(control))
        return box->State() == vcl::cbChecked ? u" checked" : box->State() == vcl::cbGrayed ? u" grayed" : u" unchecked";
    if (auto* combo = dynamic_cast<vcl::TCustomComboBox*>(control)) {
        const int index = combo->ItemIndex();
        const int count = combo->Items()->Count();
        // An ItemIndex outside the list, such as -1 when nothing is selected, prints as no item of
        // N.
        if (index < 0 || index >= count)
            return u" no item of " + IntToStr(count);
        // Items count from 1, so index 2 of 5 items prints as item 3 of 5.
        return u" item " + IntToStr(index + 1) + u" of " + IntToStr(count) + u" " + QuoteText(combo->Items()->Get(index));
    }
    return {};
}

// Where a control is, what it says and whether the user can see it: its
// caption (or text), the state of a check box or the selected item of a
// combo box, its bounds in its parent, its top and bottom in the view of the
// scroll box around it, hidden and focused.
String ControlText(vcl::TControl* control)
{
    String s = control->Name() + u" (" + control->ClassName() + u") " + QuoteText(control->Caption()) +
               ValueText(control) + u": " + IntToStr(control->Left()) + u"," + IntToStr(control->Top()) + u" " +
               IntToStr(control->Width()) + u"x" + IntToStr(control->Height());
    if (control->Parent())
        s += u" in " + (control->Parent()->Name().empty() ? control->Parent()->ClassName() : control->Parent()->Name());
    // y sums the Top of each control up to the first scroll box, plus the client offset of every
    // non-box parent on the way. For example, a control at Top 10 in a panel at Top 30 (offset 0)
    // inside a box 100 high gives 40..60, which is whole.
    int64_t y = 0;
    for (vcl::TControl* c = control; c && c->Parent(); c = c->Parent()) {
        y += c->Top();
        if (auto* box = dynamic_cast<vcl::TScrollBox*>(c->Parent())) {
            const int32_t view = box->ClientHeight();
            // whole needs both edges inside 0..view. none needs the control to be wholly above or
            // below it. For example, 90..110 in 0..100 is in part, and 100..120 is out of view.
            const bool whole = y >= 0 && y + control->Height() <= view;
            const bool none = y + control->Height() <= 0 || y >= view;
            s += u"; " + IntToStr(y) + u".." + IntToStr(y + control->Height()) + u" in the view of " + box->Name() +
                 u" (0.." + IntToStr(view) + u"): " + (whole ? u"whole" : none ? u"out of view" : u"in part");
            // Only the nearest scroll box is reported; a control outside any box gets no view
            // part.
            break;
        }
        y += c->Parent()->ClientOffset().Y;
    }
    if (!control->Showing())
        s += u", hidden";
    // Focus is the control the screen reports as active.
    if (control == vcl::Screen().ActiveControl())
        s += u", focused";
    return s;
}

} // namespace

// Holds the state of one script run: the pending IDE settings, the IDE and loader once made, the
// registry file to reattach, and the marks that tell Flush what it has already printed.
class THostScript::TImpl {
public:
    TImpl(std::ostream& out, std::string pluginPath) : FOut(out), FPlugin(std::move(pluginPath)) {}

    ~TImpl()
    {
        // Only a loader that was made is told to unload.
        if (FLoader)
            FLoader->Unload();
    }

    int Run(std::istream& script)
    {
        std::string line;
        int lineNo = 0;
        while (std::getline(script, line)) {
            ++lineNo;
            // Drops the CR of a CRLF script line before trimming.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::string trimmed = ToUtf8(Trim(W(line)));
            // A '#' counts as a comment only as the first character after trimming.
            if (trimmed.empty() || trimmed[0] == '#')
                continue;
            FOut << "> " << trimmed << "\n";
            try {
                // The stream and line number go along so open can read a here-document from the
                // lines that follow and keep the count right.
                Execute(Tokenize(trimmed), script, lineNo);
            } catch (const TScriptError& e) {
                // Output the failed command already caused is printed before the error line.
                Flush();
                FOut << "script error at line " << lineNo << ": " << e.Message << "\n";
                return 2;
            }
            Flush();
        }
        // The end-of-script unload runs only while a package is still loaded, so a script that
        // unloaded itself prints nothing more.
        if (FLoader && FLoader->Loaded()) {
            FOut << "> (end of script: unload)\n";
            Shutdown();
        }
        return 0;
    }

private:
    TSimIde& Ide()
    {
        // Created from FConfig as it stands at first use. The loader is bound to this IDE, and the
        // log mark restarts because a new IDE has a new log.
        if (!FIde) {
            FIde = std::make_unique<TSimIde>(FConfig);
            FLoader = std::make_unique<TPackageLoader>(*FIde);
            FLogMark = 0;
        }
        return *FIde;
    }

    TSimBuffer& Buffer()
    {
        // Commands that need an editor fail here when no source buffer is current.
        TSimBuffer* buffer = Ide().CurrentBuffer();
        if (!buffer)
            Fail("no source editor open");
        return *buffer;
    }

    // A control of the options page shown now.
    vcl::TControl* Control(const std::string& name)
    {
        // Fails both for an unknown name and for a component that is not a control.
        auto* control = dynamic_cast<vcl::TControl*>(Ide().Options().FindControl(W(name)));
        if (!control)
            Fail("no control " + name + " on the page shown");
        return control;
    }

    // Unloads the package, prints what that did, and ends the IDE.
    void Shutdown()
    {
        if (FLoader)
            FLoader->Unload();
        // Flushes before the reset so the log entries of the unload are printed while the IDE
        // still exists. The loader was built on the IDE, so it is released first.
        Flush();
        FLoader.reset();
        FIde.reset();
    }

    // Each setting becomes one change function. It is applied to FConfig, for IDEs made later
    // (also after restart), and, when an IDE exists, to that IDE's live config, followed by
    // ConfigChanged.
    void Configure(const Args& a)
    {
        const std::string& key = Arg(a, 1);
        if (key == "dpi") {
            // The screen's: frames made afterwards are scaled to it, hints take it when shown.
            const int32_t dpi = Number(Arg(a, 2));
            // Values outside 24..960 are rejected before the screen is touched.
            if (dpi < 24 || dpi > 960)
                Fail("expected a DPI from 24 to 960");
            vcl::Screen().SetPixelsPerInch(dpi);
            return;
        }
        std::function<void(TSimConfig&)> change;
        if (key == "formatter-guid") {
            const std::string& v = Arg(a, 2);
            const TFormatterServicesGuid g = v == "primary"     ? TFormatterServicesGuid::Primary
                                             : v == "secondary" ? TFormatterServicesGuid::Secondary
                                             : v == "none"      ? TFormatterServicesGuid::None
                                                                : (Fail("expected primary, secondary or none"), TFormatterServicesGuid::None);
            change = [g](TSimConfig& c) { c.CodeFormatterServices = g; };
        } else if (key == "env-options") {
            const auto [arrival, round] = ArrivalArg(a, "round");
            change = [arrival, round](TSimConfig& c) {
                c.EnvironmentOptions = arrival;
                // The round is stored only for a late arrival; present or never keep the round set
                // earlier.
                if (arrival == TArrival::Late)
                    c.EnvironmentOptionsRound = round;
            };
        } else if (key == "format-actions") {
            const auto [arrival, ms] = ArrivalArg(a, "after");
            change = [arrival, ms](TSimConfig& c) {
                c.FormatActions = arrival;
                if (arrival == TArrival::Late)
                    c.FormatActionsAfterMs = ms;
            };
        } else if (key == "format-action-names") {
            std::vector<String> names;
            // All remaining tokens become names; with none, the list is set empty.
            for (size_t i = 2; i < a.size(); ++i)
                names.push_back(W(a[i]));
            change = [names](TSimConfig& c) { c.FormatActionNames = names; };
        } else if (key == "registry-key") {
            const String v = W(Arg(a, 2));
            change = [v](TSimConfig& c) { c.BaseRegistryKey = v; };
        } else if (key == "language") {
            // Without a value the language is set to the empty string.
            const String v = a.size() > 2 ? W(a[2]) : String();
            change = [v](TSimConfig& c) { c.UILanguage = v; };
        } else if (key == "theming") {
            const std::string& v = Arg(a, 2);
            if (v != "missing" && v != "on" && v != "off")
                Fail("expected on, off or missing");
            // missing removes the theming services, while on and off keep them and set only
            // whether theming is enabled.
            change = [v](TSimConfig& c) {
                c.ThemingServices = v != "missing";
                c.ThemingEnabled = v == "on";
            };
        } else if (key == "style-color") {
            // The colour name must be one IdentToColor knows; the value is any number Number
            // accepts.
            const auto sys = vcl::IdentToColor(W(Arg(a, 2)));
            if (!sys)
                Fail("not a colour name: " + a[2]);
            const vcl::TColor value = Number(Arg(a, 3));
            change = [sys, value](TSimConfig& c) { c.StyleColors[*sys] = value; };
        } else {
            // The remaining settings are plain flags, set through a member pointer by a word of on
            // or off.
            static const std::map<std::string, bool TSimConfig::*> flags{
                {"ide-services", &TSimConfig::IdeServices},
                {"splash", &TSimConfig::SplashScreenServices},
                {"about", &TSimConfig::AboutBoxServices},
                {"module-services", &TSimConfig::ModuleServices},
                {"main-window", &TSimConfig::MainWindowServices},
                {"main-menu", &TSimConfig::MainMenu},
                {"format-document-item", &TSimConfig::FormatDocumentMenuItem}};
            auto it = flags.find(key);
            if (it == flags.end())
                Fail("unknown IDE setting: " + key);
            const bool on = OnOff(Arg(a, 2));
            bool TSimConfig::*flag = it->second;
            change = [flag, on](TSimConfig& c) { c.*flag = on; };
        }
        change(FConfig);
        if (FIde) {
            change(FIde->Config());
            FIde->ConfigChanged();
        }
    }

    void Registry(const Args& a)
    {
        const std::string& what = Arg(a, 1);
        if (what == "file") {
            // Stored before attaching, so restart reattaches the same file.
            FRegistryFile = Arg(a, 2);
            try {
                win::CurrentUserHive().AttachFile(FromNativePath(FRegistryFile));
            } catch (const Exception& e) {
                // Library exceptions from attaching become script errors.
                Fail(e.what());
            }
        } else if (what == "print") {
            PrintRegistry();
        } else if (what == "set") {
            win::TRegistry reg;
            if (!reg.OpenKey(W(Arg(a, 2)), true))
                Fail("cannot open key " + a[2]);
            // Form: registry set <key> <name> <type> <value>. The key is opened with OpenKey's
            // second argument true before the type is checked.
            const std::string& type = Arg(a, 4);
            if (type == "dword")
                reg.WriteInteger(W(Arg(a, 3)), Number(Arg(a, 5)));
            else if (type == "sz")
                reg.WriteString(W(Arg(a, 3)), W(Arg(a, 5)));
            else if (type == "expand_sz")
                reg.WriteExpandString(W(Arg(a, 3)), W(Arg(a, 5)));
            else
                Fail("expected dword, sz or expand_sz");
        } else if (what == "delete") {
            win::TRegistry().DeleteKey(W(Arg(a, 2)));
        } else if (what == "fail") {
            const std::string& kind = Arg(a, 2);
            // The count after the kind is optional and defaults to 0.
            const int after = a.size() > 3 ? Number(a[3]) : 0;
            if (kind == "read")
                win::CurrentUserHive().InjectReadFailure(after);
            else if (kind == "write")
                win::CurrentUserHive().InjectWriteFailure(after);
            else if (kind == "none")
                win::CurrentUserHive().ClearFailures();
            else
                Fail("expected read, write or none");
        } else {
            Fail("unknown registry command: " + what);
        }
    }

    void Open(const Args& a, std::istream& script, int& lineNo)
    {
        // Form: open <name> [nosource] [file <path> | <<TAG [lf|cr|crlf] [nofinal]]; with neither
        // file nor here-document the buffer opens empty.
        const String name = W(Arg(a, 1));
        size_t i = 2;
        bool source = true;
        if (i < a.size() && a[i] == "nosource") {
            source = false;
            ++i;
        }
        UTF8String content;
        if (i < a.size() && a[i] == "file") {
            try {
                const Bytes bytes = ReadAllBytes(FromNativePath(Arg(a, i + 1)));
                content.assign(bytes.begin(), bytes.end());
            } catch (const Exception& e) {
                Fail(e.what());
            }
        } else if (i < a.size() && a[i].starts_with("<<")) {
            const std::string tag = a[i].substr(2);
            // Line break options may repeat, and the last one wins; the default is CRLF.
            std::string lineBreak = "\r\n";
            bool final = true;
            for (size_t j = i + 1; j < a.size(); ++j) {
                if (a[j] == "lf")
                    lineBreak = "\n";
                else if (a[j] == "cr")
                    lineBreak = "\r";
                else if (a[j] == "crlf")
                    lineBreak = "\r\n";
                else if (a[j] == "nofinal")
                    final = false;
                else
                    Fail("unknown option " + a[j]);
            }
            std::string line;
            bool closed = false;
            std::vector<std::string> lines;
            while (std::getline(script, line)) {
                ++lineNo;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                // The end marker must equal the whole line after CR stripping, without trimming; a
                // bare << ends at the first empty line.
                if (line == tag) {
                    closed = true;
                    break;
                }
                lines.push_back(line);
            }
            if (!closed)
                Fail("missing end marker " + tag);
            // Example: lines a and b give "a\r\nb\r\n" by default, and "a\nb" with lf nofinal.
            for (size_t j = 0; j < lines.size(); ++j)
                content += lines[j] + (j + 1 < lines.size() || final ? lineBreak : "");
        } else if (i < a.size()) {
            Fail("unexpected " + a[i]);
        }
        Ide().Open(name, content, source);
    }

    void Answer(const Args& a)
    {
        const std::string& what = Arg(a, 1);
        // Words are mapped to modal results; close, cancel and file have answers of their own.
        static const std::map<std::string, vcl::TModalResult> buttons{
            {"yes", vcl::mrYes},     {"no", vcl::mrNo},         {"ok", vcl::mrOk},       {"abort", vcl::mrAbort},
            {"retry", vcl::mrRetry}, {"ignore", vcl::mrIgnore}, {"yes-to-all", vcl::mrYesToAll}};
        if (auto it = buttons.find(what); it != buttons.end())
            vcl::DialogResponder().Answer(vcl::TDialogAnswer::Button(it->second));
        else if (what == "close")
            vcl::DialogResponder().Answer(vcl::TDialogAnswer::CloseButton());
        else if (what == "cancel")
            vcl::DialogResponder().Answer(vcl::TDialogAnswer::Cancel());
        else if (what == "file")
            vcl::DialogResponder().Answer(vcl::TDialogAnswer::File(Arg(a, 2)));
        else
            Fail("unknown answer: " + what);
    }

    void Execute(const Args& a, std::istream& script, int& lineNo)
    {
        const std::string& cmd = a[0];
        if (cmd == "ide") {
            Configure(a);
        } else if (cmd == "registry") {
            Registry(a);
        } else if (cmd == "load") {
            // Called only so the loader exists; the IDE itself is not used here.
            TSimIde& ide = Ide();
            (void)ide;
            // Without a path the plugin path given to the constructor is loaded.
            if (!FLoader->Load(a.size() > 1 ? a[1] : FPlugin))
                Fail(ToUtf8(FLoader->Error()));
        } else if (cmd == "unload") {
            if (!FLoader || !FLoader->Loaded())
                Fail("no package loaded");
            FLoader->Unload();
        } else if (cmd == "restart") {
            // The IDE ends and starts again: only a file-backed registry remembers.
            Shutdown();
            // Resets the VCL, registry, resources and shell, then starts the marks and the last
            // buffer over, so printing begins with the first record of the new lists.
            vcl::ResetVcl();
            win::ResetRegistry();
            win::ResetResources();
            win::ResetShell();
            FDialogMark = FShellMark = FErrorMark = FLogMark = 0;
            FLastBuffer.clear();
            if (!FRegistryFile.empty())
                win::CurrentUserHive().AttachFile(FromNativePath(FRegistryFile));
            // Records the reattached hive as already printed, so the next Flush does not show the
            // reloaded registry as a change.
            FLastRegistry = win::CurrentUserHive().Dump();
        } else if (cmd == "open") {
            Open(a, script, lineNo);
        } else if (cmd == "close") {
            Ide().CloseCurrent();
        } else if (cmd == "caret") {
            const std::string& v = Arg(a, 1);
            const size_t colon = v.find(':');
            if (colon == std::string::npos) {
                // A plain number is passed to SetCaret as an offset.
                Buffer().SetCaret(Number(v));
            } else {
                // Line and column, both from 1; the column counts bytes.
                const int32_t line = Number(v.substr(0, colon));
                const int32_t col = Number(v.substr(colon + 1));
                const UTF8String& text = Buffer().Text();
                int32_t offset = 0;
                // Walks the bytes counting line ends (LF, or a CR not followed by LF) until the
                // wanted line starts. For "ab\r\ncd", 2:2 stops at offset 4 and sets caret 5, the
                // d; a line past the end stops at the text size.
                for (int32_t l = 1; l < line && offset < int32_t(text.size()); ++offset)
                    if (text[size_t(offset)] == '\n' ||
                        (text[size_t(offset)] == '\r' &&
                         (size_t(offset) + 1 >= text.size() || text[size_t(offset) + 1] != '\n')))
                        ++l;
                Buffer().SetCaret(offset + col - 1);
            }
        } else if (cmd == "select") {
            Buffer().SetSelection(Number(Arg(a, 1)), Number(Arg(a, 2)));
        } else if (cmd == "markers") {
            ota::TOTAMarkerOffsets markers;
            // With no numbers an empty marker list is set.
            for (size_t i = 1; i < a.size(); ++i)
                markers.push_back(Number(a[i]));
            Buffer().SetMarkers(markers);
        } else if (cmd == "format") {
            Ide().FormatSource();
        } else if (cmd == "format-selection") {
            Ide().FormatSelection();
        } else if (cmd == "enter") {
            Ide().TypeEnter();
        } else if (cmd == "save") {
            Ide().Save();
        } else if (cmd == "wizard") {
            Ide().ExecuteWizard(a.size() > 1 ? W(a[1]) : String());
        } else if (cmd == "action") {
            Ide().ExecuteFormatAction();
        } else if (cmd == "undo") {
            Ide().Undo();
        } else if (cmd == "options") {
            if (!Ide().Options().Open())
                Fail("the options dialog is open already");
        } else if (cmd == "page") {
            TOptionsDialog& dlg = Ide().Options();
            const std::string& v = Arg(a, 1);
            const auto n = ParseInt(W(v), false);
            // A number is taken as a page from 1; any other text is looked up as a page name.
            const int index = n ? *n - 1 : dlg.FindPage(W(v));
            // Fails too when the dialog is not open.
            if (!dlg.IsOpen() || !dlg.Visit(index))
                Fail("no such page: " + v);
        } else if (cmd == "set") {
            // The value is optional and defaults to empty.
            if (!Ide().Options().SetValue(W(Arg(a, 1)), W(a.size() > 2 ? a[2] : std::string())))
                Fail("cannot set " + a[1]);
        } else if (cmd == "click") {
            if (!Ide().Options().Click(W(Arg(a, 1))))
                Fail("no control " + a[1]);
        } else if (cmd == "scroll") {
            static const std::map<std::string, int> codes{{"up", vcl::SB_LINEUP},       {"down", vcl::SB_LINEDOWN},
                                                          {"pageup", vcl::SB_PAGEUP},   {"pagedown", vcl::SB_PAGEDOWN},
                                                          {"top", vcl::SB_TOP},         {"bottom", vcl::SB_BOTTOM},
                                                          {"thumb", vcl::SB_THUMBPOSITION}};
            const auto code = codes.find(Arg(a, 2));
            if (code == codes.end())
                Fail("expected up, down, pageup, pagedown, top, bottom or thumb <pos>");
            // Only thumb takes a position; the other codes pass 0.
            const int32_t pos = code->second == vcl::SB_THUMBPOSITION ? Number(Arg(a, 3)) : 0;
            if (!Ide().Options().Scroll(W(a[1]), code->second, pos))
                Fail("no windowed control " + a[1]);
            // The control is looked up again after scrolling to report the position of its scroll
            // box.
            Line(u"scroll: " + ScrollText(Control(a[1])));
        } else if (cmd == "wheel") {
            if (!Ide().Options().Wheel(W(Arg(a, 1)), Number(Arg(a, 2))))
                Fail("no control " + a[1]);
            Line(u"scroll: " + ScrollText(Control(a[1])));
        } else if (cmd == "focus" || cmd == "tab") {
            // tab accepts no argument or back; focus needs a control name.
            const bool backward = cmd == "tab" && a.size() > 1 && a[1] == "back";
            if (cmd == "tab" && a.size() > 1 && !backward)
                Fail("expected tab or tab back");
            if (cmd == "focus" ? !Ide().Options().Focus(W(Arg(a, 1))) : !Ide().Options().Tab(backward))
                Fail(cmd == "focus" ? "no windowed control " + a[1] : "no control of the dialog has the focus");
            vcl::TWinControl* focused = vcl::Screen().ActiveControl();
            Line(u"focus: " + (focused ? focused->Name() + u"; " + ScrollText(focused) : String(u"none")));
        } else if (cmd == "hover") {
            // Called for its check only, so an unknown name fails before hovering.
            Control(Arg(a, 1));
            vcl::TCustomHint* hint = Ide().Options().Hover(W(a[1]));
            vcl::TCustomHintWindow* window = hint ? hint->HintWindow() : nullptr;
            // A hint without a window, or one not showing, prints none; otherwise its size, the
            // screen DPI and the first title line are printed.
            if (!window || !hint->ShowingHint()) {
                Line(u"hint: none");
            } else {
                const std::vector<String> title = SplitLines(window->Title);
                Line(u"hint: " + IntToStr(window->Width()) + u"x" + IntToStr(window->Height()) + u" at " +
                     IntToStr(vcl::Screen().PixelsPerInch()) + u" DPI, " + QuoteText(title.empty() ? String() : title[0]));
            }
        } else if (cmd == "ok") {
            Ide().Options().Ok();
        } else if (cmd == "cancel") {
            Ide().Options().Cancel();
        } else if (cmd == "answer") {
            Answer(a);
        } else if (cmd == "tick") {
            Ide().Tick(Number(Arg(a, 1)));
        } else if (cmd == "wait") {
            Wait(Number(Arg(a, 1)));
        } else if (cmd == "queue") {
            // Rounds of the IDE's message loop; how many queued calls ran and how many wait.
            const int rounds = a.size() > 1 ? Number(a[1]) : 1;
            size_t run = 0;
            for (int i = 0; i < rounds; ++i)
                run += Ide().RunQueueRound();
            Line(u"queue: " + IntToStr(int64_t(run)) + u" call(s) run in " + IntToStr(rounds) + u" round(s), " +
                 IntToStr(int64_t(vcl::Application().QueuedCount())) + u" waiting");
        } else if (cmd == "print") {
            const std::string& what = Arg(a, 1);
            if (what == "buffer")
                PrintBuffer();
            else if (what == "registry")
                PrintRegistry();
            else if (what == "control")
                Line(u"control " + ControlText(Control(Arg(a, 2))));
            else
                Fail("expected buffer, registry or control <name>");
        } else {
            Fail("unknown command: " + cmd);
        }
    }

    // Lets real time pass as the IDE's message loop does: the application
    // clock follows the wall clock and the queue is run as time goes by.
    void Wait(int32_t ms)
    {
        using namespace std::chrono;
        // Sleeps in slices of at most 10 ms, and ticks by the elapsed wall time, capped so the
        // ticks add up to exactly ms. For example, wait 25 with elapsed 12, 23, 26 ticks 12, 11,
        // 2. The queue runs after every slice, even one that did not tick.
        TSimIde& ide = Ide();
        const auto start = steady_clock::now();
        int64_t advanced = 0;
        while (advanced < ms) {
            std::this_thread::sleep_for(milliseconds(std::min<int64_t>(10, ms - advanced)));
            const int64_t elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
            const int64_t step = std::min<int64_t>(elapsed, ms) - advanced;
            if (step > 0) {
                ide.Tick(step);
                advanced += step;
            }
            ide.RunQueueRound();
        }
    }

    void Line(const String& text) { FOut << ToUtf8(text) << "\n"; }

    void PrintBuffer()
    {
        // Reads FIde directly so printing never creates an IDE.
        TSimFile* file = FIde ? FIde->Current() : nullptr;
        if (!file || !file->Buffer) {
            Line(u"buffer: none");
            return;
        }
        const TSimBuffer& b = *file->Buffer;
        Line(u"buffer " + file->Module->GetFileName() + u" caret " + IntToStr(b.Caret()) + u" selection " +
             IntToStr(b.SelStart()) + u"+" + IntToStr(b.SelLength()) + u" markers " + OffsetsText(b.Markers()) +
             u" undo " + IntToStr(int64_t(b.UndoDepth())));
        for (const String& l : BufferLines(b.Text()))
            Line(u"| " + l);
    }

    void PrintRegistry()
    {
        const String dump = win::CurrentUserHive().Dump();
        // Remembered so Flush prints the registry again only after a later change.
        FLastRegistry = dump;
        Line(u"registry:");
        for (const String& l : SplitLines(dump))
            Line(u"  " + l);
    }

    // Packs everything PrintBuffer shows into one string for change detection; it is empty when no
    // buffer is current.
    String BufferState()
    {
        TSimFile* file = FIde ? FIde->Current() : nullptr;
        if (!file || !file->Buffer)
            return {};
        const TSimBuffer& b = *file->Buffer;
        return file->Module->GetFileName() + u"\n" + FromUtf8(b.Text()) + u"\n" + IntToStr(b.Caret()) + u" " +
               IntToStr(b.SelStart()) + u" " + IntToStr(b.SelLength()) + u" " + OffsetsText(b.Markers());
    }

    // Prints what happened since the last call.
    void Flush()
    {
        if (FIde) {
            const auto& log = FIde->Log();
            // Each mark is the index of the first record not printed yet, so every record is
            // printed once.
            for (; FLogMark < log.size(); ++FLogMark)
                Line(u"ide: " + log[FLogMark]);
        }
        const auto& dialogs = vcl::DialogResponder().Records();
        for (; FDialogMark < dialogs.size(); ++FDialogMark)
            Line(DialogText(dialogs[FDialogMark]));
        const auto& shell = win::ShellRecords();
        for (; FShellMark < shell.size(); ++FShellMark)
            Line(u"shell: " + shell[FShellMark].Operation + u" " + QuoteText(shell[FShellMark].File) +
                 (shell[FShellMark].Parameters.empty() ? String() : u" " + QuoteText(shell[FShellMark].Parameters)));
        const auto& errors = vcl::Application().Errors();
        for (; FErrorMark < errors.size(); ++FErrorMark)
            Line(u"application error: " + errors[FErrorMark].ClassName + u": " + errors[FErrorMark].Message +
                 (errors[FErrorMark].SenderName.empty() ? String() : u" (" + errors[FErrorMark].SenderName + u")"));
        // Buffer and registry come last, after the events that changed them.
        const String state = BufferState();
        if (state != FLastBuffer) {
            FLastBuffer = state;
            PrintBuffer();
        }
        if (win::CurrentUserHive().Dump() != FLastRegistry)
            PrintRegistry();
    }

    // Referenced, not owned.
    std::ostream& FOut;
    // Loaded by load when it is given no path.
    std::string FPlugin;
    // Settings for IDEs created from now on; Configure keeps it in step with the live IDE.
    TSimConfig FConfig;
    std::unique_ptr<TSimIde> FIde;
    std::unique_ptr<TPackageLoader> FLoader;
    // Empty unless registry file was used; restart reattaches it.
    std::string FRegistryFile;
    size_t FLogMark = 0;
    size_t FDialogMark = 0;
    size_t FShellMark = 0;
    size_t FErrorMark = 0;
    // The buffer state last printed, compared by Flush.
    String FLastBuffer;
    // The registry dump last printed, compared by Flush.
    String FLastRegistry;
};

// The output stream must outlive this object, since TImpl keeps a reference to it.
THostScript::THostScript(std::ostream& out, std::string pluginPath)
    : FImpl(std::make_unique<TImpl>(out, std::move(pluginPath)))
{
}

THostScript::~THostScript() = default;

// Returns 0 at the end of the script, or 2 at the first script error.
int THostScript::Run(std::istream& script) { return FImpl->Run(script); }

} // namespace kavo::tools::idehost
