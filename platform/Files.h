#pragma once
// Files and paths (Linux). Paths are UTF-16 at this interface; "/" is the
// only delimiter. File errors raise the exceptions of Errors.h.

#include "platform/Encoding.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::platform {

// OS path bytes <-> UTF-16. Valid UTF-8 is decoded; every byte of an
// ill-formed sequence becomes U+DC80..U+DCFF and is turned back into the
// same byte, so any name the OS hands out can be opened again. Use these
// for command-line arguments that are paths as well.
std::u16string FromNativePath(std::string_view path);
std::string ToNativePath(std::u16string_view path);

// A regular file after following symlinks (not a directory, FIFO, device).
bool FileExists(std::u16string_view path);
// A directory after following symlinks.
bool DirectoryExists(std::u16string_view path);

// Reads the whole file. Raises EFOpenError when it cannot be opened or is not
// a regular file, EReadError when reading fails. A file another program (or
// run) writes under a write lease is read once that write is done.
Bytes ReadAllBytes(std::u16string_view path);

// Which file a read found at a path, so that a later write replaces only
// that file: the path after the symlinks that stood at it, device, inode,
// size, modification and change time (the change time catches chmod, chown,
// attribute and link-count changes).
struct TFileStamp {
    std::string Resolved;
    std::uint64_t Dev = 0, Ino = 0;
    std::int64_t Size = 0, MTimeSec = 0, MTimeNsec = 0, CTimeSec = 0, CTimeNsec = 0;
    std::uint32_t Mode = 0;  // st_mode as read
    // A copy of old text beside the file that was made for another file
    // (one since gone or replaced at this path), or put there by a user who
    // may not write the file: the copy and what to say.
    std::u16string StaleCopy, StaleCopyNote;
    // The read waited for another run of this program to finish writing
    // the file (its copy of the old text was live): what was read is that
    // run's result.
    bool WaitedForAnotherRun = false;
};

// ReadAllBytes for a file that may be written back, filling the stamp.
// Raises EFileLeftUntouched when an interrupted overwrite left this file's
// old text in a copy (see WriteAllBytesAtomic), also one beside another of
// its names in its directory (whose records are read once per process) or
// beside a name it had in another directory, and for such a copy itself:
// both wait for their user. A copy that another run is making right now is
// waited for a few seconds, then the file is read as that run left it; one
// that is still being made then raises EFileLeftUntouched saying so. A copy
// made for another file blocks nothing, nor does one of a user who may not
// write the file.
Bytes ReadFileForUpdate(std::u16string_view path, TFileStamp& stamp);

struct TMovedCopy {
    std::u16string From, To, Note;
};

struct TWriteOptions {
    // Replace only the file this stamp describes; a file changed, moved or
    // replaced (a symlink too) since raises EFileLeftUntouched.
    const TFileStamp* Unchanged = nullptr;
    // The path gets a new file of its own, renamed into place, and nothing
    // is written through it: a symlink there, or a file that has other names
    // (a backup's hard link), keeps what it held. For output, which must
    // land at its name and nowhere else.
    bool NewFile = false;
    // When set, the directory of a renamed file is not synced but named
    // here, so that the caller syncs it once (SyncDirectory) when the last
    // file of a run lands in it. Until then a power cut may leave the old
    // text in place (never a mixture).
    std::u16string* DirectoryToSync = nullptr;
    // When set, a step after the new text is safely in place that failed
    // (the copy of the old text could not be removed, the directory not
    // synced) is told here instead of raising EWriteError.
    std::u16string* Warning = nullptr;
    // When set, a copy of another file's old text that stood where this
    // file's copy goes, and so moved aside under a name of its own, is told
    // here: where it was, where it is now, and what it holds.
    TMovedCopy* MovedCopy = nullptr;
};

// Replaces the file safely: the bytes first go to a temporary file in the
// same directory and are synced to disk, so the new text is complete before
// the old one is touched; the temporary file, with the target's permission
// bits, owner, group and extended attributes, is renamed over the target and
// the directory synced. A symlink is resolved first so the link stays a link.
// A target with several hard links, one whose owner, group or extended
// attributes a new file of ours could not get (for a process that may not
// administer the system, also one that may hold attributes it cannot see:
// any file but one its file system shows to have none), and one in a directory
// that takes no new file are instead overwritten in place, so that the file
// stays one file with its links and attributes. Before that overwrite a complete
// copy of the old bytes is synced to disk: beside the file as
// ".<name>.~kavo-old" (with the file's owner and group where we may give
// them, and the read access the file gives its owner, group and others), or
// in the per-user state directory ($XDG_STATE_HOME or ~/.local/state, the
// user's own, in no directory of another user, no symlink, and never a
// tmpfs) under kavo-formatter/<device>-<inode>.~kavo-old (in hex)
// where the directory refuses it. A file with several links keeps its copy
// only there, where a run through any of its names finds it; without such a
// state directory it is not overwritten. Beside the copy a ".~kavo-from"
// record, synced and in place before the copy appears, names the file it was
// taken from, and is kept locked for as long as the copy is needed (so that
// other runs tell it from one a killed run left); a copy beside the file has
// a second record in the state directory, named by the file's identity, so
// that it is found after the file moved elsewhere; a copy that a record shows
// to be another file's is moved aside under a name of its own. The file is checked for changes again once the
// copy is synced, right before the first byte is written, and a lease held
// from there on where one may be had makes other programs wait to open it;
// before the file is cut to its new length its length and tail are checked;
// the overwrite is synced, read back and compared before the copy goes. A
// process killed meanwhile leaves the copy, and ReadFileForUpdate then
// refuses the file. An overwrite whose own system call fails puts the old
// text back; should even that fail, the error names the copy. A file that
// another program wrote to while the overwrite went in (a read-back that
// differs) is left as it is, with the copy, and one that a rename replaced
// meanwhile, at its path, is reported (EFileLeftUntouched). Left before its
// first byte is written, the file raises EFileBeingFormatted where another
// run's copy of it is live, EFileChangedMeanwhile where it is no longer the
// file the stamp describes.
// Raises EFCreateError when the target is not a regular file or may not be
// written, when no temporary file or copy can be created (naming each place
// tried) or the rename fails; EWriteError when writing fails. Apart from that
// last case the old file is then left whole and the temporary file removed.
void WriteAllBytesAtomic(std::u16string_view path, ByteView bytes, const TWriteOptions& options = {});

