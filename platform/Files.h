#pragma once
// Files and paths (Linux). Paths are UTF-16 at this interface; "/" is the
// only delimiter. File errors raise the exceptions of Errors.h.

#include "platform/Encoding.h"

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
// a regular file, EReadError when reading fails.
Bytes ReadAllBytes(std::u16string_view path);

// Replaces the file safely: the bytes first go to a temporary file in the
// same directory and are synced to disk, so the new text is complete before
// the old one is touched. Usually the temporary file is then renamed over
// the target, with the target's permission bits, owner and group. A target
// with several hard links, one whose owner or group a new file of ours could
// not get, and one in a directory that takes no new file (the temporary file
// then goes to $TMPDIR or /tmp) are instead overwritten in place, so that
// the file stays one file with its links, owner and group. Should that
// overwrite fail half-way, the old text is put back; should even that fail,
// the temporary file is kept and the error names it. A symlink is resolved
// first so the link stays a link.
// Raises EFCreateError when the target is not a regular file or may not be
// written, when no temporary file can be created (naming the directory when
// it refuses new files) or the rename fails; EWriteError when writing fails.
// Apart from that last case the old file is then left whole and the
// temporary file removed.
void WriteAllBytesAtomic(std::u16string_view path, ByteView bytes);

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

// The regular files (after following symlinks) in dir whose names match the
// mask, as dir joined with the relative path. Per directory the matching
// files come sorted by name, then (when recursive) each subdirectory in name
// order, depth first. Symlinked directories, directories whose name starts
// with "." and directories that cannot be read are not entered.
std::vector<std::u16string> ListFiles(std::u16string_view dir, std::u16string_view mask, bool recursive);

} // namespace kavo::platform
