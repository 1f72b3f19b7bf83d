#include "components/MarkdownParser.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kavo::complib {

namespace {

using TView = std::u16string_view;
using TLines = std::vector<TView>;

constexpr TView CCrLf = u"\r\n";

// Blanks are what Trim removes: every code unit up to U+0020.
bool IsBlank(char16_t c) { return c <= u' '; }

TView TrimLeftView(TView s)
{
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b])) ++b;
    return s.substr(b);
}

TView TrimRightView(TView s)
{
    size_t e = s.size();
    while (e > 0 && IsBlank(s[e - 1])) --e;
    return s.substr(0, e);
}

TView TrimView(TView s) { return TrimRightView(TrimLeftView(s)); }

bool StartsWith(TView s, TView prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsBlankLine(TView line) { return TrimLeftView(line).empty(); }

// Characters that trimming the leading blanks removes; a tab counts one.
size_t Indentation(TView line) { return line.size() - TrimLeftView(line).size(); }

bool IsIndentedCodeLine(TView line) { return StartsWith(line, u"    "); }

// Removes leading spaces and tabs while the removed width is below aWidth; a
// tab is four wide.
TView StripIndent(TView line, size_t aWidth)
{
    size_t i = 0, width = 0;
    while (i < line.size() && width < aWidth && (line[i] == u' ' || line[i] == u'\t')) {
        width += line[i] == u'\t' ? 4 : 1;
        ++i;
    }
    return line.substr(i);
}

bool IsThematicBreak(TView line)
{
    TView t = TrimView(line);
    if (t.size() < 3 || (t[0] != u'*' && t[0] != u'-' && t[0] != u'_')) return false;
    size_t count = 0;
    for (char16_t c : t) {
        if (c == t[0]) ++count;
        else if (c != u' ') return false;
    }
    return count >= 3;
}

struct TFence {
    char16_t Char = 0;
    size_t Length = 0;
    TView Info;
};

bool IsFenceLine(TView line, TFence& fence)
{
    TView t = TrimLeftView(line);
    if (t.size() < 3 || (t[0] != u'`' && t[0] != u'~')) return false;
    size_t run = 0;
    while (run < t.size() && t[run] == t[0]) ++run;
    if (run < 3) return false;
    fence.Char = t[0];
    fence.Length = run;
    fence.Info = TrimView(t.substr(run));
    return true;
}

// A fence line that opens a block: a backtick fence whose info string holds a
// backtick is none.
bool IsOpeningFence(TView line, TFence& fence)
{
    return IsFenceLine(line, fence) && !(fence.Char == u'`' && fence.Info.find(u'`') != TView::npos);
}

bool IsClosingFence(TView line, const TFence& open)
{
    TFence f;
    return IsFenceLine(line, f) && f.Char == open.Char && f.Length >= open.Length && f.Info.empty();
}

struct TListMarker {
    bool Ordered = false;
    int32_t Number = 1;
    size_t ContentIndent = 0;
};

bool IsListItemLine(TView line, TListMarker& marker)
{
    size_t indent = Indentation(line);
    TView r = line.substr(indent);
    if (indent > 3 || r.empty()) return false;
    if (r[0] == u'*' || r[0] == u'+' || r[0] == u'-') {
        if (r.size() < 2 || r[1] != u' ') return false;
        marker = TListMarker{false, 1, indent + 2};
        return true;
    }
    size_t digits = 0;
    int64_t number = 0;
    while (digits < r.size() && r[digits] >= u'0' && r[digits] <= u'9') {
        if (number <= INT32_MAX) number = number * 10 + (r[digits] - u'0');
        ++digits;
    }
    if (digits == 0 || digits + 1 >= r.size() || (r[digits] != u'.' && r[digits] != u')') || r[digits + 1] != u' ')
        return false;
    marker = TListMarker{true, number <= INT32_MAX ? static_cast<int32_t>(number) : 1, indent + digits + 2};
    return true;
}

// Number of leading "#" when they make an ATX heading marker, else 0.
size_t AtxLevel(TView t)
{
    size_t n = 0;
    while (n < t.size() && t[n] == u'#') ++n;
    if (n < 1 || n > 6 || (n < t.size() && t[n] != u' ')) return 0;
    return n;
}

void AppendJoined(std::u16string& out, TView piece, TView separator)
{
    out.append(separator);
    out.append(piece);
}

// Cells of one table row; "\|" is a literal "|" in a cell.
std::vector<std::u16string> SplitTableRow(TView line)
{
    TView t = TrimView(line);
    if (!t.empty() && t.front() == u'|') t.remove_prefix(1);
    // A final "|" written as "\|" belongs to the last cell.
    if (!t.empty() && t.back() == u'|' && !(t.size() >= 2 && t[t.size() - 2] == u'\\')) t.remove_suffix(1);
    std::vector<std::u16string> cells;
    if (t.empty()) return cells;
    std::u16string cell;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'\\' && i + 1 < t.size() && t[i + 1] == u'|') {
            cell += u'|';
            ++i;
        } else if (t[i] == u'|') {
            cells.push_back(platform::Trim(cell));
            cell.clear();
        } else {
            cell += t[i];
        }
    }
    cells.push_back(platform::Trim(cell));
    return cells;
}

