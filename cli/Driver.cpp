#include "cli/Driver.h"

#include "cli/CliPolicy.h"
#include "cli/SourceFile.h"
#include "config/EditorConfig.h"
#include "config/Provider.h"
#include "config/TogetherImport.h"
#include "config/TogetherMap.h"
#include "engine/Engine.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <filesystem>
#include <optional>
#include <unordered_set>

namespace kavo::formatter {

using namespace kavo::platform;

namespace {

const char16_t* const CUsageLines[] = {
    u"Kavo Duziza Rezevovaz - command-line formatter",
    u"",
    u"Usage: Formatter [options] <file|mask> [<file|mask> ...]",
    u"",
    u"  --best-effort    write even when the source is unbalanced (see below);",
    u"                   the exit code stays 0 - you have accepted the risk",
    u"  --check          report files that would change, write nothing;",
    u"                   exit code 1 when at least one file differs",
    u"  --config <file>  Together .config as the base profile (the per-file",
    u"                   .editorconfig cascade still applies on top)",
    u"  --out <dir>      write output to <dir> instead of in place (sources",
    u"                   stay untouched; flat with -r); ignored with --check",
    u"  -r               apply masks recursively to subdirectories",
    u"",
    u"Without --out, files are rewritten in place only when the output differs;",
    u"encoding and BOM are preserved. delphi_format = false skips the file.",
    u"",
    u"A source is UNBALANCED when the formatter ends up with more openers than",
    u"closers - it could not make sense of the structure and its indentation",
    u"would be a guess. Such a file is reported and left untouched (KEEP), the",
    u"same answer the IDE gives. With --out it is still mirrored (a mirror",
    u"overwrites nothing), and --best-effort restores the pre-gate behaviour.",
    u"",
    u"Exit codes: 0 ok, 1 --check found differences, 2 error,",
    u"            3 at least one unbalanced source.",
};

// Values that come from files or the command line may hold control
// characters; they are escaped so a file cannot drive the terminal.
std::u16string E(std::u16string_view s) { return EscapeControlChars(s); }

std::u16string ClassNameOf(const std::exception& e)
{
    if (auto* k = dynamic_cast<const Exception*>(&e)) return U(k->ClassName());
    return u"Exception";
}

std::u16string MessageOf(const std::exception& e)
{
    if (auto* k = dynamic_cast<const Exception*>(&e)) return k->Message();
    return FromUtf8(e.what());
}

bool SameFileOnDisk(std::u16string_view a, std::u16string_view b)
{
    if (PathKey(a) == PathKey(b)) return true;
    std::error_code ec;
    return std::filesystem::equivalent(ToNativePath(a), ToNativePath(b), ec) && !ec;
}

class TRun {
public:
    explicit TRun(const TOutputSink& out) : FOut(out) {}
    int Execute(const std::vector<std::u16string>& args);

private:
    enum class TParse { Ok, End };

    TParse ParseArguments(const std::vector<std::u16string>& args);
    void Prepare();
    void ExpandArgument(const std::u16string& arg);
    void ProcessFile(const std::u16string& path);
    void PrintSummary();

    void Line(std::u16string_view s)
    {
        FOut(ToUtf8(s));
        FOut("\r\n");
    }
    void Usage() { Line(UsageText()); }
    void NoteExitCode(int code) { FExitCode = WorseExitCode(FExitCode, code); }

