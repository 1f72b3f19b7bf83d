/*
 * Checks TEditorConfig. IsRoot reads the preamble, the lines before the first section.
 * ApplyContent merges every section whose glob matches a file into a property map. GlobToRegex and
 * MatchGlob translate a glob and match it against a path relative to a base directory.
 * ResolveForFile walks from a file's directory upward, applying each .editorconfig found so that
 * nearer files override farther ones, and stops after a file whose preamble sets root.
 * TEditorConfigCache gives the same answers while reading each file once per run, even when
 * threads share it.
 */
#include "EditorConfigTempDir.h"
#include "config/EditorConfig.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "tests/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace kavo::formatter;
using kavo::platform::U;
using kavo::platform::ToUtf8;
using namespace std::string_literals;

namespace {

// The expected strings list keys in ascending order, so these tests rely on TEcProperties
// iterating in key order.
std::string Dump(const TEcProperties& props)
{
    std::string s;
    for (const auto& [k, v] : props) s += ToUtf8(k) + "=" + ToUtf8(v) + ";";
    return s;
}

// With the default base "/p" and file "/p/u.pas", sections "[*]" and "[*.pas]" match and "[*.inc]"
// does not.
TEcProperties Apply(const std::string& content, const std::string& base = "/p",
                    const std::string& path = "/p/u.pas")
{
    TEcProperties props;
    TEditorConfig::ApplyContent(U(content), U(base), U(path), props);
    return props;
}

// --- IsRoot ----------------------------------------------------------------

TEST(EditorConfigIsRoot, PreambleDecides)
{
    // Keys and values match ignoring case, with spaces and tabs trimmed. The first root line in
    // the preamble decides. Any line starting with "[" ends the preamble, even without a closing
    // bracket, and a lone "\r" also ends a line.
    struct Case {
        const char* content;
        bool root;
    } cases[] = {
        {"root = true", true},
        {"ROOT = TRUE\n", true},
        {"  root=true  ", true},
        {"\troot\t=\ttrue\r\n", true},
        {"# comment\n; comment\n\nroot = true", true},
        {"root = false\nroot = true", true},      // a later line still counts
        {"root = true\nroot = false", true},      // decided at the first one
        {"root = false", false},
        {"root = yes", false},
        {"root = true # yes", false},             // no comments after a value
        {"rooted = true", false},
        {"root true", false},
        {"", false},
        {"[*]\nroot = true", false},              // after a section
        {"[*.pas\nroot = true", false},           // any "[" line ends the preamble
        {"x = 1\r[*]\rroot = true", false},
    };
    // The content is printed on failure because several rows differ only in whitespace.
    for (const Case& c : cases) EXPECT_EQ(c.root, TEditorConfig::IsRoot(U(c.content))) << c.content;
}

// --- ApplyContent ----------------------------------------------------------

TEST(EditorConfigApplyContent, SectionsKeysAndValues)
{
    // Keys are lowercased, while values keep their case and any inner "#", ";" or "=". A line is a
    // comment only when "#" or ";" comes first after leading spaces. A line starting with "[" but
    // lacking "]" is read as a key when it has "=". Since keys are lowercased, "K" and "k" are the
    // same key and the later one wins.
    struct Case {
        const char* content;
        const char* expected;
    } cases[] = {
        {"[*]\n Indent_Size = Tab \n", "indent_size=Tab;"},
        {"[*]\nindent_size = 4 # four", "indent_size=4 # four;"},
        {"[*]\nx = a ; b", "x=a ; b;"},
        {"[*]\nx = a = b", "x=a = b;"},
        {"[*]\nx =", "x=;"},
        {"[*]\nx = Mixed Case Value", "x=Mixed Case Value;"},
        {"indent_size = 4\n[*.inc]\ntab_width = 2", ""},           // preamble and a foreign section
        {"root = true\n[*]\nk = v", "k=v;"},                       // preamble keys never stored
        {"[*]\nroot = true", "root=true;"},                        // inside a section an ordinary key
        {"[*]\nk = 1\n[*.pas]\nk = 2", "k=2;"},                    // two matching sections: the later wins
        {"[*.pas]\nk = 2\n[*]\nk = 1", "k=1;"},
        {"[*]\nk = 1\n[*.inc]\nk = 2", "k=1;"},
        {"[*]\n# k = 1\n  ; k = 2\nk = 3", "k=3;"},
        {"[*]\nno equals sign\nk = 1", "k=1;"},
        {"[*]\r\na = 1\rb = 2\nc = 3", "a=1;b=2;c=3;"},            // every line end
        {"[*]\n[*.pas\n", ""},                                     // not a header, and no "="
        {"[*]\nk = 1\n[x = 1]\nk = 2", "k=1;"},                     // a header, though an odd one
        {"[*]\n[*.pas = 1", "[*.pas=1;"},
        {"[ *.pas]\nk = 1", ""},                                   // the glob is not trimmed
        {"  [*.pas]  \nk = 1", "k=1;"},                            // the line is
        {"[*]\nK = 1\nk = 2", "k=2;"},
    };
    // Dump of an empty map is "", so rows expecting "" assert that nothing was stored.
    for (const Case& c : cases) EXPECT_EQ(c.expected, Dump(Apply(c.content))) << c.content;
}

TEST(EditorConfigApplyContent, OverwritesWhatTheTargetHolds)
{
    // The existing map is updated in place: matching keys are overwritten and other keys remain.
    TEcProperties props{{u"a", u"old"}, {u"b", u"kept"}};
    TEditorConfig::ApplyContent(u"[*]\na = new", u"/p", u"/p/u.pas", props);
    EXPECT_EQ("a=new;b=kept;", Dump(props));
}

TEST(EditorConfigApplyContent, InvalidGlobNamesFileAndGlob)
{
    TEcProperties props;
    try {
        // The glob is taken between the header's first "[" and its last "]", so "[[]x]" yields
        // "[]x", which cannot compile.
        TEditorConfig::ApplyContent(u"[*]\na = 1\n[[]x]\nb = 2", u"/p/src", u"/p/src/u.pas", props);
        FAIL() << "no error";
    } catch (const kavo::platform::ERegularExpressionError& e) {
        const std::string msg = e.what();
        // The message names the .editorconfig in the base directory, so the file's own path is
        // built from base rather than from the source path.
        EXPECT_NE(std::string::npos, msg.find("/p/src/.editorconfig")) << msg;
        EXPECT_NE(std::string::npos, msg.find("\"[]x\"")) << msg;
        EXPECT_STREQ("ERegularExpressionError", e.ClassName());
    }
}

// --- Globs -----------------------------------------------------------------

TEST(EditorConfigGlob, Translation)
{
    // "*" becomes "[^/]*" and "**" becomes ".*", read pairwise, so "***" is one of each. "?" stays
    // within a component. "[!" opens a negated class, and an open class or brace is closed at the
    // end. Regex metacharacters are escaped, and "{1..3}" stays literal text rather than a range.
    struct Case {
        const char16_t* glob;
        const char16_t* regex;
    } cases[] = {
        {u"*.pas", u"[^/]*\\.pas"},
        {u"*.{pas,dpr,dpk,inc}", u"[^/]*\\.(?:pas|dpr|dpk|inc)"},
        {u"src/**.pas", u"src/.*\\.pas"},
        {u"***", u".*[^/]*"},
        {u"?x?", u"[^/]x[^/]"},
        {u"[!a]b", u"[^a]b"},
        {u"[^a]", u"[^a]"},
        {u"[a.b*]", u"[a.b*]"},                       // classes are copied as written
        {u"[abc", u"[abc]"},                          // an open class is closed at the end
        {u"[!", u"[^]"},
        {u"{a*,?,**,x.y}", u"(?:a[^/]*|[^/]|.*|x\\.y)"},
        {u"{[x],{y}", u"(?:[x]|{y)"},                 // no classes or nesting in braces
        {u"{a,b", u"(?:a|b)"},
        {u"{1..3}", u"(?:1\\.\\.3)"},
        {u"a,b!]}-", u"a,b!]}-"},
        {u"$()+.\\^|", u"\\$\\(\\)\\+\\.\\\\\\^\\|"},
        {u"", u""},
    };
    // Rows compare the exact regex text, so any change to the translation shows here even when
    // matching is unaffected.
    for (const Case& c : cases) EXPECT_EQ(c.regex, GlobToRegex(c.glob)) << ToUtf8(c.glob);
}

TEST(EditorConfigGlob, Matching)
{
    // Case is ignored in glob, base and path alike. A glob without "/" matches the last component
    // at any depth, while a "/" anywhere anchors it to the base. Special characters in the base
    // match literally, and a trailing "/" on it is allowed. A relative path still matches an
    // unanchored glob, and "\" is an ordinary character.
    struct Case {
        const char* glob;
        const char* base;
        const char* path;
        bool match;
    } cases[] = {
        {"*.PAS", "/p", "/p/unit1.pas", true},
        {"*.pas", "/p", "/p/UNIT1.PAS", true},
        {"*.pas", "/p", "/p/u.pas", true},
        {"*.pas", "/p", "/p/a/b/u.pas", true},
        {"*.pas", "/p", "/p/u.pasx", false},
        {"*.pas", "/p", "/p/u.inc", false},
        {"*.pas", "/p", "u.pas", true},
        {"b.pas", "/p", "/p/ab.pas", false},           // whole components only
        {"b.pas", "/p", "/p/x/b.pas", true},
        {"/*.pas", "/p", "/p/u.pas", true},
        {"/*.pas", "/p", "/p/src/u.pas", false},
        {"/*.pas", "/p/", "/p/u.pas", true},
        {"/*.pas", "/", "/u.pas", true},
        {"/*.pas", "/p", "/P/u.pas", true},            // the base ignores case too
        {"src/*.pas", "/p", "/p/src/u.pas", true},
        {"src/*.pas", "/p", "/p/src/x/u.pas", false},
        {"src/*.pas", "/p", "/p/u.pas", false},
        {"src/*.pas", "/p", "/p/other/src/u.pas", false},
        {"**/*.pas", "/p", "/p/u.pas", false},
        {"**/*.pas", "/p", "/p/a/u.pas", true},
        {"**/*.pas", "/p", "/p/a/b/u.pas", true},
        {"**/*.pas", "/p", "/q/a/u.pas", false},
        {"src/**.pas", "/proj", "/proj/src/a/b.pas", true},
        {"*.{pas,dpr}", "/p", "/p/a.pas", true},
        {"*.{pas,dpr}", "/p", "/p/b.dpr", true},
        {"*.{pas,dpr}", "/p", "/p/c.dpk", false},
        {"{1..3}.pas", "/p", "/p/1..3.pas", true},
        {"{1..3}.pas", "/p", "/p/2.pas", false},
        {"[!a]*.pas", "/p", "/p/b.pas", true},
        {"[!a]*.pas", "/p", "/p/a.pas", false},
        {"[!a]*.pas", "/p", "/p/A.pas", false},
        {"?.pas", "/p", "/p/a.pas", true},
        {"?.pas", "/p", "/p/ab.pas", false},
        {"*", "/p", "/p/a/b.pas", true},
        {"/*.pas", "/p (1)+", "/p (1)+/u.pas", true},  // the base is literal
        {"/*.pas", "/p (1)+", "/p 1+/u.pas", false},
        {"/*.pas", "/p.q", "/pxq/u.pas", false},
        {"b.pas", "/p", "/p/a\\b.pas", false},         // "\" is no delimiter here
    };
    // All three inputs are printed, since the same glob recurs with different bases and paths.
    for (const Case& c : cases)
        EXPECT_EQ(c.match, TEditorConfig::MatchGlob(U(c.glob), U(c.base), U(c.path)))
            << c.glob << " in " << c.base << " against " << c.path;
}

TEST(EditorConfigGlob, InvalidExpressionsRaise)
{
    // Each glob translates to a regex with an empty class, so compiling it must raise rather than
    // silently fail to match.
    for (const char* glob : {"[]", "[]x", "a[]", "{[}"})
        EXPECT_THROW(TEditorConfig::MatchGlob(U(glob), u"/p", u"/p/u.pas"), kavo::platform::ERegularExpressionError)
            << glob;
}

TEST(EditorConfigGlob, MatchHittingTheLimitsRaises)
{
    // Many unbounded runs backtrack without end on a long path that almost
    // matches; the limit must surface as an error, never as "no match".
    const std::u16string path = u"/p/b" + std::u16string(60, u'a') + u"c";
    // Ten unbounded runs against a long near-miss path force heavy backtracking. The engine's
    // limit has to come out as ERegularExpressionError.
    EXPECT_THROW(TEditorConfig::MatchGlob(u"**a**a**a**a**a**a**a**a**a**b", u"/p", path),
                 kavo::platform::ERegularExpressionError);
}

TEST(EditorConfigGlob, RepeatedMatchesGiveTheSameAnswer)
{
    // Compiled expressions are shared between calls.
    for (int i = 0; i < 3; ++i) {
        // Alternating bases with the same glob checks that a shared compiled expression is not
        // tied to the base of an earlier call.
        EXPECT_TRUE(TEditorConfig::MatchGlob(u"/*.pas", u"/a", u"/a/u.pas"));
        EXPECT_FALSE(TEditorConfig::MatchGlob(u"/*.pas", u"/b", u"/a/u.pas"));
        // A glob that failed once must fail again on repeat calls, never turn into a plain
        // non-match.
        EXPECT_THROW(TEditorConfig::MatchGlob(u"[]", u"/a", u"/a/u.pas"), kavo::platform::ERegularExpressionError);
    }
}

// --- ResolveForFile ----------------------------------------------------------

using EditorConfigResolve = kavo::formatter::testing::EditorConfigTempDir;

// Files in p/src get only that directory's "[*.pas]" value and p's "[*]" value. p is root, so the
// top-level tab_width reaches only u.pas outside p, and u.inc falls back to p's value.
TEST_F(EditorConfigResolve, NearestFileWinsAndRootStopsTheWalk)
{
    Write(".editorconfig", "root = true\n[*]\ntab_width = 8\n");
    Write("p/.editorconfig", "root = true\n[*]\nindent_size = 4\n");
    Write("p/src/.editorconfig", "[*.pas]\nindent_size = 2\n");
    EXPECT_EQ("indent_size=2;", Dump(TEditorConfig::ResolveForFile(P("p/src/u.pas"))));
    EXPECT_EQ("indent_size=4;", Dump(TEditorConfig::ResolveForFile(P("p/src/u.inc"))));
    EXPECT_EQ("indent_size=4;", Dump(TEditorConfig::ResolveForFile(P("p/u.pas"))));
    EXPECT_EQ("tab_width=8;", Dump(TEditorConfig::ResolveForFile(P("u.pas"))));
}

// Each deeper file overrides only the keys it sets, so a, b and c each come from a different
// level.
TEST_F(EditorConfigResolve, WithoutRootEveryParentIsApplied)
{
    Write(".editorconfig", "root = true\n[*]\na = top\nb = top\nc = top\n");
    Write("a/.editorconfig", "[*]\nb = a\nc = a\n");
    Write("a/b/.editorconfig", "[*]\nc = b\n");
    EXPECT_EQ("a=top;b=a;c=b;", Dump(TEditorConfig::ResolveForFile(P("a/b/u.pas"))));
    // A directory without a file is passed over.
    EXPECT_EQ("a=top;b=a;c=b;", Dump(TEditorConfig::ResolveForFile(P("a/b/none/u.pas"))));
}

// "root = true" after a section header is an ordinary property, so the walk continues to the top
// file and root itself is reported as a key.
TEST_F(EditorConfigResolve, RootInsideASectionDoesNotStopTheWalk)
{
    Write(".editorconfig", "root = true\n[*]\nfrom_top = 1\n");
    Write("x/.editorconfig", "[*]\nroot = true\nfrom_x = 1\n");
    EXPECT_EQ("from_top=1;from_x=1;root=true;", Dump(TEditorConfig::ResolveForFile(P("x/u.pas"))));
}

TEST_F(EditorConfigResolve, AnchoredGlobsBelongToTheirOwnFile)
{
    Write(".editorconfig", "root = true\n[src/*.pas]\nk = top\n");
    Write("src/.editorconfig", "[/*.pas]\nj = src\n");
    EXPECT_EQ("j=src;k=top;", Dump(TEditorConfig::ResolveForFile(P("src/u.pas"))));
    EXPECT_EQ("", Dump(TEditorConfig::ResolveForFile(P("src/sub/u.pas"))));
}

// A relative path is walked only through the directories written in it. "src/u.pas" reads
// src/.editorconfig but not the one in the current directory, while a bare name and the empty path
// read nothing.
TEST_F(EditorConfigResolve, RelativePathsExamineOnlyTheirOwnDirectories)
{
    Write(".editorconfig", "root = true\n[*]\nfrom_top = 1\n");
    Write("src/.editorconfig", "[*.pas]\nfrom_src = 1\n");
    char saved[PATH_MAX];
    ASSERT_NE(nullptr, ::getcwd(saved, sizeof saved));
    // The current directory is changed to the temporary root so that the relative paths point into
    // it, and it is restored before the checks below.
    ASSERT_EQ(0, ::chdir(root_.c_str()));
    const TEcProperties relative = TEditorConfig::ResolveForFile(u"src/u.pas");
    const TEcProperties bare = TEditorConfig::ResolveForFile(u"u.pas");
    ASSERT_EQ(0, ::chdir(saved));
    EXPECT_EQ("from_src=1;", Dump(relative));
    EXPECT_EQ("", Dump(bare));
    EXPECT_EQ("", Dump(TEditorConfig::ResolveForFile(u"")));
}

// The walk from an absent directory must end at "/" without raising, whatever files exist along
// the way.
TEST_F(EditorConfigResolve, WalkEndsAtTheFileSystemRoot)
{
    // Whatever "/" holds, the walk from a missing directory ends without error.
    EXPECT_NO_THROW(TEditorConfig::ResolveForFile(u"/kavo-no-such-dir/x/u.pas"));
    EXPECT_NO_THROW(TEditorConfig::ResolveForFile(u"/u.pas"));
}

// A directory named .editorconfig and a FIFO are passed over, so reading cannot block on the FIFO.
// A symlink to a regular file is followed and read.
TEST_F(EditorConfigResolve, OnlyRegularFilesAreRead)
{
    Write(".editorconfig", "root = true\n[*]\nk = top\n");
    std::filesystem::create_directories(N("dir/.editorconfig"));
    std::filesystem::create_directories(N("fifo"));
    ASSERT_EQ(0, ::mkfifo(N("fifo/.editorconfig").c_str(), 0600));
    Write("link/target", "[*]\nk = link\n");
    std::filesystem::create_symlink("target", N("link/.editorconfig"));
    EXPECT_EQ("k=top;", Dump(TEditorConfig::ResolveForFile(P("dir/u.pas"))));
    EXPECT_EQ("k=top;", Dump(TEditorConfig::ResolveForFile(P("fifo/u.pas"))));
    EXPECT_EQ("k=link;", Dump(TEditorConfig::ResolveForFile(P("link/u.pas"))));
}

// Bytes that form valid UTF-8 decode as UTF-8, otherwise as Windows-1252. A byte-order mark
// selects UTF-8 or UTF-16 in either byte order and is dropped from the text.
TEST_F(EditorConfigResolve, Encodings)
{
    struct Case {
        std::string bytes;
        const char16_t* value;
    } cases[] = {
        {"[*]\nk = caf\xC3\xA9"s, u"caf\u00E9"},                       // UTF-8
        {"[*]\nk = caf\xE9\x80"s, u"caf\u00E9\u20AC"},                 // not UTF-8: Windows-1252
        {"\xEF\xBB\xBF[*]\nk = v"s, u"v"},                              // UTF-8 mark dropped
        {"\xFF\xFE[\0*\0]\0\n\0k\0=\0\xE9\0"s, u"\u00E9"},              // UTF-16 LE
        {"\xFE\xFF\0[\0*\0]\0\n\0k\0=\0v"s, u"v"},                      // UTF-16 BE
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each row, so the rows must not share anything else.
        Write("e/.editorconfig", c.bytes);
        const TEcProperties props = TEditorConfig::ResolveForFile(P("e/u.pas"));
        const auto it = props.find(u"k");
        ASSERT_NE(props.end(), it) << c.bytes;
        EXPECT_EQ(c.value, it->second) << c.bytes;
    }
}

TEST_F(EditorConfigResolve, UndecodableFileRaisesNamingIt)
{
    // With a UTF-8 mark the text must be UTF-8, so the invalid byte cannot fall back to
    // Windows-1252 and must raise an error naming the file.
    Write("e/.editorconfig", "\xEF\xBB\xBF[*]\nk = \xFF"s);
    try {
        TEditorConfig::ResolveForFile(P("e/u.pas"));
        FAIL() << "no error";
    } catch (const kavo::platform::EEncodingError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find(N("e/.editorconfig"))) << e.what();
    }
}