constexpr TView CHtmlBlockTags[] = {
    u"address", u"article", u"aside", u"blockquote", u"details", u"dialog", u"dd", u"div",
    u"dl", u"dt", u"fieldset", u"figcaption", u"figure", u"footer", u"form", u"header",
};

bool IsHtmlBlockStart(TView line)
{
    TView t = TrimLeftView(line);
    if (t.empty() || t[0] != u'<') return false;
    TView name = t.substr(t.size() > 1 && t[1] == u'/' ? 2 : 1);
    for (TView tag : CHtmlBlockTags)
        if (platform::StartsText(tag, name)) return true;
    return false;
}

// A link reference definition line enters its label and target into aRefs.
bool TryLinkRefDef(TView line, TMdParser::TLinkRefMap& aRefs)
{
    TView t = TrimLeftView(line);
    if (t.empty() || t[0] != u'[' || StartsWith(t, u"[^")) return false;
    size_t close = t.find(u"]:");
    if (close == TView::npos) return false;
    std::u16string label = platform::AsciiLowerCase(TrimView(t.substr(1, close - 1)));
    TView rest = TrimView(t.substr(close + 2));
    if (label.empty() || rest.empty()) return false;
    TMdLinkRef ref;
    if (rest[0] == u'<') {
        size_t gt = rest.find(u'>');
        if (gt == TView::npos) return false;
        ref.URL = rest.substr(1, gt - 1);
        rest = TrimView(rest.substr(gt + 1));
    } else {
        size_t space = rest.find(u' ');
        ref.URL = rest.substr(0, space);
        rest = space == TView::npos ? TView() : TrimView(rest.substr(space + 1));
    }
    if (rest.size() >= 2 && rest.front() == u'"' && rest.back() == u'"') ref.Title = rest.substr(1, rest.size() - 2);
    aRefs[std::move(label)] = std::move(ref);
    return true;
}

TView StripQuoteMarker(TView t)
{
    t.remove_prefix(1);
    if (!t.empty() && t[0] == u' ') t.remove_prefix(1);
    return t;
}

// Follows fenced code through the definition pre-pass so that lines inside
// code are never taken for definitions. A fence may stand behind quote and
// list-item markers; it then also ends where its container ends.
class TFenceTracker {
public:
    // Whether the line belongs to fenced code, fence lines included.
    bool InCode(TView line)
    {
        if (FOpen) {
            TView rest;
            if (InsideContainers(line, rest)) {
                if (IsClosingFence(rest, FFence)) FOpen = false;
                return true;
            }
            FOpen = false;
        }
        TView rest = line;
        FFrames.clear();
        TListMarker marker;
        while (FFrames.size() < size_t(TMdParser::CMaxNesting)) {
            TView t = TrimLeftView(rest);
            if (!t.empty() && t[0] == u'>') {
                rest = StripQuoteMarker(t);
                FFrames.push_back({true, 0, IsBlankLine(rest)});
            } else if (IsListItemLine(rest, marker)) {
                FFrames.push_back({false, std::min<size_t>(marker.ContentIndent, 4), false});
                rest = rest.substr(marker.ContentIndent);
            } else {
                break;
            }
        }
        FOpen = IsOpeningFence(rest, FFence);
        return FOpen;
    }

private:
    struct TFrame {
        bool Quote;
        size_t Indent;  // list item: indentation stripped from its lines
        bool LastBlank; // quote: its last line was blank, so no lazy line follows
    };

