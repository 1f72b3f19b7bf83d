#pragma once
// The markdown document tree: one node class for every kind of block and
// inline element. A node owns its children; the parser hands the root to its
// caller, and freeing the root frees the whole tree.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavo::complib {

// Ordinals 0-13 are block kinds, 14-25 inline kinds.
enum TMdNodeType : uint8_t {
    ntDocument,
    ntHeading,
    ntParagraph,
    ntBlockquote,
    ntCodeBlock,
    ntOrderedList,
    ntUnorderedList,
    ntListItem,
    ntTable,
    ntTableRow,
    ntTableCell,
    ntHorizontalRule,
    ntHTMLBlock,
    ntFootnoteDefinition,
    ntText,
    ntBold,
    ntItalic,
    ntBoldItalic,
    ntStrikethrough,
    ntInlineCode,
    ntLink,
    ntImage,
    ntLineBreak,
    ntCheckbox,
    ntFootnoteRef,
    ntInlineHTML,
};

// Horizontal alignment of a table cell.
enum TMdTextAlign : uint8_t { mdaLeft, mdaCenter, mdaRight };

// Target of one link reference definition.
struct TMdLinkRef {
    std::u16string URL;
    std::u16string Title;
};

class TMdNode {
public:
    using TChildList = std::vector<std::unique_ptr<TMdNode>>;

    // Does not add the node to aParent's children; AddChild does.
    TMdNode(TMdNodeType aNodeType, TMdNode* aParent);
    ~TMdNode();
    TMdNode(const TMdNode&) = delete;
    TMdNode& operator=(const TMdNode&) = delete;

    // The children in document order; the list owns them.
    const TChildList& Children() const { return FChildren; }
    int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }
    // Throws std::out_of_range outside 0 .. ChildCount() - 1.
    TMdNode* GetChild(int32_t aIndex) const;
    TMdNode* Child(int32_t aIndex) const { return GetChild(aIndex); }

    // Appends a new child of that kind and returns it; this node keeps it.
    TMdNode* AddChild(TMdNodeType aNodeType);
    // AddChild(ntText) with its Text set.
    TMdNode* AddTextChild(std::u16string aText);
    // Inserts a new child so that it ends up at aIndex (0 .. ChildCount()).
    TMdNode* InsertChild(int32_t aIndex, TMdNodeType aNodeType);
    // Removes and frees the child at aIndex with its subtree.
    void DeleteChild(int32_t aIndex);
    // Removes and frees every child.
    void ClearChildren();

    TMdNodeType NodeType;
    TMdNode* Parent;              // nil for the root
    std::u16string Text;          // text run, code, raw HTML, alt text
    int32_t HeadingLevel = 0;     // 1-6
    std::u16string URL;           // link or image target
    std::u16string Title;         // link or image title
    int32_t ListStart = 1;        // number of the first item of an ordered list
    bool IsLoose = false;         // list with blank lines between or inside items
    bool Checked = false;         // task checkbox state
    std::u16string Language;      // info string of a fenced code block
    TMdTextAlign Align = mdaLeft; // table cell alignment
    bool IsHeader = false;        // header row or header cell
    std::u16string FootnoteId;    // footnote label

private:
    TChildList FChildren;
};

} // namespace kavo::complib
