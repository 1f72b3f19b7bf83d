/*
 * Tests the file layer against a real file system: native paths, existence checks, whole-file
 * reads, atomic writes and their failures, path-string helpers, directory creation, mask matching
 * and listing. The FileSystem fixture gives each test a fresh directory and a separate state
 * directory for XDG_STATE_HOME, and restores both afterwards. Steps that must not run as root go
 * through AsOrdinaryUser, and ExpectError turns a thrown exception into its message for checking.
 */
#include "platform/Files.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "tests/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kavo::platform;
namespace fs = std::filesystem;

namespace {

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the six X's in place, so the template must be a writable array; the
        // finished name stays in it.
        char tmpl[] = "/tmp/kavo-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // Copies of old text that in-place writes keep meanwhile go here,
        // not into the home directory of whoever runs the tests.
        char stateTmpl[] = "/tmp/kavo-state-XXXXXX";
        ASSERT_NE(::mkdtemp(stateTmpl), nullptr);
        state_ = stateTmpl;
        // Records whether XDG_STATE_HOME was set at all, so TearDown can unset it instead of
        // leaving the test's value or an empty one.
        if (const char* old = std::getenv("XDG_STATE_HOME")) oldState_ = old;
        ::setenv("XDG_STATE_HOME", state_.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
        fs::remove_all(state_, ec);
        if (oldState_) ::setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
    }

    // Native path below the fixture's directory, and its UTF-16 form.
    std::string N(const std::string& rel) const { return root_ + "/" + rel; }
    std::u16string P(const std::string& rel) const { return FromNativePath(N(rel)); }

    // Setup writes through std::ofstream, not the code under test, and in binary mode so NUL, 0xFF
    // and CR LF reach the file as given.
    void Write(const std::string& rel, const std::string& content) const
    {
        std::ofstream(N(rel), std::ios::binary) << content;
    }
    std::string Read(const std::string& rel) const
    {
        const Bytes b = ReadAllBytes(P(rel));
        return std::string(b.begin(), b.end());
    }
    // Lists the direct entries of the test directory, sorted so the comparison does not depend on
    // directory order; tests use it to show that no temporary file is left.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root_, state_;
    std::optional<std::string> oldState_;
};

// Runs f and returns the message of the E it throws. Any other Exception, or no exception at all,
// records a failure and returns an empty string, so a later find() on the message fails too.
// Exceptions not derived from Exception are not caught here.
template <class E, class F>
std::u16string ExpectError(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    } catch (const Exception& e) {
        ADD_FAILURE() << "wrong class " << e.ClassName() << ": " << e.what();
        return {};
    }
    ADD_FAILURE() << "no error";
    return {};
}

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

} // namespace

