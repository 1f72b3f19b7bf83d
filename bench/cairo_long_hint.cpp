// Laying out and drawing the hint "a xxx...x b" with a word of 400,000
// letters on the Cairo/Pango canvas, at the hint's usual width and its window
// (as high as an image can be); the budget is one second.

#include "components/MarkdownParser.h"
#include "components/MarkdownRenderer.h"
#include "host/canvas_cairo/CairoCanvas.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <string>

namespace {

using namespace kavo::host::vcl;
using namespace kavo::complib;

void BM_LongWordHint(benchmark::State& state)
{
    SetCanvasBackend(&CairoBackend());
    TMdRenderStyle style;
    TMdParser parser;
    const auto doc = parser.Parse(u"a " + std::u16string(400000, u'x') + u" b");
    const int32_t width = 420;
    for (auto _ : state) {
        TMdRenderer renderer(&style);
        TCanvas measure;
        auto layout = renderer.Layout(measure, doc.get(), width, 96);
        TCairoSurface surface(width, layout->TotalHeight());
        TCanvas canvas(&surface);
        renderer.Paint(canvas, *layout, doc.get(), 0, {0, 0, width, INT32_MAX}, width);
        benchmark::DoNotOptimize(layout->CharMap().size());
    }
    SetCanvasBackend(nullptr);
}
BENCHMARK(BM_LongWordHint)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
