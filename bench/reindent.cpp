// The re-indentation pass on real Object Pascal code (the Free Pascal
// sources): throughput per unit (MB/s of UTF-8 source; the whole engine must
// reach 30 MB/s, this pass alone aims well above), and the time for growing
// inputs, which must grow linearly (twice the input, at most 2.3 times the
// time: the time2x/time1x counter).

#include "engine/Lexer.h"
#include "engine/Rewriter.h"
#include "testing/LexerCorpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace kavo::formatter;

namespace {

constexpr uintmax_t CMegabyte = 1000 * 1000;

struct TLexedFile {
    std::vector<TToken> Tokens;
    size_t Utf8Bytes = 0;
};

struct TCorpus {
    std::vector<TLexedFile> Files;
    size_t Utf8Bytes = 0;
    std::u16string Joined; // all sample texts, one after the other
};

const TCorpus& Units()
{
    static const TCorpus corpus = [] {
        TCorpus c;
        for (auto& f : corpus::LoadPascalCorpus({0, CMegabyte, 20 * CMegabyte})) {
            TLexResult r = TDelphiLexer::Tokenize(f.Text);
            if (r.HasErrors()) continue;
            c.Files.push_back({std::move(r.Tokens), f.Utf8Bytes});
            c.Utf8Bytes += f.Utf8Bytes;
            if (c.Joined.size() < 4 * CMegabyte) {
                c.Joined += f.Text;
                c.Joined += u"\r\n";
            }
        }
        std::printf("Units below 1 MB: %zu files, %.1f MB of UTF-8 source\n", c.Files.size(), c.Utf8Bytes / 1e6);
        return c;
    }();
    return corpus;
}

void BM_ReindentUnits(benchmark::State& state)
{
    const TCorpus& corpus = Units();
    if (corpus.Files.empty()) {
        state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc");
        return;
    }
    const TFormatterSettings settings = TFormatterSettings::Default();
    for (auto _ : state) {
        for (const auto& f : corpus.Files) {
            bool balanced = false, brackets = false;
            std::vector<TOffsetAnchor> anchors;
            std::u16string out = TDelphiRewriter::Reindent(f.Tokens, settings, balanced, brackets, anchors);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.Utf8Bytes));
    state.counters["MB/s"] =
        benchmark::Counter(double(corpus.Utf8Bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

std::u16string Repeat(const std::u16string& base, int64_t times)
{
    std::u16string text;
    text.reserve(base.size() * size_t(times));
    for (int64_t i = 0; i < times; ++i) text += base;
    return text;
}

double ReindentSeconds(const std::vector<TToken>& tokens, const TFormatterSettings& settings)
{
    const auto start = std::chrono::steady_clock::now();
    bool balanced = false, brackets = false;
    std::vector<TOffsetAnchor> anchors;
    std::u16string out = TDelphiRewriter::Reindent(tokens, settings, balanced, brackets, anchors);
    benchmark::DoNotOptimize(out);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One text made of the sample repeated range(0) times (sizes in UTF-16 code
// units); Complexity reports how well the times fit a straight line.
void RunScaled(benchmark::State& state, const std::u16string& base, const TFormatterSettings& settings)
{
    const std::u16string text = Repeat(base, state.range(0));
    const std::vector<TToken> tokens = TDelphiLexer::Tokenize(text).Tokens;
    for (auto _ : state) {
        bool balanced = false, brackets = false;
        std::vector<TOffsetAnchor> anchors;
        std::u16string out = TDelphiRewriter::Reindent(tokens, settings, balanced, brackets, anchors);
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(int64_t(text.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(char16_t)));
}

// The time for twice the input divided by the time for the input, best of
// several runs each: must stay at or below 2.3.
void RunDoubling(benchmark::State& state, const std::u16string& base, const TFormatterSettings& settings)
{
    const std::vector<TToken> once = TDelphiLexer::Tokenize(base).Tokens;
    const std::vector<TToken> twice = TDelphiLexer::Tokenize(Repeat(base, 2)).Tokens;
    double best1 = 1e30, best2 = 1e30;
    for (auto _ : state) {
        best1 = std::min(best1, ReindentSeconds(once, settings));
        best2 = std::min(best2, ReindentSeconds(twice, settings));
    }
    state.counters["time2x/time1x"] = best2 / best1;
}

void BM_ReindentGrowingRealCode(benchmark::State& state)
{
    const TCorpus& corpus = Units();
    if (corpus.Joined.empty()) {
        state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc");
        return;
    }
    RunScaled(state, corpus.Joined, TFormatterSettings::Default());
}

void BM_ReindentDoublingRealCode(benchmark::State& state)
{
    const TCorpus& corpus = Units();
    if (corpus.Joined.empty()) {
        state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc");
        return;
    }
    RunDoubling(state, corpus.Joined, TFormatterSettings::Default());
}

// Shapes that a careless pass handles in quadratic time: many routine
// declarations before the implementation part, long runs of comment lines,
// deep nesting, conditional regions at a depth that grows with every
// repetition (each copy leaves blocks open), separators on.
std::u16string Shapes()
{
    std::u16string s = u"unit Shapes;\r\ninterface\r\n";
    for (int i = 0; i < 2000; ++i) s += u"procedure P" + std::u16string(1, char16_t(u'a' + i % 26)) + u"(A: Integer);\r\n";
    for (int i = 0; i < 2000; ++i) s += u"// comment line\r\n";
    s += u"implementation\r\nprocedure Q;\r\nbegin\r\n";
    for (int i = 0; i < 300; ++i) s += u"if A then begin\r\n";
    for (int i = 0; i < 300; ++i) s += u"end;\r\n";
    for (int i = 0; i < 300; ++i) s += u"begin\r\n";
    for (int i = 0; i < 1000; ++i) s += u"{$IFDEF A}\r\nX;\r\n{$ELSE}\r\nY;\r\n{$ENDIF}\r\n";
    return s;
}

TFormatterSettings WithSeparators()
{
    TFormatterSettings settings = TFormatterSettings::Default();
    settings.ApplyBlankLineSeparators = true;
    return settings;
}

void BM_ReindentGrowingShapes(benchmark::State& state)
{
    static const std::u16string base = Shapes();
    RunScaled(state, base, WithSeparators());
}

void BM_ReindentDoublingShapes(benchmark::State& state)
{
    static const std::u16string base = Repeat(Shapes(), 8);
    RunDoubling(state, base, WithSeparators());
}

} // namespace

BENCHMARK(BM_ReindentUnits)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReindentGrowingRealCode)
    ->RangeMultiplier(2)
    ->Range(1, 8)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReindentDoublingRealCode)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReindentGrowingShapes)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReindentDoublingShapes)->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
