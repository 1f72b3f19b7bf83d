/*
 * Checks the markdown node tree on its own, with trees built by hand and no parser. It covers the
 * values a new node starts with, the enumeration ordinals and one-byte sizes, and how adding,
 * inserting and deleting children keep their order and parent links. It also covers indexes
 * outside the children throwing std::out_of_range, and deleting a child or resetting the root
 * freeing whole subtrees, even a chain a million levels deep.
 */
#include "components/MarkdownTypes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kavo::complib;

namespace {

// Number of nodes in the subtree.
int CountNodes(const TMdNode& n)
{
    // Starts at 1 for the node itself. The recursion goes one call deeper per level, so it is used
    // here only on the shallow tree of FreesSubtrees.
    int count = 1;
    for (const auto& c : n.Children()) count += CountNodes(*c);
    return count;
}

} // namespace

TEST(MarkdownNode, NewNodeHasInitialValues)
{
    TMdNode parent(ntDocument, nullptr);
    TMdNode n(ntTableCell, &parent);
    EXPECT_EQ(n.NodeType, ntTableCell);
    EXPECT_EQ(n.Parent, &parent);
    EXPECT_EQ(n.ChildCount(), 0);
    EXPECT_EQ(parent.ChildCount(), 0); // the constructor does not link it into the parent
    EXPECT_EQ(n.ListStart, 1);
    EXPECT_EQ(n.Align, mdaLeft);
    EXPECT_EQ(n.HeadingLevel, 0);
    EXPECT_FALSE(n.IsLoose || n.Checked || n.IsHeader);
    EXPECT_TRUE(n.Text.empty() && n.URL.empty() && n.Title.empty() && n.Language.empty() && n.FootnoteId.empty());
}

TEST(MarkdownNode, EnumerationOrdinals)
{
    EXPECT_EQ(int(ntDocument), 0);
    // MdKindName in the tree dump indexes its name table by these ordinals, so reordering the
    // enumeration would shift every dumped kind name.
    EXPECT_EQ(int(ntFootnoteDefinition), 13);
    EXPECT_EQ(int(ntText), 14);
    EXPECT_EQ(int(ntInlineHTML), 25);
    EXPECT_EQ(int(mdaRight), 2);
    EXPECT_EQ(sizeof(TMdNodeType), 1u);
    EXPECT_EQ(sizeof(TMdTextAlign), 1u);
}

TEST(MarkdownNode, AddInsertDeleteKeepParentLinksAndOrder)
{
    TMdNode root(ntParagraph, nullptr);
    TMdNode* a = root.AddTextChild(u"a");
    TMdNode* empty = root.AddTextChild(u"");
    TMdNode* bold = root.AddChild(ntBold);
    // Index 2 puts the new text node between the empty run and bold. The empty run still counts as
    // a child.
    TMdNode* inserted = root.InsertChild(2, ntText);
    ASSERT_EQ(root.ChildCount(), 4);
    EXPECT_EQ(root.Child(0), a);
    EXPECT_EQ(root.Child(1), empty);
    EXPECT_EQ(root.Child(2), inserted);
    EXPECT_EQ(root.Child(3), bold);
    EXPECT_EQ(empty->NodeType, ntText);
    EXPECT_TRUE(empty->Text.empty());
    for (const auto& c : root.Children()) EXPECT_EQ(c->Parent, &root);

    root.DeleteChild(0);
    ASSERT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.Child(0), empty);
    // After the delete there are 3 children, so index 3 is one past the end and InsertChild takes
    // it as an append.
    root.InsertChild(3, ntLineBreak);
    EXPECT_EQ(root.Child(3)->NodeType, ntLineBreak);
    root.ClearChildren();
    EXPECT_EQ(root.ChildCount(), 0);
}

TEST(MarkdownNode, IndexOutOfRange)
{
    TMdNode root(ntDocument, nullptr);
    root.AddChild(ntParagraph);
    // With one child, GetChild rejects both 1 and -1. InsertChild accepts indexes up to
    // ChildCount, so 1 passes and 2 throws.
    EXPECT_THROW(root.GetChild(1), std::out_of_range);
    EXPECT_THROW(root.GetChild(-1), std::out_of_range);
    EXPECT_THROW(root.DeleteChild(1), std::out_of_range);
    EXPECT_THROW(root.InsertChild(2, ntText), std::out_of_range);
    EXPECT_NO_THROW(root.InsertChild(1, ntText));
}

TEST(MarkdownNode, FreesSubtrees)
{
    auto root = std::make_unique<TMdNode>(ntDocument, nullptr);
    TMdNode* item = root->AddChild(ntUnorderedList)->AddChild(ntListItem);
    item->AddChild(ntParagraph)->AddTextChild(u"x");
    item->AddChild(ntParagraph)->AddChild(ntBold)->AddTextChild(u"y");
    // The 8 nodes are root, list, item, two paragraphs, run "x", bold and run "y".
    EXPECT_EQ(CountNodes(*root), 8);
    root->Child(0)->DeleteChild(0); // the item with its paragraphs and runs
    // Deleting the item removes it with its 5 descendants, leaving the root and the list.
    EXPECT_EQ(CountNodes(*root), 2);
    root.reset();
}

TEST(MarkdownNode, FreeingAVeryDeepTreeDoesNotExhaustTheStack)
{
    auto root = std::make_unique<TMdNode>(ntDocument, nullptr);
    TMdNode* n = root.get();
    // Each blockquote becomes the parent of the next. The test passes as long as reset returns
    // without the process running out of stack.
    for (int i = 0; i < 1000000; ++i) n = n->AddChild(ntBlockquote);
    root.reset();
    SUCCEED();
}