    const TOutputSink& FOut;
    bool FCheck = false, FRecursive = false, FBestEffort = false;
    bool FHasConfig = false, FHasOut = false;
    std::u16string FConfigPath, FOutDir;
    int FExitCode = 0;
    int FFormatted = 0, FUnchanged = 0, FSkipped = 0, FWouldChange = 0, FUnbalanced = 0, FKept = 0;
    std::vector<std::u16string> FArgs, FFiles;
    std::unordered_set<std::u16string> FSeen;
    std::optional<TMirrorNames> FMirror;
};

TRun::TParse TRun::ParseArguments(const std::vector<std::u16string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        std::u16string opt = AsciiLowerCase(a);
        if (opt == u"--check") {
            FCheck = true;
        } else if (opt == u"--best-effort") {
            FBestEffort = true;
        } else if (opt == u"-r" || opt == u"--recursive") {
            FRecursive = true;
        } else if (opt == u"--config") {
            if (i + 1 >= args.size()) {
                Line(u"ERROR: --config requires a file argument.\r\n");
                Usage();
                FExitCode = 2;
                return TParse::End;
            }
            FHasConfig = true;
            FConfigPath = args[++i];
        } else if (opt == u"--out") {
            // An empty directory name would mean "here": treat it as missing.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                Line(u"ERROR: --out requires a directory argument.\r\n");
                Usage();
                FExitCode = 2;
                return TParse::End;
            }
            FHasOut = true;
            FOutDir = ExpandFileName(args[++i]);
        } else if (!a.empty() && a[0] == u'-') {
            Line(u"ERROR: unknown option: " + E(a) + u"\r\n");
            Usage();
            FExitCode = 2;
            return TParse::End;
        } else {
            FArgs.push_back(a);
        }
    }
    if (FArgs.empty()) {
        Usage();
        FExitCode = 2;
        return TParse::End;
    }
    return TParse::Ok;
}

void TRun::Prepare()
{
    if (FHasConfig) {
        TFormatterSettings settings = TFormatterSettings::Default();
        std::vector<TTogetherOption> options = TTogetherConfigReader::ParseFile(FConfigPath);
        for (const auto& line : TTogetherMap::CollectErrors(options)) Line(u"WARN --config: " + E(line));
        bool any = false;
        for (const auto& o : options) any = any || IsFormatterOption(o.Name);
        if (!any) Line(u"WARN --config: no formatter options found in " + E(FConfigPath));
        TTogetherMap::ApplyToSettings(settings, options);
        TEditorConfigProvider::SetGlobalSettings(settings);
        Line(u"Base profile: " + E(FConfigPath));
    }
    if (FHasOut && !FCheck) {
        ForceDirectories(FOutDir);
        FMirror.emplace();
    }
}

void TRun::ExpandArgument(const std::u16string& arg)
{
    if (arg.find_first_of(u"*?") != std::u16string::npos) {
        size_t slash = arg.rfind(u'/');
        std::u16string dir = slash == std::u16string::npos ? u"." : arg.substr(0, slash + 1);
        std::u16string mask = slash == std::u16string::npos ? arg : arg.substr(slash + 1);
        if (!DirectoryExists(dir)) {
            Line(u"ERROR: directory not found: " + E(dir));
            NoteExitCode(2);
            return;
        }
        for (const auto& f : ListFiles(dir, mask, FRecursive)) FFiles.push_back(ExpandFileName(f));
        return;
    }
    if (FileExists(arg)) {
        FFiles.push_back(ExpandFileName(arg));
    } else {
        Line(u"ERROR: file not found: " + E(arg));
        NoteExitCode(2);
    }
}

