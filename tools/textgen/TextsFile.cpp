#include "tools/textgen/TextsFile.h"

#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Regex.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace kavo::tools {

namespace {

// A no-break space counts as a blank: an editor slips one in unseen, and
// kept at the end of a value it would be as invisible in the plug-in.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u2007' || c == u'\u202F'; }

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

// The key of a line that reads as the start of an entry (a dotted key, then
// "=" or a final "<<<"); empty for any other line.
std::u16string_view EntryKeyOf(std::u16string_view line)
{
    line = TrimBlanks(line);
    size_t end = 0;
    while (end < line.size() && IsKeyChar(line[end]))
        ++end;
    const std::u16string_view key = line.substr(0, end);
    const std::u16string_view rest = TrimBlanks(line.substr(end));
    if (key.find(u'.') != std::u16string_view::npos && (rest.starts_with(u'=') || rest == u"<<<"))
        return key;
    return {};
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

// The decimal index after ".Item" in a list's key (a few digits, no sign).
bool IsItemIndex(std::u16string_view s)
{
    return !s.empty() && s.size() <= 4
        && std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

bool Quoted(std::u16string_view s) { return s.size() >= 2 && s.front() == u'"' && s.back() == u'"'; }

// A quote at the start of a one-line value and no other: the closing one was forgotten.
bool QuoteLeftOpen(std::u16string_view s)
{
    return s.starts_with(u'"') && s.find(u'"', 1) == std::u16string_view::npos;
}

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

namespace {

// A fault of a texts file: its 1-based line (and column, for a character
// that most editors do not show) and what is wrong there.
struct TTextsFault {
    int Line = 0;
    int Column = 0;  // 0: the line as a whole
    std::string What;
};

// "3" or "3:14", as a compiler names a place.
std::string PlaceOf(const TTextsFault& AFault)
{
    return std::to_string(AFault.Line) + (AFault.Column ? ":" + std::to_string(AFault.Column) : std::string());
}

// The 1-based line and column (in characters, a surrogate pair counting as
// one) of the code unit at AOffset.
TTextsFault PositionOf(std::u16string_view AContent, size_t AOffset)
{
    TTextsFault at{1, 1, {}};
    for (size_t i = 0; i < AOffset;) {
        if (platform::NextUtf16CodePoint(AContent, i) == U'\n') {
            ++at.Line;
            at.Column = 1;
        } else {
            ++at.Column;
        }
    }
    return at;
}

std::string HexByte(unsigned AValue)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", AValue & 0xFFu);
    return text;
}

// A character that the file may not hold although it is valid UTF-8: a CR
// that ends no line, a second byte-order mark, a control character (a NUL
// would cut the text short where the plug-in reads it).
std::optional<TTextsFault> StrayCharacter(std::u16string_view AContent)
{
    for (size_t i = 0; i < AContent.size(); ++i) {
        const char16_t c = AContent[i];
        std::string what;
        if (c == u'\r' && (i + 1 == AContent.size() || AContent[i + 1] != u'\n'))
            what = "a line ends in CR alone; save the file with LF or CR LF line breaks";
        else if (c == u'\uFEFF')
            what = i == 0 ? "the file starts with two byte-order marks; save it with one or none"
                          : "a byte-order mark (U+FEFF) inside the text; remove it";
        else if (c == 0)
            what = "a NUL character (U+0000); remove it";
        else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F)
            what = "a control character (U+00" + HexByte(c).substr(2) + "); remove it";
        if (what.empty())
            continue;
        TTextsFault fault = PositionOf(AContent, i);
        if (c == u'\r')
            fault.Column = 0;
        fault.What = std::move(what);
        return fault;
    }
    return std::nullopt;
}

std::optional<TTextsFault> Parse(std::u16string_view AContent, std::vector<TTextEntry>& AEntries)
{
    AEntries.clear();
    auto fail = [](size_t index, std::string what) {
        return std::optional<TTextsFault>(TTextsFault{int(index + 1), 0, std::move(what)});
    };
    if (AContent.starts_with(u'\uFEFF'))
        AContent.remove_prefix(1);  // the byte-order mark some editors write
    if (std::optional<TTextsFault> stray = StrayCharacter(AContent))
        return stray;
    std::set<std::u16string> seen;  // keys in capitals
    const std::vector<std::u16string_view> lines = Lines(AContent);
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
            if (value == u"<<<")
                return fail(i, "the value of \"" + platform::ToUtf8(entry.Key) + "\" is \"<<<\": a block opens with \""
                                   + platform::ToUtf8(entry.Key) + " <<<\", without \"=\" (the text \"<<<\" itself "
                                   "is written in double quotes)");
            if (QuoteLeftOpen(value))
                return fail(i, "the value of \"" + platform::ToUtf8(entry.Key)
                                   + "\" opens a quote that it does not close");
            if (Quoted(value))
                value = value.substr(1, value.size() - 2);
            entry.Text = value;
        } else if (trimmed == u">>>") {
            return fail(i, "a \">>>\" that closes no block: no \"key <<<\" line above opens one (is it missing?)");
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
    if (AEntries.empty())
        return fail(0, "the file holds no entry (it is empty or only comments)");
    return std::nullopt;
}

// The bytes as text; a fault where they stop being UTF-8 - the first byte
// that begins no well-formed sequence, with its line and column, so that a
// translator finds the one letter an editor saved in another encoding.
std::optional<TTextsFault> DecodeTexts(std::string_view ABytes, std::u16string& AContent)
{
    if (ABytes.starts_with("\xFF\xFE") || ABytes.starts_with("\xFE\xFF"))
        return TTextsFault{1, 0, "the file is UTF-16; save it as UTF-8"};
    // Each byte that is not UTF-8 comes back as U+DC00 + the byte, a low
    // surrogate without its high one, which no well-formed sequence gives.
    AContent = platform::DecodeUtf8(ABytes, platform::Utf8Fallback::EscapeByte).value_or(std::u16string());
    const size_t bom = AContent.starts_with(u'\uFEFF') ? 1 : 0;
    for (size_t i = bom; i < AContent.size();) {
        const size_t at = i;
        const char32_t c = platform::NextUtf16CodePoint(AContent, i);
        if (c >= 0xDC80 && c <= 0xDCFF) {
            TTextsFault fault = PositionOf(std::u16string_view(AContent).substr(bom), at - bom);
            fault.What = "not UTF-8 (the byte " + HexByte(unsigned(c)) + "); save the file as UTF-8";
            return fault;
        }
    }
    return std::nullopt;
}

// A hint is 420 px wide at 96 DPI; less its margins and the padding of a
// code box, the box holds this many characters of the code font. A wider
// line widens that one hint past all the others.
constexpr size_t CCodeBoxColumns = 48;

// Every line of a fenced code block wider than its box, as "file:line: ...".
// A block value's text starts on the line after its key.
void CodeWiderThanItsBox(const TTextsFile& AFile, std::vector<std::string>& AFaults)
{
    for (const TTextEntry& e : AFile.Entries) {
        bool inCode = false;
        int line = e.Line;
        for (std::u16string_view l : Lines(e.Text)) {
            ++line;
            if (TrimBlanks(l).starts_with(u"```")) {
                inCode = !inCode;
                continue;
            }
            // Characters, not UTF-16 units: a letter beyond the first
            // plane takes one place in the box.
            const size_t width = size_t(std::count_if(l.begin(), l.end(), [](char16_t c) { return c < 0xDC00 || c > 0xDFFF; }));
            if (inCode && width > CCodeBoxColumns)
                AFaults.push_back(AFile.Name + ":" + std::to_string(line) + ": a line of code " + std::to_string(width)
                    + " characters wide; a hint's code box holds " + std::to_string(CCodeBoxColumns));
        }
    }
}

} // namespace

bool ParseTexts(std::u16string_view AContent, std::vector<TTextEntry>& AEntries, std::string& AError)
{
    const std::optional<TTextsFault> fault = Parse(AContent, AEntries);
    AError = fault ? "line " + PlaceOf(*fault) + ": " + fault->What : std::string();
    return !fault;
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
    // A block of the file that swallowed the key's entry, because its ">>>" is missing.
    auto swallowed = [](const TTextsFile& file, std::u16string_view key) -> std::string {
        for (const TTextEntry& e : file.Entries) {
            int line = e.Line;
            for (const std::u16string_view l : Lines(e.Text)) {
                ++line;
                if (platform::AsciiUpperCase(EntryKeyOf(l)) == platform::AsciiUpperCase(key))
                    return " (" + file.Name + ":" + std::to_string(line) + " reads as its entry, inside the value of \""
                        + platform::ToUtf8(e.Key) + "\" from line " + std::to_string(e.Line)
                        + ": is that value's \">>>\" missing?)";
            }
        }
        return {};
    };
    auto missing = [&](const TTextsFile& file, const auto& other, const TTextsFile& otherFile) {
        for (const TTextEntry& e : file.Entries)
            if (!other.contains(e.Key))
                faults.push_back(where(file, e) + "is missing from " + otherFile.Name + swallowed(otherFile, e.Key));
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
    const bool quote = TrimBlanks(text).size() != text.size() || text.starts_with(u'"') || text == u"<<<";
    return AEntry.Key + u" = " + (quote ? u"\"" + AEntry.Text + u"\"" : AEntry.Text) + u"\n";
}

namespace {

// A key that a source asks for, at the code unit where it does.
struct TKeyAt {
    size_t Offset = 0;
    std::u16string Key;
    bool Items = false;
};

// The body of the class whose "{" is at AOpen, up to its "}", with every
// nested block, comment and literal blanked (line breaks kept, so offsets
// and lines stay those of the source): what is left are the class's own
// declarations and the comments behind them.
std::u16string ClassLevelText(std::u16string_view ASource, size_t AOpen)
{
    std::u16string out;
    int depth = 0;
    for (size_t i = AOpen; i < ASource.size(); ++i) {
        const char16_t c = ASource[i];
        size_t end = i + 1;  // the end of the piece that starts at i
        if (c == u'/' && i + 1 < ASource.size() && ASource[i + 1] == u'/') {
            end = std::min(ASource.find(u'\n', i), ASource.size());
            if (depth == 1) {  // a comment behind a declaration says something of it
                out += ASource.substr(i, end - i);
                i = end - 1;
                continue;
            }
        } else if (c == u'/' && i + 1 < ASource.size() && ASource[i + 1] == u'*') {
            end = std::min(ASource.find(u"*/", i + 2), ASource.size() - 2) + 2;
        } else if (c == u'"' || c == u'\'') {
            for (end = i + 1; end < ASource.size() && ASource[end] != c && ASource[end] != u'\n'; ++end)
                end += ASource[end] == u'\\';
            end = std::min(end + 1, ASource.size());
        } else if (c == u'{' || c == u'}') {
            depth += c == u'{' ? 1 : -1;
            out += u' ';
            if (depth == 0)
                break;
            continue;
        }
        const bool own = depth == 1 && end == i + 1;  // a character of the class's own declarations
        for (size_t j = i; j < end; ++j)
            out += own || ASource[j] == u'\n' ? ASource[j] : u' ';
        i = end - 1;
    }
    return out;
}

// The texts that the controls of an option frame ask for when the frame is
// built (TFormBuilder, and the Profiles page's own buttons and labels): each
// control declared in the frame's class has its texts under the frame's
// class name, "." and the control's name - a caption, a hint under ".Hint"
// and list items under ".Item0", ".Item1" ..., by the control's kind. A
// control declared with the comment "// no hint" asks for none.
void FrameControlKeys(std::u16string_view ASource, std::vector<TKeyAt>& AKeys)
{
    struct TKind {
        std::u16string_view Name;
        bool Caption, Hint, Items;
    };
    static constexpr TKind CKinds[] = {
        {u"TLabel", true, false, false},    {u"TGroupBox", true, false, false},   {u"TButton", true, false, false},
        {u"TCheckBox", true, true, false},  {u"TRadioGroup", true, true, true},   {u"TComboBox", false, true, true},
        {u"TEdit", false, true, false},
    };
    static const platform::Regex frame(u"\\bclass\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+TFmtBaseFrame\\b[^{;]*\\{");
    static const platform::Regex className(
        u"\\bClassName\\s*\\(\\s*\\)\\s*const\\s*override\\s*\\{\\s*return\\s+u\"(\\w+)\"");
    static const platform::Regex control(u"^[ \\t]*(?:host::vcl::)?(T\\w+)[ \\t]*\\*[ \\t]*([a-z]\\w*)[ \\t]*"
                                         u"(?:=[ \\t]*nullptr[ \\t]*)?;[ \\t]*(//[^\\r\\n]*)?\\r?$",
                                         platform::roMultiLine);
    for (const platform::RegexMatch& f : frame.MatchAll(ASource)) {
        const size_t open = f.Offset() + f.Length() - 1;
        const std::u16string body = ClassLevelText(ASource, open);
        // The keys are built from the name that ClassName gives.
        std::u16string prefix = f.Groups[1].Value + u".";
        for (const platform::RegexMatch& named : className.MatchAll(ASource.substr(open, body.size())))
            prefix = named.Groups[1].Value + u".";
        for (const platform::RegexMatch& m : control.MatchAll(body)) {
            const auto kind = std::find_if(std::begin(CKinds), std::end(CKinds),
                [&](const TKind& k) { return k.Name == m.Groups[1].Value; });
            if (kind == std::end(CKinds))
                continue;
            const size_t at = open + m.Groups[2].Offset;
            const std::u16string key = prefix + m.Groups[2].Value;
            const bool hinted = !(m.Groups[3].Success && m.Groups[3].Value.starts_with(u"// no hint"));
            if (kind->Caption)
                AKeys.push_back({at, key});
            if (kind->Hint && hinted)
                AKeys.push_back({at, key + u".Hint"});
            if (kind->Items)
                AKeys.push_back({at, key + u".Item0", true});
        }
    }
}

} // namespace

std::vector<TAskedKey> KeysAskedFor(std::u16string_view ASource)
{
    static const platform::Regex call(u"\\b(?:Tr|TrFmt|TryTr|EnglishText)\\s*\\(\\s*u\"([^\"\\\\]*)\"");
    static const platform::Regex literal(u"u\"((?:dlg|profile|page|val|preview|engine)\\.[A-Za-z0-9_.]+)\"");
    std::vector<TKeyAt> found;
    for (const platform::Regex* pattern : {&call, &literal})
        for (const platform::RegexMatch& m : pattern->MatchAll(ASource))
            found.push_back({m.Groups[1].Offset, m.Groups[1].Value});
    FrameControlKeys(ASource, found);
    std::stable_sort(found.begin(), found.end(),
        [](const TKeyAt& a, const TKeyAt& b) { return a.Offset < b.Offset; });
    std::vector<TAskedKey> keys;
    size_t line = 1;
    size_t counted = 0;  // the offset up to which line breaks are counted
    for (TKeyAt& k : found) {
        for (; counted < k.Offset; ++counted)
            line += ASource[counted] == u'\n';
        // A key passed to a call is also a key-shaped literal: once is enough.
        if (!keys.empty() && keys.back().Key == k.Key && keys.back().Line == int(line))
            continue;
        keys.push_back({std::move(k.Key), int(line), k.Items});
    }
    return keys;
}

std::vector<std::string> ReadTextsFiles(const TNamedBytes& AEnglishFile, const TNamedBytes& AGermanFile,
    const std::vector<TNamedBytes>& ASources, TTextsFile& AEnglish, TTextsFile& AGerman)
{
    std::vector<std::string> faults;
    auto read = [&](const TNamedBytes& file, TTextsFile& texts) {
        texts.Name = file.Name;
        std::u16string content;
        std::optional<TTextsFault> fault = DecodeTexts(file.Bytes, content);
        if (!fault)
            fault = Parse(content, texts.Entries);
        if (fault)
            faults.push_back(file.Name + ":" + PlaceOf(*fault) + ": " + fault->What);
    };
    read(AEnglishFile, AEnglish);
    read(AGermanFile, AGerman);
    if (!faults.empty())
        return faults;
    faults = CompareLanguages(AEnglish, AGerman);
    CodeWiderThanItsBox(AEnglish, faults);
    CodeWiderThanItsBox(AGerman, faults);
    std::set<std::u16string> held;
    for (const TTextsFile* file : {&AEnglish, &AGerman})
        for (const TTextEntry& e : file->Entries)
            held.insert(e.Key);
    auto missing = [&](const TNamedBytes& source, int line, const std::u16string& key) {
        if (!held.contains(key))
            faults.push_back(source.Name + ":" + std::to_string(line) + ": \"" + platform::ToUtf8(key)
                + "\" is asked for, but neither " + AEnglish.Name + " nor " + AGerman.Name + " holds it");
    };
    for (const TNamedBytes& source : ASources) {
        for (const TAskedKey& k : KeysAskedFor(platform::FromUtf8(source.Bytes))) {
            missing(source, k.Line, k.Key);
            if (!k.Items)
                continue;
            // The list holds every item up to the last one the files hold:
            // a gap would end the list there.
            const std::u16string stem = k.Key.substr(0, k.Key.size() - 1);
            int last = 0;
            for (const std::u16string& key : held)
                if (key.starts_with(stem) && IsItemIndex(std::u16string_view(key).substr(stem.size())))
                    last = std::max(last, std::stoi(platform::ToUtf8(key.substr(stem.size()))));
            for (int i = 1; i < last; ++i)
                missing(source, k.Line, stem + platform::FromUtf8(std::to_string(i)));
        }
    }
    return faults;
}

std::vector<std::string> ListItemFaults(const TTextsFile& AFile, const std::vector<TListSize>& ALists)
{
    std::vector<std::pair<int, std::string>> faults;  // by line, as a compiler lists them
    for (const TListSize& list : ALists) {
        const std::u16string stem = list.Key + u".Item";
        std::map<int, int> lineOf;  // item index -> line
        for (const TTextEntry& e : AFile.Entries)
            if (e.Key.starts_with(stem) && IsItemIndex(std::u16string_view(e.Key).substr(stem.size())))
                lineOf.emplace(std::stoi(platform::ToUtf8(e.Key.substr(stem.size()))), e.Line);
        if (lineOf.empty())
            continue;
        const std::string name = platform::ToUtf8(list.Key);
        auto item = [&](int index) { return "\"" + name + ".Item" + std::to_string(index) + "\""; };
        const std::string has = "the list \"" + name + "\" has " + std::to_string(list.Items)
            + (list.Items == 1 ? " item, one for the value" : " items, one for each value") + " of its setting";
        std::vector<int> missing;
        for (int i = 0; i < list.Items; ++i)
            if (!lineOf.contains(i))
                missing.push_back(i);
        if (!missing.empty()) {
            // At the item in front of the first gap, where the list shown ends.
            const int first = missing.front();
            const int line = first > 0 ? lineOf.at(first - 1) : lineOf.begin()->second;
            std::string what = item(first);
            if (missing.size() > 1 && missing.back() - first + 1 == int(missing.size()))
                what += " to " + item(missing.back());
            else
                for (size_t i = 1; i < missing.size(); ++i)
                    what += ", " + item(missing[i]);
            what += missing.size() == 1 ? " is missing" : " are missing";
            what += first > 0 ? " after " + item(first - 1) : " before " + item(lineOf.begin()->first);
            faults.emplace_back(line, AFile.Name + ":" + std::to_string(line) + ": " + has + ", but " + what);
        }
        const auto extra = lineOf.lower_bound(list.Items);
        if (extra != lineOf.end())
            faults.emplace_back(extra->second, AFile.Name + ":" + std::to_string(extra->second) + ": "
                                    + item(extra->first) + " is an item too many: " + has + " (Item0 to Item"
                                    + std::to_string(list.Items - 1) + ")");
    }
    std::stable_sort(faults.begin(), faults.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& fault : faults)
        out.push_back(std::move(fault.second));
    return out;
}

bool ReadNamedFile(const char* APath, TNamedBytes& AFile, std::string& AError)
{
    AFile.Name = APath;
    try {
        const platform::Bytes bytes = platform::ReadAllBytes(platform::FromUtf8(APath));
        AFile.Bytes.assign(bytes.begin(), bytes.end());
        return true;
    } catch (const platform::Exception& e) {
        AError = std::string(APath) + ": " + e.what();
        return false;
    }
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
