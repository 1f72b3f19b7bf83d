#include "platform/Files.h"

#include "platform/Descriptors.h"
#include "platform/Errors.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <map>
#include <mutex>
#include <set>
#include <ctime>
#include <system_error>
#include <thread>
#include <chrono>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <linux/capability.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <fcntl.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kavo::platform {

namespace fs = std::filesystem;

namespace {

constexpr char16_t kDelim = u'/';

std::u16string ErrnoText(int err) { return FromUtf8(std::system_category().message(err)); }

// The OS form of a path, or nullopt when it cannot name a file (a NUL
// would silently cut it short).
std::optional<std::string> OsPath(std::u16string_view path)
{
    if (path.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    return ToNativePath(path);
}

std::u16string Quoted(std::u16string_view path) { return u"\"" + std::u16string(path) + u"\""; }

// "Cannot open file "x". Reason", in the Delphi run-time library's manner.
template <class E>
E FileError(const char16_t* action, std::u16string_view path, std::u16string_view reason)
{
    return E(std::u16string(action) + Quoted(path) + u". " + std::u16string(reason));
}

template <class E>
E FileError(const char16_t* action, std::u16string_view path, int err)
{
    return FileError<E>(action, path, ErrnoText(err));
}

constexpr const char16_t* kOpen = u"Cannot open file ";
constexpr const char16_t* kCreate = u"Cannot create file ";
constexpr const char16_t* kRead = u"Cannot read file ";
constexpr const char16_t* kWrite = u"Cannot write file ";

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept
    {
        if (this != &o) {
            Close();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    // Returns 0 or the errno of close().
    int Close()
    {
        if (fd_ < 0) return 0;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::size_t LastDelimiter(std::u16string_view path)
{
    return path.rfind(kDelim);
}

// Resolves a chain of symlinks at the path itself (not in its directories)
// so that the write replaces the file the link points to. Returns 0 or the
// errno that stopped it; `found` tells whether the last name exists, and
// `last` then holds its lstat.
int ResolveLinks(const std::string& start, std::string& p, struct stat* last = nullptr, bool* found = nullptr)
{
    p = start;
    for (int hops = 0;; ++hops) {
        struct stat st;
        const bool there = ::lstat(p.c_str(), &st) == 0;
        if (found) *found = there;
        if (there && last) *last = st;
        if (!there || !S_ISLNK(st.st_mode)) return 0;
        if (hops >= 40) return ELOOP;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n < 0 || std::size_t(n) >= link.size()) return n < 0 ? errno : ENAMETOOLONG;
        link.resize(std::size_t(n));
        if (!link.empty() && link[0] == '/') {
            p = link;
        } else {
            const std::size_t slash = p.rfind('/');
            p = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + link;
        }
    }
}

// Seeded apart from any other process making names at the same moment.
std::mt19937_64 SeededRng() { return std::mt19937_64(std::random_device{}() ^ std::uint64_t(::getpid())); }

// n digits and lower-case letters, for a name no other file has yet.
std::string RandomChars(std::mt19937_64& rng, int n)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string chars;
    for (int i = 0; i < n; ++i) chars += digits[rng() % 36];
    return chars;
}

// A short name, so that a target name near the length limit still works.
std::string TempNameIn(const std::string& dirWithSlash, std::mt19937_64& rng)
{
    return dirWithSlash + ".~kavo-" + RandomChars(rng, 12) + ".tmp";
}

// Reads from the descriptor's offset to the end; returns 0 or an errno.
int ReadToEnd(int fd, Bytes& data)
{
    std::uint8_t buf[65536];
    for (;;) {
        std::size_t got = 0;
        if (const int err = ReadFully(fd, buf, sizeof buf, &got)) return err;
        data.insert(data.end(), buf, buf + got);
        if (got < sizeof buf) return 0;
    }
}

int SyncFile(int fd) { return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0; }

// Creates a file of a fresh name in the directory (given with its trailing
// "/", empty for the current one); returns its descriptor or -errno. Only a
// file made here is named in `name`: a name tried in vain may be another's.
int CreateTempIn(const std::string& dirWithSlash, mode_t mode, std::string& name)
{
    std::mt19937_64 rng = SeededRng();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tried = TempNameIn(dirWithSlash, rng);
        const int fd = ::open(tried.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            name = std::move(tried);
            return fd;
        }
        if (errno != EEXIST) return -errno;
    }
    return -EEXIST;
}

bool IsPermissionError(int err) { return err == EACCES || err == EPERM; }

#ifdef KAVO_TEST_HOOKS
TBeforeReplaceHook GBeforeReplace = nullptr;

void BeforeReplace(const std::string& target)
{
    if (GBeforeReplace) GBeforeReplace(target);
}
#else
void BeforeReplace(const std::string&) {}
#endif

// Removes a temporary file on the way out unless it was put in place, also
// when building an error message runs out of memory.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (!name.empty()) ::unlink(name.c_str());
    }
    void Keep() { name.clear(); }
    std::string name;
};

// The directory part with its trailing "/" (empty for the current
// directory), and the name part.
std::string DirOf(const std::string& p)
{
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string NameOf(const std::string& p)
{
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// So that a new name (a rename, a created file) in the directory survives a
// power cut.
int SyncDirectory(const std::string& dirWithSlash)
{
    Fd d(::open(dirWithSlash.empty() ? "." : dirWithSlash.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() < 0) return errno;
    return SyncFile(d.get());
}

// Puts the file at `to` only when no file of that name exists.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Where an overwrite in place keeps the old text until the new one is safe.
// Both names follow from the file alone, so any later run finds them; the
// record beside a copy says which file it was taken from.
constexpr std::string_view kOldTextSuffix = ".~kavo-old";
constexpr std::string_view kRecordSuffix = ".~kavo-from";

// What tells a file from a later one that gets its inode: the birth time,
// where the file system keeps one.
struct TIdentity {
    std::uint64_t Dev = 0, Ino = 0;
    bool HasBirth = false;
    std::int64_t BirthSec = 0;
    std::uint32_t BirthNsec = 0;

    bool SameFile(const TIdentity& o) const
    {
        return Dev == o.Dev && Ino == o.Ino &&
               (!HasBirth || !o.HasBirth || (BirthSec == o.BirthSec && BirthNsec == o.BirthNsec));
    }
};

// stat and the identity in one call; flags as for statx (AT_EMPTY_PATH for
// a descriptor). Returns 0 or errno.
int StatWithIdentity(int dirfd, const char* path, int flags, struct stat& st, TIdentity& id)
{
    struct statx sx;
    if (::statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return errno;
    st = {};
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_ino = sx.stx_ino;
    st.st_mode = sx.stx_mode;
    st.st_nlink = sx.stx_nlink;
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_size = off_t(sx.stx_size);
    st.st_mtim = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
    st.st_ctim = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
    id = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), (sx.stx_mask & STATX_BTIME) != 0,
          sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec};
    return 0;
}

std::string CopyBeside(const std::string& target)
{
    const std::string name = NameOf(target);
    if (name.size() + 1 + kRecordSuffix.size() > NAME_MAX) return {};
    return DirOf(target) + "." + name + std::string(kOldTextSuffix);
}

std::string RecordOf(const std::string& copy)
{
    return copy.substr(0, copy.size() - kOldTextSuffix.size()) + std::string(kRecordSuffix);
}

// The first directory above `path` (an existing one), on the way as named
// or on the way its symlinks lead, that belongs to another user than us and
// root, or empty: its owner may swap what stands in it, the state directory
// too, for a link at any moment.
std::string AnotherUsersDirectoryAbove(const std::string& path)
{
    std::error_code named, led;
    const fs::path ways[] = {fs::absolute(path, named).lexically_normal(), fs::canonical(path, led)};
    for (const fs::path& way : ways) {
        for (fs::path dir = way.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            struct stat st;
            if (::stat(dir.c_str(), &st) == 0 && st.st_uid != ::geteuid() && st.st_uid != 0) return dir.native();
            if (dir == dir.root_path()) break;
        }
    }
    return {};
}

// The base the user chose, or empty with the reason. A run by root with
// another user's HOME must not leave root's files in that user's home, nor
// in a directory of theirs that XDG_STATE_HOME is, leads to (through a
// symlink too) or lies in; where it is still to be made, the directory it
// would be made in counts. The system's shared directories, root's, serve
// others.
std::string StateDirectory(std::u16string* why = nullptr)
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') {
        if (why) {
            std::string at = xdg;
            struct stat st {};
            int rc;
            while ((rc = ::stat(at.c_str(), &st)) != 0 && errno == ENOENT && at != "/") {
                const std::size_t slash = at.rfind('/', at.find_last_not_of('/'));
                at = slash == 0 || slash == std::string::npos ? "/" : at.substr(0, slash);
            }
            if (rc == 0 && st.st_uid != ::geteuid() && (::geteuid() == 0 || st.st_uid != 0)) {
                *why = u"XDG_STATE_HOME " + FromNativePath(xdg) +
                       (at == xdg ? u" belongs to another user" : u" would be made in a directory of another user");
                return {};
            }
            if (rc == 0 && !AnotherUsersDirectoryAbove(at).empty()) {
                *why = u"XDG_STATE_HOME " + FromNativePath(xdg) +
                       (at == xdg ? u" is in a directory of another user" : u" would be made in a directory of another user");
                return {};
            }
        }
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        if (why) {
            struct stat st;
            if (::stat(home, &st) != 0) {
                *why = u"HOME " + FromNativePath(home) + u": " + ErrnoText(errno);
                return {};
            }
            if (st.st_uid != ::geteuid()) {
                *why = u"HOME " + FromNativePath(home) + u" belongs to another user";
                return {};
            }
        }
        base = std::string(home) + "/.local/state";
    } else {
        if (why) *why = u"neither XDG_STATE_HOME nor HOME names a directory";
        return {};
    }
    if (base.back() != '/') base += '/';
    return base + "kavo-formatter/";
}

