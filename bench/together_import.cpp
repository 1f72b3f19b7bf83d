// Reading IDE formatter profiles. The hostile inputs ("<Option " without
// ">", "<!--" without "-->") make a backtracking scan quadratic; the reader
// must stay linear: the fitted complexity should be O(N) and 10 MB should
// take well under a second.

#include "config/TogetherExport.h"
#include "config/TogetherImport.h"
#include "config/TogetherMap.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kavo::formatter;

namespace {

// Appends whole pieces until the length reaches size, so the result can pass size by up to one
// piece less one unit, which the reservation covers; an 8-unit piece and a size of 262144 give
// exactly 32768 copies.
std::u16string Repeat(std::u16string_view piece, size_t size)
{
    std::u16string s;
    s.reserve(size + piece.size());
    while (s.size() < size) s += piece;
    return s;
}

// The text is built before timing; the complexity fit uses the requested size in code units, while
// the byte rate counts two bytes per UTF-16 unit of the actual text.
void Run(benchmark::State& state, std::u16string_view piece)
{
    const std::u16string text = Repeat(piece, static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TTogetherConfigReader::Parse(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(char16_t)));
}

void BM_UnclosedOptionTags(benchmark::State& state) { Run(state, u"<Option "); }
void BM_UnclosedComments(benchmark::State& state) { Run(state, u"<!--"); }
// Attribute names followed by "=" with no value, over and over.
void BM_ManyAttributeCandidates(benchmark::State& state) { Run(state, u"<Option DisplayName=\"x\" Name = "); }

// A well-formed profile of the default settings, repeated, so the linear fit also covers valid
// input.
void BM_ExportedProfiles(benchmark::State& state)
{
    const std::u16string one = TTogetherExport::ToConfigXml(TFormatterSettings::Default());
    Run(state, one);
}

// One profile goes through the whole import, from parsing to applying settings and collecting
// errors; it takes no size range, so it has no complexity fit.
void BM_ImportProfile(benchmark::State& state)
{
    const std::u16string text = TTogetherExport::ToConfigXml(TFormatterSettings::Default());
    for (auto _ : state) {
        const auto options = TTogetherConfigReader::Parse(text);
        TFormatterSettings s;
        TTogetherMap::ApplyToSettings(s, options);
        benchmark::DoNotOptimize(TTogetherMap::CollectErrors(options));
        benchmark::DoNotOptimize(s);
    }
}

constexpr int64_t CMB = 1024 * 1024;

} // namespace

// CMB counts code units; a multiplier of 4 from CMB/4 to 16*CMB gives sizes of 256Ki, 1Mi, 4Mi and
// 16Mi.
BENCHMARK(BM_UnclosedOptionTags)->RangeMultiplier(4)->Range(CMB / 4, 16 * CMB)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnclosedComments)->RangeMultiplier(4)->Range(CMB / 4, 16 * CMB)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyAttributeCandidates)->RangeMultiplier(4)->Range(CMB / 4, 16 * CMB)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportedProfiles)->RangeMultiplier(4)->Range(CMB / 4, 16 * CMB)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportProfile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