// Syncs a directory named by TWriteOptions::DirectoryToSync. Raises
// EWriteError when it cannot be synced.
void SyncDirectory(std::u16string_view dir);

// What our runs left that needs the user, in the state directory and in
// the directories given (those of a run's sources, of the files symlinked
// sources lead to, and of its output), so that nothing is forgotten: copies
// of old text whose file is gone or was replaced (they block nothing),
// copies that have no readable record (they may be any file's), and
// temporary files a killed run left. A temporary file is taken for a killed
// run's only once it is older than a run takes (a younger one may be a
// running run's): in the state directory it is then removed, and named only
// when it cannot be; beside the sources it is named. A copy at the name of a
// file that is there is that file's to tell about (ReadFileForUpdate). A
// directory reached by several paths is looked through once.
struct TStateNote {
    std::u16string Path;
    std::u16string Note;
};
std::vector<TStateNote> ReviewLeftovers(const std::vector<std::u16string>& directories);

// The directory where a write of the file in place leaves its temporary
// file and the copy of its old text: that of the file a symlink at the path
// leads to (ExtractFileDir of the path itself when there is none).
std::u16string WriteDirectoryOf(std::u16string_view path);

#ifdef KAVO_TEST_HOOKS
// Test builds of the program act here, between reading a file and replacing
// it, to change the file on cue.
using TBeforeReplaceHook = void (*)(const std::string& nativePath);
void SetBeforeReplaceHook(TBeforeReplaceHook hook);
#endif

// Path parts, with the Delphi run-time library's results:
// ExtractFilePath("a/b/c.pas") = "a/b/", ExtractFileDir = "a/b",
// ExtractFileDir("/c.pas") = "/", ExtractFileName = "c.pas",
// ExtractFileExt = ".pas" (from the last dot of the name, "" without one).
std::u16string ExtractFilePath(std::u16string_view path);
std::u16string ExtractFileDir(std::u16string_view path);
std::u16string ExtractFileName(std::u16string_view path);
std::u16string ExtractFileExt(std::u16string_view path);
std::u16string IncludeTrailingPathDelimiter(std::u16string_view path);
std::u16string ExcludeTrailingPathDelimiter(std::u16string_view path);
// dir + "/" + name (no second delimiter when dir ends with one); an empty
// dir gives name, an absolute name is returned unchanged.
std::u16string JoinPath(std::u16string_view dir, std::u16string_view name);

// Full path: absolute(path).lexically_normal(); symlinks are not resolved.
// An empty path stays empty. Raises EInOutError when the current directory
// is unavailable.
std::u16string ExpandFileName(std::u16string_view path);

// Creates the directory with all missing parents; an existing directory is
// fine. Raises EInOutError otherwise.
void ForceDirectories(std::u16string_view path);

// The identity of a file for duplicate detection and output collisions: the
// exact normalised full path (no case folding on Linux).
std::u16string PathKey(std::u16string_view path);
// The same identity for a bare file name (output names in one directory).
std::u16string NameKey(std::u16string_view name);

// Wildcard match of a whole name: "*" any run of code units, "?" exactly one,
// everything else literal and case-sensitive; a leading dot needs no special
// pattern.
bool MatchesMask(std::u16string_view name, std::u16string_view mask);

// The name ends in an extension of a Delphi source: .pas, .dpr, .dpk or
// .inc, ASCII case ignored. The one list of what the formatter takes
// without being told the extension.
bool IsDelphiSourceName(std::u16string_view name);

// The mask (a file name part) has no extension, or a wildcard in it ("*",
// "Unit1.*", "*.p*"), so it may match files that are no Delphi source.
bool MaskLeavesExtensionOpen(std::u16string_view mask);

// A path met while listing that the system would not let us look into or at.
struct TListProblem {
    std::u16string Path;
    std::u16string Reason;  // the system's words
};

// The regular files (after following symlinks) in dir whose names match the
// mask, as dir joined with the relative path. Per directory the matching
// files come sorted by name, then (when recursive) each subdirectory in name
// order, depth first. Symlinked directories and directories whose name
// starts with "." are not entered. A directory that cannot be read (also
// one whose path is too long for the system) and an entry that cannot be
// examined (a dangling link whose name matches) go to problems instead, in
// the order met.
std::vector<std::u16string> ListFiles(std::u16string_view dir, std::u16string_view mask, bool recursive,
                                      std::vector<TListProblem>* problems = nullptr);

} // namespace kavo::platform
