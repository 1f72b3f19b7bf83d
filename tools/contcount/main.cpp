// Counts continuation lines that the formatter pulls back to the line they
// continue. Over every .pas, .pp and .inc file under a root (the Free Pascal
// sources by default), formatted with the default settings, a source line
// counts when
//   - the code line before it (comments, directives and blank lines passed
//     over) ended without ";" or ",", opened no block or type body, and left
//     no bracket open that it did not find open;
//   - it is itself a code line that does not start with a word that closes a
//     block (end, until, except, finally, else) or opens one (begin), nor
//     with "," (an item of a list written with leading commas);
//   - in the source it is indented deeper than that line;
//   - in the output it stands at exactly that line's column.
// Lines inside asm blocks are passed over.
//
//   kavo-contcount [--list N] [--kind K] [root]
// prints the count, split by kind, and with --list the first N cases (file,
// line, the two source lines), only those of kind K (0 to 3, in the order
// printed) with --kind.
//
// It also counts the comment lines that stand inside a bracket left open by
// an earlier line and come out left of the code line after them inside the
// same bracket (one that does not start by closing it): a comment between
// call arguments or list items should stand with them. --comments N lists
// the first N of those instead of the continuation cases.

#include "engine/Engine.h"
#include "engine/Lexer.h"
#include "engine/TokenScan.h"
#include "platform/Text.h"
#include "testing/LexerCorpus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

using namespace kavo::formatter;

namespace {

struct TSrcLine {
    int32_t First = -1;      // first token that is not whitespace
    int32_t LastCode = -1;   // last code token
    int32_t DepthStart = 0;  // bracket depth at its start
    int32_t DepthEnd = 0;    // and at its end
    int64_t Indent = 0;      // source column of First (tabs to the next multiple of the tab width)
    bool Code = false;
    bool InAsm = false;
    bool OpensBlock = false;
    int32_t Number = 0;      // 1-based source line
};

bool Is(const TToken& t, std::u16string_view w)
{
    return (t.Kind == tkKeyword || t.Kind == tkIdentifier) && kavo::platform::SameText(t.Text.view(), w);
}

bool IsAny(const TToken& t, std::initializer_list<std::u16string_view> ws)
{
    for (auto w : ws)
        if (Is(t, w)) return true;
    return false;
}

std::vector<TSrcLine> SplitLines(const std::vector<TToken>& toks, int32_t tabWidth)
{
    std::vector<TSrcLine> lines;
    TSrcLine cur;
    cur.Number = 1;
    int32_t depth = 0;
    bool inAsm = false;
    int64_t col = 0;
    bool leading = true;
    for (size_t i = 0; i < toks.size(); ++i) {
        const TToken& t = toks[i];
        if (t.Kind == tkLineBreak || t.Kind == tkEof) {
            cur.DepthEnd = depth;
            lines.push_back(cur);
            const int32_t next = cur.Number + 1;
            cur = TSrcLine();
            cur.Number = next;
            cur.DepthStart = depth;
            cur.InAsm = inAsm;
            col = 0;
            leading = true;
            continue;
        }
        if (t.Kind == tkWhitespace) {
            if (leading)
                for (char16_t ch : t.Text.view()) col = ch == u'\t' ? (col / tabWidth + 1) * tabWidth : col + 1;
            continue;
        }
        if (leading) {
            leading = false;
            cur.First = int32_t(i);
            cur.Indent = col;
            cur.Code = IsCodeKind(t.Kind);
            cur.InAsm = inAsm;
        }
        // Multi-line tokens (comments, strings) carry the line count on.
        for (char16_t ch : t.Text.view())
            if (ch == u'\n') ++cur.Number;
        if (!IsCodeKind(t.Kind)) continue;
        cur.LastCode = int32_t(i);
        if (t.Kind == tkKeyword) {
            if (Is(t, u"asm")) inAsm = true, cur.OpensBlock = true;
            else if (Is(t, u"end")) inAsm = false;
            else if (IsAny(t, {u"begin", u"try", u"repeat", u"case", u"record"})) cur.OpensBlock = true;
            else if (IsAny(t, {u"class", u"object", u"interface", u"dispinterface"})) {
                // A type body: the word ends the line, or an ancestor list or
                // a class modifier follows.
                size_t j = i + 1;
                while (j < toks.size() && (toks[j].Kind == tkWhitespace || toks[j].Kind == tkComment)) ++j;
                if (j >= toks.size() || toks[j].Kind == tkLineBreak || toks[j].Kind == tkEof ||
                    (toks[j].Kind == tkSymbol && toks[j].Text.view() == u"(") ||
                    IsAny(toks[j], {u"abstract", u"sealed", u"helper"}))
                    cur.OpensBlock = true;
            }
        } else if (t.Kind == tkSymbol) {
            auto s = t.Text.view();
            if (s == u"(" || s == u"[" || s == u"(.") ++depth;
            else if ((s == u")" || s == u"]" || s == u".)") && depth > 0) --depth;
        }
    }
    return lines;
}

// The line may be continued by the next code line.
bool Continuable(const std::vector<TToken>& toks, const TSrcLine& p)
{
    if (!p.Code || p.InAsm || p.LastCode < 0 || p.OpensBlock || p.DepthEnd > p.DepthStart) return false;
    const TToken& l = toks[size_t(p.LastCode)];
    if (l.Kind == tkSymbol && (l.Text.view() == u";" || l.Text.view() == u",")) return false;
    if (l.Kind == tkKeyword &&
        IsAny(l, {u"then", u"do", u"else", u"of", u"except", u"finally", u"end", u"type", u"var", u"const",
                  u"threadvar", u"resourcestring", u"label", u"uses", u"exports", u"interface",
                  u"implementation", u"initialization", u"finalization"}))
        return false;
    const TToken& f = toks[size_t(p.First)];
    // Visibility lines and attributes open what follows, they do not continue into it.
    if (IsAny(f, {u"private", u"protected", u"public", u"published", u"strict", u"automated"})) return false;
    if (f.Kind == tkSymbol && f.Text.view() == u"[") return false;
    return true;
}

// Lines that close or open a block, and items of a list written with
// leading commas, are not continuations.
bool StartsStructure(const TToken& f)
{
    return (f.Kind == tkKeyword && IsAny(f, {u"end", u"until", u"except", u"finally", u"else", u"begin"})) ||
           (f.Kind == tkSymbol && f.Text.view() == u",");
}

} // namespace