void TRun::ProcessFile(const std::u16string& path)
{
    const std::u16string p = E(path);
    {
        TEcProperties props = TEditorConfig::ResolveForFile(path);
        for (const auto& line : TEditorConfig::CollectErrors(props)) Line(u"  WARN  " + p + u": .editorconfig: " + E(line));
    }
    TEditorConfigProvider provider;
    TFormatterSettings settings = provider.GetSettings(path);
    if (!settings.FormatEnabled) {
        Line(u"  skip  " + p + u" (delphi_format = false)");
        ++FSkipped;
        return;
    }

    const TOutputMode mode = FCheck ? omCheck : (FHasOut ? omOut : omInPlace);
    std::u16string target;
    if (mode == omOut) {
        target = JoinPath(FOutDir, ExtractFileName(path));
        // The output directory must never overwrite a source.
        if (SameFileOnDisk(target, path)) throw EFCreateError(u"--out target is the source file itself");
    }

    TSourceEncoding encoding;
    bool hasBom = false;
    std::u16string text = ReadSourceFile(path, encoding, hasBom);
    TFormatResult r = TFormatterEngine::Format(text, settings);
    if (!r.Success) {
        Line(u"  ERROR " + p + u": engine failed - file left untouched");
        NoteExitCode(2);
        return;
    }

    TFileDecision d = DecideOutcome(r.Success, r.Balanced, r.Changed, mode, FBestEffort);
    NoteExitCode(d.ExitCode);

    std::u16string note;
    if (d.Unbalanced) {
        ++FUnbalanced;
        if (FBestEffort && d.Write) note = u"  (unbalanced source - written best-effort, --best-effort)";
        else if (d.Keep) note = u"  (unbalanced source - NOT written; --best-effort overrides)";
        else note = u"  (unbalanced source)";
    }

    if (d.Keep) {
        Line(u"  KEEP  " + p + note);
        ++FKept;
        return;
    }
    switch (mode) {
    case omCheck:
        if (r.Changed) {
            Line(u"  DIFF  " + p + note);
            ++FWouldChange;
        } else {
            Line(u"  ok    " + p + note);
            ++FUnchanged;
        }
        break;
    case omOut: {
        std::u16string first;
        if (!FMirror->Claim(ExtractFileName(path), path, first))
            Line(u"  WARN  " + p + u": --out collision - overwrites the output of " + E(first));
        WriteSourceFile(target, r.Output, encoding, hasBom);
        if (r.Changed) {
            Line(u"  fmt   " + p + u" -> " + E(target) + note);
            ++FFormatted;
        } else {
            Line(u"  ok    " + p + u" -> " + E(target) + note);
            ++FUnchanged;
        }
        break;
    }
    case omInPlace:
        if (d.Write) {
            WriteSourceFile(path, r.Output, encoding, hasBom);
            Line(u"  fmt   " + p + note);
            ++FFormatted;
        } else {
            Line(u"  ok    " + p + note);
            ++FUnchanged;
        }
        break;
    }
}

void TRun::PrintSummary()
{
    Line(u"");
    if (FUnbalanced > 0) {
        if (FKept > 0)
            Line(u"--- " + IntToStr(FUnbalanced) + u" unbalanced source(s), " + IntToStr(FKept) +
                 u" left untouched (use --best-effort to write them anyway) ---");
        else
            Line(u"--- " + IntToStr(FUnbalanced) + u" unbalanced source(s) ---");
    }
    const std::u16string total = IntToStr(int64_t(FSeen.size()));
    if (FCheck)
        Line(u"--- " + total + u" file(s): " + IntToStr(FWouldChange) + u" would change, " + IntToStr(FUnchanged) +
             u" ok, " + IntToStr(FSkipped) + u" skipped ---");
    else
        Line(u"--- " + total + u" file(s): " + IntToStr(FFormatted) + u" formatted, " + IntToStr(FUnchanged) +
             u" unchanged, " + IntToStr(FSkipped) + u" skipped ---");
}

int TRun::Execute(const std::vector<std::u16string>& args)
{
    if (ParseArguments(args) == TParse::End) return FExitCode;
    try {
        if (FHasConfig && !FileExists(FConfigPath)) {
            Line(u"ERROR: --config file not found: " + E(FConfigPath));
            return 2;
        }
        Prepare();
        for (const auto& a : FArgs) ExpandArgument(a);
        for (const auto& path : FFiles) {
            if (!FSeen.insert(PathKey(path)).second) continue;
            try {
                ProcessFile(path);
            } catch (const std::exception& e) {
                Line(u"  ERROR " + E(path) + u": " + ClassNameOf(e) + u": " + E(MessageOf(e)) + u" - skipped");
                ++FSkipped;
                NoteExitCode(2);
            }
        }
        PrintSummary();
    } catch (const std::exception& e) {
        Line(u"EXCEPTION: " + ClassNameOf(e) + u": " + E(MessageOf(e)));
        return 2;
    }
    return FExitCode;
}

} // namespace

std::u16string UsageText()
{
    std::u16string text;
    for (size_t i = 0; i < std::size(CUsageLines); ++i) {
        if (i > 0) text += u"\r\n";
        text += CUsageLines[i];
    }
    return text;
}

int RunFormatter(const std::vector<std::u16string>& args, const TOutputSink& out)
{
    TEditorConfigProvider::ClearGlobalSettings();
    TRun run(out);
    return run.Execute(args);
}

} // namespace kavo::formatter