// The copy's name in the state directory `dir` (from StateDirectory), or
// empty without one.
std::string CopyInStateDirectory(const std::string& dir, const TIdentity& id, std::string_view suffix = kOldTextSuffix)
{
    if (dir.empty()) return {};
    char key[40];
    std::snprintf(key, sizeof key, "%llx-%llx", static_cast<unsigned long long>(id.Dev),
                  static_cast<unsigned long long>(id.Ino));
    return dir + key + std::string(suffix);
}

// A copy made beside a file is found through the file's other names and
// after a move to another directory too: a record in the state directory,
// named by the file's identity, says where the copy is.
constexpr std::string_view kBesideSuffix = ".~kavo-beside";

std::string BesideRecordIn(const std::string& dir, const TIdentity& id)
{
    return CopyInStateDirectory(dir, id, kBesideSuffix);
}

struct TRecord {
    TIdentity Id;
    std::string Path;
    // Where the copy beside the file is, in the record of it kept in the
    // state directory.
    std::string Copy;
    // Who wrote the record, and whether the run that wrote it is still at
    // work (it holds a lock on the record for as long as its copy is needed).
    uid_t Owner = 0;
    bool Live = false;
};

std::string RecordText(const TIdentity& id, const std::string& path)
{
    std::string text = "old text of: " + path + "\ndevice: " + std::to_string(id.Dev) + "\ninode: " + std::to_string(id.Ino) +
                       "\nborn: ";
    text += id.HasBirth ? std::to_string(id.BirthSec) + "." + std::to_string(id.BirthNsec) : std::string("unknown");
    return text + "\n";
}

// A run keeps a write lock on the record of each copy it makes, from
// before the record appears until the copy and the record are gone again.
// The lock ends with the process, however it ends: a copy whose record is
// not locked was left by a run that ended before its work was done.
bool LockRecord(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The record in the state directory of a copy beside a file says where
// the copy is.
std::string BesideRecordText(const TIdentity& id, const std::string& file, const std::string& copy)
{
    return RecordText(id, file) + "copy: " + copy + "\n";
}

bool RecordLocked(int fd)
{
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

std::optional<TRecord> ReadRecordAt(const std::string& name)
{
    if (name.empty()) return std::nullopt;
    Fd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat rs;
    if (::fstat(fd.get(), &rs) != 0 || !S_ISREG(rs.st_mode)) return std::nullopt;
    Bytes data;
    if (ReadToEnd(fd.get(), data) != 0 || data.size() > 65536) return std::nullopt;
    const std::string text(data.begin(), data.end());
    TRecord r;
    r.Owner = rs.st_uid;
    r.Live = RecordLocked(fd.get());
    int seen = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        auto value = [&](std::string_view key) -> std::optional<std::string_view> {
            if (!line.starts_with(key)) return std::nullopt;
            return line.substr(key.size());
        };
        auto number = [](std::string_view v, auto& out) {
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc() && p == v.data() + v.size();
        };
        if (auto c = value("copy: ")) {
            r.Copy = std::string(*c);
        } else if (auto v = value("old text of: ")) {
            r.Path = std::string(*v);
            seen |= 1;
        } else if (auto d = value("device: ")) {
            if (number(*d, r.Id.Dev)) seen |= 2;
        } else if (auto i = value("inode: ")) {
            if (number(*i, r.Id.Ino)) seen |= 4;
        } else if (auto b = value("born: ")) {
            const std::size_t dot = b->find('.');
            if (*b == "unknown") {
                seen |= 8;
            } else if (dot != std::string_view::npos && number(b->substr(0, dot), r.Id.BirthSec) &&
                       number(b->substr(dot + 1), r.Id.BirthNsec)) {
                r.Id.HasBirth = true;
                seen |= 8;
            }
        }
    }
    if (seen != 15) return std::nullopt;
    return r;
}

std::optional<TRecord> ReadRecord(const std::string& copy) { return ReadRecordAt(RecordOf(copy)); }

// A copy's file is still there when the path it was taken from leads to it.
bool OriginStillThere(const TRecord& r)
{
    struct stat st;
    TIdentity now;
    return StatWithIdentity(AT_FDCWD, r.Path.c_str(), AT_SYMLINK_NOFOLLOW, st, now) == 0 && S_ISREG(st.st_mode) &&
           now.SameFile(r.Id);
}

// absolute(p).lexically_normal(), symlinks not resolved; fails when the
// current directory is unavailable (and for an empty path).
std::string AbsoluteNative(const std::string& p, std::error_code& ec)
{
    const fs::path absolute = fs::absolute(fs::path(p), ec);
    return ec ? std::string() : absolute.lexically_normal().native();
}

// The same, or the path as given when it cannot be made absolute.
std::string AbsoluteNative(const std::string& p)
{
    std::error_code ec;
    std::string absolute = AbsoluteNative(p, ec);
    if (ec) return p;
    return absolute;
}

enum class TCopyFor : std::uint8_t { None, ThisFile, AnotherFile, Foreign };

// The copy seen before still stands at its name. A run done with its copy
// removes it first, then its record, then lets go of the lock on the
// record: a copy that seemed to have no record, or no run at work, and is
// gone now was one a run had just finished with.
bool SameCopyStill(const std::string& copy, const struct stat& seen)
{
    struct stat now;
    return ::lstat(copy.c_str(), &now) == 0 && now.st_dev == seen.st_dev && now.st_ino == seen.st_ino &&
           now.st_mtim.tv_sec == seen.st_mtim.tv_sec && now.st_mtim.tv_nsec == seen.st_mtim.tv_nsec;
}

// A user's name and primary group as the system knows them, or nothing.
struct TUserEntry {
    std::string Name;
    gid_t Group;
};

std::optional<TUserEntry> UserEntry(uid_t uid)
{
    struct passwd pw, *found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found) return std::nullopt;
    return TUserEntry{pw.pw_name, pw.pw_gid};
}

// Whether a user could have written the file, and so made a copy of its
// old text: root, its owner, or one the permission bits let write it.
// Where that cannot be told (a user the system knows no name of, a file
// whose access list may let named users write it), it counts: a copy held
// for nothing waits for the user, one passed over could lose text.
bool CouldHaveWritten(uid_t who, const struct stat& file, const std::string& path)
{
    if (who == 0 || who == file.st_uid || (file.st_mode & 0002)) return true;
    if (!(file.st_mode & 0020)) return false;
    if (::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0) return true;
    if (who == ::geteuid()) {
        if (::getegid() == file.st_gid) return true;
        const int count = ::getgroups(0, nullptr);
        if (count <= 0) return false;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int n = ::getgroups(count, groups.data());
        return n > 0 && std::find(groups.begin(), groups.begin() + n, file.st_gid) != groups.begin() + n;
    }
    const std::optional<TUserEntry> user = UserEntry(who);
    if (!user) return true;
    if (user->Group == file.st_gid) return true;
    int n = 256;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    if (::getgrouplist(user->Name.c_str(), user->Group, groups.data(), &n) < 0) {
        groups.resize(std::size_t(n));
        if (::getgrouplist(user->Name.c_str(), user->Group, groups.data(), &n) < 0) return false;
    }
    return std::find(groups.begin(), groups.begin() + n, file.st_gid) != groups.begin() + n;
}

// "user alice", or the number where the system knows no name.
std::u16string UserName(uid_t uid)
{
    if (const std::optional<TUserEntry> user = UserEntry(uid)) return u"user " + FromNativePath(user->Name);
    return u"user " + IntToStr(std::int64_t(uid));
}

// What stands at the name of a copy of old text.
struct TFoundCopy {
    TCopyFor Kind = TCopyFor::None;
    std::optional<TRecord> Record;
    uid_t Owner = 0;
    // The run that made it still needs it.
    bool Live() const { return Record && Record->Live; }
};

// Whether the copy at this name holds old text of the file (which must then
// wait), of another one (gone or replaced; it blocks nothing), or there is
// none. A copy without a readable record is taken for the file's own: its
// name ties it to the file, and guessing wrong would lose text. `path` is
// the file's, made absolute only where a record is to be matched by name.
// Beside a file (`file` given) a copy or record counts only where its
// owner could have written the file: anyone may put a file of that name
// into a directory that everyone may write to. `moved`: the copy was found
// through the file's identity, so a record without birth times matches by
// device and inode alone, wherever the file has gone since.
TFoundCopy CopyFor(const std::string& copy, const TIdentity& id, const std::string& path,
                   const struct stat* file = nullptr, bool moved = false)
{
    TFoundCopy found;
    struct stat c;
    if (copy.empty()) return found;
    if (::lstat(copy.c_str(), &c) != 0) {
        // A run puts its record in place, locked, before its copy: from
        // then on it is at work on the file, and is waited for as such.
        std::optional<TRecord> r = ReadRecord(copy);
        if (r && r->Live && r->Id.SameFile(id) && (!file || CouldHaveWritten(r->Owner, *file, path))) {
            found.Kind = TCopyFor::ThisFile;
            found.Owner = r->Owner;
            found.Record = std::move(r);
        }
        return found;
    }
    found.Owner = c.st_uid;
    if (file && !CouldHaveWritten(c.st_uid, *file, path)) {
        found.Kind = TCopyFor::Foreign;
        return found;
    }
    std::optional<TRecord> r = ReadRecord(copy);
    if (r && file && !CouldHaveWritten(r->Owner, *file, path)) r.reset();
    found.Kind = TCopyFor::ThisFile;
    if (r) {
        if (r->Id.Dev != id.Dev || r->Id.Ino != id.Ino)
            found.Kind = TCopyFor::AnotherFile;
        else if (r->Id.HasBirth && id.HasBirth)
            found.Kind = r->Id.SameFile(id) ? TCopyFor::ThisFile : TCopyFor::AnotherFile;
        else  // no birth time: the same inode at its path or at another of its links
            found.Kind = moved || r->Path == AbsoluteNative(path) || OriginStillThere(*r) ? TCopyFor::ThisFile
                                                                                           : TCopyFor::AnotherFile;
    }
    if (found.Kind == TCopyFor::ThisFile && !(r && r->Live) && !SameCopyStill(copy, c)) return TFoundCopy{};
    found.Record = std::move(r);
    return found;
}

