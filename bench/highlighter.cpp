// Tokenising 1 MB of code per language; the budget is 50 ms per megabyte.

#include "components/SyntaxHighlight.h"

#include "platform/Text.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using kavo::complib::TMdHighlighter;
using kavo::platform::FromUtf8;

namespace {

// Counted in char16_t code units, not bytes: 1,048,576 units, so each repeated text below is 2 MiB
// of UTF-16.
constexpr size_t CMegabyte = 1024 * 1024;

// Raw string literals, so quotes and backslashes reach the tokenizer as written; each sample mixes
// its language's comments, strings with escaped quotes and numbers.
const char* const CPascalSample = R"(unit Sample;
{$MODE DELPHI}{$H+}
interface
uses SysUtils, Classes;
type
  TItem = record Name: string; Value: Integer; end;
  { A list of items }
  TItemList = class(TObject)
  private
    FItems: array of TItem;
  public
    function Find(const AName: string): Integer;
  end;
implementation
function TItemList.Find(const AName: string): Integer;
var i: Integer;
begin
  Result := -1; (* not found *)
  for i := 0 to High(FItems) do
    if SameText(FItems[i].Name, AName) then Exit(i); // found
  raise Exception.Create('Item ''' + AName + ''' missing: ' + IntToStr($FF) + #13#10);
end;
end.
)";

const char* const CCSample = R"(#include <stdio.h>
#define MAX(a, b) ((a) > (b) ? (a) : (b))
/* Sums the values of a list. */
static int sum(const int *values, unsigned long count)
{
    int total = 0;
    for (unsigned long i = 0; i < count; ++i)
        total += values[i]; // may overflow
    printf("total: %d\n", total);
    return total > 0x7FFF ? 'x' : 1.5f;
}
)";

const char* const CJavaScriptSample = R"(import { render } from './view.js';
/* Loads the items and shows them. */
export async function load(url, options = {}) {
  const response = await fetch(url, { method: 'GET', ...options });
  if (!response.ok) throw new Error(`Failed: ${response.status} \` ${url}`);
  let items = await response.json(); // parsed
  for (const item of items) render(item.name, item.value * 2.5, "done");
  return items.length > 0x10 ? items : [];
}
)";

const char* const CPythonSample = R"(import os
from typing import List

def load(path: str) -> List[str]:
    """Reads the lines of a file.

    Blank lines are dropped."""
    if not os.path.exists(path):
        raise FileNotFoundError('missing: \'%s\'' % path)  # no file
    with open(path, "r") as handle:
        return [line.strip() for line in handle if line.strip() != '' and True or None]

RATE = 1.5e3 + 0x10
)";

const char* const CSqlSample = R"(-- Orders by customer
SELECT c.name, COUNT(o.id) AS orders, SUM(o.total) AS total
FROM customers c
INNER JOIN orders o ON o.customer_id = c.id
WHERE o.created > '2024-01-01' AND c.note NOT LIKE '%it''s%' /* skip tests */
GROUP BY c.name HAVING SUM(o.total) > 100.50
ORDER BY total DESC;
INSERT INTO log ("when", message) VALUES (CURRENT_TIMESTAMP, 'done');
)";

const char* const CJsonSample = R"({
  "name": "sample",
  "version": 12,
  "ratio": -1.5e+3,
  "enabled": true,
  "parent": null,
  "tags": ["a", "b\"c", "d\\e"],
  "items": [{"id": 1, "value": 2.25, "ok": false}, {"id": 2, "value": -7, "ok": true}]
}
)";

std::u16string Repeat(const char* sample)
{
    // The sample is converted once; the loop below then appends the converted text whole.
    const std::u16string unit = FromUtf8(sample);
    std::u16string text;
    // Reserving one extra unit covers the overshoot of the loop, so the string never grows again.
    // Example: a 700-unit sample stops after 1,498 copies at 1,048,600 units.
    text.reserve(CMegabyte + unit.size());
    while (text.size() < CMegabyte) text += unit;
    // Cuts the overshoot back to exactly CMegabyte (24 units in the example), so the text may end
    // in the middle of a token.
    text.resize(CMegabyte);
    return text;
}

// Real units from the Free Pascal sources when they are installed.
std::u16string PascalCorpus()
{
    // When the sources are not installed, the empty text makes Run skip BM_PascalCorpus with an
    // error instead of failing.
    const std::filesystem::path root = "/usr/share/fpcsrc";
    std::u16string text;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return text;
    // Stops at the first filesystem error in ec, at the end of the tree, or once the text holds a
    // megabyte; the last file read usually overshoots.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator() && text.size() < CMegabyte; it.increment(ec)) {
        // With an error code, is_regular_file reports false on failure, so unreadable entries are
        // passed over.
        if (!it->is_regular_file(ec) || it->path().extension() != ".pas") continue;
        std::ifstream in(it->path(), std::ios::binary);
        // Files are appended whole and back to back, with no separator between them.
        text += FromUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Trims the last file's overshoot, so the corpus may end in the middle of a unit.
    if (text.size() > CMegabyte) text.resize(CMegabyte);
    return text;
}

void Run(benchmark::State& state, const std::u16string& code, const char16_t* language)
{
    // Applies to the corpus case only, since the repeated samples are never empty.
    if (code.empty()) {
        state.SkipWithError("no code to tokenise");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(TMdHighlighter::Tokenize(code, language));
    // Bytes are counted as UTF-16 storage, two per code unit, so a megabyte text reports 2 MiB per
    // iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(code.size() * sizeof(char16_t)));
}

// The function-local static builds each text once, on the first run, and keeps it for every later
// run of the same benchmark.
void BM_Pascal(benchmark::State& state) { static const auto code = Repeat(CPascalSample); Run(state, code, u"pascal"); }
void BM_PascalCorpus(benchmark::State& state) { static const auto code = PascalCorpus(); Run(state, code, u"pascal"); }
void BM_C(benchmark::State& state) { static const auto code = Repeat(CCSample); Run(state, code, u"c"); }
void BM_JavaScript(benchmark::State& state) { static const auto code = Repeat(CJavaScriptSample); Run(state, code, u"javascript"); }
void BM_Python(benchmark::State& state) { static const auto code = Repeat(CPythonSample); Run(state, code, u"python"); }
void BM_Sql(benchmark::State& state) { static const auto code = Repeat(CSqlSample); Run(state, code, u"sql"); }
void BM_Json(benchmark::State& state) { static const auto code = Repeat(CJsonSample); Run(state, code, u"json"); }

} // namespace

BENCHMARK(BM_Pascal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PascalCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_C)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JavaScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Python)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Json)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
