/*
 * Parses markdown text into a tree of TMdNode in three passes. A pre-pass drops link reference
 * definition lines into FLinkRefs, with TFenceTracker making sure lines inside fenced code stay.
 * TBlockParser then builds the block structure, recursing into a fresh parser for each quote and
 * list item. ProcessInlines last swaps the raw text of headings, paragraphs, table cells and
 * footnote definitions for inline nodes made by TInlineScanner. The scanner's look-ahead tables
 * live in TMdInlineTables, which the parser keeps between calls, and references are found through
 * a hash index. Both passes stop nesting at TMdParser::CMaxNesting.
 */
#include "components/MarkdownParser.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kavo::complib {

namespace {

using TView = std::u16string_view;
using TLines = std::vector<TView>;

// Joins the lines of fenced code and HTML blocks. Indented code appends it after every line
// instead.
constexpr TView CCrLf = u"\r\n";

// Blanks are what Trim removes: every code unit up to U+0020.
bool IsBlank(char16_t c) { return c <= u' '; }

// Both trims return sub-views of their argument, so a result stays valid only while the viewed
// text does.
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

// substr clamps to the view's size, so a view shorter than the prefix compares unequal rather than
// throwing.
bool StartsWith(TView s, TView prefix) { return s.substr(0, prefix.size()) == prefix; }

// True for an empty line and for one made only of code units up to U+0020.
bool IsBlankLine(TView line) { return TrimLeftView(line).empty(); }

// Characters that trimming the leading blanks removes; a tab counts one.
size_t Indentation(TView line) { return line.size() - TrimLeftView(line).size(); }

// Only four literal spaces count here, so a tab-indented line is never indented code, although
// StripIndent counts a tab as four.
bool IsIndentedCodeLine(TView line) { return StartsWith(line, u"    "); }

// Removes leading spaces and tabs while the removed width is below aWidth; a
// tab is four wide.
TView StripIndent(TView line, size_t aWidth)
{
    // Example: "\t  x" with aWidth 4. The tab brings the width to 4 and stops the loop, so "  x"
    // is returned with its spaces kept.
    size_t i = 0, width = 0;
    while (i < line.size() && width < aWidth && (line[i] == u' ' || line[i] == u'\t')) {
        width += line[i] == u'\t' ? 4 : 1;
        ++i;
    }
    return line.substr(i);
}

// Any run of three or more of one of "*", "-" or "_", with spaces allowed between them. "- - -"
// counts; "- -" has only two markers, and a tab or any other character rejects the line.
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

// Leading blanks are removed without limit before the run is measured. Example: "```cpp" gives
// Char "`", Length 3 and Info "cpp".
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
    // The info string is the trimmed text after the run, so a backtick anywhere in it rejects the
    // line.
    return IsFenceLine(line, fence) && !(fence.Char == u'`' && fence.Info.find(u'`') != TView::npos);
}

bool IsClosingFence(TView line, const TFence& open)
{
    TFence f;
    // Example: a block opened with four backticks is not closed by a line of three. A line of five
    // closes it, but only when nothing follows the run.
    return IsFenceLine(line, f) && f.Char == open.Char && f.Length >= open.Length && f.Info.empty();
}

struct TListMarker {
    bool Ordered = false;
    int32_t Number = 1;
    size_t ContentIndent = 0;
};

// The marker may stand behind at most three leading characters, counted as Indentation counts
// them. Example: "  12) x" has indent 2 and two digits, so the content starts at 2 + 2 + 2 = 6. A
// bullet must be followed by a space, so "-" alone or "-\tx" is no item.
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
        // Accumulation stops once the value passes INT32_MAX, so the int64_t never overflows; such
        // a number is later replaced by 1.
        if (number <= INT32_MAX) number = number * 10 + (r[digits] - u'0');
        ++digits;
    }
    // The digits must be followed by "." or ")" and then a space. "1." alone fails because there
    // are not enough characters after the digits.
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

// The separator is always written first, so callers pass an empty separator for the first piece.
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

// Compared by platform::StartsText against the text right after "<" or "</".
constexpr TView CHtmlBlockTags[] = {
    u"address", u"article", u"aside", u"blockquote", u"details", u"dialog", u"dd", u"div",
    u"dl", u"dt", u"fieldset", u"figcaption", u"figure", u"footer", u"form", u"header",
};

// Leading blanks are skipped without any indentation limit.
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
    // The first "]:" ends the label, so a label cannot contain that pair.
    size_t close = t.find(u"]:");
    if (close == TView::npos) return false;
    std::u16string label = platform::AsciiLowerCase(TrimView(t.substr(1, close - 1)));
    TView rest = TrimView(t.substr(close + 2));
    if (label.empty() || rest.empty()) return false;
    TMdLinkRef ref;
    if (rest[0] == u'<') {
        size_t gt = rest.find(u'>');
        // An unterminated "<" is not a definition, so the line stays in the text.
        if (gt == TView::npos) return false;
        ref.URL = rest.substr(1, gt - 1);
        rest = TrimView(rest.substr(gt + 1));
    } else {
        // Without angle brackets the URL runs to the first space, or to the end when there is
        // none.
        size_t space = rest.find(u' ');
        ref.URL = rest.substr(0, space);
        rest = space == TView::npos ? TView() : TrimView(rest.substr(space + 1));
    }
    // A title is taken only when the whole remainder is one double-quoted string. Any other
    // remainder is dropped, but the line still counts as a definition.
    if (rest.size() >= 2 && rest.front() == u'"' && rest.back() == u'"') ref.Title = rest.substr(1, rest.size() - 2);
    aRefs[std::move(label)] = std::move(ref);
    return true;
}