std::u16string StaleNote(const TRecord& r)
{
    return u"old text of " + FromNativePath(r.Path) +
           u", a file since gone or replaced, that an interrupted run left; it blocks nothing - compare, keep what you "
           u"need and delete it";
}

// The copy's name, and its owner where that is not the user running.
std::u16string CopyShown(const std::string& copy, uid_t owner)
{
    return FromNativePath(copy) + (owner == ::geteuid() ? u"" : u" (a copy owned by " + UserName(owner) + u")");
}

// A copy without a record may be another file's that had this inode; it
// is said so, and the file still waits, as guessing wrong would lose text.
EFileLeftUntouched InterruptedRun(const std::string& copy, const TFoundCopy& found)
{
    const std::u16string shown = CopyShown(copy, found.Owner);
    return EFileLeftUntouched((found.Record ? u"an interrupted run left its old text in " + shown
                                            : u"an interrupted run left old text in " + shown +
                                                  u" with no readable record of the file it was taken from; it may be "
                                                  u"this file's") +
                              u" (compare the file with the copy, keep the right text, delete the copy and run again)");
}

// Another run is writing the file right now and keeps its old text in the
// copy until it is done: nothing for the user to compare or delete.
std::u16string BeingFormattedText(const std::string& copy, const TFoundCopy& found)
{
    return u"being formatted by another run right now (which keeps its old text in " + CopyShown(copy, found.Owner) +
           u" until it is done; run again once that run has ended)";
}

EFileLeftUntouched BeingFormatted(const std::string& copy, const TFoundCopy& found)
{
    return EFileLeftUntouched(BeingFormattedText(copy, found));
}

// Met as the file is about to be written, with nothing of ours written yet:
// the caller may wait for that run and take the file up anew.
EFileBeingFormatted BeingFormattedAtWrite(const std::string& copy, const TFoundCopy& found)
{
    return EFileBeingFormatted(BeingFormattedText(copy, found));
}

// A copy that counts for the file, met as it is about to be written: a live
// one is another run's at work, any other was left by a run cut short.
[[noreturn]] void ThrowRefusal(const std::string& copy, const TFoundCopy& found)
{
    if (found.Live()) throw BeingFormattedAtWrite(copy, found);
    throw InterruptedRun(copy, found);
}

std::u16string ForeignNote(uid_t owner)
{
    return u"old text put there by " + UserName(owner) + u", who may not write this file; it blocks nothing";
}

std::u16string RecordlessNote()
{
    return u"holds old text an interrupted run left, with no readable record of the file it was taken from - compare "
           u"it with the file it may be of, keep what you need and delete it";
}

EFileChangedMeanwhile ChangedMeanwhile() { return EFileChangedMeanwhile(u"changed while being formatted"); }

// Removes a copy and its record; returns 0 or the errno of removing the copy.
int RemoveCopy(const std::string& copy)
{
    if (::unlink(copy.c_str()) != 0 && errno != ENOENT) return errno;
    ::unlink(RecordOf(copy).c_str());
    return 0;
}

// A copy this run made: its name, the record of it in the state directory
// where it stands beside the file, and the lock that says it is needed.
struct TSavedCopy {
    std::string Copy, Beside;
    Fd Lock;
};

int RemoveCopy(const TSavedCopy& saved)
{
    const int err = RemoveCopy(saved.Copy);
    if (!err && !saved.Beside.empty()) ::unlink(saved.Beside.c_str());
    return err;
}