// Every byte string, valid UTF-8 or not, must survive FromNativePath followed by ToNativePath
// unchanged, so any name the OS lists can be opened again.
TEST(NativePath, EveryByteStringRoundTrips)
{
    const std::string cases[] = {
        "plain/Unit1.pas", "caf\xC3\xA9", "bad\xE9name", "\xFF\xFE", "\xED\xA0\x80", "\xF0\x9F\x98\x80",
        "\xC3", "\x80\x80\x80",
    };
    for (const auto& c : cases) EXPECT_EQ(ToNativePath(FromNativePath(c)), c);
    // a runs from 1 to 255 and b takes 1, 8, ... up to 253, so 255 × 37 = 9435 two-byte names are
    // tried.
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; b += 7) {
            const std::string s{char(a), char(b)};
            EXPECT_EQ(ToNativePath(FromNativePath(s)), s) << a << " " << b;
        }
    EXPECT_EQ(FromNativePath("caf\xC3\xA9"), u"caf\u00E9");
    // An unpaired surrogate that no OS name produces cannot be spelled in UTF-8.
    EXPECT_EQ(ToNativePath(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// FileExists holds only for a regular file and DirectoryExists only for a directory, both
// following symlinks; FIFOs, devices, dangling links, paths through a file and the empty path are
// neither.
TEST_F(FileSystem, ExistenceTests)
{
    Write("file.pas", "x");
    fs::create_directory(N("dir"));
    ASSERT_EQ(::mkfifo(N("fifo").c_str(), 0644), 0);
    fs::create_symlink(N("file.pas"), N("link-file"));
    fs::create_symlink(N("dir"), N("link-dir"));
    fs::create_symlink(N("missing"), N("dangling"));
    // The last case needs the NUL kept: cut at the NUL, the path would name file.pas, which
    // exists.
    struct Case { std::u16string path; bool file, dir; } cases[] = {
        {P("file.pas"), true, false},
        {P("dir"), false, true},
        {P("fifo"), false, false},
        {P("link-file"), true, false},
        {P("link-dir"), false, true},
        {P("dangling"), false, false},
        {P("missing"), false, false},
        {P("file.pas/x"), false, false},
        {u"/dev/null", false, false},
        {u"", false, false},
        {P("file.pas") + std::u16string(1, u'\0') + u"x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.file) << ToUtf8(c.path);
        EXPECT_EQ(DirectoryExists(c.path), c.dir) << ToUtf8(c.path);
    }
}

// Bytes come back exactly, including NUL, 0xFF and CR LF; an empty file gives empty Bytes, and a
// 200000-byte file comes back at full size.
TEST_F(FileSystem, ReadAllBytes)
{
    Write("a.pas", std::string("a\0\xFF\r\n", 5));
    Write("empty", "");
    EXPECT_EQ(ReadAllBytes(P("a.pas")), B(std::string_view("a\0\xFF\r\n", 5)));
    EXPECT_TRUE(ReadAllBytes(P("empty")).empty());

    const std::string big(200000, 'q');
    Write("big", big);
    EXPECT_EQ(ReadAllBytes(P("big")).size(), big.size());

    fs::create_directory(N("dir"));
    ASSERT_EQ(::mkfifo(N("fifo").c_str(), 0644), 0);
    // A missing path, a directory and a FIFO each throw EFOpenError whose message holds Cannot
    // open file, the quoted path, a period and a space, then the system reason.
    for (const std::string rel : {"missing", "dir", "fifo"}) {
        const std::u16string msg = ExpectError<EFOpenError>([&] { ReadAllBytes(P(rel)); });
        EXPECT_NE(msg.find(u"Cannot open file \"" + P(rel) + u"\". "), std::u16string::npos) << ToUtf8(msg);
    }
    // For the missing file, the reason part is the system's own text for the error.
    EXPECT_NE(ExpectError<EFOpenError>([&] { ReadAllBytes(P("missing")); }).find(u"No such file"),
              std::u16string::npos);
}

// Another program (another run) that writes a file under a write lease
// makes an open that does not wait fail meanwhile: both reads wait for the
// write instead and get its result, as the file's owner and as an ordinary
// user. A FIFO is still refused without waiting (above).
TEST_F(FileSystem, FileWrittenUnderALeaseIsReadOnceTheWriteIsDone)
{
    // Breaking a lease sends SIGIO to its holder, and SIGIO's default action ends the process, so
    // the signal is ignored here and the old action restored at the end.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGIO, &ignore, &old), 0);
    // One round: lease a fresh a.pas for writing, start a reader, wait until its open starts
    // breaking the lease, write new in place and release. It returns what the reader got, or a
    // marker when the lease or the write failed.
    auto step = [&](bool forUpdate) -> std::string {
        Write("a.pas", "old");
        const int fd = ::open(N("a.pas").c_str(), O_RDWR | O_CLOEXEC);
        // A file system or caller that cannot take a write lease makes the round return no lease,
        // which skips the test below.
        if (fd < 0 || ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) return "no lease";
        std::string got;
        std::thread reader([&] {
            try {
                TFileStamp stamp;
                const Bytes b = forUpdate ? ReadFileForUpdate(P("a.pas"), stamp) : ReadAllBytes(P("a.pas"));
                got.assign(b.begin(), b.end());
            } catch (const Exception& e) {
                got = ToUtf8(e.Message());
            }
        });
        // The reader's open asks for the lease back; the write goes on.
        for (int i = 0; i < 500 && ::fcntl(fd, F_GETLEASE) == F_WRLCK; ++i) ::usleep(10000);
        // Same length at offset 0, so the reader must see exactly new, never old or a mix of the
        // two.
        const bool written = ::pwrite(fd, "new", 3, 0) == 3;
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        reader.join();
        ::close(fd);
        return written ? got : "not written";
    };
    for (const bool forUpdate : {false, true}) {
        SCOPED_TRACE(forUpdate ? "read to be written back" : "read");
        const std::string got = step(forUpdate);
        // GTEST_SKIP returns at once, so neither the update round nor the ordinary-user round
        // runs.
        if (got == "no lease") GTEST_SKIP() << "the file system under " << root_ << " grants no leases";
        EXPECT_EQ(got, "new");
        // Only root can switch users, so the ordinary-user round, given the test and state
        // directories, runs just under root.
        if (::geteuid() == 0) {
            EXPECT_EQ(kavo::testrun::AsOrdinaryUser({root_, state_}, [&] { return step(forUpdate); }), "new");
        }
    }
    ::sigaction(SIGIO, &old, nullptr);
}

// A new file gets 0666 less the umask, and replacing or emptying it leaves exactly one entry
// behind.
TEST_F(FileSystem, AtomicWriteCreatesAndReplaces)
{
    WriteAllBytesAtomic(P("new.pas"), B("hello"));
    EXPECT_EQ(Read("new.pas"), "hello");
    // The umask can only be read by setting it, so 022 is set and the real value is put back at
    // once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat st;
    ASSERT_EQ(::stat(N("new.pas").c_str(), &st), 0);
    // With the common umask 022, this expects 0666 & ~022 = 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    WriteAllBytesAtomic(P("new.pas"), B("second"));
    EXPECT_EQ(Read("new.pas"), "second");
    // An empty buffer must still truncate the file to zero bytes.
    WriteAllBytesAtomic(P("new.pas"), {});
    EXPECT_EQ(Read("new.pas"), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"new.pas"}); // no temporary file left

    // A name at the length limit still leaves room for the temporary file.
    const std::string longName(255, 'n');
    WriteAllBytesAtomic(P(longName), B("x"));
    EXPECT_EQ(Read(longName), "x");
}

// Each old mode, the unusual 0604 included, must carry over to the new text; masking with 07777
// also catches a stray set-id or sticky bit.
TEST_F(FileSystem, AtomicWriteKeepsPermissionBits)
{
    for (mode_t mode : {mode_t(0640), mode_t(0755), mode_t(0600), mode_t(0604)}) {
        Write("f.pas", "old");
        ASSERT_EQ(::chmod(N("f.pas").c_str(), mode), 0);
        WriteAllBytesAtomic(P("f.pas"), B("new"));
        struct stat st;
        ASSERT_EQ(::stat(N("f.pas").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(Read("f.pas"), "new");
    }
}

// Writing through a link must write the file at the end of the chain and leave every link a link.
// A dangling link gets its target created, and the target keeps mode 0640.
TEST_F(FileSystem, AtomicWriteThroughSymlinksKeepsTheLinks)
{
    fs::create_directory(N("real"));
    Write("real/target.pas", "old");
    ASSERT_EQ(::chmod(N("real/target.pas").c_str(), 0640), 0);
    // A relative target is resolved from the link's own directory, root_, not from the current
    // directory.
    fs::create_symlink("real/target.pas", N("rel-link"));     // relative
    fs::create_symlink(N("rel-link"), N("abs-link"));         // chain
    fs::create_symlink("real/created.pas", N("dangling"));    // target does not exist yet

    WriteAllBytesAtomic(P("abs-link"), B("via chain"));
    EXPECT_TRUE(fs::is_symlink(N("abs-link")));
    EXPECT_TRUE(fs::is_symlink(N("rel-link")));
    EXPECT_EQ(Read("real/target.pas"), "via chain");
    struct stat st;
    ASSERT_EQ(::stat(N("real/target.pas").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    WriteAllBytesAtomic(P("rel-link"), B("direct"));
    EXPECT_TRUE(fs::is_symlink(N("rel-link")));
    EXPECT_EQ(Read("real/target.pas"), "direct");

    WriteAllBytesAtomic(P("dangling"), B("made"));
    EXPECT_TRUE(fs::is_symlink(N("dangling")));
    EXPECT_EQ(Read("real/created.pas"), "made");

    // Two links naming each other never reach a file, so the write must fail with EFCreateError
    // rather than follow them forever.
    fs::create_symlink(N("loop-b"), N("loop-a"));
    fs::create_symlink(N("loop-a"), N("loop-b"));
    ExpectError<EFCreateError>([&] { WriteAllBytesAtomic(P("loop-a"), B("x")); });
}

// Each failing path must give EFCreateError with the path and the system reason, while every
// existing file and directory stays as it was.
TEST_F(FileSystem, FailedAtomicWriteLeavesOldFileWhole)
{
    Write("file.pas", "old content");
    fs::create_directory(N("dir.pas"));
    Write("dir.pas/inner", "keep");
    ASSERT_EQ(::mkfifo(N("fifo.pas").c_str(), 0644), 0);

    struct Case { std::string rel; const char16_t* reason; } cases[] = {
        {"no-such-dir/u.pas", u"No such file"},
        {"file.pas/u.pas", u"Not a directory"},
        {"dir.pas", u"Is a directory"},
        {"fifo.pas", u"Not a regular file"},
    };
    for (const auto& c : cases) {
        const std::u16string msg = ExpectError<EFCreateError>([&] { WriteAllBytesAtomic(P(c.rel), B("new")); });
        EXPECT_NE(msg.find(u"Cannot create file \"" + P(c.rel) + u"\". "), std::u16string::npos) << ToUtf8(msg);
        EXPECT_NE(msg.find(c.reason), std::u16string::npos) << ToUtf8(msg);
    }
    EXPECT_EQ(Read("file.pas"), "old content");
    EXPECT_EQ(Read("dir.pas/inner"), "keep");
    // Only what setup made remains, so no failure left a temporary file.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"dir.pas", "fifo.pas", "file.pas"}));
    ExpectError<EFCreateError>([&] { WriteAllBytesAtomic(u"", B("x")); });
}

// Its own read-only file, in a directory it may write to: only the file's
// mode refuses the user, although a rename could replace the file.
TEST_F(FileSystem, AtomicWriteRefusesReadOnlyFile)
{
    Write("ro.pas", "old");
    ASSERT_EQ(::chmod(N("ro.pas").c_str(), 0444), 0);
    // Runs as an ordinary user, since root would ignore the 0444 mode.
    const std::string refusal = kavo::testrun::AsOrdinaryUser({root_, state_}, [&] {
        try {
            WriteAllBytesAtomic(P("ro.pas"), B("new"));
            return std::string("written");
        } catch (const Exception& e) {
            return e.ClassName() + std::string(": ") + e.what();
        }
    });
    EXPECT_EQ(refusal, "EFCreateError: Cannot create file \"" + N("ro.pas") + "\". Permission denied");
    // The old text shows that no rename replaced the file, although the directory is writable.
    EXPECT_EQ(Read("ro.pas"), "old");
}

// Writing stops half-way: the file-size limit makes write() fail even for
// root, after the temporary file exists. A file with another hard link is
// overwritten in place, but its new text too goes to a temporary file first,
// so the failure leaves the old file whole with both its names.
TEST_F(FileSystem, WriteErrorRemovesTemporaryAndKeepsOldFile)
{
    // One round for a single file and one for a file with a second hard link, which takes the
    // in-place path.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked file" : "single file");
        Write("file.pas", "old content");
        if (linked) fs::create_hard_link(N("file.pas"), N("link.pas"));
        struct rlimit saved;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // A write past the size limit raises SIGXFSZ, whose default action ends the process; with
        // the signal ignored, the write returns an error instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Room for the old text and the note of where a copy of it came from.
        small.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

        // 4000 bytes exceed the 1024-byte limit, so the failure comes from writing, as
        // EWriteError, not from creating the file.
        const std::u16string msg =
            ExpectError<EWriteError>([&] { WriteAllBytesAtomic(P("file.pas"), Bytes(4000, 'x')); });

        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_NE(msg.find(u"Cannot write file \"" + P("file.pas") + u"\". "), std::u16string::npos) << ToUtf8(msg);
        EXPECT_EQ(Read("file.pas"), "old content");
        if (linked) {
            // Still two names for one file, so the failed write neither unlinked nor replaced it.
            EXPECT_EQ(fs::hard_link_count(N("file.pas")), 2u);
            EXPECT_EQ(Entries(), (std::vector<std::string>{"file.pas", "link.pas"}));
            fs::remove(N("link.pas"));
        } else {
            EXPECT_EQ(Entries(), std::vector<std::string>{"file.pas"});
        }
    }
}

// A linked file keeps the copy of its old text only in a state directory of
// the user's own: never in a directory of another user that XDG_STATE_HOME
// is, leads to through a symlink, or would be made in. Without one the file
// is not written, and nothing is made there. Root is refused as anyone is.
TEST_F(FileSystem, LinkedFileWritesNoCopyIntoAnotherUsersDirectory)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a directory of another user";
    char otherTmpl[] = "/tmp/kavo-other-XXXXXX";
    ASSERT_NE(::mkdtemp(otherTmpl), nullptr);
    const std::string other = otherTmpl;
    // other now belongs to uid and gid 4242, not to the user running the test, and anyone may
    // write in it.
    ASSERT_EQ(::chown(other.c_str(), 4242, 4242), 0);
    ASSERT_EQ(::chmod(other.c_str(), 0777), 0);
    fs::create_directory_symlink(other, N("to-other"));
    // Root's, anyone may use it, but its place is another user's to swap.
    fs::create_directory(other + "/roots");
    ASSERT_EQ(::chmod((other + "/roots").c_str(), 0777), 0);
    struct Case {
        std::string state;
        std::string why;
    } cases[] = {
        {other, " belongs to another user"},
        {N("to-other"), " belongs to another user"},
        {N("to-other") + "/new/state", " would be made in a directory of another user"},
        {other + "/roots", " is in a directory of another user"},
        {N("to-other") + "/roots", " is in a directory of another user"},
    };
    for (const bool ordinary : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.state + (ordinary ? ", as an ordinary user" : ", as root"));
            // Fresh old text for each case, writable by anyone so the ordinary user reaches the
            // state-directory check instead of a permission error.
            Write("file.pas", "old");
            ::chmod(N("file.pas").c_str(), 0666);
            // Recreated so link.pas is again a second name of the new file.pas; remove returns
            // false without error when the link is absent.
            fs::remove(N("link.pas"));
            fs::create_hard_link(N("file.pas"), N("link.pas"));
            // Points XDG_STATE_HOME at the case's directory and returns written, or the class and
            // message of the exception.
            auto write = [&] {
                ::setenv("XDG_STATE_HOME", c.state.c_str(), 1);
                try {
                    WriteAllBytesAtomic(P("link.pas"), B("new"));
                    return std::string("written");
                } catch (const Exception& e) {
                    return e.ClassName() + std::string(": ") + e.what();
                }
            };
            const std::string result = ordinary ? kavo::testrun::AsOrdinaryUser({root_}, write) : write();
            ::setenv("XDG_STATE_HOME", state_.c_str(), 1);
            // Only the state path and the reason differ between cases; the 2 in the text is
            // link.pas's hard-link count.
            EXPECT_EQ(result, "EFCreateError: Cannot create file \"" + N("link.pas") +
                                  "\". No place on disk for a copy of its old text (in the state directory: "
                                  "XDG_STATE_HOME " +
                                  c.state + c.why +
                                  "; beside it: a run through another of its 2 names (hard links) would not find it "
                                  "there); XDG_STATE_HOME chooses the state directory");
            EXPECT_EQ(Read("file.pas"), "old");
            // other must still hold just roots, so no state directory, new/state included, was
            // made in it.
            EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1);
            EXPECT_TRUE(fs::is_empty(other + "/roots"));
        }
    }
    fs::remove_all(other);
}

// The writes that succeed: a linked file stays one file under both names.
TEST_F(FileSystem, AtomicWriteKeepsHardLinks)
{
    Write("file.pas", "old content");
    ASSERT_EQ(::chmod(N("file.pas").c_str(), 0640), 0);
    fs::create_hard_link(N("file.pas"), N("link.pas"));
    // A longer text, then a shorter one: the second must truncate, or 'short' over 'longer new
    // content' would read 'shortr new content'.
    for (const std::string text : {"longer new content", "short"}) {
        WriteAllBytesAtomic(P("link.pas"), B(text));
        EXPECT_EQ(Read("file.pas"), text);
        // Both names must still be one file, so the new text went into the existing file rather
        // than a replacement.
        EXPECT_TRUE(fs::equivalent(N("file.pas"), N("link.pas")));
        struct stat st;
        ASSERT_EQ(::stat(N("file.pas").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"file.pas", "link.pas"}));
        // The copy of the old text, kept in the state directory meanwhile, is gone.
        EXPECT_TRUE(fs::is_empty(state_ + "/kavo-formatter"));
    }
}