// Removes the ">" and at most one following space. Callers pass text that starts with ">".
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
        // While a fence is open, each line must first pass through the fence's containers. Once a
        // container has ended, the fence is dropped and the same line is examined again below as a
        // fresh line.
        if (FOpen) {
            TView rest;
            if (InsideContainers(line, rest)) {
                if (IsClosingFence(rest, FFence)) FOpen = false;
                return true;
            }
            FOpen = false;
        }
        TView rest = line;
        // Peels quote markers and list markers off the line, one frame each, up to the nesting
        // limit, and then looks for an opening fence in what remains. Example: "> - ```" gives a
        // quote frame, then a list frame, and opens a backtick fence.
        FFrames.clear();
        TListMarker marker;
        while (FFrames.size() < size_t(TMdParser::CMaxNesting)) {
            TView t = TrimLeftView(rest);
            if (!t.empty() && t[0] == u'>') {
                rest = StripQuoteMarker(t);
                FFrames.push_back({true, 0, IsBlankLine(rest)});
            } else if (IsListItemLine(rest, marker)) {
                // The list frame's indent is capped at 4, as TryList caps the indent it strips
                // from continuation lines.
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
        // Each frame is tested in order and trims its share of the line. A later frame sees only
        // what the earlier frames left.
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

    // Each iteration either consumes at least one line or flushes the open paragraph. An
    // interrupting line is not consumed, so the next iteration reads it again as a block start.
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
            // Recognisers run only when no paragraph is open, in this fixed order, and the first
            // that matches consumes its lines. Indented code comes last, so a four-space line that
            // another recogniser accepts, such as a fence, is read as that block.
            if (FParagraph.empty()) {
                if (TryAtxHeading(line) || TryThematicBreak(line) || TryFencedCode() || TryBlockquote()
                    || TryFootnoteDef() || TryHtmlBlock() || TryTable() || TryList() || TryIndentedCode())
                    continue;
            } else if (InterruptsParagraph(line)) {
                FlushParagraph();
                continue;
            }
            // A line that does not interrupt continues the open paragraph, whatever its
            // indentation.
            FParagraph.push_back(line);
            ++FCur;
        }
        FlushParagraph();
    }

