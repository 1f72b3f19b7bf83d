// libFuzzer target over the whole engine: Format and FormatFragment on any
// text with any settings record must never crash, lose text, break the
// anchors or contradict their own verdicts. See README.md.
//
// Input layout: byte 0 picks the settings (defaults, user line breaks off,
// every alignment switch, every field at its lowest or highest, or a record
// drawn from the next four bytes, in range, at bounds or out of range) and
// how the text is read; bytes 5 to 12 give the fragment selection; the rest
// is the text, either one code unit per byte or UTF-16 little-endian.

#include "tests/engine/EngineProperties.h"
#include "tests/engine/EngineSettingsVariants.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace kavo::formatter;
using namespace kavo::formatter::properties;

namespace {

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Formatting the output again must give it back, checked only on request
// (KAVO_FUZZ_FIXED_POINT=1): text that is no Delphi at all need not reach a
// fixed point in one run.
bool CheckFixedPoint()
{
    static const bool on = [] {
        const char* v = std::getenv("KAVO_FUZZ_FIXED_POINT");
        return v && std::strcmp(v, "1") == 0;
    }();
    return on;
}

[[noreturn]] void Fail(const char* AWhat, const std::u16string& AText, const std::string& AProblem)
{
    std::fprintf(stderr, "%s: %s\ntext: \"%s\"\n", AWhat, AProblem.c_str(), Escaped(AText).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    constexpr size_t CHeader = 13;
    if (ASize < CHeader) return 0;
    const uint8_t mode = AData[0];

    TFormatterSettings s = TFormatterSettings::Default();
    bool fixedPoint = false;
    switch (mode % 8) {
    case 0: fixedPoint = true; break;
    case 1:
        s.KeepUserLinebreaks = false;
        fixedPoint = true;
        break;
    case 2: s = AllAlignmentSwitches(false); break;
    case 3: s = ExtremeSettings(false); break;
    case 4: s = ExtremeSettings(true); break;
    default: {
        std::mt19937 rng(Read32(AData + 1));
        s = RandomSettings([&] { return uint32_t(rng()); }, true);
        break;
    }
    }

    std::u16string text;
    const uint8_t* body = AData + CHeader;
    const size_t bodySize = ASize - CHeader;
    if (mode & 8) {
        for (size_t i = 0; i + 1 < bodySize; i += 2) text += char16_t(body[i] | body[i + 1] << 8);
    } else {
        for (size_t i = 0; i < bodySize; ++i) text += char16_t(body[i]);
    }

    const TFormatResult r = TFormatterEngine::Format(text, s);
    std::string problem = CheckFormat(text, s, r);
    if (!problem.empty()) Fail("Format", text, problem);
    if (fixedPoint && CheckFixedPoint()) {
        problem = CheckIdempotent(r, s);
        if (!problem.empty()) Fail("Format twice", text, problem);
    }

    // Selections anywhere, also before the start, past the end and with a
    // negative length.
    const int32_t len = int32_t(text.size());
    const int32_t selStart = int32_t(Read32(AData + 5) % uint32_t(len + 4)) - 2;
    const int32_t selLen = int32_t(Read32(AData + 9) % uint32_t(len + 4)) - 2;
    const TFragmentResult f = TFormatterEngine::FormatFragment(text, selStart, selLen, s);
    problem = CheckFragment(text, selStart, selLen, s, f);
    if (!problem.empty())
        Fail(("FormatFragment " + std::to_string(selStart) + "+" + std::to_string(selLen)).c_str(), text, problem);
    return 0;
}
