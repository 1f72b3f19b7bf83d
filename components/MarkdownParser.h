#pragma once
// Markdown text to document tree. The dialect: ATX and setext headings,
// paragraphs, block quotes with lazy lines, fenced and indented code, bullet
// and ordered lists, pipe tables, HTML blocks, footnote definitions and
// thematic breaks; inline escapes, code spans, emphasis, strikethrough, inline
// and reference links and images, autolinks, bare URLs, footnote references,
// task checkboxes, inline HTML and hard breaks.

#include "components/MarkdownTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kavo::complib {

struct TMdInlineTables;

class TMdParser {
public:
    // Normalised label (trimmed, ASCII lower-cased) to its definition.
    using TLinkRefMap = std::unordered_map<std::u16string, TMdLinkRef>;

    TMdParser();
    ~TMdParser();
    TMdParser(const TMdParser&) = delete;
    TMdParser& operator=(const TMdParser&) = delete;

    // Returns a new ntDocument root that belongs to the caller. Never fails:
    // every text gives a tree. Nesting of quotes and list items, and of links,
    // emphasis and strikethrough, stops at CMaxNesting levels; deeper markup
    // stays plain text.
    std::unique_ptr<TMdNode> Parse(std::u16string_view aMarkdown);

    // The link reference definitions of the last parsed text.
    const TLinkRefMap& LinkRefs() const { return FLinkRefs; }

    static constexpr int CMaxNesting = 100;

private:
    TLinkRefMap FLinkRefs;
    std::unique_ptr<TMdInlineTables> FInlineTables; // working memory kept between texts
};

} // namespace kavo::complib
