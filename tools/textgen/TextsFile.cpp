#include "tools/textgen/TextsFile.h"

#include "platform/Text.h"

#include <cstdio>
#include <map>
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

bool IsKey(std::u16string_view s)
{
    for (char16_t c : s)
        if (!IsKeyChar(c))
            return false;
    return !s.empty();
}

// A line that starts an entry: a dotted key, then "=" or a final "<<<".
// Inside a block such a line means the block was not closed before it.
bool IsKeyLine(std::u16string_view line)
{
    line = TrimBlanks(line);
    size_t end = 0;
    while (end < line.size() && IsKeyChar(line[end]))
        ++end;
    const std::u16string_view key = line.substr(0, end);
    const std::u16string_view rest = TrimBlanks(line.substr(end));
    return key.find(u'.') != std::u16string_view::npos && (rest.starts_with(u'=') || rest == u"<<<");
}

size_t CountPlaceholders(std::u16string_view s)
{
    size_t n = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != u'%')
            continue;
        if (s[i + 1] == u'd')
            ++n;
        ++i;  // "%%" is a percent sign, not the start of a placeholder
    }
    return n;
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
            for (; end < lines.size() && lines[end] != u">>>"; ++end) {
                if (TrimBlanks(lines[end]) == u">>>")
                    return fail(end, "the closing \">>>\" of \"" + platform::ToUtf8(entry.Key)
                                         + "\" has blanks around it; write it alone on its line");
                if (IsKeyLine(lines[end]))
                    return fail(i, "the value of \"" + platform::ToUtf8(entry.Key) + "\" has no closing \">>>\" line"
                                       + " before the next key on line " + std::to_string(end + 1));
            }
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
        if (!IsKey(entry.Key))
            return fail(i, quotedKey(entry) + "holds a character other than letters, digits, \"_\" and \".\"");
        if (entry.Key.find(u'.') == std::u16string::npos)
            return fail(i, quotedKey(entry) + "has no \".\" (keys are dotted)");
        if (entry.Text.empty())
            return fail(i, "the value of \"" + platform::ToUtf8(entry.Key) + "\" is empty");
        if (!seen.insert(platform::AsciiUpperCase(entry.Key)).second)
            return fail(i, quotedKey(entry) + "appears twice (letter case is not told apart)");
        AEntries.push_back(std::move(entry));
    }
    return true;
}

std::vector<std::string> CompareLanguages(const TTextsFile& AFirst, const TTextsFile& ASecond)
{
    std::vector<std::string> faults;
    auto index = [](const TTextsFile& file) {
        std::map<std::u16string, const TTextEntry*> byKey;
        for (const TTextEntry& e : file.Entries)
            byKey.emplace(e.Key, &e);
        return byKey;
    };
    const auto first = index(AFirst);
    const auto second = index(ASecond);
    auto where = [](const TTextsFile& file, const TTextEntry& e) {
        return file.Name + ":" + std::to_string(e.Line) + ": \"" + platform::ToUtf8(e.Key) + "\" ";
    };
    auto missing = [&](const TTextsFile& file, const auto& other, const TTextsFile& otherFile) {
        for (const TTextEntry& e : file.Entries)
            if (!other.contains(e.Key))
                faults.push_back(where(file, e) + "is missing from " + otherFile.Name);
    };
    missing(AFirst, second, ASecond);
    missing(ASecond, first, AFirst);
    for (const TTextEntry& e : AFirst.Entries) {
        const auto it = second.find(e.Key);
        if (it == second.end())
            continue;
        const size_t mine = CountPlaceholders(e.Text);
        const size_t theirs = CountPlaceholders(it->second->Text);
        if (mine != theirs)
            faults.push_back(where(ASecond, *it->second) + "has " + std::to_string(theirs) + " \"%d\" where "
                             + AFirst.Name + ":" + std::to_string(e.Line) + " has " + std::to_string(mine));
    }
    return faults;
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
