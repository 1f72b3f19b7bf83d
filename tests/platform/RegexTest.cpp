/*
 * Drives the Regex wrapper through IsMatch, Match, MatchAll, ReplaceAll and Escape from tables of
 * pattern, option flags, subject and expected result. Compile errors, bad replacement references
 * and runaway backtracking all arrive as ERegularExpressionError, whose Message is searched for
 * the details it must carry. Option flags are unsigned values such as roIgnoreCase, roSingleLine
 * and roMultiLine, and caseless matching and classes like \w stay ASCII-only.
 */
#include "platform/Regex.h"
#include "platform/Errors.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo::platform;

TEST(Regex, IsMatchWithOptions)
{
    // Each option appears next to its control case: roSingleLine lets "." cross "\n", roMultiLine
    // lets ^ and $ match at inner line breaks, and roIgnoreCase folds only ASCII letters.
    struct Case { const char16_t* pattern; unsigned options; const char16_t* subject; bool match; } cases[] = {
        {u"(?:^|/)[^/]*\\.pas$", roIgnoreCase, u"/src/Unit1.PAS", true},
        {u"(?:^|/)[^/]*\\.pas$", roNone, u"/src/Unit1.PAS", false},
        {u"(?:^|/)[^/]*\\.pas$", roIgnoreCase, u"/src/Unit1.pas.bak", false},
        {u"^a.b$", roNone, u"a\nb", false},
        {u"^a.b$", roSingleLine, u"a\nb", true},
        {u"^b$", roNone, u"a\nb\nc", false},
        {u"^b$", roMultiLine, u"a\nb\nc", true},
        {u"\\bOption\\b", roNone, u"<Option Name=", true},
        {u"\\bOption\\b", roNone, u"<Options", false},
        // ASCII-only caseless matching and classes (no UCP).
        {u"\u00e9", roIgnoreCase, u"\u00c9", false},
        {u"\\w", roNone, u"\u00e9", false},
        {u"^\\s*$", roNone, u" \t", true},
    };
    // Converting to UTF-8 makes the failing pattern and subject readable in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(Regex(c.pattern, c.options).IsMatch(c.subject), c.match)
            << ToUtf8(c.pattern) << " on " << ToUtf8(c.subject);
}

TEST(Regex, CompileErrorCarriesMessageAndOffset)
{
    // Offsets count UTF-16 units into the pattern: "(?:^|/)[]$" is 10 units long and its class
    // never closes, so the error lies at offset 10; "a(b" fails at its end, 3; "*a" fails at 0,
    // where the quantifier has nothing to repeat.
    struct Case { const char16_t* pattern; const char16_t* offsetText; } cases[] = {
        {u"(?:^|/)[]$", u"offset 10"},
        {u"a(b", u"offset 3"},
        {u"*a", u"offset 0"},
    };
    for (const auto& c : cases) {
        try {
            Regex r(c.pattern);
            ADD_FAILURE() << "compiled: " << ToUtf8(c.pattern);
        } catch (const ERegularExpressionError& e) {
            EXPECT_NE(e.Message().find(c.offsetText), std::u16string::npos) << e.what();
            // The message must quote the pattern as well as the offset, so a reader can tell which
            // pattern failed.
            EXPECT_NE(e.Message().find(c.pattern), std::u16string::npos) << e.what();
        }
    }
}

TEST(Regex, MatchGivesGroupsWithUnsetOnesDistinct)
{
    // Group 0 is the whole match and groups 1 to 3 are the three parentheses, so Groups holds 4
    // entries while GroupCount() gives 3.
    const Regex r(u"Name\\s*=\\s*\"([^\"]*)\"(x)?|(y)");
    auto m = r.Match(u"<Option Name = \"\" Value=\"1\">");
    ASSERT_TRUE(m.has_value());
    ASSERT_EQ(m->Groups.size(), 4u);
    // Trace: "<Option " is 8 units, so the match starts at 8; its first quote sits at 15, and
    // group 1, the empty text between the quotes, starts at 16 with length 0.
    EXPECT_EQ(m->Offset(), 8u);
    EXPECT_EQ(m->Value(), u"Name = \"\"");
    EXPECT_TRUE(m->Groups[1].Success);  // matched an empty text
    EXPECT_EQ(m->Groups[1].Offset, 16u);
    EXPECT_EQ(m->Groups[1].Length, 0u);
    EXPECT_FALSE(m->Groups[2].Success); // took no part
    EXPECT_FALSE(m->Groups[3].Success);
    EXPECT_EQ(r.GroupCount(), 3u);

    EXPECT_FALSE(r.Match(u"nothing").has_value());
    // The second argument is the start offset: from 1 the first "a" is skipped and the one at 2 is
    // found. A start of 5 on a one-unit subject gives no match rather than an error.
    auto later = Regex(u"a").Match(u"a-a", 1);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->Offset(), 2u);
    EXPECT_FALSE(Regex(u"a").Match(u"a", 5).has_value());
}