TEST_F(EditorConfigResolve, ReadFailureRaises)
{
    // A regular file whose reading fails, whoever runs the test.
    std::filesystem::create_directories(N("io"));
    // The symlink gives a path whose target the walk accepts as a regular file but cannot read, so
    // the failure must surface as EReadError rather than being skipped.
    std::filesystem::create_symlink("/proc/self/mem", N("io/.editorconfig"));
    EXPECT_THROW(TEditorConfig::ResolveForFile(P("io/u.pas")), kavo::platform::EReadError);
}

TEST_F(EditorConfigResolve, UnreadableFileRaises)
{
    Write("r/.editorconfig", "[*]\nk = v\n");
    // Mode 0 only denies reading to a non-root process, so the resolve runs through
    // AsOrdinaryUser, which gets access to the temporary directory.
    ASSERT_EQ(0, ::chmod(N("r/.editorconfig").c_str(), 0));
    // The lambda returns the class name of whatever was raised, or "read" if nothing was, so the
    // check happens outside AsOrdinaryUser.
    const std::string raised = kavo::testrun::AsOrdinaryUser({N("")}, [&] {
        try {
            TEditorConfig::ResolveForFile(P("r/u.pas"));
            return std::string("read");
        } catch (const kavo::platform::Exception& e) {
            return std::string(e.ClassName());
        }
    });
    EXPECT_EQ(raised, "EFOpenError");
}

