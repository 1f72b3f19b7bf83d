#include "config/TogetherImport.h"

#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace kavo::formatter {

namespace {

constexpr std::u16string_view COptionTag = u"<Option";

// The blanks of a regular expression's \s in ASCII mode.
constexpr bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// A word character of a regular expression's \b in ASCII mode.
constexpr bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// A character that may continue an XML name; non-ASCII counts as one.
constexpr bool IsNameChar(char16_t c)
{
    return IsWordChar(c) || c == u'-' || c == u'.' || c == u':' || c >= 0x80;
}

} // namespace

std::u16string RemoveXmlComments(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = text.find(u"<!--", pos);
        if (open == std::u16string_view::npos) break;
        const std::size_t close = text.find(u"-->", open + 4);
        // Without a closing mark here, no later opening has one either.
        if (close == std::u16string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        pos = close + 3;
    }
    out.append(text.substr(pos));
    return out;
}

std::u16string_view AttributeValue(std::u16string_view tag, std::u16string_view name)
{
    if (name.empty()) return {};
    const std::size_t n = tag.size();
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = tag.find(name, from);
        if (p == std::u16string_view::npos) return {};
        from = p + 1;
        if (p > 0 && IsNameChar(tag[p - 1])) continue;
        std::size_t i = p + name.size();
        while (i < n && IsBlank(tag[i])) ++i;
        if (i >= n || tag[i] != u'=') continue;
        ++i;
        while (i < n && IsBlank(tag[i])) ++i;
        if (i >= n || tag[i] != u'"') continue;
        const std::size_t close = tag.find(u'"', i + 1);
        // No closing quote after this opening one: no later candidate can
        // have a value either.
        if (close == std::u16string_view::npos) return {};
        return tag.substr(i + 1, close - i - 1);
    }
}

std::vector<TTogetherOption> TTogetherConfigReader::Parse(std::u16string_view AXml)
{
    const std::u16string text = RemoveXmlComments(AXml);
    const std::u16string_view t = text;
    std::vector<TTogetherOption> result;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = t.find(COptionTag, pos);
        if (start == std::u16string_view::npos) break;
        const std::size_t after = start + COptionTag.size();
        if (after < t.size() && IsWordChar(t[after])) {  // "<Options", "<Option1"
            pos = after;
            continue;
        }
        const std::size_t end = t.find(u'>', after);
        // Without a ">" here there is none further on: no more tags.
        if (end == std::u16string_view::npos) break;
        const std::u16string_view tag = t.substr(start, end - start + 1);
        pos = end + 1;
        const std::u16string_view optName = AttributeValue(tag, u"Name");
        if (optName.empty()) continue;
        result.push_back({std::u16string(optName), std::u16string(AttributeValue(tag, u"Type")),
                          std::u16string(AttributeValue(tag, u"Value"))});
    }
    return result;
}

std::vector<TTogetherOption> TTogetherConfigReader::ParseFile(std::u16string_view APath)
{
    if (!platform::FileExists(APath)) return {};
    const platform::Bytes bytes = platform::ReadAllBytes(APath);
    std::u16string text;
    try {
        text = platform::DecodeText(bytes).Text;
    } catch (const platform::EEncodingError& e) {
        // Name the file, as the errors of the .editorconfig files do.
        throw platform::EEncodingError(std::u16string(APath) + u": " + e.Message());
    }
    return Parse(text);
}

} // namespace kavo::formatter
