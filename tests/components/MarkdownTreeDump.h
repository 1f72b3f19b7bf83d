#pragma once
// Test-only dump of a markdown tree as one line of text, so that parser tests
// can be tables of (markdown, expected tree).
//
// A node is "(kind fields... children...)", a text run is its quoted text.
// The root's children are listed without a wrapper. Fields are printed only
// when they differ from a new node's: level=, start=, loose, checked, lang=,
// url=, title=, align=center|right, header, id=; a node's Text is printed
// quoted after its fields (always for the kinds that carry text).

#include "components/MarkdownTypes.h"

#include <cstdio>
#include <string>

namespace kavo::complib::testing {

inline const char* MdKindName(TMdNodeType t)
{
    static const char* const names[] = {"doc",   "h",  "p",  "quote", "code",   "ol",   "ul",    "li",    "table",
                                        "tr",    "td", "hr", "html",  "fndef",  "text", "b",    "i",     "bi",
                                        "s",     "c",  "a",  "img",   "br",     "check", "fnref", "ihtml"};
    return t < sizeof(names) / sizeof(names[0]) ? names[t] : "?";
}

inline std::string MdQuote(const std::u16string& s)
{
    std::string out = "\"";
    for (char16_t c : s) {
        if (c == u'"') out += "\\\"";
        else if (c == u'\\') out += "\\\\";
        else if (c == u'\r') out += "\\r";
        else if (c == u'\n') out += "\\n";
        else if (c == u'\t') out += "\\t";
        else if (c >= 0x20 && c < 0x7F) out += char(c);
        else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
            out += buf;
        }
    }
    return out + "\"";
}

inline bool MdCarriesText(TMdNodeType t)
{
    return t == ntText || t == ntCodeBlock || t == ntHTMLBlock || t == ntInlineCode || t == ntImage
        || t == ntInlineHTML;
}

inline std::string MdDump(const TMdNode& n);

inline std::string MdDumpChildren(const TMdNode& n)
{
    std::string out;
    for (const auto& c : n.Children()) {
        if (!out.empty()) out += ' ';
        out += MdDump(*c);
    }
    return out;
}

inline std::string MdDump(const TMdNode& n)
{
    if (n.NodeType == ntDocument && n.Parent == nullptr) return MdDumpChildren(n);
    if (n.NodeType == ntText && n.ChildCount() == 0) return MdQuote(n.Text);
    std::string out = "(";
    out += MdKindName(n.NodeType);
    auto field = [&](const std::string& s) { out += ' '; out += s; };
    if (n.HeadingLevel != 0) field("level=" + std::to_string(n.HeadingLevel));
    if (n.ListStart != 1) field("start=" + std::to_string(n.ListStart));
    if (n.IsLoose) field("loose");
    if (n.Checked) field("checked");
    if (!n.Language.empty()) field("lang=" + MdQuote(n.Language));
    if (!n.URL.empty()) field("url=" + MdQuote(n.URL));
    if (!n.Title.empty()) field("title=" + MdQuote(n.Title));
    if (n.Align == mdaCenter) field("align=center");
    if (n.Align == mdaRight) field("align=right");
    if (n.IsHeader) field("header");
    if (!n.FootnoteId.empty()) field("id=" + MdQuote(n.FootnoteId));
    if (MdCarriesText(n.NodeType) || !n.Text.empty()) field(MdQuote(n.Text));
    if (n.ChildCount() > 0) field(MdDumpChildren(n));
    return out + ")";
}

} // namespace kavo::complib::testing
