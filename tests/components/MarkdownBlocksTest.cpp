/*
 * Checks the block stage of TMdParser by parsing short Markdown texts and comparing each tree,
 * printed as a parenthesised dump, with the expected dump. Most tests pass ExpectTrees a list of
 * input and expected-dump pairs. The link-reference tests instead reuse one parser across cases
 * and look up LinkRefs by normalised label after each Parse to check URL and title. Together the
 * cases fix which lines start, continue or interrupt each block kind, show that line breaks inside
 * code and HTML blocks come out as CRLF, and show that each Parse replaces the previous link
 * table.
 */
#include "MarkdownTestSupport.h"

#include <tuple>

using namespace kavo::complib;
using namespace kavo::complib::testing;
using kavo::platform::U;

// Empty text, and text of only spaces, tabs and line breaks, must each give a bare document root
// with no parent, no children and an empty link table.
TEST(MarkdownBlocks, EmptyAndBlankTexts)
{
    TMdParser parser;
    // One parser handles every input, so this also shows that nothing from one call is left behind
    // for the next.
    for (const char16_t* text : {u"", u"   ", u"\r\n\t\r\n", u"\n\n"}) {
        auto root = parser.Parse(text);
        EXPECT_EQ(root->NodeType, ntDocument);
        EXPECT_EQ(root->Parent, nullptr);
        EXPECT_EQ(root->ChildCount(), 0);
        EXPECT_TRUE(parser.LinkRefs().empty());
    }
}

// CRLF, a lone CR and LF all end a line. Two breaks of any style make a blank line that splits
// paragraphs, while a single break only joins the lines with a space.
TEST(MarkdownBlocks, LineBreakStyles)
{
    ExpectTrees({
        {"a\r\n\r\nb", R"t((p "a") (p "b"))t"},
        {"a\r\rb", R"t((p "a") (p "b"))t"},
        {"a\n\nb\n", R"t((p "a") (p "b"))t"},
        {"a\rb\r\n", R"t((p "a b"))t"},
    });
}