TEST_F(EditorConfigResolve, InvalidGlobFailsTheFile)
{
    // The "[*]" section matches before the bad header is reached, yet the whole file still fails,
    // naming the file and quoting the glob.
    Write("g/.editorconfig", "[*]\nk = v\n[a[]]\nj = w\n");
    try {
        TEditorConfig::ResolveForFile(P("g/u.pas"));
        FAIL() << "no error";
    } catch (const kavo::platform::ERegularExpressionError& e) {
        const std::string msg = e.what();
        EXPECT_NE(std::string::npos, msg.find(N("g/.editorconfig"))) << msg;
        EXPECT_NE(std::string::npos, msg.find("\"a[]\"")) << msg;
    }
    // A glob in a file that is not reached does no harm.
    EXPECT_NO_THROW(TEditorConfig::ResolveForFile(P("u.pas")));
}

// --- The cache of one run ---------------------------------------------------

TEST_F(EditorConfigResolve, CacheReadsEachFileOnceAndAnswersLikeAFreshRead)
{
    // The "[*.inc]" section stores "x" as an ordinary value; nothing checks values here.
    Write("p/.editorconfig", "[*.pas]\nindent_size = 2\n[*.inc]\nindent_size = x\n");
    Write("p/src/.editorconfig", "[/*.pas]\ntab_width = 3\n");
    // The files cover directories with and without their own .editorconfig, one directory below an
    // anchored glob, and a file outside p.
    const std::string files[] = {"p/u.pas", "p/u.inc", "p/src/a.pas", "p/src/b.inc", "p/src/deep/c.pas",
                                 "p/empty/d.pas", "e.pas"};
    TEditorConfigCache cache;
    // Every lookup is compared with an uncached ResolveForFile over three rounds, so later rounds
    // are answered from the cache.
    for (int round = 0; round < 3; ++round)
        for (const auto& f : files)
            EXPECT_EQ(Dump(TEditorConfig::ResolveForFile(P(f))), Dump(cache.ResolveForFile(P(f)))) << f;
    EXPECT_EQ(3u, cache.FilesRead()) << "top, p and p/src";

    // Once read, a file (or a directory's lack of one) is what the run uses.
    Write("p/.editorconfig", "[*]\nindent_size = 9\n");
    Write("p/empty/.editorconfig", "[*]\nindent_size = 7\n");
    EXPECT_EQ("indent_size=2;", Dump(cache.ResolveForFile(P("p/empty/d.pas"))));
    EXPECT_EQ(3u, cache.FilesRead());
}

