/*
 * Checks TMdParser's inline stage by comparing dumps of parsed text with expected dumps, mostly
 * through ExpectTrees lists of input and dump pairs. The cases cover delimiters, code spans,
 * escapes, link and image forms, footnote references, autolinks, inline HTML, bare URLs,
 * checkboxes and hard breaks. ReferenceLinksAndImages prefixes every case with one definition and
 * reuses a parser. The last test inspects nodes directly to show what an empty heading holds.
 */
#include "MarkdownTestSupport.h"

using namespace kavo::complib;
using namespace kavo::complib::testing;

// Inline parsing also runs in headings and list items. A line that would start an HTML block or
// footnote definition joins the paragraph instead, then parses as inline HTML, or as a footnote
// reference followed by ": x".
TEST(MarkdownInlines, MixedDocument)
{
    ExpectTrees({
        {"# Title\nSome *text* here\n- [ ] task",
         R"t((h level=1 "Title") (p "Some " (i "text") " here") (ul (li (p (check) "task"))))t"},
        {"ab*c*d", R"t((p "ab" (i "c") "d"))t"},
        {"a\n<div>", R"t((p "a " (ihtml "<div>")))t"},
        {"a\n[^1]: x", R"t((p "a " (fnref id="1") ": x"))t"},
        {"|a| |\n|-|-|", R"t((table (tr header (td header "a") (td header ""))))t"},
    });
}

