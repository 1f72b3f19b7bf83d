// Markdown parser on hostile inputs: every input must parse in time linear
// in its length (run at n and 2n code units and compare).

#include "components/MarkdownParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace kavo::complib;

namespace {

using TGenerator = std::function<std::u16string(size_t)>;

// Appends only whole copies of piece while they fit in n, then tail, which may push the length
// past n; with piece "[a](" of 4 units and n = 10, two copies give 8 units.
std::u16string RepeatTo(std::u16string_view piece, size_t n, std::u16string_view tail = {})
{
    std::u16string s;
    s.reserve(n + tail.size());
    while (s.size() + piece.size() <= n) s += piece;
    return s + std::u16string(tail);
}

std::u16string AsciiNumber(size_t i)
{
    std::string a = std::to_string(i);
    return std::u16string(a.begin(), a.end());
}

// The text is built once, outside the timed loop, so only Parse is measured, and one parser serves
// every iteration; code_units records the real length, which RepeatTo may leave below range(0).
void BM_Parse(benchmark::State& state, TGenerator generate)
{
    const std::u16string text = generate(static_cast<size_t>(state.range(0)));
    TMdParser parser;
    for (auto _ : state) {
        auto root = parser.Parse(text);
        // Keeps the parse result observable so the call is not optimised away.
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["code_units"] = double(text.size());
}

// Backtick runs of length 1, 2, 3 and so on, each followed by a space, while the next run and its
// space still fit: n = 10 gives runs of 1, 2 and 3 (nine units), since a run of 4 would need five
// more.
std::u16string BacktickRuns(size_t n)
{
    std::u16string s;
    for (size_t len = 1; s.size() + len + 1 <= n; ++len) {
        s.append(len, u'`');
        s += u' ';
    }
    return s;
}

// Definitions with distinct numbered labels are added until the length reaches n, so the last line
// may pass it; then one line refers to labels 1, 2 and 3 in three bracket forms.
std::u16string DefinitionLines(size_t n)
{
    std::u16string s;
    for (size_t i = 0; s.size() < n; ++i)
        s += u"[label" + AsciiNumber(i) + u"]: /url/" + AsciiNumber(i) + u" \"title\"\n";
    return s + u"[label1] [label2][] [x][label3]";
}

// One definition whose label is n/4 letters, then n/4 openers and n/4 closers: n = 100000 gives
// 25000 of each.
std::u16string NestedBracketsWithDefinition(size_t n)
{
    std::u16string def = u"[" + std::u16string(n / 4, u'a') + u"]: /u\n\n";
    return def + std::u16string(n / 4, u'[') + std::u16string(n / 4, u']');
}

} // namespace

// Seven repetitions always give min_element a non-empty vector.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The fastest of the repetitions is the figure to compare: other load on the
// machine only ever adds time.
#define KAVO_HOSTILE(name, generator)                                                                 \
    BENCHMARK_CAPTURE(BM_Parse, name, generator)                                                      \
        ->Arg(100000)                                                                                 \
        ->Arg(200000)                                                                                 \
        ->Unit(benchmark::kMillisecond)                                                               \
        ->Repetitions(7)                                                                              \
        ->ComputeStatistics("min", Fastest)                                                           \
        ->ReportAggregatesOnly(true)

KAVO_HOSTILE(open_brackets, [](size_t n) { return RepeatTo(u"[", n); });
KAVO_HOSTILE(footnote_openers, [](size_t n) { return RepeatTo(u"[^", n); });
KAVO_HOSTILE(unclosed_tags, [](size_t n) { return RepeatTo(u"<a", n); });
KAVO_HOSTILE(unclosed_tags_closed_at_end, [](size_t n) { return RepeatTo(u"<a ", n, u">"); });
KAVO_HOSTILE(backtick_runs, BacktickRuns);
KAVO_HOSTILE(one_backtick_run, [](size_t n) { return RepeatTo(u"`", n); });
KAVO_HOSTILE(link_destination_openers, [](size_t n) { return RepeatTo(u"[a](", n); });
KAVO_HOSTILE(link_destination_spaces, [](size_t n) { return RepeatTo(u"[a](x          ", n); });
KAVO_HOSTILE(quote_markers, [](size_t n) { return RepeatTo(u">", n, u"x"); });
KAVO_HOSTILE(list_markers, [](size_t n) { return RepeatTo(u"- ", n, u"x"); });
KAVO_HOSTILE(quote_marker_lines, [](size_t n) { return RepeatTo(u"> > > > > > > > > > a\n", n); });
KAVO_HOSTILE(definition_lines, DefinitionLines);
KAVO_HOSTILE(nested_brackets_with_definition, NestedBracketsWithDefinition);
// A one-unit piece gives exactly n/5 openers, and 4*(n/5) units of "](u)" give n/5 closers, one
// per opener: n = 100000 yields 20000 of each around one letter.
KAVO_HOSTILE(nested_links, [](size_t n) { return RepeatTo(u"[", n / 5) + u"a" + RepeatTo(u"](u)", 4 * (n / 5)); });
KAVO_HOSTILE(emphasis_openers, [](size_t n) { return RepeatTo(u"***a**_~~", n); });
KAVO_HOSTILE(backslashes_and_stars, [](size_t n) { return RepeatTo(u"\\*\\", n); });
KAVO_HOSTILE(bare_url_trailers, [](size_t n) { return RepeatTo(u"http://a.", n); });
KAVO_HOSTILE(table_rows, [](size_t n) { return RepeatTo(u"|a|b\\|\n", n); });
KAVO_HOSTILE(paragraph_lines, [](size_t n) { return RepeatTo(u"word *a* [b](c) `d`\n", n); });

BENCHMARK_MAIN();
