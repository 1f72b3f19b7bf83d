/*
 * Owns and frees the document tree: each node keeps its children as owning pointers, and the child
 * operations check their indices and set each new node's parent to this node.
 */
#include "components/MarkdownTypes.h"

#include <stdexcept>

namespace kavo::complib {

TMdNode::TMdNode(TMdNodeType aNodeType, TMdNode* aParent) : NodeType(aNodeType), Parent(aParent) {}

TMdNode::~TMdNode()
{
    // Free the subtree without recursion so that a deep tree cannot exhaust
    // the stack: every node is emptied before it is destroyed.
    TChildList pending = std::move(FChildren);
    // Each popped node hands its children to the work list before it dies, so its own destructor
    // finds an empty list and never recurses; a deep tree costs heap, not stack.
    while (!pending.empty()) {
        std::unique_ptr<TMdNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->FChildren)
            pending.push_back(std::move(child));
        node->FChildren.clear();
    }
}

TMdNode* TMdNode::GetChild(int32_t aIndex) const
{
    if (aIndex < 0 || aIndex >= ChildCount())
        throw std::out_of_range("TMdNode child index out of range");
    return FChildren[static_cast<size_t>(aIndex)].get();
}

TMdNode* TMdNode::AddChild(TMdNodeType aNodeType)
{
    FChildren.push_back(std::make_unique<TMdNode>(aNodeType, this));
    return FChildren.back().get();
}

TMdNode* TMdNode::AddTextChild(std::u16string aText)
{
    TMdNode* node = AddChild(ntText);
    node->Text = std::move(aText);
    return node;
}

TMdNode* TMdNode::InsertChild(int32_t aIndex, TMdNodeType aNodeType)
{
    if (aIndex < 0 || aIndex > ChildCount())
        throw std::out_of_range("TMdNode insert index out of range");
    // Inserting at ChildCount() appends, the same as AddChild.
    auto it = FChildren.insert(FChildren.begin() + aIndex, std::make_unique<TMdNode>(aNodeType, this));
    return it->get();
}

void TMdNode::DeleteChild(int32_t aIndex)
{
    if (aIndex < 0 || aIndex >= ChildCount())
        throw std::out_of_range("TMdNode child index out of range");
    FChildren.erase(FChildren.begin() + aIndex);
}

void TMdNode::ClearChildren()
{
    // Moving the list out first leaves FChildren empty while the old children are freed at the end
    // of the scope; clear() then puts the moved-from vector in a known empty state.
    TChildList old = std::move(FChildren);
    FChildren.clear();
}

} // namespace kavo::complib
