#include "MarkdownTestSupport.h"

#include <tuple>

using namespace kavo::complib;
using namespace kavo::complib::testing;
using kavo::platform::U;

TEST(MarkdownBlocks, EmptyAndBlankTexts)
{
    TMdParser parser;
    for (const char16_t* text : {u"", u"   ", u"\r\n\t\r\n", u"\n\n"}) {
        auto root = parser.Parse(text);
        EXPECT_EQ(root->NodeType, ntDocument);
        EXPECT_EQ(root->Parent, nullptr);
        EXPECT_EQ(root->ChildCount(), 0);
        EXPECT_TRUE(parser.LinkRefs().empty());
    }
}

TEST(MarkdownBlocks, LineBreakStyles)
{
    ExpectTrees({
        {"a\r\n\r\nb", R"((p "a") (p "b"))"},
        {"a\r\rb", R"((p "a") (p "b"))"},
        {"a\n\nb\n", R"((p "a") (p "b"))"},
        {"a\rb\r\n", R"((p "a b"))"},
    });
}

TEST(MarkdownBlocks, AtxHeadings)
{
    ExpectTrees({
        {"# Title", R"((h level=1 "Title"))"},
        {"###### six", R"((h level=6 "six"))"},
        {"####### x", R"((p "####### x"))"},
        {"#5 bolt", R"((p "#5 bolt"))"},
        {"#hashtag", R"((p "#hashtag"))"},
        {"#", R"((h level=1 ""))"},
        {"##   ", R"((h level=2 ""))"},
        {"#\tx", R"((p "#\tx"))"},
        {"    # x", R"((h level=1 "x"))"},
        {"# Title ##", R"((h level=1 "Title"))"},
        {"# Title#", R"((h level=1 "Title"))"},
        {"# C#", R"((h level=1 "C"))"},
        {"# a # #", R"((h level=1 "a"))"},
        {"# ###", R"((h level=1 ""))"},
        {"## a\nb", R"((h level=2 "a") (p "b"))"},
    });
}

TEST(MarkdownBlocks, SetextHeadingsAndThematicBreaks)
{
    ExpectTrees({
        {"Foo\n---", R"((h level=2 "Foo"))"},
        {"Foo\n===", R"((h level=1 "Foo"))"},
        {"Foo\n-", R"((h level=2 "Foo"))"},
        {"Foo\n  ===  ", R"((h level=1 "Foo"))"},
        {"Foo\nbar\n===", R"((h level=1 "Foo bar"))"},
        {"Foo\n===\nbar", R"((p "Foo === bar"))"},
        {"Foo\n= =", R"((p "Foo = ="))"},
        {"===", R"((p "==="))"},
        {"Foo\n***", R"((p "Foo ***"))"},
        {"---", R"((hr))"},
        {"- - -", R"((hr))"},
        {"***", R"((hr))"},
        {" _ _ _ _ ", R"((hr))"},
        {"-- -", R"((hr))"},
        {"--- a", R"((p "--- a"))"},
        {"-\t-\t-", R"((p "-\t-\t-"))"},
        {"a\n\n---\nb", R"((p "a") (hr) (p "b"))"},
    });
}

TEST(MarkdownBlocks, ParagraphsAndInterruption)
{
    ExpectTrees({
        {"a\nb", R"((p "a b"))"},
        {"  a  \n\t b ", R"((p "a b"))"},
        {"a\n\nb", R"((p "a") (p "b"))"},
        // What does not interrupt a paragraph joins it.
        {"a\n    b", R"((p "a b"))"},
        {"a\n| x | y |\n|---|---|", R"((p "a | x | y | |---|---|"))"},
        {"a\n2. b", R"((p "a 2. b"))"},
        {"a\n-b", R"((p "a -b"))"},
        // What interrupts it starts a block of its own.
        {"a\n# b", R"((p "a") (h level=1 "b"))"},
        {"a\n> b", R"((p "a") (quote (p "b")))"},
        {"a\n```\nx\n```", R"((p "a") (code "x"))"},
        {"a\n- b", R"((p "a") (ul (li (p "b"))))"},
        {"a\n1. b", R"((p "a") (ol (li (p "b"))))"},
        {"a\n1) b", R"((p "a") (ol (li (p "b"))))"},
    });
}

TEST(MarkdownBlocks, FencedCode)
{
    ExpectTrees({
        {"```\ncode\n```", R"((code "code"))"},
        {"```pascal  x \nbegin\n```", R"((code lang="pascal  x" "begin"))"},
        {"```\na", R"((code "a"))"},
        {"```\na\n\nb", R"((code "a\r\n\r\nb"))"},
        {"```\n\n\ncode\n\n```\nafter", R"((code "code\r\n") (p "after"))"},
        {"````\na\n```\nb\n````", R"((code "a\r\n```\r\nb"))"},
        {"```\nx\n``` y\n", R"((code "x\r\n``` y"))"},
        {"```\nx\n~~~\n```", R"((code "x\r\n~~~"))"},
        {"~~~ a`b\nx\n~~~~", R"((code lang="a`b" "x"))"},
        {"  ```\n  x\n    ```", R"((code "  x"))"},
        {"```\n```", R"((code ""))"},
        {"``\nx", R"((p "`` x"))"},
    });
}

TEST(MarkdownBlocks, IndentedCode)
{
    ExpectTrees({
        {"    a\n    b", R"((code "a\r\nb"))"},
        {"    a\n\n      b\n\n", R"((code "a\r\n\r\n  b"))"},
        {"    a\n\nb", R"((code "a") (p "b"))"},
        {"    a  ", R"((code "a"))"},
        {"\ta", R"((p "a"))"},
        {"    - a", R"((code "- a"))"},
    });
}

TEST(MarkdownBlocks, Blockquotes)
{
    ExpectTrees({
        {"> a\nb", R"((quote (p "a b")))"},
        {"> a\n\nb", R"((quote (p "a")) (p "b"))"},
        {"> a\n>\n> b", R"((quote (p "a") (p "b")))"},
        {"> a\n>\nb", R"((quote (p "a")) (p "b"))"},
        {">a", R"((quote (p "a")))"},
        {"  > a", R"((quote (p "a")))"},
        {"> # h\n> - x", R"((quote (h level=1 "h") (ul (li (p "x")))))"},
        {"> a\n# b", R"((quote (p "a") (h level=1 "b")))"},
        {"> > a\n> b", R"((quote (quote (p "a b"))))"},
        {">    text", R"((quote (p "text")))"},
        {">     code", R"((quote (code "code")))"},
    });
}

TEST(MarkdownBlocks, FootnoteDefinitions)
{
    ExpectTrees({
        {"[^1]: text\n  more", R"((fndef id="1" "text more"))"},
        {"[^note]: a\nb", R"((fndef id="note" "a") (p "b"))"},
        {"[^1]: a\n   b\n c", R"((fndef id="1" "a b") (p "c"))"},
        {"[^ A ]: x", R"((fndef id=" A " "x"))"},
        {"[^1]:", R"((fndef id="1" ""))"},
        {"[^]: x", R"((p "[^]: x"))"},
    });
}

TEST(MarkdownBlocks, HtmlBlocks)
{
    ExpectTrees({
        {"<div>\n  <b>x</b>\n</div>\n\nafter", R"((html "<div>\r\n  <b>x</b>\r\n</div>") (p "after"))"},
        {"<dialogue>", R"((html "<dialogue>"))"},
        {"</DIV>", R"((html "</DIV>"))"},
        {"  <Header class=x>", R"((html "  <Header class=x>"))"},
        {"<", R"((p "<"))"},
    });
}

TEST(MarkdownBlocks, Tables)
{
    ExpectTrees({
        {"| a | b |\n|---|---|\n| 1 | 2 |",
         R"((table (tr header (td header "a") (td header "b")) (tr (td "1") (td "2"))))"},
        {"| l | c | r |\n| :--- | :---: | ---: |",
         R"((table (tr header (td header "l") (td align=center header "c") (td align=right header "r"))))"},
        {"a|b\n-|-\n1|2|3\n4|", R"((table (tr header (td header "a") (td header "b")) (tr (td "1") (td "2")) (tr (td "4") (td ""))))"},
        {"|a|\n|:|", R"((table (tr header (td align=center header "a"))))"},
        {"| a | b |\n|---|", R"((p "| a | b | |---|"))"},
        {"| a |\n| b |", R"((p "| a | | b |"))"},
        {"|a|\n|-|\nx", R"((table (tr header (td header "a"))) (p "x"))"},
        {"|a|\n|-|\n\n|b|", R"((table (tr header (td header "a"))) (p "|b|"))"},
        {"|a|\n||", R"((p "|a| ||"))"},
        {"| a \\| b |\n|---|", R"((table (tr header (td header "a | b"))))"},
        {"|  |\n|--|", R"((table (tr header (td header ""))))"},
    });
}

TEST(MarkdownBlocks, Lists)
{
    ExpectTrees({
        {"- a\n- b", R"((ul (li (p "a")) (li (p "b"))))"},
        {"- a\n\n- b", R"((ul loose (li (p "a")) (li (p "b"))))"},
        {"- a\n* b\n+ c", R"((ul (li (p "a")) (li (p "b")) (li (p "c"))))"},
        {"3. a\n4. b", R"((ol start=3 (li (p "a")) (li (p "b"))))"},
        {"1. a\n2) b", R"((ol (li (p "a")) (li (p "b"))))"},
        {"10) x", R"((ol start=10 (li (p "x"))))"},
        {"99999999999. x", R"((ol (li (p "x"))))"},
        {"- a\n1. b", R"((ul (li (p "a"))) (ol (li (p "b"))))"},
        {"- a\n  - b", R"((ul (li (p "a") (ul (li (p "b"))))))"},
        {"- a\nb", R"((ul (li (p "a"))) (p "b"))"},
        {"- a\n\n  b", R"((ul loose (li (p "a") (p "b"))))"},
        {"- a\n  \n  b", R"((ul loose (li (p "a") (p "b"))))"},
        {"- a\n\nb", R"((ul (li (p "a"))) (p "b"))"},
        {"- a\n\n\n- b", R"((ul (li (p "a"))) (ul (li (p "b"))))"},
        {"1. a\n   b", R"((ol (li (p "a b"))))"},
        {"- ```\n  code\n  ```", R"((ul (li (code "code"))))"},
        {"-a", R"((p "-a"))"},
        {"-\tb", R"((p "-\tb"))"},
        {"-", R"((p "-"))"},
        {"1.", R"((p "1."))"},
        {"- ", R"((ul (li)))"},
    });
}

TEST(MarkdownBlocks, LinkReferenceDefinitions)
{
    struct Case {
        const char* Markdown;
        const char* Tree;
        std::vector<std::tuple<const char*, const char*, const char*>> Refs; // label, URL, title
    };
    const Case cases[] = {
        {"[foo]: /url \"Title\"", "", {{"foo", "/url", "Title"}}},
        {"[foo]: /url \"Title\"\n[FOO]: /other", "", {{"foo", "/other", ""}}},
        {"a\n[foo]: /url\nb", R"((p "a b"))", {{"foo", "/url", ""}}},
        {"  [ Foo Bar ]: <my url>  \"t q\" ", "", {{"foo bar", "my url", "t q"}}},
        {"[a]: /u 'single'", "", {{"a", "/u", ""}}},
        {"[a]: /u \"", "", {{"a", "/u", ""}}},
        {"[a]: <>", "", {{"a", "", ""}}},
        {"[a]:\tx\ty", "", {{"a", "x\ty", ""}}},
        {"[a]: <x", R"((p "[a]: <x"))", {}},
        {"[a]:", R"((p "[a]:"))", {}},
        {"[ ]: /x", R"((p "[ ]: /x"))", {}},
        {"[^1]: x", R"((fndef id="1" "x"))", {}},
        {"    [a]: /x", R"((code "[a]: /x"))", {}},
        {"```\n[a]: /x\n```", R"((code "[a]: /x"))", {}},
        {"> [a]: /b", R"((quote (p "[a]: /b")))", {}},
        {"- [a]: /b", R"((ul (li (p "[a]: /b"))))", {}},
        // Definitions are taken out of every kind of block before blocks are read.
        {"<div>\n[a]: /b\n</div>", R"((html "<div>\r\n</div>"))", {{"a", "/b", ""}}},
        {"- x\n  [a]: /b\n  y", R"((ul (li (p "x y"))))", {{"a", "/b", ""}}},
    };
    TMdParser parser;
    for (const Case& c : cases) {
        EXPECT_EQ(ParseToDump(parser, U(c.Markdown)), c.Tree) << c.Markdown;
        EXPECT_EQ(parser.LinkRefs().size(), c.Refs.size()) << c.Markdown;
        for (const auto& [label, url, title] : c.Refs) {
            auto it = parser.LinkRefs().find(U(label));
            ASSERT_NE(it, parser.LinkRefs().end()) << c.Markdown;
            EXPECT_EQ(it->second.URL, U(url)) << c.Markdown;
            EXPECT_EQ(it->second.Title, U(title)) << c.Markdown;
        }
    }
}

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

TEST(MarkdownBlocks, TreeOutlivesParser)
{
    std::unique_ptr<TMdNode> root;
    {
        TMdParser parser;
        root = parser.Parse(u"# a\n\n- b");
    }
    EXPECT_EQ(MdDump(*root), R"((h level=1 "a") (ul (li (p "b"))))");
}

TEST(MarkdownBlocks, FencesBehindContainerMarkersHideDefinitions)
{
    struct Case {
        const char* Markdown;
        const char* Tree;
        bool Defined;
    };
    const Case cases[] = {
        {"- ```\n  [a]: /b\n  ```", R"((ul (li (code "[a]: /b"))))", false},
        {"1. ~~~\n   [a]: /b", R"((ol (li (code "[a]: /b"))))", false},
        {"> ```\n[a]: /b\n> ```", R"((quote (code "[a]: /b")))", false},
        {"> - ```\n>   [a]: /b", R"((quote (ul (li (code "[a]: /b")))))", false},
        // The fence ends with its container; what follows may define again.
        {"- ```\n[a]: /b", R"((ul (li (code ""))))", true},
        {"> ```\n\n[a]: /b", R"((quote (code "")))", true},
        {"> ```\n>\n[a]: /b", R"((quote (code "")))", true},
    };
    TMdParser parser;
    for (const Case& c : cases) {
        EXPECT_EQ(ParseToDump(parser, U(c.Markdown)), c.Tree) << c.Markdown;
        EXPECT_EQ(parser.LinkRefs().count(u"a"), c.Defined ? 1u : 0u) << c.Markdown;
    }
}