TEST(PathParts, DelphiResults)
{
    // Splits at the last '/'. ExtractFileDir drops the trailing delimiter except at the root and
    // after another delimiter, as a//c shows. The extension starts at the last dot of the name, so
    // .editorconfig is all extension and a.tar.gz gives .gz.
    struct Case { std::u16string path, filePath, dir, name, ext; } cases[] = {
        {u"a/b/c.pas", u"a/b/", u"a/b", u"c.pas", u".pas"},
        {u"/c.pas", u"/", u"/", u"c.pas", u".pas"},
        {u"c.pas", u"", u"", u"c.pas", u".pas"},
        {u"/a/b/", u"/a/b/", u"/a/b", u"", u""},
        {u"a//c", u"a//", u"a//", u"c", u""},
        {u"/src.d/Makefile", u"/src.d/", u"/src.d", u"Makefile", u""},
        {u"/x/.editorconfig", u"/x/", u"/x", u".editorconfig", u".editorconfig"},
        {u"/x/name.", u"/x/", u"/x", u"name.", u"."},
        {u"/x/a.tar.gz", u"/x/", u"/x", u"a.tar.gz", u".gz"},
        {u"", u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath) << ToUtf8(c.path);
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << ToUtf8(c.path);
        EXPECT_EQ(ExtractFileName(c.path), c.name) << ToUtf8(c.path);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << ToUtf8(c.path);
    }
}