// The state directory itself, not what a symlink standing in its place
// leads to (that is no directory of ours); -1 with errno otherwise.
int OpenStateDirectory(const std::string& dirWithSlash)
{
    const std::string bare = dirWithSlash.size() > 1 ? dirWithSlash.substr(0, dirWithSlash.size() - 1) : dirWithSlash;
    return ::open(bare.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Creates the state directory where missing. Empty when usable, else why
// not: it must be the user's own and on a disk, as a copy in memory would
// not outlive the power cut it is kept for. No directory is made inside a
// directory of another user (the system's shared ones, root's, aside).
std::u16string PrepareStateDirectory(const std::string& dirWithSlash)
{
    const std::u16string shown = FromNativePath(dirWithSlash);
    struct stat parent {};
    bool haveParent = false;
    for (std::size_t i = 1; i < dirWithSlash.size(); ++i) {
        if (dirWithSlash[i] != '/') continue;
        const std::string part = dirWithSlash.substr(0, i);
        struct stat st;
        if (::lstat(part.c_str(), &st) == 0) {
            parent = st;
            haveParent = true;
            continue;
        }
        if (errno != ENOENT) return FromNativePath(part) + u": " + ErrnoText(errno);
        if (haveParent && parent.st_uid != ::geteuid() && parent.st_uid != 0)
            return shown + u" would be made in a directory of another user";
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return FromNativePath(part) + u": " + ErrnoText(errno);
        if (::lstat(part.c_str(), &parent) != 0) return FromNativePath(part) + u": " + ErrnoText(errno);
        haveParent = true;
    }
    // Without its trailing "/", or the open would follow a symlink there.
    const Fd d(OpenStateDirectory(dirWithSlash));
    struct stat st;
    struct statfs sf;
    if (d.get() < 0) {
        const int err = errno;
        struct stat link;
        if (::lstat(dirWithSlash.substr(0, dirWithSlash.size() - 1).c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return shown + u" is a symbolic link";
        return shown + u": " + ErrnoText(err);
    }
    if (::fstat(d.get(), &st) != 0 || ::fstatfs(d.get(), &sf) != 0) return shown + u": " + ErrnoText(errno);
    if (st.st_uid != ::geteuid()) return shown + u" belongs to another user";
    if (sf.f_type == TMPFS_MAGIC || sf.f_type == RAMFS_MAGIC) return shown + u" is not on a disk";
    return {};
}

// Gives the file's owner and group, where the copy (ours, in our group)
// cannot be theirs, the read access the file gives them, through access
// list entries of their own where the file system keeps such lists: an
// entry without read keeps them from reading it as others may.
struct TNamedReader {
    std::uint32_t Id;
    bool Reads;
};

void MatchReadAccess(int fd, mode_t mode, std::optional<TNamedReader> user, std::optional<TNamedReader> group)
{
    constexpr std::uint32_t kVersion = 2, kNoId = std::uint32_t(-1);
    constexpr std::uint16_t kOwner = 0x01, kUser = 0x02, kGroup = 0x04, kNamedGroup = 0x08, kMask = 0x10, kOther = 0x20;
    const auto bits = [](mode_t m, int shift) { return std::uint16_t((m >> shift) & 7); };
    struct TEntry {
        std::uint16_t Tag, Perm;
        std::uint32_t Id;
    };
    std::vector<TEntry> entries{{kOwner, bits(mode, 6), kNoId}};
    std::uint16_t mask = bits(mode, 3);
    if (user) entries.push_back({kUser, std::uint16_t(user->Reads ? 4 : 0), user->Id});
    entries.push_back({kGroup, bits(mode, 3), kNoId});
    if (group) entries.push_back({kNamedGroup, std::uint16_t(group->Reads ? 4 : 0), group->Id});
    for (const TEntry& e : entries)
        if (e.Tag != kOwner) mask |= e.Perm;
    entries.push_back({kMask, mask, kNoId});
    entries.push_back({kOther, bits(mode, 0), kNoId});
    // Little-endian, as the kernel reads it.
    std::string acl;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += char((v >> (8 * i)) & 0xFF);
    };
    put(kVersion, 4);
    for (const TEntry& e : entries) {
        put(e.Tag, 2);
        put(e.Perm, 2);
        put(e.Id, 4);
    }
    (void)::fsetxattr(fd, "system.posix_acl_access", acl.data(), acl.size(), 0);
}

// Writes a synced file of a fresh name in the directory (a copy of old text
// or its record), for a rename into place; returns 0 or an errno. Beside the
// user's file it gets the file's owner and group where we may give them, and
// is read as the file is, no more and no less, by its owner, its group and
// everyone else: where the copy's group is ours, its members are read as the
// file's others are, and the file's owner and group, where the copy cannot
// be theirs, through entries of their own.
int WriteTemp(const std::string& dir, ByteView bytes, const struct stat* like, TempFile& temp, Fd* locked = nullptr)
{
    const int raw = CreateTempIn(dir, 0600, temp.name);
    if (raw < 0) return -raw;
    Fd fd(raw);
    // Locked before it has its name, so that it is never seen unlocked
    // while this run needs it.
    if (locked) (void)LockRecord(fd.get());
    if (like) {
        const bool owner = ::fchown(fd.get(), like->st_uid, like->st_gid) == 0;
        const bool group = owner || ::fchown(fd.get(), uid_t(-1), like->st_gid) == 0;
        const mode_t others = like->st_mode & 0004;
        const mode_t mode = 0600 | others | (group ? like->st_mode & 0040 : others << 3);
        (void)::fchmod(fd.get(), mode);
        std::optional<TNamedReader> user, theirs;
        if (!owner && like->st_uid != ::geteuid()) user = TNamedReader{like->st_uid, (like->st_mode & 0400) != 0};
        if (!group) theirs = TNamedReader{like->st_gid, (like->st_mode & 0040) != 0};
        if (user || theirs) MatchReadAccess(fd.get(), mode, user, theirs);
    }
    int err = WriteFully(fd.get(), bytes.data(), bytes.size());
    if (!err) err = SyncFile(fd.get());
    if (locked && !err) {
        *locked = std::move(fd);
        return 0;
    }
    if (const int closed = fd.Close(); !err) err = closed;
    return err;
}

// A copy at the name where a file's copy belongs that its record shows to
// be another file's moves aside under a name of its own, where a review
// still names it. The record goes first, and on disk, so that the copy is
// never without it at either name; returns 0 or an errno.
int MoveCopyAside(const std::string& copy, const TRecord& record, std::string& moved)
{
    std::mt19937_64 rng = SeededRng();
    moved = copy.substr(0, copy.size() - kOldTextSuffix.size()) + "." + RandomChars(rng, 12) + std::string(kOldTextSuffix);
    const std::string dir = DirOf(copy);
    struct stat was;
    TempFile temp;
    int err = ::lstat(RecordOf(copy).c_str(), &was) != 0 ? errno : 0;
    if (!err) err = WriteTemp(dir, AsBytes(RecordText(record.Id, record.Path)), &was, temp);
    if (!err) err = RenameNoReplace(temp.name, RecordOf(moved));
    if (err) return err;
    temp.Keep();
    err = SyncDirectory(dir);
    if (!err) err = RenameNoReplace(copy, moved);
    if (err) {
        ::unlink(RecordOf(moved).c_str());
        return err;
    }
    ::unlink(RecordOf(copy).c_str());
    // Its file, moved elsewhere, is still found through the record of it in
    // the state directory: that record now names the copy where it went.
    const std::string beside = BesideRecordIn(StateDirectory(), record.Id);
    if (const std::optional<TRecord> r = ReadRecordAt(beside); r && r->Copy == AbsoluteNative(copy)) {
        TempFile moving;
        if (WriteTemp(DirOf(beside), AsBytes(BesideRecordText(r->Id, r->Path, AbsoluteNative(moved))), nullptr, moving) == 0 &&
            ::rename(moving.name.c_str(), beside.c_str()) == 0) {
            moving.Keep();
            (void)SyncDirectory(DirOf(beside));
        }
    }
    return 0;
}

// The record in the state directory of a copy beside the file, synced and
// in place before the copy appears; its name, or empty where there is no
// usable state directory (the copy is then found from its own directory
// only).
std::string SaveBesideRecord(const std::string& stateDir, const TIdentity& id, const std::string& file,
                             const std::string& copy)
{
    const std::string at = BesideRecordIn(stateDir, id);
    if (at.empty() || !PrepareStateDirectory(DirOf(at)).empty()) return {};
    TempFile temp;
    if (WriteTemp(DirOf(at), AsBytes(BesideRecordText(id, file, copy)), nullptr, temp) != 0 ||
        ::rename(temp.name.c_str(), at.c_str()) != 0)
        return {};
    temp.Keep();
    if (SyncDirectory(DirOf(at)) != 0) {
        ::unlink(at.c_str());
        return {};
    }
    return at;
}

// A synced copy of the old bytes, beside the file or else in the state
// directory; returns its name, and holds the lock that tells other runs it
// is needed. A file with several links keeps its copy in the state
// directory only: named by the file's identity, it is found through every
// link, where one beside a name would be found only through that name, and a
// run through another would write over the text it waits for. The record,
// synced and in place first, and the copy, which appears under its name only
// when complete, make a name found later always hold the whole old text and
// say whose it is. A copy beside the file has a second record in the state
// directory, by the file's identity, so that it is found when the file has
// moved to another directory or got a name there.
TSavedCopy SaveOldText(const std::string& target, const struct stat& st, const TIdentity& id, ByteView old,
                       std::u16string_view shown, TMovedCopy* movedCopy)
{
    std::u16string tried;
    auto note = [&](const std::u16string& place, const std::u16string& why) {
        tried += (tried.empty() ? u"" : u"; ") + place + u": " + why;
    };
    const std::string absolute = AbsoluteNative(target);
    const std::string record = RecordText(id, absolute);
    const bool linked = st.st_nlink > 1;
    std::u16string stateWhy;
    const std::string stateDir = StateDirectory(&stateWhy);
    for (const bool beside : {!linked, linked}) {
        const std::string copy = beside ? CopyBeside(target) : CopyInStateDirectory(stateDir, id);
        const std::u16string place = beside ? u"beside it" : u"in the state directory";
        if (beside && linked) {
            note(place, u"a run through another of its " + IntToStr(std::int64_t(st.st_nlink)) +
                            u" names (hard links) would not find it there");
            continue;
        }
        if (copy.empty()) {
            note(place, beside ? u"the name is too long" : stateWhy);
            continue;
        }
        const std::string dir = DirOf(copy);
        if (!beside) {
            const std::u16string problem = PrepareStateDirectory(dir);
            if (!problem.empty()) {
                note(place, problem);
                continue;
            }
        }
        // A copy left for a file gone from here blocks nothing: it moves
        // aside under a name of its own, where a review still names it.
        TFoundCopy found = CopyFor(copy, id, absolute, beside ? &st : nullptr);
        switch (found.Kind) {
        case TCopyFor::ThisFile: ThrowRefusal(copy, found);
        case TCopyFor::Foreign:
            note(place, FromNativePath(copy) + u" holds " + ForeignNote(found.Owner));
            continue;
        case TCopyFor::AnotherFile: {
            std::string moved;
            if (const int err = MoveCopyAside(copy, *found.Record, moved)) {
                note(place, FromNativePath(copy) + u" holds the old text of another file and cannot be moved aside (" +
                                ErrnoText(err) + u")");
                continue;
            }
            if (movedCopy) *movedCopy = {FromNativePath(copy), FromNativePath(moved), u"holds " + StaleNote(*found.Record)};
            break;
        }
        case TCopyFor::None: break;
        }
        TSavedCopy saved;
        TempFile copyTemp, recordTemp;
        const struct stat* like = beside ? &st : nullptr;
        int err = WriteTemp(dir, AsBytes(record), like, recordTemp, &saved.Lock);
        if (!err) err = WriteTemp(dir, old, like, copyTemp);
        if (!err) {
            // Never over the record of a copy another run is making.
            err = RenameNoReplace(recordTemp.name, RecordOf(copy));
            if (err == EEXIST) {
                const std::optional<TRecord> there = ReadRecord(copy);
                if (there && there->Live && (!like || CouldHaveWritten(there->Owner, st, target)))
                    throw BeingFormattedAtWrite(copy, {TCopyFor::ThisFile, there, there->Owner});
                // One a killed run left without its copy.
                err = ::rename(recordTemp.name.c_str(), RecordOf(copy).c_str()) != 0 ? errno : 0;
            }
        }
        if (!err) {
            recordTemp.Keep();
            err = SyncDirectory(dir);
            if (!err && beside) saved.Beside = SaveBesideRecord(stateDir, id, absolute, AbsoluteNative(copy));
            if (!err) err = RenameNoReplace(copyTemp.name, copy);
            // Another run's copy that appeared meanwhile keeps the record.
            if (err == EEXIST) {
                ThrowRefusal(copy, CopyFor(copy, id, absolute, like));
            }
            if (err) {
                ::unlink(RecordOf(copy).c_str());
                if (!saved.Beside.empty()) ::unlink(saved.Beside.c_str());
            }
        }
        if (err) {
            note(place, ErrnoText(err));
            continue;
        }
        copyTemp.Keep();
        saved.Copy = copy;
        if (const int synced = SyncDirectory(dir)) {
            RemoveCopy(saved);
            note(place, ErrnoText(synced));
            continue;
        }
        return saved;
    }
    throw FileError<EFCreateError>(kCreate, shown,
                                   u"No place on disk for a copy of its old text (" + tried +
                                       u"); XDG_STATE_HOME chooses the state directory");
}

bool MatchesStamp(const struct stat& st, const TFileStamp& s)
{
    return S_ISREG(st.st_mode) && std::uint64_t(st.st_dev) == s.Dev && std::uint64_t(st.st_ino) == s.Ino &&
           st.st_size == s.Size && st.st_mtim.tv_sec == s.MTimeSec && st.st_mtim.tv_nsec == s.MTimeNsec &&
           st.st_ctim.tv_sec == s.CTimeSec && st.st_ctim.tv_nsec == s.CTimeNsec;
}

// The path still leads, through the same links, to the same unchanged file.
void VerifyUnchanged(const std::string& os, const TFileStamp& stamp)
{
    std::string now;
    struct stat st;
    bool found = false;
    if (ResolveLinks(os, now, &st, &found) != 0 || !found || now != stamp.Resolved || !MatchesStamp(st, stamp))
        throw ChangedMeanwhile();
}

// Attributes of the trusted namespace are listed and read only by a
// process that may administer the system.
bool SeesEveryAttribute()
{
    static const bool sees = [] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        return ::syscall(SYS_capget, &header, data) == 0 &&
               (data[CAP_SYS_ADMIN / 32].effective & (1u << (CAP_SYS_ADMIN % 32))) != 0;
    }();
    return sees;
}

// The file system shows that the file has no attribute at all, seen or
// not. ext4 maps every attribute it stores, in the inode or in a block of
// its own, for FIEMAP; XFS flags an inode that has a fork for attributes
// (FIEMAP shows nothing there of a small attribute kept in the inode).
// Elsewhere (tmpfs, btrfs, a network or overlay file system) nothing tells,
// so attributes no one but an administrator sees may be there.
bool HasNoAttributes(const std::string& path)
{
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct statfs sf;
    if (fd.get() < 0 || ::fstatfs(fd.get(), &sf) != 0) return false;
    switch (sf.f_type) {
    case EXT4_SUPER_MAGIC: {
        // Room for the map and one extent; only the count is read.
        alignas(struct fiemap) unsigned char buffer[sizeof(struct fiemap) + sizeof(struct fiemap_extent)] = {};
        auto* map = reinterpret_cast<struct fiemap*>(buffer);
        map->fm_length = FIEMAP_MAX_OFFSET;
        map->fm_flags = FIEMAP_FLAG_XATTR;
        map->fm_extent_count = 1;
        return ::ioctl(fd.get(), FS_IOC_FIEMAP, map) == 0 && map->fm_mapped_extents == 0;
    }
    case XFS_SUPER_MAGIC: {
        struct fsxattr attributes {};
        return ::ioctl(fd.get(), FS_IOC_FSGETXATTR, &attributes) == 0 && (attributes.fsx_xflags & FS_XFLAG_HASATTR) == 0;
    }
    default: return false;
    }
}

// Gives the new file the old one's extended attributes (ACLs among them);
// false when one of them cannot be read or set, or when the file may have
// some that this process cannot see (trusted ones, to an ordinary user) and
// so could not copy: beside attributes it sees, and wherever the file
// system cannot rule them out, there may be such.
bool CopyExtendedAttributes(const std::string& from, int to)
{
    ssize_t n = ::llistxattr(from.c_str(), nullptr, 0);
    if (n == 0 || (n < 0 && errno == ENOTSUP)) return SeesEveryAttribute() || HasNoAttributes(from);
    if (n < 0 || !SeesEveryAttribute()) return false;
    std::string names(std::size_t(n), '\0');
    n = ::llistxattr(from.c_str(), names.data(), names.size());
    if (n < 0) return false;
    names.resize(std::size_t(n));
    std::string value;
    for (std::size_t i = 0; i < names.size(); i += std::strlen(names.c_str() + i) + 1) {
        const char* name = names.c_str() + i;
        ssize_t len = ::lgetxattr(from.c_str(), name, nullptr, 0);
        if (len < 0) return false;
        value.assign(std::size_t(len), '\0');
        len = ::lgetxattr(from.c_str(), name, value.data(), value.size());
        if (len < 0 || ::fsetxattr(to, name, value.data(), std::size_t(len), 0) != 0) return false;
    }
    return true;
}

// What CompareWithFile returns when the file holds other bytes.
constexpr int kDiffers = -1;

// Reads the descriptor from its offset and compares with the bytes, without
// taking memory for it; returns 0, kDiffers, or the read's errno.
int CompareWithFile(int fd, ByteView bytes)
{
    std::uint8_t buf[65536];
    std::size_t at = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return at == bytes.size() ? 0 : kDiffers;
        if (std::size_t(n) > bytes.size() - at || std::memcmp(buf, bytes.data() + at, std::size_t(n)) != 0)
            return kDiffers;
        at += std::size_t(n);
    }
}

// A step after the new text is safely in place failed: told to the caller
// where it asks, else raised.
void WrittenBut(std::u16string_view path, const std::u16string& what, const TWriteOptions& options)
{
    if (options.Warning) {
        *options.Warning = what;
        return;
    }
    throw FileError<EWriteError>(kWrite, path, what);
}

// While the new text goes in, a write lease keeps other programs from
// opening the file: an editor's save waits until the overwrite is synced
// and read back, then lands on the new text (the kernel lets it through
// after /proc/sys/fs/lease-break-time, 45 s by default, should we take
// longer). A lease is had only by the file's owner (or root), only while no
// other program holds the file open, and only where the breaking signal
// cannot end the process; without one, the checks around each step stand
// alone.
class TWriteLease {
public:
    explicit TWriteLease(int fd) : fd_(fd)
    {
        struct sigaction io {};
        if (::sigaction(SIGIO, nullptr, &io) != 0 || io.sa_handler == SIG_DFL) return;
        held_ = ::fcntl(fd_, F_SETLEASE, F_WRLCK) == 0;
    }
    TWriteLease(const TWriteLease&) = delete;
    TWriteLease& operator=(const TWriteLease&) = delete;
    ~TWriteLease() { Release(); }
    void Release()
    {
        if (held_) ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        held_ = false;
    }

private:
    int fd_;
    bool held_ = false;
};

// What the file holds past `from` equals the bytes; 0, kDiffers or an errno.
int CompareTail(int fd, ByteView bytes, std::size_t from)
{
    if (::lseek(fd, off_t(from), SEEK_SET) != off_t(from)) return errno;
    return CompareWithFile(fd, bytes.subspan(from));
}

std::u16string CopyKept(const std::string& copy)
{
    return u"its old text is kept in " + Quoted(FromNativePath(copy)) +
           u" (compare the file with the copy, keep the right text, delete the copy and run again)";
}

// Another program wrote to the file as the new text went in: putting the
// old text back would undo that. The file stays as they left it, the copy
// with it.
EFileLeftUntouched WrittenMeanwhile(const std::string& copy)
{
    return EFileLeftUntouched(u"changed while being formatted, as the new text was written; the file is left as it "
                              u"now is and " +
                              CopyKept(copy));
}

// Copies the new text over the file itself, so that its inode (links, owner,
// group, permissions, attributes) stays. A synced copy of the old text is on
// disk first and goes only once the new text is synced and read back whole.
// The old text is put back only when a call of our own write failed; when
// even that fails the copy stays, and the error names it.
void OverwriteInPlace(const std::string& os, const std::string& target, std::u16string_view path, ByteView bytes,
                      const TWriteOptions& options)
{
    const TFileStamp* unchanged = options.Unchanged;
    BeforeReplace(target);
    if (unchanged) VerifyUnchanged(os, *unchanged);
    Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) {
        if (unchanged && (errno == ELOOP || errno == ENOENT)) throw ChangedMeanwhile();
        throw FileError<EFCreateError>(kCreate, path, errno);
    }
    struct stat st;
    TIdentity id;
    if (const int err = StatWithIdentity(fd.get(), "", AT_EMPTY_PATH, st, id))
        throw FileError<EFCreateError>(kCreate, path, err);
    if (unchanged && !MatchesStamp(st, *unchanged)) throw ChangedMeanwhile();
    Bytes before;
    if (const int err = ReadToEnd(fd.get(), before)) throw FileError<EReadError>(kRead, path, err);
    if (unchanged && std::int64_t(before.size()) != unchanged->Size) throw ChangedMeanwhile();

    const TSavedCopy saved = SaveOldText(target, st, id, before, path, options.MovedCopy);
    const std::string& copy = saved.Copy;
    // Until the first byte is written the copy is not needed: whatever stops
    // us before (out of memory too) takes it away again.
    struct TCopyGuard {
        const TSavedCopy& Copy;
        bool Needed = false;
        ~TCopyGuard()
        {
            if (!Needed) RemoveCopy(Copy);
        }
    } guard{saved};
    // Taken before the last check, so that no one opens the file between
    // that check and the end of the overwrite.
    TWriteLease lease(fd.get());
    // Syncing the copy may take seconds on a busy disk: an edit saved
    // meanwhile must not be overwritten.
    if (unchanged) {
        struct stat now;
        bool same = ::fstat(fd.get(), &now) == 0 && MatchesStamp(now, *unchanged);
        if (same) {
            try {
                VerifyUnchanged(os, *unchanged);
            } catch (const EFileLeftUntouched&) {
                same = false;
            }
        }
        if (!same) {
            guard.Needed = true;
            if (const int err = RemoveCopy(saved))
                throw EFileLeftUntouched(u"changed while being formatted; the copy of its old text " +
                                         Quoted(FromNativePath(copy)) + u" could not be removed (" + ErrnoText(err) +
                                         u") - delete it");
            throw ChangedMeanwhile();
        }
    }
    // Room for a longer text first, so that a full disk stops us before the
    // file is touched (where the file system can tell). It changes the
    // file's change time, so it comes after the last check.
    if (bytes.size() > before.size() &&
        ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        throw FileError<EWriteError>(kWrite, path, errno);
    guard.Needed = true;
    int err = WriteFully(fd.get(), bytes.data(), bytes.size(), 0);
    if (!err && bytes.size() < before.size()) {
        // Cutting to length must not cut what another program added: the
        // file is still as long as our write left it, its tail still the old
        // text's. The new text itself is compared once it is synced.
        struct stat now;
        if (::fstat(fd.get(), &now) != 0) {
            err = errno;
        } else {
            const int tail = now.st_size == off_t(before.size()) ? CompareTail(fd.get(), before, bytes.size()) : kDiffers;
            if (tail == kDiffers) throw WrittenMeanwhile(copy);
            err = tail;
        }
        // An editor's save that cut the file while its tail was read would
        // have the cut make it longer again, with NUL bytes: it stays as the
        // editor left it.
        if (!err && ::fstat(fd.get(), &now) != 0) err = errno;
        if (!err && now.st_size != off_t(before.size())) throw WrittenMeanwhile(copy);
        if (!err && ::ftruncate(fd.get(), off_t(bytes.size())) != 0) err = errno;
    }
    // What our write left: a later size or time is another program's write.
    struct stat written {};
    const bool wrote = !err && ::fstat(fd.get(), &written) == 0;
    if (!err) err = SyncFile(fd.get());
    if (!err) err = ::lseek(fd.get(), 0, SEEK_SET) != 0 ? errno : CompareWithFile(fd.get(), bytes);
    // Every call of ours went through, yet the file holds other bytes:
    // another program wrote them.
    if (err == kDiffers) throw WrittenMeanwhile(copy);
    if (!err) {
        lease.Release();
        // An editor that saved by renaming a new file over the name while
        // ours went in left the new text in a file the name no longer leads
        // to: the file there now is theirs, unformatted.
        if (unchanged) {
            std::string now;
            struct stat at;
            bool found = false;
            if (ResolveLinks(os, now, &at, &found) != 0 || !found || now != unchanged->Resolved ||
                at.st_dev != st.st_dev || at.st_ino != st.st_ino) {
                RemoveCopy(saved);
                throw EFileLeftUntouched(u"changed while being formatted (replaced by another file as the new text was "
                                         u"written)");
            }
        }
        if (const int removed = RemoveCopy(saved))
            WrittenBut(path,
                       u"the new text is in place, but the copy of its old text " + Quoted(FromNativePath(copy)) +
                           u" could not be removed (" + ErrnoText(removed) + u"): delete it, or later runs leave the file alone",
                       options);
        return;
    }
    // A call failed, but someone saved an edit meanwhile: it stays.
    struct stat now {};
    if (wrote && ::fstat(fd.get(), &now) == 0 &&
        (now.st_size != written.st_size || now.st_mtim.tv_sec != written.st_mtim.tv_sec ||
         now.st_mtim.tv_nsec != written.st_mtim.tv_nsec || now.st_ctim.tv_sec != written.st_ctim.tv_sec ||
         now.st_ctim.tv_nsec != written.st_ctim.tv_nsec))
        throw WrittenMeanwhile(copy);
    const std::u16string cause = ErrnoText(err);
    const bool restored = WriteFully(fd.get(), before.data(), before.size(), 0) == 0 &&
                          ::ftruncate(fd.get(), off_t(before.size())) == 0 && SyncFile(fd.get()) == 0;
    if (!restored)
        throw FileError<EWriteError>(kWrite, path,
                                     cause + u". The file may be incomplete; its old text is kept in " +
                                         Quoted(FromNativePath(copy)));
    if (const int removed = RemoveCopy(saved))
        throw FileError<EWriteError>(kWrite, path,
                                     cause + u". The old text is back in place, but its copy " +
                                         Quoted(FromNativePath(copy)) + u" could not be removed (" + ErrnoText(removed) +
                                         u"): delete it, or later runs leave the file alone");
    throw FileError<EWriteError>(kWrite, path, cause + u"; the old text is back in place");
}

void ListInto(const std::u16string& dir, std::u16string_view mask, bool recursive, std::vector<std::u16string>& out,
              std::vector<TListProblem>* problems)
{
    auto problem = [&](std::u16string path, int err) {
        if (problems) problems->push_back({std::move(path), ErrnoText(err)});
    };
    const auto os = OsPath(dir);
    if (!os) return problem(dir, EINVAL);
    DIR* d = ::opendir(os->empty() ? "." : os->c_str());
    if (!d) return problem(dir.empty() ? u"." : dir, errno);
    std::vector<std::u16string> files, subdirs;
    std::vector<std::pair<std::u16string, int>> failed;
    const int dfd = ::dirfd(d);
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            if (errno != 0) failed.emplace_back(std::u16string(), errno);
            break;
        }
        const std::string_view raw = e->d_name;
        if (raw == "." || raw == "..") continue;
        struct stat st;
        std::u16string name = FromNativePath(raw);
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            failed.emplace_back(std::move(name), errno);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // Tool and version-control metadata (.git, .svn, ...) is no source tree.
            if (recursive && raw[0] != '.') subdirs.push_back(std::move(name));
            continue;
        }
        // A link that leads nowhere is no file, but the user's mask names it.
        if (S_ISLNK(st.st_mode) && ::fstatat(dfd, e->d_name, &st, 0) != 0) {
            if (MatchesMask(name, mask)) failed.emplace_back(std::move(name), errno);
            continue;
        }
        if (S_ISREG(st.st_mode) && MatchesMask(name, mask)) files.push_back(std::move(name));
    }
    ::closedir(d);
    std::sort(files.begin(), files.end());
    std::sort(subdirs.begin(), subdirs.end());
    std::sort(failed.begin(), failed.end());
    for (auto& [name, err] : failed) problem(name.empty() ? dir : JoinPath(dir, name), err);
    for (const auto& f : files) out.push_back(JoinPath(dir, f));
    for (const auto& s : subdirs) ListInto(JoinPath(dir, s), mask, recursive, out, problems);
}

} // namespace

