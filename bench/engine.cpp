// The whole engine on real Object Pascal code (the Free Pascal sources), one
// thread: throughput on a sample of units and on one large file made by
// concatenating units, with the defaults and with every alignment switch on
// and user line breaks off; each stage's share of the time; growth of the
// time with the input; and the peak memory of one call, measured in a fresh
// process.
//
// Targets: at least 30 MB/s with the defaults, 15 MB/s with the alignment
// settings; twice the input at most 2.3 times the time; peak memory for the
// large file below 40 times its size. Hostile shapes (heritage lists left
// open, long else-if staircases, deep conditional nesting) must stay linear
// too.
//
//   build/bench_engine                        all benchmarks
//   build/bench_engine --peak-memory          only the memory figure

#include "engine/Align.h"
#include "engine/Caser.h"
#include "engine/Engine.h"
#include "engine/Lexer.h"
#include "engine/LineBreaker.h"
#include "engine/Rewriter.h"
#include "engine/Spacer.h"
#include "platform/Encoding.h"
#include "testing/EngineSettingsVariants.h"
#include "testing/LexerCorpus.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace kavo::formatter;

namespace {

constexpr uintmax_t CMegabyte = 1000 * 1000;

constexpr corpus::TCorpusSelection CSampleSelection{0, CMegabyte, 24 * CMegabyte};

struct TSample {
    std::vector<std::u16string> Texts; // units that lex cleanly
    size_t Utf8Bytes = 0;
    std::u16string Big;                // units joined into one text of at least 5 MB
    size_t BigUtf8Bytes = 0;
};

// Reads the sample's units one by one; AKeepAll false stops once the joined
// file is complete and keeps only that.
TSample LoadSample(bool AKeepAll)
{
    TSample s;
    for (const std::string& path : corpus::ListPascalCorpus(CSampleSelection)) {
        std::optional<corpus::TCorpusFile> f = corpus::ReadCorpusFile(path);
        if (!f || TDelphiLexer::Tokenize(f->Text).HasErrors()) continue;
        if (s.BigUtf8Bytes < 5 * CMegabyte) {
            s.Big += f->Text;
            s.Big += u"\r\n";
            s.BigUtf8Bytes += f->Utf8Bytes + 2;
        } else if (!AKeepAll) {
            break;
        }
        s.Utf8Bytes += f->Utf8Bytes;
        s.Texts.push_back(std::move(f->Text));
    }
    if (!AKeepAll) s.Texts.clear();
    return s;
}

const TSample& Sample()
{
    static const TSample sample = [] {
        TSample s = LoadSample(true);
        std::fprintf(stderr, "Sample: %zu units, %.1f MB of UTF-8 source; joined file %.1f MB\n", s.Texts.size(),
                     double(s.Utf8Bytes) / 1e6, double(s.BigUtf8Bytes) / 1e6);
        return s;
    }();
    return sample;
}

bool Present(benchmark::State& state)
{
    if (!Sample().Texts.empty()) return true;
    state.SkipWithError("no Free Pascal sources under /usr/share/fpcsrc");
    return false;
}

// Every alignment switch on, user line breaks off.
TFormatterSettings AlignmentHeavy() { return properties::AllAlignmentSwitches(false); }

void Report(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Units(benchmark::State& state, const TFormatterSettings& s)
{
    if (!Present(state)) return;
    for (auto _ : state)
        for (const auto& t : Sample().Texts) benchmark::DoNotOptimize(TFormatterEngine::Format(t, s));
    Report(state, Sample().Utf8Bytes);
}

void BigFile(benchmark::State& state, const TFormatterSettings& s)
{
    if (!Present(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(TFormatterEngine::Format(Sample().Big, s));
    Report(state, Sample().BigUtf8Bytes);
}

void BM_EngineUnitsDefaults(benchmark::State& state) { Units(state, TFormatterSettings::Default()); }
void BM_EngineUnitsAlignment(benchmark::State& state) { Units(state, AlignmentHeavy()); }
void BM_EngineBigFileDefaults(benchmark::State& state) { BigFile(state, TFormatterSettings::Default()); }
void BM_EngineBigFileAlignment(benchmark::State& state) { BigFile(state, AlignmentHeavy()); }

// The stages of Format run one by one, as Format runs them, each timed; the
// counters give each stage's share of the total in per cent.
void PassShares(benchmark::State& state, const std::vector<const std::u16string*>& texts, size_t bytes,
                const TFormatterSettings& s)
{
    if (!Present(state)) return;
    using TClock = std::chrono::steady_clock;
    enum { Lex, Case, Break, Space, Reindent, Align, Anchors, Count };
    static const char* const names[Count] = {"lexer%", "caser%", "breaker%", "spacer%", "reindent%", "align%",
                                             "anchors%"};
    double spent[Count] = {};
    for (auto _ : state) {
        for (const std::u16string* text : texts) {
            auto t0 = TClock::now();
            TLexResult lex = TDelphiLexer::Tokenize(*text);
            auto t1 = TClock::now();
            std::vector<TToken> tokens = TDelphiCaser::Apply(std::move(lex.Tokens), s);
            auto t2 = TClock::now();
            tokens = TDelphiLineBreaker::Apply(std::move(tokens), s);
            auto t3 = TClock::now();
            tokens = TDelphiSpacer::Apply(std::move(tokens), s);
            auto t4 = TClock::now();
            bool balanced = false, brackets = false;
            std::vector<TOffsetAnchor> anchors;
            std::u16string out = TDelphiRewriter::Reindent(tokens, s, balanced, brackets, anchors);
            tokens = {};
            auto t5 = TClock::now();
            std::vector<TLengthEdit> edits;
            std::u16string aligned = TDelphiAligner::Apply(std::move(out), s, edits);
            auto t6 = TClock::now();
            if (!edits.empty()) anchors = ApplyLengthEdits(anchors, edits);
            auto t7 = TClock::now();
            benchmark::DoNotOptimize(aligned);
            benchmark::DoNotOptimize(anchors);
            const TClock::time_point marks[Count + 1] = {t0, t1, t2, t3, t4, t5, t6, t7};
            for (int i = 0; i < Count; ++i) spent[i] += std::chrono::duration<double>(marks[i + 1] - marks[i]).count();
        }
    }
    double total = 0;
    for (double d : spent) total += d;
    for (int i = 0; i < Count; ++i) state.counters[names[i]] = total > 0 ? 100.0 * spent[i] / total : 0.0;
    Report(state, bytes);
}

std::vector<const std::u16string*> UnitTexts()
{
    std::vector<const std::u16string*> r;
    for (const auto& t : Sample().Texts) r.push_back(&t);
    return r;
}

void BM_EnginePassSharesUnitsDefaults(benchmark::State& state)
{
    PassShares(state, UnitTexts(), Sample().Utf8Bytes, TFormatterSettings::Default());
}
void BM_EnginePassSharesUnitsAlignment(benchmark::State& state)
{
    PassShares(state, UnitTexts(), Sample().Utf8Bytes, AlignmentHeavy());
}
void BM_EnginePassSharesBigFileDefaults(benchmark::State& state)
{
    PassShares(state, {&Sample().Big}, Sample().BigUtf8Bytes, TFormatterSettings::Default());
}
void BM_EnginePassSharesBigFileAlignment(benchmark::State& state)
{
    PassShares(state, {&Sample().Big}, Sample().BigUtf8Bytes, AlignmentHeavy());
}

// The joined file repeated range(0) times: the time per character must stay
// flat as the input doubles.
void Growing(benchmark::State& state, const TFormatterSettings& s)
{
    if (!Present(state)) return;
    std::u16string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += Sample().Big;
    for (auto _ : state) benchmark::DoNotOptimize(TFormatterEngine::Format(text, s));
    state.SetComplexityN(int64_t(text.size()));
    Report(state, Sample().BigUtf8Bytes * size_t(state.range(0)));
}

void BM_EngineGrowingDefaults(benchmark::State& state) { Growing(state, TFormatterSettings::Default()); }
void BM_EngineGrowingAlignment(benchmark::State& state) { Growing(state, AlignmentHeavy()); }

// Shapes that a careless pass handles in quadratic time, range(0) lines
// long; the time per line must stay flat.
std::u16string Repeat(std::u16string_view s, int64_t n)
{
    std::u16string r;
    r.reserve(s.size() * size_t(n));
    for (int64_t i = 0; i < n; ++i) r += s;
    return r;
}

enum THostileShape {
    hsOpenHeritageLists,
    hsTypeBodiesBeforeBody,
    hsElseIfStaircase,
    hsNestedConditionals,
    hsCommentsBeforeElse,
    hsThensOnOneLine,
    hsOpenAttribute
};

std::u16string HostileText(THostileShape AShape, int64_t n)
{
    switch (AShape) {
    case hsOpenHeritageLists: return Repeat(u"T=class(\n", n);
    case hsTypeBodiesBeforeBody:
        return u"implementation\nprocedure P;\ntype\n" + Repeat(u"T = class\n", n) + u"begin\nend;\n";
    case hsElseIfStaircase: return u"begin\n" + Repeat(u"if a then x else\n", n) + u"y;\nend.\n";
    case hsNestedConditionals:
        return u"begin\n" + Repeat(u"{$IFDEF X}\nbegin\n", n) + Repeat(u"{$ELSE}\nend;\n{$ENDIF}\n", n);
    // Every comment line asks where the else below it goes, past a long run
    // of open thens.
    case hsCommentsBeforeElse: return u"begin\n" + Repeat(u"if a then\n", n) + Repeat(u"// c\n", n) + u"x\nelse y;\nend.\n";
    // Thens that open continuations in the middle of one line, each paired
    // by an else of its own line.
    case hsThensOnOneLine: return u"begin\n" + Repeat(u"if a then ", n) + u"x\n" + Repeat(u"else y\n", n) + u";\nend.\n";
    // An attribute that never closes, above a routine header.
    case hsOpenAttribute: return u"implementation\n" + Repeat(u"[A(1,\n", n) + u"procedure P;\nbegin\nend;\n";
    }
    return {};
}

void BM_EngineHostile(benchmark::State& state, THostileShape AShape)
{
    const std::u16string text = HostileText(AShape, state.range(0));
    const TFormatterSettings s = AlignmentHeavy();
    for (auto _ : state) benchmark::DoNotOptimize(TFormatterEngine::Format(text, s));
    state.SetComplexityN(state.range(0));
    state.counters["ns/line"] = benchmark::Counter(double(state.range(0)) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                                    benchmark::Counter::kInvert);
}

// Peak memory of one Format call on the joined file, each setting in a
// fresh process that holds nothing but the text.
long MaxRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The child: prints "<file bytes> <peak KB before> <peak KB after>".
int PeakMemoryChild(bool AAlignment)
{
    std::u16string text = LoadSample(false).Big;
    const size_t bytes = kavo::platform::EncodeUtf8(text).size();
    const long before = MaxRssKb();
    {
        TFormatResult r = TFormatterEngine::Format(text, AAlignment ? AlignmentHeavy() : TFormatterSettings::Default());
        benchmark::DoNotOptimize(r);
    }
    std::printf("%zu %ld %ld\n", bytes, before, MaxRssKb());
    return 0;
}

void MeasurePeakMemory()
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return;
    for (const char* variant : {"defaults", "alignment"}) {
        std::string cmd = "'" + std::string(self) + "' --peak-memory-child " + variant;
        std::fflush(stdout);
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return;
        size_t bytes = 0;
        long before = 0, after = 0;
        const int got = std::fscanf(p, "%zu %ld %ld", &bytes, &before, &after);
        pclose(p);
        if (got != 3 || bytes == 0) {
            std::printf("Peak memory, %s: no Free Pascal sources under /usr/share/fpcsrc\n", variant);
            continue;
        }
        const double size = double(bytes), peak = double(after) * 1024.0, added = double(after - before) * 1024.0;
        std::printf("Peak memory, %s, %.1f MB file: process peak %.1f MB = %.1f x the file (target below 40); "
                    "added by the call %.1f MB = %.1f x\n",
                    variant, size / 1e6, peak / 1e6, peak / size, added / 1e6, added / size);
    }
}

} // namespace

BENCHMARK(BM_EngineUnitsDefaults)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineUnitsAlignment)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineBigFileDefaults)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineBigFileAlignment)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EnginePassSharesUnitsDefaults)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EnginePassSharesUnitsAlignment)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EnginePassSharesBigFileDefaults)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EnginePassSharesBigFileAlignment)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineGrowingDefaults)->RangeMultiplier(2)->Range(1, 4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_EngineGrowingAlignment)->RangeMultiplier(2)->Range(1, 4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_CAPTURE(BM_EngineHostile, OpenHeritageLists, hsOpenHeritageLists)
    ->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_EngineHostile, TypeBodiesBeforeRoutineBody, hsTypeBodiesBeforeBody)
    ->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_EngineHostile, ElseIfStaircase, hsElseIfStaircase)
    ->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_EngineHostile, NestedConditionals, hsNestedConditionals)
    ->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_EngineHostile, CommentsBeforeElse, hsCommentsBeforeElse)
    ->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_EngineHostile, ThensOnOneLine, hsThensOnOneLine)
    ->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_EngineHostile, OpenAttribute, hsOpenAttribute)
    ->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory-child") == 0)
        return PeakMemoryChild(std::strcmp(argv[2], "alignment") == 0);
    bool memoryOnly = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--peak-memory") == 0) memoryOnly = true;
    if (!memoryOnly) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    MeasurePeakMemory();
    return 0;
}