    // Whether the line still belongs to every container of the open fence;
    // aRest is then what is left of it inside them.
    bool InsideContainers(TView line, TView& aRest)
    {
        aRest = line;
        for (TFrame& f : FFrames) {
            if (f.Quote) {
                TView t = TrimLeftView(aRest);
                if (!t.empty() && t[0] == u'>') {
                    aRest = StripQuoteMarker(t);
                    f.LastBlank = IsBlankLine(aRest);
                } else if (IsBlankLine(aRest) || f.LastBlank) {
                    return false;
                }
            } else if (IsBlankLine(aRest)) {
                aRest = TView();
            } else if (Indentation(aRest) < 2) {
                return false;
            } else {
                aRest = StripIndent(aRest, f.Indent);
            }
        }
        return true;
    }

    bool FOpen = false;
    TFence FFence;
    std::vector<TFrame> FFrames;
};

// The block pass over the lines of one container.
class TBlockParser {
public:
    explicit TBlockParser(int aDepth) : FDepth(aDepth) {}

    void Run(TMdNode* aParent, const TLines& aLines)
    {
        FParent = aParent;
        FLines = &aLines;
        const TLines& lines = aLines;
        FCur = 0;
        while (FCur < lines.size()) {
            TView line = lines[FCur];
            if (IsBlankLine(line)) {
                FlushParagraph();
                ++FCur;
                continue;
            }
            if (FParagraph.empty()) {
                if (TryAtxHeading(line) || TryThematicBreak(line) || TryFencedCode() || TryBlockquote()
                    || TryFootnoteDef() || TryHtmlBlock() || TryTable() || TryList() || TryIndentedCode())
                    continue;
            } else if (InterruptsParagraph(line)) {
                FlushParagraph();
                continue;
            }
            FParagraph.push_back(line);
            ++FCur;
        }
        FlushParagraph();
    }

private:
    bool MayNest() const { return FDepth < TMdParser::CMaxNesting; }

    bool InterruptsParagraph(TView line) const
    {
        TView t = TrimLeftView(line);
        if (t.empty() || IsThematicBreak(t)) return false;
        if (AtxLevel(t) > 0) return true;
        // Beyond the nesting limit quote and list markers are plain text.
        if (t[0] == u'>') return MayNest();
        TFence fence;
        if (IsOpeningFence(t, fence)) return true;
        TListMarker marker;
        if (IsListItemLine(t, marker)) return MayNest() && (!marker.Ordered || marker.Number == 1);
        return false;
    }

    void FlushParagraph()
    {
        if (FParagraph.empty()) return;
        int32_t level = 0;
        size_t count = FParagraph.size();
        if (count >= 2) {
            TView last = TrimView(FParagraph.back());
            if (!last.empty() && last.find_first_not_of(u'=') == TView::npos) level = 1;
            else if (!last.empty() && last.find_first_not_of(u'-') == TView::npos) level = 2;
            if (level > 0) --count;
        }
        std::u16string text;
        for (size_t i = 0; i < count; ++i)
            AppendJoined(text, TrimView(FParagraph[i]), i == 0 ? TView() : TView(u" "));
        TMdNode* node = FParent->AddChild(level > 0 ? ntHeading : ntParagraph);
        node->HeadingLevel = level;
        node->AddTextChild(std::move(text));
        FParagraph.clear();
    }

