// What a mouse hover costs: an option hint (a heading, prose with code spans
// glued to brackets and commas, a highlighted code example, a table) sized
// and painted by the markdown hint on the Cairo/Pango canvas, the layout
// cache missed, at the DPIs of common screens. BM_GluedRun lays out prose
// whose pieces are all glued together (no blank at all) at n and 2n pieces:
// the time should grow with n, not with its square.

#include "components/MdHint.h"
#include "components/MarkdownParser.h"
#include "components/MarkdownRenderer.h"
#include "host/canvas_cairo/CairoCanvas.h"
#include "host/vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace kavo::host::vcl;
using namespace kavo::complib;

const char16_t* const CHint =
    u"### Indent compiler directives\r\n\r\n"
    u"Lines that start with a compiler directive such as `{$IFDEF}`, `{$ENDIF}` or `{$R+}` are indented like "
    u"the code around them (`begin`-`end` blocks, `case` branches). Off, they keep the column they were "
    u"written at, moved along only when the code line before them was moved.\r\n\r\n"
    u"```pascal\r\n"
    u"// On                 // Off (as written)\r\n"
    u"begin                 begin\r\n"
    u"  {$IFDEF LOG}        {$IFDEF LOG}\r\n"
    u"  Log;                  Log;\r\n"
    u"  {$ENDIF}            {$ENDIF}\r\n"
    u"  Run;                  Run;\r\n"
    u"end;                  end;\r\n"
    u"```\r\n\r\n"
    u"| Value | Effect |\r\n|---|---|\r\n"
    u"| No | directive lines keep the indentation they were written with |\r\n"
    u"| Yes | directive lines are indented like the code around them; one right above `else` lines up with it |\r\n"
    u"\r\n> Default: Off.";

void BM_HintHover(benchmark::State& state)
{
    SetCanvasBackend(&CairoBackend());
    Screen().SetPixelsPerInch(int32_t(state.range(0)));
    for (auto _ : state) {
        const std::unique_ptr<TKavoMdHint, TFreeDeleter> hint(new TKavoMdHint(nullptr));
        const std::unique_ptr<TCustomHintWindow, TFreeDeleter> window(new TCustomHintWindow(nullptr));
        window->Title = CHint;
        hint->SetHintSize(window.get());
        hint->PaintHint(window.get());
        benchmark::DoNotOptimize(window->Width());
    }
    Screen().SetPixelsPerInch(96);
    SetCanvasBackend(nullptr);
}
BENCHMARK(BM_HintHover)->Arg(96)->Arg(120)->Arg(144)->Arg(192)->Unit(benchmark::kMillisecond);

void BM_GluedRun(benchmark::State& state)
{
    SetCanvasBackend(&CairoBackend());
    std::u16string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += u"`x`,*y*";
    TMdRenderStyle style;
    TMdParser parser;
    const auto doc = parser.Parse(text);
    for (auto _ : state) {
        TMdRenderer renderer(&style);
        TCanvas canvas;
        const auto layout = renderer.Layout(canvas, doc.get(), 420, 96);
        benchmark::DoNotOptimize(layout->TotalHeight());
    }
    SetCanvasBackend(nullptr);
}
BENCHMARK(BM_GluedRun)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
