/*
 * Stress-tests TMdParser against deep nesting and random input. The nesting tests build long runs
 * of quote markers, list markers and link brackets with Repeat, walk down the tree with Descend,
 * and check that CMaxNesting levels become nodes while the surplus stays as text, read back with
 * AllText. A table test covers escaped pipes and control characters in cells. A seeded random test
 * joins fragments of Markdown syntax, checks each tree with CheckTree for parent links and allowed
 * parent–child kinds, and parses each text twice to compare dumps.
 */
#include "MarkdownTestSupport.h"

#include <random>

using namespace kavo::complib;
using namespace kavo::complib::testing;

namespace {

std::u16string Repeat(std::u16string_view piece, size_t count)
{
    std::u16string s;
    // Reserving up front avoids repeated regrowth for counts such as 100000.
    s.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) s += piece;
    return s;
}

// Follows first children of one kind down from aNode; returns how many
// levels were of that kind and the first node that was not.
std::pair<int, const TMdNode*> Descend(const TMdNode* aNode, std::initializer_list<TMdNodeType> aKinds)
{
    int levels = 0;
    while (aNode->ChildCount() > 0) {
        const TMdNode* next = nullptr;
        // Takes the earliest child, in child order, whose kind is any in aKinds; the null check
        // keeps the first match. Stopping when none matches returns the deepest node reached, such
        // as the innermost quote whose only child is a paragraph.
        for (const auto& c : aNode->Children())
            for (TMdNodeType k : aKinds)
                if (next == nullptr && c->NodeType == k) next = c.get();
        if (next == nullptr) break;
        aNode = next;
        ++levels;
    }
    return {levels, aNode};
}

std::u16string AllText(const TMdNode& n)
{
    // Joins the Text of every ntText node in depth-first order, so markup left as text reads back
    // as its source characters.
    std::u16string s = n.NodeType == ntText ? n.Text : std::u16string();
    for (const auto& c : n.Children()) s += AllText(*c);
    return s;
}

} // namespace

// With limit L, L-1 and L markers give that many quotes and plain "x". L+1 markers give L quotes
// with the spare ">" kept in the paragraph, and 100000 markers still give L quotes with the other
// 100000-L markers kept as text.
TEST(MarkdownNesting, QuotesStopAtTheLimitAndKeepTheirText)
{
    const int limit = TMdParser::CMaxNesting;
    struct Case {
        size_t Markers;
        int Quotes;
        std::u16string Text;
    };
    const Case cases[] = {
        {size_t(limit - 1), limit - 1, u"x"},
        {size_t(limit), limit, u"x"},
        {size_t(limit + 1), limit, u">x"},
        {100000, limit, Repeat(u">", 100000 - limit) + u"x"},
    };
    TMdParser parser;
    for (const Case& c : cases) {
        auto root = parser.Parse(Repeat(u">", c.Markers) + u"x");
        auto [levels, inner] = Descend(root.get(), {ntBlockquote});
        EXPECT_EQ(levels, c.Quotes) << c.Markers;
        ASSERT_EQ(inner->ChildCount(), 1) << c.Markers;
        EXPECT_EQ(inner->Child(0)->NodeType, ntParagraph);
        EXPECT_EQ(AllText(*inner), c.Text) << c.Markers;
    }
}

TEST(MarkdownNesting, ListItemsStopAtTheLimit)
{
    const int limit = TMdParser::CMaxNesting;
    TMdParser parser;
    auto root = parser.Parse(Repeat(u"- ", 150) + u"x");
    auto [levels, inner] = Descend(root.get(), {ntUnorderedList, ntListItem});
    // Each "- " level adds a list node and an item node, hence 2*limit levels; the 150-limit
    // markers beyond that stay literal.
    EXPECT_EQ(levels, 2 * limit);
    EXPECT_EQ(AllText(*inner), Repeat(u"- ", 150 - limit) + u"x");

    // A marker beyond the limit neither nests nor breaks the paragraph apart.
    std::u16string deep = Repeat(u"> ", limit);
    // At full quote depth, a further "> " or "- " opens no block, so the three lines join into one
    // paragraph "a > b - c".
    root = parser.Parse(deep + u"a\n" + deep + u"> b\n" + deep + u"- c");
    std::tie(levels, inner) = Descend(root.get(), {ntBlockquote});
    EXPECT_EQ(levels, limit);
    EXPECT_EQ(MdDump(*inner), R"t((quote (p "a > b - c")))t");
}

