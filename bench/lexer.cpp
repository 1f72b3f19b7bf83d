// Tokenising real Object Pascal code (the Free Pascal sources); hand-written
// units must reach 150 MB/s of UTF-8 source on one thread.

#include "engine/Lexer.h"
#include "testing/LexerCorpus.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace kavo::formatter;

namespace {

struct TCorpus {
    std::vector<corpus::TCorpusFile> Files;
    size_t Utf8Bytes = 0;
};

TCorpus Load(const char* name, const corpus::TCorpusSelection& sel)
{
    TCorpus c;
    c.Files = corpus::LoadPascalCorpus(sel);
    for (const auto& f : c.Files) c.Utf8Bytes += f.Utf8Bytes;
    std::printf("%s: %zu files, %.1f MB of UTF-8 source\n", name, c.Files.size(), c.Utf8Bytes / 1e6);
    return c;
}

constexpr uintmax_t CMegabyte = 1000 * 1000;

void Run(benchmark::State& state, const TCorpus& corpus)
{
    if (corpus.Files.empty()) {
        state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc: nothing to tokenise");
        return;
    }
    size_t tokens = 0;
    for (auto _ : state) {
        for (const auto& f : corpus.Files) {
            TLexResult r = TDelphiLexer::Tokenize(f.Text);
            tokens += r.Tokens.size();
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(corpus.Utf8Bytes));
    state.counters["MB/s"] = benchmark::Counter(double(corpus.Utf8Bytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tokens"] = double(tokens) / double(state.iterations());
}

// Units below 1 MB: every hand-written unit of the sources (an even sample).
void BM_TokenizeUnits(benchmark::State& state)
{
    static const TCorpus corpus = Load("Units below 1 MB", {0, CMegabyte, 40 * CMegabyte});
    Run(state, corpus);
}

// The few files of 1 MB and more, generated code-page and collation tables
// with about one token per two characters: here the time goes mostly into
// the first touch of the large token array's fresh memory.
void BM_TokenizeLargeTables(benchmark::State& state)
{
    static const TCorpus corpus = Load("Files of 1 MB and more", {CMegabyte, UINTMAX_MAX, 30 * CMegabyte});
    Run(state, corpus);
}

void BM_IsKeyword(benchmark::State& state)
{
    const std::u16string words[] = {u"begin", u"Result", u"TStringList", u"end", u"i", u"inherited", u"FCount",
                                    u"Implementation", u"x1", u"procedure"};
    for (auto _ : state)
        for (const auto& w : words) benchmark::DoNotOptimize(TDelphiLexer::IsKeyword(w));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::size(words)));
}

} // namespace

BENCHMARK(BM_TokenizeUnits)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TokenizeLargeTables)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IsKeyword);

BENCHMARK_MAIN();
