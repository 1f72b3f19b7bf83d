// The casing and line-breaking passes on real Object Pascal code (the Free
// Pascal sources), in MB/s of UTF-8 source. Each pass gets a fresh copy of
// the lexed tokens, moved in as the engine hands them on; making the copy is
// not timed.

#include "engine/Caser.h"
#include "engine/Lexer.h"
#include "engine/LineBreaker.h"
#include "testing/LexerCorpus.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace kavo::formatter;

namespace {

struct TLexedCorpus {
    std::vector<std::vector<TToken>> Tokens;
    size_t Utf8Bytes = 0;
};

// Hand-written units below 1 MB, an even sample of about 30 MB.
const TLexedCorpus& Corpus()
{
    static const TLexedCorpus corpus = [] {
        TLexedCorpus c;
        for (const auto& f : corpus::LoadPascalCorpus({0, 1000 * 1000, 30 * 1000 * 1000})) {
            TLexResult r = TDelphiLexer::Tokenize(f.Text);
            if (r.HasErrors()) continue;
            c.Tokens.push_back(std::move(r.Tokens));
            c.Utf8Bytes += f.Utf8Bytes;
        }
        std::printf("%zu files, %.1f MB of UTF-8 source\n", c.Tokens.size(), c.Utf8Bytes / 1e6);
        return c;
    }();
    return corpus;
}

template <typename TPass>
void Run(benchmark::State& state, const TFormatterSettings& settings)
{
    const TLexedCorpus& corpus = Corpus();
    if (corpus.Tokens.empty()) {
        state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc");
        return;
    }
    for (auto _ : state) {
        for (const auto& tokens : corpus.Tokens) {
            state.PauseTiming();
            std::vector<TToken> copy = tokens;
            state.ResumeTiming();
            std::vector<TToken> out = TPass::Apply(std::move(copy), settings);
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["MB/s"] = benchmark::Counter(double(corpus.Utf8Bytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Reference: a pass with nothing to do; what is left is handing the array on
// and freeing it.
void BM_NothingToDo(benchmark::State& state)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeywordCase = s.CompilerDirectiveCase = s.NumberCase = s.BuiltinTypeCase = capAsIs;
    Run<TDelphiCaser>(state, s);
}

void BM_CaserDefaults(benchmark::State& state)
{
    Run<TDelphiCaser>(state, TFormatterSettings::Default());
}

void BM_CaserUnifyFirst(benchmark::State& state)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeywordCase = capUpper;
    s.OtherWordsCapitalization = capUnifyFirst;
    Run<TDelphiCaser>(state, s);
}

void BM_LineBreakerEveryRule(benchmark::State& state)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = false;
    s.JoinWrappedAssignment = true;
    for (TLfCase* f : {&s.NewLineBeforeBegin, &s.NewLineBetweenElseAndIf, &s.NewLineBeforeThen, &s.NewLineAfterUses,
                       &s.NewLineAfterBegin, &s.NewLineBeforeSimpleInstruction, &s.NewLineAfterSemicolon,
                       &s.NewLineForEachUseElement, &s.NewLineAfterLabel, &s.NewLineForEachVarAndConstElement,
                       &s.NewLineForEachLabelElement, &s.NewLineInPropertyDeclaration,
                       &s.NewLineParamTypesInFunction, &s.NewLineParamValuesInFunction, &s.NewLineFunctionType})
        *f = lfYes;
    s.NewLineInClassInheritances = lxIfLong;
    s.FormatArrayInitialization = lxIfLong;
    Run<TDelphiLineBreaker>(state, s);
}

} // namespace

BENCHMARK(BM_NothingToDo)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CaserDefaults)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CaserUnifyFirst)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LineBreakerEveryRule)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