std::u16string FromNativePath(std::string_view path) { return *DecodeUtf8(path, Utf8Fallback::EscapeByte); }

std::string ToNativePath(std::u16string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        const char32_t cp = NextUtf16CodePoint(path, i);
        if (cp >= 0xDC80 && cp <= 0xDCFF)
            out += char(cp - 0xDC00);
        else
            AppendUtf8(out, cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : cp);
    }
    return out;
}

bool FileExists(std::u16string_view path)
{
    const auto os = OsPath(path);
    struct stat st;
    return os && !os->empty() && ::stat(os->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::u16string_view path)
{
    const auto os = OsPath(path);
    struct stat st;
    return os && !os->empty() && ::stat(os->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

void RequireRegular(const struct stat& st, std::u16string_view path)
{
    if (S_ISDIR(st.st_mode)) throw FileError<EFOpenError>(kOpen, path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw FileError<EFOpenError>(kOpen, path, u"Not a regular file");
}

// Opens a name to read it, never hanging on a FIFO: the open does not
// block. A program that holds a write lease on a regular file (another run
// writing it) makes such an open fail with EWOULDBLOCK until its write is
// done; once the name is seen to lead to a regular file, that very file is
// opened again and the open waits for the write to end (at most the
// system's lease-break time), so its result is what is read. Returns the
// descriptor, or -1 with errno.
int OpenToRead(const char* path, int flags)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
    if (fd >= 0 || errno != EWOULDBLOCK) return fd;
    const Fd at(::open(path, O_PATH | O_CLOEXEC | flags));
    struct stat st;
    if (at.get() < 0 || ::fstat(at.get(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EWOULDBLOCK;
        return -1;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(at.get());
    do {
        fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != ENOENT) return fd;
    // No /proc to reach the file by: tried again now and then while the
    // longest lease-break time a system sets by default runs out.
    for (int tries = 0; tries < 50 * 60; ++tries) {
        ::usleep(20000);
        fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
        if (fd >= 0 || errno != EWOULDBLOCK) return fd;
    }
    return -1;
}

Bytes ReadOpened(int fd, const struct stat& st, std::u16string_view path)
{
    Bytes data;
    data.reserve(std::size_t(st.st_size));
    if (const int err = ReadToEnd(fd, data)) throw FileError<EReadError>(kRead, path, err);
    return data;
}

} // namespace

Bytes ReadAllBytes(std::u16string_view path)
{
    const auto os = OsPath(path);
    if (!os) throw FileError<EFOpenError>(kOpen, path, u"Invalid file name");
    // A FIFO is refused below, a file being written is waited for.
    Fd fd(OpenToRead(os->c_str(), 0));
    if (fd.get() < 0) throw FileError<EFOpenError>(kOpen, path, errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) throw FileError<EFOpenError>(kOpen, path, errno);
    RequireRegular(st, path);
    return ReadOpened(fd.get(), st, path);
}

namespace {

// A copy of old text beside one name of a file, by the identity its record
// names.
struct TRecordedCopy {
    TIdentity Id;
    std::string Copy;
};

// The copies beside files in a directory, read once per process: a copy
// left beside one name of a file is found through a name given it later (a
// hard link, a rename). What our own writes add meanwhile is for files
// being written, each found at its own name.
std::vector<TRecordedCopy> RecordedCopiesIn(const std::string& dirWithSlash)
{
    static std::mutex lock;
    static std::map<std::string, std::vector<TRecordedCopy>> known;
    {
        const std::lock_guard guard(lock);
        if (const auto it = known.find(dirWithSlash); it != known.end()) return it->second;
    }
    std::vector<TRecordedCopy> found;
    if (DIR* d = ::opendir(dirWithSlash.empty() ? "." : dirWithSlash.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (!name.starts_with(".") || !name.ends_with(kRecordSuffix) || name.starts_with(".~kavo-")) continue;
            std::string copy = dirWithSlash + std::string(name.substr(0, name.size() - kRecordSuffix.size())) +
                               std::string(kOldTextSuffix);
            if (const std::optional<TRecord> r = ReadRecord(copy)) found.push_back({r->Id, std::move(copy)});
        }
        ::closedir(d);
    }
    const std::lock_guard guard(lock);
    return known.try_emplace(dirWithSlash, std::move(found)).first->second;
}

} // namespace

namespace {

// How long a read waits for another run that is writing the file to finish:
// its copy is needed from before the first byte until the new text is
// synced and read back, well under a second unless the disk is very busy.
constexpr auto kWaitForAnotherRun = std::chrono::seconds(5);

// The copy of the file's old text that a run made and that still counts:
// beside this name of the file, beside another of its names in the same
// directory, in the state directory, and beside a name it had elsewhere.
// A left one is raised; one another run is making is returned, with its
// name, for the caller to wait on. A stale one beside the file goes to the
// stamp, to be named.
std::optional<std::pair<std::string, TFoundCopy>> CopyThatCounts(const std::string& resolved, const struct stat& st,
                                                                 const TIdentity& id, TFileStamp& stamp)
{
    const std::string beside = CopyBeside(resolved);
    auto counts = [&](const std::string& copy, TFoundCopy found) -> std::optional<std::pair<std::string, TFoundCopy>> {
        if (found.Live()) return std::pair{copy, std::move(found)};
        throw InterruptedRun(copy, found);
    };
    TFoundCopy found = CopyFor(beside, id, resolved, &st);
    switch (found.Kind) {
    case TCopyFor::ThisFile: return counts(beside, std::move(found));
    case TCopyFor::AnotherFile:
        stamp.StaleCopy = FromNativePath(beside);
        stamp.StaleCopyNote = StaleNote(*found.Record);
        break;
    case TCopyFor::Foreign:
        stamp.StaleCopy = FromNativePath(beside);
        stamp.StaleCopyNote = ForeignNote(found.Owner);
        break;
    case TCopyFor::None: break;
    }
    for (const TRecordedCopy& c : RecordedCopiesIn(DirOf(resolved))) {
        if (c.Copy == beside || c.Id.Dev != id.Dev || c.Id.Ino != id.Ino) continue;
        TFoundCopy other = CopyFor(c.Copy, id, resolved, &st);
        if (other.Kind == TCopyFor::ThisFile && other.Record) return counts(c.Copy, std::move(other));
    }
    // One in the state directory made for another file is named by the
    // review of that directory.
    const std::string stateDir = StateDirectory();
    if (const std::string copy = CopyInStateDirectory(stateDir, id); !copy.empty()) {
        TFoundCopy there = CopyFor(copy, id, resolved);
        if (there.Kind == TCopyFor::ThisFile) return counts(copy, std::move(there));
    }
    // Beside a name the file had before a move, or has in another directory.
    if (const std::optional<TRecord> r = ReadRecordAt(BesideRecordIn(stateDir, id));
        r && !r->Copy.empty() && r->Copy != AbsoluteNative(beside) && r->Id.SameFile(id)) {
        TFoundCopy elsewhere = CopyFor(r->Copy, id, resolved, &st, true);
        if (elsewhere.Kind == TCopyFor::ThisFile && elsewhere.Record) return counts(r->Copy, std::move(elsewhere));
    }
    return std::nullopt;
}

} // namespace

Bytes ReadFileForUpdate(std::u16string_view path, TFileStamp& stamp)
{
    const auto os = OsPath(path);
    if (!os) throw FileError<EFOpenError>(kOpen, path, u"Invalid file name");
    std::string resolved;
    if (const int err = ResolveLinks(*os, resolved)) throw FileError<EFOpenError>(kOpen, path, err);
    const auto deadline = std::chrono::steady_clock::now() + kWaitForAnotherRun;
    bool waited = false;
    for (;;) {
        Fd fd(OpenToRead(resolved.c_str(), O_NOFOLLOW));
        if (fd.get() < 0) throw FileError<EFOpenError>(kOpen, path, errno);
        struct stat st;
        TIdentity id;
        if (const int err = StatWithIdentity(fd.get(), "", AT_EMPTY_PATH, st, id))
            throw FileError<EFOpenError>(kOpen, path, err);
        RequireRegular(st, path);
        // Such a copy is for the user to compare, never to be rewritten.
        if (std::string_view(resolved).ends_with(kOldTextSuffix) || std::string_view(resolved).ends_with(kRecordSuffix))
            throw EFileLeftUntouched(u"holds the old text an interrupted run left");
        stamp = {};
        // Another run writing the file is done in a moment: its result is
        // what is read then.
        if (const auto busy = CopyThatCounts(resolved, st, id, stamp)) {
            if (std::chrono::steady_clock::now() >= deadline) throw BeingFormatted(busy->first, busy->second);
            waited = true;
            fd.Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        stamp.Resolved = resolved;
        stamp.Dev = st.st_dev;
        stamp.Ino = st.st_ino;
        stamp.Size = st.st_size;
        stamp.MTimeSec = st.st_mtim.tv_sec;
        stamp.MTimeNsec = st.st_mtim.tv_nsec;
        stamp.CTimeSec = st.st_ctim.tv_sec;
        stamp.CTimeNsec = st.st_ctim.tv_nsec;
        stamp.Mode = st.st_mode;
        stamp.WaitedForAnotherRun = waited;
        Bytes bytes = ReadOpened(fd.get(), st, path);
        // Written to as it was read (by a program that could take no lease
        // while we held the file open): read again what it then holds. The
        // stamp, of the file before, keeps such bytes from being written back.
        struct stat after;
        if (::fstat(fd.get(), &after) == 0 && !MatchesStamp(after, stamp) &&
            std::chrono::steady_clock::now() < deadline) {
            fd.Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        return bytes;
    }
}

#ifdef KAVO_TEST_HOOKS
void SetBeforeReplaceHook(TBeforeReplaceHook hook) { GBeforeReplace = hook; }
#endif

void SyncDirectory(std::u16string_view dir)
{
    const std::string os = ToNativePath(dir);
    if (const int err = SyncDirectory(os)) throw FileError<EWriteError>(u"Cannot sync directory ", dir.empty() ? u"." : dir, err);
}

namespace {

// A file renamed since its copy was made is still there under its new name
// (told apart from a later one of its inode by its birth time), and its own
// check names the copy.
bool HasFileIn(const std::string& dirWithSlash, const TIdentity& id)
{
    if (!id.HasBirth) return false;
    DIR* d = ::opendir(dirWithSlash.c_str());
    if (!d) return false;
    bool found = false;
    while (const dirent* e = ::readdir(d)) {
        struct stat st;
        TIdentity now;
        if (e->d_ino == id.Ino && StatWithIdentity(::dirfd(d), e->d_name, AT_SYMLINK_NOFOLLOW, st, now) == 0 &&
            S_ISREG(st.st_mode) && now.HasBirth && now.SameFile(id)) {
            found = true;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// The file of a copy beside it went to another directory or got a name
// there, by the record of the copy in the state directory: it is there
// still, as far as can be told, and a run over it names the copy.
bool MovedAway(const std::string& copy, const TRecord& r)
{
    const std::optional<TRecord> beside = ReadRecordAt(BesideRecordIn(StateDirectory(), r.Id));
    return beside && beside->Copy == AbsoluteNative(copy) && beside->Id.Dev == r.Id.Dev && beside->Id.Ino == r.Id.Ino;
}

std::u16string MovedNote(const TRecord& r)
{
    return u"old text of " + FromNativePath(r.Path) +
           u", a file since moved or given a name in another directory, that an interrupted run left; a run over it "
           u"there is refused until you compare it with the copy, keep the right text and delete the copy";
}

// Notes what one directory holds of ours that needs the user: the state
// directory (its temporary files removed once old enough, orphan records
// too), or one of sources or output (a copy at the name of a file that is
// there is that file's to tell about).
void ReviewDirectory(const std::string& dirWithSlash, bool stateDirectory, std::set<std::pair<dev_t, ino_t>>& seen,
                     std::vector<TStateNote>& notes)
{
    const int fd = stateDirectory ? OpenStateDirectory(dirWithSlash)
                                  : ::open(dirWithSlash.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    struct stat ds;
    // Each directory once; another user's state directory is theirs to tidy.
    if (::fstat(fd, &ds) != 0 || !seen.emplace(ds.st_dev, ds.st_ino).second ||
        (stateDirectory && ds.st_uid != ::geteuid())) {
        ::closedir(d);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if ((name.starts_with(".~kavo-") && name.ends_with(".tmp")) || name.ends_with(kRecordSuffix) ||
            name.ends_with(kOldTextSuffix) || (stateDirectory && name.ends_with(kBesideSuffix)))
            names.emplace_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    // Older than any write takes: no run can still be writing it.
    const std::time_t cutoff = std::time(nullptr) - 10 * 60;
    for (const std::string& name : names) {
        const std::string path = dirWithSlash + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (name.starts_with(".~kavo-") && name.ends_with(".tmp")) {
            if (st.st_mtim.tv_sec >= cutoff) continue;
            if (!stateDirectory) {
                notes.push_back({FromNativePath(path), u"a temporary file a killed run left - delete it"});
                continue;
            }
            if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                notes.push_back({FromNativePath(path), u"a temporary file a killed run left could not be removed (" +
                                                           ErrnoText(errno) + u") - delete it"});
        } else if (name.ends_with(kBesideSuffix)) {
            // The record of a copy beside a file that is gone again (the
            // user deleted it, or a run was killed before making it).
            const std::optional<TRecord> r = ReadRecordAt(path);
            struct stat c;
            if (st.st_mtim.tv_sec < cutoff && (!r || r->Copy.empty() || (::lstat(r->Copy.c_str(), &c) != 0 && errno == ENOENT)))
                ::unlink(path.c_str());
        } else if (name.ends_with(kRecordSuffix)) {
            // A record whose copy never came or is gone (a run killed in between).
            const std::string copy = path.substr(0, path.size() - kRecordSuffix.size()) + std::string(kOldTextSuffix);
            struct stat c;
            if (st.st_mtim.tv_sec < cutoff && ::lstat(copy.c_str(), &c) != 0 && errno == ENOENT) ::unlink(path.c_str());
        } else {
            struct stat file;
            if (!stateDirectory &&
                (!name.starts_with(".") ||
                 ::lstat((dirWithSlash + name.substr(1, name.size() - 1 - kOldTextSuffix.size())).c_str(), &file) == 0))
                continue;
            const std::optional<TRecord> r = ReadRecord(path);
            // Another run's at work, or one it has just finished with.
            if ((r && r->Live) || !SameCopyStill(path, st)) continue;
            if (!r)
                notes.push_back({FromNativePath(path), RecordlessNote()});
            else if (!OriginStillThere(*r) && (stateDirectory || !HasFileIn(dirWithSlash, r->Id)))
                notes.push_back({FromNativePath(path), u"holds " + (!stateDirectory && MovedAway(path, *r) ? MovedNote(*r)
                                                                                                         : StaleNote(*r))});
        }
    }
}

} // namespace

std::vector<TStateNote> ReviewLeftovers(const std::vector<std::u16string>& directories)
{
    std::vector<TStateNote> notes;
    std::set<std::pair<dev_t, ino_t>> seen;
    if (const std::string dir = StateDirectory(); !dir.empty()) ReviewDirectory(dir, true, seen, notes);
    for (const std::u16string& dir : directories)
        if (const auto os = OsPath(dir); os && !os->empty())
            ReviewDirectory(os->back() == '/' ? *os : *os + "/", false, seen, notes);
    return notes;
}

std::u16string WriteDirectoryOf(std::u16string_view path)
{
    const auto os = OsPath(path);
    std::string resolved;
    if (!os || ResolveLinks(*os, resolved) != 0 || resolved == *os) return ExtractFileDir(path);
    return ExtractFileDir(FromNativePath(resolved));
}

void WriteAllBytesAtomic(std::u16string_view path, ByteView bytes, const TWriteOptions& options)
{
    const auto os = OsPath(path);
    if (!os || os->empty()) throw FileError<EFCreateError>(kCreate, path, u"Invalid file name");
    auto createError = [&](int err) { return FileError<EFCreateError>(kCreate, path, err); };
    const TFileStamp* unchanged = options.Unchanged;

    std::string target = *os;
    struct stat old;
    bool exists = false;
    if (options.NewFile) {
        exists = ::lstat(target.c_str(), &old) == 0;
        if (!exists && errno != ENOENT) throw createError(errno);
    } else {
        if (const int err = ResolveLinks(*os, target, &old, &exists)) throw createError(err);
        if (!exists && errno != ENOENT) throw createError(errno);
    }
    if (unchanged && (target != unchanged->Resolved || !exists || !MatchesStamp(old, *unchanged)))
        throw ChangedMeanwhile();
    // A link still standing here is one not to follow: the rename replaces it.
    if (exists && S_ISLNK(old.st_mode)) exists = false;
    // Renaming over a directory, FIFO or device would replace it: refuse.
    if (exists && S_ISDIR(old.st_mode)) throw createError(EISDIR);
    if (exists && !S_ISREG(old.st_mode)) throw FileError<EFCreateError>(kCreate, path, u"Not a regular file");
    // A file we may not write to stays as it is, even where its directory
    // would let us replace it.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw createError(errno);

    const std::string dir = DirOf(target);
    auto directoryError = [&](int err) {
        if (!IsPermissionError(err)) return createError(err);
        const std::string_view d = dir.size() > 1 ? std::string_view(dir).substr(0, dir.size() - 1) : dir;
        const std::u16string shownDir = dir.empty() ? u"." : FromNativePath(d);
        return FileError<EFCreateError>(kCreate, path,
                                        u"The directory " + Quoted(shownDir) + u" does not allow new files (" +
                                            ErrnoText(err) + u")");
    };

    // A file with several links, or one whose owner, group or attributes a
    // new file could not get, is overwritten in place: a rename would split
    // the links or give the file away. So is a file whose directory takes no
    // new entry. A new file is what output asks for, whatever it replaces.
    if (!exists || old.st_nlink == 1 || options.NewFile) {
        TempFile temp;
        const int raw = CreateTempIn(dir, exists ? 0600 : 0666, temp.name);
        if (raw < 0 && (!exists || options.NewFile || !IsPermissionError(-raw))) throw directoryError(-raw);
        if (raw >= 0) {
            Fd fd(raw);
            bool keepsAll = true;
            if (exists) {
                const bool owned = (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) ||
                                   ::fchown(fd.get(), old.st_uid, old.st_gid) == 0;
                // A file of ours that is not theirs takes no set-id bit of theirs.
                if ((owned || options.NewFile) && ::fchmod(fd.get(), old.st_mode & (owned ? 07777 : 0777)) != 0)
                    throw createError(errno);
                keepsAll = owned && CopyExtendedAttributes(target, fd.get());
            }
            if (keepsAll || options.NewFile) {
                // The new text is complete on disk before the old one is touched.
                auto writeError = [&](int err) { return FileError<EWriteError>(kWrite, path, err); };
                if (const int err = WriteFully(fd.get(), bytes.data(), bytes.size())) throw writeError(err);
                if (const int err = SyncFile(fd.get())) throw writeError(err);
                if (const int err = fd.Close()) throw writeError(err);
                BeforeReplace(target);
                if (unchanged) VerifyUnchanged(*os, *unchanged);
                if (::rename(temp.name.c_str(), target.c_str()) != 0) throw createError(errno);
                temp.Keep();
                // The new name is in place either way; syncing only makes it outlive a power cut.
                if (options.DirectoryToSync) {
                    *options.DirectoryToSync = FromNativePath(dir);
                } else if (const int err = SyncDirectory(dir)) {
                    WrittenBut(path,
                               u"the new text is in place, but its directory could not be synced (" + ErrnoText(err) +
                                   u"): a power cut may bring the old text back",
                               options);
                }
                return;
            }
        }
    }
    OverwriteInPlace(*os, target, path, bytes, options);
}

std::u16string ExtractFilePath(std::u16string_view path)
{
    const std::size_t i = LastDelimiter(path);
    return i == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, i + 1));
}

std::u16string ExtractFileDir(std::u16string_view path)
{
    std::size_t i = LastDelimiter(path);
    if (i == std::u16string_view::npos) return {};
    // Keep a root delimiter and a doubled one; drop a single trailing one.
    if (i > 0 && path[i - 1] != kDelim) return std::u16string(path.substr(0, i));
    return std::u16string(path.substr(0, i + 1));
}

std::u16string ExtractFileName(std::u16string_view path)
{
    const std::size_t i = LastDelimiter(path);
    return std::u16string(i == std::u16string_view::npos ? path : path.substr(i + 1));
}

std::u16string ExtractFileExt(std::u16string_view path)
{
    const std::size_t i = path.find_last_of(u"./");
    if (i == std::u16string_view::npos || path[i] != u'.') return {};
    return std::u16string(path.substr(i));
}

std::u16string IncludeTrailingPathDelimiter(std::u16string_view path)
{
    std::u16string r(path);
    if (r.empty() || r.back() != kDelim) r += kDelim;
    return r;
}

std::u16string ExcludeTrailingPathDelimiter(std::u16string_view path)
{
    if (!path.empty() && path.back() == kDelim) path.remove_suffix(1);
    return std::u16string(path);
}

std::u16string JoinPath(std::u16string_view dir, std::u16string_view name)
{
    if (dir.empty() || (!name.empty() && name[0] == kDelim)) return std::u16string(name);
    return IncludeTrailingPathDelimiter(dir) + std::u16string(name);
}

std::u16string ExpandFileName(std::u16string_view path)
{
    if (path.empty()) return {};
    std::error_code ec;
    const std::string absolute = AbsoluteNative(ToNativePath(path), ec);
    if (ec) throw FileError<EInOutError>(u"Cannot expand file name ", path, ec.value());
    return FromNativePath(absolute);
}

void ForceDirectories(std::u16string_view path)
{
    const auto os = OsPath(path);
    constexpr const char16_t* kMkdir = u"Unable to create directory ";
    if (!os || os->empty()) throw FileError<EInOutError>(kMkdir, path, u"Invalid directory name");
    std::error_code ec;
    fs::create_directories(fs::path(*os), ec);
    if (ec || !DirectoryExists(path))
        throw FileError<EInOutError>(kMkdir, path, ec ? ec.value() : ENOTDIR);
}

std::u16string PathKey(std::u16string_view path) { return ExpandFileName(path); }

std::u16string NameKey(std::u16string_view name) { return std::u16string(name); }

bool MatchesMask(std::u16string_view name, std::u16string_view mask)
{
    // Greedy match with backtracking to the last "*": O(name * mask) at worst.
    std::size_t n = 0, m = 0;
    std::size_t starM = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starM != std::u16string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

bool IsDelphiSourceName(std::u16string_view name)
{
    static constexpr std::u16string_view CExtensions[] = {u".pas", u".dpr", u".dpk", u".inc"};
    const std::u16string ext = AsciiLowerCase(ExtractFileExt(name));
    return std::find(std::begin(CExtensions), std::end(CExtensions), ext) != std::end(CExtensions);
}

bool MaskLeavesExtensionOpen(std::u16string_view mask)
{
    const std::u16string ext = ExtractFileExt(mask);
    return ext.empty() || ext.find_first_of(u"*?") != std::u16string::npos;
}

std::vector<std::u16string> ListFiles(std::u16string_view dir, std::u16string_view mask, bool recursive,
                                      std::vector<TListProblem>* problems)
{
    std::vector<std::u16string> out;
    ListInto(std::u16string(dir), mask, recursive, out, problems);
    return out;
}

} // namespace kavo::platform