// Each escaped punctuation mark becomes its own text node, as the split dumps show. A backslash
// before a letter, at the end of the text or before "<" stays literal, and "\\\\" gives one
// backslash.
TEST(MarkdownInlines, Escapes)
{
    ExpectTrees({
        {"a\\*b", R"t((p "a" "*" "b"))t"},
        {"\\a", R"t((p "\\a"))t"},
        {"\\\\", R"t((p "\\"))t"},
        {"a\\", R"t((p "a\\"))t"},
        {"\\!\\#\\(\\)\\*\\+\\-\\.\\[\\\\\\]\\_\\`\\{\\|\\}\\~",
         R"t((p "!" "#" "(" ")" "*" "+" "-" "." "[" "\\" "]" "_" "`" "{" "|" "}" "~"))t"},
        {"\\<b>", R"t((p "\\" (ihtml "<b>")))t"},
    });
}

// A span closes at the next backtick run of the same length. One space is stripped from each side
// only when both sides have one, so "` a`" keeps its space, and all-space content becomes empty.
// An unmatched run gives up one backtick as text, as in "``a`". Backslashes do nothing inside a
// span, so "`a\\`b`" closes at the escaped backtick.
TEST(MarkdownInlines, CodeSpans)
{
    ExpectTrees({
        {"``a`b``", R"t((p (c "a`b")))t"},
        {"`` a ``", R"t((p (c "a")))t"},
        {"` a`", R"t((p (c " a")))t"},
        {"`  `", R"t((p (c "")))t"},
        {"``a`", R"t((p "`" (c "a")))t"},
        {"`", R"t((p "`"))t"},
        {"`*a*` *b*", R"t((p (c "*a*") " " (i "b")))t"},
        {"`a\\`b`", R"t((p (c "a\\") "b`"))t"},
        {"\\`a`", R"t((p "`" "a`"))t"},
        {"```a`` b```", R"t((p (c "a`` b")))t"},
    });
}

// Runs pair by length up to three, with no flanking rules: spaced "* 3 *" and underscores inside
// words still emphasise. A closer ends the open span, so "*a **b** c*" splits into three italic
// spans, while bold can hold italics. A surplus opener character stays text, as in "***a**". A
// single tilde is text, and only "~~" pairs.
TEST(MarkdownInlines, EmphasisAndStrikethrough)
{
    ExpectTrees({
        {"*a*", R"t((p (i "a")))t"},
        {"**a**", R"t((p (b "a")))t"},
        {"***a***", R"t((p (bi "a")))t"},
        {"_a_ __b__ ___c___", R"t((p (i "a") " " (b "b") " " (bi "c")))t"},
        {"a ****", R"t((p "a ****"))t"},
        {"*foo**bar*", R"t((p (i "foo") (i "bar")))t"},
        {"***a**", R"t((p (b "*a")))t"},
        {"2 * 3 * 4", R"t((p "2 " (i " 3 ") " 4"))t"},
        {"snake_case_name", R"t((p "snake" (i "case") "name"))t"},
        {"*a\\*b*", R"t((p (i "a" "*" "b")))t"},
        {"*a", R"t((p "*a"))t"},
        {"*a **b** c*", R"t((p (i "a ") (i "b") (i " c")))t"},
        {"**a *b* c**", R"t((p (b "a " (i "b") " c")))t"},
        {"~~gone~~", R"t((p (s "gone")))t"},
        {"a ~~~~", R"t((p "a ~~~~"))t"},
        {"~a~", R"t((p "~a~"))t"},
        {"~~a", R"t((p "~~a"))t"},
        {"~~*a*~~", R"t((p (s (i "a"))))t"},
        {"~~a\\~~b~~", R"t((p (s "a" "~" "~b")))t"},
    });
}

// A destination may sit in <> to allow spaces and may hold balanced parentheses, and only a
// double-quoted title counts. Any failure, such as a space or tab in a bare destination or an
// unclosed title or parenthesis, leaves the whole construct as text, and so does a space between
// "]" and "(". Link text is parsed inline and may hold links, bare URLs and images, while image
// alt keeps raw text such as "a *b*".
TEST(MarkdownInlines, InlineLinksAndImages)
{
    ExpectTrees({
        {"[x](/a)", R"t((p (a url="/a" "x")))t"},
        {"[x](/a \"T\")", R"t((p (a url="/a" title="T" "x")))t"},
        {"[x]( /a )", R"t((p (a url="/a" "x")))t"},
        {"[x](/a  \"T\"  )", R"t((p (a url="/a" title="T" "x")))t"},
        {"[x](/a b)", R"t((p "[x](/a b)"))t"},
        {"[x](/a 'T')", R"t((p "[x](/a 'T')"))t"},
        {"[x](/a \"T)", R"t((p "[x](/a \"T)"))t"},
        {"[x](<a b>)", R"t((p (a url="a b" "x")))t"},
        {"[x](a(b)c)", R"t((p (a url="a(b)c" "x")))t"},
        {"[x](a(b)", R"t((p "[x](a(b)"))t"},
        {"[x](a\tb)", R"t((p "[x](a\tb)"))t"},
        {"[x]()", R"t((p (a "x")))t"},
        {"y [x] (/a)", R"t((p "y [x] (/a)"))t"},
        {"[*a*](/u)", R"t((p (a url="/u" (i "a"))))t"},
        {"[a [b](/u) c](/v)", R"t((p (a url="/v" "a " (a url="/u" "b") " c")))t"},
        {"[http://example.com](/u)", R"t((p (a url="/u" (a url="http://example.com" "http://example.com"))))t"},
        {"[a](/u)[b](/v)", R"t((p (a url="/u" "a") (a url="/v" "b")))t"},
        {"![alt](/i.png \"T\")", R"t((p (img url="/i.png" title="T" "alt")))t"},
        {"![a *b*](/i)", R"t((p (img url="/i" "a *b*")))t"},
        {"![alt]", R"t((p "![alt]"))t"},
        {"![a](", R"t((p "![a]("))t"},
        {"[![i](/i)](/u)", R"t((p (a url="/u" (img url="/i" "i"))))t"},
    });
}

TEST(MarkdownInlines, ReferenceLinksAndImages)
{
    // The blank line ends the definition so each case starts a fresh paragraph; the definition
    // leaves no node.
    const char* def = "[foo]: /f \"FT\"\n\n";
    // Labels match in any case in full, collapsed "[]" and shortcut forms. Spaces inside brackets
    // are not trimmed, so "[ foo ]" fails. An unknown second label stays text after the shortcut
    // link, and "![foo]" alone is no image. A label written with emphasis does not match "foo".
    const TMdCase cases[] = {
        {"[foo]", R"t((p (a url="/f" title="FT" "foo")))t"},
        {"[FOO]", R"t((p (a url="/f" title="FT" "FOO")))t"},
        {"[Foo][]", R"t((p (a url="/f" title="FT" "Foo")))t"},
        {"[text][foo]", R"t((p (a url="/f" title="FT" "text")))t"},
        {"![alt][foo]", R"t((p (img url="/f" title="FT" "alt")))t"},
        {"![foo][]", R"t((p (img url="/f" title="FT" "foo")))t"},
        {"![foo]", R"t((p "!" (a url="/f" title="FT" "foo")))t"},
        {"[text][ foo ]", R"t((p "[text][ foo ]"))t"},
        {"[ foo ]", R"t((p "[ foo ]"))t"},
        {"[foo][bar]", R"t((p (a url="/f" title="FT" "foo") "[bar]"))t"},
        {"[foo](not a link", R"t((p (a url="/f" title="FT" "foo") "(not a link"))t"},
        {"[*foo*]", R"t((p "[" (i "foo") "]"))t"},
        // An unmatched second "[" stays text.
        {"[foo][", R"t((p (a url="/f" title="FT" "foo") "["))t"},
        {"[x][foo", R"t((p "[x][foo"))t"},
        {"![foo][", R"t((p (img url="/f" title="FT" "foo") "["))t"},
    };
    TMdParser parser;
    for (const TMdCase& c : cases) {
        std::string markdown = std::string(def) + c.Markdown;
        EXPECT_EQ(ParseToDump(parser, kavo::platform::U(markdown)), c.Expected) << c.Markdown;
    }
}

// The id runs to the first "]" and keeps spaces and "[" exactly. An empty id or a missing "]"
// stays text, and a following "(...)" is not taken as a destination.
TEST(MarkdownInlines, FootnoteReferences)
{
    ExpectTrees({
        {"[^1]", R"t((p (fnref id="1")))t"},
        {"[^]", R"t((p "[^]"))t"},
        {"[^", R"t((p "[^"))t"},
        {"[^x](/a)", R"t((p (fnref id="x") "(/a)"))t"},
        {"a[^b c]d", R"t((p "a" (fnref id="b c") "d"))t"},
        {"[^a[b]", R"t((p (fnref id="a[b")))t"},
    });
}

TEST(MarkdownInlines, AutolinksAndInlineHtml)
{
    // An autolink needs a lower-case http:, https: or mailto: scheme, or an email address without
    // spaces, which gets mailto: added. Anything else with a letter after "<" or "</" becomes
    // inline HTML up to the next ">", even across another "<". A space, digit or nothing after "<"
    // leaves text.
    ExpectTrees({
        {"<http://a.b>", R"t((p (a url="http://a.b" "http://a.b")))t"},
        {"<https://a.b/c d>", R"t((p (a url="https://a.b/c d" "https://a.b/c d")))t"},
        {"<mailto:me@x.org>", R"t((p (a url="mailto:me@x.org" "mailto:me@x.org")))t"},
        {"<me@x.org>", R"t((p (a url="mailto:me@x.org" "me@x.org")))t"},
        {"<1@2>", R"t((p (a url="mailto:1@2" "1@2")))t"},
        {"<a b@c>", R"t((p (ihtml "<a b@c>")))t"},
        {"<HTTP://x>", R"t((p (ihtml "<HTTP://x>")))t"},
        {"<span>", R"t((p (ihtml "<span>")))t"},
        {"</b>", R"t((p (ihtml "</b>")))t"},
        {"a < b", R"t((p "a < b"))t"},
        {"a <3 b>", R"t((p "a <3 b>"))t"},
        {"<>", R"t((p "<>"))t"},
        {"<a", R"t((p "<a"))t"},
        {"<a <b>", R"t((p (ihtml "<a <b>")))t"},
    });
}

TEST(MarkdownInlines, BareUrls)
{
    ExpectTrees({
        {"see http://example.com.", R"t((p "see " (a url="http://example.com" "http://example.com") "."))t"},
        {"http://abc", R"t((p (a url="http://abc" "http://abc")))t"},
        {"http://a", R"t((p "http://a"))t"},
        {"https://x", R"t((p "https://x"))t"},
        {"https://xy", R"t((p (a url="https://xy" "https://xy")))t"},
        {"xhttp://abc.de", R"t((p "x" (a url="http://abc.de" "http://abc.de")))t"},
        {"(http://a.b/c),", R"t((p "(" (a url="http://a.b/c" "http://a.b/c") "),"))t"},
        {"http://a.b<c", R"t((p (a url="http://a.b" "http://a.b") "<c"))t"},
        {"http://a.b/?!", R"t((p (a url="http://a.b/" "http://a.b/") "?!"))t"},
        {"HTTP://abc.de", R"t((p "HTTP://abc.de"))t"},
    });
}

TEST(MarkdownInlines, TaskCheckboxes)
{
    // A checkbox is "[ ]", "[x]" or "[X]" at the very start of a block's inline content with more
    // text after it, even inside emphasis. Elsewhere, or alone, it stays text.
    ExpectTrees({
        {"[ ] task", R"t((p (check) "task"))t"},
        {"[x] done", R"t((p (check checked) "done"))t"},
        {"[X] done", R"t((p (check checked) "done"))t"},
        {"a [ ] b", R"t((p "a [ ] b"))t"},
        {"[ ]", R"t((p "[ ]"))t"},
        {"[y] no", R"t((p "[y] no"))t"},
        {"# [x] h", R"t((h level=1 (check checked) "h"))t"},
        {"*[ ] a*", R"t((p (i (check) "a")))t"},
        {"- [x] a\n  - [ ] b", R"t((ul (li (p (check checked) "a") (ul (li (p (check) "b"))))))t"},
    });
}

TEST(MarkdownInlines, TaskCheckboxWinsOverLinkReferenceInListItems)
{
    // Only in a list item's first paragraph is a leading "[x]" read as a checkbox before reference
    // lookup. The later paragraph in the same item still gets the reference link.
    ExpectTrees({
        {"[x]: /u\n\n- [x] done", R"t((ul (li (p (check checked) "done"))))t"},
        // Elsewhere the order of the recognisers holds.
        {"[x]: /u\n\n[x] done", R"t((p (a url="/u" "x") " done"))t"},
        {"[x]: /u\n\n- a\n\n  [x] b", R"t((ul loose (li (p "a") (p (a url="/u" "x") " b"))))t"},
    });
}

TEST(MarkdownInlines, HardBreaks)
{
    // A hard break comes only from a backslash before a line break or a space. Two trailing spaces
    // give a plain soft break, and a final backslash stays literal.
    ExpectTrees({
        {"a\\\nb", R"t((p "a" (br) "b"))t"},
        {"a\\ b", R"t((p "a" (br) "b"))t"},
        {"a  \nb", R"t((p "a b"))t"},
        {"a\\", R"t((p "a\\"))t"},
    });
}

TEST(MarkdownInlines, EmptyContainersKeepTheirTextNode)
{
    // An empty heading keeps one empty ntText child rather than having no children.
    TMdParser parser;
    auto root = parser.Parse(u"#");
    ASSERT_EQ(root->ChildCount(), 1);
    ASSERT_EQ(root->Child(0)->ChildCount(), 1);
    EXPECT_EQ(root->Child(0)->Child(0)->NodeType, ntText);
    EXPECT_TRUE(root->Child(0)->Child(0)->Text.empty());
}