TEST(PathParts, DelimitersAndJoin)
{
    // IncludeTrailingPathDelimiter adds '/' only when it is missing, even to the empty path;
    // ExcludeTrailingPathDelimiter removes one even from '/', leaving the empty string.
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a"), u"/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(u"/a/"), u"/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(u""), u"/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a/"), u"/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/a"), u"/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/"), u"");

    // JoinPath adds '/' only when dir lacks one and gives name alone for an empty dir. An absolute
    // name is kept and dir dropped, and an empty name leaves a trailing '/'.
    struct Case { std::u16string dir, name, joined; } cases[] = {
        {u"/out", u"u.pas", u"/out/u.pas"},
        {u"/out/", u"u.pas", u"/out/u.pas"},
        {u"/", u".editorconfig", u"/.editorconfig"},
        {u"", u"u.pas", u"u.pas"},
        {u"rel", u"sub/u.pas", u"rel/sub/u.pas"},
        {u"/out", u"/abs/u.pas", u"/abs/u.pas"},
        {u"/out", u"", u"/out/"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPath(c.dir, c.name), c.joined) << ToUtf8(c.dir) << " + " << ToUtf8(c.name);
}

TEST_F(FileSystem, ExpandFileNameIsLexicalAndAbsolute)
{
    fs::create_directories(N("real/sub"));
    fs::create_symlink(N("real"), N("link"));
    const std::u16string root = FromNativePath(root_);
    // Removes '.', doubled '/' and 'name/..' as text, without resolving symlinks; the empty path
    // stays empty.
    struct Case { std::u16string in, out; } cases[] = {
        {root + u"/real/sub/../u.pas", root + u"/real/u.pas"},
        {root + u"/./real//u.pas", root + u"/real/u.pas"},
        {root + u"/link/sub/u.pas", root + u"/link/sub/u.pas"}, // no symlink resolution
        {root + u"/link/../u.pas", root + u"/u.pas"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandFileName(c.in), c.out) << ToUtf8(c.in);

    const fs::path saved = fs::current_path();
    // Relative inputs are made absolute against the current directory, which is changed here and
    // put back afterwards.
    fs::current_path(N("real"));
    EXPECT_EQ(ExpandFileName(u"sub/u.pas"), root + u"/real/sub/u.pas");
    EXPECT_EQ(ExpandFileName(u"../u.pas"), root + u"/u.pas");
    // PathKey applies the same expansion, so a relative and an absolute spelling of one file share
    // a key, while letter case stays significant.
    EXPECT_EQ(PathKey(u"./sub/../u.pas"), PathKey(root + u"/real/u.pas"));
    EXPECT_NE(PathKey(u"U.pas"), PathKey(u"u.pas")); // no case folding
    fs::current_path(saved);
}

TEST_F(FileSystem, ForceDirectories)
{
    // Makes every missing level, is quiet when all levels exist, and ignores a trailing '/'.
    ForceDirectories(P("a/b/c"));
    EXPECT_TRUE(DirectoryExists(P("a/b/c")));
    ForceDirectories(P("a/b/c"));   // already there
    ForceDirectories(P("a/d/e/"));  // trailing delimiter
    EXPECT_TRUE(DirectoryExists(P("a/d/e")));

    Write("file", "x");
    // A level that is a file, or the empty path, throws EInOutError and leaves the file as it was.
    ExpectError<EInOutError>([&] { ForceDirectories(P("file")); });
    ExpectError<EInOutError>([&] { ForceDirectories(P("file/sub")); });
    ExpectError<EInOutError>([&] { ForceDirectories(u""); });
    EXPECT_EQ(Read("file"), "x");
}

TEST(MatchesMask, Table)
{
    // '*' matches any run of code units, including none and a leading dot, and '?' matches exactly
    // one code unit. Every other character, brackets too, matches only itself, with case kept. The
    // last case, many stars over a name with no c, must finish and fail.
    struct Case { const char16_t* name; const char16_t* mask; bool match; } cases[] = {
        {u"Unit1.pas", u"*.pas", true},
        {u"Unit1.PAS", u"*.pas", false},       // case-sensitive
        {u"Unit1.pas.bak", u"*.pas", false},
        {u".pas", u"*.pas", true},
        {u".hidden.pas", u"*.pas", true},      // leading dot matched by *
        {u".hidden", u"?hidden", true},        // and by ?
        {u"a.pas", u"?.pas", true},
        {u"ab.pas", u"?.pas", false},
        {u".pas", u"?.pas", false},
        {u"anything", u"*", true},
        {u"", u"*", true},
        {u"", u"?", false},
        {u"", u"", true},
        {u"a", u"", false},
        {u"Makefile", u"*.*", false},          // no special meaning of *.*
        {u"a.b", u"*.*", true},
        {u"abcabd", u"*abd", true},
        {u"abcabd", u"a*c*d", true},
        {u"abcab", u"a*c*d", false},
        {u"a*b", u"a[*]b", false},             // brackets are literal
        {u"a[x]b", u"a[x]b", true},
        {u"a\u00fcb", u"a?b", true},
        {u"x\U0001F600", u"x?", false},        // a surrogate pair is two code units
        {u"x\U0001F600", u"x??", true},
        {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*a*c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << ToUtf8(c.name) << " ~ " << ToUtf8(c.mask);
}

TEST_F(FileSystem, ListFilesOrderAndFilters)
{
    for (const char* d : {"sub2", "sub1/deeper", "dir-named.pas"}) fs::create_directories(N(d));
    for (const char* f : {"b.pas", "a.pas", "A.PAS", "c.txt", ".hidden.pas", "sub2/w.pas", "sub1/x.pas",
                          "sub1/deeper/y.pas", "dir-named.pas/z.pas"})
        Write(f, "x");
    fs::create_directory_symlink(N("sub1"), N("link-to-dir"));
    fs::create_symlink(N("a.pas"), N("link-to-file.pas"));
    fs::create_symlink(N("nowhere"), N("dangling.pas"));
    ASSERT_EQ(::mkfifo(N("fifo.pas").c_str(), 0644), 0);

    const std::u16string root = FromNativePath(root_);
    using V = std::vector<std::u16string>;
    // Non-recursive results are sorted full paths of regular files matching the mask, a link to a
    // file included; dir-named.pas, the FIFO, the dangling link and A.PAS are left out.
    const V top = {root + u"/.hidden.pas", root + u"/a.pas", root + u"/b.pas", root + u"/link-to-file.pas"};
    EXPECT_EQ(ListFiles(root, u"*.pas", false), top);
    EXPECT_EQ(ListFiles(root + u"/", u"*.pas", false), top);

    // Recursive order is the top directory's files, then each subdirectory in name order, with its
    // own files before deeper ones; link-to-dir is not followed, or sub1's files would appear a
    // second time.
    V all = top;
    for (const char16_t* rel : {u"/dir-named.pas/z.pas", u"/sub1/x.pas", u"/sub1/deeper/y.pas", u"/sub2/w.pas"})
        all.push_back(root + rel);
    EXPECT_EQ(ListFiles(root, u"*.pas", true), all);

    EXPECT_EQ(ListFiles(root, u"?.pas", false), (V{root + u"/a.pas", root + u"/b.pas"}));
    EXPECT_EQ(ListFiles(root, u"*.PAS", true), V{root + u"/A.PAS"});
    EXPECT_TRUE(ListFiles(root + u"/missing", u"*", true).empty());

    // The dangling link is named by the mask, so it is reported, not dropped.
    std::vector<TListProblem> problems;
    // The FIFO, which the mask also names, produces no problem entry; only the dangling link does.
    ListFiles(root, u"*.pas", false, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Path, root + u"/dangling.pas");
    EXPECT_EQ(problems[0].Reason, u"No such file or directory");
    // problems is not cleared between calls: *.txt names no problem entry, and the count stays 1.
    ListFiles(root, u"*.txt", false, &problems);
    EXPECT_EQ(problems.size(), 1u);
}

TEST(MatchesMask, OpenExtensionsTakeOnlyDelphiSources)
{
    struct Case {
        const char16_t* mask;
        bool open;
    } masks[] = {
        {u"*", true},      {u"Unit1.*", true}, {u"*.p*", true},   {u"Unit?", true}, {u"*.pa?", true},
        {u"*.pas", false}, {u"*.pp", false},   {u"a*.dfm", false}, {u"*.", false},
    };
    // A mask counts as open when its extension part is a wildcard or absent, as in Unit?; a fixed
    // extension, or the empty one after a trailing dot, is not open.
    for (const auto& c : masks) EXPECT_EQ(MaskLeavesExtensionOpen(c.mask), c.open) << ToUtf8(c.mask);

    struct Name {
        const char16_t* name;
        bool delphi;
    } names[] = {
        {u"a.pas", true},  {u"A.PAS", true},   {u"p.dpr", true},   {u"k.Dpk", true},     {u"i.inc", true},
        {u".pas", true},   {u"a.dfm", false},  {u"a.dproj", false}, {u"a.pas.bak", false}, {u"Makefile", false},
        {u"a.pp", false},  {u"dir.pas/x", false},
    };
    // Only the last extension counts, in any letter case, among .pas, .dpr, .dpk and .inc; .pas as
    // a whole name counts, while a .pas directory part does not.
    for (const auto& c : names) EXPECT_EQ(IsDelphiSourceName(c.name), c.delphi) << ToUtf8(c.name);
}

TEST_F(FileSystem, ListFilesReportsUnreadableDirectories)
{
    fs::create_directories(N("closed"));
    fs::create_directories(N("open"));
    Write("closed/hidden.pas", "x");
    Write("open/seen.pas", "x");
    ASSERT_EQ(::chmod(N("closed").c_str(), 0), 0);
    // Runs as an ordinary user, since root can read a mode-0 directory; closed is reported while
    // the listing still goes on into open.
    const std::string listed = kavo::testrun::AsOrdinaryUser({root_}, [&] {
        std::vector<TListProblem> problems;
        std::string out;
        for (const auto& f : ListFiles(FromNativePath(root_), u"*.pas", true, &problems)) out += ToUtf8(f) + "\n";
        for (const auto& p : problems) out += "cannot read " + ToUtf8(p.Path) + ": " + ToUtf8(p.Reason) + "\n";
        return out;
    });
    ::chmod(N("closed").c_str(), 0755);
    EXPECT_EQ(listed, N("open/seen.pas") + "\ncannot read " + N("closed") + ": Permission denied\n");
}

TEST_F(FileSystem, ListFilesRelativeDirAndOddNames)
{
    Write("caf\xC3\xA9.pas", "utf8");
    Write("bad\xE9.pas", "latin1");
    const fs::path saved = fs::current_path();
    fs::current_path(root_);
    // Listed paths keep the form the directory was given in: the empty directory gives bare names,
    // and '.' puts ./ in front.
    const auto files = ListFiles(u"", u"*.pas", false);
    const auto dotted = ListFiles(u".", u"*.pas", false);
    fs::current_path(saved);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1], u"caf\u00e9.pas");
    EXPECT_EQ(dotted[1], u"./caf\u00e9.pas");
    // A name that is not UTF-8 can be read back through the listed path.
    const auto full = ListFiles(FromNativePath(root_), u"bad*", false);
    ASSERT_EQ(full.size(), 1u);
    const Bytes content = ReadAllBytes(full[0]);
    EXPECT_EQ(std::string(content.begin(), content.end()), "latin1");
}
