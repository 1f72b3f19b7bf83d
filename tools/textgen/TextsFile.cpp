#include "tools/textgen/TextsFile.h"

#include "platform/Text.h"

#include <cstdio>
#include <set>

namespace kavo::tools {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimBlanks(std::u16string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsKeyChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
}

bool Quoted(std::u16string_view s) { return s.size() >= 2 && s.front() == u'"' && s.back() == u'"'; }

// The file's lines without their LF (and a CR before it).
std::vector<std::u16string_view> Lines(std::u16string_view content)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find(u'\n', start);
        const size_t next = end == std::u16string_view::npos ? content.size() : end + 1;
        if (end == std::u16string_view::npos)
            end = content.size();
        std::u16string_view line = content.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

} // namespace

bool ParseTexts(std::u16string_view AContent, std::vector<TTextEntry>& AEntries, std::string& AError)
{
    AEntries.clear();
    AError.clear();
    std::set<std::u16string> seen;  // keys in capitals
    const std::vector<std::u16string_view> lines = Lines(AContent);
    auto fail = [&](size_t index, const std::string& what) {
        AError = "line " + std::to_string(index + 1) + ": " + what;
        return false;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string_view line = lines[i];
        auto quotedKey = [&](const TTextEntry& e) { return "the key \"" + platform::ToUtf8(e.Key) + "\" "; };
        if (TrimBlanks(line).empty() || line.front() == u'#')
            continue;
        TTextEntry entry;
        entry.Line = int(i + 1);
        const size_t eq = line.find(u'=');
        const std::u16string_view trimmed = TrimBlanks(line);
        if (trimmed.ends_with(u"<<<") && (eq == std::u16string_view::npos || eq > line.find(u"<<<"))) {
            entry.Key = TrimBlanks(trimmed.substr(0, trimmed.size() - 3));
            const size_t first = i + 1;
            size_t end = first;
            while (end < lines.size() && lines[end] != u">>>")
                ++end;
            if (end == lines.size())
                return fail(i, "the value has no closing \">>>\" line");
            for (size_t j = first; j < end; ++j) {
                if (j > first)
                    entry.Text += u'\n';
                entry.Text += lines[j];
            }
            i = end;
        } else if (eq != std::u16string_view::npos) {
            entry.Key = TrimBlanks(line.substr(0, eq));
            std::u16string_view value = TrimBlanks(line.substr(eq + 1));
            if (Quoted(value))
                value = value.substr(1, value.size() - 2);
            entry.Text = value;
        } else {
            return fail(i, "neither \"key = value\" nor \"key <<<\"");
        }
        if (entry.Key.empty())
            return fail(i, "the key is empty");
        for (char16_t c : entry.Key)
            if (!IsKeyChar(c))
                return fail(i, quotedKey(entry) + "holds a character other than letters, digits, \"_\" and \".\"");
        if (entry.Text.empty())
            return fail(i, "the value of \"" + platform::ToUtf8(entry.Key) + "\" is empty");
        if (!seen.insert(platform::AsciiUpperCase(entry.Key)).second)
            return fail(i, quotedKey(entry) + "appears twice (letter case is not told apart)");
        AEntries.push_back(std::move(entry));
    }
    return true;
}

std::u16string FormatTextEntry(const TTextEntry& AEntry)
{
    if (AEntry.Text.find(u'\n') != std::u16string::npos)
        return AEntry.Key + u" <<<\n" + AEntry.Text + u"\n>>>\n";
    const std::u16string_view text = AEntry.Text;
    const bool quote = TrimBlanks(text).size() != text.size() || Quoted(text);
    return AEntry.Key + u" = " + (quote ? u"\"" + AEntry.Text + u"\"" : AEntry.Text) + u"\n";
}

std::string CppUtf16Literal(std::u16string_view AText)
{
    std::string out;
    out.reserve(AText.size());
    for (char16_t c : AText) {
        switch (c) {
        case u'\\': out += "\\\\"; break;
        case u'"': out += "\\\""; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%04X", unsigned(c));
                // A hex escape ends only at a non-hex character: split the
                // literal after it.
                out += escape;
                out += "\" u\"";
            }
        }
    }
    return out;
}

} // namespace kavo::tools