TEST(Regex, MatchAllIncludingEmptyMatches)
{
    // "a*" over "baac" yields empty text at 0, "aa" at 1, empty text at 3 and at the end, 4; empty
    // matches are kept, and no position yields two.
    struct Case { const char16_t* pattern; const char16_t* subject; std::vector<std::u16string> values; } cases[] = {
        {u"<Option\\b[^>]*>", u"<Option a><Optionx><Option b>", {u"<Option a>", u"<Option b>"}},
        {u"a*", u"baac", {u"", u"aa", u"", u""}},
        {u"x*", u"", {u""}},
        {u"\\d+", u"no digits", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::u16string> got;
        for (const auto& m : Regex(c.pattern).MatchAll(c.subject)) got.push_back(m.Value());
        EXPECT_EQ(got, c.values) << ToUtf8(c.pattern) << " on " << ToUtf8(c.subject);
    }
}

TEST(Regex, ReplaceAll)
{
    // Lazy ".*?" needs roSingleLine to cross "\r\n"; "$2=${1}" swaps groups, an unset group
    // inserts nothing ("[]"), and "$$" writes one "$" per match.
    struct Case { const char16_t* pattern; unsigned options; const char16_t* subject; const char16_t* replacement;
                  const char16_t* result; } cases[] = {
        {u"<!--.*?-->", roSingleLine, u"a<!-- x\r\n -->b<!--y-->c", u"", u"abc"},
        {u"<!--.*?-->", roNone, u"a<!-- x\r\n -->b", u"", u"a<!-- x\r\n -->b"},
        {u"(\\w+)=(\\w+)", roNone, u"a=1, b=2", u"$2=${1}", u"1=a, 2=b"},
        {u"x(y)?", roNone, u"x xy", u"[$1]", u"[] [y]"},
        {u"a", roNone, u"aaa", u"$$", u"$$$"},
        {u"q", roNone, u"abc", u"z", u"abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regex(c.pattern, c.options).ReplaceAll(c.subject, c.replacement), c.result) << ToUtf8(c.pattern);

    // A result longer than the first guess of the output size.
    const std::u16string big(1000, u'a');
    // 1000 one-unit matches each replaced by three units give 3000 units, three times the
    // subject's length.
    EXPECT_EQ(Regex(u"a").ReplaceAll(big, u"bcd").size(), 3000u);
    // "$2" names a group the pattern does not have, which throws, unlike the existing but unset
    // group above.
    EXPECT_THROW(Regex(u"a").ReplaceAll(u"a", u"$2"), ERegularExpressionError);
}

TEST(Regex, EscapeMatchesLiterally)
{
    const std::u16string literals[] = {
        u"C:/proj/src/", u"a.b*c?d+e(f)g[h]i{j}k|l^m$n\\o", u"#-_ !\"%&',:;<=>@`~", u"\u00fc\u20ac",
    };
    for (const auto& lit : literals) {
        const Regex r(u"^" + Regex::Escape(lit) + u"$");
        EXPECT_TRUE(r.IsMatch(lit)) << ToUtf8(lit);
        EXPECT_FALSE(r.IsMatch(lit + u"x")) << ToUtf8(lit);
    }
    EXPECT_FALSE(Regex(u"^" + Regex::Escape(u"a.c") + u"$").IsMatch(u"abc"));
}

// A hostile glob must fail with an error, quickly, rather than hang or look
// like "no match".
TEST(Regex, BacktrackingLimitRaises)
{
    // Seven [^/]* runs around six a's can split 250 a's in a vast number of ways, which the engine
    // must try before failing.
    const Regex r(u"(?:^|/)[^/]*a[^/]*a[^/]*a[^/]*a[^/]*a[^/]*a[^/]*b$", roIgnoreCase);
    const std::u16string as(250, u'a');
    // Without a "b" in the subject the engine may rule the match out at
    // once; either way the call must come back.
    try {
        EXPECT_FALSE(r.IsMatch(as));
    } catch (const ERegularExpressionError&) {
    }
    // Each subject holds a "b" yet none ends in "b", so the search cannot stop early and must run
    // into the limit.
    for (const std::u16string& subject : {as + u"bx", u"/src/" + as + u"b.pas", u"b" + as}) {
        try {
            r.IsMatch(subject);
            ADD_FAILURE() << "no error for " << ToUtf8(subject);
        } catch (const ERegularExpressionError& e) {
            EXPECT_NE(e.Message().find(u"too complex"), std::u16string::npos) << e.what();
        }
        // MatchAll and ReplaceAll raise the same error instead of returning a partial result.
        EXPECT_THROW(r.MatchAll(subject), ERegularExpressionError);
        EXPECT_THROW(r.ReplaceAll(subject, u""), ERegularExpressionError);
    }
}

TEST(Regex, OrdinaryGlobsOverLongPathsStayWithinLimits)
{
    std::u16string path;
    // 120 components of 27 to 29 units give a path of more than 3000 units.
    for (int i = 0; i < 120; ++i) path += u"/component_of_a_long_path_" + IntToStr(i);
    const std::u16string file = path + u"/Unit1.pas";
    const char16_t* patterns[] = {
        u"(?:^|/)[^/]*\\.pas$",
        u"(?:^|/)[^/]*\\.(?:pas|dpr|dpk|inc)$",
        u"^/component_of_a_long_path_0/.*\\.pas$",
        u"^/.*/.*/[^/]*\\.pas$",
        u"(?:^|/)[^/]*[^/]*[^/]*\\.pas$",
    };
    for (const char16_t* p : patterns) {
        const Regex r(p, roIgnoreCase);
        EXPECT_TRUE(r.IsMatch(file)) << ToUtf8(p);
        // Appending ".bak" must give a plain false; a limit error here would throw and fail the
        // case.
        EXPECT_FALSE(r.IsMatch(file + u".bak")) << ToUtf8(p);
    }
}

TEST(Regex, MovedObjectKeepsWorking)
{
    Regex a(u"x+");
    Regex b = std::move(a);
    EXPECT_TRUE(b.IsMatch(u"axxb"));
}