    bool TryAtxHeading(TView line)
    {
        TView t = TrimLeftView(line);
        size_t level = AtxLevel(t);
        if (level == 0) return false;
        TView text = TrimView(t.substr(level));
        while (!text.empty() && text.back() == u'#') {
            while (!text.empty() && text.back() == u'#') text.remove_suffix(1);
            text = TrimRightView(text);
        }
        TMdNode* node = FParent->AddChild(ntHeading);
        node->HeadingLevel = static_cast<int32_t>(level);
        node->AddTextChild(std::u16string(text));
        ++FCur;
        return true;
    }

    bool TryThematicBreak(TView line)
    {
        if (!IsThematicBreak(line)) return false;
        FParent->AddChild(ntHorizontalRule);
        ++FCur;
        return true;
    }

    bool TryFencedCode()
    {
        const TLines& lines = *FLines;
        TFence fence;
        if (!IsOpeningFence(lines[FCur], fence)) return false;
        std::u16string code;
        size_t i = FCur + 1;
        for (; i < lines.size(); ++i) {
            if (IsClosingFence(lines[i], fence)) {
                ++i;
                break;
            }
            // Until the code holds something, empty lines add nothing.
            if (code.empty()) code = lines[i];
            else AppendJoined(code, lines[i], CCrLf);
        }
        TMdNode* node = FParent->AddChild(ntCodeBlock);
        node->Text = std::move(code);
        node->Language = fence.Info;
        FCur = i;
        return true;
    }

    bool TryBlockquote()
    {
        const TLines& lines = *FLines;
        TView first = TrimLeftView(lines[FCur]);
        if (!MayNest() || first.empty() || first[0] != u'>') return false;
        TLines quoted;
        size_t i = FCur;
        for (; i < lines.size(); ++i) {
            TView t = TrimLeftView(lines[i]);
            if (!t.empty() && t[0] == u'>') {
                quoted.push_back(StripQuoteMarker(t));
            } else if (IsBlankLine(lines[i]) || quoted.empty() || IsBlankLine(quoted.back())) {
                break;
            } else {
                quoted.push_back(lines[i]); // lazy continuation
            }
        }
        TMdNode* node = FParent->AddChild(ntBlockquote);
        FCur = i;
        TBlockParser(FDepth + 1).Run(node, quoted);
        return true;
    }

    bool TryFootnoteDef()
    {
        const TLines& lines = *FLines;
        TView t = TrimLeftView(lines[FCur]);
        if (!StartsWith(t, u"[^")) return false;
        size_t close = t.find(u"]:");
        if (close == TView::npos || close <= 2) return false;
        std::u16string text(TrimView(t.substr(close + 2)));
        size_t i = FCur + 1;
        for (; i < lines.size(); ++i) {
            TView l = lines[i];
            if (IsBlankLine(l) || !StartsWith(l, u"  ")) break;
            AppendJoined(text, TrimView(l.substr(2)), u" ");
        }
        TMdNode* node = FParent->AddChild(ntFootnoteDefinition);
        node->FootnoteId = t.substr(2, close - 2);
        node->AddTextChild(std::move(text));
        FCur = i;
        return true;
    }

    bool TryHtmlBlock()
    {
        const TLines& lines = *FLines;
        if (!IsHtmlBlockStart(lines[FCur])) return false;
        std::u16string html(lines[FCur]);
        size_t i = FCur + 1;
        for (; i < lines.size() && !IsBlankLine(lines[i]); ++i)
            AppendJoined(html, lines[i], CCrLf);
        TMdNode* node = FParent->AddChild(ntHTMLBlock);
        node->Text = std::move(html);
        FCur = i;
        return true;
    }

    bool TryTable()
    {
        const TLines& lines = *FLines;
        if (FCur + 1 >= lines.size() || lines[FCur].find(u'|') == TView::npos
            || lines[FCur + 1].find(u'|') == TView::npos)
            return false;
        std::vector<std::u16string> delimiters = SplitTableRow(lines[FCur + 1]);
        if (delimiters.empty()) return false;
        std::vector<TMdTextAlign> aligns;
        for (const auto& d : delimiters) {
            if (d.find_first_not_of(u"-:") != std::u16string::npos) return false;
            bool left = !d.empty() && d.front() == u':';
            bool right = !d.empty() && d.back() == u':';
            aligns.push_back(left && right ? mdaCenter : right ? mdaRight : mdaLeft);
        }
        std::vector<std::u16string> header = SplitTableRow(lines[FCur]);
        if (header.size() != delimiters.size()) return false;

        TMdNode* table = FParent->AddChild(ntTable);
        AddRow(table, header, aligns, true);
        size_t i = FCur + 2;
        for (; i < lines.size() && !IsBlankLine(lines[i]) && lines[i].find(u'|') != TView::npos; ++i)
            AddRow(table, SplitTableRow(lines[i]), aligns, false);
        FCur = i;
        return true;
    }