// A file that fails to parse or decode is read once and its error is raised again for every path
// that reaches it. That includes g/sub, which has no file of its own.
TEST_F(EditorConfigResolve, CacheRepeatsErrorsForEverySourceThatReachesThem)
{
    Write("g/.editorconfig", "[*]\nk = v\n[a[]]\nj = w\n");
    Write("e/.editorconfig", "\xEF\xBB\xBF[*]\nk = \xFF"s);
    TEditorConfigCache cache;
    for (const char* f : {"g/u.pas", "g/sub/v.pas", "g/u.pas"})
        EXPECT_THROW(cache.ResolveForFile(P(f)), kavo::platform::ERegularExpressionError) << f;
    for (const char* f : {"e/u.pas", "e/u.pas"})
        EXPECT_THROW(cache.ResolveForFile(P(f)), kavo::platform::EEncodingError) << f;
    // The lookup from the top directory does not reach g or e, so it succeeds despite their cached
    // errors.
    EXPECT_NO_THROW(cache.ResolveForFile(P("u.pas")));
    EXPECT_EQ(3u, cache.FilesRead());
}

TEST_F(EditorConfigResolve, CacheSharedByThreads)
{
    // Each directory's file sets k to its own number, so a wrong answer shows which directory's
    // entry was mixed up.
    for (int d = 0; d < 8; ++d) Write("d" + std::to_string(d) + "/.editorconfig", "[*]\nk = " + std::to_string(d) + "\n");
    TEditorConfigCache cache;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Threads start at different offsets, so all eight directories are requested
                // concurrently from the start.
                const int d = (t + i) % 8;
                const TEcProperties props = cache.ResolveForFile(P("d" + std::to_string(d) + "/x/u.pas"));
                // A counter is used instead of EXPECT inside the threads, and it is atomic because
                // eight threads update it.
                if (Dump(props) != "k=" + std::to_string(d) + ";") ++wrong;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(0, wrong.load());
    // Across 1,600 concurrent lookups, each file is still read only once.
    EXPECT_EQ(9u, cache.FilesRead());
}

} // namespace
