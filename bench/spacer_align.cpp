// The spacing pass on lexed real code, and the alignment pass (which lexes
// its input itself) on real text, one thread. Both sit on the road of every
// formatted file: the whole engine must reach 30 MB/s with the defaults and
// 15 MB/s with every alignment switch on.

#include "engine/Align.h"
#include "engine/Lexer.h"
#include "engine/Spacer.h"
#include "testing/LexerCorpus.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace kavo::formatter;

namespace {

constexpr uintmax_t CMegabyte = 1000 * 1000;

struct TCorpus {
    std::vector<corpus::TCorpusFile> Files;
    std::vector<std::vector<TToken>> Tokens;
    std::vector<const std::u16string*> Texts; // the files that lex cleanly
    size_t Utf8Bytes = 0;
};

const TCorpus& Corpus()
{
    static const TCorpus corpus = [] {
        TCorpus c;
        c.Files = corpus::LoadPascalCorpus({0, CMegabyte, 20 * CMegabyte});
        for (const auto& f : c.Files) {
            TLexResult r = TDelphiLexer::Tokenize(f.Text);
            if (r.HasErrors()) continue;
            c.Utf8Bytes += f.Utf8Bytes;
            c.Tokens.push_back(std::move(r.Tokens));
            c.Texts.push_back(&f.Text);
        }
        std::printf("Units below 1 MB: %zu files, %.1f MB of UTF-8 source\n", c.Tokens.size(), c.Utf8Bytes / 1e6);
        return c;
    }();
    return corpus;
}

TFormatterSettings AllAlignmentSwitches()
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.AlignAssignments = s.AlignEndOfLineComments = s.AlignConst = s.AlignInitializations = true;
    s.AlignTypeDefs = s.AlignTypeNames = s.AlignParameterTypes = s.AlignProperties = s.AlignTypeColon = true;
    return s;
}

void Report(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Spacer(benchmark::State& state, const TFormatterSettings& s)
{
    const TCorpus& c = Corpus();
    if (c.Tokens.empty()) {
        state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc");
        return;
    }
    for (auto _ : state)
        for (const auto& t : c.Tokens) benchmark::DoNotOptimize(TDelphiSpacer::Apply(t, s));
    Report(state, c.Utf8Bytes);
}

void BM_SpacerDefaults(benchmark::State& state) { Spacer(state, TFormatterSettings::Default()); }

void BM_SpacerAllSwitches(benchmark::State& state)
{
    TFormatterSettings s = AllAlignmentSwitches();
    s.BracketSpaces = s.SquareBracketSpaces = s.SpaceAfterFunction = true;
    s.TemplateBracketSpaces = s.PreserveManualColumns = true;
    Spacer(state, s);
}

// With every switch on; the time includes the pass's own lexer run.
void BM_AlignerAllSwitches(benchmark::State& state)
{
    const TCorpus& c = Corpus();
    if (c.Tokens.empty()) {
        state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc");
        return;
    }
    const TFormatterSettings s = AllAlignmentSwitches();
    std::vector<TLengthEdit> edits;
    for (auto _ : state)
        for (const std::u16string* t : c.Texts) benchmark::DoNotOptimize(TDelphiAligner::Apply(*t, s, edits));
    Report(state, c.Utf8Bytes);
}

} // namespace

BENCHMARK(BM_SpacerDefaults)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpacerAllSwitches)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AlignerAllSwitches)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
