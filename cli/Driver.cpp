#include "cli/Driver.h"

#include "cli/CliPolicy.h"
#include "cli/SourceFile.h"
#include "config/EditorConfig.h"
#include "config/Provider.h"
#include "config/TogetherImport.h"
#include "config/TogetherMap.h"
#include "engine/Engine.h"
#include "platform/Console.h"
#include "platform/Descriptors.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Text.h"

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// Out of memory is told in the words of the rest, not in the library's.
std::u16string ClassNameOf(const std::exception& e)
{
    if (auto* k = dynamic_cast<const Exception*>(&e)) return U(k->ClassName());
    if (dynamic_cast<const std::bad_alloc*>(&e)) return u"EOutOfMemory";
    return u"Exception";
}

std::u16string MessageOf(const std::exception& e)
{
    if (auto* k = dynamic_cast<const Exception*>(&e)) return k->Message();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return u"Out of memory";
    return FromUtf8(e.what());
}

std::atomic<int> GStopReason{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

bool Stopping() { return GStopReason.load(std::memory_order_relaxed) != 0; }

std::u16string StopReasonName(int reason)
{
    switch (reason) {
    case SIGINT: return u"SIGINT";
    case SIGTERM: return u"SIGTERM";
    case SIGHUP: return u"SIGHUP";
    case SIGPIPE: return u"closed output";
    default: return u"signal " + IntToStr(reason);
    }
}

// The status after following symlinks; nullopt when there is no file.
std::optional<struct stat> StatOf(std::u16string_view path)
{
    struct stat st;
    if (::stat(ToNativePath(path).c_str(), &st) != 0) return std::nullopt;
    return st;
}

// Device and inode after following symlinks; nullopt when there is no file.
using TFileId = std::pair<dev_t, ino_t>;
std::optional<TFileId> FileIdOf(std::u16string_view path)
{
    const auto st = StatOf(path);
    if (!st) return std::nullopt;
    return TFileId{st->st_dev, st->st_ino};
}

// A name typed by the user, quoted where it would not show: empty, or with
// blanks at an end.
std::u16string ShownName(std::u16string_view name)
{
    const bool hidden = name.empty() || name.front() == u' ' || name.front() == u'\t' || name.back() == u' ' ||
                        name.back() == u'\t';
    return hidden ? u"\"" + E(name) + u"\"" : E(name);
}

// Why a name cannot be made a full path, or empty when it can: a relative
// name needs a working directory that still exists.
std::u16string NoFullPathCause(std::u16string_view name)
{
    if (name.starts_with(u'/')) return {};
    std::error_code ec;
    (void)std::filesystem::current_path(ec);
    if (!ec) return {};
    return ec.value() == ENOENT ? u"the working directory no longer exists" : FromUtf8(ec.message());
}

// Why a path named on the command line gives no file (or no directory), in
// the words the user needs: "file not found" only when nothing is there.
std::u16string NotThereCause(std::u16string_view path, bool wantDirectory)
{
    const std::u16string missing = wantDirectory ? u"directory not found" : u"file not found";
    if (path.find(u'\0') != std::u16string_view::npos) return missing;
    // "file.pas/" would only say "Not a directory".
    const std::u16string shown = path.size() > 1 ? ExcludeTrailingPathDelimiter(path) : std::u16string(path);
    struct stat st;
    if (::stat(ToNativePath(shown).c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT) return missing;
        if (err == ENAMETOOLONG) return u"path too long";
        return u"cannot access (" + FromUtf8(std::strerror(err)) + u")";
    }
    const char16_t* kind = S_ISDIR(st.st_mode)    ? u"a directory"
                           : S_ISFIFO(st.st_mode) ? u"a FIFO"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? u"a device"
                           : S_ISSOCK(st.st_mode) ? u"a socket"
                           : S_ISREG(st.st_mode)  ? u"a file"
                                                  : u"not a regular file";
    return (wantDirectory ? u"not a directory (" : u"not a file (") + std::u16string(kind) + u")";
}

// KAVO_FORMATTER_THREADS=<n> sets the number of worker threads (1 gives
// the one-thread run to compare with); otherwise one per hardware thread the
// process may run on.
unsigned WorkerThreads()
{
    if (const char* v = std::getenv("KAVO_FORMATTER_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n >= 1) return unsigned(std::min(n, 256L));
    }
    cpu_set_t cpus;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) return unsigned(CPU_COUNT(&cpus));
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

struct TCounts {
    int Formatted = 0, Unchanged = 0, Skipped = 0, WouldChange = 0, Unbalanced = 0, Kept = 0;

    void Add(const TCounts& o)
    {
        Formatted += o.Formatted;
        Unchanged += o.Unchanged;
        Skipped += o.Skipped;
        WouldChange += o.WouldChange;
        Unbalanced += o.Unbalanced;
        Kept += o.Kept;
    }
};

// What one file printed and counted. Filled on any thread; printed and
// added to the run on the run's own thread, in list order.
struct TFileResult {
    std::string Text; // UTF-8 lines with CR LF
    TCounts Counts;
    int ExitCode = 0;
    // The output name this file claimed, when the claim waits for printing.
    std::optional<std::u16string> ClaimedName;
    std::u16string ClaimedSource;

    // The file could not be formatted for want of memory: it is tried
    // again alone, and reported only when it fails alone.
    bool OutOfMemory = false;
    // The directory a rename left to sync, once its last file is written.
    std::u16string DirectoryToSync;
    // An open mask passed over it: summed up, not a line of its own.
    std::u16string NotSourceExtension;

    void Line(std::u16string_view s)
    {
        Text += ToUtf8(s);
        Text += "\r\n";
    }
    // Once the file is written its line must be told, even when memory runs
    // out: the line is made, and room for it taken, before the write.
    template <class TWrite>
    void WriteThenLine(std::u16string_view line, TWrite&& write)
    {
        std::string ready = ToUtf8(line) + "\r\n";
        Text.reserve(Text.size() + ready.size());
        write();
        Text += ready;
    }
    void WrittenBut(std::u16string_view path, const std::u16string& warning)
    {
        if (warning.empty()) return;
        Line(u"  WARN  " + std::u16string(path) + u": " + EscapeControlChars(warning));
        NoteExitCode(2);
    }
    void NoteExitCode(int code) { ExitCode = WorseExitCode(ExitCode, code); }
};

// A mask never makes a source of the formatter's own configuration, nor,
// when it leaves the extension open, of a file that is no Delphi source
// (a form, a project file).
enum class TSkip : uint8_t { None, EditorConfig, Profile, NotDelphiSource };

struct TJob {
    std::u16string Path;
    TSkip Skip = TSkip::None;
    // Shares a file or an output name with an earlier file, so it runs
    // only after every earlier file is done, exactly as in a one-thread run.
    bool Ordered = false;
    // What the file weighs against the bytes that may be in flight.
    uint64_t Weight = 0;
    // The directory it is written into, by its index in the run's list
    // (SIZE_MAX when nothing is written).
    size_t Directory = SIZE_MAX;
    // The file on disk, as planned.
    std::optional<TFileId> Id = std::nullopt;
};

struct TListed {
    std::u16string Path;
    bool FromMask = false;
    // From a mask that leaves the extension open.
    bool AnyExtension = false;
};

constexpr uint64_t CTrimAfterBytes = uint64_t(1) << 20;

// Formatting a file takes up to about this many bytes of memory (address
// space as well as resident) per source byte at its peak: 50 for usual
// units, up to 130 for text where nearly every byte is a token (measured
// with bench/cli_memory.sh). Files share the memory by this bound, so no
// mix of texts makes threads take more than the plan gives them.
constexpr uint64_t CMemoryPerSourceByte = 160;
// Reading a file holds its bytes and their text at once: three bytes per
// source byte in a one-byte encoding.
constexpr uint64_t CTextPerSourceByte = 3;

struct TMemoryPlan {
    size_t Threads = 1;
    uint64_t BytesInFlight = 0;
    // The threads take their memory from one heap.
    bool SharedHeap = false;
    TControlGroupRoom ControlGroup;
};

// How many worker threads, and how many source bytes formatted at the same
// time over all of them: from what the process may still use (available
// memory, the control group's limit, the address-space and data limits),
// less the workers' stacks (at most half of it), weighed by the memory a
// source byte may take. This, not the number of threads, bounds the memory
// of a run. A file that needs more than the bytes in flight runs with no
// worker left, where it has what a run on one thread has.
TMemoryPlan PlanMemory(size_t wanted)
{
    const TProcessSize held = ProcessSize();
    const uint64_t asRoom = ResourceLimitRoom(RLIMIT_AS, held.AddressSpace),
                   dataRoom = ResourceLimitRoom(RLIMIT_DATA, held.Data);
    TMemoryPlan plan;
    plan.ControlGroup = ControlGroupRoom();
    uint64_t room = std::min({AvailableMemory(), plan.ControlGroup.Room, asRoom, dataRoom});
    if (room == UINT64_MAX) room = uint64_t(1) << 34;
    const uint64_t stack = ThreadStackSize();
    plan.Threads = size_t(std::clamp<uint64_t>(room / 2 / stack, 1, std::max<size_t>(wanted, 1)));
    plan.BytesInFlight = (room - (plan.Threads > 1 ? plan.Threads * stack : 0)) / CMemoryPerSourceByte;
    // Heaps of their own would keep address space, and data once used,
    // that no later file could have, even after their threads have ended.
    plan.SharedHeap = asRoom != UINT64_MAX || dataRoom != UINT64_MAX;
    return plan;
}

// "signal 9 (SIGKILL)"
std::u16string SignalName(int signal)
{
    const char* abbrev = ::sigabbrev_np(signal);
    return u"signal " + IntToStr(signal) + (abbrev ? u" (SIG" + FromUtf8(abbrev) + u")" : u"");
}

std::u16string GroupOutOfMemory(const TControlGroupRoom& group)
{
    return u"Out of memory (control group memory limit " + IntToStr(int64_t(group.Limit >> 20)) + u" MB)";
}

// What a child process made of a file: the encoding found (where it decoded
// the bytes) and, unless only decoding was asked, the formatted text.
struct TMadeApart {
    TSourceEncoding Encoding{};
    bool HasBom = false;
    TFormatResult Format;
};

// Gives a buffer's memory back at once, also from the middle of the heap,
// so that a step after it has what it has in a run of one process.
template <class TBuffer>
void Release(TBuffer& buffer)
{
    TBuffer().swap(buffer);
    ::malloc_trim(0);
}

// A unit that may need more than its control group leaves is formatted in a
// child process (decoded there too, from `bytes`, where the group may not
// hold the bytes and their text at once): where the group runs out, the
// kernel kills the child, not the run, and the unit is reported as out of
// memory. A unit that fits is formatted with the memory it has in this
// process: each side gives back the bytes and the text as soon as it is
// done with them, and they are taken from `bytes` and `text`. The process
// has no other thread then: such a unit always runs alone. Where the kernel
// would kill the whole group, the child's data may grow only by the room
// the group leaves, so it runs out before that; address space reserved
// beyond what is used counts then, so a unit near the limit may be refused.
TMadeApart FormatApart(Bytes* bytes, std::u16string& text, bool decodeOnly, const TFormatterSettings& settings,
                       const TControlGroupRoom& group)
{
    auto make = [&] {
        TMadeApart made;
        if (bytes) {
            text = DecodeSourceBytes(*bytes, made.Encoding, made.HasBom);
            Release(*bytes);
        }
        if (!decodeOnly) made.Format = TFormatterEngine::Format(text, settings);
        return made;
    };
    enum : uint8_t { CMade, CEncodingError };
    struct THeader {
        uint8_t Kind;
        bool HasBom, Success, Changed, Balanced, UnbalancedBrackets;
        int32_t Encoding;
        uint64_t Length;  // of the output, or of the encoding error's message
    };
    constexpr int COutOfMemory = 3;
    TMadeApart made;
    std::optional<std::u16string> encodingError;
    bool received = false;
    // A child that the kernel kills for want of memory is counted in the
    // group; one killed by anyone else is not, and is told as what it was.
    const uint64_t killsBefore = ControlGroupOomKills();
    const TChildEnd end = RunInChildProcess(
        [&](int fd) {
            if (group.KillsWholeGroup) LimitDataGrowth(ControlGroupRoom().Room);
            try {
                THeader h{};
                std::u16string sent;
                try {
                    TMadeApart m = make();
                    Release(text);
                    Release(m.Format.Anchors);
                    const TFormatResult& f = m.Format;
                    h = {CMade, m.HasBom, f.Success, f.Changed, f.Balanced, f.UnbalancedBrackets, int32_t(m.Encoding), 0};
                    sent = std::move(m.Format.Output);
                } catch (const EEncodingError& e) {
                    h.Kind = CEncodingError;
                    sent = e.Message();
                }
                h.Length = sent.size();
                return WriteFully(fd, &h, sizeof h) == 0 && WriteFully(fd, sent.data(), sent.size() * sizeof(char16_t)) == 0
                           ? 0
                           : 1;
            } catch (const std::bad_alloc&) {
                return COutOfMemory;
            }
        },
        [&](int fd) {
            if (bytes) Release(*bytes);
            Release(text);
            THeader h{};
            if (ReadFully(fd, &h, sizeof h) != 0) return;
            std::u16string got(size_t(h.Length), u'\0');
            if (ReadFully(fd, got.data(), got.size() * sizeof(char16_t)) != 0) return;
            if (h.Kind == CEncodingError) {
                encodingError = std::move(got);
            } else {
                made.Encoding = TSourceEncoding(h.Encoding);
                made.HasBom = h.HasBom;
                made.Format.Success = h.Success;
                made.Format.Changed = h.Changed;
                made.Format.Balanced = h.Balanced;
                made.Format.UnbalancedBrackets = h.UnbalancedBrackets;
                made.Format.Output = std::move(got);
            }
            received = true;
        });
    // No process to spare: made here, as where no group limits.
    if (!end.Started) return make();
    const bool outOfMemory = end.Signal == 0 && end.ExitCode == COutOfMemory;
    // Where the group keeps no count, a kill is taken for the kernel's.
    const uint64_t killsAfter = end.Signal == SIGKILL ? ControlGroupOomKills() : killsBefore;
    const bool killedForMemory =
        end.Signal == SIGKILL && (killsBefore == UINT64_MAX || killsAfter == UINT64_MAX || killsAfter > killsBefore);
    if (killedForMemory || (outOfMemory && group.KillsWholeGroup)) throw EOutOfMemory(GroupOutOfMemory(group));
    if (outOfMemory) throw std::bad_alloc();
    if (!received || end.Signal != 0 || end.ExitCode != 0)
        throw Exception(u"formatting ended by " + (end.Signal != 0 ? SignalName(end.Signal)
                                                                   : u"exit code " + IntToStr(end.ExitCode)));
    if (encodingError) throw EEncodingError(*encodingError);
    return made;
}

// glibc loads the unwinder its own frames need (std::call_once runs in one)
// the first time an exception passes through them; short of memory that
// load fails and ends the process. It is loaded while memory is there.
void PrimeUnwinder()
{
    static bool primed = false;
    if (primed) return;
    primed = true;
    std::once_flag once;
    try {
        std::call_once(once, [] { throw 0; });
    } catch (int) {
    }
}

class TRun {
public:
    explicit TRun(const TOutputSink& out) : FOut(out) {}
    int Execute(const std::vector<std::u16string>& args);

private:
    enum class TParse { Ok, End };

    TParse ParseArguments(const std::vector<std::u16string>& args);
    bool Prepare();
    void ExpandArgument(const std::u16string& arg);
    std::vector<TJob> PlanJobs();
    void RunJobs(const std::vector<TJob>& jobs);
    TFileResult RunJob(const TJob& job, TMirrorNames* mirror);
    TFileResult RunJobOnce(const TJob& job, TMirrorNames* mirror);
    // A file another run of this program took up between our read and our
    // write is read and formatted once more; see ProcessFileOrRedo.
    struct TRedo {
        bool Again = false;
        // That run was seen at work on the file, so the change is its.
        bool AnotherRun = false;
        // What the first attempt was to write, and why it did not.
        std::u16string Output;
        std::exception_ptr First;
    };
    // `weight`: the file's size as planned.
    void ProcessFile(const std::u16string& path, TFileResult& r, TMirrorNames* mirror, uint64_t weight,
                     TRedo* redo = nullptr);
    void ProcessFileOrRedo(const std::u16string& path, TFileResult& r, TMirrorNames* mirror, uint64_t weight);
    void RunJobsInOrder(const std::vector<TJob>& jobs, size_t from, TMirrorNames* mirror);
    void Emit(const TJob& job, TFileResult& r);
    void Finished(const TJob& job, TFileResult& r);
    void SyncDirectories(const std::set<std::u16string>& dirs);
    void SyncLeftDirectories();
    // `total` files were listed, `sources` of them taken as sources.
    void PrintSummary(size_t total, size_t sources);

    // Once the output is gone nothing more is printed, and the run stops.
    void Print(std::string_view text)
    {
        if (FOutputGone || text.empty()) return;
        if (!FOut(text)) {
            FOutputGone = true;
            RequestStop(CStopOutputFailed);
        }
    }
    void Line(std::u16string_view s) { Print(ToUtf8(s) + "\r\n"); }
    void Usage() { Line(UsageText()); }
    void NoteExitCode(int code) { FExitCode = WorseExitCode(FExitCode, code); }

    const TOutputSink& FOut;
    bool FOutputGone = false;
    // Files that ran to the end (the summary's count when a run is stopped).
    size_t FDone = 0;
    bool FCheck = false, FRecursive = false, FBestEffort = false;
    bool FHasConfig = false, FHasOut = false;
    std::u16string FConfigPath, FOutDir;
    int FExitCode = 0;
    TCounts FCounts;
    std::vector<std::u16string> FArgs;
    std::vector<TListed> FFiles;
    std::optional<TMirrorNames> FMirror;
    TEditorConfigCache FEditorConfigs;
    // Non-sources an open mask passed over, per extension in order met.
    std::vector<std::pair<std::u16string, int>> FNotSources;
    // The directories written into: files still to finish there, and the
    // directories their renames left to sync (a link may lead elsewhere).
    struct TDirectory {
        int Left = 0;
        std::set<std::u16string> ToSync;
    };
    std::vector<TDirectory> FDirectories;
    std::mutex FDirectoriesLock;
    std::map<std::u16string, std::u16string> FSyncErrors;
    std::atomic<bool> FSyncFailed{false};
    // The files of the run's sources (no output may be one of them), and
    // the directories they, the files they lead to and the output are in.
    std::map<TFileId, std::u16string> FSources;
    std::vector<std::u16string> FSourceDirectories;
    // Files left untouched under one name, with why: under every other name
    // they are left too.
    std::map<TFileId, std::u16string> FLeftUntouched;
    std::mutex FLeftUntouchedLock;
    // Files heavier than this may need more than the control group leaves.
    uint64_t FApartAbove = UINT64_MAX;
    TControlGroupRoom FControlGroup;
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
            // A relative name in a working directory since removed names
            // no directory: say why, as for --config.
            if (const std::u16string why = NoFullPathCause(args[++i]); !why.empty()) {
                Line(u"ERROR: --out cannot make a full path (" + why + u"): " + ShownName(args[i]));
                FExitCode = 2;
                return TParse::End;
            }
            FOutDir = ExpandFileName(args[i]);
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
        // Options alone: say what is missing; nothing at all asks for the usage.
        if (!args.empty()) Line(u"ERROR: no file or mask given.\r\n");
        Usage();
        FExitCode = 2;
        return TParse::End;
    }
    return TParse::Ok;
}

bool TRun::Prepare()
{
    if (FHasConfig) {
        TFormatterSettings settings = TFormatterSettings::Default();
        std::vector<TTogetherOption> options = TTogetherConfigReader::ParseFile(FConfigPath);
        for (const auto& line : TTogetherMap::CollectErrors(options)) Line(u"WARN --config: " + E(line));
        bool any = false;
        for (const auto& o : options) any = any || IsFormatterOption(o.Name);
        // Formatting every file with the defaults instead of the profile the
        // user chose would rewrite a whole tree the wrong way.
        if (!any) {
            Line(u"ERROR: --config profile holds no formatter option: " + E(FConfigPath) +
                 u" (empty, damaged or not a formatter profile) - no file touched");
            NoteExitCode(2);
            return false;
        }
        TTogetherMap::ApplyToSettings(settings, options);
        TEditorConfigProvider::SetGlobalSettings(settings);
        Line(u"Base profile: " + E(FConfigPath));
    }
    if (FHasOut && !FCheck) {
        ForceDirectories(FOutDir);
        FMirror.emplace();
    }
    return true;
}

void TRun::ExpandArgument(const std::u16string& arg)
{
    if (const std::u16string why = NoFullPathCause(arg); !why.empty()) {
        Line(u"ERROR: cannot make a full path (" + why + u"): " + ShownName(arg));
        NoteExitCode(2);
        return;
    }
    if (arg.find_first_of(u"*?") != std::u16string::npos) {
        size_t slash = arg.rfind(u'/');
        std::u16string dir = slash == std::u16string::npos ? u"." : arg.substr(0, slash + 1);
        std::u16string mask = slash == std::u16string::npos ? arg : arg.substr(slash + 1);
        if (!DirectoryExists(dir)) {
            Line(u"ERROR: " + NotThereCause(dir, true) + u": " + E(dir));
            NoteExitCode(2);
            return;
        }
        // Earlier output is never taken for a source, so a run can be repeated.
        const std::u16string outPrefix = FHasOut ? IncludeTrailingPathDelimiter(PathKey(FOutDir)) : u"";
        const bool anyExtension = MaskLeavesExtensionOpen(mask);
        std::vector<TListProblem> problems;
        const std::vector<std::u16string> listed = ListFiles(dir, mask, FRecursive, &problems);
        // A path the system cannot handle would otherwise pass unchecked.
        for (const auto& p : problems) {
            Line(u"ERROR: cannot read " + E(ExpandFileName(p.Path)) + u": " + E(p.Reason));
            NoteExitCode(2);
        }
        // A typo in a script's mask must not pass unnoticed.
        if (listed.empty() && problems.empty()) Line(u"WARN: no file matches " + E(arg));
        for (const auto& f : listed) {
            std::u16string full = ExpandFileName(f);
            if (FHasOut && PathKey(full).starts_with(outPrefix)) continue;
            FFiles.push_back({std::move(full), true, anyExtension});
        }
        return;
    }
    if (FileExists(arg)) {
        FFiles.push_back({ExpandFileName(arg), false});
    } else {
        Line(u"ERROR: " + NotThereCause(arg, false) + u": " + ShownName(arg));
        NoteExitCode(2);
    }
}

// Two runs over one tree (a formatting target started twice, two CI steps)
// meet at files: one finds the other's copy of the old text live as it is
// about to write, or finds the file rewritten since its read. Nothing of
// ours is written yet then. Where the other run was seen at work, the file
// is read again once that run is done (the read waits for it, for a
// bounded time) and formatted anew. Where who changed the file is not
// known, the file counts as taken only when it already holds exactly what
// this run was to write; any other change may be someone's edit, and the
// file is left as the first attempt said.
void TRun::ProcessFileOrRedo(const std::u16string& path, TFileResult& r, TMirrorNames* mirror, uint64_t weight)
{
    TRedo redo;
    const TFileResult before = r;
    try {
        ProcessFile(path, r, mirror, weight, &redo);
        return;
    } catch (const EFileBeingFormatted&) {
        redo.AnotherRun = true;
        redo.First = std::current_exception();
    } catch (const EFileChangedMeanwhile&) {
        redo.First = std::current_exception();
    }
    r = before;
    redo.Again = true;
    try {
        ProcessFile(path, r, mirror, weight, &redo);
    } catch (const EFileLeftUntouched&) {
        if (!redo.AnotherRun) std::rethrow_exception(redo.First);
        throw;
    }
}

void TRun::ProcessFile(const std::u16string& path, TFileResult& r, TMirrorNames* mirror, uint64_t weight, TRedo* redo)
{
    const std::u16string p = E(path);
    const TEcProperties props = FEditorConfigs.ResolveForFile(path);
    for (const auto& line : TEditorConfig::CollectErrors(props)) r.Line(u"  WARN  " + p + u": .editorconfig: " + E(line));
    const TFormatterSettings settings = TEditorConfigProvider::SettingsFor(props);
    if (!settings.FormatEnabled) {
        r.Line(u"  skip  " + p + u" (delphi_format = false)");
        ++r.Counts.Skipped;
        return;
    }

    const TOutputMode mode = FCheck ? omCheck : (FHasOut ? omOut : omInPlace);
    std::u16string target;
    if (mode == omOut) {
        target = JoinPath(FOutDir, ExtractFileName(path));
        // The output directory must never overwrite a source, by any name.
        if (const std::optional<TFileId> id = FileIdOf(target)) {
            if (id == FileIdOf(path)) throw EFCreateError(u"--out target is the source file itself");
            if (const auto source = FSources.find(*id); source != FSources.end())
                throw EFCreateError(u"--out target is another name of the source file " + source->second +
                                    u" - remove that name from the output directory or choose another one");
        }
    }

    TSourceEncoding encoding;
    bool hasBom = false;
    TFileStamp stamp;
    std::u16string text;
    std::optional<TMadeApart> made;
    const bool apart = weight > FApartAbove;
    // Bytes the group cannot even hold would have the reading killed.
    if (apart && weight > FControlGroup.Room) throw EOutOfMemory(GroupOutOfMemory(FControlGroup));
    if (apart && weight > FControlGroup.Room / CTextPerSourceByte) {
        Bytes bytes = ReadFileForUpdate(path, stamp);
        made = FormatApart(&bytes, text, mode == omInPlace && (stamp.Mode & 0222) == 0, settings, FControlGroup);
        encoding = made->Encoding;
        hasBom = made->HasBom;
    } else {
        text = ReadSourceFile(path, encoding, hasBom, &stamp);
    }
    bool unproven = false;
    if (redo && redo->Again) {
        redo->AnotherRun = redo->AnotherRun || stamp.WaitedForAnotherRun;
        unproven = !redo->AnotherRun;
    }
    if (unproven && (made || text != redo->Output)) std::rethrow_exception(redo->First);
    // Where a write moves that copy aside, its line names where it went.
    const std::size_t staleAt = r.Text.size();
    auto staleLine = [&](const std::u16string& copy) {
        return u"  WARN  " + p + u": " + E(copy) + u" holds " + E(stamp.StaleCopyNote);
    };
    if (!stamp.StaleCopy.empty()) r.Line(staleLine(stamp.StaleCopy));
    const std::size_t staleSize = r.Text.size() - staleAt;
    // No write bit for anyone says "leave me as I am", also to root.
    if (mode == omInPlace && (stamp.Mode & 0222) == 0) {
        r.Line(u"  skip  " + p + u" (read-only file - no write permission for anyone)");
        ++r.Counts.Skipped;
        return;
    }
    TFormatResult f = made    ? std::move(made->Format)
                      : apart ? FormatApart(nullptr, text, false, settings, FControlGroup).Format
                              : TFormatterEngine::Format(text, settings);
    // Neither the source text nor the offset map is needed from here on;
    // with the output and its bytes they would take half the memory again.
    std::u16string().swap(text);
    std::vector<TOffsetAnchor>().swap(f.Anchors);
    // Text that formats anew is not what a run of this program leaves.
    if (unproven && (!f.Success || f.Changed)) std::rethrow_exception(redo->First);
    if (!f.Success) {
        r.Line(u"  ERROR " + p + u": engine failed - file left untouched");
        r.NoteExitCode(2);
        return;
    }

    TFileDecision d = DecideOutcome(f.Success, f.Balanced, f.Changed, mode, FBestEffort);
    r.NoteExitCode(d.ExitCode);

    std::u16string note;
    if (d.Unbalanced) {
        ++r.Counts.Unbalanced;
        if (FBestEffort && d.Write) note = u"  (unbalanced source - written best-effort, --best-effort)";
        else if (d.Keep) note = u"  (unbalanced source - NOT written; --best-effort overrides)";
        else note = u"  (unbalanced source)";
    }

    if (d.Keep) {
        r.Line(u"  KEEP  " + p + note);
        ++r.Counts.Kept;
        return;
    }
    switch (mode) {
    case omCheck:
        if (f.Changed) {
            r.Line(u"  DIFF  " + p + note);
            ++r.Counts.WouldChange;
        } else {
            r.Line(u"  ok    " + p + note);
            ++r.Counts.Unchanged;
        }
        break;
    case omOut: {
        // A file that shares no output name with an earlier one claims its
        // name when it is printed; the others claim theirs here, in order.
        std::u16string first;
        if (!mirror) {
            r.ClaimedName = ExtractFileName(path);
            r.ClaimedSource = path;
        } else if (!mirror->Claim(ExtractFileName(path), path, first) && first != path) {
            r.Line(u"  WARN  " + p + u": --out collision - overwrites the output of " + E(first));
        }
        std::u16string warning;
        r.WriteThenLine((f.Changed ? u"  fmt   " : u"  ok    ") + p + u" -> " + E(target) + note, [&] {
            WriteSourceFile(target, f.Output, encoding, hasBom,
                            {.NewFile = true, .DirectoryToSync = &r.DirectoryToSync, .Warning = &warning});
        });
        ++(f.Changed ? r.Counts.Formatted : r.Counts.Unchanged);
        r.WrittenBut(p, warning);
        break;
    }
    case omInPlace:
        if (d.Write) {
            std::u16string warning;
            TMovedCopy moved;
            // Told after the write: short of memory, the file's own line
            // comes first, and later runs name the copy all the same.
            auto tellMoved = [&] {
                if (moved.To.empty()) return;
                try {
                    if (moved.From == stamp.StaleCopy)
                        r.Text.replace(staleAt, staleSize, ToUtf8(staleLine(moved.To)) + "\r\n");
                    else
                        r.Line(u"  WARN  " + E(moved.To) + u": " + E(moved.Note) + u" (moved here from " + E(moved.From) +
                               u")");
                } catch (const std::bad_alloc&) {
                }
            };
            r.WriteThenLine(u"  fmt   " + p + note, [&] {
                try {
                    WriteSourceFile(path, f.Output, encoding, hasBom,
                                    {.Unchanged = &stamp, .DirectoryToSync = &r.DirectoryToSync, .Warning = &warning,
                                     .MovedCopy = &moved});
                } catch (const EFileChangedMeanwhile&) {
                    tellMoved();
                    if (redo && !redo->Again) redo->Output = std::move(f.Output);
                    throw;
                } catch (...) {
                    tellMoved();
                    throw;
                }
                tellMoved();
            });
            ++r.Counts.Formatted;
            r.WrittenBut(p, warning);
        } else {
            r.Line(u"  ok    " + p + note);
            ++r.Counts.Unchanged;
        }
        break;
    }
}

std::vector<TJob> TRun::PlanJobs()
{
    // A path the user names is a source even when a mask skips it; a mask
    // that spells the extension takes whatever it names.
    std::unordered_set<std::u16string> named, meant;
    for (const auto& f : FFiles) {
        if (!f.FromMask) named.insert(PathKey(f.Path));
        if (!f.AnyExtension) meant.insert(PathKey(f.Path));
    }
    const std::optional<TFileId> profile = FHasConfig ? FileIdOf(FConfigPath) : std::nullopt;

    // Files that share a file on disk or an output name are ordered among
    // themselves; nothing else depends on the order of processing.
    const TOutputMode mode = FCheck ? omCheck : (FHasOut ? omOut : omInPlace);
    std::set<TFileId> ids;
    std::unordered_set<std::u16string> names;
    auto share = [&](const std::u16string& path, const std::optional<TFileId>& id) {
        bool shared = false;
        auto addId = [&](const std::optional<TFileId>& id) {
            if (id) shared = !ids.insert(*id).second || shared;
        };
        addId(id);
        if (mode == omOut) {
            const std::u16string name = ExtractFileName(path);
            shared = !names.insert(NameKey(name)).second || shared;
            addId(FileIdOf(JoinPath(FOutDir, name)));
        }
        return shared;
    };

    std::vector<TJob> jobs;
    std::unordered_set<std::u16string> seen, reviewed;
    if (mode == omOut) {
        reviewed.insert(FOutDir);
        FSourceDirectories.push_back(FOutDir);
    }
    std::unordered_map<std::u16string, size_t> directories;
    for (const auto& f : FFiles) {
        const std::u16string key = PathKey(f.Path);
        if (!seen.insert(key).second) continue;
        TJob job{f.Path};
        const auto st = StatOf(f.Path);
        const std::optional<TFileId> id = st ? std::optional<TFileId>(TFileId{st->st_dev, st->st_ino}) : std::nullopt;
        if (f.FromMask && !named.contains(key)) {
            if (ExtractFileName(f.Path) == u".editorconfig")
                job.Skip = TSkip::EditorConfig;
            else if (profile && id == profile)
                job.Skip = TSkip::Profile;
            else if (!meant.contains(key) && !IsDelphiSourceName(f.Path))
                job.Skip = TSkip::NotDelphiSource;
        }
        if (job.Skip == TSkip::None) {
            job.Id = id;
            if (id) FSources.try_emplace(*id, job.Path);
            for (std::u16string dir : {ExtractFileDir(job.Path), WriteDirectoryOf(job.Path)})
                if (reviewed.insert(dir).second) FSourceDirectories.push_back(std::move(dir));
            // A file refused under one name waits for its turn under another.
            job.Ordered = share(job.Path, id);
            if (mode != omCheck) {
                const std::u16string dir = mode == omOut ? FOutDir : ExtractFileDir(job.Path);
                const auto [at, added] = directories.try_emplace(dir, FDirectories.size());
                if (added) FDirectories.emplace_back();
                job.Directory = at->second;
                ++FDirectories[job.Directory].Left;
            }
            job.Weight = st ? uint64_t(std::max<off_t>(st->st_size, 0)) : 0;
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// Out of memory anywhere in a file's work gives a result that says so and
// nothing else, so that the file can be tried again alone.
TFileResult TRun::RunJob(const TJob& job, TMirrorNames* mirror)
{
    TFileResult r;
    try {
        r = RunJobOnce(job, mirror);
    } catch (const std::bad_alloc&) {
        r = TFileResult{};
        r.OutOfMemory = true;
        return r;
    }
    Finished(job, r);
    return r;
}

TFileResult TRun::RunJobOnce(const TJob& job, TMirrorNames* mirror)
{
    TFileResult r;
    // Memory a thread freed stays in that thread's arena: give a large
    // file's back to the system, or each thread would keep its own peak.
    struct TTrim {
        bool Large;
        ~TTrim()
        {
            if (Large) ::malloc_trim(0);
        }
    } trim{job.Weight >= CTrimAfterBytes};
    switch (job.Skip) {
    case TSkip::EditorConfig:
        r.Line(u"  skip  " + E(job.Path) + u" (.editorconfig - formatter configuration, not a source)");
        ++r.Counts.Skipped;
        return r;
    case TSkip::Profile:
        r.Line(u"  skip  " + E(job.Path) + u" (--config profile - formatter configuration, not a source)");
        ++r.Counts.Skipped;
        return r;
    case TSkip::NotDelphiSource: {
        const std::u16string ext = AsciiLowerCase(ExtractFileExt(ExtractFileName(job.Path)));
        r.NotSourceExtension = ext.empty() ? u"(no extension)" : ext;
        ++r.Counts.Skipped;
        return r;
    }
    case TSkip::None: break;
    }
    auto leftUntouched = [&](const std::u16string& why) {
        r.Line(u"  ERROR " + E(job.Path) + u": " + E(why) + u" - file left untouched");
        ++r.Counts.Skipped;
        r.NoteExitCode(2);
    };
    // Only a file that shares its file with an earlier one can have been left.
    if (job.Ordered && job.Id) {
        std::optional<std::u16string> why;
        {
            std::lock_guard guard(FLeftUntouchedLock);
            if (const auto left = FLeftUntouched.find(*job.Id); left != FLeftUntouched.end()) why = left->second;
        }
        if (why) {
            leftUntouched(*why);
            return r;
        }
    }
    try {
        ProcessFileOrRedo(job.Path, r, mirror, job.Weight);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const EFileLeftUntouched& e) {
        leftUntouched(e.Message());
        if (job.Id) {
            std::lock_guard guard(FLeftUntouchedLock);
            FLeftUntouched.try_emplace(*job.Id, e.Message());
        }
    } catch (const std::exception& e) {
        r.Line(u"  ERROR " + E(job.Path) + u": " + ClassNameOf(e) + u": " + E(MessageOf(e)) + u" - skipped");
        ++r.Counts.Skipped;
        r.NoteExitCode(2);
    }
    return r;
}

// A file is done: once the last file of its directory is, the directory's
// new names are synced, on the thread that finished it.
void TRun::Finished(const TJob& job, TFileResult& r)
{
    if (job.Directory == SIZE_MAX) return;
    std::set<std::u16string> dirs;
    bool noted = r.DirectoryToSync.empty();
    {
        std::lock_guard guard(FDirectoriesLock);
        TDirectory& d = FDirectories[job.Directory];
        try {
            if (!noted) d.ToSync.insert(r.DirectoryToSync);
            noted = true;
        } catch (const std::bad_alloc&) {
        }
        if (--d.Left == 0) dirs.swap(d.ToSync);
    }
    // No memory to note it for later: synced now.
    if (!noted) dirs.insert(std::move(r.DirectoryToSync));
    SyncDirectories(dirs);
}

void TRun::SyncDirectories(const std::set<std::u16string>& dirs)
{
    for (const std::u16string& dir : dirs) {
        try {
            SyncDirectory(dir);
        } catch (const std::exception& e) {
            try {
                std::lock_guard guard(FDirectoriesLock);
                FSyncErrors.emplace(dir, ClassNameOf(e) + u": " + E(MessageOf(e)));
            } catch (const std::bad_alloc&) {
                FSyncFailed = true;
            }
        }
    }
}

// Directories of a run that stopped before their last file.
void TRun::SyncLeftDirectories()
{
    for (size_t i = 0; i < FDirectories.size(); ++i) {
        std::set<std::u16string> dirs;
        {
            std::lock_guard guard(FDirectoriesLock);
            dirs.swap(FDirectories[i].ToSync);
        }
        SyncDirectories(dirs);
    }
}

void TRun::Emit(const TJob& job, TFileResult& r)
{
    if (r.OutOfMemory) {
        r = TFileResult{};
        r.Line(u"  ERROR " + E(job.Path) + u": EOutOfMemory: Out of memory - skipped");
        ++r.Counts.Skipped;
        r.NoteExitCode(2);
        Finished(job, r);
    }
    if (!r.NotSourceExtension.empty()) {
        auto it = std::find_if(FNotSources.begin(), FNotSources.end(),
                               [&](const auto& e) { return e.first == r.NotSourceExtension; });
        if (it == FNotSources.end()) FNotSources.emplace_back(r.NotSourceExtension, 1);
        else ++it->second;
    }
    Print(r.Text);
    FCounts.Add(r.Counts);
    NoteExitCode(r.ExitCode);
    ++FDone;
    // The first file of its output name: the claim cannot fail.
    std::u16string first;
    if (r.ClaimedName) FMirror->Claim(*r.ClaimedName, r.ClaimedSource, first);
}

void TRun::RunJobsInOrder(const std::vector<TJob>& jobs, size_t from, TMirrorNames* mirror)
{
    for (size_t i = from; i < jobs.size() && !Stopping(); ++i) {
        TFileResult r = RunJob(jobs[i], mirror);
        Emit(jobs[i], r);
    }
}

void TRun::RunJobs(const std::vector<TJob>& jobs)
{
    TMirrorNames* mirror = FMirror ? &*FMirror : nullptr;
    const TMemoryPlan plan = PlanMemory(std::min<size_t>(WorkerThreads(), jobs.size()));
    // Such a file is heavier than the bytes in flight too, so it runs alone.
    if (plan.ControlGroup.Room != UINT64_MAX) {
        FApartAbove = plan.ControlGroup.Room / CMemoryPerSourceByte;
        FControlGroup = plan.ControlGroup;
    }
    const size_t threads = plan.Threads;
    if (threads <= 1) return RunJobsInOrder(jobs, 0, mirror);
    if (plan.SharedHeap) ::mallopt(M_ARENA_MAX, 1);
    const uint64_t budget = plan.BytesInFlight;

    // Results wait in a ring until every earlier one is printed. A worker
    // takes the next file only while the ring has room and the bytes in
    // flight leave room for it, so memory stays bounded however long the
    // list and however many threads: results hold only the lines to print.
    // The ring is wide so that one slow (or descheduled) file does not
    // stall the other threads. Files are started in list order, so a run
    // that stops has started a prefix of the list and reports all of it.
    const size_t window = threads * 64;
    std::vector<std::optional<TFileResult>> ring(window);
    std::mutex lock;
    std::condition_variable roomFreed, resultReady;
    size_t next = 0, printed = 0, running = 0;
    uint64_t inFlight = 0;
    // While a file runs alone no worker starts one; `quit` ends them.
    bool paused = false, quit = false;
    // A signal sets only a flag, so waits look at it now and then.
    constexpr auto CPoll = std::chrono::milliseconds(50);

    // A file that needs more than the bytes in flight is left to this
    // thread, which runs it alone.
    auto alone = [&](size_t i) { return jobs[i].Weight > budget; };
    auto work = [&] {
        for (;;) {
            size_t i;
            {
                std::unique_lock guard(lock);
                while (!(quit || Stopping() || next >= jobs.size() ||
                         (!paused && next < printed + window && !alone(next) && inFlight + jobs[next].Weight <= budget)))
                    roomFreed.wait_for(guard, CPoll);
                if (quit || Stopping() || next >= jobs.size()) break;
                i = next++;
                inFlight += jobs[i].Weight;
                if (!jobs[i].Ordered) ++running;
            }
            // An ordered file runs on the run's own thread when its turn
            // comes; its bytes count from now until then.
            TFileResult r = jobs[i].Ordered ? TFileResult{} : RunJob(jobs[i], nullptr);
            {
                std::lock_guard guard(lock);
                ring[i % window] = std::move(r);
                if (!jobs[i].Ordered) {
                    inFlight -= jobs[i].Weight;
                    --running;
                }
            }
            resultReady.notify_all();
            roomFreed.notify_all();
        }
        resultReady.notify_all();
    };
    // The system may refuse threads (a process limit, no memory for a
    // stack): go on with those that started, or on this one alone.
    std::vector<std::unique_ptr<TStackedThread>> pool;
    auto startWorkers = [&] {
        for (size_t t = 0; t < threads; ++t) {
            try {
                pool.push_back(std::make_unique<TStackedThread>(work));
            } catch (const std::exception&) {
                break;
            }
        }
    };
    auto endWorkers = [&] {
        {
            std::lock_guard guard(lock);
            quit = true;
        }
        roomFreed.notify_all();
        pool.clear();
        quit = false;
    };
    // On the way out, also on an error, no worker is left waiting for room
    // that never comes.
    struct TEnd {
        decltype(endWorkers)& End;
        ~TEnd() { End(); }
    } end{endWorkers};
    startWorkers();
    if (pool.empty()) return RunJobsInOrder(jobs, 0, mirror);

    // Runs a file on this thread with no worker left, so that it has the
    // memory a run on one thread has: not even the stacks of idle workers
    // take from it. The workers start again for the files after it.
    auto runAlone = [&](const TJob& job, TMirrorNames* m) {
        {
            std::unique_lock guard(lock);
            paused = true;
            while (running > 0) resultReady.wait_for(guard, CPoll);
        }
        const bool hadWorkers = !pool.empty();
        endWorkers();
        if (hadWorkers || job.Weight >= CTrimAfterBytes) ::malloc_trim(0);
        TFileResult r = RunJob(job, m);
        paused = false;
        if (hadWorkers && next < jobs.size() && !Stopping()) startWorkers();
        return r;
    };

    for (size_t i = 0; i < jobs.size(); ++i) {
        TFileResult r;
        bool here = false;
        {
            std::unique_lock guard(lock);
            while (!ring[i % window] && !(Stopping() && i >= next)) {
                // No worker takes it: a file to run alone, or any once the
                // system refused to start the workers again.
                if (i == next && (alone(i) || pool.empty())) {
                    here = true;
                    next = i + 1;
                    paused = true;
                    break;
                }
                resultReady.wait_for(guard, CPoll);
            }
            // Stopped: this file and every later one were never started.
            if (!here && !ring[i % window]) break;
            if (!here) {
                r = std::move(*ring[i % window]);
                ring[i % window].reset();
            }
            printed = i + 1;
        }
        roomFreed.notify_all();
        if (here) {
            r = runAlone(jobs[i], jobs[i].Ordered ? mirror : nullptr);
        } else if (jobs[i].Ordered) {
            // Not started yet, so a stop leaves it.
            const bool run = !Stopping();
            if (run) r = RunJob(jobs[i], mirror);
            if (run && r.OutOfMemory) r = runAlone(jobs[i], mirror);
            {
                std::lock_guard guard(lock);
                inFlight -= jobs[i].Weight;
            }
            roomFreed.notify_all();
            if (!run) continue;
        } else if (r.OutOfMemory) {
            r = runAlone(jobs[i], nullptr);
        }
        Emit(jobs[i], r);
    }
}

void TRun::PrintSummary(size_t total, size_t sources)
{
    if (!FNotSources.empty()) {
        // Most frequent first; equal counts in the order met.
        std::stable_sort(FNotSources.begin(), FNotSources.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        int count = 0;
        std::u16string kinds;
        for (const auto& [ext, n] : FNotSources) {
            count += n;
            kinds += (kinds.empty() ? u"" : u", ") + E(ext) + u" " + IntToStr(n);
        }
        Line(u"  skip  " + IntToStr(count) + u" file(s) that are not Delphi sources (" + kinds +
             u") - a mask that leaves the extension open takes only .pas, .dpr, .dpk and .inc");
    }
    for (const auto& [dir, error] : FSyncErrors) {
        Line(u"  ERROR " + E(dir) + u": " + error);
        NoteExitCode(2);
    }
    if (FSyncFailed) {
        Line(u"ERROR: a directory written into could not be synced");
        NoteExitCode(2);
    }
    // A check that checked nothing would pass a script with a mistyped mask,
    // or one whose sources moved away and left only forms and projects.
    if (FCheck && sources == 0 && !StopReason()) {
        Line(total == 0 ? u"ERROR: --check found no file to check" : u"ERROR: --check found no Delphi source to check");
        NoteExitCode(2);
    }
    Line(u"");
    if (const int reason = StopReason()) {
        Line(u"--- stopped (" + StopReasonName(reason) + u"): " + IntToStr(int64_t(total - FDone)) + u" of " +
             IntToStr(int64_t(total)) + u" file(s) not processed ---");
        total = FDone;
    }
    if (FCounts.Unbalanced > 0) {
        if (FCounts.Kept > 0)
            Line(u"--- " + IntToStr(FCounts.Unbalanced) + u" unbalanced source(s), " + IntToStr(FCounts.Kept) +
                 u" left untouched (use --best-effort to write them anyway) ---");
        else
            Line(u"--- " + IntToStr(FCounts.Unbalanced) + u" unbalanced source(s) ---");
    }
    const std::u16string files = IntToStr(int64_t(total));
    if (FCheck)
        Line(u"--- " + files + u" file(s): " + IntToStr(FCounts.WouldChange) + u" would change, " + IntToStr(FCounts.Unchanged) +
             u" ok, " + IntToStr(FCounts.Skipped) + u" skipped ---");
    else
        Line(u"--- " + files + u" file(s): " + IntToStr(FCounts.Formatted) + u" formatted, " + IntToStr(FCounts.Unchanged) +
             u" unchanged, " + IntToStr(FCounts.Skipped) + u" skipped ---");
}

int TRun::Execute(const std::vector<std::u16string>& args)
{
    try {
        if (ParseArguments(args) == TParse::End) return FExitCode;
        if (FHasConfig) {
            // A relative name in a working directory since removed names
            // no file: say why, as for a source.
            if (const std::u16string why = NoFullPathCause(FConfigPath); !why.empty()) {
                Line(u"ERROR: --config cannot make a full path (" + why + u"): " + ShownName(FConfigPath));
                return 2;
            }
            if (!FileExists(FConfigPath)) {
                const std::u16string cause = NotThereCause(FConfigPath, false);
                Line(cause == u"file not found" ? u"ERROR: --config file not found: " + ShownName(FConfigPath)
                                                : u"ERROR: --config " + ShownName(FConfigPath) + u": " + cause);
                return 2;
            }
        }
        if (!Prepare()) return FExitCode;
        for (const auto& a : FArgs)
            if (!Stopping()) ExpandArgument(a);
        const std::vector<TJob> jobs = Stopping() ? std::vector<TJob>{} : PlanJobs();
        // Copies of old text that no file of the run will name, and
        // temporary files killed runs left, are told once.
        if (!jobs.empty())
            for (const TStateNote& n : ReviewLeftovers(FSourceDirectories))
                Line(u"  WARN  " + E(n.Path) + u": " + E(n.Note));
        RunJobs(jobs);
        if (Stopping()) NoteExitCode(2);
        // Before the summary: once it is printed, every write has outlived a power cut.
        SyncLeftDirectories();
        PrintSummary(jobs.size(), size_t(std::count_if(jobs.begin(), jobs.end(),
                                                       [](const TJob& j) { return j.Skip == TSkip::None; })));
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

void RequestStop(int reason)
{
    int none = 0;
    GStopReason.compare_exchange_strong(none, reason, std::memory_order_relaxed);
}

int StopReason() { return GStopReason.load(std::memory_order_relaxed); }

int RunFormatter(const std::vector<std::u16string>& args, const TOutputSink& out)
{
    PrimeUnwinder();
    TEditorConfigProvider::ClearGlobalSettings();
    TRun run(out);
    return run.Execute(args);
}

} // namespace kavo::formatter