TEST(MarkdownNesting, InlineNestingStopsAtTheLimit)
{
    const int limit = TMdParser::CMaxNesting;
    TMdParser parser;
    for (size_t depth : {size_t(limit), size_t(25000)}) {
        // Both depths, limit and 25000, yield exactly limit links, and the inner depth-limit
        // bracket pairs stay text inside the innermost link.
        auto root = parser.Parse(Repeat(u"[", depth) + u"a" + Repeat(u"](u)", depth));
        auto [levels, inner] = Descend(root->Child(0), {ntLink});
        EXPECT_EQ(levels, limit) << depth;
        size_t kept = depth - limit;
        EXPECT_EQ(AllText(*inner), Repeat(u"[", kept) + u"a" + Repeat(u"](u)", kept)) << depth;
    }

    // Emphasis counts as well: the innermost level is the last one allowed.
    auto root = parser.Parse(Repeat(u"[", limit - 1) + u"*a*" + Repeat(u"](u)", limit - 1));
    // With limit-1 links, the emphasis is the limit-th level and is still built. One more link
    // pushes it past the limit, so "*a*" stays text.
    auto [levels, inner] = Descend(root->Child(0), {ntLink});
    EXPECT_EQ(levels, limit - 1);
    EXPECT_EQ(MdDump(*inner), R"t((a url="u" (i "a")))t");
    root = parser.Parse(Repeat(u"[", limit) + u"*a*" + Repeat(u"](u)", limit));
    std::tie(levels, inner) = Descend(root->Child(0), {ntLink});
    EXPECT_EQ(levels, limit);
    EXPECT_EQ(MdDump(*inner), R"t((a url="u" "*a*"))t");

    // So do autolinks and bare URLs; beyond the limit they stay plain text.
    for (const char16_t* link : {u"<http://a.b>", u"http://a.b/c", u"~~s~~"}) {
        // Strikethrough obeys the same rule as the two link forms: at full link depth, each is
        // left as its source text.
        root = parser.Parse(Repeat(u"[", limit) + link + Repeat(u"](u)", limit));
        std::tie(levels, inner) = Descend(root->Child(0), {ntLink});
        EXPECT_EQ(levels, limit);
        EXPECT_EQ(MdDump(*inner), "(a url=\"u\" \"" + kavo::platform::ToUtf8(link) + "\")");
    }
}

// An escaped pipe is a literal cell character, even at the end of a row or without outer pipes.
// \x01 stays in cell text without splitting cells, and a cell holding only \x01 comes out empty.
TEST(MarkdownTables, EscapedPipesAndControlCharactersInRows)
{
    ExpectTrees({
        {"| a | b \\|\n|---|---|", R"t((table (tr header (td header "a") (td header "b |"))))t"},
        {"a \\|\n-|", R"t((table (tr header (td header "a |"))))t"},
        {"| a\x01" "b | c |\n|---|---|", R"t((table (tr header (td header "a\u0001b") (td header "c"))))t"},
        {"|x|y|\n|-|-|\n| a\x01\\|b |\x01|", R"t((table (tr header (td header "x") (td header "y")) (tr (td "a\u0001|b") (td ""))))t"},
    });
}

