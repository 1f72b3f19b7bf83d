#pragma once
// Reads the Option elements of an IDE formatter profile (XML with root
// TgConfig). This is a scanner, not an XML parser: the document need not be
// well formed, and entities are not decoded.

#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

// One Option element as read: the characters between the double quotes of
// its Name, Type and Value attributes, untrimmed and undecoded.
struct TTogetherOption {
    std::u16string Name;
    std::u16string OptType;
    std::u16string Value;

    bool operator==(const TTogetherOption&) const = default;
};

class TTogetherConfigReader {
public:
    // The options in document order; comments are removed first, and a tag
    // without a Name is dropped. Work is linear in the length of the text.
    static std::vector<TTogetherOption> Parse(std::u16string_view AXml);
    // Parse of the file's text; empty when no regular file exists at the
    // path. Raises the file and encoding errors of the platform layer.
    static std::vector<TTogetherOption> ParseFile(std::u16string_view APath);
};

// The text with every "<!--" ... "-->" removed (the first "-->" after each
// opening closes it). From an opening without a closing on, nothing more is
// removed.
std::u16string RemoveXmlComments(std::u16string_view text);

// The value of the first ANAME="..." in a tag (blanks allowed around "="),
// where ANAME is a whole attribute name (not the end of a longer one). Only
// double quotes delimit a value. Empty when there is none.
std::u16string_view AttributeValue(std::u16string_view tag, std::u16string_view name);

} // namespace kavo::formatter