int main(int argc, char** argv)
{
    size_t listMax = 0, listed = 0;
    int only = -1; // list only cases of this kind
    size_t commentListMax = 0, commentListed = 0;
    std::string root = corpus::CPascalCorpusRoot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list" && i + 1 < argc)
            listMax = size_t(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--comments" && i + 1 < argc)
            commentListMax = size_t(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--kind" && i + 1 < argc)
            only = std::atoi(argv[++i]);
        else
            root = a;
    }
    corpus::CPascalCorpusRoot = root.c_str();
    const std::vector<std::string> paths = corpus::ListPascalCorpus();
    if (paths.empty()) {
        std::fprintf(stderr, "no .pas, .pp or .inc files under %s\n", root.c_str());
        return 2;
    }
    const TFormatterSettings settings = TFormatterSettings::Default();
    size_t files = 0, skipped = 0, candidates = 0, pulled = 0;
    size_t bracketComments = 0, commentsLeft = 0;
    // What the pulled-back lines are, for the report.
    const char* const kinds[] = {"inside a bracket opened on an earlier line", "starting with then or do",
                                 "continuing a line that itself continues the statement",
                                 "both lines at the indentation cap", "after a goto label", "other"};
    constexpr int CKinds = int(std::size(kinds));
    size_t byKind[CKinds] = {};
    for (const std::string& path : paths) {
        auto file = corpus::ReadCorpusFile(path);
        if (!file) {
            ++skipped;
            continue;
        }
        TLexResult lex = TDelphiLexer::Tokenize(file->Text);
        if (lex.HasErrors()) {
            ++skipped;
            continue;
        }
        TFormatResult res = TFormatterEngine::Format(file->Text, settings);
        if (!res.Success) {
            ++skipped;
            continue;
        }
        ++files;
        std::unordered_map<int32_t, int32_t> outAt; // source offset -> output offset (1-based)
        outAt.reserve(res.Anchors.size());
        for (const auto& a : res.Anchors) outAt.emplace(a.SourceOffset, a.OutputOffset);
        const std::u16string& out = res.Output;
        auto outColumn = [&](int32_t tokenIndex) -> int64_t {
            auto it = outAt.find(lex.Tokens[size_t(tokenIndex)].Offset);
            if (it == outAt.end()) return -1;
            size_t pos = size_t(it->second - 1);
            size_t start = pos;
            while (start > 0 && out[start - 1] != u'\n' && out[start - 1] != u'\r') --start;
            int64_t col = 0;
            for (size_t k = start; k < pos; ++k)
                col = out[k] == u'\t' ? (col / settings.TabWidth + 1) * settings.TabWidth : col + 1;
            return col;
        };
        const std::vector<TSrcLine> lines = SplitLines(lex.Tokens, std::max(1, settings.TabWidth));
        for (size_t li = 0; li < lines.size(); ++li) {
            const TSrcLine& cm = lines[li];
            if (cm.First < 0 || cm.InAsm || cm.DepthStart == 0 || lex.Tokens[size_t(cm.First)].Kind != tkComment)
                continue;
            size_t nx = li + 1;
            while (nx < lines.size() && (lines[nx].First < 0 || !lines[nx].Code)) ++nx;
            if (nx >= lines.size() || lines[nx].InAsm || lines[nx].DepthStart != cm.DepthStart) continue;
            const TToken& nf = lex.Tokens[size_t(lines[nx].First)];
            const auto nt = nf.Text.view();
            if (nf.Kind == tkSymbol && (nt == u")" || nt == u"]" || nt == u".)")) continue;
            ++bracketComments;
            const int64_t cc = outColumn(cm.First), nc = outColumn(lines[nx].First);
            if (cc < 0 || nc < 0 || cc >= nc) continue;
            ++commentsLeft;
            if (commentListed < commentListMax) {
                std::printf("%s:%d comment at %lld, code after it at %lld\n", path.c_str(), cm.Number,
                            (long long)cc, (long long)nc);
                ++commentListed;
            }
        }
        const TSrcLine* prev = nullptr;
        bool prevContinues = false; // the line before continued the one before it
        for (const TSrcLine& ln : lines) {
            if (ln.First < 0 || ln.InAsm) continue;
            if (!ln.Code) continue; // comments and directives neither continue nor are continued
            const bool continues =
                prev && Continuable(lex.Tokens, *prev) && !StartsStructure(lex.Tokens[size_t(ln.First)]);
            if (continues && ln.Indent > prev->Indent) {
                ++candidates;
                const int64_t a = outColumn(prev->First), b = outColumn(ln.First);
                if (a >= 0 && a == b) {
                    const TToken& f = lex.Tokens[size_t(ln.First)];
                    const TToken& pl = lex.Tokens[size_t(prev->LastCode)];
                    bool afterLabel = pl.Kind == tkSymbol && pl.Text.view() == u":" && prev->LastCode > prev->First;
                    for (int32_t k = prev->First + 1; afterLabel && k < prev->LastCode; ++k)
                        afterLabel = !IsCodeKind(lex.Tokens[size_t(k)].Kind);
                    const int kind = ln.DepthStart > 0                                  ? 0
                                     : IsAny(f, {u"then", u"do"})                     ? 1
                                     : prevContinues || prev->DepthStart > 0          ? 2
                                     : settings.DoNotIndentAfterPos >= 1 && a >= settings.DoNotIndentAfterPos ? 3
                                     : afterLabel                                     ? 4
                                                                                      : 5;
                    ++byKind[kind];
                    if (commentListMax == 0 && listed < listMax && (only < 0 || only == kind)) {
                        auto text = [&](const TSrcLine& l) {
                            std::u16string s;
                            for (int32_t k = l.First; k <= l.LastCode && s.size() < 70; ++k)
                                s += lex.Tokens[size_t(k)].Text.view();
                            return kavo::platform::ToUtf8(s);
                        };
                        std::printf("%s:%d (%s)\n    %s\n    %s\n", path.c_str(), ln.Number, kinds[kind],
                                    text(*prev).c_str(), text(ln).c_str());
                        ++listed;
                    }
                    ++pulled;
                }
            }
            prev = &ln;
            prevContinues = continues;
        }
    }
    std::printf("files formatted: %zu, left out (unreadable or lexical errors): %zu\n", files, skipped);
    std::printf("continuation lines indented deeper in the source: %zu\n", candidates);
    std::printf("of these, pulled back to the column of the line they continue: %zu\n", pulled);
    for (int k = 0; k < CKinds; ++k) std::printf("  %s: %zu\n", kinds[k], byKind[k]);
    std::printf("comment lines inside an open bracket: %zu\n", bracketComments);
    std::printf("of these, left of the code after them in the bracket: %zu\n", commentsLeft);
    return 0;
}