namespace {

// Counts every kind declared up to ntFootnoteDefinition in the enum as a block kind and every
// later one as inline.
bool IsBlockKind(TMdNodeType t) { return t <= ntFootnoteDefinition; }

bool IsLeafKind(TMdNodeType t)
{
    switch (t) {
    // Kinds that CheckTree requires to have no children.
    case ntCodeBlock: case ntHorizontalRule: case ntHTMLBlock: case ntText: case ntInlineCode:
    case ntImage: case ntLineBreak: case ntCheckbox: case ntFootnoteRef: case ntInlineHTML:
        return true;
    default:
        return false;
    }
}

// Checks the structural rules of a parsed tree; returns the first breach.
std::string CheckTree(const TMdNode& n, int depth = 0)
{
    // Fails any tree deeper than 3*CMaxNesting levels, so runaway nesting shows even when the
    // shape is otherwise valid.
    if (depth > 3 * TMdParser::CMaxNesting) return "too deep";
    if (n.NodeType == ntHeading && (n.HeadingLevel < 1 || n.HeadingLevel > 6)) return "heading level";
    if (IsLeafKind(n.NodeType) && n.ChildCount() > 0) return std::string(MdKindName(n.NodeType)) + " has children";
    for (int i = 0; i < n.ChildCount(); ++i) {
        const TMdNode& c = *n.Child(i);
        // Every child must point back at the node that holds it.
        if (c.Parent != &n) return "parent link";
        bool ok;
        switch (n.NodeType) {
        case ntDocument: case ntBlockquote: case ntListItem:
            // Block containers accept any block kind except the document, list items and table
            // parts.
            ok = IsBlockKind(c.NodeType) && c.NodeType != ntDocument && c.NodeType != ntListItem
                && c.NodeType != ntTableRow && c.NodeType != ntTableCell;
            break;
        case ntOrderedList: case ntUnorderedList: ok = c.NodeType == ntListItem; break;
        // The first row, and only the first row, must be the header row.
        case ntTable: ok = c.NodeType == ntTableRow && c.IsHeader == (i == 0); break;
        case ntTableRow:
            // Cells share their row's header flag, and every row must have as many cells as the
            // header row, matching the padding checked in Tables.
            ok = c.NodeType == ntTableCell && c.IsHeader == n.IsHeader
                && n.ChildCount() == n.Parent->Child(0)->ChildCount();
            break;
        // Every other node, including paragraphs, headings and inline nodes, may hold only inline
        // kinds.
        default: ok = !IsBlockKind(c.NodeType); break;
        }
        if (!ok) return std::string(MdKindName(c.NodeType)) + " inside " + MdKindName(n.NodeType);
        std::string inner = CheckTree(c, depth + 1);
        if (!inner.empty()) return inner;
    }
    return {};
}

} // namespace

// Random texts of 0 to 120 fragments, including a control character and non-ASCII units, run for
// 3000 rounds with a fixed seed so any failure repeats.
TEST(MarkdownProperties, RandomMarkdownKeepsTheTreeSound)
{
    static const char16_t* const pieces[] = {
        u"#",  u"# ",   u">",    u"> ",   u"-",   u"- ",  u"* ",   u"1. ",  u"2) ",  u"*",    u"**",   u"_",
        u"~",  u"~~",   u"`",    u"``",   u"```", u"~~~", u"[",    u"]",    u"(",    u")",    u"![",   u"[^",
        u"]:", u"|",    u"\\",   u"\\|",  u"<",   u">",   u"</",   u"<div>", u"\"",  u" ",    u"  ",   u"    ",
        u"\t", u"\n",   u"\n\n", u"\r\n", u"\r",  u"a",   u"bc",   u"x",    u"1",    u".",    u"@",    u":",
        u"=",  u"---",  u"[ ] ", u"[x] ", u"http://", u"https://a.b", u"mailto:", u"\x01", u"\u00e9", u"\xd800",
    };
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 120);
    TMdParser parser;
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
        std::unique_ptr<TMdNode> root;
        // Parse must not throw; the failing text is printed as UTF-8 so the case can be
        // reproduced.
        ASSERT_NO_THROW(root = parser.Parse(text)) << kavo::platform::ToUtf8(text);
        ASSERT_EQ(root->NodeType, ntDocument);
        ASSERT_EQ(root->Parent, nullptr);
        ASSERT_EQ(CheckTree(*root), "") << kavo::platform::ToUtf8(text);
        // A second Parse of the same text on the same parser must give an identical dump, so no
        // state from one call changes the next.
        ASSERT_EQ(MdDump(*parser.Parse(text)), MdDump(*root)) << kavo::platform::ToUtf8(text);
    }
}