private:
    // FDepth counts the quotes and list items enclosing this container.
    bool MayNest() const { return FDepth < TMdParser::CMaxNesting; }

    bool InterruptsParagraph(TView line) const
    {
        TView t = TrimLeftView(line);
        // A thematic break does not interrupt, so "---" under paragraph text stays in the
        // paragraph and FlushParagraph reads it as a setext underline.
        if (t.empty() || IsThematicBreak(t)) return false;
        if (AtxLevel(t) > 0) return true;
        // Beyond the nesting limit quote and list markers are plain text.
        if (t[0] == u'>') return MayNest();
        TFence fence;
        if (IsOpeningFence(t, fence)) return true;
        TListMarker marker;
        // An ordered item interrupts only when it starts at 1, so a text line like "2020. was a
        // year" continues the paragraph.
        if (IsListItemLine(t, marker)) return MayNest() && (!marker.Ordered || marker.Number == 1);
        return false;
    }

    void FlushParagraph()
    {
        if (FParagraph.empty()) return;
        int32_t level = 0;
        size_t count = FParagraph.size();
        // Setext headings need text above the underline: a lone "===" stays a paragraph. Example:
        // "Title" over "===" becomes a level-1 heading "Title", and the underline line is dropped.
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
        // Paragraphs get level 0.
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
        // Strips a closing sequence of "#", repeating while a "#" is left at the end after
        // trimming. Example: "## A ##" gives the text "A".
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
        // Checked against the untrimmed line; IsFenceLine trims it itself.
        if (!IsOpeningFence(lines[FCur], fence)) return false;
        std::u16string code;
        size_t i = FCur + 1;
        // An unclosed fence runs to the end of this container's lines. Code lines keep their
        // indentation.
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
        // The whole info string becomes the language.
        node->Language = fence.Info;
        FCur = i;
        return true;
    }

    bool TryBlockquote()
    {
        const TLines& lines = *FLines;
        TView first = TrimLeftView(lines[FCur]);
        // Beyond the nesting limit a ">" line falls through to the other recognisers and usually
        // ends up as paragraph text.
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
        // FCur is already past the quote, and the child parser works only on the stripped copy at
        // one level deeper.
        TBlockParser(FDepth + 1).Run(node, quoted);
        return true;
    }

    bool TryFootnoteDef()
    {
        const TLines& lines = *FLines;
        TView t = TrimLeftView(lines[FCur]);
        if (!StartsWith(t, u"[^")) return false;
        size_t close = t.find(u"]:");
        // "[^]:" has an empty id and is not a definition. Example: "[^n]: a" followed by "  b"
        // gives id "n" and text "a b".
        if (close == TView::npos || close <= 2) return false;
        std::u16string text(TrimView(t.substr(close + 2)));
        size_t i = FCur + 1;
        for (; i < lines.size(); ++i) {
            TView l = lines[i];
            // Continuation lines must start with two spaces. They lose those two spaces and their
            // other outer blanks.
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
        // Raw lines are kept as they are until the first blank line.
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
        // Both the header and the delimiter row must contain a "|" before either is split.
        if (FCur + 1 >= lines.size() || lines[FCur].find(u'|') == TView::npos
            || lines[FCur + 1].find(u'|') == TView::npos)
            return false;
        std::vector<std::u16string> delimiters = SplitTableRow(lines[FCur + 1]);
        if (delimiters.empty()) return false;
        std::vector<TMdTextAlign> aligns;
        for (const auto& d : delimiters) {
            // A delimiter cell may hold only "-" and ":". Example: "|:-:|--:|" gives centre then
            // right; an empty cell passes and is left-aligned.
            if (d.find_first_not_of(u"-:") != std::u16string::npos) return false;
            bool left = !d.empty() && d.front() == u':';
            bool right = !d.empty() && d.back() == u':';
            aligns.push_back(left && right ? mdaCenter : right ? mdaRight : mdaLeft);
        }
        std::vector<std::u16string> header = SplitTableRow(lines[FCur]);
        // Header and delimiter rows must have the same number of cells, and that count fixes the
        // table's width.
        if (header.size() != delimiters.size()) return false;

        TMdNode* table = FParent->AddChild(ntTable);
        AddRow(table, header, aligns, true);
        size_t i = FCur + 2;
        // Body rows run until a blank line or a line without "|".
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
        // Rows are cut or padded with empty cells to the column count, so every row has one cell
        // per alignment.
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
        // Beyond the nesting limit list markers stay text.
        if (!MayNest() || !IsListItemLine(lines[FCur], first)) return false;
        TMdNode* list = FParent->AddChild(first.Ordered ? ntOrderedList : ntUnorderedList);
        if (first.Ordered) list->ListStart = first.Number;
        // The first item's content indent, capped at 4, is stripped from the continuation lines of
        // every item. Example: "- a" followed by "  - b" gives the item lines "a" and "- b", so
        // the inner list is parsed one level deeper.
        const size_t strip = std::min<size_t>(first.ContentIndent, 4);
        bool loose = false;
        TListMarker marker;
        // The list goes on while items stay ordered or stay unordered. A change of bullet
        // character does not end it, and later item numbers are ignored.
        while (FCur < lines.size() && IsListItemLine(lines[FCur], marker) && marker.Ordered == first.Ordered) {
            TLines item{lines[FCur].substr(marker.ContentIndent)};
            ++FCur;
            while (FCur < lines.size()) {
                TView l = lines[FCur];
                if (IsBlankLine(l)) {
                    TListMarker next;
                    // A blank line stays in the item only when the next line is indented by two or
                    // more or is itself a list item. Any blank kept this way makes the whole list
                    // loose.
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
        // Blank lines inside the run become empty code lines. Every line, blank or not, gets a
        // line break.
        for (; i < lines.size() && (IsIndentedCodeLine(lines[i]) || IsBlankLine(lines[i])); ++i) {
            if (!IsBlankLine(lines[i])) code.append(lines[i].substr(4));
            code.append(CCrLf);
        }
        while (i > FCur && IsBlankLine(lines[i - 1])) --i;
        TMdNode* node = FParent->AddChild(ntCodeBlock);
        // TrimRightView also removes trailing blanks of the last code line.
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

// ---------------------------------------------------------------------------
// Inline pass

// Link reference labels by a hash of their text, so that a label of any
// length is looked up in constant time (plus one comparison on a hit).
class TLabelHash {
public:
    // A polynomial hash modulo the prime 2^61 - 1 over ASCII lower-cased code units. Each unit
    // adds one, so a zero unit still changes the hash.
    static uint64_t Step(uint64_t h, char16_t c) { return Add(Mul(h, CBase), uint64_t(platform::AsciiLower(c)) + 1); }
    // Because 2^61 is 1 modulo CMod, the high part of the 128-bit product can be added to its low
    // 61 bits. Two folds and one conditional subtraction leave a value below CMod. Inputs must
    // already be below CMod.
    static uint64_t Mul(uint64_t a, uint64_t b)
    {
        unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        uint64_t r = static_cast<uint64_t>(p & CMod) + static_cast<uint64_t>(p >> 61);
        r = (r & CMod) + (r >> 61);
        return r >= CMod ? r - CMod : r;
    }
    // Both arguments must be below CMod, as every value produced here is.
    static uint64_t Add(uint64_t a, uint64_t b) { return a + b >= CMod ? a + b - CMod : a + b; }
    static uint64_t Sub(uint64_t a, uint64_t b) { return a >= b ? a - b : a + CMod - b; }
    static constexpr uint64_t CMod = (uint64_t(1) << 61) - 1;
    static constexpr uint64_t CBase = 1000000007;
};

class TReferenceIndex {
public:
    // The stored pointers refer into aRefs, so the index must not outlive the map or see it
    // change. Parse builds it as a temporary for a single inline pass.
    explicit TReferenceIndex(const TMdParser::TLinkRefMap& aRefs)
    {
        for (const auto& entry : aRefs) {
            uint64_t h = 0;
            for (char16_t c : entry.first) h = TLabelHash::Step(h, c);
            FByHash.emplace(Key(h, entry.first.size()), &entry);
            // The longest label lets FindRef reject longer ranges before hashing.
            FMaxLength = std::max(FMaxLength, entry.first.size());
        }
    }

    bool Empty() const { return FByHash.empty(); }
    size_t MaxLength() const { return FMaxLength; }

    // aLabel is compared after ASCII lower-casing.
    const TMdLinkRef* Find(uint64_t aHash, TView aLabel) const
    {
        auto range = FByHash.equal_range(Key(aHash, aLabel.size()));
        for (auto it = range.first; it != range.second; ++it) {
            const std::u16string& key = it->second->first;
            // The definition labels were lower-cased when they were entered, so only the text side
            // is lowered here. The full comparison weeds out hash collisions.
            if (key.size() == aLabel.size()
                && std::equal(key.begin(), key.end(), aLabel.begin(),
                              [](char16_t k, char16_t c) { return k == platform::AsciiLower(c); }))
                return &it->second->second;
        }
        return nullptr;
    }

private:
    // The label length is mixed into the key, so hashes of labels of different lengths usually
    // fall on different keys.
    static uint64_t Key(uint64_t h, size_t length) { return h ^ (uint64_t(length) * 0x9E3779B97F4A7C15ull); }

    std::unordered_multimap<uint64_t, const TMdParser::TLinkRefMap::value_type*> FByHash;
    size_t FMaxLength = 0;
};

// The characters a backslash turns into literal text.
bool IsEscapable(char16_t c) { return TView(u"!#()*+-.[\\]_`{|}~").find(c) != TView::npos; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsUrlStop(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u'<' || c == u'>'; }
// Punctuation trimmed from the end of a bare URL.
bool IsUrlTrailing(char16_t c) { return TView(u"!),.:;?]").find(c) != TView::npos; }

} // namespace

// Look-ahead tables of the inline pass. Their memory is kept by the parser
// from one text to the next, so that long texts do not allocate and fault in
// fresh pages for every table; 32-bit positions halve what stays in cache.
struct TMdInlineTables {
    using TIndex = uint32_t;
    using TTable = std::vector<TIndex>;

    // Each table has one entry per text position plus a sentinel, holding a position or N for
    // none. An empty table means not yet built for the current text.
    TTable Match, ParenClose, RunEnd, NextBracket, NextGt, NextAt, NextSpace, NextNonSpace, NextBlank, NextQuote,
        NextUrlStop;
    // Closer tables: 0 to 2 for "*" runs of one to three, 3 to 5 for "_", and 6 for "~~".
    TTable Closers[7];
    std::vector<std::pair<size_t, size_t>> Runs;
    std::vector<uint64_t> Hash, Power;

    // Empty tables are built on first use.
    void Clear()
    {
        // clear keeps each vector's capacity, which keeps the memory for the next text.
        for (TTable* t : {&Match, &ParenClose, &RunEnd, &NextBlank, &NextBracket, &NextGt, &NextAt, &NextSpace,
                          &NextNonSpace, &NextQuote, &NextUrlStop})
            t->clear();
        for (TTable& t : Closers) t.clear();
        Runs.clear();
        Hash.clear();
        Power.clear();
    }
};

namespace {

// Scans the text of one inline container into inline nodes. The inner texts
// of links, emphasis and strikethrough are ranges of the same text, so every
// look-ahead (matching brackets, next closers, backtick runs, next special
// characters) is computed once per text, on first use, instead of rescanning:
// the pass stays linear on any input.
class TInlineScanner {
public:
    using TPos = size_t;
    using TIndex = TMdInlineTables::TIndex;
    using TTable = TMdInlineTables::TTable;
    // Keeps N, and the N + 2 entries of a Closer table, within what a 32-bit TIndex can hold.
    static constexpr size_t CMaxLength = UINT32_MAX - 2;

    TInlineScanner(const std::u16string& aText, const TReferenceIndex& aRefs, TMdInlineTables& aTables)
        : T(aText), N(aText.size()), FRefs(aRefs), FT(aTables)
    {
        // The tables still describe the previous text, so they are emptied before any lookup.
        aTables.Clear();
    }

    // aTaskFirst: the text starts a list item, where a task checkbox wins over
    // a link reference of the same label.
    void Run(TMdNode* aContainer, bool aTaskFirst)
    {
        FTaskFirst = aTaskFirst;
        Scan(aContainer, 0, N, 0);
    }

private:
    struct TDestination {
        TView URL, Title;
        TPos End = 0; // the closing ")"
    };

    TView Slice(TPos lo, TPos hi) const { return TView(T).substr(lo, hi - lo); }

    void Scan(TMdNode* c, TPos lo, TPos hi, int depth)
    {
        // pending marks the start of text not yet emitted. Each recogniser that succeeds appends
        // exactly one child to c and moves pos past its match.
        TPos pos = lo, pending = lo;
        while (pos < hi) {
            TPos at = pos;
            if (TryAt(c, pos, lo, hi, depth)) {
                // The text before a match goes in front of the single child the recogniser just
                // appended, which keeps document order.
                if (pending < at) c->InsertChild(c->ChildCount() - 1, ntText)->Text = Slice(pending, at);
                pending = pos;
            } else {
                // A failed position is left in the pending text and the scan moves on by one code
                // unit.
                ++pos;
            }
        }
        if (pending < hi) c->AddTextChild(std::u16string(Slice(pending, hi)));
    }

    // The recognisers in order of precedence, dispatched on the character
    // each of them needs first.
    bool TryAt(TMdNode* c, TPos& pos, TPos lo, TPos hi, int depth)
    {
        // Past the nesting limit, links, emphasis, strikethrough and bare URLs stay text. Escapes,
        // code spans, images, footnote references and inline HTML do not scan inner text, so they
        // are still recognised.
        const bool nest = depth < TMdParser::CMaxNesting;
        switch (T[pos]) {
        case u'\\': return TryEscape(c, pos, hi) || TryHardBreak(c, pos, hi);
        case u'`': return TryCodeSpan(c, pos, hi);
        case u'!': return TryImage(c, pos, hi);
        case u'[':
            // At the start of a list item a checkbox is tried before footnotes and links.
            // Elsewhere it is tried only after them.
            if (FTaskFirst && depth == 0 && TryTaskCheckbox(c, pos, lo, hi)) return true;
            return TryFootnoteRef(c, pos, hi) || (nest && TryLink(c, pos, hi, depth))
                || TryTaskCheckbox(c, pos, lo, hi);
        case u'<': return TryAutolinkOrInlineHtml(c, pos, hi, nest);
        case u'~': return nest && TryStrikethrough(c, pos, hi, depth);
        case u'*':
        case u'_': return nest && TryEmphasis(c, pos, hi, depth);
        case u'h': return nest && TryBareUrl(c, pos, hi);
        default: return false;
        }
    }

    bool TryEscape(TMdNode* c, TPos& pos, TPos hi)
    {
        // A backslash before any other character is tried as a hard break, and otherwise stays
        // literal text.
        if (pos + 1 >= hi || !IsEscapable(T[pos + 1])) return false;
        c->AddTextChild(std::u16string(1, T[pos + 1]));
        pos += 2;
        return true;
    }

    bool TryCodeSpan(TMdNode* c, TPos& pos, TPos hi)
    {
        // open is the end of the backtick run at pos, clamped to hi. The run's length n must be
        // matched exactly by the closer.
        TPos open = std::min<TPos>(RunEnd()[pos], hi);
        size_t n = open - pos;
        // The closer is the next whole run of exactly n backticks.
        auto it = std::lower_bound(Runs().begin(), Runs().end(), std::pair<size_t, TPos>(n, open));
        if (it == Runs().end() || it->first != n || it->second + n > hi) return false;
        TView code = Slice(open, it->second);
        // One space is removed from each end only when both ends have one.
        if (code.size() >= 2 && code.front() == u' ' && code.back() == u' ') code = code.substr(1, code.size() - 2);
        c->AddChild(ntInlineCode)->Text = code;
        pos = it->second + n;
        return true;
    }

    bool TryImage(TMdNode* c, TPos& pos, TPos hi)
    {
        if (pos + 1 >= hi || T[pos + 1] != u'[') return false;
        TPos close = Match()[pos + 1];
        // A "]" must exist within range and be followed by a character, either "(" or "[".
        if (close >= hi || close + 1 >= hi) return false;
        TDestination d;
        TPos next;
        if (T[close + 1] == u'(') {
            if (!ReadLinkDestination(close + 1, hi, d)) return false;
            next = d.End + 1;
        } else if (T[close + 1] == u'[') {
            TPos close2 = Match()[close + 1];
            TPos refLo = pos + 2, refHi = close;
            if (close2 < hi) {
                // "![alt][ref]" looks up ref. "![alt][]" keeps the alt text as the label.
                if (close2 > close + 2) refLo = close + 2, refHi = close2;
                next = close2 + 1;
            } else {
                // An unmatched second "[" leaves the alt text as the label and stays in the text
                // after the image.
                next = close + 1; // an unmatched "[" stays text
            }
            const TMdLinkRef* ref = FindRef(refLo, refHi);
            if (ref == nullptr) return false;
            d.URL = ref->URL;
            d.Title = ref->Title;
        } else {
            return false;
        }
        TMdNode* image = c->AddChild(ntImage);
        // The alt text is kept raw and is not scanned for inlines.
        image->Text = Slice(pos + 2, close);
        image->URL = d.URL;
        image->Title = d.Title;
        pos = next;
        return true;
    }

    bool TryFootnoteRef(TMdNode* c, TPos& pos, TPos hi)
    {
        if (pos + 1 >= hi || T[pos + 1] != u'^') return false;
        // The id runs to the first "]" after "[^". Example: "[^n]" gives id "n", while "[^]" is
        // rejected.
        TPos close = NextOf(FT.NextBracket, [](char16_t ch) { return ch == u']'; })[pos + 2];
        if (close >= hi || close == pos + 2) return false;
        c->AddChild(ntFootnoteRef)->FootnoteId = Slice(pos + 2, close);
        pos = close + 1;
        return true;
    }

    bool TryLink(TMdNode* c, TPos& pos, TPos hi, int depth)
    {
        // Match covers the whole text, so a "]" beyond hi belongs to an outer range and is
        // rejected.
        TPos close = Match()[pos];
        if (close >= hi) return false;
        // Forms in order: inline "[text](url)", full "[text][label]", collapsed "[text][]", then
        // the shortcut "[text]". Example: "[a](b" has no ")", so the destination fails and "a" is
        // looked up as a shortcut.
        if (close + 1 < hi && T[close + 1] == u'(') {
            TDestination d;
            if (ReadLinkDestination(close + 1, hi, d)) {
                AddLink(c, pos + 1, close, d.URL, d.Title, depth);
                pos = d.End + 1;
                return true;
            }
        } else if (close + 1 < hi && T[close + 1] == u'[') {
            // An unmatched second "[" is left to the shortcut form below.
            TPos close2 = Match()[close + 1];
            if (close2 < hi) {
                const TMdLinkRef* ref =
                    close2 > close + 2 ? FindRef(close + 2, close2) : FindRef(pos + 1, close);
                if (ref != nullptr) {
                    AddLink(c, pos + 1, close, ref->URL, ref->Title, depth);
                    pos = close2 + 1;
                    return true;
                }
            }
        }
        if (const TMdLinkRef* ref = FindRef(pos + 1, close)) {
            AddLink(c, pos + 1, close, ref->URL, ref->Title, depth);
            pos = close + 1;
            return true;
        }
        return false;
    }

    void AddLink(TMdNode* c, TPos labelLo, TPos labelHi, TView url, TView title, int depth)
    {
        TMdNode* link = c->AddChild(ntLink);
        link->URL = url;
        link->Title = title;
        // The label is scanned as the link's content one level deeper.
        Scan(link, labelLo, labelHi, depth + 1);
    }

    // Beyond the nesting limit an autolink is plain text, not inline HTML.
    bool TryAutolinkOrInlineHtml(TMdNode* c, TPos& pos, TPos hi, bool nest)
    {
        // pos + 1 may equal N, and the sentinel entry then gives N. "<>" is rejected.
        TPos close = NextGt()[pos + 1];
        if (close >= hi || close == pos + 1) return false;
        TView inner = Slice(pos + 1, close);
        std::u16string url;
        // Text with an "@" before the ">" and no space becomes a mailto link. Any other text is
        // tried as inline HTML.
        if (StartsWith(inner, u"http://") || StartsWith(inner, u"https://") || StartsWith(inner, u"mailto:"))
            url = inner;
        else if (NextOf(FT.NextAt, [](char16_t ch) { return ch == u'@'; })[pos + 1] < close
                 && NextOf(FT.NextSpace, [](char16_t ch) { return ch == u' '; })[pos + 1] >= close)
            url = u"mailto:" + std::u16string(inner);
        else
            return TryInlineHtml(c, pos, hi);
        // Past the nesting limit a recognised autolink fails outright, so its "<" stays text and
        // is not taken for HTML.
        if (!nest) return false;
        TMdNode* link = c->AddChild(ntLink);
        link->URL = std::move(url);
        link->AddTextChild(std::u16string(inner));
        pos = close + 1;
        return true;
    }

    bool TryTaskCheckbox(TMdNode* c, TPos& pos, TPos lo, TPos hi)
    {
        // Only at the very start of the range, and only with the trailing space. "[x]" ending the
        // text is no checkbox.
        if (pos != lo || hi - lo < 4) return false;
        TView box = Slice(lo, lo + 4);
        if (box != u"[ ] " && box != u"[x] " && box != u"[X] ") return false;
        c->AddChild(ntCheckbox)->Checked = box[1] != u' ';
        pos += 4;
        return true;
    }

    bool TryStrikethrough(TMdNode* c, TPos& pos, TPos hi, int depth)
    {
        if (pos + 1 >= hi || T[pos + 1] != u'~') return false;
        TPos close = Closer(u'~', 2)[pos + 2];
        // N, or a closer right at the opener, rejects the match, so "~~~~" stays text.
        if (close + 2 > hi || close == pos + 2) return false;
        Scan(c->AddChild(ntStrikethrough), pos + 2, close, depth + 1);
        pos = close + 2;
        return true;
    }

    bool TryEmphasis(TMdNode* c, TPos& pos, TPos hi, int depth)
    {
        const char16_t ch = T[pos];
        // Counts up to three opening delimiters and tries the longest closer first. Example:
        // "**a**" finds "**" at 3 and yields bold "a".
        size_t n = 1;
        while (n < 3 && pos + n < hi && T[pos + n] == ch) ++n;
        // The loop stops after k reaches 1, because the next decrement makes k zero and fails the
        // test.
        for (size_t k = n; k >= 1; --k) {
            TPos close = Closer(ch, k)[pos + k];
            if (close + k > hi || close == pos + k) continue;
            static constexpr TMdNodeType CKinds[] = {ntItalic, ntBold, ntBoldItalic};
            Scan(c->AddChild(CKinds[k - 1]), pos + k, close, depth + 1);
            pos = close + k;
            return true;
        }
        return false;
    }

    bool TryInlineHtml(TMdNode* c, TPos& pos, TPos hi)
    {
        // Only "<" followed by "/" or an ASCII letter. The raw text up to the next ">" is kept,
        // and inline HTML does not count toward nesting.
        if (pos + 1 >= hi || (T[pos + 1] != u'/' && !IsAsciiLetter(T[pos + 1]))) return false;
        TPos close = NextGt()[pos + 1];
        if (close >= hi) return false;
        c->AddChild(ntInlineHTML)->Text = Slice(pos, close + 1);
        pos = close + 1;
        return true;
    }

    bool TryBareUrl(TMdNode* c, TPos& pos, TPos hi)
    {
        TView rest = Slice(pos, hi);
        if (!StartsWith(rest, u"http://") && !StartsWith(rest, u"https://")) return false;
        TPos end = std::min<TPos>(NextOf(FT.NextUrlStop, IsUrlStop)[pos], hi);
        while (end > pos && IsUrlTrailing(T[end - 1])) --end;
        if (end - pos < 10) return false;
        TMdNode* link = c->AddChild(ntLink);
        link->URL = Slice(pos, end);
        link->AddTextChild(link->URL);
        pos = end;
        return true;
    }

    bool TryHardBreak(TMdNode* c, TPos& pos, TPos hi)
    {
        // A backslash followed by a space becomes a line break.
        if (pos + 1 >= hi || T[pos + 1] != u' ') return false;
        c->AddChild(ntLineBreak);
        pos += 2;
        return true;
    }

    // "(" URL, optional double-quoted title, ")" from aStart (the "(").
    bool ReadLinkDestination(TPos aStart, TPos hi, TDestination& d)
    {
        const auto& nonSpace = NextOf(FT.NextNonSpace, [](char16_t ch) { return ch != u' '; });
        // Only spaces are skipped between the parts, not tabs.
        TPos i = std::min<TPos>(nonSpace[aStart + 1], hi);
        if (i < hi && T[i] == u'<') {
            TPos close = NextGt()[i + 1];
            if (close >= hi) return false;
            d.URL = Slice(i + 1, close);
            i = close + 1;
        } else {
            // A bare URL ends at a space or tab, or at the first ")" that would close the "(" from
            // where the URL starts. Example: "(a(b)c "T")" gives URL "a(b)c" and title "T".
            TPos end = std::min<TPos>({NextOf(FT.NextBlank, [](char16_t ch) { return ch == u' ' || ch == u'\t'; })[i],
                                 ParenClose()[i], hi});
            d.URL = Slice(i, end);
            i = end;
        }
        i = std::min<TPos>(nonSpace[i], hi);
        if (i < hi && T[i] == u'"') {
            TPos close = NextOf(FT.NextQuote, [](char16_t ch) { return ch == u'"'; })[i + 1];
            if (close >= hi) return false;
            d.Title = Slice(i + 1, close);
            i = close + 1;
        }
        i = std::min<TPos>(nonSpace[i], hi);
        if (i >= hi || T[i] != u')') return false;
        d.End = i;
        return true;
    }

    const TMdLinkRef* FindRef(TPos lo, TPos hi)
    {
        if (FRefs.Empty() || hi - lo > FRefs.MaxLength()) return nullptr;
        // The prefix hashes and powers are built once per text and on first use, so each lookup
        // costs constant time.
        if (FT.Hash.empty()) {
            FT.Hash.assign(N + 1, 0);
            FT.Power.assign(N + 1, 1);
            for (TPos i = 0; i < N; ++i) {
                FT.Hash[i + 1] = TLabelHash::Step(FT.Hash[i], T[i]);
                FT.Power[i + 1] = TLabelHash::Mul(FT.Power[i], TLabelHash::CBase);
            }
        }
        // The hash of T[lo..hi) is Hash[hi] - Hash[lo] * Base^(hi - lo) modulo CMod, which equals
        // Step applied from zero over that range.
        uint64_t h = TLabelHash::Sub(FT.Hash[hi], TLabelHash::Mul(FT.Hash[lo], FT.Power[hi - lo]));
        return FRefs.Find(h, Slice(lo, hi));
    }

    // --- look-ahead tables, each built on first use -----------------------

    // For every position, the first position at or after it whose character
    // satisfies the test; N where there is none.
    template <class TTest>
    const TTable& NextOf(TTable& table, TTest test)
    {
        // Filled from the end, each entry copying the next unless its own character passes.
        // Example: for "a>b>", NextGt is 1, 1, 3, 3, 4.
        if (table.empty()) {
            table.assign(N + 1, N);
            for (TPos i = N; i-- > 0;) table[i] = test(T[i]) ? TIndex(i) : table[i + 1];
        }
        return table;
    }

    const TTable& NextGt() { return NextOf(FT.NextGt, [](char16_t ch) { return ch == u'>'; }); }

    // The "]" that closes each "[" (depth counting, backslashes ignored); N
    // for an unmatched one.
    const TTable& Match()
    {
        if (FT.Match.empty()) {
            // The open brackets form a stack linked through the table
            // itself: an open entry holds the index of the one below it.
            FT.Match.assign(N + 1, N);
            TIndex top = TIndex(N);
            for (TPos i = 0; i < N; ++i) {
                if (T[i] == u'[') {
                    FT.Match[i] = top;
                    top = TIndex(i);
                } else if (T[i] == u']' && top != N) {
                    TIndex below = FT.Match[top];
                    FT.Match[top] = TIndex(i);
                    top = below;
                }
            }
            while (top != N) {
                TIndex below = FT.Match[top];
                FT.Match[top] = TIndex(N);
                top = below;
            }
        }
        return FT.Match;
    }

    // For every start, the first ")" at parenthesis depth zero counted from
    // there: the first place where the running balance drops below its value
    // at the start.
    const TTable& ParenClose()
    {
        if (FT.ParenClose.empty()) {
            // The balance before each position, counting "(" up and ")" down. int64_t holds any
            // balance of a text within CMaxLength.
            std::vector<int64_t> balance(N + 1, 0);
            for (TPos i = 0; i < N; ++i)
                balance[i + 1] = balance[i] + (T[i] == u'(') - (T[i] == u')');
            FT.ParenClose.assign(N + 1, N);
            std::vector<TPos> stack;
            // A monotonic stack, scanned right to left, leaves on top the nearest later prefix
            // whose balance is strictly lower. The character just before it is the closing ")".
            // Example: "a(b)c)" has balances 0, 0, 1, 1, 0, 0, -1, so position 0 maps to 5.
            for (TPos t = N + 1; t-- > 0;) {
                while (!stack.empty() && balance[stack.back()] >= balance[t]) stack.pop_back();
                if (!stack.empty()) FT.ParenClose[t] = TIndex(stack.back() - 1);
                stack.push_back(t);
            }
        }
        return FT.ParenClose;
    }

    // For every start, where the closing-delimiter search for k times ch
    // stops: a backslash skips itself and the next character.
    const TTable& Closer(char16_t ch, size_t k)
    {
        // Only "*" and "_" choose by run length; "~" always uses the last table.
        TTable& table = FT.Closers[ch == u'~' ? 6 : (ch == u'*' ? 0 : 3) + std::min<size_t>(k, 3) - 1];
        if (table.empty()) {
            // N + 2 entries let a backslash at N - 1 read the sentinel at N + 1.
            table.assign(N + 2, N);
            for (TPos i = N; i-- > 0;) {
                if (T[i] == u'\\') {
                    // An escaped delimiter never closes. Example: for Closer("*", 1) on "a\**",
                    // position 0 maps to 3, skipping the escaped star at 2.
                    table[i] = table[i + 2];
                } else {
                    bool at = i + k <= N;
                    for (size_t j = 0; at && j < k; ++j) at = T[i + j] == ch;
                    table[i] = at ? TIndex(i) : table[i + 1];
                }
            }
        }
        return table;
    }

    // End of the backtick run at each backtick, and every maximal run as
    // (length, start), sorted.
    const TTable& RunEnd()
    {
        if (FT.RunEnd.empty()) {
            FT.RunEnd.assign(N + 1, N);
            for (TPos i = N; i-- > 0;) {
                if (T[i] != u'`') continue;
                // Example: for "a``b`", RunEnd is 3 at positions 1 and 2 and 5 at 4, and Runs
                // becomes (1, 4), (2, 1).
                FT.RunEnd[i] = (i + 1 < N && T[i + 1] == u'`') ? FT.RunEnd[i + 1] : TIndex(i + 1);
                if (i == 0 || T[i - 1] != u'`') FT.Runs.emplace_back(FT.RunEnd[i] - i, i);
            }
            std::sort(FT.Runs.begin(), FT.Runs.end());
        }
        return FT.RunEnd;
    }

    const std::vector<std::pair<size_t, size_t>>& Runs()
    {
        // Runs is filled while RunEnd is built, so the table is built first.
        RunEnd();
        return FT.Runs;
    }

    // A reference to the caller's string, which must outlive the scanner.
    const std::u16string& T;
    const TPos N;
    const TReferenceIndex& FRefs;
    bool FTaskFirst = false;
    TMdInlineTables& FT;
};

bool IsInlineContainer(TMdNodeType t)
{
    return t == ntHeading || t == ntParagraph || t == ntTableCell || t == ntFootnoteDefinition;
}

// Replaces the raw text of every heading, paragraph, table cell and footnote
// definition by inline nodes.
void ProcessInlines(TMdNode* aRoot, const TReferenceIndex& aRefs, TMdInlineTables& aTables)
{
    // Walked with an explicit stack rather than recursion. Children of an inline container are not
    // pushed, so the inline nodes made here are never revisited.
    std::vector<TMdNode*> pending{aRoot};
    while (!pending.empty()) {
        TMdNode* node = pending.back();
        pending.pop_back();
        if (!IsInlineContainer(node->NodeType)) {
            for (const auto& child : node->Children()) pending.push_back(child.get());
            continue;
        }
        size_t length = 0;
        for (const auto& child : node->Children())
            if (child->NodeType == ntText) length += child->Text.size();
        // Beyond what 32-bit tables can index the text stays as it is.
        if (length == 0 || length > TInlineScanner::CMaxLength) continue;
        std::u16string text;
        // The block pass leaves one text child, whose text is moved out. Otherwise only text
        // children are concatenated.
        if (node->ChildCount() == 1) {
            text = std::move(node->Child(0)->Text);
        } else {
            for (const auto& child : node->Children())
                if (child->NodeType == ntText) text += child->Text;
        }
        // The old children go; the scanner then fills the node anew.
        node->ClearChildren();
        const TMdNode* parent = node->Parent;
        // Only a paragraph that is the first child of a list item gives the checkbox precedence
        // over links.
        bool startsItem = node->NodeType == ntParagraph && parent != nullptr && parent->NodeType == ntListItem
            && parent->Child(0) == node;
        TInlineScanner(text, aRefs, aTables).Run(node, startsItem);
    }
}

} // namespace

// Defined here, where TMdInlineTables is a complete type.
TMdParser::TMdParser() = default;
TMdParser::~TMdParser() = default;

std::unique_ptr<TMdNode> TMdParser::Parse(std::u16string_view aMarkdown)
{
    // References are cleared for each text, so a definition never carries over to the next parse.
    FLinkRefs.clear();
    auto root = std::make_unique<TMdNode>(ntDocument, nullptr);
    if (IsBlankLine(aMarkdown)) return root;
    // The line views below point into source, which lives until Parse returns and so covers both
    // passes.
    std::vector<std::u16string> source = platform::SplitLines(aMarkdown);
    // Definitions are taken out before the block structure is read.
    TLines lines;
    lines.reserve(source.size());
    TFenceTracker fences;
    // InCode comes first and runs for every line, so the tracker sees each line in order. A line
    // is dropped only when it is outside fenced code, is not indented code, and parses as a
    // definition.
    for (const std::u16string& line : source)
        if (fences.InCode(line) || IsIndentedCodeLine(line) || !TryLinkRefDef(line, FLinkRefs))
            lines.push_back(line);
    TBlockParser(0).Run(root.get(), lines);
    // Created on the first parse and reused for every later text.
    if (!FInlineTables) FInlineTables = std::make_unique<TMdInlineTables>();
    ProcessInlines(root.get(), TReferenceIndex(FLinkRefs), *FInlineTables);
    return root;
}

} // namespace kavo::complib