// A heading needs one to six hashes followed by a space or the end of the line. A tab, a seventh
// hash or any other character leaves a paragraph. A closing hash run is stripped even with no
// space before it, so "# C#" gives "C". Four spaces of indent still give a heading here, whereas "
// a" becomes code in IndentedCode.
TEST(MarkdownBlocks, AtxHeadings)
{
    ExpectTrees({
        {"# Title", R"t((h level=1 "Title"))t"},
        {"###### six", R"t((h level=6 "six"))t"},
        {"####### x", R"t((p "####### x"))t"},
        {"#5 bolt", R"t((p "#5 bolt"))t"},
        {"#hashtag", R"t((p "#hashtag"))t"},
        {"#", R"t((h level=1 ""))t"},
        {"##   ", R"t((h level=2 ""))t"},
        {"#\tx", R"t((p "#\tx"))t"},
        {"    # x", R"t((h level=1 "x"))t"},
        {"# Title ##", R"t((h level=1 "Title"))t"},
        {"# Title#", R"t((h level=1 "Title"))t"},
        {"# C#", R"t((h level=1 "C"))t"},
        {"# a # #", R"t((h level=1 "a"))t"},
        {"# ###", R"t((h level=1 ""))t"},
        {"## a\nb", R"t((h level=2 "a") (p "b"))t"},
    });
}

// An underline of = or -, even a single "-", turns the whole paragraph above into a heading if the
// underline has no inner spaces. A text line after the underline keeps everything one paragraph,
// as "Foo\n===\nbar" shows, and "***" after text does not interrupt it. Without a paragraph above,
// "===" is text, while "---", "-- -" and spaced "_" runs become rules. Tabs between the marks, or
// trailing text, leave a paragraph.
TEST(MarkdownBlocks, SetextHeadingsAndThematicBreaks)
{
    ExpectTrees({
        {"Foo\n---", R"t((h level=2 "Foo"))t"},
        {"Foo\n===", R"t((h level=1 "Foo"))t"},
        {"Foo\n-", R"t((h level=2 "Foo"))t"},
        {"Foo\n  ===  ", R"t((h level=1 "Foo"))t"},
        {"Foo\nbar\n===", R"t((h level=1 "Foo bar"))t"},
        {"Foo\n===\nbar", R"t((p "Foo === bar"))t"},
        {"Foo\n= =", R"t((p "Foo = ="))t"},
        {"===", R"t((p "==="))t"},
        {"Foo\n***", R"t((p "Foo ***"))t"},
        {"---", R"t((hr))t"},
        {"- - -", R"t((hr))t"},
        {"***", R"t((hr))t"},
        {" _ _ _ _ ", R"t((hr))t"},
        {"-- -", R"t((hr))t"},
        {"--- a", R"t((p "--- a"))t"},
        {"-\t-\t-", R"t((p "-\t-\t-"))t"},
        {"a\n\n---\nb", R"t((p "a") (hr) (p "b"))t"},
    });
}

// Each line is trimmed before joining. An ordered marker interrupts only when it starts at 1, with
// either "." or ")", so "2. b" joins the paragraph and "1. b" opens a list.
TEST(MarkdownBlocks, ParagraphsAndInterruption)
{
    ExpectTrees({
        {"a\nb", R"t((p "a b"))t"},
        {"  a  \n\t b ", R"t((p "a b"))t"},
        {"a\n\nb", R"t((p "a") (p "b"))t"},
        // What does not interrupt a paragraph joins it.
        {"a\n    b", R"t((p "a b"))t"},
        {"a\n| x | y |\n|---|---|", R"t((p "a | x | y | |---|---|"))t"},
        {"a\n2. b", R"t((p "a 2. b"))t"},
        {"a\n-b", R"t((p "a -b"))t"},
        // What interrupts it starts a block of its own.
        {"a\n# b", R"t((p "a") (h level=1 "b"))t"},
        {"a\n> b", R"t((p "a") (quote (p "b")))t"},
        {"a\n```\nx\n```", R"t((p "a") (code "x"))t"},
        {"a\n- b", R"t((p "a") (ul (li (p "b"))))t"},
        {"a\n1. b", R"t((p "a") (ol (li (p "b"))))t"},
        {"a\n1) b", R"t((p "a") (ol (li (p "b"))))t"},
    });
}

// Info text after the fence is trimmed and becomes lang. A backtick fence whose info holds a
// backtick is no fence, so the text falls to inline code spans. The closing fence must use the
// same character, be at least as long and carry nothing after it, and an unclosed fence runs to
// the end. Leading blank lines are dropped but one trailing blank line stays, as the "code\r\n"
// case shows. Content keeps its own indent, and a closing fence indented four spaces still closes.
TEST(MarkdownBlocks, FencedCode)
{
    ExpectTrees({
        {"```\ncode\n```", R"t((code "code"))t"},
        {"```pascal  x \nbegin\n```", R"t((code lang="pascal  x" "begin"))t"},
        {"```\na", R"t((code "a"))t"},
        {"```\na\n\nb", R"t((code "a\r\n\r\nb"))t"},
        {"```\n\n\ncode\n\n```\nafter", R"t((code "code\r\n") (p "after"))t"},
        {"````\na\n```\nb\n````", R"t((code "a\r\n```\r\nb"))t"},
        {"```\nx\n``` y\n", R"t((code "x\r\n``` y"))t"},
        {"```\nx\n~~~\n```", R"t((code "x\r\n~~~"))t"},
        {"~~~ a`b\nx\n~~~~", R"t((code lang="a`b" "x"))t"},
        {"```a`b\nx", R"t((p "``" (c "a") "b x"))t"},
        {"  ```\n  x\n    ```", R"t((code "  x"))t"},
        {"```\n```", R"t((code ""))t"},
        {"``\nx", R"t((p "`` x"))t"},
    });
}

// Four columns of indent are removed from each line, and extra indent stays, as in "  b". Blank
// lines between code lines are kept, while trailing blank lines and trailing spaces are dropped. A
// single tab does not start code here, and a list marker under the indent stays code text.
TEST(MarkdownBlocks, IndentedCode)
{
    ExpectTrees({
        {"    a\n    b", R"t((code "a\r\nb"))t"},
        {"    a\n\n      b\n\n", R"t((code "a\r\n\r\n  b"))t"},
        {"    a\n\nb", R"t((code "a") (p "b"))t"},
        {"    a  ", R"t((code "a"))t"},
        {"\ta", R"t((p "a"))t"},
        {"    - a", R"t((code "- a"))t"},
    });
}

// An unmarked line joins a quote only while the quote has an open paragraph. A blank line, or an
// empty ">" line followed by an unmarked one, closes the quote. One optional space follows ">", so
// ">    text" stays a paragraph while ">     code" has four columns left and becomes code.
TEST(MarkdownBlocks, Blockquotes)
{
    ExpectTrees({
        {"> a\nb", R"t((quote (p "a b")))t"},
        {"> a\n\nb", R"t((quote (p "a")) (p "b"))t"},
        {"> a\n>\n> b", R"t((quote (p "a") (p "b")))t"},
        {"> a\n>\nb", R"t((quote (p "a")) (p "b"))t"},
        {">a", R"t((quote (p "a")))t"},
        {"  > a", R"t((quote (p "a")))t"},
        {"> # h\n> - x", R"t((quote (h level=1 "h") (ul (li (p "x")))))t"},
        {"> a\n# b", R"t((quote (p "a") (h level=1 "b")))t"},
        {"> > a\n> b", R"t((quote (quote (p "a b"))))t"},
        {">    text", R"t((quote (p "text")))t"},
        {">     code", R"t((quote (code "code")))t"},
    });
}

// The id between "[^" and "]:" is kept exactly, spaces included, and an empty id leaves a
// paragraph. Following lines join the body only when indented at least two spaces: the three-space
// "b" joins and the one-space "c" starts a paragraph.
TEST(MarkdownBlocks, FootnoteDefinitions)
{
    ExpectTrees({
        {"[^1]: text\n  more", R"t((fndef id="1" "text more"))t"},
        {"[^note]: a\nb", R"t((fndef id="note" "a") (p "b"))t"},
        {"[^1]: a\n   b\n c", R"t((fndef id="1" "a b") (p "c"))t"},
        {"[^ A ]: x", R"t((fndef id=" A " "x"))t"},
        {"[^1]:", R"t((fndef id="1" ""))t"},
        {"[^]: x", R"t((p "[^]: x"))t"},
    });
}

// A line starting with "<" or "</" and a tag name of any case opens an HTML block. The block keeps
// leading spaces and runs to the next blank line, with inner breaks as CRLF. A lone "<" stays a
// paragraph.
TEST(MarkdownBlocks, HtmlBlocks)
{
    ExpectTrees({
        {"<div>\n  <b>x</b>\n</div>\n\nafter", R"t((html "<div>\r\n  <b>x</b>\r\n</div>") (p "after"))t"},
        {"<dialogue>", R"t((html "<dialogue>"))t"},
        {"</DIV>", R"t((html "</DIV>"))t"},
        {"  <Header class=x>", R"t((html "  <Header class=x>"))t"},
        {"<", R"t((p "<"))t"},
    });
}

// A table needs a header row and a delimiter row with the same number of cells. Colons set
// alignment: ":---:" or a bare ":" centres and "---:" aligns right. Body rows are cut or padded to
// the header width, so "1|2|3" keeps 1 and 2 and "4|" gets an empty second cell. A following row
// without a delimiter, or after a blank line, becomes a paragraph. A delimiter row of "||" with no
// dashes is not accepted.
TEST(MarkdownBlocks, Tables)
{
    ExpectTrees({
        {"| a | b |\n|---|---|\n| 1 | 2 |",
         R"t((table (tr header (td header "a") (td header "b")) (tr (td "1") (td "2"))))t"},
        {"| l | c | r |\n| :--- | :---: | ---: |",
         R"t((table (tr header (td header "l") (td align=center header "c") (td align=right header "r"))))t"},
        {"a|b\n-|-\n1|2|3\n4|", R"t((table (tr header (td header "a") (td header "b")) (tr (td "1") (td "2")) (tr (td "4") (td ""))))t"},
        {"|a|\n|:|", R"t((table (tr header (td align=center header "a"))))t"},
        {"| a | b |\n|---|", R"t((p "| a | b | |---|"))t"},
        {"| a |\n| b |", R"t((p "| a | | b |"))t"},
        {"|a|\n|-|\nx", R"t((table (tr header (td header "a"))) (p "x"))t"},
        {"|a|\n|-|\n\n|b|", R"t((table (tr header (td header "a"))) (p "|b|"))t"},
        {"|a|\n||", R"t((p "|a| ||"))t"},
        {"| a \\| b |\n|---|", R"t((table (tr header (td header "a | b"))))t"},
        {"|  |\n|--|", R"t((table (tr header (td header ""))))t"},
    });
}

// The bullets -, * and + share one list, and "." and ")" share one ordered list whose start comes
// from the first number. The eleven-digit number is still a marker but yields no start attribute.
// A blank line between items or inside an item makes the list loose, and two blank lines end it,
// so the next bullet opens a new list. Continuation needs the content indent, two columns for "- "
// and three for "1. ". An unindented line after an item is a paragraph of its own.
TEST(MarkdownBlocks, Lists)
{
    ExpectTrees({
        {"- a\n- b", R"t((ul (li (p "a")) (li (p "b"))))t"},
        {"- a\n\n- b", R"t((ul loose (li (p "a")) (li (p "b"))))t"},
        {"- a\n* b\n+ c", R"t((ul (li (p "a")) (li (p "b")) (li (p "c"))))t"},
        {"3. a\n4. b", R"t((ol start=3 (li (p "a")) (li (p "b"))))t"},
        {"1. a\n2) b", R"t((ol (li (p "a")) (li (p "b"))))t"},
        {"10) x", R"t((ol start=10 (li (p "x"))))t"},
        {"99999999999. x", R"t((ol (li (p "x"))))t"},
        {"- a\n1. b", R"t((ul (li (p "a"))) (ol (li (p "b"))))t"},
        {"- a\n  - b", R"t((ul (li (p "a") (ul (li (p "b"))))))t"},
        {"- a\nb", R"t((ul (li (p "a"))) (p "b"))t"},
        {"- a\n\n  b", R"t((ul loose (li (p "a") (p "b"))))t"},
        {"- a\n  \n  b", R"t((ul loose (li (p "a") (p "b"))))t"},
        {"- a\n\nb", R"t((ul (li (p "a"))) (p "b"))t"},
        {"- a\n\n\n- b", R"t((ul (li (p "a"))) (ul (li (p "b"))))t"},
        {"1. a\n   b", R"t((ol (li (p "a b"))))t"},
        {"- ```\n  code\n  ```", R"t((ul (li (code "code"))))t"},
        {"-a", R"t((p "-a"))t"},
        {"-\tb", R"t((p "-\tb"))t"},
        {"-", R"t((p "-"))t"},
        {"1.", R"t((p "1."))t"},
        {"- ", R"t((ul (li)))t"},
    });
}

TEST(MarkdownBlocks, LinkReferenceDefinitions)
{
    // Each case gives the dump left after definitions are removed and every definition expected in
    // LinkRefs.
    struct Case {
        const char* Markdown;
        const char* Tree;
        std::vector<std::tuple<const char*, const char*, const char*>> Refs; // label, URL, title
    };
    // A later label overrides an earlier one of any case, as "[FOO]" does. Labels are trimmed and
    // lower-cased, and angle brackets around the URL are dropped. Only a double-quoted, closed
    // title is kept, and a tab inside the URL stays part of it. Definitions in indented code,
    // fences, quotes or on an item's first line are not taken. The last two cases show them
    // removed from HTML blocks and item continuation lines.
    const Case cases[] = {
        {"[foo]: /url \"Title\"", "", {{"foo", "/url", "Title"}}},
        {"[foo]: /url \"Title\"\n[FOO]: /other", "", {{"foo", "/other", ""}}},
        {"a\n[foo]: /url\nb", R"t((p "a b"))t", {{"foo", "/url", ""}}},
        {"  [ Foo Bar ]: <my url>  \"t q\" ", "", {{"foo bar", "my url", "t q"}}},
        {"[a]: /u 'single'", "", {{"a", "/u", ""}}},
        {"[a]: /u \"", "", {{"a", "/u", ""}}},
        {"[a]: <>", "", {{"a", "", ""}}},
        {"[a]:\tx\ty", "", {{"a", "x\ty", ""}}},
        {"[a]: <x", R"t((p "[a]: <x"))t", {}},
        {"[a]:", R"t((p "[a]:"))t", {}},
        {"[ ]: /x", R"t((p "[ ]: /x"))t", {}},
        {"[^1]: x", R"t((fndef id="1" "x"))t", {}},
        {"    [a]: /x", R"t((code "[a]: /x"))t", {}},
        {"```\n[a]: /x\n```", R"t((code "[a]: /x"))t", {}},
        {"> [a]: /b", R"t((quote (p "[a]: /b")))t", {}},
        {"- [a]: /b", R"t((ul (li (p "[a]: /b"))))t", {}},
        // Definitions are taken out of every kind of block before blocks are read.
        {"<div>\n[a]: /b\n</div>", R"t((html "<div>\r\n</div>"))t", {{"a", "/b", ""}}},
        {"- x\n  [a]: /b\n  y", R"t((ul (li (p "x y"))))t", {{"a", "/b", ""}}},
    };
    TMdParser parser;
    // Comparing sizes on a reused parser also shows that each Parse starts from an empty table.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseToDump(parser, U(c.Markdown)), c.Tree) << c.Markdown;
        EXPECT_EQ(parser.LinkRefs().size(), c.Refs.size()) << c.Markdown;
        for (const auto& [label, url, title] : c.Refs) {
            auto it = parser.LinkRefs().find(U(label));
            // ASSERT ends the whole test here, so it never dereferences end() for a missing label.
            ASSERT_NE(it, parser.LinkRefs().end()) << c.Markdown;
            EXPECT_EQ(it->second.URL, U(url)) << c.Markdown;
            EXPECT_EQ(it->second.Title, U(title)) << c.Markdown;
        }
    }
}

// LinkRefs holds only the latest Parse's definitions: "a" is gone after the second call, and empty
// text clears the table.
TEST(MarkdownBlocks, LinkRefsAreResetForEveryText)
{
    TMdParser parser;
    parser.Parse(u"[a]: /x");
    EXPECT_EQ(parser.LinkRefs().size(), 1u);
    parser.Parse(u"[b]: /y");
    ASSERT_EQ(parser.LinkRefs().size(), 1u);
    EXPECT_EQ(parser.LinkRefs().count(u"b"), 1u);
    parser.Parse(u"");
    EXPECT_TRUE(parser.LinkRefs().empty());
}

// The tree returned in the unique_ptr must stay readable after the parser that built it is
// destroyed.
TEST(MarkdownBlocks, TreeOutlivesParser)
{
    std::unique_ptr<TMdNode> root;
    {
        TMdParser parser;
        root = parser.Parse(u"# a\n\n- b");
    }
    EXPECT_EQ(MdDump(*root), R"t((h level=1 "a") (ul (li (p "b"))))t");
}

// A fence opened after a list or quote marker hides definition-like lines inside it, as a
// top-level fence does. An unmarked line inside an open fence in a quote still counts as fence
// content. The container ends at an unindented line, a blank line, or an empty ">" followed by an
// unmarked line. The fence ends with it, leaving an empty code block, and the line is then taken
// as a definition.
TEST(MarkdownBlocks, FencesBehindContainerMarkersHideDefinitions)
{
    struct Case {
        const char* Markdown;
        const char* Tree;
        bool Defined;
    };
    const Case cases[] = {
        {"- ```\n  [a]: /b\n  ```", R"t((ul (li (code "[a]: /b"))))t", false},
        {"1. ~~~\n   [a]: /b", R"t((ol (li (code "[a]: /b"))))t", false},
        {"> ```\n[a]: /b\n> ```", R"t((quote (code "[a]: /b")))t", false},
        {"> - ```\n>   [a]: /b", R"t((quote (ul (li (code "[a]: /b")))))t", false},
        // The fence ends with its container; what follows may define again.
        {"- ```\n[a]: /b", R"t((ul (li (code ""))))t", true},
        {"> ```\n\n[a]: /b", R"t((quote (code "")))t", true},
        {"> ```\n>\n[a]: /b", R"t((quote (code "")))t", true},
    };
    TMdParser parser;
    for (const Case& c : cases) {
        EXPECT_EQ(ParseToDump(parser, U(c.Markdown)), c.Tree) << c.Markdown;
        EXPECT_EQ(parser.LinkRefs().count(u"a"), c.Defined ? 1u : 0u) << c.Markdown;
    }
}