    static void AddRow(TMdNode* table, const std::vector<std::u16string>& cells,
                       const std::vector<TMdTextAlign>& aligns, bool header)
    {
        TMdNode* row = table->AddChild(ntTableRow);
        row->IsHeader = header;
        for (size_t c = 0; c < aligns.size(); ++c) {
            TMdNode* cell = row->AddChild(ntTableCell);
            cell->Align = aligns[c];
            cell->IsHeader = header;
            cell->AddTextChild(c < cells.size() ? cells[c] : std::u16string());
        }
    }

    bool TryList()
    {
        const TLines& lines = *FLines;
        TListMarker first;
        if (!MayNest() || !IsListItemLine(lines[FCur], first)) return false;
        TMdNode* list = FParent->AddChild(first.Ordered ? ntOrderedList : ntUnorderedList);
        if (first.Ordered) list->ListStart = first.Number;
        const size_t strip = std::min<size_t>(first.ContentIndent, 4);
        bool loose = false;
        TListMarker marker;
        while (FCur < lines.size() && IsListItemLine(lines[FCur], marker) && marker.Ordered == first.Ordered) {
            TLines item{lines[FCur].substr(marker.ContentIndent)};
            ++FCur;
            while (FCur < lines.size()) {
                TView l = lines[FCur];
                if (IsBlankLine(l)) {
                    TListMarker next;
                    if (FCur + 1 >= lines.size()
                        || (Indentation(lines[FCur + 1]) < 2 && !IsListItemLine(lines[FCur + 1], next)))
                        break;
                    item.push_back(TView());
                    loose = true;
                } else if (Indentation(l) < 2) {
                    break;
                } else {
                    item.push_back(StripIndent(l, strip));
                }
                ++FCur;
            }
            TBlockParser(FDepth + 1).Run(list->AddChild(ntListItem), item);
        }
        list->IsLoose = loose;
        return true;
    }

    bool TryIndentedCode()
    {
        const TLines& lines = *FLines;
        if (!IsIndentedCodeLine(lines[FCur])) return false;
        std::u16string code;
        size_t i = FCur;
        for (; i < lines.size() && (IsIndentedCodeLine(lines[i]) || IsBlankLine(lines[i])); ++i) {
            if (!IsBlankLine(lines[i])) code.append(lines[i].substr(4));
            code.append(CCrLf);
        }
        while (i > FCur && IsBlankLine(lines[i - 1])) --i;
        TMdNode* node = FParent->AddChild(ntCodeBlock);
        node->Text = TrimRightView(code);
        FCur = i;
        return true;
    }

    int FDepth;
    TMdNode* FParent = nullptr;
    const TLines* FLines = nullptr;
    size_t FCur = 0;
    TLines FParagraph;
};

} // namespace

std::unique_ptr<TMdNode> TMdParser::Parse(std::u16string_view aMarkdown)
{
    FLinkRefs.clear();
    auto root = std::make_unique<TMdNode>(ntDocument, nullptr);
    if (IsBlankLine(aMarkdown)) return root;
    std::vector<std::u16string> source = platform::SplitLines(aMarkdown);
    // Definitions are taken out before the block structure is read.
    TLines lines;
    lines.reserve(source.size());
    TFenceTracker fences;
    for (const std::u16string& line : source)
        if (fences.InCode(line) || IsIndentedCodeLine(line) || !TryLinkRefDef(line, FLinkRefs))
            lines.push_back(line);
    TBlockParser(0).Run(root.get(), lines);
    return root;
}

} // namespace kavo::complib
